// "Импорт из CSV..." of the component lists: a list exported and loaded
// again gives the same rows with their archive entries; files a spreadsheet
// writes otherwise load the same; a bad file or row is told and nothing at
// all is written.

#include "Fixture.h"

#include "app/SessionState.h"
#include "core/CsvExport.h"
#include "core/CsvImport.h"
#include "db/Cp1251.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace catalogue;
using namespace catalogue::testing;

namespace {

// A processor list whose import loads whatever its preview is shown.
struct ImportList : Fixture {
    // The preview callback records each plan it receives and returns true, so the import goes on.
    // Tests then read problem lines from the plans instead of from a dialog.
    explicit ImportList(int code = 1) : k(kind(code)) {
        list.setImportPreview([this](const core::ImportTarget&, const core::ImportPlan& p) {
            plans << p;
            return true;
        });
    }
    // Members are initialised in declaration order. k is declared before list, so it is already
    // bound when list{services, k} is built, and services comes from the Fixture base, which is
    // built earlier still.
    const ComponentKind& k;
    ComponentList list{services, k};
    QList<core::ImportPlan> plans;
    // The temporary directory and the files written in it are removed when the fixture is
    // destroyed.
    QTemporaryDir dir;

    // Writes the bytes to a new file and returns its path, or an empty string if the file cannot
    // be opened. The name uses plans.size() + files++, so calls never repeat a name. For example,
    // the first call gives in-0.csv, and a second call after one recorded plan gives in-2.csv.
    QString file(const QByteArray& bytes) {
        const QString name = dir.filePath(QString("in-%1.csv").arg(plans.size() + files++));
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(bytes);
        return name;
    }
    // Opens the list and exports its model. If the export fails, the error text comes back in
    // place of the file's bytes. If the file cannot be read, an empty array comes back.
    QByteArray exported() {
        list.open(1, false);
        const QString name = dir.filePath("out.csv");
        const QString error = core::exportCsv(*list.model(), name);
        if (!error.isEmpty()) return error.toUtf8();
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Returns the problem lines of the most recent preview. The result is empty when no preview
    // ran, for example when the import was refused before any file was read.
    QStringList problems() const { return plans.isEmpty() ? QStringList() : plans.last().problemLines(); }
    int files = 0;
};

// Saves a row in the kind's editor with values that differ from row to row.
void saveRow(Editor& f, int i) {
    // Row i gives every field a value that differs from row to row. Lookups take entry i modulo
    // the entry count. Integers get i * 7, decimals "i,5", and text gets the column's first four
    // letters, i and «ы», so the file carries characters beyond ASCII.
    f.edit.openNew({});
    for (const Field& field : f.k.fields) {
        if (field.type == FieldType::Lookup) {
            const auto items = f.edit.items(field.column);
            // A lookup with no entries cannot be filled, so the failure message names its column.
            QVERIFY2(!items.isEmpty(), qPrintable(field.column));
            f.edit.setKey(field.column, items[i % items.size()].key);
        } else if (field.value == ValueType::Integer) {
            QVERIFY(f.edit.setText(field.column, QString::number(i * 7)));
        } else if (field.value == ValueType::Decimal) {
            QVERIFY(f.edit.setText(field.column, QString("%1,5").arg(i)));
        } else {
            QVERIFY(f.edit.setText(field.column, QString("%1-%2 «ы»").arg(field.column.left(4)).arg(i)));
        }
    }
    f.edit.save();
    QVERIFY2(f.edit.savedKey() > 0, qPrintable(f.dialogs.last().text));
}

// Builds the archive as one comparable text. Only action, number, status, model info and user name
// are taken, so keys and times are left out. Rows are sorted by MODELINFO and then IDACTION, so
// the order in which rows were inserted does not matter.
QString archiveLines(Fixture& f) {
    QStringList lines;
    db::Transaction tx(f.db.database);
    db::Query q(tx, "select IDACTION, SID, IDSTATUS, MODELINFO, USERNAME from ARHIVKPK order by MODELINFO, IDACTION");
    q.exec();
    while (q.next())
        lines << QStringList{q.row().text(u"IDACTION"), q.row().text(u"SID"), q.row().text(u"IDSTATUS"),
                             q.row().text(u"MODELINFO"), q.row().text(u"USERNAME")}
                     .join('|');
    return lines.join('\n');
}

const QByteArray processorTitles = "Номер ;Модель;Подключение;Частота ;Состояние\r\n";

} // namespace

class ImportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Every kind: rows saved in the editor, exported, deleted and loaded
    // from the file show in the list as before, and each has the archive
    // entry "new" the editor wrote for it. Every column of the file is
    // loaded or known to be passed over.
    void exportThenImportGivesTheSameRows_data() {
        // Adds one row per kind that has windows, named by the kind's caption. Other kinds are
        // skipped.
        QTest::addColumn<int>("kind");
        for (const ComponentKind& k : allKinds())
            if (k.hasWindows()) QTest::newRow(qPrintable(k.caption)) << k.code;
    }
    // Three rows are saved in the editor, exported and snapshotted in the archive, then all
    // component and archive rows are deleted and the file is imported. A second export must match
    // the first byte for byte. The rebuilt archive must match too, for kinds that archive at all.
    void exportThenImportGivesTheSameRows() {
        QFETCH(int, kind);
        Editor f(kind);
        for (int i = 1; i <= 3; ++i) {
            saveRow(f, i);
            // QVERIFY inside saveRow returns only from saveRow, so the test has to stop here
            // itself.
            if (QTest::currentTestFailed()) return;
        }
        QTemporaryDir dir;
        ComponentList list{f.services, f.k};
        QList<core::ImportPlan> plans;
        list.setImportPreview([&plans](const core::ImportTarget&, const core::ImportPlan& p) {
            plans << p;
            return true;
        });
        list.open(1, false);
        const QString out = dir.filePath("out.csv");
        QCOMPARE(core::exportCsv(*list.model(), out), QString());
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        const QString archived = archiveLines(f);

        list.hide();
        f.db.exec(QString("delete from %1").arg(f.k.table));
        f.db.exec("delete from ARHIVKPK");
        // importCsv returns the number of rows loaded. The preview must run once with no problems
        // and no unused titles, which means every exported column was either loaded or known to be
        // skipped.
        QCOMPARE(list.importCsv(out), 3);
        QVERIFY2(plans.size() == 1 && plans[0].problemLines().isEmpty(),
                 qPrintable(plans.value(0).problemLines().join('\n')));
        QCOMPARE(plans[0].unusedTitles, QStringList());
        QCOMPARE(f.db.count(f.k.table), 3);
        QCOMPARE(f.dialogs.last().text, QString("Загружено строк: 3."));

        const QString again = dir.filePath("again.csv");
        QCOMPARE(core::exportCsv(*list.model(), again), QString());
        QFile second(again);
        QVERIFY(second.open(QIODevice::ReadOnly));
        // The second export comes from the same list object, so it also shows that the list holds
        // the imported rows.
        QCOMPARE(QString::fromUtf8(second.readAll()), QString::fromUtf8(before));
        // A kind whose archiveCode is 0 writes no archive entries, so its snapshot is not
        // compared.
        if (f.k.archiveCode != 0) QCOMPARE(archiveLines(f), archived);
    }

