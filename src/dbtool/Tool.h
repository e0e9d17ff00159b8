#pragma once
// What pcdb does to a database besides the demo data: create it, attach to
// it, set a user's password.

#include "db/Database.h"

#include <QString>

namespace dbtool {

// A failure that pcdb reports with exit status 1.
struct Failure {
    QString message;
};

// A bad argument: exit status 2.
struct UsageError {
    QString message;
};

// A database as the user names it: a file for the embedded engine, or
// host:path (host/port:path) on a server.
struct Target {
    QString host; // empty: the embedded engine
    QString path;
    bool onServer() const { return !host.isEmpty(); }
    QString name() const; // what the client library is given
};

Target parseTarget(const QString& text);

// Attaches to an existing database. A missing file and a server that does
// not answer are reported as failures in their own words.
void connect(db::Database& database, const Target& target, const db::ConnectParams& params);

// Creates a database with the schema and the installation data; a file that
// exists is refused, and a half-loaded file is removed again.
void createDatabase(const Target& target, const db::ConnectParams& params);

// The characters the program's login window lets a user type into a password
// (the user editor allows no blank, so neither do we). Not empty.
bool isTypablePassword(QStringView password);
QString generatePassword();

// Stores the salted hash of the upper-cased password (the login upper-cases
// what is typed) for the administrator (ID 1, empty login) or the named
// login, in tx; returns the login name. Throws Failure when there is no such
// user.
QString storePassword(db::Transaction& tx, const QString& login, const QString& password);
QString setPassword(db::Database& database, const QString& login, const QString& password);

} // namespace dbtool
