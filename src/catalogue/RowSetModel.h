#pragma once
// The component lists' grid: the shared list model with the kind's columns
// and number formats.

#include "Kinds.h"

#include "app/RowSetModel.h"

#include <memory>

namespace catalogue {

using RowSetModel = app::RowSetModel;

// The text a list shows for a value (and the incremental search compares).
QString displayText(const QVariant& value, ColumnFormat format);

// The model of a kind's list over its rows.
std::unique_ptr<RowSetModel> makeListModel(db::RowSet& rows, const QList<ListColumn>& columns);

} // namespace catalogue
