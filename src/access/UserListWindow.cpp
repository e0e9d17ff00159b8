/*
 * Puts the user list on the shared list window. It creates five commands with their keys and
 * toolbar buttons, each calling one UserList command, and a runner that shows UserEditWindow
 * modally over this window. runUserAdministration ties the two together for one session: open,
 * exec, then close, which rolls back whatever the list's transaction still holds.
 */
#include "UserListWindow.h"

#include "UserEdit.h"
#include "UserEditWindow.h"
#include "UserList.h"

#include <QAction>
#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace users {

UserListWindow::UserListWindow(UserList& list, QWidget* parent) : core::ListWindow(list, parent), m_list(list) {
    setObjectName(UserList::windowName());
    setWindowTitle(UserList::caption());
    using app::ToolBarIcon;
    m_add = command(u"Д&обавить"_s, ToolBarIcon::Add, {QKeySequence(Qt::Key_Insert)}, [&list] { list.addNew(); });
    m_change = command(u"&Изменить"_s, ToolBarIcon::Change,
                       {QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)},
                       [&list] { list.change(); });
    m_delete = command(u"Удалить"_s, ToolBarIcon::Delete, {QKeySequence(Qt::Key_Delete)}, [&list] { list.remove(); });
    m_print = command(u"Печать"_s, ToolBarIcon::Print, {QKeySequence(u"Ctrl+P"_s)}, [&list] { list.print(); });
    m_exit = command(u"Выход"_s, ToolBarIcon::Exit, {QKeySequence(Qt::Key_Escape)}, [&list] { list.exit(); });
    // Enter and a double click choose nothing here.
    build({{m_add, m_change, m_delete}, {m_print, m_exit}}, {m_add, m_change, m_delete, nullptr, m_print, m_exit}, {});

    // addNew() and change() call this runner. They compare its exec() result with mrOk to decide
    // whether the saved key is remembered.
    list.setEditorRunner([this](UserEdit& editor) {
        UserEditWindow window(editor, this);
        return window.exec();
    });
}

UserListWindow::~UserListWindow() = default;

bool UserListWindow::prepare() {
    if (!m_list.open()) return false;
    // Focus starts in the grid, and the commands' states are refreshed once the rows are open.
    grid()->setFocus();
    refreshState();
    return true;
}

// Escape and the close box go through UserList::exit(), which finishes with mrCancel, instead of
// the dialog's own reject.
void UserListWindow::reject() {
    m_list.exit();
}

void runUserAdministration(app::Services& services, QWidget* parent) {
    UserList list(services);
    // Without a parent, the active window becomes the parent, so the modal window stays over what
    // the user was working in.
    UserListWindow window(list, parent ? parent : QApplication::activeWindow());
    if (!window.prepare()) return;
    window.exec();
    // Runs once exec() returns, however the window ended.
    list.close();
}

} // namespace users
