#pragma once
// Databases for tests: the schema and installation data are loaded once per
// test program into a template file, and every fixture works on a fresh copy.

#include "db/Database.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testing {

db::ConnectParams testParams();

// An empty database (no schema) in a temporary folder, attached.
struct EmptyDatabase {
    EmptyDatabase();
    QTemporaryDir dir;
    QString path;
    db::Database database;
};

// A copy of the program's database with the installation data, attached.
struct DbFixture {
    DbFixture();
    ~DbFixture();
    QString path;
    db::Database database;

    // Rows of a table, optionally under a condition.
    int count(const QString& table, const QString& where = {});
    // First value of a one-row query (null when there is no row).
    QVariant scalar(const QString& sql);
    // Runs one statement in its own committed transaction.
    void exec(const QString& sql);
};

// Ends an attachment the way the server does when it is told to (a server
// restart, an administrator ending it): from a second attachment to path,
// its row in MON$ATTACHMENTS is deleted.
void cutConnection(db::Database& victim, const QString& path);

// Path of the template built for this process.
QString templateDatabase();

} // namespace testing
