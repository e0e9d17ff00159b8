#pragma once
// TfmMain without its widgets: the launcher's commands, the login at first
// show, the login line, the date text and the rights of the menus.

#include "MainMenu.h"
#include "Overview.h"

#include <QString>

namespace app {
struct Services;
}

namespace mainwindow {

class EntryPoints;

// What the view does after a command.
enum class Next { Stay, EndProgram };

class MainWindow {
public:
    // The shared transaction is services.alternate. The attachment itself is
    // ended by the program once the main window has closed.
    MainWindow(app::Services& services, EntryPoints& windows);

    // First show: the date text, then the login. EndProgram when the login
    // was cancelled before anybody logged in.
    Next firstShow();

    // Runs a command of a menu or the tool bar. The view's own commands (help,
    // about box, drop-downs) do nothing here.
    Next run(Command command, int code = 0);

    Next registration();
    void cleanUpArchive();
    // "&Выход": rolls the shared transaction back; the program then ends.
    Next exit();

    QString loginLine() const; // LabelUsName; empty until somebody has logged in
    QString dateText() const;  // LabelData
    bool administratorEnabled() const;
    bool changePasswordEnabled() const;
    app::Services& services() const { return m_services; }

    // The overview in the middle of the window: read again after every
    // command (a window it opened has closed) and on "Обновить обзор".
    Overview& overview() { return m_overview; }
    const Overview& overview() const { return m_overview; }
    void refreshOverview() { m_overview.refresh(); }
    // A figure of the overview was chosen: its list opens; then the overview
    // is read again.
    void openFromOverview(const OverviewLink& link);

private:
    app::Services& m_services;
    EntryPoints& m_windows;
    Overview m_overview;
};

// "Вы подключены как "NAME" с правами " and the suffix of the rights level.
QString loginLineText(const QString& userName, int rights);

} // namespace mainwindow
