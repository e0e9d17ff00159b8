/*
 * Reads the Firebird system tables for the declared character length of each text column of a
 * table, and for whether a table or view exists.
 */
#include "Schema.h"

namespace db {

QHash<QString, int> textColumnLengths(Transaction& tx, const QString& table) {
    // trim removes the blank padding of the fixed-width name column.
    Query q(tx, QStringLiteral("select trim(rf.RDB$FIELD_NAME), f.RDB$CHARACTER_LENGTH"
                               " from RDB$RELATION_FIELDS rf"
                               " join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
                               " where rf.RDB$RELATION_NAME = :pTable and f.RDB$FIELD_TYPE in (14, 37)"));
    // Names are compared upper-cased, as Firebird stores unquoted identifiers.
    q.bind(QStringLiteral("pTable"), table.toUpper());
    q.exec();
    QHash<QString, int> lengths;
    while (q.next()) lengths.insert(q.row().value(0).toString(), q.row().value(1).toInt());
    return lengths;
}

bool relationExists(Transaction& tx, const QString& name) {
    Query q(tx, QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :NAME"));
    q.bind(QStringLiteral("NAME"), name.toUpper());
    // No row means no such relation.
    return !q.first().isEmpty();
}

} // namespace db
