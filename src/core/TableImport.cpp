/*
 * Loads rows from a CSV table into a database table in two passes. planImport matches file columns
 * to the target's columns by title and converts every cell. It resolves reference names to keys
 * and checks lengths, characters, required fields and unique columns against the file and the
 * database. It collects the problems per file line without writing anything. writeImport then
 * inserts every planned row, with a newly drawn key for each, but only when the plan allows
 * import. The plan's summary and problem lines report the outcome to the user.
 */
#include "TableImport.h"

#include "db/Database.h"
#include "db/Schema.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace core {

namespace {

// Titles and names are compared after trimming and case folding, so " Name" matches "NAME".
QString folded(const QString& text) {
    return text.trimmed().toCaseFolded();
}

QString quotedValue(const QString& text) {
    return u'«' + text + u'»';
}

// The rows of a reference table by name: exact names first, then names that
// differ only in case or outer blanks, when that is unambiguous.
class NameIndex {
public:
    // The name column goes through quoted(), so a reserved-word column name works here. The key
    // and table are used as given.
    NameIndex(db::Transaction& tx, const ImportLookup& lookup) {
        db::Query q(tx, u"select "_s + lookup.key + u", "_s + quoted(lookup.name) + u" from "_s + lookup.table);
        q.exec();
        while (q.next()) {
            const int key = q.row().value(0).toInt();
            const QString name = q.row().value(1).toString();
            m_exact.insert(name, key);
            m_names.insert(key, name);
            const QString f = folded(name);
            // A second row with the same folded name turns the entry into -1, and it stays -1 for
            // any further ones. So with "Ivanov" and "ivanov " present, "IVANOV" gives -1 while
            // "Ivanov" still finds its exact row.
            m_folded.insert(f, m_folded.contains(f) ? -1 : key);
        }
    }
    // 0 when no row has the name, -1 when several rows might be meant.
    int find(const QString& name) const {
        // An exact match wins even when the folded form is ambiguous.
        if (const auto it = m_exact.constFind(name); it != m_exact.cend()) return it.value();
        return m_folded.value(folded(name), 0);
    }
    QString name(int key) const { return m_names.value(key); }

private:
    QHash<QString, int> m_exact;
    QHash<QString, int> m_folded;
    QHash<int, QString> m_names;
};

// Columns of the table kept unique by a one-column unique index, other than its key.
QStringList uniqueColumns(db::Transaction& tx, const QString& table, const QString& key) {
    // Field names come back trimmed because the system tables store them padded. The table name is
    // bound in upper case, the form these tables hold it in.
    db::Query q(tx, u"select trim(s.RDB$FIELD_NAME) from RDB$INDICES i"
                    u" join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME"
                    u" where i.RDB$RELATION_NAME = :pTable and i.RDB$UNIQUE_FLAG = 1"
                    u" and i.RDB$SEGMENT_COUNT = 1 and coalesce(i.RDB$INDEX_INACTIVE, 0) = 0"_s);
    q.bind(u"pTable"_s, table.toUpper());
    q.exec();
    QStringList columns;
    while (q.next()) {
        const QString c = q.row().value(0).toString();
        // A column can carry several one-column unique indexes, so it is added only once.
        if (c.compare(key, Qt::CaseInsensitive) != 0 && !columns.contains(c)) columns << c;
    }
    return columns;
}

// Columns of the table that take no NULL.
QSet<QString> notNullColumns(db::Transaction& tx, const QString& table) {
    db::Query q(tx, u"select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS"
                    u" where RDB$RELATION_NAME = :pTable and RDB$NULL_FLAG = 1"_s);
    // The names come back in upper case, so callers look them up with toUpper().
    q.bind(u"pTable"_s, table.toUpper());
    q.exec();
    QSet<QString> columns;
    while (q.next()) columns.insert(q.row().value(0).toString());
    return columns;
}

// A null or a string of blanks has no uniqueness to check.
bool isBlank(const QVariant& v) {
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

} // namespace

// On false, result is left untouched. Spaces, no-break spaces and narrow no-break spaces are
// removed first, so "1 234,5" becomes "1234,5" and then 1234.5 as a decimal.
bool parseImportValue(const QString& text, ImportValue value, QVariant* result) {
    QString t = text.trimmed();
    // Group separators a spreadsheet or a Russian locale writes.
    t.remove(u' ');
    t.remove(QChar(0x00a0));
    t.remove(QChar(0x202f));
    if (value == ImportValue::Date) {
        // Tried in order: 25.12.2026, then 5.1.2026, then ISO 2026-12-25. A date before 1900 is
        // refused.
        QDate d = QDate::fromString(t, u"dd.MM.yyyy"_s);
        if (!d.isValid()) d = QDate::fromString(t, u"d.M.yyyy"_s);
        if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid() || d.year() < 1900) return false;
        *result = d;
        return true;
    }
    if (value == ImportValue::Integer) {
        static const QRegularExpression digits(u"^\\d+$"_s);
        bool ok = false;
        const int n = t.toInt(&ok);
        // The digits-only pattern refuses signs, so "-5" and "+5" fail even though toInt would
        // accept them.
        if (!ok || !digits.match(t).hasMatch()) return false;
        *result = n;
        return true;
    }
    static const QRegularExpression decimal(u"^\\d*([.,]\\d*)?$"_s);
    // Allows "12", "12.", ".5" or "12,5", but not a sign, a lone separator or an empty text.
    if (!decimal.match(t).hasMatch() || t == u"." || t == u"," || t.isEmpty()) return false;
    t.replace(u',', u'.');
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok) return false;
    *result = d;
    return true;
}

