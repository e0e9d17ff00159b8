#include "LastSeen.h"

#include "db/Schema.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace catalogue {

bool keepsStocktakes(db::Transaction& tx) {
    return db::relationExists(tx, u"PC_LAST_SEEN"_s);
}

bool anySeen(db::Transaction& tx, int kind) {
    db::Query q(tx, u"SELECT FIRST 1 1 FROM PC_LAST_SEEN WHERE KIND = :KIND"_s);
    q.bind(u"KIND"_s, kind);
    return !q.first().isEmpty();
}

QString notFoundCondition(int kind, const QString& idExpression) {
    return u"EXISTS (SELECT 1 FROM PC_STOCKTAKE_LINE L JOIN PC_STOCKTAKE S ON S.ID = L.STOCKTAKE_ID "
           "WHERE L.KIND = %1 AND L.ITEM_ID = %2 AND L.RESULT = 0 AND S.FINISHED IS NOT NULL AND NOT EXISTS "
           "(SELECT 1 FROM PC_STOCKTAKE_LINE L2 JOIN PC_STOCKTAKE S2 ON S2.ID = L2.STOCKTAKE_ID "
           "WHERE L2.KIND = %1 AND L2.ITEM_ID = %2 AND S2.FINISHED > S.FINISHED))"_s.arg(QString::number(kind),
                                                                                         idExpression);
}

const app::GridColumn& seenColumn() {
    static const app::GridColumn column{u"SEEN"_s, u"Видели"_s, 0, app::ColumnFormat::Date};
    return column;
}

QList<app::GridColumn> listColumns(const ComponentKind& kind) {
    return kind.columns + QList<app::GridColumn>{seenColumn()};
}

QString listSql(const ComponentKind& kind, bool stocktakes) {
    // The day is read for each row by the key of PC_LAST_SEEN, in the select
    // list: the FROM of the kind's table and its joins stay as they are, so
    // an order by a joined book is still read in parts in the order of the
    // book's index (core::partsByJoinedColumn), and a filter is still a
    // WHERE after them.
    const QString seen = stocktakes
                             ? u"(SELECT LAST_SEEN.SEEN FROM PC_LAST_SEEN LAST_SEEN WHERE LAST_SEEN.KIND = "_s +
                                   QString::number(kind.code) + u" AND LAST_SEEN.ID = "_s + kind.table + u".ID)"_s
                             : u"CAST(NULL AS DATE)"_s;
    const QRegularExpression from(u"\\s+FROM\\s+"_s + QRegularExpression::escape(kind.table) + u"\\b"_s,
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch main = from.match(kind.listSql);
    Q_ASSERT(main.hasMatch());
    if (!main.hasMatch()) return kind.listSql;
    return kind.listSql.left(main.capturedStart()) + u", "_s + seen + u" AS SEEN"_s +
           kind.listSql.mid(main.capturedStart());
}

} // namespace catalogue
