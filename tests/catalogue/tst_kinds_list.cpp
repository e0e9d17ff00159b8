// The lists of all kinds: their queries and where the kinds depart from the
// processor list.

#include "Fixture.h"

#include <QLocale>
#include <QtTest>

using namespace catalogue;
using namespace catalogue::testing;

// Checks the catalogue's component lists across all kinds and where single kinds behave
// differently from the processor list. It confirms that the kinds table holds codes 1 to 28, with
// windows only for the first 26, and that every sort order's query runs and has an index on its
// own leading column. It also covers refusals on change and deletion, failed deletions, searching
// by a shown name and the free and state filters. Each test builds its own Fixture, which holds
// the database, the recorded dialogs and the services, adds rows with addComponent or raw SQL,
// then opens a ComponentList on one kind. Q_DECLARE_METATYPE lets Message serve as a QTest data
// column.
Q_DECLARE_METATYPE(app::testing::Message)

namespace {

// Adds one data row per kind code from 1 to last, tagged with the kind's caption. findKind must
// return a kind for every code in that range, since its caption is read without a check.
void kindRows(int last = 26) {
    QTest::addColumn<int>("kind");
    for (int k = 1; k <= last; ++k) QTest::newRow(qPrintable(findKind(k)->caption)) << k;
}

} // namespace

class KindsListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sets Russian as the default locale before any test runs, so text the lists format from
    // numbers follows it. The hard disk search below types its size as 2,5.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // The kinds table holds exactly 28 entries and finds each code 1 to 28 under its own code.
    // Only codes up to 26 have windows, and codes 0 and 29 find nothing.
    void everyKindIsThere() {
        QCOMPARE(int(allKinds().size()), 28);
        for (int k = 1; k <= 28; ++k) {
            QVERIFY(findKind(k));
            QCOMPARE(findKind(k)->code, k);
            QCOMPARE(findKind(k)->hasWindows(), k <= 26);
        }
        QVERIFY(!findKind(0) && !findKind(29));
    }

    // A list sorted on a column of the kind's own table reads its first
    // screen in index order; every such order has an index to read.
    void ownColumnOrdersHaveIndexes() {
        Fixture f;
        QStringList missing;
        for (int code = 1; code <= 28; ++code) {
            const ComponentKind& k = f.kind(code);
            for (const SortOrder& o : k.sortOrders) {
                // Cuts the leading keyword by its length, so 'ORDER BY "Model", Idbg' leaves
                // '"Model", Idbg'.
                QString column = o.orderBy.trimmed().mid(QStringLiteral("ORDER BY").size()).trimmed();
                // Keeps only the first sort column, drops its quotes and upper-cases it, giving
                // MODEL in the example, because the system tables hold unquoted names in upper
                // case.
                column = column.section(u',', 0, 0).trimmed().remove(u'"').toUpper();
                // The column counts as the kind's own only if Firebird's field table lists it
                // under the kind's table. Orders on a joined column are skipped.
                const bool own =
                    f.db.scalar(QStringLiteral("select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = '") +
                                k.table.toUpper() + QStringLiteral("' and RDB$FIELD_NAME = '") + column +
                                QStringLiteral("'"))
                        .isValid();
                if (!own) continue;
                // An index qualifies only when the column is its first segment and the index is
                // active, since only such an index can give the rows in that order.
                const bool indexed =
                    f.db.scalar(
                            QStringLiteral("select 1 from RDB$INDICES i join RDB$INDEX_SEGMENTS s on "
                                           "s.RDB$INDEX_NAME = i.RDB$INDEX_NAME where i.RDB$RELATION_NAME = '") +
                            k.table.toUpper() + QStringLiteral("' and s.RDB$FIELD_NAME = '") + column +
                            QStringLiteral("' and s.RDB$FIELD_POSITION = 0 and coalesce(i.RDB$INDEX_INACTIVE, 0) = 0"))
                        .isValid();
                // Builds a ready statement for each gap, e.g. CREATE INDEX IX_SPCPU_MODEL ON SPCPU
                // (MODEL). All of them are printed before the test fails, so the full set is seen
                // at once.
                if (!indexed)
                    missing << QStringLiteral("CREATE INDEX IX_%1_%2 ON %1 (%2)").arg(k.table.toUpper(), column);
            }
        }
        // Two orders of one kind may start with the same column, which would otherwise list one
        // statement twice.
        missing.removeDuplicates();
        if (!missing.isEmpty()) qWarning().noquote() << missing.join(u'\n');
        QVERIFY(missing.isEmpty());
    }

    // Covers all 28 kinds, the two without windows included.
    void queriesRunInEverySortOrder_data() { kindRows(28); }

    // Every sort order's query runs and yields what the list shows, searches
    // and writes into the archive of a deletion, with the day last seen
    // read or, in a database without stocktakes, left empty.
    void queriesRunInEverySortOrder() {
        QFETCH(int, kind);
        Fixture f;
        const ComponentKind& k = f.kind(kind);
        // Gathers every column the list reads from its query: key, number and state, each grid
        // column, and the non-literal parts of the text archived on deletion.
        QStringList needed{"ID", "IDBG", "IDSTATUS"};
        for (const app::GridColumn& c : listColumns(k)) needed << c.column;
        for (const InfoPart& p : k.deletionInfo())
            if (p.kind != InfoPart::Literal) needed << p.value;
        QCOMPARE(k.sortOrders.size() >= 4, true);
        // One transaction, opened with the kind's own tx setting, serves every query. The same row
        // set is reopened with new SQL for each order.
        db::Transaction tx(f.db.database, k.tx);
        db::RowSet rows(tx);
        // The list query is built both with and without the stocktake part. Both forms must yield
        // the needed columns plus the order's search column.
        for (const bool stocktakes : {true, false}) {
            for (const SortOrder& s : k.sortOrders) {
                rows.setSql(listSql(k, stocktakes) + "\n" + s.orderBy);
                rows.open();
                for (const QString& c : needed + QStringList{s.searchColumn})
                    QVERIFY2(rows.columnIndex(c) >= 0, qPrintable(s.item + ": " + c));
            }
        }
        // Checked on the last query opened, which is the one without stocktakes. Only kinds with
        // windows carry the PC number.
        if (kind <= 26) QVERIFY(rows.columnIndex(u"IDPC") >= 0);
    }

    void firstOrder_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<int>("row"); // of the key handed to OpenList
        // By model, Y (B2) comes before Z (A1). The processor list stays on row 0 whatever key it
        // gets, while the floppy drive list (by number) and the cross board list (by model) move
        // to the key, which sorts second.
        QTest::newRow("processor: by model, first row") << 1 << 1 << 0;
        QTest::newRow("floppy drive: by number, at the key") << 3 << 0 << 1;
        QTest::newRow("cross board: by model, at the key") << 15 << 1 << 1;
    }

    void firstOrder() {
        QFETCH(int, kind);
        Fixture f;
        // By number A1 comes first, by model B2 does.
        f.addComponent(kind, "A1", "Z");
        const int b2 = f.addComponent(kind, "B2", "Y");
        const int a1 = f.db.scalar("select ID from " + f.kind(kind).table + " where IDBG = 'A1'").toInt();
        ComponentList list(f.services, f.kind(kind));
        QFETCH(int, sortOrder);
        // Passes the key that sorts second in the expected order: B2 by number, A1 by model. A
        // list that follows the key therefore lands on row 1.
        list.open(sortOrder == 0 ? b2 : a1, false);
        QCOMPARE(list.sortOrder(), sortOrder);
        QTEST(list.currentRow(), "row");
    }

    void changeInPc_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("refusal"); // empty: the editor opens
        for (int k = 1; k <= 26; ++k) {
            // Most kinds refuse with the processor list's wording. Kinds 3, 6, 7, 11 and 15 open
            // the editor for a component in a PC, and kind 2 uses its own wording, compared
            // exactly including its trailing blanks.
            QString refusal = "Комплектующее исползуется в ПК";
            if (k == 3 || k == 6 || k == 7 || k == 11 || k == 15) refusal.clear();
            if (k == 2) refusal = "Комплектующее включено в ПК  ";
            QTest::newRow(qPrintable(findKind(k)->caption)) << k << refusal;
        }
    }

    void changeInPc() {
        QFETCH(int, kind);
        QFETCH(QString, refusal);
        Fixture f;
        // The component goes into a PC before the list opens, so the row the list starts on is in
        // use.
        f.putIntoPc(kind, f.addComponent(kind, "N1", "M"));
        ComponentList list(f.services, f.kind(kind));
        list.open(1, false);
        bool shown = false;
        // Replaces showing the editor: it records that the editor ran, checks that it got the
        // row's number, and closes it.
        list.setEditorRunner([&](ComponentEdit& e) {
            shown = true;
            QCOMPARE(e.text("IDBG"), QString("N1"));
            e.exit();
        });
        list.change();
        QCOMPARE(shown, refusal.isEmpty());
        if (!refusal.isEmpty()) QCOMPARE(f.dialogs.last(), Message(0, "Внимание!", refusal));
    }

    void deleteInPc_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("check"); // before / after the question, or none
        for (int k = 1; k <= 26; ++k) {
            // Kind 2 refuses before asking, kinds 3 and 15 delete a component even in a PC, and
            // the others ask first and refuse afterwards.
            const char* check = k == 2 ? "before" : (k == 3 || k == 15) ? "none" : "after";
            QTest::newRow(qPrintable(findKind(k)->caption)) << k << QString(check);
        }
    }

    void deleteInPc() {
        QFETCH(int, kind);
        QFETCH(QString, check);
        Fixture f;
        const int id = f.addComponent(kind, "N1", "M");
        f.putIntoPc(kind, id);
        ComponentList list(f.services, f.kind(kind));
        list.open(1, false);
        // Typing a search character first shows whether each path keeps or clears the search text.
        list.typeKey(u'm');
        // Yes is answered in advance, so any question asked lets the deletion go on.
        f.dialogs.answer(app::mrYes);
        list.remove();
        const Message question(3, "Внимание!", "Вы действительно хотите удалить запись?");
        if (check == "before") {
            QCOMPARE(f.dialogs.messages, QList<Message>{Message(0, "Внимание!", "Комплектующее включено в ПК  ")});
            QCOMPARE(list.searchText(), QString("m")); // kept
        } else if (check == "after") {
            QCOMPARE(f.dialogs.messages,
                     (QList<Message>{question, Message(0, "Внимание!", "Комплектующее исползуется в ПК")}));
            QCOMPARE(list.searchText(), QString());
        } else {
            QCOMPARE(f.dialogs.messages, QList<Message>{question});
        }
        // A deletion leaves no row in the table and exactly one archive row for the old ID. A
        // refusal leaves the row and writes no archive row.
        QCOMPARE(f.db.count(f.kind(kind).table), check == "none" ? 0 : 1);
        QCOMPARE(f.archiveRows(QString("IDACTION = 3 and IDOLD = %1").arg(id)), check == "none" ? 1 : 0);
    }

    void failedDeletion_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Message>("message");
        for (int k = 1; k <= 26; ++k) {
            // Starts from the processor list's error dialog and replaces the caption or text for
            // kinds whose dialog differs; kind 4 changes both.
            Message m(1, "Ошибка", "Ошибка удaления"); // Latin a
            if (k == 3 || k == 11 || k == 13) m.caption = "Ошибка!";
            if (k == 4 || k == 5 || k == 6) m.text = "Ошибка удаления";
            if (k == 4) m.caption = "Внимание!";
            if (k == 7) m.text = "Ошибка сохранения";
            QTest::newRow(qPrintable(findKind(k)->caption)) << k << m;
        }
    }

    void failedDeletion() {
        QFETCH(int, kind);
        Fixture f;
        f.addComponent(kind, "N1", "M");
        // Makes writing the archive fail, so the deletion must not stand and the list reopens with
        // its one row.
        f.breakArchive();
        ComponentList list(f.services, f.kind(kind));
        list.open(1, false);
        f.dialogs.answer(app::mrYes);
        list.remove();
        QTEST(f.dialogs.last(), "message");
        QCOMPARE(f.db.count(f.kind(kind).table), 1);
        QCOMPARE(list.statusText(), QString("Запись 1 из 1"));
    }

    void sortAndSearchByShownName_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<QString>("keys");
        QTest::newRow("motherboard by chip") << 2 << 2 << "via";
        QTest::newRow("network card by connector") << 8 << 4 << "bn";
        QTest::newRow("network card by state") << 8 << 6 << "не";
        QTest::newRow("hard disk by size") << 7 << 2 << "2,5";
        QTest::newRow("PC case by power") << 14 << 2 << "at";
    }

    // The list sorts by the name it shows and the search compares that name.
    void sortAndSearchByShownName() {
        QFETCH(int, kind);
        QFETCH(int, sortOrder);
        QFETCH(QString, keys);
        Fixture f;
        // Per kind, the column the shown name comes from, then the value for B2 (the wanted row)
        // and the value for A1. A kind missing here gets empty strings.
        const QHash<int, QStringList> extra{
            {2, {"IDCHIP", "22", "1"}},   // VIA KT133 / Intel 440BX
            {8, {"IDCONNECT", "2", "1"}}, // BNC / RJ-45
            {7, {"SIZEH", "2.5", "40"}},
            {14, {"IDPWR", "1", "2"}}, // AT / ATX
        };
        const QStringList e = extra.value(kind);
        f.addComponent(kind, "A1", "A", e.value(0), e.value(2));
        const int wanted = f.addComponent(kind, "B2", "B", e.value(0), e.value(1));
        // Gives B2 state 2, so typing the start of that state's shown name finds it.
        if (kind == 8) f.db.exec(QString("update SPNET set IDSTATUS = 2 where ID = %1").arg(wanted));
        ComponentList list(f.services, f.kind(kind));
        list.open(1, false);
        list.setSortOrder(sortOrder);
        for (QChar c : keys) list.typeKey(c);
        QCOMPARE(list.currentKey(), wanted);
    }

    // The filters the main window's overview opens a list on: the free rows
    // (in no PC that has a number; a module in no housing) and the rows of a
    // state, 0 standing for those without one. The count agrees with the rows.
    void freeAndStateFilters_data() { kindRows(28); }
    void freeAndStateFilters() {
        QFETCH(int, kind);
        Fixture f;
        const ComponentKind& k = f.kind(kind);
        // PC 1 has a number and PC 2 an empty one, which the free filter treats like no PC at all.
        f.db.exec("insert into SPPCID (ID, IDPC) values (1, 'ПК-1')");
        f.db.exec("insert into SPPCID (ID, IDPC) values (2, '')");
        // For module kinds the place is a housing column, holding housing values, instead of
        // ID_PC.
        const QString place = k.housing ? k.housing->column : QString("ID_PC");
        struct Row {
            const char* number;
            const char* state;
            const char* place;
        };
        // In a PC (a housing); in a PC without a number (nowhere at all); in none.
        const Row rows[] = {{"IN", "1", k.housing ? "7" : "1"},
                            {"NO-NUMBER", "2", k.housing ? "NULL" : "2"},
                            {"NO-STATE", "NULL", "0"},
                            {"FAULTY", "2", "0"}};
        // IDs run from 101. The place and state go in unquoted, so NULL stays a null.
        int id = 100;
        for (const Row& r : rows)
            f.db.exec(QString("insert into %1 (ID, IDBG, MODEL, IDSTATUS, %2) values (%3, '%4', 'M', %5, %6)")
                          .arg(k.table, place)
                          .arg(++id)
                          .arg(r.number, r.state, r.place));
        ComponentList list(f.services, k);
        // Opens on a filter, fetches every part and returns the sorted numbers. If the list's own
        // count differs from the rows fetched, an extra "count n" entry makes the comparison fail.
        const auto shown = [&](int filter, int state) {
            list.openFiltered(filter, state);
            QStringList numbers;
            list.rows().fetchAll();
            for (int r = 0; r < list.rows().fetchedCount(); ++r) numbers << list.rows().at(r).text(u"IDBG");
            numbers.sort();
            if (list.rowCount() != numbers.size()) numbers << QString("count %1").arg(list.rowCount());
            return numbers;
        };
        // Everything but IN is free: NO-NUMBER sits in PC 2, which has an empty number, or in no
        // housing for modules.
        QCOMPARE(shown(ComponentList::filterFree, 0), QStringList({"FAULTY", "NO-NUMBER", "NO-STATE"}));
        QCOMPARE(list.filter(), int(ComponentList::filterFree));
        QCOMPARE(shown(ComponentList::filterState, 2), QStringList({"FAULTY", "NO-NUMBER"}));
        QCOMPARE(list.filterItems().last(), QString("состояние: Неисправен"));
        QCOMPARE(shown(ComponentList::filterState, 1), QStringList({"IN"}));
        // State 0 selects only the row whose state is null.
        QCOMPARE(shown(ComponentList::filterState, 0), QStringList({"NO-STATE"}));
        QCOMPARE(list.filterItems().last(), QString("без состояния"));
        // The drop-down leads back to every row, and the state stays offered.
        list.setFilter(ComponentList::filterAll);
        list.rows().fetchAll();
        QCOMPARE(list.rows().fetchedCount(), 4);
        QCOMPARE(list.filterCodes().last(), int(ComponentList::filterState));
        // A list opened as the menus open it offers no state.
        list.open(0, false);
        QVERIFY(!list.filterCodes().contains(ComponentList::filterState));
        QCOMPARE(list.filter(), int(ComponentList::filterAll));
        QVERIFY(f.dialogs.messages.isEmpty());
    }
};

// Runs every slot of KindsListTest with the given arguments and returns QTest's result, which is
// zero when all tests pass.
int runKindsListTests(int argc, char** argv) {
    KindsListTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_kinds_list.moc"
