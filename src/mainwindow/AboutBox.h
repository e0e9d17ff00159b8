#pragma once
// TAboutBox: "О подсистеме". The system lines are filled on every activation.

#include <QDialog>

class QLabel;

namespace mainwindow {

class AboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* operatingSystemLabel() const { return m_os; }
    QLabel* memoryLabel() const { return m_memory; }
    QLabel* emailLabel() const { return m_email; }

protected:
    bool event(QEvent* event) override;

private:
    void fillSystemLines();

    QLabel* m_os = nullptr;
    QLabel* m_memory = nullptr;
    QLabel* m_email = nullptr;
};

} // namespace mainwindow
