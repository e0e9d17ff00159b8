/*
 * Adapts a db::RowSet to a Qt table model that shows a chosen list of its columns. The constructor
 * hooks the RowSet's onRowsFetched callback, so rows fetched later are announced to views as
 * insertions, and the destructor removes that hook. reload() maps each GridColumn to a RowSet
 * column and resets the count of announced rows. Views pull further pages through canFetchMore and
 * fetchMore, which delegate to the RowSet. Cell text comes from the CellText hook when one is
 * given, otherwise from displayText in the column's format.
 */
#include "RowSetModel.h"

#include "Numbers.h"

#include <algorithm>

namespace app {

// A null value is empty in every format. The column format is checked before the value's type, so
// a Date column formats its value as a date. A Double in a Plain column goes through
// formatGeneral, and any other value uses QVariant's own string conversion.
QString displayText(const QVariant& value, ColumnFormat format) {
    if (value.isNull()) return {};
    if (format == ColumnFormat::Decimal2) return formatZeroDecimals(value.toDouble());
    if (format == ColumnFormat::Date) return value.toDate().toString(u"dd.MM.yyyy");
    if (value.typeId() == QMetaType::Double) return formatGeneral(value.toDouble());
    return value.toString();
}

RowSetModel::RowSetModel(db::RowSet& rows, QList<GridColumn> columns, CellText text, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_columns(std::move(columns)), m_text(std::move(text)) {
    // The lambda captures this, so the destructor must clear it before the model is destroyed.
    m_rows.onRowsFetched = [this](int first, int count) { rowsFetched(first, count); };
    // Builds m_index and m_count from whatever the RowSet already holds.
    reload();
}

RowSetModel::~RowSetModel() {
    m_rows.onRowsFetched = nullptr;
}

int RowSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

int RowSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RowSetModel::data(const QModelIndex& index, int role) const {
    // The row bound is the smaller of the announced count and the fetched count, so a row that is
    // not yet in both yields no data.
    if (!index.isValid() || index.row() >= std::min(m_count, m_rows.fetchedCount()) || index.column() >= m_index.size())
        return {};
    const int c = m_index[index.column()];
    // A negative index from columnIndex leaves the cell empty.
    if (c < 0) return {};
    const QVariant v = m_rows.value(index.row(), c);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (m_text) return m_text(index.column(), v);
        return displayText(v, m_columns[index.column()].format);
    // Alignment follows the value's type, not the column format: Int, LongLong and Double values
    // align right, and dates and text align left.
    case Qt::TextAlignmentRole: {
        const int type = v.typeId();
        const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default: return {};
    }
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns[section].title;
}

bool RowSetModel::canFetchMore(const QModelIndex& parent) const {
    // Only the top level fetches, and nothing more comes once the RowSet is closed or fully
    // fetched.
    return !parent.isValid() && m_rows.isOpen() && !m_rows.allFetched();
}

void RowSetModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid()) m_rows.fetchMore();
}

void RowSetModel::forEachRowText(const std::function<bool(const QStringList&)>& fn) const {
    QStringList texts;
    // The list is reused for every row and cleared at its start. Returning fn's result lets a
    // false stop forEachRow.
    m_rows.forEachRow([&](const db::Row& row) {
        texts.clear();
        for (int column = 0; column < m_index.size(); ++column) {
            const int c = m_index[column];
            if (c < 0) {
                texts.append(QString());
                continue;
            }
            const QVariant v = row.value(c);
            texts.append(m_text ? m_text(column, v) : displayText(v, m_columns[column].format));
        }
        return fn(texts);
    });
}

void RowSetModel::reload() {
    beginResetModel();
    m_index.clear();
    // The mapping is rebuilt because a reopened RowSet may place the columns differently.
    for (const GridColumn& c : m_columns) m_index.append(m_rows.columnIndex(c.column));
    // A closed RowSet shows no rows.
    m_count = m_rows.isOpen() ? m_rows.fetchedCount() : 0;
    endResetModel();
}

void RowSetModel::rowsFetched(int first, int count) {
    // Rows fetched before the model was reloaded are announced by reload().
    if (first != m_count) return;
    // For example, with m_count at 50, a fetch reported as first 50 and count 50 inserts rows
    // 50..99 and raises m_count to 100.
    beginInsertRows({}, first, first + count - 1);
    m_count += count;
    endInsertRows();
}

} // namespace app
