#include "MainWindow.h"

#include "ArchiveCleanup.h"
#include "EntryPoints.h"
#include "app/Messages.h"
#include "app/Printing.h"
#include "app/Services.h"
#include "app/SessionState.h"
#include "app/Startup.h"
#include "db/Database.h"

using namespace Qt::Literals::StringLiterals;

namespace mainwindow {

namespace {
// The key the main window opens every list with; the lists do not position on it.
constexpr int kListKey = 1;
} // namespace

QString loginLineText(const QString& userName, int rights) {
    QString suffix;
    switch (rights) {
    case app::rightsAdministrator: suffix = u"администратора."_s; break;
    case app::rightsUser: suffix = u"пользователя."_s; break;
    case app::rightsGuest: suffix = u"гостя."_s; break;
    default: break;
    }
    return u"Вы подключены как \""_s % userName % u"\" с правами "_s % suffix;
}

MainWindow::MainWindow(app::Services& services, EntryPoints& windows)
    : m_services(services), m_windows(windows), m_overview(services) {}

Next MainWindow::firstShow() {
    m_services.session->SessionDateText = app::SessionDateText(m_services.clock->today());
    m_services.session->CurrentRights = app::rightsNobody;
    const Next next = registration();
    // The report header settings, once per run; a missing file is told and
    // the window stays usable.
    if (next == Next::Stay && m_services.printing) m_services.printing->readReportSettings();
    if (next == Next::Stay) m_overview.refresh();
    return next;
}

Next MainWindow::registration() {
    return m_windows.runLogin() == users::LoginOutcome::EndProgram ? Next::EndProgram : Next::Stay;
}

Next MainWindow::run(Command command, int code) {
    const int rights = m_services.session->CurrentRights;
    switch (command) {
    case Command::Registration:
        if (registration() == Next::EndProgram) return Next::EndProgram;
        break;
    case Command::ChangePassword:
        // The menu item is disabled for guests; a shortcut must not get past it.
        if (changePasswordEnabled()) m_windows.ViwChangePwl();
        break;
    case Command::ConnectionArchive:
        if (administratorEnabled()) m_windows.ViwInfoReg();
        break;
    case Command::UsersAndRights:
        if (administratorEnabled()) m_windows.ViwRegAdmin();
        break;
    case Command::CleanUpArchive:
        if (administratorEnabled()) cleanUpArchive();
        break;
    case Command::PcList: m_windows.ViewSprPC(rights); break;
    case Command::ComponentList: m_windows.ViewSprS(kListKey, false, code); break;
    case Command::ReferenceBook: m_windows.ViewSpr(kListKey, false, code); break;
    case Command::PcArchive: m_windows.ViewCurentPC(); break;
    case Command::Exit: return exit();
    case Command::RefreshOverview: break; // read below, as after every command
    case Command::Stocktake: m_windows.OpenStocktake(); break;
    case Command::ReportSettings: // a window of the view
    case Command::Help:
    case Command::About:
    case Command::ComponentsMenu:
    case Command::NetworkMenu:
    case Command::BooksMenu:
    case Command::None: break;
    }
    m_overview.refresh();
    return Next::Stay;
}

void MainWindow::openFromOverview(const OverviewLink& link) {
    m_overview.open(link);
    m_overview.refresh();
}

void MainWindow::cleanUpArchive() {
    if (!m_services.alternate) {
        app::showError(*m_services.dialogs, app::ServerErrorText());
        return;
    }
    cleanUpPcArchive(*m_services.dialogs, *m_services.alternate);
}

Next MainWindow::exit() {
    if (m_services.alternate) {
        try {
            m_services.alternate->rollback();
        } catch (const db::DbError&) {
            // Ending anyway; detaching ends the transaction on the server.
        }
    }
    return Next::EndProgram;
}

QString MainWindow::loginLine() const {
    const app::Session& s = *m_services.session;
    // Behind the first login window nobody is connected yet.
    if (!app::hasLoggedIn(s)) return {};
    return loginLineText(s.CurrentUserName, s.CurrentRights);
}

QString MainWindow::dateText() const {
    return m_services.session->SessionDateText;
}

bool MainWindow::administratorEnabled() const {
    return m_services.session->CurrentRights == app::rightsAdministrator;
}

bool MainWindow::changePasswordEnabled() const {
    return m_services.session->CurrentRights != app::rightsGuest;
}

} // namespace mainwindow
