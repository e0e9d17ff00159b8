/*
 * Serves a query result to a grid in pages. open runs the first part, and fetchMore appends rows
 * to the packed store, executing the next part whenever one runs dry, so the parts read as one
 * list. Binds are kept and merged with each part's own binds on every execution. setSql and
 * setParts close the result and drop the binds.
 */
#include "RowSet.h"

namespace db {

RowSet::RowSet(Transaction& tx, const QString& sql) : m_tx(tx), m_query(tx, sql) {
    m_parts = {Part{sql}};
}

RowSet::~RowSet() = default;

void RowSet::setSql(const QString& sql) {
    setParts({Part{sql}});
}

void RowSet::setParts(QList<Part> parts) {
    close();
    // An empty list becomes one part with empty text, which keeps front() valid.
    if (parts.isEmpty()) parts.append(Part{});
    m_parts = std::move(parts);
    m_part = 0;
    m_query.setSql(m_parts.front().sql);
    // Earlier binds are dropped, so bind again after changing the statement.
    m_binds.clear();
}

const QString& RowSet::sql() const {
    return m_parts.front().sql;
}

void RowSet::bind(const QString& name, const QVariant& value) {
    // A parameter no part has is a mistake of the caller, as with one statement.
    bool known = false;
    for (const Part& p : m_parts) known = known || p.sql.contains(u':' + name, Qt::CaseInsensitive);
    // An unknown name, or any name when there is a single statement, goes straight to m_query,
    // which handles it as it would a lone statement. Every bind is also recorded for the parts run
    // later.
    if (!known || m_parts.size() == 1) m_query.bind(name, value);
    m_binds.append({name, value});
}

void RowSet::execPart(Query& query, int part) const {
    const Part& p = m_parts[part];
    if (query.sql() != p.sql) query.setSql(p.sql);
    QVariantMap values;
    // Later inserts win: a name bound twice keeps its last value, and a part's own binds override
    // the shared ones.
    for (const auto& [name, value] : m_binds) values.insert(name, value);
    for (auto i = p.binds.cbegin(); i != p.binds.cend(); ++i) values.insert(i.key(), i.value());
    query.bindAll(values);
    query.exec();
}

void RowSet::forEachRow(const std::function<bool(const Row&)>& fn) {
    if (!m_open) return;
    if (m_atEnd) {
        for (int i = 0; i < m_rows.size(); ++i)
            if (!fn(at(i))) return;
        return;
    }
    // A separate query leaves the paging position of m_query alone; each part is run again in
    // order.
    Query walk(m_tx);
    for (int part = 0; part < m_parts.size(); ++part) {
        execPart(walk, part);
        while (walk.next())
            if (!fn(walk.row())) return;
    }
}

void RowSet::open() {
    close();
    m_part = 0;
    execPart(m_query, 0);
    m_columns = m_query.columns();
    m_open = true;
    m_atEnd = false;
    fetchMore(m_pageSize);
    // The current row starts at 0, or at -1 when the first page came back empty.
    m_current = m_rows.empty() ? -1 : 0;
}

void RowSet::close() {
    m_query.close();
    m_rows.clear();
    m_currentRow = Row();
    m_currentRowIndex = -1;
    m_open = false;
    m_atEnd = true;
    m_current = -1;
}

bool RowSet::isOpen() const {
    return m_open;
}

int RowSet::fetchMore(int rows) {
    if (!m_open || m_atEnd) return 0;
    if (rows < 0) rows = m_pageSize;
    const int first = m_rows.size();
    int added = 0;
    while (rows-- > 0) {
        if (!m_query.next()) {
            if (m_part + 1 < m_parts.size()) {
                execPart(m_query, ++m_part);
                // Switching parts does not count against the request. With 100 asked and 30 left
                // in part 0, the loop reads those 30 and then 70 from part 1; an empty part just
                // moves on to the next one.
                ++rows;
                continue;
            }
            m_atEnd = true;
            break;
        }
        m_rows.append(m_query.row());
        ++added;
    }
    if (added && onRowsFetched) onRowsFetched(first, added);
    return added;
}

void RowSet::fetchAll() {
    while (!m_atEnd) fetchMore(std::max(m_pageSize, 1000));
}

// Fetches at least the missing rows in one call. With 100 fetched, i = 250 and a page of 100,
// fetchMore(151) brings the count to 251.
bool RowSet::ensure(int i) {
    while (i >= m_rows.size() && !m_atEnd) fetchMore(std::max(m_pageSize, i + 1 - m_rows.size()));
    return i >= 0 && i < m_rows.size();
}

QVariant RowSet::value(int i, QStringView column) const {
    if (i < 0 || i >= m_rows.size()) return {};
    return m_rows.value(i, columnIndex(column));
}

int RowSet::columnIndex(QStringView name) const {
    // Gives -1 while no column list has been read, as before the first open.
    return m_columns ? m_columns->indexOf(name) : -1;
}

void RowSet::setCurrent(int i) {
    if (i >= 0 && ensure(i)) m_current = i;
}

const Row* RowSet::currentRow() const {
    if (m_current < 0 || m_current >= m_rows.size()) return nullptr;
    // The decoded row is cached, so repeated calls for the same index decode it once.
    if (m_currentRowIndex != m_current) {
        m_currentRow = at(m_current);
        m_currentRowIndex = m_current;
    }
    return &m_currentRow;
}

namespace {
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    // Keys come back as int or qlonglong; compare numbers as numbers.
    const bool an =
        a.typeId() == QMetaType::Int || a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Double;
    const bool bn =
        b.typeId() == QMetaType::Int || b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Double;
    // So int 5, qlonglong 5 and 5.0 all match.
    if (an && bn) return a.toDouble() == b.toDouble();
    return a == b;
}
} // namespace

int RowSet::locate(QStringView column, const QVariant& value) {
    const int c = columnIndex(column);
    if (c < 0) return -1;
    return locateIf([&](const Row& r) { return sameValue(r.value(c), value); });
}

int RowSet::locateIf(const std::function<bool(const Row&)>& pred, int start) {
    // Fetches further pages as it goes; m_current changes only on a hit.
    for (int i = std::max(0, start);; ++i) {
        if (!ensure(i)) return -1;
        if (pred(at(i))) {
            m_current = i;
            return i;
        }
    }
}

} // namespace db
