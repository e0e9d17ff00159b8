#pragma once
// What a stocktake leaves behind for the lists: the day it last found an
// item (PC_LAST_SEEN) and the items the last finished stocktake that listed
// them did not find. The tables come with the schema's fourth version; a
// database without them shows no day and offers no such filter.

#include "Kinds.h"

#include "app/RowSetModel.h"
#include "db/Database.h"

#include <QList>
#include <QString>

namespace catalogue {

// The kind under which a stocktake keeps PCs (components use their codes).
constexpr int kPcStocktakeKind = 0;

// Whether the database keeps stocktakes. Throws db::DbError.
bool keepsStocktakes(db::Transaction& tx);
// Whether a stocktake has ever found an item of the kind. Throws db::DbError.
bool anySeen(db::Transaction& tx, int kind);

// The items of a kind (kPcStocktakeKind for PCs) whose ID is idExpression
// that the last finished stocktake listing them did not find; a later
// stocktake that found them takes them out, one not finished does not count.
QString notFoundCondition(int kind, const QString& idExpression);

// A component list as its window shows it and pcdb exports it: the kind's
// columns and, last, "Видели", the day a stocktake last found the row.
QList<app::GridColumn> listColumns(const ComponentKind& kind);
const app::GridColumn& seenColumn();
// The kind's list query with that day as SEEN; stocktakes false (a database
// without them) selects an empty day. Without an ORDER BY phrase.
QString listSql(const ComponentKind& kind, bool stocktakes);

} // namespace catalogue
