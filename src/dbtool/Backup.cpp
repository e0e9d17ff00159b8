#include "Backup.h"

#include "Compare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace dbtool {

using namespace Qt::StringLiterals;

namespace {

struct ToolRun {
    int code = -1;
    QString output;
};

QString requireTool(const QString& name) {
    const QString path = findFirebirdTool(name);
    if (path.isEmpty())
        throw Failure{name + u" is not installed; it comes with Firebird's tools "
                             "(the Debian package firebird3.0-utils)"_s};
    return path;
}

// The password reaches the tool through its environment: an argument list is
// visible to every user of the machine.
ToolRun runTool(const QString& program, const QStringList& arguments, const db::ConnectParams& account) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"ISC_USER"_s, account.user);
    env.insert(u"ISC_PASSWORD"_s, account.password);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // gbak asks on standard input for the next volume of a backup cut short;
    // an empty input makes it give up instead of waiting for ever.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, arguments);
    if (!p.waitForStarted()) throw Failure{u"cannot start "_s + program + u": "_s + p.errorString()};
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

// The tool's own complaint, without its prompts and closing boilerplate.
QString complaint(const QString& output) {
    static const QRegularExpression prefix(u"^(?:gbak|gfix)?:?\\s*(?:ERROR\\s*:\\s*)?"_s);
    QStringList errors;
    QStringList other;
    for (QString line : output.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.contains(u"Exiting before completion"_s) || line.startsWith(u"Done with volume"_s) ||
            line.startsWith(u"name followed by"_s))
            continue;
        const bool error = line.contains(u"ERROR"_s);
        line.remove(prefix);
        (error ? errors : other) << line;
    }
    const QString text = (errors.isEmpty() ? other : errors).join(u"; "_s);
    return text.isEmpty() ? u"no message"_s : text;
}

bool unreachable(const QString& message) {
    return message.contains(u"Unable to complete network request"_s) ||
           message.contains(u"Failed to establish a connection"_s);
}

// The embedded engine of another process (pc, isql, a second pcdb) has the
// file open; the tool's own words speak of an I/O error.
bool heldByAnother(const QString& message) {
    return message.contains(u"Database already opened with engine instance"_s);
}

QString toolFailure(const QString& what, const Target& target, const QString& message) {
    if (target.onServer() && unreachable(message))
        return u"the database server "_s + target.host + u" does not answer ("_s + message + u')';
    if (!target.onServer() && heldByAnother(message))
        return what + u": the database file "_s + target.path +
               u" is open in another program, such as pc; close it and run pcdb again"_s;
    return what + u": "_s + message;
}

void requireDatabase(const Target& target) {
    if (!target.onServer() && !QFileInfo(target.path).isFile())
        throw Failure{u"there is no database at "_s + target.path};
}

void runBackup(const QString& gbak, const Target& source, const QString& file, const db::ConnectParams& account,
               const QStringList& options = {}) {
    const ToolRun r = runTool(gbak, QStringList{u"-b"_s} + options + QStringList{source.name(), file}, account);
    if (r.code != 0)
        throw Failure{toolFailure(u"the backup of "_s + source.name() + u" failed"_s, source, complaint(r.output))};
}

