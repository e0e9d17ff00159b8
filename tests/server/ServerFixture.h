#pragma once
// A shared Firebird server on this machine for the tests of several
// workstations, and a workstation of the PC windows.

#include "app/RecordingWindows.h"
#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/SessionState.h"
#include "db/Database.h"
#include "db/Setup.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace server::testing {

using namespace db;

// A workstation of the PC windows: its own attachment, trAlternate and
// dialogs; its component lists hand out the components a test has queued.
struct Workstation {
    Workstation(const QString& server, const ConnectParams& params, const QString& user = QStringLiteral("ADMIN")) {
        session.CurrentUserName = user;
        database.connect(server, params);
        alternate = std::make_unique<Transaction>(database);
        services = {.database = &database,
                    .dialogs = &dialogs,
                    .session = &session,
                    .clock = &clock,
                    .windows = &windows,
                    .alternate = alternate.get()};
    }
    Database database;
    app::testing::ScriptedDialogs dialogs;
    app::Session session{"ADMIN", 2, {}};
    app::SystemClock clock;
    app::testing::RecordingWindows windows; // its component lists hand out componentPicks
    std::unique_ptr<Transaction> alternate;
    app::Services services;
};

// The server of tools/fbserver.sh on a database of the program made in a
// scratch folder, with the login ADMIN.
struct SharedServer {
    QTemporaryDir dir;
    QString password = QString::number(QRandomGenerator::global()->generate64(), 36);
    bool started = false;

    QString serverName() const { return QStringLiteral("localhost:%1/pc.fdb").arg(dir.path()); }
    ConnectParams params() const { return {"Admin", password, "WIN1251"}; }
    QString database() const { return dir.path() + "/pc.fdb"; }
    // The script with a password, if any, in PC_DB_PASSWORD.
    int tool(const QStringList& args, const std::optional<QString>& dbPassword = {}, const QByteArray& input = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("PC_DB_PASSWORD");
        if (dbPassword) env.insert("PC_DB_PASSWORD", *dbPassword);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(PC_SOURCE_DIR "/tools/fbserver.sh"), args);
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // Makes the database and starts the server on it with the login ADMIN.
    enum class Start { Ok, NoServer, PortTaken, Failed };
    Start start() {
        if (!QFile::exists(QStringLiteral("/usr/sbin/firebird"))) return Start::NoServer;
        // The database is created by its owner before the server opens it.
        {
            Database d;
            createProgramDatabase(d, database(), {"ADMIN", {}, "WIN1251"});
        }
        const int rc = tool({"start", dir.path()});
        if (rc == 3) return Start::PortTaken;
        if (rc != 0) return Start::Failed;
        started = true;
        return tool({"adduser", dir.path(), "ADMIN", database()}, password) == 0 ? Start::Ok : Start::Failed;
    }
    void stop() {
        if (started) tool({"stop", dir.path()});
        started = false;
    }
    ~SharedServer() { stop(); }
};

} // namespace server::testing

// In initTestCase: the server started on a new database, or the test skipped
// where this machine cannot run one (no server package, port 3050 taken).
#define START_SHARED_SERVER_OR_SKIP(shared)                                                                            \
    do {                                                                                                               \
        const auto started_ = (shared).start();                                                                        \
        if (started_ == server::testing::SharedServer::Start::NoServer)                                                \
            QSKIP("the Firebird server package is not installed");                                                     \
        if (started_ == server::testing::SharedServer::Start::PortTaken)                                               \
            QSKIP("another Firebird server already listens on port 3050");                                             \
        QVERIFY(started_ == server::testing::SharedServer::Start::Ok);                                                 \
    } while (false)
