#include "DbFixture.h"

#include "db/Setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>

namespace testing {

namespace {
// Every test program keeps the engine's lock and shared-memory files in a
// folder of its own (the programs it starts, pcdb and a loopback server,
// inherit it). A Firebird process killed while it holds the mutex of those
// files (a test that kills the server does so on purpose) then stalls only
// its own program, not every engine on the machine.
const bool ownLockFolder = [] {
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) return false;
    const QString folder =
        QDir::tempPath() + QStringLiteral("/pc-test-locks/") + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    return true;
}();
} // namespace

db::ConnectParams testParams() {
    // The engine stops with the application object, before the process
    // unloads it: a test that had the server end an attachment leaves an
    // engine thread behind that would otherwise run into the unloading.
    static const bool stopsAtExit = [] {
        qAddPostRoutine([] { db::shutdownEngine(); });
        return true;
    }();
    Q_UNUSED(stopsAtExit);
    return {QStringLiteral("SYSDBA"), QStringLiteral("1"), QStringLiteral("WIN1251")};
}

namespace {
QTemporaryDir& scratch() {
    // Memory-backed when the machine has it: every commit of the embedded
    // engine is a synchronous write, which makes disk-backed tests crawl.
    static const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/pc-test-XXXXXX"));
    return dir;
}
} // namespace

EmptyDatabase::EmptyDatabase() {
    path = dir.path() + QStringLiteral("/empty.fdb");
    database.create(path, testParams());
}

QString templateDatabase() {
    static const QString path = [] {
        const QString p = scratch().path() + QStringLiteral("/template.fdb");
        db::Database d;
        db::createProgramDatabase(d, p, testParams());
        d.disconnect();
        return p;
    }();
    return path;
}

DbFixture::DbFixture() {
    path = scratch().path() + QStringLiteral("/") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
    if (!QFile::copy(templateDatabase(), path)) throw db::DbError(QStringLiteral("cannot copy the template"));
    database.connect(path, testParams());
}

DbFixture::~DbFixture() {
    try {
        database.disconnect();
    } catch (const db::DbError&) {
    }
    QFile::remove(path);
}

int DbFixture::count(const QString& table, const QString& where) {
    return scalar(QStringLiteral("select count(*) from ") + table +
                  (where.isEmpty() ? QString() : QStringLiteral(" where ") + where))
        .toInt();
}

QVariant DbFixture::scalar(const QString& sql) {
    db::Transaction tx(database, db::TxMode::ReadCommittedRecVersionNoWait);
    db::Query q(tx, sql);
    const db::Row r = q.first();
    return r.isEmpty() ? QVariant() : r.value(0);
}

void DbFixture::exec(const QString& sql) {
    db::Transaction tx(database);
    db::Query q(tx, sql);
    q.exec();
    q.close();
    tx.commit();
}

void cutConnection(db::Database& victim, const QString& path) {
    int id = 0;
    {
        db::Transaction tx(victim);
        id = db::Query(tx, QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE")).first().value(0).toInt();
        tx.commit();
    }
    db::Database other;
    other.connect(path, testParams());
    db::Transaction tx(other);
    db::Query kill(tx, QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :id"));
    kill.bind(QStringLiteral("id"), id);
    kill.exec();
    tx.commit();
}

} // namespace testing
