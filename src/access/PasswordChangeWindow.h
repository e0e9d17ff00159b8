#pragma once
// TfmChangePas: the borderless password change window, centred on the main
// window.

#include "FramedDialog.h"
#include "PasswordChange.h"

class QLineEdit;

namespace users {

class PasswordChangeWindow final : public FramedDialog {
    Q_OBJECT
public:
    explicit PasswordChangeWindow(PasswordChange& change, QWidget* parent = nullptr);

    QLineEdit* currentField() const { return m_current; }
    QLineEdit* newField() const { return m_new; }
    QLineEdit* confirmationField() const { return m_confirmation; }

    void centre();

private:
    PasswordChange& m_presenter;
    QLineEdit* m_current = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirmation = nullptr;
};

// ViwChangePwl without its one-instance rule: refuses a guest, otherwise
// shows the window modally over parent.
void runPasswordChange(app::Services& services, QWidget* parent = nullptr);

} // namespace users
