#pragma once
// What the program reads about the schema itself.

#include "Database.h"

#include <QHash>

namespace db {

// Characters each text column of the table holds, by upper-case column name;
// columns that hold no text are left out. Read once per table and attachment.
QHash<QString, int> textColumnLengths(Transaction& tx, const QString& table);

// Whether the database has the table (or view): a table of a later schema
// version is missing where the account could not add it.
bool relationExists(Transaction& tx, const QString& name);

} // namespace db
