#pragma once
// Compares two databases of one schema value by value: a backup counts only
// once its restored copy holds every value its source held.

#include "db/Database.h"

#include <QStringList>

namespace dbtool {

// One line per difference between the database read in source and its
// restored copy read in copy: a table or sequence only one of them has,
// columns that differ, row counts that differ, and per table the first row
// in key order whose values differ, named by its key. NULL differs from an
// empty string, a time from one a tenth of a millisecond later. Both are
// read row by row side by side, so no table is held in memory whatever its
// size. Empty when they hold the same.
QStringList compareDatabases(db::Transaction& source, db::Transaction& copy);

} // namespace dbtool
