#pragma once
// What the program reads about the schema itself.

#include "Database.h"

#include <QHash>

namespace db {

// Characters each text column of the table holds, by upper-case column name;
// columns that hold no text are left out. Read once per table and attachment.
QHash<QString, int> textColumnLengths(Transaction& tx, const QString& table);

} // namespace db
