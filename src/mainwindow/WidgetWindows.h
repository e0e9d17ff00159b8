#pragma once
// The entry points of the running program: each opener shows the real window.

#include "EntryPoints.h"
#include "access/Login.h"

#include <QPointer>
#include <QWidget>

namespace app {
struct Services;
}

namespace mainwindow {

class WidgetWindows final : public EntryPoints {
public:
    WidgetWindows(app::Services& services, users::BuiltinAccount builtin);

    // The window the login is shown over (the main window).
    void setParentWindow(QWidget* parent) { m_parent = parent; }

private:
    app::Services& m_services;
    users::BuiltinAccount m_builtin;
    QPointer<QWidget> m_parent;
};

} // namespace mainwindow
