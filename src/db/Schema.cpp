#include "Schema.h"

namespace db {

QHash<QString, int> textColumnLengths(Transaction& tx, const QString& table) {
    Query q(tx, QStringLiteral("select trim(rf.RDB$FIELD_NAME), f.RDB$CHARACTER_LENGTH"
                               " from RDB$RELATION_FIELDS rf"
                               " join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
                               " where rf.RDB$RELATION_NAME = :pTable and f.RDB$FIELD_TYPE in (14, 37)"));
    q.bind(QStringLiteral("pTable"), table.toUpper());
    q.exec();
    QHash<QString, int> lengths;
    while (q.next()) lengths.insert(q.row().value(0).toString(), q.row().value(1).toInt());
    return lengths;
}

} // namespace db
