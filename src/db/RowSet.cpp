#include "RowSet.h"

namespace db {

RowSet::RowSet(Transaction& tx, const QString& sql) : m_tx(tx), m_query(tx, sql) {}

RowSet::~RowSet() = default;

void RowSet::setSql(const QString& sql) {
    close();
    m_query.setSql(sql);
    m_binds.clear();
}

const QString& RowSet::sql() const {
    return m_query.sql();
}

void RowSet::bind(const QString& name, const QVariant& value) {
    m_query.bind(name, value);
    m_binds.append({name, value});
}

void RowSet::forEachRow(const std::function<bool(const Row&)>& fn) {
    if (!m_open) return;
    if (m_atEnd) {
        for (const Row& r : m_rows)
            if (!fn(r)) return;
        return;
    }
    Query walk(m_tx, m_query.sql());
    for (const auto& [name, value] : m_binds) walk.bind(name, value);
    walk.exec();
    while (walk.next())
        if (!fn(walk.row())) return;
}

void RowSet::open() {
    close();
    m_query.exec();
    m_columns = m_query.columns();
    m_open = true;
    m_atEnd = false;
    fetchMore(m_pageSize);
    m_current = m_rows.empty() ? -1 : 0;
}

void RowSet::close() {
    m_query.close();
    m_rows.clear();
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
    const int first = int(m_rows.size());
    int added = 0;
    while (rows-- > 0) {
        if (!m_query.next()) {
            m_atEnd = true;
            break;
        }
        m_rows.push_back(m_query.row());
        ++added;
    }
    if (added && onRowsFetched) onRowsFetched(first, added);
    return added;
}

void RowSet::fetchAll() {
    while (!m_atEnd) fetchMore(std::max(m_pageSize, 1000));
}

bool RowSet::ensure(int i) {
    while (i >= int(m_rows.size()) && !m_atEnd) fetchMore(std::max(m_pageSize, i + 1 - int(m_rows.size())));
    return i >= 0 && i < int(m_rows.size());
}

QVariant RowSet::value(int i, QStringView column) const {
    if (i < 0 || i >= int(m_rows.size())) return {};
    return m_rows[size_t(i)].value(column);
}

int RowSet::columnIndex(QStringView name) const {
    return m_columns ? m_columns->indexOf(name) : -1;
}

void RowSet::setCurrent(int i) {
    if (i >= 0 && ensure(i)) m_current = i;
}

const Row* RowSet::currentRow() const {
    return m_current >= 0 && m_current < int(m_rows.size()) ? &m_rows[size_t(m_current)] : nullptr;
}

namespace {
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    // Keys come back as int or qlonglong; compare numbers as numbers.
    const bool an =
        a.typeId() == QMetaType::Int || a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Double;
    const bool bn =
        b.typeId() == QMetaType::Int || b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Double;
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
    for (int i = std::max(0, start);; ++i) {
        if (!ensure(i)) return -1;
        if (pred(m_rows[size_t(i)])) {
            m_current = i;
            return i;
        }
    }
}

} // namespace db
