#pragma once
// TfmEdRegAdmin: the user editor's window.

#include "UserEdit.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLineEdit;

namespace users {

class UserEditWindow final : public QDialog {
    Q_OBJECT
public:
    explicit UserEditWindow(UserEdit& edit, QWidget* parent = nullptr);
    ~UserEditWindow() override;

    QLineEdit* field(UserEdit::Field field) const; // nullptr for Rights
    QComboBox* rightsBox() const { return m_rights; }
    QAction* saveCommand() const { return m_save; }
    QAction* cancelCommand() const { return m_cancel; }
    QAction* createCommand() const { return m_create; }
    QAction* exitCommand() const { return m_exit; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void focusField(int field);

    UserEdit& m_edit;
    QLineEdit* m_editors[UserEdit::kFieldCount] = {};
    QComboBox* m_rights = nullptr;
    QAction* m_save = nullptr;
    QAction* m_cancel = nullptr;
    QAction* m_create = nullptr;
    QAction* m_exit = nullptr;
};

} // namespace users
