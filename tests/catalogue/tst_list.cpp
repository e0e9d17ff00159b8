// The list window's behaviour, on the processor list.

#include "Fixture.h"

#include <QLocale>
#include <QtTest>

using namespace catalogue;
using namespace catalogue::testing;

namespace {

// Tests the component list window on the processor kind (table SPCPU). It covers opening in the
// default order, joined names, the day last seen and the not-found filter from stocktakes, typed
// search, sort changes, new and change through an editor runner, rights, deletion with its archive
// row, selection, history, statistics, printing, export, and fetching page by page. ProcessorList
// is a Fixture that already holds a list on kind 1. addSearchRows adds five processors in a known
// model order, with N4 placed in a PC. One data-driven test, over kinds 1 and 5, checks that
// orders read in parts match a single sorted statement. The other tests open the list, drive it
// through its public calls, and check the current row, search text, recorded dialogs and windows,
// and the database.
struct ProcessorList : Fixture {
    ComponentList list{services, kind(1)};

    QString currentIdbg() {
        const db::Row* r = list.rows().currentRow();
        return r ? r->text(u"IDBG") : QString();
    }
};

// Models sort as Aa1, Ab2, Celeron, Целерон, Цикл.
void addSearchRows(Fixture& f) {
    f.addComponent(1, "N3", "Celeron");
    f.addComponent(1, "N1", "Ab2");
    f.addComponent(1, "N5", "Цикл");
    f.addComponent(1, "N2", "Aa1");
    // N4 goes into PC-77, which the PC-number and Cyrillic searches both land on.
    const int inPc = f.addComponent(1, "N4", "Целерон");
    f.putIntoPc(1, inPc, "PC-77");
}

} // namespace

class ListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Russian locale for all tests, so shown days read as day.month.year and numbers follow
    // Russian conventions.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // One data row per sort order of kinds 1 and 5, tagged with the kind's caption and the order's
    // menu item.
    void everyOrderListsAsOneSortedStatement_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("order");
        for (const int kind : {1, 5})
            for (int o = 0; o < findKind(kind)->sortOrders.size(); ++o)
                QTest::addRow("%s %s", qPrintable(findKind(kind)->caption),
                              qPrintable(findKind(kind)->sortOrders[o].item))
                    << kind << o;
    }

    // Orders by a joined book's column are read in parts; the rows and the
    // sequence of the sorted values are those of the one sorted statement,
    // with the rows that have no value (no PC, a PC number 0, a PC that is
    // gone, no state) first.
    void everyOrderListsAsOneSortedStatement() {
        QFETCH(int, kind);
        QFETCH(int, order);
        Fixture f;
        const QString table = f.kind(kind).table;
        const QStringList models{"Celeron", "Целерон", "athlon", "Ab", "Celeron"};
        // Twelve rows over five models. Rows 1, 5 and 9 go into ПК-19, ПК-15 and ПК-11, then row 5
        // moves to ПК-150. Row 2 gets PC 0 and row 3 a PC ID with no PC row. Rows 0, 3, 6 and 9
        // lose their state, and row 7 gets state 2.
        for (int i = 0; i < 12; ++i) {
            const int id = f.addComponent(kind, QStringLiteral("N%1").arg(i), models[i % models.size()]);
            if (i % 4 == 1) f.putIntoPc(kind, id, QStringLiteral("ПК-%1").arg(20 - i));
            if (i == 5) f.putIntoPc(kind, id, QStringLiteral("ПК-150")); // moved to another PC
            if (i == 2) f.db.exec(QStringLiteral("update %1 set ID_PC = 0 where ID = %2").arg(table).arg(id));
            if (i == 3) f.db.exec(QStringLiteral("update %1 set ID_PC = 9999 where ID = %2").arg(table).arg(id));
            if (i % 3 == 0) f.db.exec(QStringLiteral("update %1 set IDSTATUS = NULL where ID = %2").arg(table).arg(id));
            if (i == 7) f.db.exec(QStringLiteral("update %1 set IDSTATUS = 2 where ID = %2").arg(table).arg(id));
        }
        ComponentList list(f.services, f.kind(kind));
        list.open(0, false);
        list.setSortOrder(order);
        // Reading in parts must raise no error dialog.
        QVERIFY(f.dialogs.messages.isEmpty());
        const QString column = f.kind(kind).sortOrders[order].searchColumn;
        // A joined book's column is read in parts; the list's own columns in one statement.
        const bool own = f.db.scalar(QStringLiteral("select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = '%1' "
                                                    "and RDB$FIELD_NAME = '%2'")
                                         .arg(table.toUpper(), column.toUpper()))
                             .isValid();
        QCOMPARE(list.rows().partCount() > 1, !own);
        QStringList expectedValues, expectedIds;
        {
            db::Transaction tx(f.db.database);
            // The reference is the kind's listSql field with the order appended, run once in its
            // own transaction.
            db::Query q(tx, f.kind(kind).listSql + u'\n' + f.kind(kind).sortOrders[order].orderBy);
            q.exec();
            while (q.next()) {
                expectedValues << q.row().value(column).toString();
                expectedIds << q.row().text(u"ID");
            }
        }
        QStringList values, ids;
        list.rows().fetchAll();
        for (int i = 0; i < list.rows().fetchedCount(); ++i) {
            values << list.rows().at(i).value(column).toString();
            ids << list.rows().at(i).text(u"ID");
        }
        // Values must match in sequence, but IDs only as sets, because rows with equal sort values
        // may come in any order.
        QCOMPARE(values, expectedValues);
        ids.sort();
        expectedIds.sort();
        QCOMPARE(ids, expectedIds);
    }

    void opensByModelAtFirstRow() {
        ProcessorList f;
        addSearchRows(f);
        // N5 (Цикл) sorts last by model. Staying on N2 shows the key is remembered but does not
        // move the list.
        const int key = f.db.scalar("select ID from SPCPU where IDBG = 'N5'").toInt();
        f.list.open(key, false);
        QCOMPARE(f.list.sortOrder(), 1);
        QCOMPARE(f.currentIdbg(), QString("N2")); // the key does not move the list
        QCOMPARE(f.list.statusText(), QString("Запись 1 из 5"));
        QCOMPARE(f.list.rememberedKey(), key);
    }

    void showsJoinedNamesAndKeepsRowsWithoutReferences() {
        ProcessorList f;
        // Extra columns and their values are passed as comma-separated lists: frequency 1200 and
        // socket 3, which shows as Socket 370.
        const int id = f.addComponent(1, "N1", "Celeron", "FRC, IDSOCKET", "1200, 3");
        f.putIntoPc(1, id, "PC-5");
        // A raw row with no frequency, socket or state and ID_PC 0 must still be listed, with
        // empty cells for the missing references.
        f.db.exec("insert into SPCPU (ID, IDBG, MODEL, ID_PC) values (900, 'N2', 'Duron', 0)");
        f.list.open(1, false);
        const app::RowSetModel* m = f.list.model();
        QCOMPARE(m->rowCount(), 2);
        QStringList titles;
        for (int c = 0; c < m->columnCount(); ++c) titles << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles,
                 QStringList({"Номер ", "Модель", "Частота ", "Подключение", "Состояние", "Номер ПК", "Видели"}));
        QStringList first, second;
        for (int c = 0; c < m->columnCount(); ++c) {
            first << m->data(m->index(0, c)).toString();
            second << m->data(m->index(1, c)).toString();
        }
        QCOMPARE(first, QStringList({"N1", "Celeron", "1200", "Socket 370", "Исправен", "PC-5", ""}));
        QCOMPARE(second, QStringList({"N2", "Duron", "", "", "", "", ""}));
    }

    void lastSeenAndNotFound_data() {
        QTest::addColumn<int>("kind");
        // A kind whose query the kinds table builds, and a network kind with
        // a query of its own.
        QTest::newRow("processor") << 1;
        QTest::newRow("hub") << 27;
    }

    // The day a stocktake last found each row, and the rows the last
    // finished stocktake that listed them did not find: N1 missing at the
    // last one, N2 missing once and found at a later one, N3 found but kept
    // elsewhere, N4 missing at a stocktake not finished yet, N5 missing and
    // seen only as a row of another kind with the same ID.
    void lastSeenAndNotFound() {
        QFETCH(int, kind);
        Fixture f;
        const ComponentKind& k = f.kind(kind);
        // The next kind code gives lines and sightings of another kind that shares ID 5 with N5.
        const int other = kind + 1;
        for (int id = 1; id <= 5; ++id)
            f.db.exec(QString("insert into %1 (ID, IDBG, MODEL, IDSTATUS) values (%2, 'N%2', 'M%2', 1)")
                          .arg(k.table)
                          .arg(id));
        // Stocktakes 1 and 2 are finished, 2 the later one. Stocktake 3 has no finish.
        f.db.exec("insert into PC_STOCKTAKE (ID, STARTED, FINISHED, PLACE_KIND) values "
                  "(1, '2004-01-10', '2004-01-10', 0)");
        f.db.exec("insert into PC_STOCKTAKE (ID, STARTED, FINISHED, PLACE_KIND) values "
                  "(2, '2004-02-10', '2004-02-11', 0)");
        f.db.exec("insert into PC_STOCKTAKE (ID, STARTED, PLACE_KIND) values (3, '2004-03-01', 0)");
        // Adds a stocktake line. Here RESULT 1 marks a row found, 0 not found and 2 found
        // elsewhere.
        const auto line = [&](int stocktake, int lineKind, int id, int result) {
            f.db.exec(QString("insert into PC_STOCKTAKE_LINE (STOCKTAKE_ID, CODE, KIND, ITEM_ID, RESULT) values "
                              "(%1, '%2-%3', %2, %3, %4)")
                          .arg(stocktake)
                          .arg(lineKind)
                          .arg(id)
                          .arg(result));
        };
        // Records the day stocktake 2 saw a row of the given kind. The Видели column shows these
        // days.
        const auto lastSeen = [&](int seenKind, int id, const QString& day) {
            f.db.exec(QString("insert into PC_LAST_SEEN (KIND, ID, SEEN, STOCKTAKE_ID) values (%1, %2, '%3', 2)")
                          .arg(seenKind)
                          .arg(id)
                          .arg(day));
        };
        line(1, kind, 1, 1);
        line(2, kind, 1, 0);
        line(1, kind, 2, 0);
        line(2, kind, 2, 1);
        line(2, kind, 3, 2);
        line(3, kind, 4, 0);
        line(2, other, 5, 0);
        // Only N2 and N3 get a day for the tested kind. N5's day belongs to the other kind and
        // must not appear.
        lastSeen(kind, 2, "2004-02-11");
        lastSeen(kind, 3, "2004-02-10");
        lastSeen(other, 5, "2004-02-11");

        ComponentList list(f.services, k);
        list.open(0, false);
        app::RowSetModel& model = *list.model();
        // Видели is the grid's last column.
        const int column = model.columnCount() - 1;
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), QString("Видели"));
        const auto seen = [&] {
            QStringList days;
            for (int r = 0; r < model.rowCount(); ++r)
                if (const QString day = model.index(r, column).data().toString(); !day.isEmpty())
                    days << model.index(r, 0).data().toString() + " " + day;
            days.sort();
            return days;
        };
        const auto shown = [&] {
            QStringList numbers;
            for (int r = 0; r < model.rowCount(); ++r) numbers << model.index(r, 0).data().toString();
            return numbers;
        };
        const QStringList days{"N2 11.02.2004", "N3 10.02.2004"};
        QCOMPARE(seen(), days);
        // An order by a joined book is read in parts, the day with the rows.
        int byState = -1;
        for (int o = 0; o < k.sortOrders.size(); ++o)
            if (k.sortOrders[o].searchColumn == "STATE") byState = o;
        list.setSortOrder(byState);
        QVERIFY(list.rows().partCount() > 1);
        QCOMPARE(shown().size(), 5);
        QCOMPARE(seen(), days);

        QVERIFY(list.filterItems().contains("не найдены при инвентаризации"));
        // Only N1 is missing at the last finished stocktake that listed it. N4's line lies in the
        // unfinished stocktake 3 and N5's under the other kind.
        list.setFilter(ComponentList::filterNotFound);
        QCOMPARE(shown(), QStringList{"N1"});
        QCOMPARE(list.rowCount(), 1);
        list.hide();
        // Reopening straight on the filter, after hiding, gives the same single row.
        list.openFiltered(ComponentList::filterNotFound);
        QCOMPARE(list.filter(), int(ComponentList::filterNotFound));
        QCOMPARE(shown(), QStringList{"N1"});
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // A database without stocktakes shows no day, neither offers nor opens
    // on the rows not found, and still reads an order by a book in parts.
    void notFoundNeedsTheStocktakeTables() {
        ProcessorList f;
        addSearchRows(f);
        // With all three stocktake tables gone, the database has no stocktakes at all.
        for (const char* table : {"PC_LAST_SEEN", "PC_STOCKTAKE_LINE", "PC_STOCKTAKE"})
            f.db.exec(QString("drop table %1").arg(table));
        // Asking for the not-found filter falls back to all rows, whether on opening or later
        // through setFilter.
        f.list.openFiltered(ComponentList::filterNotFound);
        QCOMPARE(f.list.filter(), int(ComponentList::filterAll));
        QVERIFY(!f.list.filterCodes().contains(ComponentList::filterNotFound));
        QVERIFY(!f.list.filterItems().contains("не найдены при инвентаризации"));
        f.list.setFilter(ComponentList::filterNotFound);
        QCOMPARE(f.list.filter(), int(ComponentList::filterAll));
        f.list.setSortOrder(5); // by state
        QVERIFY(f.list.rows().partCount() > 1);
        const app::RowSetModel* m = f.list.model();
        QCOMPARE(m->rowCount(), 5);
        QCOMPARE(m->headerData(m->columnCount() - 1, Qt::Horizontal).toString(), QString("Видели"));
        // Every row shows an empty day, while the column itself stays in the grid.
        for (int r = 0; r < m->rowCount(); ++r) QVERIFY(m->index(r, m->columnCount() - 1).data().toString().isEmpty());
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    void emptyList() {
        ProcessorList f;
        f.list.open(1, false);
        QCOMPARE(f.list.statusText(), QString("Нет записей"));
        const QString sql = f.list.rows().sql();
        // Changing the order of an empty list records it without rebuilding the statement.
        f.list.setSortOrder(3);
        QCOMPARE(f.list.sortOrder(), 3);
        QCOMPARE(f.list.rows().sql(), sql); // an empty list is not rebuilt
        // Delete, history and statistics do nothing on an empty list: no question, no window and
        // no archive row.
        f.dialogs.answer(app::mrYes);
        f.list.remove();
        f.list.history();
        f.list.statistics();
        QVERIFY(f.dialogs.messages.isEmpty());
        QVERIFY(f.windows.histories.isEmpty() && f.windows.statistics.isEmpty());
        QCOMPARE(f.archiveRows(), 0);
    }

    void search_data() {
        QTest::addColumn<QString>("keys"); // "\b" is Backspace
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("idbg");
        // The search matches from the start of the sort column's value: "ab" finds Ab2 (N1), and
        // Backspace back to "a" returns to Aa1 (N2), the first match.
        QTest::newRow("a then b") << "ab" << 1 << "ab"
                                  << "N1";
        QTest::newRow("ab then Backspace") << "ab\b" << 1 << "a"
                                           << "N2";
        QTest::newRow("Backspace on empty") << "\b" << 1 << ""
                                            << "N2";
        // Cyrillic keys match in any case, and "ц" passes the Latin rows to Целерон. Ё is not
        // taken, so the text stays empty and the row stays put.
        QTest::newRow("Cyrillic, any case") << "цЕЛ" << 1 << "цЕЛ"
                                            << "N4";
        QTest::newRow("Cyrillic after Latin row") << "ц" << 1 << "ц"
                                                  << "N4";
        QTest::newRow("Ё is not searched") << "Ёё" << 1 << ""
                                           << "N2";
        // Keys other than letters, digits, blank, comma, hyphen and full stop are dropped. A key
        // that leaves no match stays in the text while the row stays where it was.
        QTest::newRow("other keys ignored") << "c!?*" << 1 << "c"
                                            << "N3";
        QTest::newRow("no match keeps the row") << "cz" << 1 << "cz"
                                                << "N3";
        QTest::newRow("digits, blank, comma, hyphen, stop") << "1 ,-." << 1 << "1 ,-."
                                                            << "N2";
        // Order 0 searches the number and order 4 the PC number, where N4's PC-77 matches "pc-7".
        QTest::newRow("by number") << "n4" << 0 << "n4"
                                   << "N4";
        QTest::newRow("by PC number") << "pc-7" << 4 << "pc-7"
                                      << "N4";
    }

    void search() {
        QFETCH(QString, keys);
        QFETCH(int, sortOrder);
        ProcessorList f;
        addSearchRows(f);
        f.list.open(1, false);
        // The list opens by model, order 1, so only other orders need setting.
        if (sortOrder != 1) f.list.setSortOrder(sortOrder);
        for (QChar c : keys) {
            if (c == u'\b')
                f.list.backspace();
            else
                f.list.typeKey(c);
        }
        QTEST(f.list.searchText(), "text");
        QTEST(f.currentIdbg(), "idbg");
    }

    void sortOrderKeepsRowAndClearsSearch() {
        ProcessorList f;
        addSearchRows(f);
        f.list.open(1, false);
        f.list.typeKey(u'ц');
        QCOMPARE(f.currentIdbg(), QString("N4"));
        // Switching to number order keeps N4 current, now at row 3 of N1 to N5, and clears the
        // search text.
        f.list.setSortOrder(0);
        QCOMPARE(f.list.sortOrder(), 0);
        QVERIFY(f.list.rows().sql().endsWith("ORDER BY Idbg"));
        QCOMPARE(f.currentIdbg(), QString("N4"));
        QCOMPARE(f.list.currentRow(), 3);
        QCOMPARE(f.list.searchText(), QString());
    }

    void rememberedKey_data() {
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("idbg");
        // A saved new row becomes current. Cancelling, a refused save or any change returns to N3,
        // the row current before.
        QTest::newRow("New saved") << false << true << "NEW";
        QTest::newRow("New cancelled") << false << false << "N3";
        QTest::newRow("New refused by a check, then cancelled") << false << false << "N3";
        QTest::newRow("Change saved") << true << true << "N3";
        QTest::newRow("Change left unsaved") << true << false << "N3";
    }

    void rememberedKey() {
        QFETCH(bool, change);
        QFETCH(bool, save);
        ProcessorList f;
        addSearchRows(f);
        f.list.open(1, false);
        f.list.typeKey(u'c'); // current row: N3 Celeron, the third one
        QCOMPARE(f.currentIdbg(), QString("N3"));
        // The refused case is told apart by its data tag. It leaves frequency, socket and state
        // unfilled and still calls save.
        const bool refused = QByteArray(QTest::currentDataTag()).contains("refused");
        f.list.setEditorRunner([&](ComponentEdit& e) {
            if (change) {
                e.setText("MODEL", "Celeron D");
            } else {
                fill(e, "IDBG", "NEW");
                // This model sorts before every other, so ending on NEW shows the list followed
                // the new key, not the old position.
                fill(e, "MODEL", "0 first by model");
                if (!refused) {
                    fill(e, "FRC");
                    fill(e, "IDSOCKET");
                    fill(e, "IDSTATUS");
                }
            }
            if (save || refused) e.save();
            e.escape();
            // Exit is called only if escape did not already finish the editor.
            if (!e.isFinished()) e.exit();
        });
        if (change)
            f.list.change();
        else
            f.list.addNew();
        QTEST(f.currentIdbg(), "idbg");
        QCOMPARE(f.list.searchText(), QString("c")); // New and Change keep the search text
    }

    void guestIsRefusedChanges() {
        ProcessorList f;
        f.addComponent(1, "N1", "Celeron");
        // With rights value 3, add, change and delete each give one refusal, while history and
        // selection still work.
        f.session.CurrentRights = 3;
        f.list.open(1, true);
        bool editorShown = false;
        f.list.setEditorRunner([&](ComponentEdit&) { editorShown = true; });
        // Yes is answered in advance, so the delete is stopped by rights and not by the question.
        f.dialogs.answer(app::mrYes);
        f.list.addNew();
        f.list.change();
        f.list.remove();
        QCOMPARE(f.dialogs.messages.size(), 3);
        for (const Message& m : f.dialogs.messages) QCOMPARE(m, Message(0, "Внимание!", "Нет прав доступа"));
        QVERIFY(!editorShown);
        QCOMPARE(f.db.count("SPCPU"), 1);
        f.list.history();
        QCOMPARE(f.windows.histories.size(), 1);
        f.list.select();
        QCOMPARE(f.list.result(), int(ComponentList::resultChosen));
    }

    void changeOfComponentInPcRefused() {
        ProcessorList f;
        f.putIntoPc(1, f.addComponent(1, "N1", "Celeron"));
        f.list.open(1, false);
        bool editorShown = false;
        f.list.setEditorRunner([&](ComponentEdit&) { editorShown = true; });
        f.list.change();
        QCOMPARE(f.dialogs.last(), Message(0, "Внимание!", "Комплектующее исползуется в ПК"));
        QVERIFY(!editorShown);
    }

    void inUseOnlyWithPcNumber_data() {
        QTest::addColumn<QString>("pcRow");
        QTest::newRow("no PC row") << "";
        QTest::newRow("PC with empty number") << "insert into SPPCID (ID, IDPC) values (50, '')";
        QTest::newRow("PC with NULL number") << "insert into SPPCID (ID, IDPC) values (50, NULL)";
    }

    // A component whose ID_PC points to no PC row, or to a PC with an empty or null number, is not
    // in use and may be chosen.
    void inUseOnlyWithPcNumber() {
        QFETCH(QString, pcRow);
        ProcessorList f;
        const int id = f.addComponent(1, "N1", "Celeron");
        if (!pcRow.isEmpty()) f.db.exec(pcRow);
        f.db.exec(QString("update SPCPU set ID_PC = 50 where ID = %1").arg(id));
        f.list.open(0, true);
        QVERIFY(!f.list.currentInUse());
        f.list.select();
        QCOMPARE(f.list.chosen(), (app::TSelect{id, "N1"}));
    }

    void deleteWritesArchiveRow() {
        ProcessorList f;
        f.addComponent(1, "N0", "Athlon");
        const int id = f.addComponent(1, "N1", "Celeron", "FRC, IDSOCKET", "1200, 3");
        f.list.open(1, false);
        // Searching "n1" in number order moves to N1, the second row. This shows the archive
        // records the current row, not the first.
        f.list.setSortOrder(0);
        f.list.typeKey(u'n');
        f.list.typeKey(u'1');
        f.dialogs.answer(app::mrYes);
        f.list.remove();
        QCOMPARE(f.dialogs.messages.first(), Message(3, "Внимание!", "Вы действительно хотите удалить запись?"));
        QCOMPARE(f.db.count("SPCPU", QString("ID = %1").arg(id)), 0);
        QCOMPARE(f.archiveRows(), 1);
        // The archive row carries the old ID, the number, the state, the action and the fixture's
        // user name.
        const QString where = QString("IDOLD = %1 and IDARHIVPK = 0 and CODE = 3 and SID = 'N1' and IDSTATUS = 1 "
                                      "and IDACTION = 3 and USERNAME = 'tester'")
                                  .arg(id);
        QCOMPARE(f.archiveRows(where), 1);
        // The model info joins the model, the frequency with its unit, and the socket in brackets.
        QCOMPARE(f.db.scalar("select MODELINFO from ARHIVKPK").toString(), QString("Celeron 1200Мгц [Socket 370]"));
        // The archive time comes from the fixture's clock, not from the server.
        QCOMPARE(f.db.scalar("select DATAIN from ARHIVKPK").toDateTime(), f.clock.at);
        QCOMPARE(f.list.currentRow(), 0); // reopened at the first row
        QCOMPARE(f.list.searchText(), QString());
    }

    void deleteDeclinedOrRefused_data() {
        QTest::addColumn<bool>("inPc");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("messages");
        // Answering no, or closing the dialog any other way, ends after the question. A row in a
        // PC gets the question and then the refusal.
        QTest::newRow("answered Нет") << false << int(app::mrNo) << 1;
        QTest::newRow("dialog left otherwise") << false << 0 << 1;
        QTest::newRow("in a PC") << true << int(app::mrYes) << 2;
    }

    void deleteDeclinedOrRefused() {
        QFETCH(bool, inPc);
        QFETCH(int, answer);
        ProcessorList f;
        const int id = f.addComponent(1, "N1", "Celeron");
        if (inPc) f.putIntoPc(1, id);
        f.list.open(1, false);
        f.list.typeKey(u'c');
        f.dialogs.answer(answer);
        f.list.remove();
        QTEST(int(f.dialogs.messages.size()), "messages");
        if (inPc) QCOMPARE(f.dialogs.last(), Message(0, "Внимание!", "Комплектующее исползуется в ПК"));
        QCOMPARE(f.db.count("SPCPU"), 1);
        QCOMPARE(f.archiveRows(), 0);
        // Every path clears the search text, even when nothing is deleted.
        QCOMPARE(f.list.searchText(), QString());
    }

    void failedDeleteIsUndoneAsAWhole() {
        ProcessorList f;
        f.addComponent(1, "N1", "Celeron");
        f.addComponent(1, "N2", "Duron");
        // With the archive broken, the delete and its archive write are undone together: both rows
        // stay, there is no archive row, and the list reopens.
        f.breakArchive();
        f.list.open(1, false);
        f.dialogs.answer(app::mrYes);
        f.list.remove();
        QCOMPARE(f.dialogs.last(), Message(1, "Ошибка", "Ошибка удaления"));
        QCOMPARE(f.db.count("SPCPU"), 2);
        QCOMPARE(f.archiveRows(), 0);
        QCOMPARE(f.list.statusText(), QString("Запись 1 из 2")); // reopened and usable
    }

    void select_data() {
        QTest::addColumn<bool>("selectionMode");
        QTest::addColumn<bool>("inPc");
        QTest::addColumn<bool>("empty");
        QTest::newRow("chosen") << true << false << false;
        QTest::newRow("in a PC: refused, stays open") << true << true << false;
        QTest::newRow("browse mode: Enter does nothing") << false << false << false;
        QTest::newRow("empty list: nothing chosen") << true << false << true;
    }

    void select() {
        QFETCH(bool, selectionMode);
        QFETCH(bool, inPc);
        QFETCH(bool, empty);
        ProcessorList f;
        int id = 0;
        if (!empty) id = f.addComponent(1, "N1", "Celeron");
        if (inPc) f.putIntoPc(1, id);
        // Key 0 opens at the first row; selectionMode decides whether Enter chooses.
        f.list.open(0, selectionMode);
        f.list.select();
        if (inPc) {
            // Choosing a component in a PC is refused with the other wording, and the list stays
            // open on its row.
            QCOMPARE(f.dialogs.last(), Message(0, "Внимание!", "Комплектующее включено в ПК  "));
            QVERIFY(!f.list.isFinished());
            QCOMPARE(f.list.statusText(), QString("Запись 1 из 1"));
        } else if (!selectionMode) {
            QVERIFY(!f.list.isFinished());
        } else {
            QCOMPARE(f.list.result(), int(ComponentList::resultChosen));
            // An empty list still finishes as chosen, with an empty selection.
            QCOMPARE(f.list.chosen(), empty ? app::TSelect{} : (app::TSelect{id, "N1"}));
        }
    }

    void historyAndStatisticsReopenAtRow() {
        ProcessorList f;
        addSearchRows(f);
        f.list.open(1, false);
        f.list.typeKey(u'c');
        const int id = f.list.currentKey();
        f.list.history();
        f.list.statistics();
        // History opens once with the current row's ID, statistics once, and neither moves the
        // current row.
        QCOMPARE(f.windows.histories, (QList<QPair<int, int>>{{id, 3}}));
        QCOMPARE(f.windows.statistics, QList<int>{1});
        QCOMPARE(f.list.currentKey(), id);
    }

    // The print command names the kind's window to the print port; the CSV
    // export hands it the rows the grid shows and the caption the file is
    // named after. Neither moves the list.
    void printAndExportGoThroughThePort() {
        ProcessorList f;
        addSearchRows(f);
        f.list.open(1, false);
        f.list.typeKey(u'c');
        const int id = f.list.currentKey();

        f.list.print();
        f.list.exportCsv(f.list.caption());

        // The port gets the window's name, the caption and the list's own row set, compared by
        // address.
        QCOMPARE(f.printing.lists,
                 (QList<app::testing::RecordingPrinting::PrintedList>{{"TfmSpCPU", "Процессор", &f.list.rows()}}));
        QCOMPARE(f.printing.csvExports, QList<const QAbstractItemModel*>{f.list.model()});
        QCOMPARE(f.printing.csvCaptions, QStringList{"Процессор"});
        QCOMPARE(f.list.currentKey(), id);
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // Exit finishes the list with resultExit and an empty choice, even in selection mode.
    void exitGivesResultTwo() {
        ProcessorList f;
        f.list.open(1, true);
        f.list.exit();
        QVERIFY(f.list.isFinished());
        QCOMPARE(f.list.result(), int(ComponentList::resultExit));
        QVERIFY(f.list.chosen().isEmpty());
    }

    void fetchesPageByPage() {
        ProcessorList f;
        // Inserts 350 rows on the server in one block: N0000 to N0349, with models M0000 to M0349
        // and no PC.
        f.execRaw("execute block as declare i integer = 0; begin while (i < 350) do begin "
                  "insert into SPCPU (ID, IDBG, MODEL, ID_PC) values (:i + 1, 'N' || lpad(:i, 4, '0'), "
                  "'M' || lpad(:i, 4, '0'), 0); i = i + 1; end end");
        f.list.open(1, false);
        // The count and status cover the whole result, while the model holds only the first page.
        QCOMPARE(f.list.rowCount(), 350);
        QCOMPARE(f.list.statusText(), QString("Запись 1 из 350"));
        app::RowSetModel* m = f.list.model();
        QCOMPARE(m->rowCount(), f.list.rows().pageSize());
        QVERIFY(m->canFetchMore({}));
        m->fetchMore({});
        QCOMPARE(m->rowCount(), 2 * f.list.rows().pageSize());
        // Typing m0349 in model order searches to the last row, fetching the remaining pages on
        // the way.
        for (QChar c : QString("m0349")) f.list.typeKey(c);
        QCOMPARE(f.list.currentRow(), 349); // the search fetched on as it passed
        QCOMPARE(m->rowCount(), 350);
        QVERIFY(!m->canFetchMore({}));
    }
};

// Runs every slot of ListTest with the given arguments and returns QTest's result, which is zero
// when all tests pass.
int runListTests(int argc, char** argv) {
    ListTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_list.moc"
