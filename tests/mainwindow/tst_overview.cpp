// The main window's overview on a small register whose figures are known:
// the figures, the list each one opens, the lists agreeing with them, the
// tables a database may lack, pc.INI's faulty state, and a lost connection.

#include "support/TestMain.h"
#include "app/RecordingWindows.h"
#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/SessionState.h"
#include "app/Windows.h"
#include "catalogue/ComponentList.h"
#include "catalogue/Kinds.h"
#include "db/Database.h"
#include "mainwindow/EntryPoints.h"
#include "mainwindow/Overview.h"
#include "pcreg/PcList.h"
#include "support/DbFixture.h"
#include "support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <tuple>

using catalogue::ComponentList;
using mainwindow::KindCount;
using mainwindow::Overview;
using mainwindow::OverviewData;
using mainwindow::OverviewLink;
using pcreg::PcList;

// Registers OverviewLink with Qt's meta-type system so data-driven tests can carry OverviewLink
// and QList<OverviewLink> values in QTest columns and read them back with QFETCH.
Q_DECLARE_METATYPE(OverviewLink)

namespace {

// Kind codes used here for processors, monitors and hubs; they go into PC_PURCHASE.KIND and
// PC_STOCKTAKE_LINE.KIND alongside rows of SPCPU, SPMONITOR and SPSWITCH.
constexpr int kCpu = 1, kMonitor = 6, kHub = 27;
// State codes from the state book; code 3 is the book's under-repair state, which no component
// here holds and which is written as a bare 3 below.
constexpr int kWorking = 1, kFaulty = 2, kStored = 4, kWrittenOff = 5;

// The register:
//   PCs        1 "ПК-1"  in a department, compared with its hardware, warranty ended
//              2 "ПК-2"  no location row, never compared
//              3 "ПК-3"  a location row naming nothing, compared
//              4 "ПК-4"  only a room, never compared, warranty ending
//              5 (no number) no location row, compared
//   processors in ПК-1 working (warranty ending); in ПК-5 faulty (free: the PC has
//              no number; warranty ended); nowhere faulty (warranty in 60 days);
//              nowhere without a state
//   monitors   in ПК-2 in store (warranty ending); nowhere faulty
//   hubs       in no housing working; in housing 5 written off; IDBOX NULL faulty
//   archive    22 events, the newest last; ID 22 is of PC 4 (IDFIRST 40)
//   stocktakes finished 1 missed ПК-2, ПК-3, C-1, D-1, H-1 and a deleted
//              processor; finished 2, later, found ПК-3 and C-1 and missed
//              H-1 again; 3, not finished, missed ПК-1 and D-2
struct Register {
    // Test database the register is written into; Overview reads it through services.database.
    testing::DbFixture db;
    // Records every message shown, so each test can assert that no message appeared.
    app::testing::ScriptedDialogs dialogs;
    // An administrator is logged in, so refresh reads the figures instead of leaving the overview
    // empty.
    app::Session session{QStringLiteral("ADMIN"), app::rightsAdministrator, {}};
    testing::FixedClock clock;
    app::Services services;

