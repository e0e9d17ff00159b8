// Lists read back from CSV: what the export writes comes back as it was,
// and the variants spreadsheet programs save are read as well; a damaged file
// is told, not guessed at.

#include "core/CsvExport.h"
#include "core/CsvImport.h"
#include "db/Cp1251.h"

#include <QtTest>

namespace {

// Flattens a read table into one string: the titles and each row joined by '|', the lines joined
// by '/', or 'error: ' and the error text when reading failed. E.g. titles a,b with row 1,2 give
// 'a|b/1|2'.
QString shown(const core::CsvTable& t) {
    if (!t.ok()) return "error: " + t.error;
    QStringList lines{t.titles.join('|')};
    for (const QStringList& r : t.rows) lines << r.join('|');
    return lines.join('/');
}

} // namespace

class CsvImportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What the export writes reads back field for field.
    void exportReadsBack() {
        // The rows hold what the export quotes or wraps as formulas: separators, quotes, line
        // breaks, and texts starting with =, +, - or @. Reading must undo each of these.
        const QStringList titles{"Номер", "Модель", "Примечание"};
        const QList<QStringList> rows{
            {"101-001", "Celeron; 1200", "с \"кавычками\""},
            {"=1+1", "+7 (812)", "-5"},
            {"", "две\r\nстроки", "@home"},
            {"=\"уже\"", "\t", "12,50"},
        };
        const core::CsvTable t = core::readCsv(core::csvText(titles, rows));
        QVERIFY2(t.ok(), qPrintable(t.error));
        // The separator is detected from the text, and the export writes semicolons.
        QCOMPARE(t.separator, QChar(u';'));
        QCOMPARE(t.titles, titles);
        QCOMPARE(t.rows, rows);
    }

    // Cut anywhere, or bytes of no text at all: read or told, never a crash.
    void damagedFiles() {
        // Every prefix of an exported file, from empty to whole, is read. Each either reads or
        // gives a non-empty error, and each row read has as many fields as there are titles.
        const QByteArray whole = core::csvText({"Номер", "Модель"}, {{"1", "a;\"b\"\r\nc"}, {"=2", "ж"}});
        for (qsizetype n = 0; n <= whole.size(); ++n) {
            const core::CsvTable t = core::readCsv(whole.left(n));
            QVERIFY(t.ok() || !t.error.isEmpty());
            for (const QStringList& r : t.rows) QCOMPARE(r.size(), t.titles.size());
        }
        QByteArray noise;
        // A fixed byte sequence, the same on every run, with no text structure.
        for (int i = 0; i < 4096; ++i) noise += char((i * 7919 + 13) % 256);
        const core::CsvTable t = core::readCsv(noise);
        QVERIFY(t.ok() || !t.error.isEmpty());
    }

    // Raw bytes paired with the table shown() must give: commas or tabs as separator, no
    // byte-order mark, Windows-1251, short rows padded, blank lines skipped and titles trimmed.
    // Errors name the line and the counts.
    void variants_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("table");
        QTest::newRow("commas, LF, no byte-order mark") << QByteArray("a,b\n1,2\n") << "a|b/1|2";
        QTest::newRow("tabs") << QByteArray("a\tb\r\n1\t2") << "a|b/1|2";
        QTest::newRow("semicolons win over a comma in a title")
            << QByteArray("\"Размер, ГБ\";Модель\r\n80,5;Seagate\r\n") << "Размер, ГБ|Модель/80,5|Seagate";
        QTest::newRow("Windows-1251") << (db::toCp1251(u"Номер;Модель\r\nД-1;Сигейт\r\n")) << "Номер|Модель/Д-1|Сигейт";
        // '1' is padded to three fields, ';2' gets an empty first field, and the blank line gives
        // no row.
        QTest::newRow("short rows and blank lines") << QByteArray("a;b;c\r\n\r\n1\r\n;2\r\n") << "a|b|c/1||/|2|";
        QTest::newRow("titles trimmed") << QByteArray(" a ; b\n1;2") << "a|b/1|2";
        QTest::newRow("a quote inside an unquoted field stays") << QByteArray("a;b\n5\";x") << "a|b/5\"|x";
        QTest::newRow("empty") << QByteArray() << "error: Файл пуст.";
        QTest::newRow("only blanks") << QByteArray(" \r\n\r\n") << "error: Файл пуст.";
        QTest::newRow("a quote left open") << QByteArray("a;b\n\"1;2\n") << "error: Файл обрывается внутри кавычек.";
        // The third line has 3 fields against 2 titles; lines are counted from 1, titles included.
        QTest::newRow("more fields than titles")
            << QByteArray("a;b\n1;2\n1;2;3\n") << "error: В строке 3 полей больше, чем заголовков (3 из 2).";
    }

    void variants() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, table);
        QCOMPARE(shown(core::readCsv(bytes)), table);
    }
};

QTEST_GUILESS_MAIN(CsvImportTest)
#include "tst_csv_import.moc"
