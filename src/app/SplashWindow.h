#pragma once
// TfmFirstSplash: picture, title, status text and progress while pc starts.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace app {

class SplashWindow final : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);

    void setStatusText(const QString &text);
    QString statusText() const;
    void setProgress(int percent);
    int progress() const;
    // Paints at once: while the program starts nothing else runs the loop.
    void paintNow();
    void centre();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
};

} // namespace app