// Walks columns and values in parallel. A lookup column is matched by its book's name column and
// gives the name found in the book, or null when none was resolved. Any other column gives its
// converted value.
QVariant ImportedRow::valueOf(const QList<ImportColumn>& columns, const QString& name) const {
    for (int i = 0; i < columns.size() && i < values.size(); ++i) {
        const ImportColumn& c = columns[i];
        if (c.isLookup && c.lookup.name.compare(name, Qt::CaseInsensitive) == 0)
            return i < names.size() && !names[i].isEmpty() ? QVariant(names[i]) : QVariant();
        if (c.column.compare(name, Qt::CaseInsensitive) == 0) return values[i];
    }
    return {};
}

int ImportPlan::problemRows() const {
    int n = 0;
    for (const ImportedRow& r : rows)
        if (!r.problems.isEmpty()) ++n;
    return n;
}

QStringList ImportPlan::problemLines() const {
    QStringList lines;
    if (!error.isEmpty()) lines << error;
    for (const ImportedRow& r : rows)
        for (const QString& p : r.problems) lines << u"Строка %1: %2"_s.arg(r.line).arg(p);
    return lines;
}

namespace {
constexpr int kProgressStep = 250;
}

QString ImportPlan::summary(const QList<ImportColumn>& columns) const {
    if (!error.isEmpty()) return error;
    QStringList filled;
    for (int i = 0; i < columns.size(); ++i)
        if (fileColumn.value(i, -1) >= 0) filled << quotedValue(columns[i].label);
    QStringList lines{u"Строк в файле: %1. Заполняются поля: %2."_s.arg(rows.size()).arg(filled.join(u", "_s))};
    if (!unusedTitles.isEmpty()) {
        QStringList unused;
        for (const QString& t : unusedTitles) unused << quotedValue(t.trimmed());
        lines << u"Не загружаются столбцы: %1."_s.arg(unused.join(u", "_s));
    }
    if (const int bad = problemRows(); bad > 0)
        lines << u"Строк с ошибками: %1. Исправьте файл и загрузите его снова: строки загружаются все "
                 u"вместе или ни одной."_s.arg(bad);
    else
        lines << u"Ошибок нет: все строки можно загрузить."_s;
    return lines.join(u'\n');
}

