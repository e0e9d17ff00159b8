// Purchase and warranty in the component editor: saved with the row in one
// unit, with the row's archive entry; refused dates, Cancel, the suppliers'
// book and a database without the purchase table.

#include "Fixture.h"

#include "catalogue/Archive.h"
#include "catalogue/Purchase.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace catalogue;
using namespace catalogue::testing;

namespace {

// The processor editor, and the purchases it writes.
struct PurchaseEditor : Editor {
    // Adds a supplier and returns its key. The key comes from db::GetNewId in a transaction
    // committed before the insert, which then runs on its own through db.exec.
    int supplier(const QString& name) {
        db::Transaction t(db.database);
        const int id = db::GetNewId(t, "PR_GET_IDPC_SUPPLIER");
        t.commit();
        db.exec(QString("insert into PC_SUPPLIER (ID, NAME) values (%1, '%2')").arg(id).arg(name));
        return id;
    }
    // Renders the stored purchase of a processor (KIND = 1) as six '|'-joined fields: purchase
    // date, supplier, document, price, warranty end and note. A NULL reads '-', or 0 for the
    // supplier, e.g. '2004-03-05|7|Накладная 17|1234.50|2007-03-05|-'.
    QString stored(int id) {
        return db
            .scalar(QString("select coalesce(cast(PURCHASED as varchar(12)), '-') || '|' || coalesce(SUPPLIER, 0) || "
                            "'|' || coalesce(DOCUMENT, '-') || '|' || coalesce(PRICE, '-') || '|' || "
                            "coalesce(cast(WARRANTY_END as varchar(12)), '-') || '|' || coalesce(NOTE, '-') "
                            "from PC_PURCHASE where KIND = 1 and ID = %1")
                        .arg(id))
            .toString();
    }
};

} // namespace

class PurchaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sets the Russian locale as the default, since the texts typed below are written in its
    // forms: a decimal comma in prices and day.month.year dates.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Rows of field, text and whether accepts() lets the text through while typing. An unfinished
    // date such as '05.0' passes, so a date is judged whole only on save. A price takes at most
    // two decimals, after a comma, and no sign. A note stays on one line, in characters that
    // Windows-1251 can hold.
    void typedTexts_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        const int date = int(PurchaseField::Purchased), price = int(PurchaseField::Price),
                  note = int(PurchaseField::Note);
        QTest::newRow("a date as typed") << date << "05.0" << true;
        QTest::newRow("a letter in a date") << date << "05.o3" << false;
        QTest::newRow("a date too long") << date << "05.03.20045" << false;
        QTest::newRow("a price") << price << "1234,5" << true;
        QTest::newRow("three decimals") << price << "1234,567" << false;
        QTest::newRow("a point for the comma") << price << "12.5" << false;
        QTest::newRow("a minus") << price << "-5" << false;
        QTest::newRow("a note in Cyrillic") << note << "гарантия у поставщика" << true;
        QTest::newRow("a line break") << note << "две\nстроки" << false;
        QTest::newRow("outside Windows-1251") << note << "中" << false;
    }

    void typedTexts() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // PurchaseField is rebuilt from the int column the data rows stored.
        QCOMPARE(PurchaseData::accepts(PurchaseField(field), text), accepted);
    }

    void savedWithTheRowAndItsArchiveEntry() {
        PurchaseEditor f;
        const int supplier = f.supplier("Ситилинк");
        // The purchase group is available because the table exists, and its supplier list already
        // holds the one supplier added before opening.
        QCOMPARE(f.edit.openNew({}), 1);
        QVERIFY(f.edit.purchase().available());
        QCOMPARE(f.edit.purchase().suppliers().size(), 1);
        f.celeron();
        QVERIFY(f.edit.setPurchaseText(PurchaseField::Purchased, "05.03.2004"));
        f.edit.setSupplier(supplier);
        QVERIFY(f.edit.setPurchaseText(PurchaseField::Document, "Накладная 17"));
        QVERIFY(f.edit.setPurchaseText(PurchaseField::Price, "1234,5"));
        QVERIFY(f.edit.setPurchaseText(PurchaseField::WarrantyEnd, "05.03.2007"));
        // An empty message list means save showed no warning; if one was shown, its text is
        // printed with the failure.
        f.edit.save();
        QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.last().text));
        const int id = f.edit.savedKey();
        // The price typed as '1234,5' is stored with two decimals as 1234.50 and the dates in
        // year-month-day form; the note was never set, so it reads '-'.
        QCOMPARE(f.stored(id), QString("2004-03-05|%1|Накладная 17|1234.50|2007-03-05|-").arg(supplier));
        // The first save leaves one archive entry with IDACTION = 1; the change below leaves one
        // with IDACTION = 2.
        QCOMPARE(f.archiveRows(QString("IDOLD = %1 and IDACTION = 1").arg(id)), 1);
        // Shown as stored.
        QCOMPARE(f.edit.purchase().text(PurchaseField::Price), QString("1234,50"));
        // The supplier's name is found from the chosen key.
        QCOMPARE(f.edit.purchase().supplierName(), QString("Ситилинк"));

        // Only the warranty changes: a change like any other, with its archive entry.
        QVERIFY(f.edit.setPurchaseText(PurchaseField::WarrantyEnd, "05.03.2008"));
        // Changing only a purchase field puts the editor into editing, as a change to the row's
        // own fields would, so the next save is a change with its own archive entry.
        QVERIFY(f.edit.isEditing());
        f.edit.save();
        // Only the warranty end moved, from 2007 to 2008; the note is still empty.
        QVERIFY(f.stored(id).endsWith("|2008-03-05|-"));
        QCOMPARE(f.archiveRows(QString("IDOLD = %1 and IDACTION = 2").arg(id)), 1);

        // Every field emptied: no purchase is kept.
        for (const PurchaseField field :
             {PurchaseField::Purchased, PurchaseField::Document, PurchaseField::Price, PurchaseField::WarrantyEnd})
            QVERIFY(f.edit.setPurchaseText(field, ""));
        // Supplier 0 clears the choice, matching the 0 that stored() shows for no supplier.
        f.edit.setSupplier(0);
        f.edit.save();
        // With every field empty, the earlier purchase row is removed rather than kept with NULLs,
        // so the table has no rows.
        QCOMPARE(f.db.count("PC_PURCHASE"), 0);
    }

    // Texts that accepts() lets through while typing but that are no date: 31 February does not
    // exist, and '5.3' lacks the year. Each field has its own warning.
    void dateThatIsNoDateIsRefusedOnSave_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        QTest::newRow("purchase") << int(PurchaseField::Purchased) << "31.02.2004"
                                  << "Дата покупки указана неверно: нужна дата вида 25.12.2026.";
        QTest::newRow("warranty") << int(PurchaseField::WarrantyEnd) << "5.3"
                                  << "Окончание гарантии указано неверно: нужна дата вида 25.12.2026.";
    }

    void dateThatIsNoDateIsRefusedOnSave() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, warning);
        PurchaseEditor f;
        f.edit.openNew({});
        f.celeron();
        QVERIFY(f.edit.setPurchaseText(PurchaseField(field), text));
        // The spy is made before save so that it catches the field save asks to focus.
        QSignalSpy focus(&f.edit, &ComponentEdit::focusRequested);
        // An incomplete save writes nothing, neither the processor row in SPCPU nor a purchase, as
        // the counts below check.
        QCOMPARE(f.edit.save(), ComponentEdit::SaveResult::Incomplete);
        QCOMPARE(f.dialogs.last().text, warning);
        // The first argument of the last focusRequested signal must be the name purchaseFocus
        // gives the refused field.
        QCOMPARE(focus.last().first().toString(), purchaseFocus(PurchaseField(field)));
        QCOMPARE(f.db.count("SPCPU"), 0);
        QCOMPARE(f.db.count("PC_PURCHASE"), 0);
    }

    // A supplier deleted on another workstation fails the purchase: the row's
    // change and its archive entry go with it.
    void failedPurchaseUndoesTheRow() {
        PurchaseEditor f;
        const int supplier = f.supplier("Уходящий");
        // The processor gets FRC 1000 and IDSOCKET 900; only its model is changed below.
        const int id = f.addComponent(1, "N1", "Athlon", "FRC, IDSOCKET", "1000, 900");
        QCOMPARE(f.edit.openChange(id, {}), 1);
        QVERIFY(f.edit.setText("MODEL", "Athlon XP"));
        f.edit.setSupplier(supplier);
        // The supplier is deleted after being chosen but before save, so the purchase write fails
        // inside the save.
        f.db.exec(QString("delete from PC_SUPPLIER where ID = %1").arg(supplier));
        f.edit.save();
        // The failure shows a message and leaves the editor open. The model is still 'Athlon' and
        // no archive row exists, so the row's change was undone together with the purchase.
        QVERIFY(!f.dialogs.messages.isEmpty());
        QVERIFY(f.edit.isEditing());
        QCOMPARE(f.db.scalar(QString("select MODEL from SPCPU where ID = %1").arg(id)).toString(), QString("Athlon"));
        QCOMPARE(f.archiveRows(), 0);
        QCOMPARE(f.db.count("PC_PURCHASE"), 0);
    }

    void cancelBringsBackThePurchase() {
        PurchaseEditor f;
        const int id = f.addComponent(1, "N1", "Athlon", "FRC, IDSOCKET", "1000, 900");
        // The purchase is put straight into the table, so openChange must read it from there.
        f.db.exec(QString("insert into PC_PURCHASE (KIND, ID, DOCUMENT) values (1, %1, 'Счёт 5')").arg(id));
        f.edit.openChange(id, {});
        QCOMPARE(f.edit.purchase().text(PurchaseField::Document), QString("Счёт 5"));
        QVERIFY(f.edit.setPurchaseText(PurchaseField::Document, "Счёт 6"));
        // Cancel drops the typed document, shows the stored one again and leaves editing.
        f.edit.cancel();
        QCOMPARE(f.edit.purchase().text(PurchaseField::Document), QString("Счёт 5"));
        QVERIFY(!f.edit.isEditing());
    }

    // The book's button keeps what was typed and offers a supplier added there.
    void supplierBookKeepsTypedValues() {
        PurchaseEditor f;
        f.edit.openNew({});
        // The number N7 is checked after the book closes, showing that the row's typed fields
        // survive the book.
        f.celeron("N7");
        QVERIFY(f.edit.setPurchaseText(PurchaseField::Document, "Счёт 9"));
        int added = 0;
        // The supplier is made in the book and chosen there.
        f.windows.whileBookOpen = [&](int) {
            added = f.supplier("Новый поставщик");
            f.windows.bookAnswers << added;
        };
        f.edit.chooseSupplier();
        // Only the suppliers' book opened, and only once.
        QCOMPARE(f.windows.booksOpened, QList<int>{kSupplierBook});
        QCOMPARE(f.edit.text("IDBG"), QString("N7"));
        QCOMPARE(f.edit.purchase().text(PurchaseField::Document), QString("Счёт 9"));
        // The new supplier is chosen even though it did not exist when the editor read its
        // supplier list.
        QCOMPARE(f.edit.purchase().supplier(), added);
        QCOMPARE(f.edit.purchase().supplierName(), QString("Новый поставщик"));
        f.edit.save();
        QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.last().text));
        QCOMPARE(f.db.count("PC_PURCHASE", QString("SUPPLIER = %1 and DOCUMENT = 'Счёт 9'").arg(added)), 1);
    }

    // The list's filter by warranty, with the days of notice from pc.INI.
    void listFilteredByWarranty_data() {
        // Rows of pc.INI text (empty for no file) and the numbers expected under 'warranty ending'
        // besides N4. Days sets how far ahead the filter looks; it is 30 with no file or when the
        // value is no number.
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QStringList>("ending");
        QTest::newRow("30 days by default") << QString() << QStringList{"N2"};
        QTest::newRow("90 days in pc.INI") << "[Warranty]\nDays=90\n" << QStringList{"N2", "N3"};
        QTest::newRow("nonsense in pc.INI") << "[Warranty]\nDays=много\n" << QStringList{"N2"};
    }

    void listFilteredByWarranty() {
        QFETCH(QString, ini);
        QFETCH(QStringList, ending);
        QTemporaryDir folder;
        const QString before = QDir::currentPath();
        // pc.INI is written into the current folder, so the test moves into an empty temporary one
        // and moves back at the end.
        QDir::setCurrent(folder.path());
        if (!ini.isEmpty()) {
            QFile file("pc.INI");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini.toUtf8());
        }
        PurchaseEditor f;
        const QDate today = QDate::currentDate();
        // Warranty ends counted from today: N1 ended yesterday, N2 ends in 10 days, N3 in 60 and
        // N4 today, while N5 has no purchase. With 30 days N2 and N4 are ending; with 90 days N3
        // joins them. N1 counts only as ended.
        const QList<std::pair<QString, int>> rows{{"N1", -1}, {"N2", 10}, {"N3", 60}, {"N4", 0}, {"N5", 100000}};
        for (const auto& [number, days] : rows) {
            const int id = f.addComponent(1, number, "Model " + number, "FRC, IDSOCKET", "1000, 900");
            if (days == 100000) continue; // never bought through a supplier: no purchase
            f.db.exec(QString("insert into PC_PURCHASE (KIND, ID, WARRANTY_END) values (1, %1, '%2')")
                          .arg(id)
                          .arg(today.addDays(days).toString("yyyy-MM-dd")));
        }
        ComponentList list(f.services, f.k);
        list.open(0, false);
        QCOMPARE(list.filterItems(), (QStringList{"все записи", "гарантия истекает", "гарантия истекла", "свободные",
                                                  "не найдены при инвентаризации"}));
        // Fetches every row before reading, so rows past the first page count, and sorts the
        // numbers so the list's own order does not matter.
        const auto shown = [&] {
            QStringList numbers;
            list.rows().fetchAll();
            for (int r = 0; r < list.rows().fetchedCount(); ++r) numbers << list.rows().at(r).text(u"IDBG");
            numbers.sort();
            return numbers;
        };
        QCOMPARE(shown().size(), 5);
        list.setFilter(ComponentList::filterWarrantyEnding);
        // N4 is appended to the expected numbers; it also sorts after N2 and N3.
        QCOMPARE(shown(), ending << "N4"); // ending today counts
        // rowCount is checked after shown() has fetched every row, so it must equal the number of
        // matching rows.
        QCOMPARE(list.rowCount(), int(ending.size()));
        list.setFilter(ComponentList::filterWarrantyEnded);
        QCOMPARE(shown(), QStringList{"N1"});
        QCOMPARE(list.statusText(), QString("Запись 1 из 1"));
        // Another order keeps the filter.
        list.setSortOrder(0);
        QCOMPARE(shown(), QStringList{"N1"});
        list.setFilter(ComponentList::filterAll);
        QCOMPARE(shown().size(), 5);
        QDir::setCurrent(before);
    }

    // A database whose account could not add the table: no group, the row saves.
    void withoutThePurchaseTable() {
        PurchaseEditor f;
        // With the table dropped before opening, the editor finds no purchase table, so its
        // purchase group is unavailable.
        f.db.exec("drop table PC_PURCHASE");
        f.edit.openNew({});
        QVERIFY(!f.edit.purchase().available());
        f.celeron();
        // The row saves with no purchase write and no warning.
        f.edit.save();
        QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.last().text));
        QCOMPARE(f.db.count("SPCPU"), 1);
        ComponentList list(f.services, f.k);
        list.open(0, false);
        // The filters by warranty are not offered; the next filter keeps its code.
        QCOMPARE(list.filterItems(), (QStringList{"все записи", "свободные", "не найдены при инвентаризации"}));
        // Items and codes pair by position, so the second item now carries filterFree.
        QCOMPARE(list.filterCodes(),
                 (QList<int>{ComponentList::filterAll, ComponentList::filterFree, ComponentList::filterNotFound}));
        // A warranty filter that is not offered falls back to filterAll, both through setFilter
        // and through openFiltered, with no message shown.
        list.setFilter(ComponentList::filterWarrantyEnding);
        QCOMPARE(list.filter(), int(ComponentList::filterAll));
        list.openFiltered(ComponentList::filterWarrantyEnding);
        QCOMPARE(list.filter(), int(ComponentList::filterAll));
        QCOMPARE(list.rowCount(), 1);
        QVERIFY(f.dialogs.messages.isEmpty());
    }
};

// Runs the purchase tests and returns QTest::qExec's result, zero when every test passed.
int runPurchaseTests(int argc, char** argv) {
    PurchaseTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_purchase.moc"
