/*
 * Reads a delimited table back from bytes. The bytes are decoded first: UTF-8 with the byte-order
 * mark stripped, plain UTF-8 if it decodes without error, otherwise db::fromCp1251. The separator
 * is then chosen from the first line, and a single character-by-character pass splits fields and
 * records, honouring quotes with doubled quotes inside. Each finished field goes through
 * unguarded, so the export's ="text" form reads as text again. The first record becomes the
 * trimmed titles, and later records are padded to the titles' width. A record wider than the
 * titles fails the whole read.
 */
#include "CsvImport.h"

#include "db/Cp1251.h"

#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace core {

namespace {

QString decode(const QByteArray& bytes) {
    // The mark is cut off before decoding, so it never becomes a character of the first title.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    // The whole buffer is decoded in one call and hasError is checked afterwards, so one invalid
    // sequence anywhere sends all of it to fromCp1251.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    // Not UTF-8: a file saved on a Windows workstation.
    return db::fromCp1251(bytes);
}

// The separator the titles line uses outside quotes; ";" when it has none.
QChar separatorOf(const QString& text) {
    // Counts follow the order of candidates, and a later one wins only with strictly more, so ties
    // and a line with none give ";". Example: "a,b;c,d" counts one ";" and two ",", so "," is
    // chosen.
    int counts[3] = {};
    static const QChar candidates[3] = {u';', u',', u'\t'};
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote toggles twice and changes nothing, and a line break inside quotes does
        // not end the scan.
        if (c == u'"') quoted = !quoted;
        if (quoted) continue;
        if (c == u'\n' || c == u'\r') break;
        for (int i = 0; i < 3; ++i)
            if (c == candidates[i]) ++counts[i];
    }
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (counts[i] > counts[best]) best = i;
    return candidates[best];
}

// ="text" as the export writes a field a spreadsheet would compute.
QString unguarded(const QString& field, bool wasQuoted) {
    // The export always quotes this form because it contains quotes. Example: the file holds
    // "=""a""""b""", which the reader turns into ="a""b" and which becomes a"b here. ="" has size
    // 3 and gives empty text.
    if (!wasQuoted || field.size() < 3 || !field.startsWith(u"=\"") || !field.endsWith(u'"')) return field;
    QString inner = field.mid(2, field.size() - 3);
    // Inside the formula's string constant a quote is doubled once more.
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] != u'"') continue;
        // A lone quote cannot come from the export, so the field is kept exactly as read.
        if (i + 1 >= inner.size() || inner[i + 1] != u'"') return field; // not a string constant after all
        inner.remove(i, 1);
    }
    return inner;
}

} // namespace

CsvTable readCsv(const QByteArray& bytes) {
    CsvTable table;
    const QString text = decode(bytes);
    // Text of whitespace only counts as empty.
    if (text.trimmed().isEmpty()) {
        table.error = u"Файл пуст."_s;
        return table;
    }
    table.separator = separatorOf(text);

    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;    // inside quotes
    bool wasQuoted = false; // the field began with a quote
    // A quote is special only as a field's first character, so a"b stays literal.
    bool fieldStarted = false;
    const auto endField = [&] {
        record << unguarded(field, wasQuoted);
        field.clear();
        wasQuoted = false;
        fieldStarted = false;
    };
    const auto endRecord = [&] {
        endField();
        // A blank line is no record.
        if (!(record.size() == 1 && record.front().isEmpty())) records << record;
        record.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // A doubled quote gives one quote. A single quote only closes the quotes, and
                // characters after it up to the separator are added unquoted.
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"' && !fieldStarted) {
            quoted = wasQuoted = fieldStarted = true;
        } else if (c == table.separator) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CRLF is taken as one break, and a lone CR or LF also ends the record.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            endRecord();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // With an unterminated quote nothing is returned but the error.
    if (quoted) {
        table.error = u"Файл обрывается внутри кавычек."_s;
        return table;
    }
    // Ends a last record that has no line break after it. Text that ends in a break leaves all
    // three empty, so no extra record is made.
    if (fieldStarted || !field.isEmpty() || !record.isEmpty()) endRecord();
    if (records.isEmpty()) {
        table.error = u"Файл пуст."_s;
        return table;
    }
    table.titles = records.takeFirst();
    for (QString& t : table.titles) t = t.trimmed();
    for (QStringList& r : records) {
        if (r.size() > table.titles.size()) {
            // The titles are record 1, so the first data row is reported as 2.
            table.error = u"В строке %1 полей больше, чем заголовков (%2 из %3)."_s.arg(table.rows.size() + 2)
                              .arg(r.size())
                              .arg(table.titles.size());
            // On error the rows are cleared and the titles stay as read.
            table.rows.clear();
            return table;
        }
        while (r.size() < table.titles.size()) r << QString();
        table.rows << r;
    }
    return table;
}

} // namespace core
