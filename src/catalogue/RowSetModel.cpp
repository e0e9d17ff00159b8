/*
 * Turns raw list values into display texts and builds the shared app::RowSetModel for a kind's
 * list. The model's callback captures a copy of the column formats and looks each one up by column
 * index.
 */
#include "RowSetModel.h"

#include "Archive.h"

namespace catalogue {

QString displayText(const QVariant& value, ColumnFormat format) {
    if (value.isNull()) return {};
    // Decimal2 columns use formatZeroDecimals, and any other double uses formatGeneral.
    if (format == ColumnFormat::Decimal2) return formatZeroDecimals(value.toDouble());
    if (value.typeId() == QMetaType::Double) return formatGeneral(value.toDouble());
    return value.toString();
}

std::unique_ptr<RowSetModel> makeListModel(db::RowSet& rows, const QList<ListColumn>& columns) {
    QList<app::GridColumn> grid;
    QList<ColumnFormat> formats;
    for (const ListColumn& c : columns) {
        grid.append({c.column, c.title});
        formats.append(c.format);
    }
    return std::make_unique<RowSetModel>(rows, std::move(grid), [formats](int column, const QVariant& v) {
        // A column index beyond the list gets the default ColumnFormat from value().
        return displayText(v, formats.value(column));
    });
}

} // namespace catalogue
