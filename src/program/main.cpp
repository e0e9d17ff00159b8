// pc: the inventory client. Shows the splash, connects to the database named
// in pc.INI of the current folder and runs the main window.

#include "SplashWindow.h"

#include "app/DataModule.h"
#include "app/RussianLocale.h"
#include "app/Services.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/WidgetDialogs.h"

#include "mainwindow/HelpWindow.h"
#include "mainwindow/MainWindowView.h"
#include "platform/Launcher.h"
#include "reporting/CsvExportWindow.h"
#include "reporting/ReportPrinting.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <functional>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {

// The database client installs handlers of its own that swallow SIGTERM and
// SIGINT, which left a session that was asked to end running. Catching them
// ourselves is no better: the signal may land on one of the client's threads
// and leave the engine unable to detach. So they get their default action
// back: the process ends, and the engine rolls back what it left open the
// next time the database is opened, as after any lost connection.
void restoreTerminationSignals() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

class SplashStartup final : public app::StartupView {
public:
    SplashStartup(app::SplashWindow& splash, std::function<void()> mainWindow, std::function<void()> waitWindow)
        : m_splash(splash), m_mainWindow(std::move(mainWindow)), m_waitWindow(std::move(waitWindow)) {}

    void showSplash() override {
        m_splash.show();
        m_splash.raise();
    }
    void setStatusText(const QString& text) override { m_splash.setStatusText(text); }
    void setProgress(int percent) override { m_splash.setProgress(percent); }
    void repaintSplash() override { m_splash.paintNow(); }
    void closeSplash() override { m_splash.close(); }
    void createMainWindow() override { m_mainWindow(); }
    void createWaitWindow() override { m_waitWindow(); }
    bool waitForConnection(app::ConnectTask& task) override {
        const bool connected = m_splash.waitFor(task);
        // The attach call installed the client's handlers; an error message
        // of the start must end on a signal as the main window does.
        restoreTerminationSignals();
        return connected;
    }

private:
    app::SplashWindow& m_splash;
    std::function<void()> m_mainWindow;
    std::function<void()> m_waitWindow;
};

// --help and --version answer on standard output without a window or a
// database; any other argument is left to Qt.
bool answeredCommandLine(int argc, char* argv[], int& status) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--version" || argument == "-V") {
            std::printf("pc %s\n", PC_VERSION);
            status = 0;
            return true;
        }
        if (argument == "--help" || argument == "-h") {
            std::printf("Использование: pc [--help] [--version]\n"
                        "Учёт персональных компьютеров предприятия. pc подключается к базе данных,\n"
                        "указанной в файле pc.INI текущего каталога (раздел [Database], ключ Path),\n"
                        "и спрашивает логин и пароль пользователя программы.\n"
                        "  -h, --help     показать эту справку и выйти\n"
                        "  -V, --version  показать версию и выйти\n");
            status = 0;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (int status = 0; answeredCommandLine(argc, argv, status)) return status;
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"pc"_s);
    // Before any window or text: the splash and the login already show dates
    // and Qt's own buttons.
    app::useRussianFormats();
    app::loadQtTranslations();

    const app::Settings settings = app::Settings::fromEnvironment();
    app::DataModule data;
    app::Session session;
    app::SystemClock clock;
    app::WidgetDialogs dialogs;
    app::Services services;
    services.database = &data.database();
    services.dialogs = &dialogs;
    services.session = &session;
    services.clock = &clock;
    platform::SystemLauncher launcher;
    services.launcher = &launcher;
    // Printouts, the CSV export and the report header settings of the run.
    reporting::ReportPrinting printing(services, reporting::chooseCsvFile);
    services.printing = &printing;

    std::unique_ptr<QMainWindow> mainWindow;
    int exitCode = 1;
    {
        app::SplashWindow splash;
        SplashStartup view(
            splash, [&] { mainWindow = mainwindow::createMainWindow(services, settings); },
            [&] { dialogs.createWaitWindow(mainWindow.get()); });
        app::Startup startup(settings, dialogs, data);
        switch (startup.run(view)) {
        case app::StartupResult::Running: break;
        case app::StartupResult::Cancelled:
            // The attach call is still running on its thread and cannot be
            // stopped; destructors would wait for it, or free what it uses.
            std::fflush(nullptr);
            std::_Exit(exitCode);
        case app::StartupResult::PathError:
        case app::StartupResult::ServerError: return exitCode;
        }
    }
    services.alternate = data.alternate();
    restoreTerminationSignals();
    dialogs.setHelpHandler([&](int) { mainwindow::HelpWindow::showContents(mainWindow.get()); });

    mainWindow->show();
    exitCode = QApplication::exec();

    // Windows first: their transactions end before the attachment does.
    mainWindow.reset();
    try {
        data.disconnect();
    } catch (const db::DbError& e) {
        qWarning("pc: disconnect failed: %s", e.what());
    }
    // The engine's own threads end before the process unloads it (one is
    // left behind when the server ended the attachment).
    db::shutdownEngine();
    return exitCode;
}
