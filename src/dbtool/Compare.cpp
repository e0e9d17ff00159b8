/*
 * Compares a database with its restored copy through one transaction on each side and returns the
 * differences as readable lines. compareDatabases lists the user tables on both sides and checks
 * each shared table's columns (names and types). For tables whose columns match, describe builds
 * one SELECT in a fixed order, and compareRows runs it on both sides and walks the two sorted
 * results together, like a merge, reporting rows found on one side only and the first column whose
 * values differ. The current values of the sequences are compared last. A table yields at most two
 * lines: one for a row-count mismatch and one for its first difference, with the number of rows
 * that differ.
 */
#include "Compare.h"

#include "db/Cp1251.h"

#include <QDate>
#include <QMap>
#include <QMetaType>

#include <algorithm>
#include <cstring>

namespace dbtool {

using namespace Qt::StringLiterals;

namespace {

// RDB$FIELDS.RDB$FIELD_TYPE
enum FieldType : int {
    kSmallint = 7,
    kInteger = 8,
    kBigint = 16,
    kTime = 13,
    kTimestamp = 35,
    kChar = 14,
    kVarchar = 37,
    kCstring = 40,
    kBlob = 261,
};

// One column as the system tables describe it. The defaulted == compares all five fields, so a
// change of length, scale or sub-type alone counts as another type.
struct Column {
    QString name;
    int type = 0;
    int scale = 0;
    int length = 0; // bytes
    int subType = 0;
    bool operator==(const Column&) const = default;

