#pragma once
// The grid of a book's list window: a table model over the list's RowSet,
// with the book's columns and titles. The list announces every reopen, and
// the model resets with it.

#include "books.h"

#include <QAbstractTableModel>

namespace refbooks {

class BookList;

class BookTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BookTableModel(const BookList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const BookList& m_list;
    int m_rowCount = 0; // as last announced, so a reset never surprises a view
};

} // namespace refbooks