    // services is declared last, so it is constructed after the objects it points to; the pointers
    // are wired in here, before any row is written.
    Register() {
        services.database = &db.database;
        services.dialogs = &dialogs;
        services.session = &session;
        services.clock = &clock;

        // Warranty ends are written relative to today, so the ending and ended cases keep the same
        // counts whenever the test runs.
        const QDate today = QDate::currentDate();
        const auto day = [&](int days) { return today.addDays(days).toString(QStringLiteral("yyyy-MM-dd")); };
        db.exec("insert into SPCEH (ID, NAME) values (1, 'ЦЕХ-1')");
        db.exec("insert into SPPCID (ID, IDPC) values (1, 'ПК-1')");
        db.exec("insert into SPPCID (ID, IDPC) values (2, 'ПК-2')");
        db.exec("insert into SPPCID (ID, IDPC) values (3, 'ПК-3')");
        db.exec("insert into SPPCID (ID, IDPC) values (4, 'ПК-4')");
        // PC 5 has no number, so a processor placed in it still counts as free.
        db.exec("insert into SPPCID (ID, IDPC) values (5, NULL)");
        db.exec("insert into SPPC (ID, IDCEH) values (1, 1)");
        // An SPPC row with an empty room and no department names no place, so PC 3 still counts as
        // without location, alongside PCs 2 and 5, which have no row at all: 3 in total.
        db.exec("insert into SPPC (ID, ROOM) values (3, '')");
        db.exec("insert into SPPC (ID, ROOM) values (4, '101')");
        // PCs 1, 3 and 5 get a comparison record; PCs 2 and 4 stay never checked, which gives the
        // figure of 2.
        for (int pc : {1, 3, 5})
            db.exec(QStringLiteral("insert into PC_HARDWARE_CHECK (PC_ID, CHECKED) values (%1, current_timestamp)")
                        .arg(pc));
        // Kind 0 marks a PC purchase: PC 4 ends in 3 days and counts as ending, while PC 1 ended
        // yesterday and does not, so the PC warranty figure is 1.
        purchase(0, 4, day(3));
        purchase(0, 1, day(-1));

        // The last argument is the PC or housing ID written raw into SQL: "0" means nowhere, and a
        // PC ID that has a number makes the part not free.
        component("SPCPU", "ID_PC", 11, "C-1", kWorking, "1");
        component("SPCPU", "ID_PC", 12, "C-2", kFaulty, "5");
        component("SPCPU", "ID_PC", 13, "C-3", kFaulty, "0");
        // State 0 is written as NULL by component(), giving the single part without a state.
        component("SPCPU", "ID_PC", 14, "C-4", 0, "0");
        // Of the processor warranties only C-1 (10 days) counts as ending; C-2 ended 5 days ago
        // and C-3 is 60 days away, which the test expects to fall outside the window.
        purchase(kCpu, 11, day(10));
        purchase(kCpu, 12, day(-5));
        purchase(kCpu, 13, day(60));
        // A purchase of a processor with no SPCPU row must not be counted, so the component
        // warranty figure stays at 2: C-1 and D-1.
        purchase(kCpu, 777, day(2)); // of a processor deleted since
        component("SPMONITOR", "ID_PC", 21, "D-1", kStored, "2");
        component("SPMONITOR", "ID_PC", 22, "D-2", kFaulty, "0");
        // A warranty ending today counts as ending.
        purchase(kMonitor, 21, day(0));
        component("SPSWITCH", "IDBOX", 31, "H-1", kWorking, "0");
        component("SPSWITCH", "IDBOX", 32, "H-2", kWrittenOff, "5");
        // "NULL" goes into the SQL text unquoted, so H-3 has a NULL IDBOX; it still counts as a
        // free hub, along with H-1 in housing 0.
        component("SPSWITCH", "IDBOX", 33, "H-3", kFaulty, "NULL");

        // Stocktakes 1 and 2 are finished, and 2 finishes later, so for any item seen by both, the
        // result from 2 is the one that counts.
        db.exec("insert into PC_STOCKTAKE (ID, STARTED, FINISHED, PLACE_KIND) values (1, '2004-01-10', "
                "'2004-01-10', 0)");
        db.exec("insert into PC_STOCKTAKE (ID, STARTED, FINISHED, PLACE_KIND) values (2, '2004-02-10', "
                "'2004-02-11', 0)");
        // Stocktake 3 has no FINISHED value; its misses (ПК-1, D-2) must not count as not found.
        db.exec("insert into PC_STOCKTAKE (ID, STARTED, PLACE_KIND) values (3, '2004-03-01', 0)");
        // Each tuple is stocktake, kind, item ID and result, where 0 means missed and 1 found.
        // Taking the latest finished stocktake per item leaves ПК-2 missed (1 PC) and D-1 and H-1
        // missed (2 components). ПК-3 and C-1 were found later, and item 777 no longer exists.
        for (const auto& [stocktake, kind, id, result] :
             std::initializer_list<std::tuple<int, int, int, int>>{{1, 0, 2, 0},
                                                                   {1, 0, 3, 0},
                                                                   {1, kCpu, 11, 0},
                                                                   {1, kMonitor, 21, 0},
                                                                   {1, kHub, 31, 0},
                                                                   {1, kCpu, 777, 0},
                                                                   {2, 0, 3, 1},
                                                                   {2, kCpu, 11, 1},
                                                                   {2, kHub, 31, 0},
                                                                   {3, 0, 1, 0},
                                                                   {3, kMonitor, 22, 0}})
            db.exec(QStringLiteral("insert into PC_STOCKTAKE_LINE (STOCKTAKE_ID, CODE, KIND, ITEM_ID, RESULT) "
                                   "values (%1, '%2:%3', %2, %3, %4)")
                        .arg(stocktake)
                        .arg(kind)
                        .arg(id)
                        .arg(result));

        // Twenty-two archive events whose time rises with the ID: day 1 + id/2 and minute id, so
        // ID 1 is 2004-03-01 10:01 and ID 22 is 2004-03-12 10:22. Odd IDs get action 4 and even
        // IDs action 7.
        for (int id = 1; id <= 22; ++id)
            db.exec(QStringLiteral("insert into ARHIVPK1 (ID, IDFIRST, SID, IDACTION, USERNAME, DATAIN) values "
                                   "(%1, %2, 'ПК-%3', %4, 'user%1', '2004-03-%5 10:%6:00')")
                        .arg(id)
                        .arg(id == 22 ? 40 : id)
                        .arg(id == 22 ? 4 : id)
                        .arg(id % 2 ? 4 : 7)
                        .arg(1 + id / 2, 2, 10, QLatin1Char('0'))
                        .arg(id, 2, 10, QLatin1Char('0')));
    }

