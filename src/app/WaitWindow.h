#pragma once
// TfmWaitDisplay: a small modeless window with a turning picture and a text
// for long operations. The caller keeps the thread busy meanwhile, so every
// change is painted at once instead of waiting for the event loop.

#include "WaitStack.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

namespace app {

class WaitSpinner;

class WaitWindow final : public QWidget {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* anchor = nullptr);
    ~WaitWindow() override;

    // The window it is centred on (the main window); none: the screen.
    void setAnchor(QWidget* anchor) { m_anchor = anchor; }

    void beginWait(const QString& text);
    void setWaitText(const QString& text);
    void endWait();

    QString text() const { return m_stack.text(); }
    const WaitStack& stack() const { return m_stack; }
    bool animating() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();
    void centre();
    void paintNow();

    WaitStack m_stack;
    QLabel* m_label = nullptr;
    WaitSpinner* m_spinner = nullptr;
    QPointer<QWidget> m_anchor;
};

} // namespace app
