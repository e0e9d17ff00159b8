#pragma once
// TfmMain: the launcher window. Menus, tool bar and drop-downs are built from
// the rows of MainMenu.h; every command goes to the presenter.

#include "MainWindow.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QMenu;

namespace app {
struct Settings;
}

namespace mainwindow {

class OverviewPanel;
class WidgetWindows;

class MainWindowView final : public QMainWindow {
    Q_OBJECT
public:
    MainWindowView(app::Services& services, EntryPoints& windows, QWidget* parent = nullptr);
    ~MainWindowView() override;

    MainWindow& presenter() { return m_presenter; }

    // Login line, date and the rights of the menus, from the session.
    void refresh();
    void runCommand(Command command, int code = 0);

    QLabel* loginLabel() const { return m_login; }
    QLabel* dateLabel() const { return m_date; }
    QMenu* administratorMenu() const { return m_admin; }
    QAction* changePasswordAction() const { return m_changePassword; }
    QMenu* dropDown(Command command) const;
    OverviewPanel* overviewPanel() const { return m_overview; }
    QAction* refreshOverviewAction() const { return m_refreshOverview; }

    // Keeps objects that must live as long as the window (the entry points).
    void adopt(std::shared_ptr<void> owned) { m_owned.push_back(std::move(owned)); }

Q_SIGNALS:
    void firstShowDone(); // after the login of the first show

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    QWidget* buildCentre();
    QAction* addItem(QMenu* menu, const MenuItem& item);
    QMenu* buildMenu(const QString& title, const QList<MenuItem>& items, QWidget* parent);
    void onFirstShow();
    void endProgram();

    MainWindow m_presenter;
    QLabel* m_login = nullptr;
    QLabel* m_date = nullptr;
    QMenu* m_admin = nullptr;
    QAction* m_changePassword = nullptr;
    QMenu* m_components = nullptr;
    QMenu* m_network = nullptr;
    QMenu* m_books = nullptr;
    OverviewPanel* m_overview = nullptr;
    QAction* m_refreshOverview = nullptr;
    bool m_shown = false;
    bool m_overviewStale = false; // another window was active since the last reading
    std::vector<std::shared_ptr<void>> m_owned;
};

// The main window of the program with its entry points; services.windows
// points at those entry points while the window exists. May be called before
// the database is connected: the login and the clean-up take
// services.alternate when they run. The built-in account comes from settings.
std::unique_ptr<QMainWindow> createMainWindow(app::Services& services, const app::Settings& settings);

} // namespace mainwindow
