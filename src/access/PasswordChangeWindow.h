#pragma once
// TfmChangePas: the borderless password change window, centred on the main
// window.

#include "PasswordChange.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace users {

class PasswordChangeWindow final : public QDialog {
    Q_OBJECT
public:
    explicit PasswordChangeWindow(PasswordChange& change, QWidget* parent = nullptr);

    QLineEdit* currentField() const { return m_current; }
    QLineEdit* newField() const { return m_new; }
    QLineEdit* confirmationField() const { return m_confirmation; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }

    void centre();

public Q_SLOTS:
    void accept() override; // Enter and "Применить"
    void reject() override; // Esc and "Отменить"

private:
    PasswordChange& m_presenter;
    QLineEdit* m_current = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirmation = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
};

// ViwChangePwl without its one-instance rule: refuses a guest, otherwise
// shows the window modally over parent.
void runPasswordChange(app::Services& services, QWidget* parent = nullptr);

} // namespace users
