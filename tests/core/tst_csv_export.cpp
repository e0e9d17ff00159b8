// Lists written for spreadsheet programs: the quoting, the encoding and the
// rows a list shows.

#include "core/CsvExport.h"

#include "../catalogue/Fixture.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace catalogue;
using namespace catalogue::testing;

namespace {

const QByteArray bom("\xEF\xBB\xBF");

// Reads what a spreadsheet program would: records of fields, quoted fields
// with doubled quotes and line breaks inside, CRLF between records. A bare LF
// outside quotes or a stray quote makes the text unreadable (an empty result).
QList<QStringList> readCsv(const QByteArray& bytes) {
    if (!bytes.startsWith(bom)) return {};
    const QString text = QString::fromUtf8(bytes.mid(bom.size()));
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else
                quoted = false;
        } else if (c == u'"') {
            if (!field.isEmpty() || wasQuoted) return {};
            quoted = wasQuoted = true;
        } else if (c == u';') {
            record << field;
            field.clear();
            wasQuoted = false;
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
            record << field;
            records << record;
            record.clear();
            field.clear();
            wasQuoted = false;
        } else if (c == u'\r' || c == u'\n' || wasQuoted) {
            return {};
        } else {
            field += c;
        }
    }
    if (quoted || !field.isEmpty() || !record.isEmpty()) return {}; // the last record lacks its CRLF
    return records;
}

} // namespace

class CsvExportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void valuesComeBackAsWritten_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("written"); // the field as it stands in the file
        QTest::newRow("plain") << "Celeron" << QByteArray("Celeron");
        QTest::newRow("empty (NULL)") << QString() << QByteArray();
        QTest::newRow("Cyrillic") << "Ёмкость объём" << QString("Ёмкость объём").toUtf8();
        QTest::newRow("decimal comma") << "12,75" << QByteArray("12,75");
        QTest::newRow("semicolon") << "a;b" << QByteArray("\"a;b\"");
        QTest::newRow("quotes") << "17\" \"Samsung\"" << QByteArray("\"17\"\" \"\"Samsung\"\"\"");
        QTest::newRow("line feed") << "first\nsecond" << QByteArray("\"first\nsecond\"");
        QTest::newRow("CRLF") << "first\r\nsecond" << QByteArray("\"first\r\nsecond\"");
        QTest::newRow("carriage return") << "a\rb" << QByteArray("\"a\rb\"");
        QTest::newRow("blanks kept") << "  Номер " << QString("  Номер ").toUtf8();
        QTest::newRow("only a quote") << "\"" << QByteArray("\"\"\"\"");
    }

    // Each value sits between two plain ones, so a quoting fault shifts the
    // fields or the records of the reader.
    void valuesComeBackAsWritten() {
        QFETCH(QString, value);
        QFETCH(QByteArray, written);
        const QStringList titles{"Номер ", value, "Модель"};
        const QList<QStringList> rows{{"1", value, "x"}, {"2", "y", value}};
        const QByteArray bytes = core::csvText(titles, rows);
        QVERIFY(bytes.startsWith(bom));
        QVERIFY(bytes.endsWith("\r\n"));
        QVERIFY(bytes.contains(QByteArray(";" + written + ";")));
        QCOMPARE(readCsv(bytes), QList<QStringList>{titles} + rows);
    }

    void formulasStayText_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("sum") << "=1+2" << QByteArray("\"=\"\"=1+2\"\"\"");
        QTest::newRow("plus") << "+7 (495) 123-45-67" << QByteArray("\"=\"\"+7 (495) 123-45-67\"\"\"");
        QTest::newRow("minus") << "-ADMIN-" << QByteArray("\"=\"\"-ADMIN-\"\"\"");
        QTest::newRow("at") << "@SUM(A1)" << QByteArray("\"=\"\"@SUM(A1)\"\"\"");
        QTest::newRow("tab") << "\t=cmd" << QByteArray("\"=\"\"\t=cmd\"\"\"");
        QTest::newRow("carriage return") << "\r=1" << QByteArray("\"=\"\"\r=1\"\"\"");
        QTest::newRow("quotes inside") << "=\"x\"" << QByteArray("\"=\"\"=\"\"\"\"x\"\"\"\"\"\"\"");
        // Numbers stay numbers, signed or not.
        QTest::newRow("negative number") << "-5" << QByteArray("-5");
        QTest::newRow("signed decimal") << "+12,75" << QByteArray("+12,75");
        QTest::newRow("equals later") << "a=b" << QByteArray("a=b");
    }

    // What a spreadsheet would compute is written as a formula that gives
    // the text back unchanged.
    void formulasStayText() {
        QFETCH(QString, value);
        QFETCH(QByteArray, written);
        const QByteArray bytes = core::csvText({"Номер ", "Модель"}, {{"1", value}});
        QCOMPARE(bytes, bom + QString("Номер ;Модель\r\n1;").toUtf8() + written + "\r\n");
    }

    void noRowsLeavesTheTitles() {
        QCOMPARE(core::csvText({"Номер ", "Модель"}, {}), bom + QString("Номер ;Модель\r\n").toUtf8());
    }

    // The rows of a list in the order it shows them, with its titles and its
    // number format; the incremental search moves the row, it keeps them all.
    void componentListAsShown() {
        Fixture f;
        f.addComponent(22, "K-3", "Genius; SP-\"Q\"", "POWER, TYPES", "30, 'Активные'");
        const int b = f.addComponent(22, "K-1", "Sven\nMS", "POWER, TYPES", "2.5, 'Пассивные'");
        f.addComponent(22, "K-2", "Микролаб", "POWER, TYPES", "12.75, NULL");
        f.putIntoPc(22, b, "ПК-7");
        f.db.exec(QString("insert into PC_LAST_SEEN (KIND, ID, SEEN) values (22, %1, '2004-02-11')").arg(b));
        const QString state = f.db.scalar("select STATE from STATUS where IDSTATE = 1").toString();

        ComponentList list(f.services, f.kind(22));
        list.open(1, false);
        list.setSortOrder(2); // по мощности
        list.typeKey(u'1');
        QCOMPARE(list.searchText(), QString("1"));
        QCOMPARE(list.currentRow(), 1);

        QTemporaryDir dir;
        const QString name = dir.filePath("speakers.csv");
        QCOMPARE(core::exportCsv(*list.model(), name), QString());
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> expected{
            {"Номер ", "Модель", "Мощность", "Тип", "Состояние", "Номер ПК", "Видели"},
            {"K-1", "Sven\nMS", "2,5", "Пассивные", state, "ПК-7", "11.02.2004"},
            {"K-2", "Микролаб", "12,75", "", state, "", ""},
            {"K-3", "Genius; SP-\"Q\"", "30", "Активные", state, "", ""},
        };
        QCOMPARE(readCsv(file.readAll()), expected);
        QCOMPARE(list.currentRow(), 1); // the export does not move the list
    }

    // A list longer than the first page the grid fetched comes out whole.
    void rowsNotFetchedYetAreWritten() {
        Fixture f;
        for (int i = 0; i < 300; ++i) f.addComponent(1, QString("N%1").arg(i, 3, 10, QChar(u'0')), "M");
        ComponentList list(f.services, f.kind(1));
        list.open(1, false);
        QVERIFY(list.model()->rowCount() < 300 && list.model()->canFetchMore({}));
        QTemporaryDir dir;
        const QString name = dir.filePath("cpu.csv");
        QCOMPARE(core::exportCsv(*list.model(), name), QString());
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> records = readCsv(file.readAll());
        QCOMPARE(records.size(), 301);
        QCOMPARE(records[1][0], QString("N000"));
        QCOMPARE(records[300][0], QString("N299"));
        QVERIFY(list.model()->rowCount() < 300); // the grid was not filled for it
    }

    // A file that cannot be written says why and leaves what was there.
    void unwritableFileIsReported() {
        Fixture f;
        f.addComponent(1, "N1", "M");
        ComponentList list(f.services, f.kind(1));
        list.open(1, false);
        QTemporaryDir dir;
        QVERIFY(!core::exportCsv(*list.model(), dir.filePath("missing/folder/list.csv")).isEmpty());

        const QString existing = dir.filePath("old.csv");
        QFile old(existing);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        const QString error = core::exportCsv(*list.model(), existing);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (error.isEmpty() && QFileInfo(existing).size() > 3) QSKIP("the folder stays writable (running as root)");
        QVERIFY(!error.isEmpty());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }
};

QTEST_GUILESS_MAIN(CsvExportTest)
#include "tst_csv_export.moc"
