#pragma once
// The borderless box the login and the password change are shown in: a
// frame of its own, a coloured title band, rows of captioned fields, and
// the apply and cancel buttons, Enter and Esc being accept() and reject().

#include <QDialog>

#include <functional>

class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QValidator;
class QVBoxLayout;

namespace users {

class FramedDialog : public QDialog {
    Q_OBJECT
public:
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void accept() override; // Enter and the apply button: closes once the command went through
    void reject() override; // Esc and the cancel button

protected:
    FramedDialog(const QString& title, const QString& objectName, QWidget* parent);

    // The next row: the caption, and a line edit that takes what the
    // validator takes.
    QLineEdit* addField(const QString& caption, const QString& objectName, QValidator* validator);
    // Closes the box with its two buttons; Enter presses the first.
    void addButtons(const QString& apply, const QString& cancel);
    // Sized to its contents and, given an area, put in the middle of it.
    void centreOn(const QRect& area);
    // What the two buttons run.
    void setCommands(std::function<bool()> apply, std::function<void()> cancel);

private:
    std::function<bool()> m_applyCommand;
    std::function<void()> m_cancelCommand;
    QFrame* m_frame = nullptr;
    QGridLayout* m_form = nullptr;
    int m_rows = 0;
    QVBoxLayout* m_body = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace users