ImportPlan planImport(db::Transaction& tx, const ImportTarget& target, const CsvTable& table,
                      const ImportProgress& progress) {
    ImportPlan plan;
    if (!table.ok()) {
        plan.error = table.error;
        return plan;
    }

    // Columns by title: the first column of the file with a title the target knows.
    QList<bool> used(table.titles.size(), false);
    for (const ImportColumn& c : target.columns) {
        int found = -1;
        for (int f = 0; f < table.titles.size() && found < 0; ++f) {
            if (used[f]) continue;
            for (const QString& t : c.titles)
                if (folded(table.titles[f]) == folded(t)) found = f;
        }
        if (found >= 0) used[found] = true;
        plan.fileColumn << found;
    }
    QStringList ignored;
    for (const QString& t : target.ignoredTitles) ignored << folded(t);
    // Titles the target ignores and blank titles are left out of the unused list.
    for (int f = 0; f < table.titles.size(); ++f)
        if (!used[f] && !ignored.contains(folded(table.titles[f])) && !table.titles[f].trimmed().isEmpty())
            plan.unusedTitles << table.titles[f];
    if (std::none_of(plan.fileColumn.cbegin(), plan.fileColumn.cend(), [](int f) { return f >= 0; })) {
        plan.error = u"Ни один столбец файла не назван так, как столбцы списка."_s;
        return plan;
    }
    if (table.rows.isEmpty()) {
        plan.error = u"В файле нет строк, кроме заголовков."_s;
        return plan;
    }

    const QHash<QString, int> lengths = db::textColumnLengths(tx, target.table);
    const QSet<QString> notNull = notNullColumns(tx, target.table);
    QHash<QString, std::shared_ptr<NameIndex>> books;
    for (const ImportColumn& c : target.columns)
        if (c.isLookup && !books.contains(c.lookup.table))
            books.insert(c.lookup.table, std::make_shared<NameIndex>(tx, c.lookup));

    const QStringList unique = uniqueColumns(tx, target.table, target.keyColumn);
    QHash<QString, QHash<QString, int>> seen; // unique column -> value -> first line
    QHash<QString, std::shared_ptr<db::Query>> stored;
    for (const QString& u : unique)
        stored.insert(u, std::make_shared<db::Query>(tx, u"select first 1 1 from "_s + target.table + u" where "_s +
                                                             quoted(u) + u" = :pValue"_s));

    // Starts at 1 for the title row. Blank lines are skipped but still counted, so reported line
    // numbers match the file.
    int line = 1;
    for (const QStringList& fileRow : table.rows) {
        ++line;
        // Reports after every 250 data lines, as 250, 500, ... out of the total row count.
        if (progress && (line - 1) % kProgressStep == 0) progress(line - 1, int(table.rows.size()));
        // A line of nothing but blanks is no row.
        if (std::all_of(fileRow.cbegin(), fileRow.cend(), [](const QString& f) { return f.trimmed().isEmpty(); }))
            continue;
        ImportedRow row;
        row.line = line;
        for (int i = 0; i < target.columns.size(); ++i) {
            const ImportColumn& c = target.columns[i];
            const int f = plan.fileColumn[i];
            const QString text = f >= 0 && f < fileRow.size() ? fileRow[f] : QString();
            row.texts << text;
            QVariant value;
            QString name;
            const bool empty = text.trimmed().isEmpty();
            if (c.isLookup) {
                if (empty) {
                    // An empty reference cell stores 0 when the column uses 0 for none, and null
                    // otherwise.
                    value = c.zeroForNone ? QVariant(0) : QVariant();
                } else {
                    const NameIndex& book = *books.value(c.lookup.table);
                    const int key = book.find(text);
                    // Both 0 (not found) and -1 (several rows) give a problem, each with its own
                    // text.
                    if (key > 0) {
                        value = key;
                        name = book.name(key);
                    } else {
                        row.problems << (key < 0 ? u"«%1»: в справочнике несколько записей %2"_s
                                                 : u"«%1»: нет в справочнике %2"_s)
                                            .arg(c.label, quotedValue(text.trimmed()));
                    }
                }
            } else if (c.value != ImportValue::Text) {
                if (!empty && !parseImportValue(text, c.value, &value))
                    row.problems << (c.value == ImportValue::Integer ? u"«%1»: %2 не целое число"_s
                                     : c.value == ImportValue::Date  ? u"«%1»: %2 не дата вида 25.12.2026"_s
                                                                     : u"«%1»: %2 не число"_s)
                                        .arg(c.label, quotedValue(text));
            } else {
                // An empty cell is no value, where the column takes none.
                value = empty && text.isEmpty() && !(c.stored && notNull.contains(c.column.toUpper())) ? QVariant()
                                                                                                       : QVariant(text);
                const RefusedText refused = refusedCharacters(text);
                // Stored columns take their length from the database; other columns use the
                // target's own maxLength.
                const int length = c.stored ? lengths.value(c.column.toUpper()) : c.maxLength;
                if (!refused.isEmpty())
                    row.problems << u"«%1»: %2"_s.arg(c.label, refusalMessage(refused).text);
                else if (length > 0 && text.size() > length)
                    row.problems << u"«%1»: длиннее %2 знаков"_s.arg(c.label).arg(length);
            }
            // A missing required value is reported even when the same cell has other problems.
            if (!c.required.isEmpty() && empty) row.problems << c.required;
            row.values << value;
            row.names << name;
        }
        // Unique values are compared by their text form. A value repeated in the file is reported
        // with the line where it first appeared and is not looked up again. Otherwise the prepared
        // query for that column checks the database and is closed so it can be rebound for the
        // next row.
        for (const QString& u : unique) {
            const QVariant v = row.valueOf(target.columns, u);
            if (isBlank(v)) continue;
            const QString key = v.toString();
            QString label = u;
            for (const ImportColumn& c : target.columns)
                if (c.column.compare(u, Qt::CaseInsensitive) == 0) label = c.label;
            // A line number is at least 2, so a result of 0 means the value has not been seen.
            if (const int first = seen[u].value(key); first > 0) {
                row.problems << u"«%1»: %2 уже есть в строке %3"_s.arg(label, quotedValue(key)).arg(first);
                continue;
            }
            seen[u].insert(key, line);
            db::Query& q = *stored.value(u);
            q.bind(u"pValue"_s, v);
            const bool exists = !q.first().isEmpty();
            q.close();
            if (exists) row.problems << u"«%1»: %2 уже есть в базе"_s.arg(label, quotedValue(key));
        }
        plan.rows << row;
    }
    // A file whose data lines are all blank ends up here with the same error as a file without
    // rows.
    if (plan.rows.isEmpty()) plan.error = u"В файле нет строк, кроме заголовков."_s;
    return plan;
}

