// The PC list on the embedded database: its query, filters, orders and
// search, the snapshot tabs, the rights refusal and the end of a PC.

#include "PcListFixture.h"

#include "pcreg/PcDataEdit.h"
#include "pcreg/PcList.h"

#include "app/SessionState.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace pcreg;
using namespace pcreg::testing;

namespace {

// Tests the PC list against a PcFixture, which bundles an embedded database, recorded dialogs, a
// print port, a window recorder and a settable clock, usually filled by sampleRegister. Each slot
// builds its own fixture and PcList, so no state is shared between tests. The usual order is:
// construct the list on f.services, install any editor runners, open it with a rights level, make
// a PC current with goTo, then run a command. Helpers read rows through list.rows() and snapshot
// tabs through their models. Checks look at dialog messages, print requests and table counts. This
// constant is the warning text expected whenever a guest tries a change.
const QString kNoRights = QStringLiteral("Вы не имеете прав для выполнения этого действия.");

// Values expected as the third entry of the component-list request opened from the inner tab
// (processor) and the attached tab (monitor).
constexpr int kKindCpu = 1, kKindMonitor = 6;
// Returns one column of every row of the list, IDPC by default. fetchAll runs first because the
// list reads its rows in pages, so fetchedCount alone could miss rows. A closed row set gives an
// empty list and is left untouched.
QStringList listed(PcList& list, const QString& column = QStringLiteral("IDPC")) {
    QStringList out;
    if (!list.rows().isOpen()) return out;
    list.rows().fetchAll();
    for (int i = 0; i < list.rows().fetchedCount(); ++i) out << list.rows().at(i).text(column);
    return out;
}

// IDPC of the current row, or an empty string when there is no current row.
QString current(const PcList& list) {
    const db::Row* row = list.rows().currentRow();
    return row ? row->text(u"IDPC") : QString();
}

// Finds the row whose IDPC equals the number; locate gives a negative index when nothing matches,
// which fails the check with the number as the message. The current row moves only after a
// successful match.
void goTo(PcList& list, const QString& number) {
    const int row = list.rows().locate(u"IDPC", number);
    QVERIFY2(row >= 0, qPrintable(number));
    list.setCurrentRow(row);
}

// Text of one named column for every row of a snapshot tab's model. The column index is found by
// scanning the model's column list, and the last match wins.
QStringList snapshotColumn(PcList& list, int tab, const QString& column) {
    QStringList out;
    const app::RowSetModel* model = list.snapshotModel(tab);
    int c = -1;
    for (int i = 0; i < model->columns().size(); ++i)
        if (model->columns()[i].column == column) c = i;
    for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, c).data().toString();
    return out;
}

} // namespace

