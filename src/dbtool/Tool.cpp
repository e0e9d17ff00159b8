/*
 * Implements the database commands of pcdb other than the demo: splitting a database argument into
 * host and path, attaching with a schema upgrade, creating a database and setting passwords.
 * describe turns database errors from connecting or creating into Failure messages in the user's
 * terms, and createDatabase also removes a local file it half made. Passwords are checked against
 * the typable characters, generated from a restricted alphabet, and stored as a hash in AUTHINFO
 * inside a transaction that setPassword commits.
 */
#include "Tool.h"

#include "db/Migration.h"

#include "app/PasswordHash.h"
#include "db/Setup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace dbtool {

using namespace Qt::StringLiterals;

namespace {

// isc_network_error: the client could not reach the server at all.
constexpr long kNetworkError = 335544721;

// A network failure is recognised by its code or by its message text; a file in use is considered
// only for the embedded engine; anything else keeps the engine's message.
QString describe(const db::DbError& e, const Target& target) {
    if (e.code() == kNetworkError || e.contains(u"Unable to complete network request"))
        return u"the database server "_s + target.host + u" does not answer ("_s + e.message() + u')';
    if (!target.onServer() && e.isFileInUse())
        return u"the database file "_s + target.path +
               u" is open in another program, such as pc; close it and run pcdb again"_s;
    return e.message();
}

} // namespace

QString Target::name() const {
    // Example: host db1 and path /data/pc.fdb give db1:/data/pc.fdb.
    return onServer() ? host + u':' + path : path;
}

Target parseTarget(const QString& text) {
    if (text.isEmpty()) throw UsageError{u"the database path is empty"_s};
    // A host name of two characters or more before the colon; "C:" stays a path.
    static const QRegularExpression server(u"^([A-Za-z0-9][A-Za-z0-9._-]+(?:/[A-Za-z0-9_-]+)?):(.+)$"_s);
    // Example: db1/3050:/data/pc.fdb gives host db1/3050 and path /data/pc.fdb, while C:\pc.fdb
    // fails the two-character host rule and stays a local path.
    const auto m = server.match(text);
    if (m.hasMatch()) return {m.captured(1), m.captured(2)};
    // Local paths are made absolute against the current folder.
    return {QString(), QFileInfo(text).absoluteFilePath()};
}

void connect(db::Database& database, const Target& target, const db::ConnectParams& params) {
    // A missing local file is refused before the client library is called.
    if (!target.onServer() && !QFileInfo::exists(target.path))
        throw Failure{u"there is no database at "_s + target.path};
    try {
        database.connect(target.name(), params);
        // A database made by an older version gets what this one adds.
        db::upgradeSchema(database);
    } catch (const db::DbError& e) {
        // Errors from both the connection and the upgrade are reworded by describe.
        throw Failure{describe(e, target)};
    }
}

void createDatabase(const Target& target, const db::ConnectParams& params) {
    if (!target.onServer()) {
        const QFileInfo file(target.path);
        // isSymLink also catches a link whose target is missing, which exists() reports as absent.
        if (file.exists() || file.isSymLink()) throw Failure{target.path + u" already exists"_s};
        if (!file.absoluteDir().exists()) throw Failure{u"the folder "_s + file.absolutePath() + u" does not exist"_s};
    }
    db::Database database;
    try {
        db::createProgramDatabase(database, target.name(), params);
        database.disconnect();
    } catch (const db::DbError& e) {
        // Still being connected after the failure means the database was created but not fully
        // loaded.
        const bool created = database.connected();
        try {
            // A failure to disconnect is ignored so that the original error is the one reported.
            database.disconnect();
        } catch (const db::DbError&) {
        }
        QString message = describe(e, target);
        // A half-made local file is deleted; a server database cannot be removed this way, so the
        // user is told to drop it.
        if (created && !target.onServer())
            QFile::remove(target.path);
        else if (created)
            message += u"\nThe database was created but not loaded; drop it on the server."_s;
        else if (e.contains(u"File exists") || e.contains(u"already exists"))
            message = target.name() + u" already exists"_s;
        else if (e.contains(u"CREATE access to DATABASE"))
            message += u"\nCreate the file with the embedded engine as its owner (pcdb create PATH "
                       "--user NAME) before the server opens it, or grant the account CREATE DATABASE."_s;
        throw Failure{message};
    }
}

bool isTypablePassword(QStringView password) {
    if (password.isEmpty()) return false;
    for (QChar c : password) {
        const char16_t u = c.unicode();
        const bool latin = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        const bool digit = u >= u'0' && u <= u'9';
        // Ё and ё (0x0401 and 0x0451) lie outside this range and are refused.
        const bool cyrillic = u >= 0x0410 && u <= 0x044F; // А..я, the codes 192-255 of Windows-1251
        if (!latin && !digit && !cyrillic && u != u'-' && u != u'_') return false;
    }
    return true;
}

QString generatePassword() {
    // No 0/o, 1/l/i: the password is read off a screen and typed again.
    static const QString alphabet = u"abcdefghjkmnpqrstuvwxyz23456789"_s;
    QString out;
    // Ten draws from 31 characters; bounded gives 0 to size - 1.
    for (int i = 0; i < 10; ++i) out += alphabet[int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))];
    return out;
}

QString storePassword(db::Transaction& tx, const QString& login, const QString& password) {
    // Logins are matched upper-cased.
    const QString name = login.toUpper();
    db::Query find(tx, login.isEmpty() ? u"select NAME from AUTHINFO where ID = 1"_s
                                       : u"select NAME from AUTHINFO where NAME = :NAME"_s);
    if (!login.isEmpty()) find.bind(u"NAME"_s, name);
    const db::Row row = find.first();
    if (row.isEmpty())
        throw Failure{login.isEmpty() ? u"there is no administrator (the user with ID 1)"_s
                                      : u"there is no user "_s + name};
    // Hashing the upper-cased password makes any letter case typed at login give the same hash.
    const QString hash = app::hashPassword(password.toUpper());
    if (hash.isEmpty()) throw Failure{u"the password could not be hashed"_s};
    db::Query update(tx, u"update AUTHINFO set PASSWORDA = :PASSWORDA where NAME = :NAME"_s);
    update.bind(u"PASSWORDA"_s, hash);
    // The update uses the name as stored, which is also what the function returns.
    update.bind(u"NAME"_s, row.text(u"NAME"));
    update.exec();
    return row.text(u"NAME");
}

QString setPassword(db::Database& database, const QString& login, const QString& password) {
    // storePassword runs in its own transaction, which is committed only when storePassword
    // returns.
    db::Transaction tx(database);
    const QString name = storePassword(tx, login, password);
    tx.commit();
    return name;
}

} // namespace dbtool
