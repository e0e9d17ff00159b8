/*
 * Shows the open rows of a BookList as a flat table, with one column per GridColumn of its book
 * and the column titles as horizontal headers. The row count is cached and replaced only inside a
 * model reset, when the list emits rowsReset.
 */
#include "BookTableModel.h"

#include "BookList.h"

namespace refbooks {

BookTableModel::BookTableModel(const BookList& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list), m_rowCount(list.rowCount()) {
    // The new count is read between beginResetModel and endResetModel, so views drop their old
    // rows before they see it.
    connect(&list, &BookList::rowsReset, this, [this] {
        beginResetModel();
        m_rowCount = m_list.rowCount();
        endResetModel();
    });
}

int BookTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int BookTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_list.book().columns.size());
}

QVariant BookTableModel::data(const QModelIndex& index, int role) const {
    // Rows are checked against the list's live count, so a row past the current rows gives an
    // empty value even before a reset arrives.
    if (!index.isValid() || index.row() >= m_list.rowCount()) return {};
    const GridColumn& column = m_list.book().columns[index.column()];
    const QVariant value = m_list.rows().value(index.row(), column.field);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return value.toString();
    // Int and LongLong values are right-aligned and anything else, such as text, left-aligned;
    // both are centred vertically.
    case Qt::TextAlignmentRole: {
        const bool number =
            value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

QVariant BookTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const QList<GridColumn>& columns = m_list.book().columns;
    return section >= 0 && section < columns.size() ? QVariant(columns[section].title) : QVariant();
}

} // namespace refbooks