bool isThisMachine(const QString& host) {
    const QString name = host.section(u'/', 0, 0); // without the port
    return name.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || name.startsWith(u"127."_s) ||
           name.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

void alterBackup(db::Database& database, const QString& step) {
    db::Transaction tx(database);
    db::execute(tx, u"alter database "_s + step + u" backup"_s);
    tx.commit();
}

// gbak reads a live database in a snapshot of its own, and no other
// transaction can be given the same one (Firebird 3 has no shared
// snapshots): a comparison started "at the same moment" sees every save
// that falls between the two starts. A frozen copy is one state that the
// backup and the comparison both read. ALTER DATABASE BEGIN BACKUP makes the
// engine leave the file alone (changes go to a delta file beside it until
// END BACKUP merges them back), so the file holds the database as it stood
// at that moment, every committed save in it; nbackup -F turns the copy into
// a database of its own, where transactions still running then count as
// rolled back.
void copyFrozen(const Target& source, const QString& copy, const db::ConnectParams& account) {
    const QString nbackup = requireTool(u"nbackup"_s);
    if (source.onServer() && !isThisMachine(source.host))
        throw Failure{u"backup --verify copies the database file, so it runs on the database's own machine, and "_s +
                      source.host + u" is another one: run pcdb there"_s};
    db::Database database;
    connect(database, source, account);
    QString file = source.path;
    if (source.onServer()) { // the server's own path, also behind an alias
        db::Transaction tx(database);
        db::Query q(tx, u"select MON$DATABASE_NAME from MON$DATABASE"_s);
        file = q.first().text(u"MON$DATABASE_NAME");
        tx.rollback();
    }
    QFile original(file);
    if (!original.open(QIODevice::ReadOnly))
        throw Failure{u"cannot read "_s + file + u" to copy it ("_s + original.errorString() +
                      u"): backup --verify runs as a user who may read the database file"_s};
    original.close();
    try {
        alterBackup(database, u"begin"_s);
    } catch (const db::DbError& e) {
        throw Failure{u"cannot stop the writes into "_s + file + u" for a copy: "_s + e.message()};
    }
    const bool copied = original.copy(copy);
    const QString copyError = original.errorString();
    try {
        alterBackup(database, u"end"_s);
    } catch (const db::DbError& e) {
        throw Failure{file +
                      u" stays frozen, its changes go into a delta file beside it, until ALTER DATABASE "_s
                      u"END BACKUP runs on it as its owner (or nbackup -N): "_s +
                      e.message()};
    }
    database.disconnect();
    if (!copied) throw Failure{u"cannot copy "_s + file + u" into "_s + copy + u": "_s + copyError};
    const ToolRun r = runTool(nbackup, {u"-F"_s, copy}, account);
    if (r.code != 0) throw Failure{u"the frozen copy of "_s + file + u" cannot be opened: "_s + complaint(r.output)};
}

// A scratch folder beside file: a disk meant for backups has room for copies.
std::unique_ptr<QTemporaryDir> scratchBeside(const QString& file) {
    auto dir = std::make_unique<QTemporaryDir>(QFileInfo(file).absolutePath() + u"/.pcdb-verify-XXXXXX"_s);
    if (!dir->isValid()) throw Failure{u"cannot make a scratch folder beside "_s + file};
    return dir;
}

// Restores file into the scratch folder and compares it with the database
// read in tx.
QStringList compareRestored(db::Transaction& tx, const QString& file, const QTemporaryDir& scratch,
                            const db::ConnectParams& account) {
    const Target copy{QString(), scratch.filePath(u"restored.fdb"_s)};
    restoreDatabase(file, copy, account);
    db::Database restored;
    connect(restored, copy, account);
    QStringList differences;
    {
        db::Transaction copied(restored);
        differences = compareDatabases(tx, copied);
    }
    restored.disconnect();
    return differences;
}

bool replaceFile(const QString& from, const QString& to) {
    // rename(2) puts the new file in place in one step: there is no moment
    // without a backup.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

QString findFirebirdTool(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name,
                                              {u"/usr/bin"_s, u"/usr/lib/firebird/3.0/bin"_s, u"/opt/firebird/bin"_s});
    return path;
}

QStringList backupDatabase(const Target& source, const QString& file, const db::ConnectParams& account, bool verify) {
    const QString gbak = requireTool(u"gbak"_s);
    requireDatabase(source);
    const QFileInfo target(file);
    if (!target.absoluteDir().exists()) throw Failure{u"the folder "_s + target.absolutePath() + u" does not exist"_s};
    if (target.isDir()) throw Failure{file + u" is a folder"_s};

    QTemporaryFile taken(target.absolutePath() + u"/."_s + target.fileName() + u"-XXXXXX"_s);
    if (!taken.open()) throw Failure{u"cannot write into "_s + target.absolutePath() + u": "_s + taken.errorString()};
    taken.close();

    QStringList differences;
    QString destination = target.absoluteFilePath();
    if (verify) {
        const auto scratch = scratchBeside(file);
        const Target frozen{QString(), scratch->filePath(u"frozen.fdb"_s)};
        copyFrozen(source, frozen.path, account);
        // -g: no garbage collection, the copy stays as it was taken.
        runBackup(gbak, frozen, taken.fileName(), account, {u"-g"_s});
        db::Database database;
        connect(database, frozen, account);
        {
            db::Transaction tx(database);
            differences = compareRestored(tx, taken.fileName(), *scratch, account);
        }
        database.disconnect();
        if (!differences.isEmpty()) destination += u".unverified"_s;
    } else {
        runBackup(gbak, source, taken.fileName(), account);
    }
    if (!replaceFile(taken.fileName(), destination))
        throw Failure{u"cannot move the backup to "_s + destination + u": "_s +
                      QString::fromLocal8Bit(std::strerror(errno))};
    taken.setAutoRemove(false);
    return differences;
}

void restoreDatabase(const QString& file, const Target& target, const db::ConnectParams& account) {
    const QString gbak = requireTool(u"gbak"_s);
    if (!QFileInfo(file).isFile()) throw Failure{u"there is no backup file at "_s + file};
    const QString refusal = target.name() + u" already exists; a restore never replaces a database"_s;
    if (!target.onServer()) {
        const QFileInfo db(target.path);
        if (db.exists() || db.isSymLink()) throw Failure{refusal};
        if (!db.absoluteDir().exists()) throw Failure{u"the folder "_s + db.absolutePath() + u" does not exist"_s};
    }
    // -c creates and never replaces: the server refuses a database that exists.
    // An absolute path: a name starting with "-" would read as a switch.
    const ToolRun r = runTool(gbak, {u"-c"_s, QFileInfo(file).absoluteFilePath(), target.name()}, account);
    if (r.code == 0) return;
    const QString message = complaint(r.output);
    if (message.contains(u"already exists"_s)) throw Failure{refusal};
    QString text;
    if (message.contains(u"backup"_s, Qt::CaseInsensitive) || message.contains(u"end of file"_s, Qt::CaseInsensitive) ||
        message.contains(u"attribute"_s, Qt::CaseInsensitive))
        text = file + u" is not a usable backup (damaged, cut short or not made by gbak): "_s + message;
    else
        text = toolFailure(u"the restore of "_s + file + u" failed"_s, target, message);
    if (!target.onServer())
        QFile::remove(target.path);
    else if (message.contains(u"CREATE access to DATABASE"_s))
        text += u"\nRestore into the file with the embedded engine and the account as its "
                "owner (pcdb restore FILE PATH --user NAME) before the server opens it, or "
                "grant the account CREATE DATABASE."_s;
    else if (!message.contains(u"failed to create database"_s))
        text += u"\nA half-restored database may remain at "_s + target.name() + u"; drop it on the server."_s;
    throw Failure{text};
}

Soundness checkDatabase(const Target& target, const db::ConnectParams& account) {
    const QString gfix = requireTool(u"gfix"_s);
    requireDatabase(target);
    const ToolRun r = runTool(gfix, {u"-v"_s, u"-full"_s, target.name()}, account);
    if (r.code != 0) throw Failure{toolFailure(u"cannot check "_s + target.name(), target, complaint(r.output))};

    // gfix exits 0 whatever it finds; its summary counts each kind of finding
    // ("Number of index page warnings : 1"). Firebird's log says which pages.
    static const QRegularExpression count(u"Number of (.+?) (error|warning)s\\s*:\\s*(\\d+)"_s);
    QStringList errors;
    QStringList warnings;
    for (auto it = count.globalMatch(r.output); it.hasNext();) {
        const auto m = it.next();
        const int n = m.captured(3).toInt();
        if (n == 0) continue;
        (m.captured(2) == u"error" ? errors : warnings)
            << QString::number(n) + u' ' + m.captured(1) + u' ' + m.captured(2) + (n == 1 ? u""_s : u"s"_s);
    }
    const QString notes = warnings.isEmpty() ? QString() : u" ("_s + warnings.join(u", "_s) + u')';
    if (!errors.isEmpty())
        return {false,
                target.name() + u" is damaged: "_s + errors.join(u", "_s) + notes + u"; restore it from a backup"_s};
    return {true, target.name() + u" is sound"_s + notes};
}

QStringList verifyBackup(const Target& source, const QString& file, const db::ConnectParams& account) {
    if (!QFileInfo(file).isFile()) throw Failure{u"there is no backup file at "_s + file};
    const auto scratch = scratchBeside(file);
    db::Database database;
    connect(database, source, account);
    QStringList differences;
    {
        db::Transaction tx(database); // one snapshot of every table
        differences = compareRestored(tx, file, *scratch, account);
    }
    database.disconnect();
    return differences;
}

} // namespace dbtool
