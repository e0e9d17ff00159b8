#pragma once
// Tfmpas: the borderless login window, centred on the screen.

#include "Login.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace users {

class LoginWindow final : public QDialog {
    Q_OBJECT
public:
    explicit LoginWindow(Login& login, QWidget* parent = nullptr);

    QLineEdit* loginField() const { return m_login; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }

    void centre();

public Q_SLOTS:
    void accept() override; // Enter and "Применить"
    void reject() override; // Esc and "Отменить"

private:
    Login& m_presenter;
    QLineEdit* m_login = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
};

// ViewRegUser without its one-instance rule: shows the window modally and
// reports what the caller has to do.
LoginOutcome runLoginWindow(app::Services& services, const BuiltinAccount& builtin, QWidget* parent = nullptr);

} // namespace users
