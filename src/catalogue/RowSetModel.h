#pragma once
// One table model for every list: the columns of a kind over a RowSet that
// fetches its rows page by page as the grid scrolls down.

#include "Kinds.h"

#include "db/RowSet.h"

#include <QAbstractTableModel>

namespace catalogue {

// The text a list shows for a value (and the incremental search compares).
QString displayText(const QVariant& value, ColumnFormat format);

class RowSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RowSetModel(db::RowSet& rows, QList<ListColumn> columns, QObject* parent = nullptr);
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
    QList<ListColumn> m_columns;
    QList<int> m_index; // column of the RowSet for each shown column
    int m_count = 0;    // rows announced to the views
};

} // namespace catalogue
