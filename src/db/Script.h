#pragma once
// Runs an SQL script the way isql does: statements end with the current
// terminator, "SET TERM x ;" changes it, COMMIT commits.

#include <QString>
#include <QStringList>

namespace db {

class Transaction;

QStringList splitScript(const QString& script);
// Executes every statement of the script in tx; commits at COMMIT and at the end.
void runScript(Transaction& tx, const QString& script);

} // namespace db
