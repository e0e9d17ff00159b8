// The archive lists without windows: the formed PCs, the events of a PC, the
// rows of a header and the history of a component, on archive rows written
// the way the PC register and the catalogue write them.

#include "ArchiveFixture.h"

#include "catalogue/ComponentList.h"
#include "catalogue/Kinds.h"
#include "core/RowEditing.h"

#include <QtTest>

using namespace archive_test;
using pcreg::archiveList;
using pcreg::ArchiveListDef;

namespace {

// One record per child list the runner was asked to open: which list, the key it was opened with,
// the IDs it showed once all rows were fetched, and whether the parent's rows were closed at that
// moment.
struct Opened {
    ArchiveListId list;
    int key = 0;
    QStringList ids;   // rows of the list opened, by ID
    bool parentClosed; // the opening list was closed meanwhile
};

// Opens each child list on a presenter of its own and notes what it showed.
void recordChildren(ArchiveFixture& f, ArchiveList& parent, QList<Opened>& opened) {
    // The runner stands in for opening a child window: it gets the definition and key the parent
    // chose, opens that list on its own ArchiveList with the fixture's services, and records it.
    // f, parent and opened are captured by reference, so they must outlive every openDetail call
    // on the parent.
    parent.setChildRunner([&f, &parent, &opened](const ArchiveListDef& def, int key) {
        ArchiveList child(f.services, def);
        child.open(key);
        // The parent's state is read while the child is still open, so parentClosed shows whether
        // the parent closed its rows before handing over to the child.
        opened.append({def.id, key, ArchiveFixture::column(child, "ID"), !parent.rows().isOpen()});
        // Hiding ends the child's transaction and closes its rows, as oneSnapshotUntilOpenedAgain
        // checks for a list.
        child.hide();
    });
}

// Turns IDs into the decimal text that column() returns for the ID column, so that {1, 6} compares
// equal to "1", "6".
QStringList ids(std::initializer_list<int> list) {
    QStringList out;
    for (int i : list) out << QString::number(i);
    return out;
}

// The History command of a component list goes to the element history
// through the one routine every list shares; here it opens the presenter.
class HistoryWindows final : public app::Windows {
public:
    // Keeps a reference to the fixture for its services, so the fixture must outlive this opener.
    explicit HistoryWindows(ArchiveFixture& f) : m_f(f) {}
    QStringList shown; // ID of the rows of the last history opened
    QString element;   // its tool-bar text
    // Each (key, code) pair that OpenHistory received, in call order.
    QList<QPair<int, int>> calls;

    // The other windows are not under test here and answer with nothing chosen.
    app::TSelect ViewSprS(int, bool, int) override { return {}; }
    int ViewSpr(int, bool, int) override { return 0; }
    int ViewSprPC(int) override { return 0; }
    void ViewRegUser() override {}
    void ViwChangePwl() override {}
    void ViwRegAdmin() override {}
    void ViewCurentPC() override {}
    void ViwInfoReg() override {}
    void OpenStatistics(int) override {}
    // Records the call, then opens the History archive list on the same key and code, keeps the
    // IDs it shows and its tool-bar text, and hides it. The test can then see what the element
    // history would have shown.
    void OpenHistory(int key, int code) override {
        calls.append({key, code});
        ArchiveList history(m_f.services, archiveList(ArchiveListId::History));
        history.open(key, code);
        shown = ArchiveFixture::column(history, "ID");
        element = history.toolBarText();
        history.hide();
    }

private:
    ArchiveFixture& m_f;
};

} // namespace

class ArchiveListsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expects one row per Formed header (1, 6, 7, 11), whatever happened to the PC later.
    void formedPcsOnePerFormation() {
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList pcs(f.services, archiveList(ArchiveListId::Pcs));
        pcs.rows().setPageSize(2); // the status line counts what is not fetched yet
        pcs.open();
        QCOMPARE(pcs.caption(), QString("Перечень номеров ПК"));
        QCOMPARE(pcs.sortItems(), (QStringList{"Порядковый №", "Номер учета ПК"}));
        QCOMPARE(pcs.sortOrder(), 1);
        QCOMPARE(pcs.statusText(), QString("Запись 1 из 4"));
        // The disbanded PC and the PC formed again under its number are both there.
        QCOMPARE(ArchiveFixture::column(pcs, "SID"), (QStringList{"ПК-001", "ПК-001", "ПК-002", "ПК-003"}));
        // Order 1 sorts by PC number, so the two "ПК-001" formations come first, as 1 then 6.
        QCOMPARE(ArchiveFixture::column(pcs, "ID"), ids({1, 6, 7, 11}));
        pcs.setSortOrder(0);
        // Order 0 sorts by ID, and this gives the same sequence because here the IDs rise with the
        // numbers.
        QCOMPARE(ArchiveFixture::column(pcs, "ID"), ids({1, 6, 7, 11}));
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // Each row gives the formation header to choose, the order to sort by, the PC key the events
    // list must be opened with, and the event IDs it must show. Header 6 opens PC 11 with only
    // event 6, although PC 10 has the same number. Header 11 brings in move 10, which was saved
    // before PC 13 was formed.
    void eventsOfEachFormation_data() {
        QTest::addColumn<int>("formation"); // ID of the formation header chosen
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("pc");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("first ПК-001") << 1 << 1 << 10 << ids({1, 2, 3, 4, 5});
        QTest::newRow("ПК-001 formed again") << 6 << 1 << 11 << ids({6});
        QTest::newRow("ПК-001 formed again, by ID") << 6 << 0 << 11 << ids({6});
        QTest::newRow("ПК-003, located first") << 11 << 1 << 13 << ids({10, 11});
    }
    // Expects openDetail to open exactly one Events list, keyed by the header's PC, with the
    // parent's rows closed while the child runs. Afterwards the parent must be back on the same
    // row and order.
    void eventsOfEachFormation() {
        QFETCH(int, formation);
        QFETCH(int, order);
        QFETCH(int, pc);
        QFETCH(QStringList, events);
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList pcs(f.services, archiveList(ArchiveListId::Pcs));
        QList<Opened> opened;
        recordChildren(f, pcs, opened);
        pcs.open();
        pcs.setSortOrder(order);
        // Fails the test at once if the formation header is not in the list.
        QVERIFY(ArchiveFixture::go(pcs, "ID", formation));
        pcs.openDetail();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].list, ArchiveListId::Events);
        QCOMPARE(opened[0].key, pc);
        QCOMPARE(opened[0].ids, events);
        QVERIFY(opened[0].parentClosed);
        // Back on the PC whose events were shown.
        QCOMPARE(ArchiveFixture::current(pcs, "ID"), QString::number(formation));
        QCOMPARE(pcs.sortOrder(), order);
    }

    // Events of PC 10 in their default order, with IDs 1 to 5. Only the move headers 2 and 4 have
    // an ARHIVPK2 row, so only they show a department, section, building and room. DATAIN is shown
    // as dd.MM.yyyy: '2004-03-01 09:00:00' becomes "01.03.2004 09:00:00".
    void eventsWithTheirLocations() {
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList events(f.services, archiveList(ArchiveListId::Events));
        events.open(10);
        QCOMPARE(events.caption(), QString("Ахив дейстивий над ПК"));
        QCOMPARE(events.sortOrder(), 0);
        QCOMPARE(events.statusText(), QString("Запись 1 из 5"));
        QCOMPARE(ArchiveFixture::column(events, "ACT"),
                 (QStringList{"Формирование ПК", "Изменение места установки ПК", "Изменение комплектации ПК",
                              "Изменение места установки ПК", "Расформирование ПК"}));
        // Only a move carries a location.
        QCOMPARE(ArchiveFixture::column(events, "CEH"), (QStringList{"", "ОГМ", "", "АСУ", ""}));
        QCOMPARE(ArchiveFixture::column(events, "UCH"), (QStringList{"", "ОГМ-РМГ", "", "АСУ-ОП", ""}));
        QCOMPARE(ArchiveFixture::column(events, "NAMEBL"), (QStringList{"", "К-2", "", "К-2", ""}));
        QCOMPARE(ArchiveFixture::column(events, "ROOM"), (QStringList{"", "101", "", "205", ""}));
        QCOMPARE(ArchiveFixture::column(events, "DATAIN").first(), QString("01.03.2004 09:00:00"));
        QCOMPARE(ArchiveFixture::column(events, "USERNAME").first(), QString("ИВАНОВ"));
    }

    // Each row gives the list, its key and code, the order, the row to make current first, and all
    // IDs expected after sorting. For events of PC 10 by department, the three events with no
    // location (1, 3, 5) come first, then АСУ (4) before ОГМ (2). For events of PC 12 by date,
    // move 8, dated 2004-02-28, comes before formation 7. In history by state, 124 is the only row
    // in state 4 and comes last.
    void everyOrderKeepsTheRow_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("row"); // ID of the current row
        QTest::addColumn<QStringList>("rows");
        const int pcs = int(ArchiveListId::Pcs), events = int(ArchiveListId::Events),
                  elements = int(ArchiveListId::Elements), history = int(ArchiveListId::History);
        QTest::newRow("PCs by ID") << pcs << 0 << 0 << 0 << 7 << ids({1, 6, 7, 11});
        QTest::newRow("events by department") << events << 10 << 0 << 1 << 3 << ids({1, 3, 5, 4, 2});
        QTest::newRow("events by section") << events << 10 << 0 << 2 << 3 << ids({1, 3, 5, 4, 2});
        QTest::newRow("events by room") << events << 10 << 0 << 3 << 2 << ids({1, 3, 5, 2, 4});
        QTest::newRow("events by date") << events << 12 << 0 << 4 << 9 << ids({8, 7, 9});
        QTest::newRow("parts by number") << elements << 1 << 0 << 0 << 113 << ids({111, 112, 113});
        QTest::newRow("parts by element") << elements << 1 << 0 << 1 << 113 << ids({112, 113, 111});
        QTest::newRow("parts by model") << elements << 1 << 0 << 2 << 113 << ids({111, 113, 112});
        QTest::newRow("parts by state") << elements << 3 << 0 << 3 << 122 << ids({121, 122, 123});
        QTest::newRow("history by number") << history << 50 << int(Cpu) << 0 << 124 << ids({101, 111, 124, 141});
        QTest::newRow("history by state") << history << 50 << int(Cpu) << 2 << 124 << ids({101, 111, 141, 124});
    }
    // A new order must keep the current row, clear any search text and raise no dialog.
    void everyOrderKeepsTheRow() {
        QFETCH(int, list);
        QFETCH(int, key);
        QFETCH(int, code);
        QFETCH(int, order);
        QFETCH(int, row);
        QFETCH(QStringList, rows);
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList l(f.services, archiveList(ArchiveListId(list)));
        l.open(key, code);
        QVERIFY(ArchiveFixture::go(l, "ID", row));
        // Leaves a search text pending, which the new order is expected to clear.
        l.typeKey(QChar('x'));
        l.setSortOrder(order);
        // If a dialog did come, the text of the last one is printed with the failure.
        QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.last().text));
        QCOMPARE(l.searchText(), QString());
        QCOMPARE(ArchiveFixture::current(l, "ID"), QString::number(row));
        QCOMPARE(ArchiveFixture::column(l, "ID"), rows);
    }

    // Typed text searches the column of the current order. "пк-002" finds 7 regardless of case.
    // Dates are matched as shown, so "04.03" finds event 4, dated 2004-03-04. "20" finds event 4
    // in room "205", and "на" finds 124, the row in state 4.
    void searchByTheOrdersField_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("found"); // ID of the row found
        const int pcs = int(ArchiveListId::Pcs), events = int(ArchiveListId::Events),
                  elements = int(ArchiveListId::Elements), history = int(ArchiveListId::History);
        QTest::newRow("PC number, any case") << pcs << 0 << 0 << 1 << "пк-002" << 7;
        QTest::newRow("PC by its ID") << pcs << 0 << 0 << 0 << "11" << 11;
        QTest::newRow("event by date as shown") << events << 10 << 0 << 4 << "04.03" << 4;
        QTest::newRow("event by room") << events << 10 << 0 << 3 << "20" << 4;
        QTest::newRow("part by element") << elements << 1 << 0 << 1 << "мон" << 113;
        QTest::newRow("history by date as shown") << history << 50 << int(Cpu) << 1 << "03.03.2004" << 124;
        QTest::newRow("history by state") << history << 50 << int(Cpu) << 2 << "на" << 124;
    }
    // Every typed character must be accepted. After all of them, the current row is the one found
    // and the search text holds the whole typed string.
    void searchByTheOrdersField() {
        QFETCH(int, list);
        QFETCH(int, key);
        QFETCH(int, code);
        QFETCH(int, order);
        QFETCH(QString, typed);
        QFETCH(int, found);
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList l(f.services, archiveList(ArchiveListId(list)));
        l.open(key, code);
        l.setSortOrder(order);
        for (QChar c : typed) QVERIFY(l.typeKey(c));
        QCOMPARE(ArchiveFixture::current(l, "ID"), QString::number(found));
        QCOMPARE(l.searchText(), typed);
    }

    // "Комплектующие": the header whose rows open for an event, in the order shown.
    void compositionOfAnEvent_data() {
        QTest::addColumn<int>("pc");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("header"); // 0: nothing opens
        QTest::newRow("formation") << 10 << 0 << 1 << 1;
        QTest::newRow("recomposition") << 10 << 0 << 3 << 3;
        QTest::newRow("disbanding: the copy of its parts") << 10 << 0 << 5 << 5;
        // A move opens the header of the composition before it: move 2 opens formation 1 and move
        // 4 opens recomposition 3. Move 8 is dated before formation 7 but still opens 7, in either
        // order, so the expected headers follow the order of IDs rather than dates. Move 10 has no
        // composition header before it, so nothing opens.
        QTest::newRow("move after the formation") << 10 << 0 << 2 << 1;
        QTest::newRow("move after a recomposition") << 10 << 0 << 4 << 3;
        QTest::newRow("move, by date") << 10 << 4 << 4 << 3;
        QTest::newRow("move dated before its formation, by number") << 12 << 0 << 8 << 7;
        QTest::newRow("move dated before its formation, by date") << 12 << 4 << 8 << 7;
        QTest::newRow("move before any composition") << 13 << 0 << 10 << 0;
        QTest::newRow("move before any composition, by date") << 13 << 4 << 10 << 0;
    }
    // Opens the detail of one event. It checks that the Elements list opens on the expected header
    // with the parent closed meanwhile, or that nothing opens at all. Either way, the current
    // event and the absence of dialogs must stay.
    void compositionOfAnEvent() {
        QFETCH(int, pc);
        QFETCH(int, order);
        QFETCH(int, event);
        QFETCH(int, header);
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList events(f.services, archiveList(ArchiveListId::Events));
        QList<Opened> opened;
        recordChildren(f, events, opened);
        events.open(pc);
        events.setSortOrder(order);
        QVERIFY(ArchiveFixture::go(events, "ID", event));
        events.openDetail();
        // When header is 0 the runner must never have been called.
        if (header == 0) {
            QVERIFY(opened.isEmpty());
        } else {
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened[0].list, ArchiveListId::Elements);
            QCOMPARE(opened[0].key, header);
            QVERIFY(opened[0].parentClosed);
        }
        QCOMPARE(ArchiveFixture::current(events, "ID"), QString::number(event));
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // Header 5 of PC 10 holds only the board and CPU rows. The test reads the Elements list opened
    // from the disbanding event and keeps its SID, element and model columns.
    void disbandedPcEndsWithItsInnerParts() {
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList events(f.services, archiveList(ArchiveListId::Events));
        QStringList parts, elements, models;
        events.setChildRunner([&](const ArchiveListDef& def, int key) {
            ArchiveList child(f.services, def);
            child.open(key);
            parts = ArchiveFixture::column(child, "SID");
            elements = ArchiveFixture::column(child, "ELEMENT");
            models = ArchiveFixture::column(child, "MODELINFO");
            child.hide();
        });
        events.open(10);
        events.setSortOrder(4);
        // Under order 4, by date, the disbanding (2004-03-05) is the last event of PC 10. This
        // line checks that before choosing it by index.
        QCOMPARE(ArchiveFixture::column(events, "IDACTION").last(), QString::number(Disbanded));
        // Index 4 is the fifth row, which the previous check showed to be the disbanding.
        events.setCurrentRow(4);
        events.openDetail();
        // The monitor was attached, not inside: the copy leaves it out.
        QCOMPARE(parts, (QStringList{"MB-51", "CPU-52"}));
        QCOMPARE(elements, (QStringList{"Материнская плата", "Процессор"}));
        QCOMPARE(models.last(), QString("Pentium 4 2400Мгц [478]"));
    }

    // Rows of header 3: a motherboard, a processor and a monitor. The monitor, code 100, is
    // expected in the Device colour and the other two Plain.
    void partsAndDevicesOfOneHeader() {
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList parts(f.services, archiveList(ArchiveListId::Elements));
        parts.open(3);
        QCOMPARE(parts.caption(), QString("Перечень комплектующих"));
        QCOMPARE(parts.sortOrder(), 0);
        // By kind code, not by the first item's number.
        QCOMPARE(ArchiveFixture::column(parts, "ELEMENT"), (QStringList{"Материнская плата", "Процессор", "Монитор"}));
        QCOMPARE(ArchiveFixture::column(parts, "STATE"), (QStringList{"Исправен", "Исправен", "Исправен"}));
        QList<ArchiveList::RowColour> colours;
        // Colours are asked by row index in the shown order, so index 2 is the monitor.
        for (int i = 0; i < 3; ++i) colours << parts.rowColour(i);
        QCOMPARE(colours, (QList<ArchiveList::RowColour>{ArchiveList::RowColour::Plain, ArchiveList::RowColour::Plain,
                                                         ArchiveList::RowColour::Device}));

        // openDetail on a device row is expected to open the element history of its IDOLD (60) and
        // code, and to keep the row current.
        parts.setCurrentRow(2);
        parts.openDetail();
        QCOMPARE(f.windows.histories, (QList<QPair<int, int>>{{60, Monitor}}));
        QCOMPARE(ArchiveFixture::current(parts, "ID"), QString("123"));
        QCOMPARE(parts.statusText(), QString("Запись 3 из 3"));
    }

    // History rows match on both IDOLD and CODE. Key 50 with Cpu shows catalogue entry 101,
    // formation 111, take-out 124 and formation 141. Key 50 with Disk shows only 105, although the
    // CPU shares the key. Memory with key 50, or key 999, matches nothing and leaves the tool bar
    // empty. PKSID is empty on rows written under no header.
    void historyOfAComponent_data() {
        QTest::addColumn<int>("component");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("pcNumbers");
        QTest::addColumn<QString>("element");
        QTest::newRow("taken out of a PC, put into another")
            << 50 << int(Cpu) << QStringList{"Ввод в каталог", "Формирование ПК", "Изъятие из ПК", "Формирование ПК"}
            << QStringList{"", "ПК-001", "", "ПК-001"} << "Процессор";
        QTest::newRow("disbanded with its PC")
            << 52 << int(Cpu) << QStringList{"Ввод в каталог", "Изменение комплектации ПК", "Расформирование ПК"}
            << QStringList{"", "ПК-001", "ПК-001"} << "Процессор";
        QTest::newRow("never in a PC") << 50 << int(Disk) << QStringList{"Ввод в каталог"} << QStringList{""}
                                       << "Жесткий диск";
        QTest::newRow("code of another kind") << 50 << int(Memory) << QStringList{} << QStringList{} << "";
        QTest::newRow("no such component") << 999 << int(Cpu) << QStringList{} << QStringList{} << "";
    }
    // Checks the caption, the default order 1, the actions and PC numbers in that order, and the
    // tool-bar element. The status must read "Нет записей" when no rows match and "Запись 1 из N"
    // otherwise.
    void historyOfAComponent() {
        QFETCH(int, component);
        QFETCH(int, code);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, pcNumbers);
        QFETCH(QString, element);
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList history(f.services, archiveList(ArchiveListId::History));
        history.open(component, code);
        QCOMPARE(history.caption(), QString("История элимента комплектации"));
        QCOMPARE(history.sortOrder(), 1);
        QCOMPARE(ArchiveFixture::column(history, "ACT"), actions);
        QCOMPARE(ArchiveFixture::column(history, "PKSID"), pcNumbers);
        QCOMPARE(history.toolBarText(), element);
        QCOMPARE(history.statusText(),
                 actions.isEmpty() ? QString("Нет записей") : QString("Запись 1 из %1").arg(actions.size()));
    }

    void emptyListsDoNothing_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("key");
        QTest::newRow("formed PCs") << int(ArchiveListId::Pcs) << 0;
        QTest::newRow("events") << int(ArchiveListId::Events) << 10;
        QTest::newRow("parts") << int(ArchiveListId::Elements) << 1;
        QTest::newRow("history") << int(ArchiveListId::History) << 50;
    }
    // On an empty archive, every command must be harmless. openDetail opens neither a child nor a
    // history, typing is still accepted, no dialog appears, and the status stays "Нет записей".
    void emptyListsDoNothing() {
        QFETCH(int, list);
        QFETCH(int, key);
        ArchiveFixture f; // nothing archived yet
        ArchiveList l(f.services, archiveList(ArchiveListId(list)));
        QList<Opened> opened;
        recordChildren(f, l, opened);
        l.open(key, Cpu);
        QCOMPARE(l.statusText(), QString("Нет записей"));
        l.openDetail();
        l.setSortOrder(1);
        QVERIFY(l.typeKey(QChar('1')));
        QVERIFY(opened.isEmpty());
        QVERIFY(f.windows.histories.isEmpty());
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(l.statusText(), QString("Нет записей"));
    }

    // Choosing on the events list finishes it with mrOk and remembers the current ID: row index 2,
    // in order 0, is header 3. On the PCs list, choose leaves the list open, and only exit ends
    // it, with mrCancel.
    void enterClosesOnlyTheEvents() {
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList events(f.services, archiveList(ArchiveListId::Events));
        events.open(10);
        events.setCurrentRow(2);
        events.choose();
        QVERIFY(events.isFinished());
        QCOMPARE(events.result(), int(app::mrOk));
        QCOMPARE(events.rememberedKey(), 3);

        ArchiveList pcs(f.services, archiveList(ArchiveListId::Pcs));
        pcs.open();
        pcs.choose();
        QVERIFY(!pcs.isFinished());
        pcs.exit();
        QCOMPARE(pcs.result(), int(app::mrCancel));
    }

    // A list shows the archive as it stood when its transaction started; a
    // return from a child or a new order does not refresh it, a new opening
    // does. Hiding undoes the transaction.
    void oneSnapshotUntilOpenedAgain_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("code");
        QTest::newRow("formed PCs") << int(ArchiveListId::Pcs) << 0 << 0;
        QTest::newRow("events") << int(ArchiveListId::Events) << 10 << 0;
        QTest::newRow("history") << int(ArchiveListId::History) << 50 << int(Cpu);
    }
    // Header 20 and its row add one row to each of the three lists: a new formation, a new event
    // of PC 10 and a new history entry of CPU 50. The count must stay the same through a new order
    // and a child opening while the first transaction is active, and rise by one after hide and a
    // fresh open.
    void oneSnapshotUntilOpenedAgain() {
        QFETCH(int, list);
        QFETCH(int, key);
        QFETCH(int, code);
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList l(f.services, archiveList(ArchiveListId(list)));
        QList<Opened> opened;
        recordChildren(f, l, opened);
        l.open(key, code);
        const int before = l.rowCount();
        // Another workstation forms PC 10 anew and commits.
        f.header(20, 10, "ПК-009", Formed, "2004-04-01 09:00:00");
        f.row(201, 20, 50, Cpu, "CPU-50", "Celeron 1200Мгц [370]", Formed, "2004-04-01 09:00:00");
        l.setSortOrder(0);
        l.openDetail();
        QCOMPARE(l.rowCount(), before);
        QVERIFY(l.transaction().active());
        l.hide();
        QVERIFY(!l.transaction().active());
        QVERIFY(!l.rows().isOpen());
        l.open(key, code);
        QCOMPARE(l.rowCount(), before + 1);
        l.hide();
    }

    // The History command of every component list, through the one routine.
    void historyCommandOfEveryKind_data() {
        // Each row pairs a catalogue kind, 1 to 26, with codes[kind - 1], the element code that
        // its History command is expected to pass on. Each row is named by the kind's caption.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        const int codes[] = {3, 2,  6,  13, 4,  100, 5,   12,  18,  15,  102, 101, 16,
                             1, 35, 22, 11, 34, 20,  103, 104, 105, 106, 107, 108, 36};
        for (int kind = 1; kind <= 26; ++kind)
            QTest::newRow(qPrintable(catalogue::findKind(kind)->caption)) << kind << codes[kind - 1];
    }
    // Puts component 5 into the kind's table with two catalogue rows for IDOLD 5. One row has the
    // kind's code and the other has a different code (Disk when the code is Cpu, Cpu otherwise).
    // The history must therefore match on the code too and show only row 1. HistoryWindows
    // replaces the fixture's windows, so the list's History command ends in OpenHistory.
    void historyCommandOfEveryKind() {
        QFETCH(int, kind);
        QFETCH(int, code);
        ArchiveFixture f;
        app::SystemClock clock;
        HistoryWindows windows(f);
        f.services.clock = &clock;
        f.services.windows = &windows;
        const catalogue::ComponentKind& k = *catalogue::findKind(kind);
        // The kind's table name goes through core::quoted before it is put into the statement.
        f.db.exec(QStringLiteral("insert into %1 (ID, IDBG, MODEL, IDSTATUS, ID_PC) values (5, 'N-5', 'M', 1, 0)")
                      .arg(core::quoted(k.table)));
        f.row(1, 0, 5, code, "N-5", "M", Entered, "2004-03-01 09:00:00");
        f.row(2, 0, 5, code == Cpu ? Disk : Cpu, "X-5", "X", Entered, "2004-03-01 09:00:00");

        catalogue::ComponentList list(f.services, k);
        list.open(1, false);
        list.history();
        // Exactly one history call is expected, with the component's ID and the kind's code.
        QCOMPARE(windows.calls, (QList<QPair<int, int>>{{5, code}}));
        QCOMPARE(windows.shown, QStringList{"1"});
        QVERIFY(!windows.element.isEmpty());
        list.hide();
    }
};

// Runs the test class with a non-GUI application object, as no window is shown.
QTEST_GUILESS_MAIN(ArchiveListsTest)
#include "tst_archive_lists.moc"
