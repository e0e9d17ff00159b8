/*
 * Hands the services, together with settings read from the environment on each call, to the
 * mainwindow module, which builds the window.
 */
#include "MainWindowFactory.h"

#include "Services.h"
#include "Settings.h"
#include "mainwindow/MainWindowView.h"

namespace app {

std::unique_ptr<QMainWindow> createMainWindow(Services& services) {
    return mainwindow::createMainWindow(services, Settings::fromEnvironment());
}

} // namespace app
