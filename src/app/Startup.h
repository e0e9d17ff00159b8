#pragma once
// The start of pc up to the running main window: splash progress, reading
// pc.INI, the one database connection and the two ways it can fail. Windows
// are created by the view; this class decides the order and the texts.

#include "Settings.h"
#include "db/Database.h"

#include <QString>
#include <QStringList>

namespace app {

class Dialogs;

QString ApplicationTitle();

// Texts of the start.
QString SplashInitialText(); // "Загрузка приложения ..."
QString PathErrorText();     // pc.INI does not name a database
QString ServerErrorText();   // the connection failed

// What the splash window and main() do at their places in the sequence.
class StartupView {
public:
    virtual ~StartupView() = default;
    virtual void showSplash() = 0;
    virtual void setStatusText(const QString &text) = 0;
    virtual void setProgress(int percent) = 0;
    virtual void repaintSplash() = 0; // the thread stays busy: paint now
    virtual void closeSplash() = 0;
    virtual void createMainWindow() = 0; // created, not shown yet
    virtual void createWaitWindow() = 0;
};

// The program's single attachment; connect() throws on any failure.
class Connector {
public:
    virtual ~Connector() = default;
    virtual bool connected() const = 0;
    virtual void connect(const QString &name, const db::ConnectParams &params) = 0;
    virtual void disconnect() = 0;
};

// The parameter list of the attachment as the client library reads it.
QStringList connectionLines(const db::ConnectParams &params);

enum class StartupResult {
    Running,     // connected: show the main window and run the event loop
    PathError,   // pc.INI missing or without a path; message shown
    ServerError, // the connection failed; message shown
};

class Startup {
public:
    Startup(const Settings &settings, Dialogs &dialogs, Connector &connector);

    StartupResult run(StartupView &view);

    db::ConnectParams connectParams() const;
    QString databaseName() const { return m_databaseName; } // as sent, after run()

private:
    StartupResult connect(StartupView &view);
    StartupResult fail(StartupView &view, StartupResult result);

    Settings m_settings;
    Dialogs &m_dialogs;
    Connector &m_connector;
    QString m_databaseName;
};

} // namespace app
