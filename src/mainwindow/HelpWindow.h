#pragma once
// The program's manual (docs/manual, built in as a resource) in a simple viewer.

#include <QDialog>
#include <QUrl>

class QTextBrowser;

namespace mainwindow {

// The contents page of the manual.
QUrl manualContents();

class HelpWindow final : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return m_browser; }

    // Shows the contents page modally.
    static void showContents(QWidget* parent = nullptr);

private:
    QTextBrowser* m_browser = nullptr;
};

} // namespace mainwindow
