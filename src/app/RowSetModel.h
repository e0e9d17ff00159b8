#pragma once
// One table model for every list window: chosen columns of a RowSet, whose
// rows are fetched page by page as the grid scrolls down.

#include "db/RowSet.h"

#include <QAbstractTableModel>

#include <functional>

namespace app {

enum class ColumnFormat { Plain, Decimal2, Date };

// One column of a list grid.
struct GridColumn {
    QString column{}; // column of the list query
    QString title{};
    int width = 0; // in average characters; 0 fits the contents
    ColumnFormat format = ColumnFormat::Plain;
};

// The text a list shows for a value, and the incremental search compares.
QString displayText(const QVariant& value, ColumnFormat format = ColumnFormat::Plain);

// The text a cell shows; by default displayText in the column's format.
using CellText = std::function<QString(int column, const QVariant& value)>;

class RowSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RowSetModel(db::RowSet& rows, QList<GridColumn> columns, CellText text = {}, QObject* parent = nullptr);
    ~RowSetModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    const QList<GridColumn>& columns() const { return m_columns; }

    // Call after the RowSet was opened or closed.
    void reload();

    // The texts of every row of the result as the grid shows them, in its
    // order, without fetching the rows into the grid (db::RowSet::forEachRow).
    // fn returns false to stop. Throws db::DbError.
    void forEachRowText(const std::function<bool(const QStringList& texts)>& fn) const;

private:
    void rowsFetched(int first, int count);

    db::RowSet& m_rows;
    QList<GridColumn> m_columns;
    CellText m_text;
    QList<int> m_index; // column of the RowSet for each shown column
    int m_count = 0;    // rows announced to the views
};

} // namespace app
