/*
 * Packs each result row into a byte record: a length-prefixed count of values, then for each value
 * a tag byte and its payload. Records are copied end to end into large blocks, and m_rows keeps
 * each record's block number and offset. A row or a single cell is decoded only when asked for.
 * Strings that fit the code page are stored in it, others as UTF-16.
 */
#include "RowStore.h"

#include "Cp1251.h"

#include <QDataStream>
#include <QIODevice>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstring>

namespace db {

namespace {

// The enumerator values are the tag bytes that encode writes and that decode and skip read.
enum Tag : unsigned char {
    Null,
    Int32,
    Int64,
    Double,
    Text1251, // a string whose characters all have a place in the code page
    Text16,   // any other string, as UTF-16
    Bytes,
    Date,
    Time,
    DateTime,
    False,
    True,
    Other, // anything else, through QDataStream
};

// The block is 1 MiB; a record longer than this gets a block of its own size.
constexpr std::size_t kBlock = std::size_t(1) << 20;

class Writer {
public:
    void byte(unsigned char b) { m_out.push_back(char(b)); }
    void raw(const void* p, std::size_t n) { m_out.append(static_cast<const char*>(p), n); }
    // Writes seven bits a byte, low bits first, with the high bit set while more follow: 300 is
    // written as 0xAC then 0x02.
    void length(std::size_t n) {
        while (n >= 0x80) {
            byte(static_cast<unsigned char>(n | 0x80));
            n >>= 7;
        }
        byte(static_cast<unsigned char>(n));
    }
    // Writes the raw bytes in host order, read back by Reader::number.
    template <typename T> void number(T x) { raw(&x, sizeof x); }
    const std::string& out() const { return m_out; }
    void reset() { m_out.clear(); }

private:
    std::string m_out;
};

class Reader {
public:
    // Reader has no end pointer: every read relies on the record having been written by encode.
    explicit Reader(const unsigned char* p) : m_p(p) {}
    unsigned char byte() { return *m_p++; }
    std::size_t length() {
        std::size_t n = 0;
        int shift = 0;
        for (;;) {
            const unsigned char b = byte();
            n |= std::size_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return n;
            shift += 7;
        }
    }
    template <typename T> T number() {
        T x;
        // Uses memcpy because a value inside a record need not be aligned.
        std::memcpy(&x, m_p, sizeof x);
        m_p += sizeof x;
        return x;
    }
    const unsigned char* take(std::size_t n) {
        const unsigned char* p = m_p;
        m_p += n;
        return p;
    }

private:
    const unsigned char* m_p;
};

void encode(Writer& w, const QVariant& v) {
    if (v.isNull()) {
        w.byte(Null);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
        w.byte(Int32);
        w.number(qint32(v.toInt()));
        return;
    case QMetaType::LongLong:
        w.byte(Int64);
        w.number(qint64(v.toLongLong()));
        return;
    case QMetaType::Double:
        w.byte(Double);
        w.number(v.toDouble());
        return;
    case QMetaType::Bool: w.byte(v.toBool() ? True : False); return;
    case QMetaType::QString: {
        const QString s = v.toString();
        if (fitsCp1251(s)) {
            const QByteArray b = toCp1251(s);
            w.byte(Text1251);
            w.length(std::size_t(b.size()));
            w.raw(b.constData(), std::size_t(b.size()));
        } else {
            w.byte(Text16);
            // Here the length counts UTF-16 units, not bytes; skip multiplies it back.
            w.length(std::size_t(s.size()));
            w.raw(s.constData(), std::size_t(s.size()) * sizeof(QChar));
        }
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        w.byte(Bytes);
        w.length(std::size_t(b.size()));
        w.raw(b.constData(), std::size_t(b.size()));
        return;
    }
    case QMetaType::QDate:
        w.byte(Date);
        // A date is stored as its Julian day number, a time as milliseconds since midnight.
        w.number(qint64(v.toDate().toJulianDay()));
        return;
    case QMetaType::QTime:
        w.byte(Time);
        w.number(qint32(v.toTime().msecsSinceStartOfDay()));
        return;
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        w.byte(DateTime);
        w.number(qint64(t.date().toJulianDay()));
        w.number(qint32(t.time().msecsSinceStartOfDay()));
        return;
    }
    default: {
        QByteArray b;
        // Any other type is serialized by QDataStream and length-prefixed, so skip can pass over
        // it.
        QDataStream out(&b, QIODevice::WriteOnly);
        out << v;
        w.byte(Other);
        w.length(std::size_t(b.size()));
        w.raw(b.constData(), std::size_t(b.size()));
        return;
    }
    }
}

QVariant decode(Reader& r) {
    switch (r.byte()) {
    case Null: return {};
    // Integers come back as int or qlonglong, as they went in; RowSet's sameValue compares both as
    // numbers.
    case Int32: return int(r.number<qint32>());
    case Int64: return qlonglong(r.number<qint64>());
    case Double: return r.number<double>();
    case False: return false;
    case True: return true;
    case Text1251: {
        const std::size_t n = r.length();
        return fromCp1251(reinterpret_cast<const char*>(r.take(n)), qsizetype(n));
    }
    case Text16: {
        const std::size_t n = r.length();
        QString s(qsizetype(n), Qt::Uninitialized);
        std::memcpy(s.data(), r.take(n * sizeof(QChar)), n * sizeof(QChar));
        return s;
    }
    case Bytes: {
        const std::size_t n = r.length();
        return QByteArray(reinterpret_cast<const char*>(r.take(n)), qsizetype(n));
    }
    case Date: return QDate::fromJulianDay(r.number<qint64>());
    case Time: return QTime::fromMSecsSinceStartOfDay(r.number<qint32>());
    case DateTime: {
        const QDate d = QDate::fromJulianDay(r.number<qint64>());
        return QDateTime(d, QTime::fromMSecsSinceStartOfDay(r.number<qint32>()));
    }
    default: {
        const std::size_t n = r.length();
        QByteArray b(reinterpret_cast<const char*>(r.take(n)), qsizetype(n));
        QDataStream in(b);
        QVariant v;
        in >> v;
        return v;
    }
    }
}

// Advances past one value without decoding it. The fixed sizes here match what encode writes: 4
// bytes for Int32 and Time, 8 for Int64, Double and Date, 12 for DateTime.
void skip(Reader& r) {
    switch (r.byte()) {
    case Null:
    case False:
    case True: return;
    case Int32:
    case Time: r.take(4); return;
    case Int64:
    case Double:
    case Date: r.take(8); return;
    case DateTime: r.take(12); return;
    case Text16: r.take(r.length() * sizeof(QChar)); return;
    // Text1251, Bytes and Other all carry a byte length.
    default: r.take(r.length()); return;
    }
}

} // namespace