    // Files as spreadsheets save them, and titles a person types.
    void variantsLoadAlike_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Group separators inside numbers must be ignored: "1 700" has a plain space, and 2500 has
        // other bytes between its digits. Statuses are matched without regard to case, and "на
        // складе" must give status 4.
        const QByteArray rows = "N1;Celeron;370;1 700;Исправен\r\nN2;Athlon;370;2"
                                "\xC2\xA0"
                                "500;на складе\r\n";
        QTest::newRow("the export's own") << QByteArray("\xEF\xBB\xBF" + processorTitles + rows);
        QTest::newRow("no byte-order mark, LF") << QByteArray(processorTitles + rows).replace("\r\n", "\n");
        // The bytes are converted to Windows-1251. Nothing in the file marks that encoding, yet it
        // must load like the UTF-8 variants.
        QTest::newRow("Windows-1251") << db::toCp1251(
            QString::fromUtf8(processorTitles + "N1;Celeron;370;1 700;Исправен\r\nN2;Athlon;370;2500;На складе\r\n"));
        // Commas separate the fields here, and quoted fields load as if they were unquoted, "2
        // 500" included.
        QTest::newRow("commas, quoted decimal")
            << QByteArray("Номер,Модель,Подключение,Частота,Состояние\n\"N1\",Celeron,370,1700,Исправен\n"
                          "N2,\"Athlon\",370,\"2 500\",На складе\n");
        // Tabs separate the fields, and titles and book values are matched regardless of case:
        // "исправен" gives status 1.
        QTest::newRow("tabs, other case")
            << QByteArray("номер\tмодель\tподключение\tчастота\tсостояние\nN1\tCeleron\t370\t1700\tисправен\n"
                          "N2\tAthlon\t370\t2500\tНа складе\n");
        // Titles may be the editor's labels or database column names, such as IDBG, SOCKET and
        // STATE. Columns are found by title, not by position.
        QTest::newRow("the editor's labels and column names, other order")
            << QByteArray("Наименование модели;IDBG;Частота процессора;SOCKET;STATE\nCeleron;N1;1700;370;Исправен\n"
                          "Athlon;N2;2500;370;На складе\n");
    }
    void variantsLoadAlike() {
        QFETCH(QByteArray, bytes);
        ImportList l;
        // The socket book gets key 900 named "370", so the file's "370" resolves to IDSOCKET 900.
        l.db.exec("insert into SPCPUSOCKET (IDSOC, SOCKET) values (900, '370')");
        const int loaded = l.list.importCsv(l.file(bytes));
        QVERIFY2(loaded == 2, qPrintable(l.problems().join('\n') + l.dialogs.last().text));
        QCOMPARE(l.db.scalar("select list(IDBG || '|' || MODEL || '|' || IDSOCKET || '|' || FRC || '|' || "
                             "coalesce(IDSTATUS, '-'), ' ') from (select * from SPCPU order by IDBG)")
                     .toString(),
                 QString("N1|Celeron|900|1700|1 N2|Athlon|900|2500|4"));
    }

    // A file or a row that cannot go in is told, line by line, and nothing
    // is written: neither the good rows nor any archive entry.
    void badInputWritesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("problems");
        const QByteArray good = "N5;Good;370;1000;Исправен\r\n";
        QTest::newRow("empty file") << QByteArray() << QStringList{"Файл пуст."};
        QTest::newRow("titles only") << processorTitles << QStringList{"В файле нет строк, кроме заголовков."};
        QTest::newRow("no known title") << QByteArray("a;b\r\n1;2\r\n")
                                        << QStringList{"Ни один столбец файла не назван так, как столбцы списка."};
        // The expected text is taken from readCsv itself, so the test checks that the reader's
        // error reaches the preview unchanged, whatever its wording.
        QTest::newRow("an open quote") << QByteArray(processorTitles + "N1;\"Cel\r\n")
                                       << QStringList{core::readCsv(processorTitles + "N1;\"Cel\r\n").error};
        QTest::newRow("unknown book value")
            << QByteArray(processorTitles + good + "N1;Celeron;Socket 9;1700;Исправен\r\n")
            << QStringList{"Строка 3: «Разъём подключения»: нет в справочнике «Socket 9»"};
        // The number OLD already exists in the database, put there by addComponent in the test
        // body.
        QTest::newRow("number in the database")
            << QByteArray(processorTitles + good + "OLD;Celeron;370;1700;Исправен\r\n")
            << QStringList{"Строка 3: «Номер процессора»: «OLD» уже есть в базе"};
        QTest::newRow("number twice in the file")
            << QByteArray(processorTitles + good + good)
            << QStringList{"Строка 3: «Номер процессора»: «N5» уже есть в строке 2"};
        // A number made of a single space counts as missing. Both problems on the same row are
        // listed.
        QTest::newRow("missing model and number")
            << QByteArray(processorTitles + good + " ;;370;1700;Исправен\r\n")
            << QStringList{"Строка 3: Введите номер.", "Строка 3: Введите наименование модели ."};
        QTest::newRow("letters for a number")
            << QByteArray(processorTitles + good + "N1;Celeron;370;1,7 ГГц;Исправен\r\n")
            << QStringList{"Строка 3: «Частота процессора»: «1,7 ГГц» не целое число"};
        // A negative frequency gets the same refusal as text that is not a number.
        QTest::newRow("a negative number") << QByteArray(processorTitles + good + "N1;Celeron;370;-5;Исправен\r\n")
                                           << QStringList{"Строка 3: «Частота процессора»: «-5» не целое число"};
        // The model name is 101 characters long, one more than the 100 allowed.
        QTest::newRow("too long") << QByteArray(processorTitles + good + "N1;" + QByteArray(101, 'x') +
                                                ";370;1;Исправен\r\n")
                                  << QStringList{"Строка 3: «Наименование модели»: длиннее 100 знаков"};
        // Only ☺ is named as a refused character, so € in the same field is accepted.
        QTest::newRow("a character the database cannot keep")
            << QByteArray(processorTitles + good + "N1;Cel€ron ☺;370;1;Исправен\r\n")
            << QStringList{"Строка 3: «Наименование модели»: " +
                           core::refusalMessage(core::refusedCharacters(u"☺")).text};
    }
    // The good row in each file is not stored either. SPCPU keeps only the OLD row and the archive
    // count stays where it was. No dialog appears, because the problems were shown in the preview.
    void badInputWritesNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, problems);
        ImportList l;
        l.db.exec("insert into SPCPUSOCKET (IDSOC, SOCKET) values (900, '370')");
        l.addComponent(1, "OLD", "Old one");
        const int archived = l.archiveRows();
        QCOMPARE(l.list.importCsv(l.file(bytes)), 0);
        QCOMPARE(l.problems().join('\n'), problems.join('\n'));
        QCOMPARE(l.db.count("SPCPU"), 1);
        QCOMPARE(l.archiveRows(), archived);
        QVERIFY(l.dialogs.messages.isEmpty()); // the preview told it
    }

    // The archive fails on the second row: the first row goes too, the
    // failure is shown, and the list shows its rows as before.
    void aFailedWriteLeavesNothing() {
        ImportList l;
        l.db.exec("insert into SPCPUSOCKET (IDSOC, SOCKET) values (900, '370')");
        l.addComponent(1, "OLD", "Old one");
        l.list.open(1, false);
        l.breakArchive();
        QCOMPARE(l.list.importCsv(l.file(processorTitles + "N1;A;370;1;Исправен\r\nN2;B;370;2;Исправен\r\n")), 0);
        QCOMPARE(l.db.count("SPCPU"), 1);
        QCOMPARE(l.dialogs.messages.size(), 1);
        QCOMPARE(l.list.rowCount(), 1);
        QCOMPARE(l.list.statusText(), QString("Запись 1 из 1"));
    }

    // The preview answered "Отмена": nothing goes in; a guest is refused
    // before any file is read.
    void cancelAndGuest() {
        ImportList l;
        l.list.setImportPreview([](const core::ImportTarget&, const core::ImportPlan&) { return false; });
        QCOMPARE(l.list.importCsv(l.file(processorTitles + "N1;A;;1;Исправен\r\n")), 0);
        QCOMPARE(l.db.count("SPCPU"), 0);

        ImportList guest;
        guest.session.CurrentRights = app::rightsGuest;
        QCOMPARE(guest.list.importCsv(guest.file(processorTitles + "N1;A;;1;\r\n")), 0);
        QCOMPARE(guest.dialogs.last().text, QString("Нет прав доступа"));
        QVERIFY(guest.plans.isEmpty());
        QCOMPARE(guest.db.count("SPCPU"), 0);
    }

    // The purchase group's columns load into the row's purchase, in the
    // same unit; a bad date or an unknown supplier keeps every row out.
    void purchasesLoadBesideTheRow() {
        ImportList l;
        l.db.exec("insert into SPCPUSOCKET (IDSOC, SOCKET) values (900, '370')");
        l.db.exec("insert into PC_SUPPLIER (ID, NAME) values (70, 'Ситилинк')");
        l.list.open(1, false);
        const QByteArray titles = processorTitles.trimmed() + ";Дата покупки;Поставщик;Документ;Цена;Гарантия до;"
                                                              "Примечание к покупке\r\n";
        QCOMPARE(l.list.importCsv(l.file(titles + "N1;A;370;1;Исправен;05.03.2004;ситилинк;Сч-7;1 234,5;2007-03-05;"
                                                  "партия 1\r\nN2;B;370;1;Исправен;;;;;;\r\n")),
                 2);
        QCOMPARE(l.db.scalar("select list(KIND || '|' || PURCHASED || '|' || SUPPLIER || '|' || DOCUMENT || '|' || "
                             "PRICE || '|' || WARRANTY_END || '|' || NOTE) from PC_PURCHASE")
                     .toString(),
                 QString("1|2004-03-05|70|Сч-7|1234.50|2007-03-05|партия 1"));
        QCOMPARE(l.db.scalar("select IDBG from SPCPU c join PC_PURCHASE p on p.ID = c.ID").toString(), QString("N1"));

        // The list is reopened so it holds the current rows before the second import.
        l.list.open(1, false);
        QCOMPARE(l.list.importCsv(l.file(titles + "N3;A;370;1;Исправен;31.02.2004;Ситилинк;;;;\r\n"
                                                  "N4;A;370;1;Исправен;;Мвидео;;;;\r\n")),
                 0);
        // Problems in both rows are reported, and neither row loads: SPCPU stays at 2 rows and
        // PC_PURCHASE at 1.
        QCOMPARE(l.problems(), (QStringList{"Строка 2: «Дата покупки»: «31.02.2004» не дата вида 25.12.2026",
                                            "Строка 3: «Поставщик»: нет в справочнике «Мвидео»"}));
        QCOMPARE(l.db.count("SPCPU"), 2);
        QCOMPARE(l.db.count("PC_PURCHASE"), 1);
    }

    // Numbers as spreadsheets and a Russian locale write them.
    void numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QVariant>("value"); // invalid: refused
        QTest::newRow("integer") << "1700" << false << QVariant(1700);
        QTest::newRow("groups of digits") << " 1 700 000 " << false << QVariant(1700000);
        QTest::newRow("no-break space") << "2\u00a0500" << false << QVariant(2500);
        QTest::newRow("a fraction for an integer") << "1,5" << false << QVariant();
        QTest::newRow("negative") << "-1" << false << QVariant();
        QTest::newRow("too large") << "99999999999" << false << QVariant();
        QTest::newRow("decimal comma") << "2,5" << true << QVariant(2.5);
        // The import accepts a decimal point, although the editor refuses "2.5" in its decimal
        // fields.
        QTest::newRow("decimal point") << "1 024.25" << true << QVariant(1024.25);
        QTest::newRow("a separator alone") << "," << true << QVariant();
        QTest::newRow("two separators") << "1,2,3" << true << QVariant();
        QTest::newRow("a unit") << "2,5 Gb" << true << QVariant();
    }
    // Dates load as dd.MM.yyyy, with or without leading zeros, or as yyyy-MM-dd. February 31st,
    // two-digit years, slashes, the year 1 and words are all refused.
    void dates() {
        QVariant d;
        QVERIFY(core::parseImportValue("05.03.2004", core::ImportValue::Date, &d) && d.toDate() == QDate(2004, 3, 5));
        QVERIFY(core::parseImportValue("5.3.2004", core::ImportValue::Date, &d) && d.toDate() == QDate(2004, 3, 5));
        QVERIFY(core::parseImportValue("2004-03-05", core::ImportValue::Date, &d) && d.toDate() == QDate(2004, 3, 5));
        for (const char* bad : {"31.02.2004", "05.03.04", "05/03/2004", "01.01.0001", "вчера"})
            QVERIFY2(!core::parseImportValue(bad, core::ImportValue::Date, &d), bad);
    }
    void numbers() {
        QFETCH(QString, text);
        QFETCH(bool, decimal);
        QFETCH(QVariant, value);
        QVariant parsed;
        const bool ok =
            core::parseImportValue(text, decimal ? core::ImportValue::Decimal : core::ImportValue::Integer, &parsed);
        QCOMPARE(ok, value.isValid());
        // Both values are compared as doubles, so an integer 1700 matches a parsed 1700.0.
        if (ok) QCOMPARE(parsed.toDouble(), value.toDouble());
    }

    // The PC a part sits in and the day a stocktake last found it are never
    // loaded: the columns are known and passed over, a new part is free and
    // was never seen.
    void thePcColumnIsPassedOver() {
        ImportList l;
        l.db.exec("insert into SPCPUSOCKET (IDSOC, SOCKET) values (900, '370')");
        const int loaded =
            l.list.importCsv(l.file("Номер ;Модель;Номер ПК;Прочее;Состояние;Частота ;Подключение;Видели\r\n"
                                    "N1;A;PC-7;x;Исправен;1;370;11.02.2004\r\n"));
        QVERIFY2(loaded == 1, qPrintable(l.problems().join('\n') + l.dialogs.last().text));
        QCOMPARE(l.plans[0].unusedTitles, QStringList{"Прочее"});
        QCOMPARE(l.db.scalar("select ID_PC from SPCPU").toInt(), 0);
        QCOMPARE(l.db.count("PC_LAST_SEEN"), 0);
    }
};

// Runs every ImportTest slot and returns QTest::qExec's result, which is 0 when all tests pass.
int runImportTests(int argc, char** argv) {
    ImportTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_import.moc"
