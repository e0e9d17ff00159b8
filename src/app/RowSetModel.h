#pragma once
// One table model for every list window: chosen columns of a RowSet, whose
// rows are fetched page by page as the grid scrolls down.

#include "db/RowSet.h"

#include <QAbstractTableModel>

#include <functional>

namespace app {

struct GridColumn {
    QString column; // column of the list query
    QString title;
};

// The text a cell shows; by default the value as text.
using CellText = std::function<QString(int column, const QVariant& value)>;

class RowSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RowSetModel(db::RowSet& rows, QList<GridColumn> columns, CellText text = {},
                QObject* parent = nullptr);
    ~RowSetModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Call after the RowSet was opened or closed.
    void reload();

private:
    void rowsFetched(int first, int count);

    db::RowSet& m_rows;
    QList<GridColumn> m_columns;
    CellText m_text;
    QList<int> m_index; // column of the RowSet for each shown column
    int m_count = 0;    // rows announced to the views
};

} // namespace app
