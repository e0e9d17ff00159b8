#pragma once
// Backups that are known to restore: Firebird's gbak takes and restores them,
// gfix validates a database, and a restored copy is compared with its source
// value by value (Compare.h).

#include "Tool.h"

#include <QString>
#include <QStringList>

namespace dbtool {

// The full path of one of Firebird's tools (gbak, gfix); empty when it is not
// installed.
QString findFirebirdTool(const QString& name);

// Takes a backup of source into file. The backup is written beside file
// under another name and takes file's place only when it is complete, so a
// failed run leaves the last good backup alone. With verify, the backup is
// taken from a copy of the database file frozen at one moment while users go
// on working (so it runs on the database's own machine), restored into a
// scratch database and compared with that copy; when they differ it is kept
// as file.unverified, file stays as it was, and the differences are returned.
// Throws Failure.
QStringList backupDatabase(const Target& source, const QString& file, const db::ConnectParams& account,
                           bool verify = false);

// Restores file into a new database; an existing one is never replaced. A
// half-restored file is removed again. Throws Failure.
void restoreDatabase(const QString& file, const Target& target, const db::ConnectParams& account);

// What gfix's full validation says of a database.
struct Soundness {
    bool sound = false;
    QString summary; // one line, naming each kind of error and warning gfix counted
};
Soundness checkDatabase(const Target& target, const db::ConnectParams& account);

// Restores file into a scratch database beside it and compares the copy with
// source as it is now, in one snapshot; returns the differences. Throws
// Failure when it cannot restore.
QStringList verifyBackup(const Target& source, const QString& file, const db::ConnectParams& account);

} // namespace dbtool
