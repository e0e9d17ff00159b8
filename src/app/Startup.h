#pragma once
// The start of pc up to the running main window: splash progress, reading
// pc.INI, the one database connection, the two ways it can fail and the
// user's way out while the server keeps silent. Windows are created by the
// view; this class decides the order and the texts.

#include "Settings.h"
#include "db/Database.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace app {

class Dialogs;

// Work on a thread of its own: the client's attach call blocks and cannot be
// interrupted, and meanwhile the splash must still answer the user.
class ConnectTask final : public QObject {
    Q_OBJECT
public:
    explicit ConnectTask(std::function<void()> work);
    // Waits for the work, which may use what the task's owner owns.
    ~ConnectTask() override;

    bool isFinished() const { return m_finished.load(std::memory_order_acquire); }
    // Waits for the end and throws what the work threw.
    void result();

signals:
    void finished(); // emitted on the work's thread

private:
    std::exception_ptr m_error;
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

QString ApplicationTitle();

// Texts of the start.
QString SplashInitialText(); // "Загрузка приложения ..."
QString PathErrorText();     // pc.INI does not name a database
QString ServerErrorText();   // the connection failed
// The embedded engine found the file held by another program.
QString FileInUseText(const QString& file);

// What the splash window and main() do at their places in the sequence.
class StartupView {
public:
    virtual ~StartupView() = default;
    virtual void showSplash() = 0;
    virtual void setStatusText(const QString& text) = 0;
    virtual void setProgress(int percent) = 0;
    virtual void repaintSplash() = 0; // the thread stays busy: paint now
    virtual void closeSplash() = 0;
    virtual void createMainWindow() = 0; // created, not shown yet
    virtual void createWaitWindow() = 0;
    // Lets the user cancel while the task runs; returns once it finished
    // (true) or the user cancelled (false).
    virtual bool waitForConnection(ConnectTask& task) = 0;
};

// The program's single attachment; connect() throws on any failure.
class Connector {
public:
    virtual ~Connector() = default;
    virtual bool connected() const = 0;
    virtual void connect(const QString& name, const db::ConnectParams& params) = 0;
    virtual void disconnect() = 0;
};

// The parameter list of the attachment as the client library reads it.
QStringList connectionLines(const db::ConnectParams& params);

enum class StartupResult {
    Running,     // connected: show the main window and run the event loop
    PathError,   // pc.INI missing or without a path; message shown
    ServerError, // the connection failed; message shown
    // The user stopped waiting for the server. The attach call may still be
    // running: only ending the process stops it (destroying the Startup would
    // wait for the client's timeout).
    Cancelled,
};

class Startup {
public:
    Startup(const Settings& settings, Dialogs& dialogs, Connector& connector);

    StartupResult run(StartupView& view);

    db::ConnectParams connectParams() const;
    QString databaseName() const { return m_databaseName; } // as sent, after run()

private:
    StartupResult connect(StartupView& view);
    // Shows the message (text, or the result's usual one when empty);
    // details say why and go to standard error too.
    StartupResult fail(StartupView& view, StartupResult result, const QStringList& details, QString text = {});

    Settings m_settings;
    Dialogs& m_dialogs;
    Connector& m_connector;
    QString m_databaseName;
    std::unique_ptr<ConnectTask> m_task;
    qint64 m_connectMs = -1; // how long the attachment took, successful or not
};

} // namespace app
