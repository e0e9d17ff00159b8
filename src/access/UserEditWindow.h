/*
 * Declares the modal edit window over a UserEdit; field() and rightsBox() hand out its widgets.
 */
#pragma once
// TfmEdRegAdmin: the user editor's window.

#include "UserEdit.h"

#include "core/EditWindow.h"

class QComboBox;
class QLineEdit;

namespace users {

class UserEditWindow final : public core::EditWindow {
    Q_OBJECT
public:
    explicit UserEditWindow(UserEdit& edit, QWidget* parent = nullptr);
    ~UserEditWindow() override;

    QLineEdit* field(UserEdit::Field field) const; // nullptr for Rights
    QComboBox* rightsBox() const { return m_rights; }

protected:
    void refresh() override;

private:
    void focusField(int field);

    UserEdit& m_edit;
    // Indexed by Field; the Rights slot stays null.
    QLineEdit* m_editors[UserEdit::kFieldCount] = {};
    QComboBox* m_rights = nullptr;
};

} // namespace users
