#pragma once
// The one place that decides which main window the program runs.

#include <QMainWindow>

#include <memory>

namespace app {

struct Services;

// Called during the start, before the database is connected; the window keeps
// the services and is shown only when the start succeeded.
std::unique_ptr<QMainWindow> createMainWindow(Services &services);

} // namespace app