    // Inserts one component row into the table given; a state of 0 becomes SQL NULL, and `where`
    // is inserted into the SQL unquoted.
    void component(const char* table, const char* place, int id, const char* number, int state, const char* where) {
        db.exec(QStringLiteral("insert into %1 (ID, IDBG, MODEL, IDSTATUS, %2) values (%3, '%4', 'Модель', %5, %6)")
                    .arg(QLatin1String(table), QLatin1String(place))
                    .arg(id)
                    .arg(QLatin1String(number), state ? QString::number(state) : QStringLiteral("NULL"),
                         QLatin1String(where)));
    }
    // Writes a purchase row; kind 0 is a PC, any other value is a component kind, and id is that
    // PC's or component's ID.
    void purchase(int kind, int id, const QString& warrantyEnd) {
        db.exec(QStringLiteral("insert into PC_PURCHASE (KIND, ID, WARRANTY_END) values (%1, %2, '%3')")
                    .arg(kind)
                    .arg(id)
                    .arg(warrantyEnd));
    }
};

// Returns -1 when the overview lists no entry for the state, so a missing state fails even a
// comparison against 0.
int stateCount(const OverviewData& d, int state) {
    for (const mainwindow::StateCount& s : d.states)
        if (s.state == state) return s.count;
    return -1;
}

// Returns -1 for a kind absent from the free list, for the same reason as stateCount.
int freeCount(const OverviewData& d, int kind) {
    for (const KindCount& k : d.free)
        if (k.kind == kind) return k.count;
    return -1;
}

// Builds the expected link to a component list; state matters only for state filters and defaults
// to 0 otherwise.
OverviewLink components(int kind, int filter, int count, int state = 0) {
    return {.list = OverviewLink::List::Components, .kind = kind, .filter = filter, .state = state, .count = count};
}

// Builds the expected link to the PC list; the PC list mode travels in the link's filter field.
OverviewLink pcs(int mode, int count) {
    return {.list = OverviewLink::List::Pcs, .filter = mode, .count = count};
}

// Runs the test in a folder of its own, with the pc.INI given.
struct Folder {
    // The temporary folder is removed when the Folder is destroyed; the destructor body restores
    // the old directory first, so the current directory never points at a removed folder.
    QTemporaryDir dir;
    QString before = QDir::currentPath();
    // Makes the temporary folder current, so pc.INI is looked up there; an empty argument writes
    // no file, which gives the default settings.
    explicit Folder(const QByteArray& ini = {}) {
        QDir::setCurrent(dir.path());
        if (ini.isEmpty()) return;
        QFile file(QStringLiteral("pc.INI"));
        if (file.open(QIODevice::WriteOnly)) file.write(ini);
    }
    ~Folder() { QDir::setCurrent(before); }
};

} // namespace

class OverviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void figures_data() {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<int>("expected");
        // Five SPPCID rows, including PC 5 without a number.
        QTest::newRow("PCs") << "pcs" << 5;
        // Two working parts: C-1 and H-1.
        QTest::newRow("working") << "state 1" << 2;
        // Four faulty parts: C-2, C-3, D-2 and H-3.
        QTest::newRow("faulty") << "state 2" << 4;
        // The under-repair state is listed with a count of 0, not left out, since stateCount would
        // return -1 then.
        QTest::newRow("under repair") << "state 3" << 0;
        QTest::newRow("in store") << "state 4" << 1;
        QTest::newRow("written off") << "state 5" << 1;
        QTest::newRow("without a state") << "state 0" << 1;
        // C-2 sits in the unnumbered PC 5, and C-3 and C-4 are nowhere; C-1 is in ПК-1 and is not
        // free.
        QTest::newRow("free processors") << "free 1" << 3;
        QTest::newRow("free monitors") << "free 6" << 1;
        QTest::newRow("free hubs") << "free 27" << 2;
        // A kind with no table rows still appears, with a count of 0.
        QTest::newRow("free motherboards") << "free 2" << 0;
        QTest::newRow("warranty ending, components") << "warranty components" << 2;
        QTest::newRow("warranty ending, PCs") << "warranty pcs" << 1;
        QTest::newRow("faulty components") << "faulty" << 4;
        QTest::newRow("PCs without location") << "without location" << 3;
        QTest::newRow("PCs never checked") << "never checked" << 2;
        QTest::newRow("PCs not found") << "not found pcs" << 1;
        QTest::newRow("components not found") << "not found components" << 2;
        // Twenty-two archive rows exist, but only twenty events are shown.
        QTest::newRow("events") << "events" << 20;
    }
    // Each row names one figure by a keyword, with a state or kind code after a space where
    // needed; value stays -1 if no branch matches, which fails the comparison.
    void figures() {
        QFETCH(QString, figure);
        QFETCH(int, expected);
        Folder folder;
        Register r;
        Overview overview(r.services);
        overview.refresh();
        const OverviewData& d = overview.data();
        QCOMPARE(d.status, OverviewData::Status::Shown);
        const QString what = figure.section(u' ', 0, 0);
        const int code = figure.section(u' ', 1, 1).toInt();
        int value = -1;
        if (figure == "pcs") value = d.pcs;
        if (what == "state") value = stateCount(d, code);
        if (what == "free") value = freeCount(d, code);
        if (figure == "warranty components") value = d.warrantyComponentCount();
        if (figure == "warranty pcs") value = d.warrantyPcs;
        if (figure == "faulty") value = d.faultyCount();
        if (figure == "without location") value = d.withoutLocation;
        if (figure == "never checked") value = d.neverChecked;
        if (figure == "not found pcs") value = d.notFoundPcs;
        if (figure == "not found components") value = d.notFoundComponentCount();
        if (figure == "events") value = int(d.events.size());
        QCOMPARE(value, expected);
        // Reading the figures must not raise any message.
        QVERIFY(r.dialogs.messages.isEmpty());
    }

    // Every state of the book by name, then those without one; the kinds of
    // each in code order; the newest event first with its PC's formation.
    void statesKindsAndEvents() {
        Folder folder;
        Register r;
        Overview overview(r.services);
        overview.refresh();
        const OverviewData& d = overview.data();
        QStringList names;
        for (const mainwindow::StateCount& s : d.states) names << s.name;
        // States come in name order, then the entry for parts without a state last.
        QCOMPARE(names, (QStringList{"В ремонте", "Исправен", "На складе", "Неисправен", "Списан", "без состояния"}));
        // Faulty parts by kind in code order; kinds with no faulty part are left out.
        QCOMPARE(d.faulty, (QList<KindCount>{{kCpu, 2}, {kMonitor, 1}, {kHub, 1}}));
        QCOMPARE(d.warrantyComponents, (QList<KindCount>{{kCpu, 1}, {kMonitor, 1}}));
        // The free list holds one entry per kind, including kinds with nothing free.
        QCOMPARE(int(d.free.size()), 28);
        // Events are newest first; the event's own ID is 22, while pcFirst carries IDFIRST 40.
        QCOMPARE(d.events.first().id, 22);
        QCOMPARE(d.events.first().pcFirst, 40);
        QCOMPARE(d.events.first().pc, QString("ПК-4"));
        // Action 7 of event 22 is shown by its name, not its code.
        QCOMPARE(d.events.first().action, QString("Изменение места установки ПК"));
        QCOMPARE(d.events.first().user, QString("user22"));
        QCOMPARE(mainwindow::eventTime(d.events.first().when), QString("12.03.2004 10:22"));
        // With twenty events shown and the newest first, the oldest shown is ID 3; IDs 1 and 2
        // fall off.
        QCOMPARE(d.events.last().id, 3);
    }

    // What a click on each figure opens, and what the overview then asks of
    // the window opener.
    void links_data() {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QList<OverviewLink>>("links");
        QTest::addColumn<QStringList>("opened");
        // Each row lists the expected links and the strings RecordingWindows records when each
        // link is opened in turn.
        QTest::newRow("PCs") << "pcs" << QList<OverviewLink>{pcs(PcList::filterAll, 5)} << QStringList{"pcs 1 0"};
        // A state with parts of several kinds gives one link per kind, each filtered on that
        // state.
        QTest::newRow("faulty, by kind")
            << "state 2"
            << QList<OverviewLink>{components(kCpu, ComponentList::filterState, 2, kFaulty),
                                   components(kMonitor, ComponentList::filterState, 1, kFaulty),
                                   components(kHub, ComponentList::filterState, 1, kFaulty)}
            << QStringList{"components 1 4 2", "components 6 4 2", "components 27 4 2"};
        QTest::newRow("without a state") << "state 0"
                                         << QList<OverviewLink>{components(kCpu, ComponentList::filterState, 1, 0)}
                                         << QStringList{"components 1 4 0"};
        // A state with no parts gives no link and opens nothing.
        QTest::newRow("none under repair") << "state 3" << QList<OverviewLink>{} << QStringList{};
        QTest::newRow("free processors") << "free 1"
                                         << QList<OverviewLink>{components(kCpu, ComponentList::filterFree, 3)}
                                         << QStringList{"components 1 3 0"};
        QTest::newRow("free hubs") << "free 27" << QList<OverviewLink>{components(kHub, ComponentList::filterFree, 2)}
                                   << QStringList{"components 27 3 0"};
        QTest::newRow("warranty, components")
            << "warranty components"
            << QList<OverviewLink>{components(kCpu, ComponentList::filterWarrantyEnding, 1),
                                   components(kMonitor, ComponentList::filterWarrantyEnding, 1)}
            << QStringList{"components 1 1 0", "components 6 1 0"};
        QTest::newRow("warranty, PCs") << "warranty pcs" << QList<OverviewLink>{pcs(PcList::filterWarrantyEnding, 1)}
                                       << QStringList{"pcs 1 4"};
        QTest::newRow("faulty") << "faulty"
                                << QList<OverviewLink>{components(kCpu, ComponentList::filterState, 2, kFaulty),
                                                       components(kMonitor, ComponentList::filterState, 1, kFaulty),
                                                       components(kHub, ComponentList::filterState, 1, kFaulty)}
                                << QStringList{"components 1 4 2", "components 6 4 2", "components 27 4 2"};
        QTest::newRow("without location")
            << "without location" << QList<OverviewLink>{pcs(PcList::filterWithoutLocation, 3)}
            << QStringList{"pcs 1 6"};
        QTest::newRow("never checked") << "never checked" << QList<OverviewLink>{pcs(PcList::filterNeverChecked, 2)}
                                       << QStringList{"pcs 1 7"};
        QTest::newRow("not found, PCs") << "not found pcs" << QList<OverviewLink>{pcs(PcList::filterNotFound, 1)}
                                        << QStringList{"pcs 1 8"};
        // Only the kinds with missed parts get a link: D-1 among the monitors and H-1 among the
        // hubs.
        QTest::newRow("not found, components")
            << "not found components"
            << QList<OverviewLink>{components(kMonitor, ComponentList::filterNotFound, 1),
                                   components(kHub, ComponentList::filterNotFound, 1)}
            << QStringList{"components 6 5 0", "components 27 5 0"};
        // An event link carries the PC key from IDFIRST (40), not the event ID, and opens that
        // PC's events.
        QTest::newRow("newest event")
            << "event 0" << QList<OverviewLink>{{.list = OverviewLink::List::PcEvents, .key = 40, .count = 1}}
            << QStringList{"events 40"};
        // Index 20 is one past the last of the twenty events, so no link is given.
        QTest::newRow("past the events") << "event 20" << QList<OverviewLink>{} << QStringList{};
    }
    void links() {
        QFETCH(QString, figure);
        QFETCH(QList<OverviewLink>, links);
        QFETCH(QStringList, opened);
        Folder folder;
        Register r;
        // Replaces the window opener, so open() is recorded instead of showing windows.
        app::testing::RecordingWindows windows;
        r.services.windows = &windows;
        Overview overview(r.services);
        overview.refresh();
        const QString what = figure.section(u' ', 0, 0);
        const int code = figure.section(u' ', 1, 1).toInt();
        // Single-link getters return a link whose list is None when there is nothing to open; the
        // lambda maps that to an empty list, so it compares like the multi-link getters.
        const auto one = [](const OverviewLink& l) {
            return l.list == OverviewLink::List::None ? QList<OverviewLink>{} : QList<OverviewLink>{l};
        };
        QList<OverviewLink> got;
        if (figure == "pcs") got = one(overview.pcsLink());
        // stateLinks takes the position in data().states, not the state code, so the position of
        // the wanted code is looked up first.
        if (what == "state") {
            const auto& states = overview.data().states;
            for (int i = 0; i < states.size(); ++i)
                if (states[i].state == code) got = overview.stateLinks(i);
        }
        if (what == "free") got = one(overview.freeLink(code));
        if (figure == "warranty components") got = overview.warrantyComponentLinks();
        if (figure == "warranty pcs") got = one(overview.warrantyPcsLink());
        if (figure == "faulty") got = overview.faultyLinks();
        if (figure == "without location") got = one(overview.withoutLocationLink());
        if (figure == "never checked") got = one(overview.neverCheckedLink());
        if (figure == "not found pcs") got = one(overview.notFoundPcsLink());
        if (figure == "not found components") got = overview.notFoundComponentLinks();
        if (what == "event") got = one(overview.eventLink(code));
        QCOMPARE(got, links);
        // Opens the links in order, so the recorded strings follow the order of the links.
        for (const OverviewLink& l : got) overview.open(l);
        QCOMPARE(windows.listsOpened, opened);
    }

    // The list a figure opens shows as many rows as the figure says: the
    // component lists on their filter, the PC list on its mode (one row per
    // PC there: the register has no PC with two parts of a kind).
    void listsAgreeWithTheFigures() {
        Folder folder;
        Register r;
        Overview overview(r.services);
        overview.refresh();
        // One link each for the five PC figures.
        QList<OverviewLink> all{overview.pcsLink(), overview.warrantyPcsLink(), overview.withoutLocationLink(),
                                overview.neverCheckedLink(), overview.notFoundPcsLink()};
        // State links number 8: working 2 (processor, hub), faulty 3, stored 1, written off 1, no
        // state 1 and under repair 0.
        for (int i = 0; i < overview.data().states.size(); ++i) all += overview.stateLinks(i);
        // Every kind 1 to 28 gets a link, with count 0 where nothing is free, so each kind's free
        // list is checked against 0.
        for (int kind = 1; kind <= 28; ++kind) all += overview.freeLink(kind);
        all += overview.warrantyComponentLinks();
        all += overview.faultyLinks();
        all += overview.notFoundComponentLinks();
        // 5 PC links + 8 state links + 28 free + 2 warranty + 3 faulty + 2 not found = 48.
        QCOMPARE(all.size(), 5 + 8 + 28 + 2 + 3 + 2);
        for (const OverviewLink& l : all) {
            int rows = -1;
            if (l.list == OverviewLink::List::Components) {
                // Opens the component list of the link's kind with the link's filter and state,
                // and checks that the filter took effect before counting rows.
                ComponentList list(r.services, *catalogue::findKind(l.kind));
                list.openFiltered(l.filter, l.state);
                QCOMPARE(list.filter(), l.filter);
                rows = list.rowCount();
            } else {
                // The PC list opens with administrator rights in the link's mode; its rows are
                // fetched in full before counting, so the whole result is compared with the
                // figure.
                PcList list(r.services);
                list.openFiltered(app::rightsAdministrator, l.filter);
                QCOMPARE(list.filterMode(), l.filter);
                list.rows().fetchAll();
                rows = list.rowCount();
            }
            // On a mismatch the message names the link and both counts, so a failing list among
            // the 48 can be found.
            QVERIFY2(rows == l.count, qPrintable(QStringLiteral("kind %1 filter %2 state %3: %4 rows, figure %5")
                                                     .arg(l.kind)
                                                     .arg(l.filter)
                                                     .arg(l.state)
                                                     .arg(rows)
                                                     .arg(l.count)));
        }
        QVERIFY(r.dialogs.messages.isEmpty());
    }

    // A database of an older schema lacks the purchases, the comparisons and
    // the stocktakes: their figures are not offered, and nothing is told.
    void withoutTheLaterTables() {
        Folder folder;
        Register r;
        // Drops every later table the overview reads, to check that each missing table is detected
        // separately and no SQL error reaches the user.
        r.db.exec("drop table PC_PURCHASE");
        r.db.exec("drop table PC_HARDWARE_CHECK");
        for (const char* table : {"PC_LAST_SEEN", "PC_STOCKTAKE_LINE", "PC_STOCKTAKE"})
            r.db.exec(QStringLiteral("drop table %1").arg(QLatin1String(table)));
        Overview overview(r.services);
        overview.refresh();
        const OverviewData& d = overview.data();
        QCOMPARE(d.status, OverviewData::Status::Shown);
        // The flags for each optional table report it missing; the figures that depend on them are
        // all 0, and their links are None or empty.
        QVERIFY(!d.purchases && !d.checks && !d.stocktakes);
        QCOMPARE(d.warrantyComponentCount() + d.warrantyPcs + d.neverChecked + d.notFoundPcs +
                     d.notFoundComponentCount(),
                 0);
        QVERIFY(overview.notFoundComponentLinks().isEmpty());
        QCOMPARE(overview.notFoundPcsLink().list, OverviewLink::List::None);
        QVERIFY(overview.warrantyComponentLinks().isEmpty());
        QCOMPARE(overview.warrantyPcsLink().list, OverviewLink::List::None);
        QCOMPARE(overview.neverCheckedLink().list, OverviewLink::List::None);
        // Figures taken only from SPPCID and SPPC are unaffected.
        QCOMPARE(d.pcs, 5);
        QCOMPARE(d.withoutLocation, 3);
        QVERIFY(r.dialogs.messages.isEmpty());
    }

    void faultyStateFromSettings_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("state");
        QTest::addColumn<QList<KindCount>>("faulty");
        // Without pc.INI the faulty state is the state book's code 2.
        QTest::newRow("default") << QByteArray() << kFaulty << QList<KindCount>{{kCpu, 2}, {kMonitor, 1}, {kHub, 1}};
        // Naming another state moves the faulty figure to it: written off holds only H-2, a hub.
        QTest::newRow("another state") << QByteArray("[Overview]\nFaultyState=Списан\n") << kWrittenOff
                                       << QList<KindCount>{{kHub, 1}};
        // The name is matched after trimming and regardless of case, so it resolves to state 3,
        // which holds no parts: no kinds and no links.
        QTest::newRow("a state with none in it")
            << QByteArray("[Overview]\nFaultyState=  в ремонте \n") << 3 << QList<KindCount>{};
        // A name that is not in the state book gives faultyState -1, and nothing counts as faulty.
        QTest::newRow("a state the book lacks")
            << QByteArray("[Overview]\nFaultyState=Сломан\n") << -1 << QList<KindCount>{};
    }
    void faultyStateFromSettings() {
        QFETCH(QByteArray, ini);
        QFETCH(int, state);
        QFETCH(QList<KindCount>, faulty);
        Folder folder(ini);
        Register r;
        Overview overview(r.services);
        overview.refresh();
        QCOMPARE(overview.data().faultyState, state);
        QCOMPARE(overview.data().faulty, faulty);
        // One faulty link per kind listed, and none when the list is empty.
        QCOMPARE(overview.faultyLinks().size(), faulty.size());
    }

    // Before the first login nothing is read; a database gone leaves the
    // overview unavailable with a line saying so, and no exception.
    void emptyOrUnavailable() {
        Folder folder;
        Register r;
        Overview overview(r.services);
        // Rights of nobody and an empty user name stand for no login yet; refresh then reads
        // nothing and sets no problem text.
        r.session.CurrentRights = app::rightsNobody;
        r.session.CurrentUserName.clear();
        overview.refresh();
        QCOMPARE(overview.data().status, OverviewData::Status::Empty);
        QVERIFY(overview.data().problem.isEmpty());

        // After a login the same Overview object reads the register on its next refresh.
        r.session = {QStringLiteral("ADMIN"), app::rightsAdministrator, {}};
        overview.refresh();
        QCOMPARE(overview.data().pcs, 5);
        // Cutting the connection after a good refresh checks that the earlier figures are cleared:
        // pcs drops from 5 to 0, and the links go empty.
        testing::cutConnection(r.db.database, r.db.path);
        overview.refresh();
        QCOMPARE(overview.data().status, OverviewData::Status::Unavailable);
        QCOMPARE(overview.data().problem, QString("Обзор недоступен: нет связи с базой данных."));
        QCOMPARE(overview.data().pcs, 0);
        QCOMPARE(overview.pcsLink().list, OverviewLink::List::None);
        QVERIFY(overview.faultyLinks().isEmpty());

        // A copy of the services with no database at all must also yield Unavailable rather than
        // crash.
        app::Services none = r.services;
        none.database = nullptr;
        Overview without(none);
        without.refresh();
        QCOMPARE(without.data().status, OverviewData::Status::Unavailable);
        // Neither failure shows a message box; the problem text is the only report.
        QVERIFY(r.dialogs.messages.isEmpty());
    }

    // The entry points keep one window per family: a list already open is
    // not opened again on a filter, whichever way it was reached.
    void filteredListsKeepOneInstance() {
        // Records, in order, each call that reaches an opener; calls refused by EntryPoints leave
        // no trace.
        QStringList calls;
        mainwindow::WindowOpeners o;
        // The opener lambdas call back into EntryPoints while a window is still opening; self is
        // set only after construction, since the openers are handed to the constructor.
        mainwindow::EntryPoints* self = nullptr;
        o.componentList = [&](int, bool, int kind) {
            calls << QStringLiteral("list %1").arg(kind);
            // Asking for the kind whose list is already opening is refused; the next kind, 6, is
            // opened through the filtered opener.
            self->OpenFilteredComponents(kind, ComponentList::filterFree, 0);
            self->OpenFilteredComponents(kind + 1, ComponentList::filterFree, 0);
            return app::TSelect{};
        };
        o.filteredComponentList = [&](int kind, int filter, int state) {
            calls << QStringLiteral("filtered %1 %2 %3").arg(kind).arg(filter).arg(state);
        };
        o.pcList = [&](int) {
            calls << QStringLiteral("pcs");
            // A filtered PC list while the PC list is opening is refused, so no "filtered pcs"
            // entry is recorded.
            self->OpenFilteredPcs(1, PcList::filterNeverChecked);
            return 0;
        };
        o.filteredPcList = [&](int rights, int mode) {
            calls << QStringLiteral("filtered pcs %1 %2").arg(rights).arg(mode);
        };
        o.pcEvents = [&](int pc) {
            calls << QStringLiteral("events %1").arg(pc);
            // A second events window during the first is refused, whatever PC it names: events 8
            // never appears.
            self->OpenPcEvents(pc + 1);
        };
        mainwindow::EntryPoints windows(o);
        self = &windows;
        windows.ViewSprS(1, false, 5);
        windows.ViewSprPC(1);
        windows.OpenPcEvents(7);
        // Kind 29 is outside the kinds 1 to 28, so nothing is opened.
        windows.OpenFilteredComponents(29, ComponentList::filterFree, 0); // no such kind
        QCOMPARE(calls, (QStringList{"list 5", "filtered 6 3 0", "pcs", "events 7"}));
    }
};

PC_TEST_MAIN_ENDING_ATTACHMENTS(OverviewTest)
#include "tst_overview.moc"
