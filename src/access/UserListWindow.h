#pragma once
// TfmRegAdmin: the user list on the shared list window.

#include "core/ListWindow.h"

class QAction;

namespace app {
struct Services;
}

namespace users {

class UserList;

class UserListWindow final : public core::ListWindow {
    Q_OBJECT
public:
    explicit UserListWindow(UserList& list, QWidget* parent = nullptr);
    ~UserListWindow() override;

    // Opens the list (UserList::open); false when the caller was refused and
    // the window is not to be shown. exec() follows.
    bool prepare();

    QAction* addCommand() const { return m_add; }
    QAction* changeCommand() const { return m_change; }
    QAction* deleteCommand() const { return m_delete; }
    QAction* printCommand() const { return m_print; }
    QAction* exitCommand() const { return m_exit; }

protected:
    void reject() override;

private:
    UserList& m_list;
    QAction* m_add = nullptr;
    QAction* m_change = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_print = nullptr;
    QAction* m_exit = nullptr;
};

// ViwRegAdmin without its one-instance rule: refuses anybody but an
// administrator, otherwise shows the window modally.
void runUserAdministration(app::Services& services, QWidget* parent = nullptr);

} // namespace users