    bool isBlob() const { return type == kBlob; }
    bool isText() const { return type == kChar || type == kVarchar || type == kCstring; }
    // An integer type with a negative scale holds a fixed-point number; for example, with scale -2
    // the value 12.34 is stored as 1234.
    bool isDecimal() const { return (type == kSmallint || type == kInteger || type == kBigint) && scale < 0; }
    // The client library rounds a time to the millisecond and a scaled
    // decimal to a double; as the server's own text they keep every digit.
    bool readAsText() const { return isDecimal() || type == kTime || type == kTimestamp; }
};

// One column of the order both databases are read in: a value of the row,
// or for a BLOB (which sorts by its address, not its content) its hash.
struct SortColumn {
    // value and column differ only for a BLOB hash, which is appended to the select after every
    // column of the table.
    int value = 0;  // index in the fetched row
    int column = 0; // index in Table::columns
    bool hash = false;
};

// sql is the one statement both sides run; order gives the columns of its ORDER BY, in sequence.
struct Table {
    QString name;
    QList<Column> columns;
    QList<SortColumn> order;
    QString sql;
};

// The phrases that tell in every message which side a value or row belongs to.
const QString kSource = u"in the database"_s;
const QString kCopy = u"in the restored copy"_s;

// Wraps a name in double quotes and doubles any quote inside it, for example a"b becomes "a""b",
// so mixed-case names from the system tables are used as they are written.
QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

// Binds :TABLE only when a table is given, and returns the first column of every row as text.
QStringList firstColumn(db::Transaction& tx, const QString& sql, const QString& table = {}) {
    db::Query q(tx, sql);
    if (!table.isEmpty()) q.bind(u"TABLE"_s, table);
    q.exec();
    QStringList out;
    while (q.next()) out << q.row().value(0).toString();
    return out;
}

QStringList tablesOf(db::Transaction& tx) {
    // Keeps only user tables: rows with a system flag are skipped, as are views (which have view
    // BLR) and every relation type other than 0.
    return firstColumn(tx, u"select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                           "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null "
                           "and coalesce(RDB$RELATION_TYPE, 0) = 0 order by 1"_s);
}

// A computed column is worked out from the others on every read: comparing
// the others compares it.
QList<Column> columnsOf(db::Transaction& tx, const QString& table) {
    // The columns come in field-position order, so the lists read from the two sides can be
    // compared element by element.
    db::Query q(tx, u"select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, coalesce(f.RDB$FIELD_SCALE, 0), "
                    "coalesce(f.RDB$FIELD_LENGTH, 0), coalesce(f.RDB$FIELD_SUB_TYPE, 0) "
                    "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                    "where rf.RDB$RELATION_NAME = :TABLE and f.RDB$COMPUTED_BLR is null "
                    "order by rf.RDB$FIELD_POSITION"_s);
    q.bind(u"TABLE"_s, table);
    q.exec();
    QList<Column> out;
    while (q.next()) {
        const db::Row& r = q.row();
        out.append(
            {r.value(0).toString(), r.value(1).toInt(), r.value(2).toInt(), r.value(3).toInt(), r.value(4).toInt()});
    }
    return out;
}

// Read in the order of the primary key; a table without one in the order of
// every column, so that equal rows meet whatever order the engine stored
// them in.
Table describe(db::Transaction& tx, const QString& name, QList<Column> columns) {
    // The table starts with an empty order and empty sql; both are filled in below.
    Table t{name, std::move(columns), {}, {}};
    const QStringList key = firstColumn(tx,
                                        u"select trim(s.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS c "
                                        "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                                        "where c.RDB$RELATION_NAME = :TABLE and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                        "order by s.RDB$FIELD_POSITION"_s,
                                        name);
    QStringList select;
    for (const Column& c : t.columns)
        select << (c.readAsText() ? u"cast("_s + quoted(c.name) + u" as varchar(32))"_s : quoted(c.name));
    QStringList orderBy;
    // With a primary key only the key columns go into the order. Without one, every column does; a
    // BLOB enters through its hash, appended after the table's columns. For a key-less table (A
    // integer, B blob) this gives "select A, B, hash(B) ... order by A, hash(B)", with order
    // entries {0,0} and {2,1,hash}.
    for (int i = 0; i < int(t.columns.size()); ++i) {
        const Column& c = t.columns[i];
        if (!key.isEmpty()) {
            if (key.contains(c.name)) t.order.append({i, i, false});
        } else if (c.isBlob()) {
            t.order.append({int(select.size()), i, true});
            select << u"hash("_s + quoted(c.name) + u')';
            orderBy << u"hash("_s + quoted(c.name) + u')';
        } else {
            t.order.append({i, i, false});
            orderBy << quoted(c.name);
        }
    }
    if (!key.isEmpty()) {
        // The key's own order, which need not be the columns' order.
        std::sort(t.order.begin(), t.order.end(), [&](const SortColumn& a, const SortColumn& b) {
            return key.indexOf(t.columns[a.column].name) < key.indexOf(t.columns[b.column].name);
        });
        for (const QString& k : key) orderBy << quoted(k);
    }
    // The statement is built from the source's columns, which equal the copy's here, so both sides
    // read the same columns in the same order.
    t.sql = u"select "_s + select.join(u", "_s) + u" from "_s + quoted(name) + u" order by "_s + orderBy.join(u", "_s);
    return t;
}

// Converts to WIN1251 bytes and drops trailing blanks, so 'ab ' and 'ab' come out equal, as the
// server would order them.
QByteArray sortBytes(const QVariant& text) {
    // The default collation of WIN1251 orders by code and ignores trailing blanks.
    QByteArray bytes = db::toCp1251(text.toString());
    while (bytes.endsWith(' ')) bytes.chop(1);
    return bytes;
}

// QByteArray::compare may return any negative or positive number; this reduces it to -1, 0 or 1.
int sign(int x) {
    return (x > 0) - (x < 0);
}

// Which of two values the server sorts first. It matters only once the
// databases differ: while they agree, both sides always hold the same key.
int order(const QVariant& a, const QVariant& b, const Column& c, bool hash) {
    // NULL sorts first: a NULL against a value gives 0 - 1 = -1, and two NULLs give 0.
    if (a.isNull() || b.isNull()) return int(!a.isNull()) - int(!b.isNull()); // NULLs first
    if (hash) return (a.toLongLong() > b.toLongLong()) - (a.toLongLong() < b.toLongLong());
    if (c.isText()) return sign(sortBytes(a).compare(sortBytes(b)));
    if (c.isDecimal()) {
        // Decimals arrive as text and are turned into doubles only to decide the order; whether
        // two values are equal is still decided on the exact text by same().
        const double x = a.toString().toDouble(), y = b.toString().toDouble();
        return (x > y) - (x < y);
    }
    // Every other type is ordered by QVariant; values that are unordered or equivalent count as 0,
    // the same key.
    const QPartialOrdering o = QVariant::compare(a, b);
    return o == QPartialOrdering::Less ? -1 : o == QPartialOrdering::Greater ? 1 : 0;
}

// The first column of the order whose values differ decides.
int order(const db::Row& a, const db::Row& b, const Table& t) {
    for (const SortColumn& s : t.order)
        if (const int o = order(a.value(s.value), b.value(s.value), t.columns[s.column], s.hash)) return o;
    return 0;
}

// NULL equals only NULL, and values of different QVariant types never match. Doubles are compared
// bit by bit, so NaN matches itself while 0.0 and -0.0 do not.
bool same(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.typeId() != b.typeId()) return false;
    if (a.typeId() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

// A long text is shown from a little before where the two differ.
QString excerpt(const QString& text, qsizetype from) {
    // Example: for a 200-character text differing at 100, start = max(0, min(80, 140)) = 80, and
    // characters 80 to 139 are shown with an ellipsis on each side; a difference at 190 gives
    // start 140, the last 60 characters, with no trailing ellipsis.
    constexpr qsizetype kShown = 60;
    if (text.size() <= kShown) return text;
    const qsizetype start = std::max<qsizetype>(0, std::min<qsizetype>(from - 20, text.size() - kShown));
    return (start > 0 ? u"…"_s : QString()) + text.mid(start, kShown) +
           (start + kShown < text.size() ? u"…"_s : QString());
}

// Text read as text is shown without quotes; other text is quoted and cut around the difference.
// Byte arrays are shown only by their size, and doubles with 17 significant digits so that two
// unequal doubles never print alike.
QString shown(const QVariant& v, const Column& c, qsizetype from = 0) {
    if (v.isNull()) return u"NULL"_s;
    switch (v.typeId()) {
    case QMetaType::QString: return c.readAsText() ? v.toString() : u'\'' + excerpt(v.toString(), from) + u'\'';
    case QMetaType::QByteArray: return QString::number(v.toByteArray().size()) + u" bytes"_s;
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    default: return v.toString();
    }
}

// Names a row by its order columns with their values; BLOB hashes are left out, so a key-less
// table is named by its other columns.
QString keyOf(const db::Row& row, const Table& t) {
    QStringList parts;
    for (const SortColumn& s : t.order)
        if (!s.hash) parts << t.columns[s.column].name + u' ' + shown(row.value(s.value), t.columns[s.column]);
    return parts.join(u", "_s);
}

// Returns the index of the first unequal element, or the shorter length when one sequence begins
// the other.
template <typename Sequence> qsizetype firstDifference(const Sequence& a, const Sequence& b) {
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

// The first column whose values differ, with both values; empty when none.
QString valueDifference(const db::Row& a, const db::Row& b, const Table& t) {
    // Only the table's own columns are compared; the appended hashes are not.
    for (qsizetype i = 0; i < t.columns.size(); ++i) {
        const QVariant x = a.value(int(i)), y = b.value(int(i));
        if (same(x, y)) continue;
        const Column& c = t.columns[i];
        qsizetype from = 0;
        QString where;
        // Both texts are cut from the first character where they differ; for bytes the 1-based
        // position of the first differing byte is reported instead.
        if (x.typeId() == QMetaType::QString && y.typeId() == QMetaType::QString) {
            from = firstDifference(x.toString(), y.toString());
        } else if (x.typeId() == QMetaType::QByteArray && y.typeId() == QMetaType::QByteArray) {
            where =
                u", differing from byte "_s + QString::number(firstDifference(x.toByteArray(), y.toByteArray()) + 1);
        }
        return c.name + u' ' + shown(x, c, from) + u' ' + kSource + u", "_s + shown(y, c, from) + u' ' + kCopy + where;
    }
    return {};
}

QStringList compareRows(db::Transaction& source, db::Transaction& copy, const Table& t) {
    db::Query a(source, t.sql);
    db::Query b(copy, t.sql);
    a.exec();
    b.exec();
    bool inA = a.next();
    bool inB = b.next();
    // Each side's rows are counted while walking, so a count mismatch is reported even when the
    // rows themselves are reported too.
    qint64 rowsA = 0, rowsB = 0, differing = 0;
    QString first;
    // Keeps the text of the first difference and counts all of them.
    const auto note = [&](const QString& text) {
        if (++differing == 1) first = text;
    };
    while (inA || inB) {
        // A side that has run out sorts after the other. o < 0 means the source row comes first,
        // so the copy has no row with that key; o > 0 means the reverse.
        const int o = !inB ? -1 : !inA ? 1 : order(a.row(), b.row(), t);
        if (o < 0) {
            note(keyOf(a.row(), t) + u" is missing from the restored copy"_s);
        } else if (o > 0) {
            note(keyOf(b.row(), t) + u" is only in the restored copy"_s);
        } else if (const QString d = valueDifference(a.row(), b.row(), t); !d.isEmpty()) {
            note(keyOf(a.row(), t) + u": "_s + d);
        }
        // Equal keys advance both sides; otherwise only the side whose row sorted first advances,
        // which keeps the two streams aligned.
        if (o <= 0) {
            ++rowsA;
            inA = a.next();
        }
        if (o >= 0) {
            ++rowsB;
            inB = b.next();
        }
    }
    QStringList out;
    if (rowsA != rowsB)
        out << t.name + u": rows "_s + QString::number(rowsA) + u' ' + kSource + u", "_s + QString::number(rowsB) +
                   u' ' + kCopy;
    if (differing > 0)
        out << t.name + u": "_s + first +
                   (differing > 1 ? u" ("_s + QString::number(differing) + u" rows differ)"_s : QString());
    return out;
}

QStringList namesOf(const QList<Column>& columns) {
    QStringList names;
    for (const Column& c : columns) names << c.name;
    return names;
}

// Called only when the two lists differ. With equal names the lists have the same length, so some
// column differs in type, length, scale or sub-type, and firstDifference finds it.
QString columnDifference(const QString& table, const QList<Column>& columns, const QList<Column>& other) {
    const QStringList names = namesOf(columns);
    const QStringList otherNames = namesOf(other);
    if (names != otherNames)
        return table + u": the columns differ ("_s + names.join(u", "_s) + u' ' + kSource + u"; "_s +
               otherNames.join(u", "_s) + u' ' + kCopy + u')';
    const qsizetype i = firstDifference(columns, other);
    return table + u": column "_s + columns[i].name + u" has another type "_s + kCopy;
}

// gen_id with a step of 0 reads a sequence's current value without changing it.
QMap<QString, qint64> sequencesOf(db::Transaction& tx) {
    QMap<QString, qint64> out;
    for (const QString& name : firstColumn(tx, u"select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS "
                                               "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"_s)) {
        db::Query q(tx, u"select gen_id("_s + quoted(name) + u", 0) from RDB$DATABASE"_s);
        out[name] = q.first().value(0).toLongLong();
    }
    return out;
}

} // namespace

QStringList compareDatabases(db::Transaction& source, db::Transaction& copy) {
    QStringList out;
    const QStringList tables = tablesOf(source);
    const QStringList copied = tablesOf(copy);
    for (const QString& name : tables)
        if (!copied.contains(name)) out << name + u": missing from the restored copy"_s;
    for (const QString& name : copied)
        if (!tables.contains(name)) out << name + u": only in the restored copy"_s;
    for (const QString& name : tables) {
        if (!copied.contains(name)) continue;
        // The source's columns are moved into describe once they are known to equal the copy's.
        QList<Column> columns = columnsOf(source, name);
        const QList<Column> other = columnsOf(copy, name);
        if (columns != other) {
            out << columnDifference(name, columns, other);
            continue;
        }
        out << compareRows(source, copy, describe(source, name, std::move(columns)));
    }

    // A sequence restored behind its table would hand out keys already taken.
    const QMap<QString, qint64> sequences = sequencesOf(source);
    const QMap<QString, qint64> restored = sequencesOf(copy);
    // QMap iterates in name order, so the sequence lines come sorted by name.
    for (auto it = sequences.begin(); it != sequences.end(); ++it) {
        if (!restored.contains(it.key()))
            out << u"sequence "_s + it.key() + u": missing from the restored copy"_s;
        else if (restored.value(it.key()) != it.value())
            out << u"sequence "_s + it.key() + u": "_s + QString::number(it.value()) + u' ' + kSource + u", "_s +
                       QString::number(restored.value(it.key())) + u' ' + kCopy;
    }
    for (auto it = restored.begin(); it != restored.end(); ++it)
        if (!sequences.contains(it.key())) out << u"sequence "_s + it.key() + u": only in the restored copy"_s;
    return out;
}

} // namespace dbtool
