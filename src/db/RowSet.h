#pragma once
// A result that grids show: rows are fetched in pages as they are needed, so
// the first screen appears without reading the whole table. It keeps a
// current row and can locate a row by an exact column value.

#include "Database.h"
#include "RowStore.h"

#include <functional>

namespace db {

class RowSet {
public:
    RowSet(Transaction& tx, const QString& sql = {});
    ~RowSet();

    void setSql(const QString& sql);
    const QString& sql() const;                            // of the first part
    void bind(const QString& name, const QVariant& value); // to every part that has the parameter

    // One part of a result read as consecutive statements: the rows of the
    // parts one after the other are the rows of the list, so an order the
    // server would have to sort as a whole comes in index order, part by
    // part, and the first screen appears at once.
    struct Part {
        QString sql;
        QVariantMap binds{}; // this part's own parameters
    };
    void setParts(QList<Part> parts);
    int partCount() const { return int(m_parts.size()); }

    void open(); // executes and fetches the first page
    void close();
    bool isOpen() const;

    int pageSize() const { return m_pageSize; }
    void setPageSize(int rows) { m_pageSize = rows > 0 ? rows : 1; }

    int fetchedCount() const { return int(m_rows.size()); }
    bool allFetched() const { return m_atEnd; }
    int fetchMore(int rows = -1); // returns the number of rows added
    void fetchAll();
    // Makes sure row i is fetched if it exists; false when the result is shorter.
    bool ensure(int i);

    Row at(int i) const { return m_rows.row(i, m_columns); }
    QVariant value(int i, QStringView column) const;
    QVariant value(int i, int column) const { return m_rows.value(i, column); }
    std::size_t bytesHeld() const { return m_rows.bytes(); }
    std::shared_ptr<const Columns> columns() const { return m_columns; }
    int columnIndex(QStringView name) const;

    // Current row: -1 when the result is empty or closed. The pointer to it
    // holds until the current row moves or the rows close.
    int current() const { return m_current; }
    void setCurrent(int i);
    const Row* currentRow() const;

    // Moves to the first row whose column equals value exactly (fetching on
    // as needed); returns its index, or -1 leaving the current row alone.
    int locate(QStringView column, const QVariant& value);
    // Moves to the first row, from start on, for which pred is true.
    int locateIf(const std::function<bool(const Row&)>& pred, int start = 0);

    // Walks every row of the result in order without keeping them: the rows
    // in hand when all are read, else the statement run again with the same
    // parameters in the same transaction (a snapshot gives the same rows).
    // fn returns false to stop. Throws DbError.
    void forEachRow(const std::function<bool(const Row&)>& fn);
    Transaction& transaction() const { return m_tx; }

    // Called after rows were appended (first, count) so a model can announce them.
    std::function<void(int first, int count)> onRowsFetched;

private:
    Transaction& m_tx;
    Query m_query;
    QList<std::pair<QString, QVariant>> m_binds;
    QList<Part> m_parts;
    int m_part = 0; // the part the query reads

    void execPart(Query& query, int part) const;
    RowStore m_rows;
    mutable Row m_currentRow;
    mutable int m_currentRowIndex = -1; // the row m_currentRow holds
    std::shared_ptr<const Columns> m_columns;
    int m_current = -1;
    int m_pageSize = 100;
    bool m_open = false;
    bool m_atEnd = true;
};

} // namespace db