// Parameters follow the column order key, stored columns in target order, then fixed values,
// matching insertSql's p0, p1, .... Each row draws its own key and runs afterInsert after its
// insert. Nothing is committed here. Keys come back in the order of the plan's rows, and progress
// is reported after every 250 rows.
QList<int> writeImport(db::Transaction& tx, const ImportTarget& target, const ImportPlan& plan,
                       const ImportProgress& progress) {
    QList<int> keys;
    if (!plan.canImport()) return keys;
    QStringList columns{target.keyColumn};
    for (const ImportColumn& c : target.columns)
        if (c.stored) columns << c.column;
    for (const ColumnValue& v : target.fixed) columns << v.column;
    db::Query insert(tx, insertSql(target.table, columns));
    for (const ImportedRow& row : plan.rows) {
        const int key = db::GetNewId(tx, target.keyProcedure);
        int p = 0;
        insert.bind(u"p%1"_s.arg(p++), key);
        for (int i = 0; i < target.columns.size(); ++i)
            if (target.columns[i].stored) insert.bind(u"p%1"_s.arg(p++), row.values.value(i));
        for (const ColumnValue& v : target.fixed) insert.bind(u"p%1"_s.arg(p++), v.value);
        insert.exec();
        if (target.afterInsert) target.afterInsert(tx, key, row);
        keys << key;
        if (progress && keys.size() % kProgressStep == 0) progress(int(keys.size()), int(plan.rows.size()));
    }
    return keys;
}

} // namespace core
