#pragma once
// TfmFirstSplash: picture, title, status text and progress while pc starts,
// and a way out while the database server keeps the start waiting.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace app {

class ConnectTask;

class SplashWindow final : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    void setStatusText(const QString& text);
    QString statusText() const;
    void setProgress(int percent);
    int progress() const;
    // Paints at once: while the program starts nothing else runs the loop.
    void paintNow();
    void centre();

    // Answers the user until the task finishes (true) or the user cancels
    // with the button or Esc (false). The button is shown only meanwhile.
    bool waitFor(ConnectTask& task);
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace app
