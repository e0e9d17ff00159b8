#pragma once
// A list sorted by a column of a book it joins (a component's PC number, its
// state, its socket, ...) would make the server read and sort the whole list
// before the first row. Read instead in parts: the rows without a value,
// then the rows driven from the book in the order of its index, so the first
// screen comes at once. The rows, and their order up to ties, are those of
// the one sorted statement.

#include "db/RowSet.h"

namespace core {

// listSql is "SELECT ... FROM table" followed only by "LEFT OUTER JOIN book
// ON table.column = book.key" lines; orderBy is "ORDER BY column". Returns
// the parts, or nothing when the order is not by one column of a joined
// book (the caller runs the one statement then). Throws db::DbError.
QList<db::RowSet::Part> partsByJoinedColumn(db::Transaction& tx, const QString& listSql, const QString& table,
                                            const QString& orderBy);

} // namespace core
