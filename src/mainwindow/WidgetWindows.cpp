#include "WidgetWindows.h"

#include "access/LoginWindow.h"

#include "catalogue/ComponentListWindow.h"
#include "refbooks/BookWindow.h"

namespace mainwindow {

WidgetWindows::WidgetWindows(app::Services& services, users::BuiltinAccount builtin)
    : m_services(services), m_builtin(std::move(builtin)) {
    WindowOpeners& open = openers();
    open.componentList = [this](int key, bool selectionMode, int kind) {
        return catalogue::runComponentList(m_services, key, selectionMode, kind);
    };
    open.referenceBook = [this](int key, bool selectionMode, int kind) {
        return refbooks::runBookWindow(m_services, key, selectionMode, kind);
    };
    open.login = [this] {
        return users::runLoginWindow(m_services, m_builtin, m_parent);
    };
    // The PC list, PC archive, password change, user administration,
    // connection archive, history and statistics windows come later; until
    // then their commands do nothing.
}

} // namespace mainwindow