// One slot per behaviour of PcList; each slot named with _data feeds rows to the slot of the same
// name without the suffix.
class PcListTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The sample register holds four PCs but five rows are shown, because ПК-001 has two memory
    // modules. The status text counts rows, not PCs. Both snapshot tabs are offered once the list
    // has rows.
    void listsEveryPcWithPlaceAndParts() {
        PcFixture f;
        sampleRegister(f);
        PcList list(f.services);
        list.open(2);
        // Two memory modules: ПК-001 twice.
        QCOMPARE(listed(list), QStringList({"ПК-001", "ПК-001", "ПК-002", "ПК-003", "ПК-№7"}));
        QCOMPARE(list.statusText(), QString("Запись 1 из 5"));
        QVERIFY(list.tabVisible(PcList::tabInner) && list.tabVisible(PcList::tabAttached));

        goTo(list, "ПК-003"); // no location: every place column empty
        const db::Row* row = list.rows().currentRow();
        for (const char* c : {"CEH", "UCH", "NAMEBL", "ROOM", "PRIMECH"})
            QVERIFY2(row->text(QString::fromLatin1(c)).isEmpty(), c);
        // ПК-003 is at row index 3 of the default order, which the status shows as record 4.
        QCOMPARE(list.statusText(), QString("Запись 4 из 5"));

        goTo(list, "ПК-001");
        // Processor and video come out as model and value joined by ", ". Only the prefix of the
        // memory text is checked, because ПК-001 has two modules.
        const PcList::Parts parts = list.currentParts();
        QCOMPARE(parts.processor, QString("Celeron, 1200"));
        QCOMPARE(parts.board, QString("P3V4X"));
        QVERIFY(parts.memory.startsWith("DIMM, "));
        QCOMPARE(parts.video, QString("Riva, 32"));
        QCOMPARE(parts.monitor, QString("Samsung"));
    }

    // A long list shows its first page at once; the rest comes in while the
    // window is idle, and a search does not wait for it.
    void longListComesInWhileIdle() {
        // Inserts 350 PCs numbered ПК-001 to ПК-350; lpad pads each number to three digits, so
        // text order equals numeric order.
        PcFixture f;
        f.execRaw("execute block as declare i integer = 1; begin while (i <= 350) do begin "
                  "insert into SPPCID (ID, IDPC, IDPCTYPE) values (:i, 'ПК-' || lpad(:i, 3, '0'), 1); "
                  "i = i + 1; end end");
        PcList list(f.services);
        list.open(2);
        // open returns after the first page, so not all 350 rows are fetched yet.
        QVERIFY(list.rows().fetchedCount() < 350);
        // The lowercase text still finds ПК-340, beyond the fetched page: the search reads ahead
        // without waiting for idle fetching.
        for (QChar c : QString("пк-34")) list.typeKey(c);
        QCOMPARE(current(list), QString("ПК-340"));
        // Each added key narrows the same search: "пк-349" moves from ПК-340 to ПК-349.
        list.typeKey(QChar(u'9'));
        QCOMPARE(current(list), QString("ПК-349"));
        // Hiding and reopening starts a fresh read; QTRY_COMPARE keeps processing events until
        // idle fetching has reached all 350 rows.
        list.hide();
        list.open(2);
        QTRY_COMPARE(list.statusText(), QString("Запись 1 из 350"));
        list.hide(); // a closed list reads no more
        // Gives any pending idle fetch a chance to run; the closed list must still report no
        // records.
        QCoreApplication::processEvents();
        QCOMPARE(list.statusText(), QString("Нет записей"));
    }

    // With no PCs there are no tabs, adding stays allowed and commands on the current PC do not.
    // Only "все записи" is offered, so asking for the department filter leaves the mode at all
    // records.
    void emptyRegister() {
        PcFixture f;
        PcList list(f.services);
        list.open(2);
        QCOMPARE(list.statusText(), QString("Нет записей"));
        QVERIFY(!list.tabVisible(PcList::tabInner));
        QVERIFY(!list.tabVisible(PcList::tabAttached));
        QVERIFY(list.canAdd());
        QVERIFY(!list.canUseCurrent());
        QCOMPARE(list.filterItems(), QStringList{"все записи"});
        list.setFilterMode(PcList::filterDepartment); // not offered
        QCOMPARE(list.filterMode(), int(PcList::filterAll));

        // The answer Yes is preset so a confirmation could not be what stops them; remove,
        // write-off and location editing still show no message at all.
        f.dialogs.answer(app::mrYes);
        list.remove();
        list.writeOff();
        list.editLocation();
        QVERIFY(f.dialogs.messages.isEmpty());
        // Only the print check speaks up when there is nothing to print.
        list.printCheck();
        QCOMPARE(f.dialogs.last(), Message(app::mkInformation, "Внимание!", "Нет данных для печати ."));
    }

    // Counterpart of the empty register: with rows present, the print check shows nothing.
    void printCheckIsQuietWithRows() {
        PcFixture f;
        sampleRegister(f);
        PcList list(f.services);
        list.open(2);
        list.printCheck();
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // A report of the print menu gets the current PC and the filter in use.
    void printReportTakesCurrentPcAndFilter() {
        // Mode 2 is the section filter. The filter takes its value from the current PC and then
        // requeries, so the PC is made current again before reading its key.
        PcFixture f;
        sampleRegister(f);
        PcList list(f.services);
        list.open(2);
        goTo(list, "ПК-002");
        list.setFilterMode(2);
        goTo(list, "ПК-002");
        const int pc = list.currentKey();
        list.printReport(0);
        QCOMPARE(f.printing.pcReports.size(), 1);
        const app::PcReportRequest& request = f.printing.pcReports.first();
        QCOMPARE(request.pc, pc);
        QCOMPARE(request.filterMode, 2);
        // The filter value passed to the report is the section (UCH) of the current row.
        QCOMPARE(request.filterValue, list.rows().currentRow()->text(u"UCH"));
        // Printing also remembers the printed PC's key.
        QCOMPARE(list.rememberedKey(), pc);
    }

    // "Печать этикеток": a PC's label has its number and its type, for the
    // rows shown under the filter in use; the request goes to the print port.
    void labelsTakeShownPcs() {
        // The section filter is applied first; the check below shows that its few rows are already
        // all fetched, so fetchedCount is the full shown set.
        PcFixture f;
        sampleRegister(f);
        PcList list(f.services);
        list.open(2);
        list.setFilterMode(2);
        const int shown = list.rows().fetchedCount();
        QVERIFY(shown > 0 && list.rows().allFetched());
        list.printLabels(list.caption(), {});
        QCOMPARE(f.printing.labelSheets.size(), 1);
        const app::LabelRequest& sheet = f.printing.labelSheets.first();
        QCOMPARE(sheet.caption, list.caption());
        QCOMPARE(sheet.labels.size(), shown);
        // One label per shown row, in row order: the trimmed number and the trimmed type name.
        for (int i = 0; i < shown; ++i)
            QCOMPARE(sheet.labels[i], (app::Label{list.rows().value(i, u"IDPC").toString().trimmed(),
                                                  list.rows().value(i, u"NAMETYPE").toString().trimmed()}));
        // The second field of a label, model, must carry the type text.
        QVERIFY(!sheet.labels.first().model.isEmpty());
    }

    // Each row ties a menu index to the item's name, caption, report kind and template file.
    void reportMenu_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("templateName");
        QTest::newRow("card") << 0 << "mmPKKPK"
                              << "Выбранный компьютер и комплектующие" << int(app::PcReport::Card) << "pcpic.rtf";
        QTest::newRow("selection") << 1 << "mmtekpc"
                                   << "Выбранные компьютеры и комплектующие" << int(app::PcReport::Selection)
                                   << "allpcpic.rtf";
        QTest::newRow("placement") << 2 << "mmPerPK"
                                   << "Размещение компьютеров" << int(app::PcReport::Placement) << "perpcpic.rtf";
        QTest::newRow("full list") << 3 << "mmPerPKKPK"
                                   << "Перечень всех компьютеров и комплектующих" << int(app::PcReport::FullList)
                                   << "allpcpic.rtf";
        QTest::newRow("short list") << 4 << "mmKrPerPK"
                                    << "Краткий перечень всех компьютеров" << int(app::PcReport::ShortList)
                                    << "allpcpic.rtf";
    }
    // Each item of the menu "Печать" reaches its report with its template,
    // for the current PC and the filter in use.
    void reportMenu() {
        QFETCH(int, item);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, report);
        QFETCH(QString, templateName);
        // The menu has exactly five items; index and name must agree for the report to be the
        // right one.
        QCOMPARE(PcList::reportMenu().size(), 5);
        QCOMPARE(PcList::reportMenu()[item].name, name);
        QCOMPARE(PcList::reportMenu()[item].caption, caption);
        PcFixture f;
        sampleRegister(f);
        PcList list(f.services);
        list.open(2);
        // ПК-002 is made current before and after the department filter, because filtering
        // requeries the rows.
        goTo(list, "ПК-002");
        list.setFilterMode(PcList::filterDepartment);
        goTo(list, "ПК-002");
        const int pc = list.currentKey();

        list.printReport(item);

        const QList<app::PcReportRequest> expected{
            {app::PcReport(report), templateName, pc, PcList::filterDepartment, "ЦЕХ-2"}};
        QCOMPARE(f.printing.pcReports, expected);
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // Without a PC to print nothing reaches the port.
    void reportOfAnEmptyRegister() {
        // An empty register answers the report command with the no-data notice and sends no
        // request.
        PcFixture f;
        PcList list(f.services);
        list.open(2);
        list.printReport(0);
        QCOMPARE(f.dialogs.messages,
                 QList<Message>{Message(app::mkInformation, "Внимание!", "Нет данных для печати .")});
        QVERIFY(f.printing.pcReports.isEmpty());
    }

    // from is the PC made current before filtering; modes are applied in order, and expected is
    // the resulting IDPC column. Mode 1 is department, 2 section, 3 building and 0 all records.
    void filters_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QList<int>>("modes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("department") << "ПК-№7" << QList<int>{1} << QStringList{"ПК-001", "ПК-001", "ПК-№7"};
        QTest::newRow("section") << "ПК-002" << QList<int>{2} << QStringList{"ПК-002"};
        QTest::newRow("building") << "ПК-001" << QList<int>{3} << QStringList{"ПК-001", "ПК-001", "ПК-№7"};
        // From a PC without location every such PC is listed.
        // From a PC without location every such PC is listed.
        QTest::newRow("department of a PC without location")
            << "ПК-003" << QList<int>{1} << QStringList{"ПК-003", "ПК-004"};
        // An empty building matches the other PC with an empty building, just as an empty
        // department does.
        QTest::newRow("building of a PC without location")
            << "ПК-004" << QList<int>{3} << QStringList{"ПК-003", "ПК-004"};
        // Going back to mode 0 after a section filter lists all six rows again.
        QTest::newRow("all records again")
            << "ПК-002" << QList<int>{2, 0} << QStringList{"ПК-001", "ПК-001", "ПК-002", "ПК-003", "ПК-004", "ПК-№7"};
    }
    // ПК-004 adds a second PC without location, so filtering on an empty place value has more than
    // one match.
    void filters() {
        QFETCH(QString, from);
        QFETCH(QList<int>, modes);
        QFETCH(QStringList, expected);
        PcFixture f;
        sampleRegister(f);
        f.addPc("ПК-004"); // a second PC without location
        PcList list(f.services);
        list.open(2);
        goTo(list, from);
        for (int mode : modes) list.setFilterMode(mode);
        // filterMode reports the last mode applied.
        QCOMPARE(list.filterMode(), modes.last());
        QCOMPARE(listed(list), expected);
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // The filters by warranty follow those by place; the report of the
    // filtered list gets the mode.
    void warrantyFilters() {
        // PC_PURCHASE rows of kind 0: ПК-002's warranty ends today, ПК-003's ended 400 days ago.
        PcFixture f;
        sampleRegister(f);
        const int second = f.db.scalar("select ID from SPPCID where IDPC = 'ПК-002'").toInt();
        const int third = f.db.scalar("select ID from SPPCID where IDPC = 'ПК-003'").toInt();
        f.db.exec(QString("insert into PC_PURCHASE (KIND, ID, WARRANTY_END) values (0, %1, current_date)").arg(second));
        f.db.exec(QString("insert into PC_PURCHASE (KIND, ID, WARRANTY_END) values (0, %1, "
                          "dateadd(-400 day to current_date))")
                      .arg(third));
        PcList list(f.services);
        list.open(2);
        // The nine filter items, warranty filters following the place filters; an empty register
        // offers only the first.
        QCOMPARE(list.filterItems(), (QStringList{"все записи", "по цеху", "по участку", "по корпусу",
                                                  "гарантия истекает", "гарантия истекла", "без места установки",
                                                  "не сверялись", "не найдены при инвентаризации"}));
        list.setFilterMode(PcList::filterWarrantyEnding);
        QCOMPARE(listed(list), QStringList{"ПК-002"});
        list.setFilterMode(PcList::filterWarrantyEnded);
        QCOMPARE(listed(list), QStringList{"ПК-003"});
        // The report request carries the warranty mode in use.
        list.printReport(0);
        QCOMPARE(f.printing.pcReports.size(), 1);
        QCOMPARE(f.printing.pcReports.first().filterMode, int(PcList::filterWarrantyEnded));
        // Emptied by a filter, the list still offers the way back.
        f.db.exec(QString("delete from PC_PURCHASE"));
        // applyFilter reruns the kept mode; with the purchase rows gone the list is empty, yet
        // switching to all records still brings back the five rows.
        list.applyFilter();
        QCOMPARE(listed(list), QStringList{});
        list.setFilterMode(PcList::filterAll);
        QCOMPARE(listed(list).size(), 5);
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // The filters the main window's overview opens the list on: the PCs
    // with no place at all (no row of SPPC, or one that names nothing) and
    // those never compared with their hardware. Each PC once per row of it
    // the list shows (ПК-001 has two memory modules).
    void withoutLocationAndNeverChecked_data() {
        // ПК-003 and ПК-005 have no place; pc1 and pc3 (ПК-001, ПК-003) are the only PCs with a
        // check row.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("without location") << int(PcList::filterWithoutLocation) << QStringList{"ПК-003", "ПК-005"};
        QTest::newRow("never checked") << int(PcList::filterNeverChecked)
                                       << QStringList{"ПК-002", "ПК-005", "ПК-006", "ПК-№7"};
    }
    void withoutLocationAndNeverChecked() {
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        PcFixture f;
        const SampleRegister w = sampleRegister(f);
        // ПК-005 gets an SPPC row with an empty room and only a note, which still counts as no
        // place. ПК-006 has a room only, which counts as placed.
        const int nothing = f.addPc("ПК-005");
        f.exec(QString("insert into SPPC (ID, ROOM, PRIMECH) values (%1, '', 'место не указано')").arg(nothing));
        const int roomOnly = f.addPc("ПК-006");
        f.exec(QString("insert into SPPC (ID, ROOM) values (%1, '12')").arg(roomOnly));
        for (const int checked : {w.pc1, w.pc3})
            f.exec(
                QString("insert into PC_HARDWARE_CHECK (PC_ID, CHECKED) values (%1, current_timestamp)").arg(checked));

        PcList list(f.services);
        list.open(2);
        list.setFilterMode(mode);
        QCOMPARE(list.filterMode(), mode);
        QCOMPARE(listed(list), expected);
        // Opened on the mode, as the overview opens it: the same rows.
        list.hide();
        list.openFiltered(2, mode);
        QCOMPARE(list.filterMode(), mode);
        QCOMPARE(listed(list), expected);
        // The filter command keeps the mode; all records come back.
        list.applyFilter();
        QCOMPARE(listed(list), expected);
        list.setFilterMode(PcList::filterAll);
        // Seven rows: the sample's five plus ПК-005 and ПК-006.
        QCOMPARE(listed(list).size(), 7);
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // The day a stocktake last found each PC, and the PCs the last finished
    // stocktake that listed them did not find: ПК-002 missing at the last
    // one, ПК-003 missing once and found at a later one, ПК-004 missing at a
    // stocktake not finished yet.
    void lastSeenAndNotFound() {
        // Stocktakes 1 and 2 are finished; stocktake 3 has no FINISHED value. In the lines, result
        // 1 means found and 0 not found.
        PcFixture f;
        const SampleRegister w = sampleRegister(f);
        const int pc4 = f.addPc("ПК-004");
        f.exec(
            "insert into PC_STOCKTAKE (ID, STARTED, FINISHED, PLACE_KIND) values (1, '2004-01-10', '2004-01-10', 0)");
        f.exec(
            "insert into PC_STOCKTAKE (ID, STARTED, FINISHED, PLACE_KIND) values (2, '2004-02-10', '2004-02-11', 0)");
        f.exec("insert into PC_STOCKTAKE (ID, STARTED, PLACE_KIND) values (3, '2004-03-01', 0)");
        // Adds one stocktake line of kind 0 for the given PC; the number is quoted into the SQL as
        // CODE.
        const auto line = [&](int stocktake, int pc, const QString& code, int result) {
            f.exec(QString("insert into PC_STOCKTAKE_LINE (STOCKTAKE_ID, CODE, KIND, ITEM_ID, RESULT) values "
                           "(%1, '%2', 0, %3, %4)")
                       .arg(stocktake)
                       .arg(code)
                       .arg(pc)
                       .arg(result));
        };
        line(1, w.pc2, "ПК-002", 1);
        line(2, w.pc2, "ПК-002", 0);
        line(1, w.pc3, "ПК-003", 0);
        line(2, w.pc3, "ПК-003", 1);
        line(3, pc4, "ПК-004", 0);
        // Only ПК-003 has a last-seen row, so it alone gets a value in the last column.
        f.exec(QString("insert into PC_LAST_SEEN (KIND, ID, SEEN, STOCKTAKE_ID) values (0, %1, '2004-02-11', 2)")
                   .arg(w.pc3));

        PcList list(f.services);
        list.open(2);
        app::RowSetModel& model = *list.model();
        // The last model column is "Видели"; only non-empty cells are gathered, each paired with
        // the number in column 0.
        const int column = int(model.columns().size()) - 1;
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), QString("Видели"));
        QStringList seen;
        for (int r = 0; r < model.rowCount(); ++r)
            if (!model.index(r, column).data().toString().isEmpty())
                seen << model.index(r, 0).data().toString() + " " + model.index(r, column).data().toString();
        QCOMPARE(seen, QStringList{"ПК-003 11.02.2004"});
        QVERIFY(list.filterModes().contains(PcList::filterNotFound));
        // Only ПК-002 counts as not found: its last finished stocktake missed it. ПК-003 was found
        // later, and ПК-004 was missed only by the unfinished one.
        list.setFilterMode(PcList::filterNotFound);
        QCOMPARE(listed(list), QStringList{"ПК-002"});
        list.hide();
        list.openFiltered(2, PcList::filterNotFound);
        QCOMPARE(listed(list), QStringList{"ПК-002"});
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // A database without the comparisons neither offers nor opens on them.
    void neverCheckedNeedsItsTable() {
        // With PC_HARDWARE_CHECK dropped, openFiltered on never-checked falls back to all records
        // and stays silent. The mode is not offered, while the location filter still is.
        PcFixture f;
        sampleRegister(f);
        f.exec("drop table PC_HARDWARE_CHECK");
        PcList list(f.services);
        list.openFiltered(2, PcList::filterNeverChecked);
        QCOMPARE(list.filterMode(), int(PcList::filterAll));
        QCOMPARE(listed(list).size(), 5);
        QVERIFY(!list.filterModes().contains(PcList::filterNeverChecked));
        QVERIFY(list.filterModes().contains(PcList::filterWithoutLocation));
        list.setFilterMode(PcList::filterNeverChecked);
        QCOMPARE(list.filterMode(), int(PcList::filterAll));
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // A filtered list keeps the order of the sort box; a new order shows all
    // PCs again and leaves the filter mode as it was.
    void sortAndFilter() {
        PcFixture f;
        sampleRegister(f);
        PcList list(f.services);
        list.open(2);

        // Rooms sort as text with empty first, so "099" comes before "101".
        list.setSortOrder(4); // by room: 099 before 101
        QCOMPARE(listed(list, "ROOM"), QStringList({"", "099", "101", "101", "205"}));
        goTo(list, "ПК-001");
        list.setFilterMode(PcList::filterBuilding);
        // The building filter from ПК-001 keeps the room order: ПК-№7 (room 099) before the two
        // ПК-001 rows.
        QCOMPARE(listed(list), QStringList({"ПК-№7", "ПК-001", "ПК-001"}));
        QCOMPARE(list.sortOrder(), 4);

        goTo(list, "ПК-001");
        // The CEH column shows all five rows again in department order, while the building mode
        // stays recorded.
        list.setSortOrder(1); // by department: the filter goes, the PC stays current
        QCOMPARE(listed(list, "CEH"), QStringList({"", "ЦЕХ-1", "ЦЕХ-1", "ЦЕХ-1", "ЦЕХ-2"}));
        QCOMPARE(current(list), QString("ПК-001"));
        QCOMPARE(list.filterMode(), int(PcList::filterBuilding));

        goTo(list, "ПК-002");
        // Run from ПК-002, the kept building mode leaves ПК-002 alone.
        list.applyFilter(); // the filter command with the kept mode
        QCOMPARE(listed(list), QStringList{"ПК-002"});
        list.setFilterMode(PcList::filterAll);
        QCOMPARE(listed(list, "CEH"), QStringList({"", "ЦЕХ-1", "ЦЕХ-1", "ЦЕХ-1", "ЦЕХ-2"}));
    }

    // For each of the four orders: no filter; department filter from ПК-20; building filter from
    // ПК-30, which stands in one of the two buildings named "Корпус А"; department filter from
    // ПК-10, which has no location.
    void partedOrdersMatchOneSortedStatement_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("from"); // the current PC when the filter applies
        const char* orders[] = {"", "department", "section", "building", "room"};
        for (int o = 1; o <= 4; ++o) {
            QTest::addRow("%s", orders[o]) << o << 0 << QString();
            QTest::addRow("%s, department filter", orders[o]) << o << int(PcList::filterDepartment) << "ПК-20";
            QTest::addRow("%s, building of two of one name", orders[o]) << o << int(PcList::filterBuilding) << "ПК-30";
            QTest::addRow("%s, PCs without location", orders[o]) << o << int(PcList::filterDepartment) << "ПК-10";
        }
    }

    // The orders by a part of the location are read a value at a time; the
    // rows and their order are those of the one statement that sorts the
    // whole list: PCs without a value first, names in the server's order
    // (capitals before small letters), ties by number, a PC with two memory
    // modules twice, two buildings of one name as one.
    void partedOrdersMatchOneSortedStatement() {
        // Builds a register meant to stress ordering: duplicate building names, department and
        // section names in mixed case, and a section without a department.
        QFETCH(int, order);
        QFETCH(int, filter);
        QFETCH(QString, from);
        PcFixture f;
        const int b1 = f.addBuilding("Корпус А"), b2 = f.addBuilding("Корпус А"), b3 = f.addBuilding("Б");
        const int dA = f.addDepartment("Цех"), dB = f.addDepartment("цех малый"), dC = f.addDepartment("АХО");
        const int s1 = f.addSection("Участок 1", dA), s2 = f.addSection("участок", dB), s3 = f.addSection("Я", 0);
        // PCs cycle through the four places (n % 4) and six rooms (n % 6); the rooms include an
        // empty one and "101 " with a trailing space.
        const Place places[] = {{dA, s1, b1}, {dB, s2, b2}, {dC, s3, b3}, {dA, s2, b2}};
        f.addPc("ПК-10"); // no location
        f.addPc("ПК-05"); // no location
        int n = 0;
        const QString rooms[] = {"101", "", "099", "101 ", "205", "101"};
        // The sixth PC (ПК-21, n == 5) loses its room and section; the third (ПК-31, n == 2) gets
        // two memory modules and so two rows.
        for (const QString number : {"ПК-20", "ПК-30", "ПК-31", "ПК-15", "ПК-40", "ПК-21", "ПК-02", "ПК-33"}) {
            const int pc = f.addPc(number);
            f.locate(pc, places[n % 4], rooms[n % 6]);
            if (n == 5) f.exec(QStringLiteral("update SPPC set ROOM = NULL, IDUCH = NULL where ID = %1").arg(pc));
            if (n == 2) {
                f.addPart("SPMEMORY", "PR_GET_IDMEMORY", QStringLiteral("M%1a").arg(n), "DDR", pc);
                f.addPart("SPMEMORY", "PR_GET_IDMEMORY", QStringLiteral("M%1b").arg(n), "DDR2", pc);
            }
            ++n;
        }
        PcList list(f.services);
        list.open(2);
        // The reference statement is the list's own SQL, taken after the filter when there is one,
        // so its WHERE and parameters match.
        QString oracle = list.rows().sql();
        QString name;
        if (filter != 0) {
            goTo(list, from);
            // The filter value is the department or building name of the current PC, bound later
            // to :NAME.
            name = list.rows().currentRow()->text(filter == PcList::filterDepartment ? u"CEH" : u"NAMEBL");
            list.setFilterMode(filter);
            oracle = list.rows().sql();
        }
        // Everything from the last "\nORDER BY" on is replaced by the setup's ORDER BY for this
        // order, giving the single sorted statement.
        oracle =
            oracle.left(oracle.lastIndexOf(QStringLiteral("\nORDER BY"))) + u'\n' + list.setup().orders[order].orderBy;

        // The real sort order is applied; a new order drops the filtered rows, so the filter is
        // re-applied from the same PC.
        list.setSortOrder(order);
        if (filter != 0) {
            goTo(list, from);
            list.applyFilter();
        }
        QVERIFY(f.dialogs.messages.isEmpty());
        QStringList expected;
        {
            // Runs the reference statement in its own transaction, binding :NAME only when the
            // statement uses it.
            db::Transaction tx(f.db.database);
            db::Query q(tx, oracle);
            if (oracle.contains(QStringLiteral(":NAME"))) q.bind(QStringLiteral("NAME"), name);
            q.exec();
            while (q.next()) expected << q.row().text(u"IDPC") + u'|' + q.row().text(u"MEM_MODEL");
        }
        QStringList got;
        list.rows().fetchAll();
        for (int i = 0; i < list.rows().fetchedCount(); ++i)
            got << list.rows().at(i).text(u"IDPC") + u'|' + list.rows().at(i).text(u"MEM_MODEL");
        QVERIFY(!got.isEmpty());
        // Rows of one PC (its memory modules) may come in either order.
        QStringList gotPcs, expectedPcs;
        for (const QString& r : got) gotPcs << r.section(u'|', 0, 0);
        for (const QString& r : expected) expectedPcs << r.section(u'|', 0, 0);
        QCOMPARE(gotPcs, expectedPcs);
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
    }

    // The sort order decides what the typed text is matched against: the number at 0, then
    // department, section, building and room.
    void search_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number, any case") << 0 << "пк-002"
                                          << "ПК-002";
        QTest::newRow("the sign №") << 0 << "ПК-№"
                                    << "ПК-№7";
        QTest::newRow("department") << 1 << "цех-2"
                                    << "ПК-002";
        QTest::newRow("section") << 2 << "УЧ-1"
                                 << "ПК-001";
        QTest::newRow("building") << 3 << "к-2"
                                  << "ПК-002";
        QTest::newRow("room") << 4 << "2"
                              << "ПК-002";
        // Typed text with no match keeps the key accepted and leaves the first row, ПК-001,
        // current.
        QTest::newRow("no match stays") << 0 << "ПК-00Z"
                                        << "ПК-001";
    }
    void search() {
        QFETCH(int, order);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        PcFixture f;
        sampleRegister(f);
        PcList list(f.services);
        list.open(2);
        list.setSortOrder(order);
        // Every key must be accepted, and the search text keeps the case as it was typed.
        for (QChar c : typed) QVERIFY(list.typeKey(c));
        QCOMPARE(list.searchText(), typed);
        QCOMPARE(current(list), expected);
    }

    // Backspace drops the last character and searches again from the start, so "пк-00" lands on
    // ПК-001.
    void backspaceSearchesAgain() {
        PcFixture f;
        sampleRegister(f);
        PcList list(f.services);
        list.open(2);
        for (QChar c : QString("пк-003")) list.typeKey(c);
        QCOMPARE(current(list), QString("ПК-003"));
        list.backspace();
        QCOMPARE(list.searchText(), QString("пк-00"));
        QCOMPARE(current(list), QString("ПК-001"));
        // typeKey returns false for Ё, unlike the unmatched Z in the search data.
        QVERIFY(!list.typeKey(QChar(u'Ё')));
        list.setSortOrder(1); // a new order starts a new search
        QCOMPARE(list.searchText(), QString());
    }

    // Each command is named by its button caption and indexed into the commands array below.
    void guestIsRefusedEveryChange_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("Добавить") << 0;
        QTest::newRow("Изм. место") << 1;
        QTest::newRow("Изм. компл.") << 2;
        QTest::newRow("Списать") << 3;
        QTest::newRow("Удалить") << 4;
    }
    // The runners only record whether an editor would have opened. Yes is preset so a confirmation
    // cannot be what blocks the change.
    void guestIsRefusedEveryChange() {
        QFETCH(int, command);
        PcFixture f;
        const SampleRegister w = sampleRegister(f);
        PcList list(f.services);
        bool editorRan = false;
        list.setCompositionRunner([&](CompositionEdit&) { editorRan = true; });
        list.setLocationRunner([&](PcDataEdit&) { editorRan = true; });
        list.open(app::rightsGuest);
        f.dialogs.answer(app::mrYes);
        const std::function<void()> commands[] = {[&] { list.addNew(); }, [&] { list.editLocation(); },
                                                  [&] { list.editComposition(); }, [&] { list.writeOff(); },
                                                  [&] { list.remove(); }};
        commands[command]();
        // The only message is the rights warning. Nothing is written: still four PCs, no archive
        // rows, the processor still attached, and the row set still open.
        QCOMPARE(f.dialogs.messages, QList<Message>{PcFixture::warning(kNoRights)});
        QVERIFY(!editorRan);
        QCOMPARE(f.count("SPPCID"), 4);
        QCOMPARE(f.count("ARHIVPK1"), 0);
        QCOMPARE(f.count("SPCPU", QString("ID_PC = %1").arg(w.pc1)), 1);
        QVERIFY(list.rows().isOpen());
    }

    // Nobody's rights (0), and any other level but 3, change like a user.
    void otherRightsMayChange_data() {
        QTest::addColumn<int>("rights");
        QTest::newRow("0") << 0;
        QTest::newRow("administrator") << 1;
        QTest::newRow("user") << 2;
        QTest::newRow("other") << int(app::rightsOther);
    }
    // Removing ПК-002 works at each of these levels.
    void otherRightsMayChange() {
        QFETCH(int, rights);
        PcFixture f;
        sampleRegister(f);
        PcList list(f.services);
        list.open(rights);
        goTo(list, "ПК-002");
        f.dialogs.answer(app::mrYes);
        list.remove();
        QCOMPARE(f.count("SPPCID", "IDPC = 'ПК-002'"), 0);
    }

    // The action code becomes IDACTION of the archive header: 8 for removal with disbanding, 6 for
    // write-off; each has its own question.
    void endOfPc_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("question");
        QTest::newRow("delete and disband") << 8 << "Вы действительно хотите удалить запись и расформировать ПК?";
        QTest::newRow("write off") << 6 << "Вы действительно хотите удалить запись и списать ПК?";
    }
    // archiveSampleHistory adds earlier snapshots, and the fixed clock makes DATAIN predictable.
    void endOfPc() {
        QFETCH(int, action);
        QFETCH(QString, question);
        PcFixture f;
        const SampleRegister w = sampleRegister(f);
        archiveSampleHistory(f, w);
        f.clock.at = QDateTime(QDate(2005, 6, 7), QTime(8, 9, 10));
        PcList list(f.services);
        list.open(2);
        goTo(list, "ПК-001");
        f.dialogs.answer(app::mrYes);
        // One confirmation is asked. The PC row, its place and every part row pointing to it are
        // gone.
        action == 8 ? list.remove() : list.writeOff();

        QCOMPARE(f.dialogs.messages, QList<Message>{Message(app::mkConfirmation, "Внимание!", question)});
        QCOMPARE(f.count("SPPCID", QString("ID = %1").arg(w.pc1)), 0);
        QCOMPARE(f.count("SPPC", QString("ID = %1").arg(w.pc1)), 0);
        for (const char* table : {"SPCPU", "SPMB", "SPMEMORY", "SPVIDEO", "SPMONITOR"})
            QVERIFY2(f.count(QString::fromLatin1(table), QString("ID_PC = %1").arg(w.pc1)) == 0, table);

        // The newest header belongs to this action, copying the PC's key, number, action, type,
        // user and time.
        const int header = f.scalar("select max(ID) from ARHIVPK1").toInt();
        QCOMPARE(f.column(QString("select IDFIRST || '|' || SID || '|' || IDACTION || '|' || IDPCTYPE || '|' || "
                                  "USERNAME || '|' || DATAIN from ARHIVPK1 where ID = %1")
                              .arg(header)),
                 QStringList{QString("%1|ПК-001|%2|1|tester|2005-06-07 08:09:10.0000").arg(w.pc1).arg(action)});
        // The inner parts of the action-5 snapshot, in the order of their
        // names; not the monitor, not the older snapshot.
        QCOMPARE(
            f.column(QString("select CODE || '|' || SID || '|' || MODELINFO || '|' || IDSTATUS || '|' || "
                             "IDOLD || '|' || IDACTION || '|' || USERNAME || '|' || DATAIN from ARHIVKPK "
                             "where IDARHIVPK = %1 order by ID")
                         .arg(header)),
            QStringList(
                {QString("4|M-1|DIMM SDRAM [PC133]|2|%1|%2|tester|2005-06-07 08:09:10.0000").arg(w.memory1).arg(action),
                 QString("3|C-1|Celeron 1200 Мгц [370]|1|%1|%2|tester|2005-06-07 08:09:10.0000")
                     .arg(w.cpu)
                     .arg(action)}));
        // Afterwards no other transaction is left active, and the list reopens on its first row
        // without ПК-001.
        QVERIFY(!f.alternate.active());
        QVERIFY(list.rows().isOpen());
        QCOMPARE(list.rows().current(), 0);
        QCOMPARE(listed(list), QStringList({"ПК-002", "ПК-003", "ПК-№7"}));
    }

    // ПК-003 has no snapshot, so only a header is archived and no part rows.
    void endWithoutSnapshotWritesHeaderOnly() {
        PcFixture f;
        sampleRegister(f);
        PcList list(f.services);
        list.open(2);
        goTo(list, "ПК-003");
        f.dialogs.answer(app::mrYes);
        list.remove();
        QCOMPARE(f.column("select IDACTION || '|' || SID from ARHIVPK1"), QStringList{"8|ПК-003"});
        QCOMPARE(f.count("ARHIVKPK"), 0);
    }

    // declined answers No, which is not reported as an error; archive makes inserts into ARHIVKPK
    // fail; locked holds the PC row in another transaction.
    void failedEndLeavesEverything_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("reported");
        QTest::newRow("declined") << "declined" << false;
        QTest::newRow("archive refuses a row") << "archive" << true;
        QTest::newRow("PC row locked by another user") << "locked" << true;
    }
    void failedEndLeavesEverything() {
        QFETCH(QString, failure);
        QFETCH(bool, reported);
        PcFixture f;
        const SampleRegister w = sampleRegister(f);
        archiveSampleHistory(f, w);
        // Archive counts taken before the attempt; a failed end must leave them unchanged.
        const int headers = f.count("ARHIVPK1"), rows = f.count("ARHIVKPK");
        if (failure == "archive") f.breakInserts("ARHIVKPK");
        PcList list(f.services);
        list.open(2);
        goTo(list, "ПК-001");
        f.dialogs.answer(failure == "declined" ? app::mrNo : app::mrYes);

        // The no-op update in a second transaction locks the PC's row until the rollback, after
        // remove has run.
        db::Transaction other(f.db.database);
        std::unique_ptr<db::Query> lock;
        if (failure == "locked") {
            lock = std::make_unique<db::Query>(other, "update SPPCID set IDPC = IDPC where ID = :ID");
            lock->bind("ID", w.pc1);
            lock->exec();
        }
        list.remove();
        other.rollback();

        // A failure shows the deletion error last; a declined removal leaves only its
        // confirmation.
        if (reported)
            QCOMPARE(f.dialogs.last(), PcFixture::error(QString::fromUtf16(u"Ошибка уд\u0061ления")));
        else
            QCOMPARE(f.dialogs.messages.size(), 1);
        // Everything stays as it was: the PC, its place, both memory modules, the archive counts
        // and all five rows.
        QCOMPARE(f.count("SPPCID", QString("ID = %1").arg(w.pc1)), 1);
        QCOMPARE(f.count("SPPC", QString("ID = %1").arg(w.pc1)), 1);
        QCOMPARE(f.count("SPMEMORY", QString("ID_PC = %1").arg(w.pc1)), 2);
        QCOMPARE(f.count("ARHIVPK1"), headers);
        QCOMPARE(f.count("ARHIVKPK"), rows);
        QVERIFY(!f.alternate.active());
        QVERIFY(list.rows().isOpen());
        QCOMPARE(listed(list).size(), 5);
    }

    // Switching tabs with tabRight and tabLeft shows the current PC's latest snapshot.
    void tabsShowCurrentSnapshot() {
        PcFixture f;
        const SampleRegister w = sampleRegister(f);
        archiveSampleHistory(f, w);
        PcList list(f.services);
        list.open(2);
        goTo(list, "ПК-001");

        list.tabRight();
        QCOMPARE(list.tab(), int(PcList::tabInner));
        // On a snapshot tab the row set is closed, and add, current-row, filter and search
        // commands are all off.
        QVERIFY(!list.rows().isOpen());
        QVERIFY(!list.canAdd() && !list.canUseCurrent() && !list.canFilter() && !list.canSearchAndSort());
        // Inner parts of the action-5 snapshot ordered by element name.
        QCOMPARE(snapshotColumn(list, PcList::tabInner, "ELEMENT"), QStringList({"Оперативная память", "Процессор"}));
        QCOMPARE(snapshotColumn(list, PcList::tabInner, "STATE"), QStringList({"Неисправен", "Исправен"}));
        // Row 1 of the inner tab is the processor; opening it asks for a component list of {id, 0,
        // kind}.
        list.setSnapshotRow(PcList::tabInner, 1);
        list.openComponent();
        QCOMPARE(f.windows.componentLists, (QList<QList<int>>{{w.cpu, 0, kKindCpu}}));

        list.tabRight();
        QCOMPARE(list.tab(), int(PcList::tabAttached));
        QCOMPARE(snapshotColumn(list, PcList::tabAttached, "SID"), QStringList{"D-1"});
        QCOMPARE(snapshotColumn(list, PcList::tabAttached, "MODELINFO"), QStringList{"Samsung [Диагональ:17]"});
        list.openComponent();
        QCOMPARE(f.windows.componentLists.last(), QList<int>({w.monitor, 0, kKindMonitor}));
        // Tab moves stop at the ends instead of wrapping.
        list.tabRight(); // no tab beyond
        QCOMPARE(list.tab(), int(PcList::tabAttached));

        list.tabLeft();
        QCOMPARE(list.tab(), int(PcList::tabInner));
        list.tabLeft();
        // Back on the list the rows reopen with ПК-001 still current and the commands back on.
        QCOMPARE(list.tab(), int(PcList::tabList));
        QVERIFY(list.canAdd() && list.canUseCurrent());
        QCOMPARE(current(list), QString("ПК-001"));

        // ПК-002 has no snapshot, so its tabs are empty; leaving them keeps ПК-002 current.
        goTo(list, "ПК-002"); // never composed: empty tabs
        list.showTab(PcList::tabAttached);
        QCOMPARE(list.snapshotModel(PcList::tabAttached)->rowCount(), 0);
        list.showTab(PcList::tabList);
        QCOMPARE(current(list), QString("ПК-002"));
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // 70000 and 4464 share their lower 16 bits: a key cut to 16 bits would
    // show, copy or release the other PC's parts.
    void keysAboveSixteenBits() {
        // 70000 - 65536 = 4464, so the two PCs' keys differ only above the low 16 bits.
        PcFixture f;
        const Place p = f.addPlace("ЦЕХ-1", "УЧ-1", "К-1");
        const int big = f.addPc("ПК-БОЛЬШОЙ", 70000);
        const int small = f.addPc("ПК-МАЛЫЙ", 70000 - 65536);
        f.locate(big, p, "1");
        const int bigCpu = f.addPart("SPCPU", "PR_GET_IDCPU", "C-BIG", "Xeon", big, "FRC", 3000);
        const int smallCpu = f.addPart("SPCPU", "PR_GET_IDCPU", "C-SMALL", "Duron", small, "FRC", 800);
        // Each PC gets an action-4 snapshot listing only its own processor.
        f.addSnapshot(big, "ПК-БОЛЬШОЙ", 4, {{kCodeCpu, "C-BIG", "Xeon", bigCpu}});
        f.addSnapshot(small, "ПК-МАЛЫЙ", 4, {{kCodeCpu, "C-SMALL", "Duron", smallCpu}});

        PcList list(f.services);
        list.open(2);
        goTo(list, "ПК-БОЛЬШОЙ");
        QCOMPARE(list.currentParts().processor, QString("Xeon, 3000"));
        list.showTab(PcList::tabInner);
        QCOMPARE(snapshotColumn(list, PcList::tabInner, "SID"), QStringList{"C-BIG"});
        list.showTab(PcList::tabList);
        QCOMPARE(current(list), QString("ПК-БОЛЬШОЙ"));

        f.dialogs.answer(app::mrYes);
        // Removing the big PC archives key 70000 and only C-BIG, sets the big processor's ID_PC to
        // 0 and leaves the small one's untouched.
        list.remove();
        QCOMPARE(f.column("select IDFIRST || '|' || SID from ARHIVPK1 where IDACTION = 8"),
                 QStringList{"70000|ПК-БОЛЬШОЙ"});
        QCOMPARE(f.column("select k.SID from ARHIVKPK k join ARHIVPK1 h on h.ID = k.IDARHIVPK "
                          "where h.IDACTION = 8"),
                 QStringList{"C-BIG"});
        QCOMPARE(f.scalar(QString("select ID_PC from SPCPU where ID = %1").arg(bigCpu)).toInt(), 0);
        QCOMPARE(f.scalar(QString("select ID_PC from SPCPU where ID = %1").arg(smallCpu)).toInt(), small);
    }

    // Add: the new PC becomes current in the default form of the list.
    void addShowsTheNewPc() {
        // The runner stands in for the user: it sets a number and type, saves and exits.
        PcFixture f;
        sampleRegister(f);
        PcList list(f.services);
        list.setCompositionRunner([](CompositionEdit& e) {
            e.setNumber("ПК-000");
            e.setPcType(1);
            e.save();
            e.exit();
        });
        list.open(2);
        // A non-default order and a filter are set first so that resetting them can be seen.
        list.setSortOrder(3);
        goTo(list, "ПК-002");
        list.setFilterMode(PcList::filterDepartment);
        list.addNew();
        // After adding, the order is back to 0, all six PCs are shown, the new PC is current and
        // an action-4 header is archived.
        QCOMPARE(list.sortOrder(), 0);
        QCOMPARE(listed(list).size(), 6);
        QCOMPARE(current(list), QString("ПК-000"));
        QCOMPARE(f.column("select IDACTION || '|' || SID from ARHIVPK1"), QStringList{"4|ПК-000"});
        QVERIFY(!f.alternate.active());
    }

    // Changing the composition keeps the list's order and filter.
    void editCompositionKeepsTheQuery() {
        // The runner records which PC the editor was opened for and exits without saving.
        PcFixture f;
        const SampleRegister w = sampleRegister(f);
        PcList list(f.services);
        int opened = 0;
        list.setCompositionRunner([&](CompositionEdit& e) {
            opened = e.pcId();
            e.exit();
        });
        list.open(2);
        list.setSortOrder(4);
        goTo(list, "ПК-001");
        list.setFilterMode(PcList::filterDepartment);
        goTo(list, "ПК-№7");
        list.editComposition();
        QCOMPARE(opened, w.pc7);
        // The room order and department filter survive, with ПК-№7 still current.
        QCOMPARE(listed(list), QStringList({"ПК-№7", "ПК-001", "ПК-001"}));
        QCOMPARE(current(list), QString("ПК-№7"));
    }

    // The location editor works in the list's transaction; afterwards the
    // list shows the default form on the PC.
    void editLocationShowsThePc() {
        PcFixture f;
        const SampleRegister w = sampleRegister(f);
        PcList list(f.services);
        // bookAnswers supplies the section that chooseSection picks.
        f.windows.bookAnswers = {w.b.section};
        list.setLocationRunner([&](PcDataEdit& e) {
            e.chooseSection();
            e.setBuilding(w.b.building);
            e.setRoom("300");
            e.save();
            e.exit();
        });
        list.open(2);
        list.setSortOrder(4);
        goTo(list, "ПК-003");
        list.editLocation();
        // Afterwards the order is reset to 0 and ПК-003 stays current, with the section's
        // department ЦЕХ-2 and room 300.
        QCOMPARE(list.sortOrder(), 0);
        QCOMPARE(current(list), QString("ПК-003"));
        QCOMPARE(list.rows().currentRow()->text(u"CEH"), QString("ЦЕХ-2"));
        QCOMPARE(list.rows().currentRow()->text(u"ROOM"), QString("300"));
    }

    // The instance lives on: a second showing starts over but keeps the
    // filter mode.
    void showingAgain() {
        // Order, filter and tab are changed before hiding to see which of them survive reopening.
        PcFixture f;
        sampleRegister(f);
        PcList list(f.services);
        list.open(2);
        list.setSortOrder(2);
        goTo(list, "ПК-002");
        list.setFilterMode(PcList::filterSection);
        list.showTab(PcList::tabInner);
        list.hide();
        // Hiding ends the list's transaction.
        QVERIFY(!list.transaction().active());
        // Reopened as a guest, the list starts on the list tab in order 0. The section mode is
        // kept, but all five rows are shown.
        list.open(app::rightsGuest);
        QCOMPARE(list.tab(), int(PcList::tabList));
        QCOMPARE(list.sortOrder(), 0);
        QCOMPARE(list.filterMode(), int(PcList::filterSection));
        QCOMPARE(listed(list).size(), 5);
        // No answer is preset here; the guest's removal is refused with the rights warning.
        list.remove();
        QCOMPARE(f.dialogs.last(), PcFixture::warning(kNoRights));
    }
};

// Runs the slots with a QCoreApplication and no GUI; the event processing above relies on it.
QTEST_GUILESS_MAIN(PcListTest)
#include "tst_pclist.moc"
