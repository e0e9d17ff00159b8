#pragma once
// Tfmpas: the borderless login window, centred on the screen.

#include "FramedDialog.h"
#include "Login.h"

class QLineEdit;

namespace users {

class LoginWindow final : public FramedDialog {
    Q_OBJECT
public:
    explicit LoginWindow(Login& login, QWidget* parent = nullptr);

    QLineEdit* loginField() const { return m_login; }
    QLineEdit* passwordField() const { return m_password; }

    void centre();

private:
    Login& m_presenter;
    QLineEdit* m_login = nullptr;
    QLineEdit* m_password = nullptr;
};

// ViewRegUser without its one-instance rule: shows the window modally and
// reports what the caller has to do.
LoginOutcome runLoginWindow(app::Services& services, const BuiltinAccount& builtin, QWidget* parent = nullptr);

} // namespace users
