#include "OrderParts.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace core {

namespace {

bool hasField(db::Transaction& tx, const QString& table, const QString& field) {
    db::Query q(tx, u"select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :T and RDB$FIELD_NAME = :F"_s);
    q.bind(u"T"_s, table.toUpper());
    q.bind(u"F"_s, field.toUpper());
    return !q.first().isEmpty();
}

// A foreign key from table.column to book.
bool referencesAreKept(db::Transaction& tx, const QString& table, const QString& column, const QString& book) {
    db::Query q(tx, u"select 1 from RDB$RELATION_CONSTRAINTS c "
                    "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                    "join RDB$INDICES i on i.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                    "join RDB$INDICES r on r.RDB$INDEX_NAME = i.RDB$FOREIGN_KEY "
                    "where c.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' and c.RDB$RELATION_NAME = :T "
                    "and s.RDB$FIELD_NAME = :F and i.RDB$SEGMENT_COUNT = 1 and r.RDB$RELATION_NAME = :B"_s);
    q.bind(u"T"_s, table.toUpper());
    q.bind(u"F"_s, column.toUpper());
    q.bind(u"B"_s, book.toUpper());
    return !q.first().isEmpty();
}

struct Join {
    QString text; // the whole line
    QString book, bookKey, ownColumn;
};

} // namespace

QList<db::RowSet::Part> partsByJoinedColumn(db::Transaction& tx, const QString& listSql, const QString& table,
                                            const QString& orderBy) {
    static const QRegularExpression byOne(u"^\\s*ORDER\\s+BY\\s+(\"?(\\w+)\"?)\\s*$"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch order = byOne.match(orderBy);
    if (!order.hasMatch()) return {};
    const QString column = order.captured(2);
    const QString written = order.captured(1); // quoted when the name is a reserved word
    if (hasField(tx, table, column)) return {};

    const QRegularExpression from(u"\\bFROM\\s+"_s + QRegularExpression::escape(table) + u"\\b"_s,
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch head = from.match(listSql);
    if (!head.hasMatch()) return {};
    const QString select = listSql.left(head.capturedStart());
    QString rest = listSql.mid(head.capturedEnd());

    // A side of the condition may leave out its table ("... = IDSTATE").
    static const QRegularExpression joinLine(
        u"LEFT\\s+OUTER\\s+JOIN\\s+(\\w+)\\s+ON\\s+(?:(\\w+)\\.)?(\\w+)\\s*=\\s*(?:(\\w+)\\.)?(\\w+)"_s,
        QRegularExpression::CaseInsensitiveOption);
    QList<Join> joins;
    auto it = joinLine.globalMatch(rest);
    qsizetype consumed = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Anything between the joins but blanks means a query of another shape.
        if (!rest.mid(consumed, m.capturedStart() - consumed).trimmed().isEmpty()) return {};
        consumed = m.capturedEnd();
        Join j{m.captured(0), m.captured(1), {}, {}};
        const bool leftIsOwn = m.captured(2).compare(table, Qt::CaseInsensitive) == 0;
        const bool rightIsOwn = m.captured(4).compare(table, Qt::CaseInsensitive) == 0;
        if (leftIsOwn == rightIsOwn) return {};
        j.ownColumn = leftIsOwn ? m.captured(3) : m.captured(5);
        j.bookKey = leftIsOwn ? m.captured(5) : m.captured(3);
        const QString other = leftIsOwn ? m.captured(4) : m.captured(2);
        if (!other.isEmpty() && other.compare(j.book, Qt::CaseInsensitive) != 0) return {};
        joins.append(j);
    }
    if (!rest.mid(consumed).trimmed().isEmpty()) return {};

    int found = -1;
    for (int i = 0; i < joins.size(); ++i) {
        if (!hasField(tx, joins[i].book, column)) continue;
        if (found >= 0) return {}; // the column is ambiguous; let the server say so
        found = i;
    }
    if (found < 0) return {};
    const Join& j = joins[found];
    const QString own = table + u'.' + j.ownColumn;
    const QString value = j.book + u'.' + written;

    db::Query bounds(tx, u"SELECT MIN("_s + j.bookKey + u"), MAX("_s + j.bookKey + u") FROM "_s + j.book);
    const db::Row range = bounds.first();
    if (range.isEmpty() || range.value(0).isNull()) return {};
    const QVariantMap low{{u"LOW"_s, range.value(0)}}, high{{u"HIGH"_s, range.value(1)}};
    const QVariantMap both{{u"LOW"_s, range.value(0)}, {u"HIGH"_s, range.value(1)}};

    QStringList otherJoins;
    for (int i = 0; i < joins.size(); ++i)
        if (i != found) otherJoins << joins[i].text;
    const QString where = u"\nWHERE "_s;
    const QString bookLeads = select + u"FROM "_s + j.book + u"\nLEFT OUTER JOIN "_s + table + u" ON "_s + own +
                              u" = "_s + j.book + u'.' + j.bookKey + u'\n' + otherJoins.join(u'\n') + where + own +
                              u" IS NOT NULL AND "_s + value;
    // Where a foreign key keeps every reference inside the book, the rows
    // whose book row has no value are found from the book; else every
    // reference is looked at.
    const db::RowSet::Part withoutValue =
        referencesAreKept(tx, table, j.ownColumn, j.book)
            ? db::RowSet::Part{bookLeads + u" IS NULL"_s}
            : db::RowSet::Part{listSql + where + own + u" BETWEEN :LOW AND :HIGH AND "_s + value + u" IS NULL"_s, both};
    return {
        // Without a value, found through the index of the own column: no
        // reference, references outside the book's keys, then those whose
        // book row is missing or has no value.
        {listSql + where + own + u" IS NULL"_s},
        {listSql + where + own + u" < :LOW"_s, low},
        {listSql + where + own + u" > :HIGH"_s, high},
        withoutValue,
        // With a value: the book leads, in the order of its index.
        {bookLeads + u" IS NOT NULL\nORDER BY "_s + value},
    };
}

} // namespace core