void RowStore::clear() {
    m_blocks.clear();
    m_blockSizes.clear();
    m_used = 0;
    m_rows.clear();
    // shrink_to_fit makes bytes() stop counting the index's old capacity.
    m_rows.shrink_to_fit();
}

void RowStore::append(const Row& row) {
    // thread_local keeps one buffer per thread, reused from row to row instead of being allocated
    // each time.
    thread_local Writer w;
    w.reset();
    w.length(std::size_t(row.count()));
    for (const QVariant& v : row.values()) encode(w, v);
    const std::size_t n = w.out().size();
    // A record that does not fit in the rest of the last block starts a new block, and the
    // leftover space stays unused: 1000 bytes at offset 1048000 would not fit.
    if (m_blocks.empty() || m_used + n > m_blockSizes.back()) {
        const std::size_t size = std::max(kBlock, n);
        m_blocks.push_back(std::make_unique<unsigned char[]>(size));
        m_blockSizes.push_back(size);
        m_used = 0;
    }
    std::memcpy(m_blocks.back().get() + m_used, w.out().data(), n);
    // The upper 32 bits hold the block number, the lower 32 the offset inside it.
    m_rows.push_back((std::uint64_t(m_blocks.size() - 1) << 32) | std::uint64_t(m_used));
    m_used += n;
}

const unsigned char* RowStore::start(int i) const {
    const std::uint64_t at = m_rows[std::size_t(i)];
    return m_blocks[std::size_t(at >> 32)].get() + (at & 0xffffffffu);
}

Row RowStore::row(int i, const std::shared_ptr<const Columns>& columns) const {
    Reader r(start(i));
    const std::size_t n = r.length();
    QVariantList values;
    values.reserve(qsizetype(n));
    for (std::size_t c = 0; c < n; ++c) values.append(decode(r));
    return Row(columns, std::move(values));
}

QVariant RowStore::value(int i, int column) const {
    Reader r(start(i));
    const std::size_t n = r.length();
    if (column < 0 || std::size_t(column) >= n) return {};
    // Columns before the wanted one are skipped, not decoded; an index outside the row gives a
    // null value.
    for (int c = 0; c < column; ++c) skip(r);
    return decode(r);
}

std::size_t RowStore::bytes() const {
    // Counts whole blocks as allocated, not the bytes used in them.
    std::size_t total = m_rows.capacity() * sizeof(std::uint64_t);
    for (std::size_t s : m_blockSizes) total += s;
    return total;
}

} // namespace db
