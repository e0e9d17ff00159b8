// What one event of a PC changed in its composition, read from the archive
// snapshots, and the events window's command that asks for it.

#include "ArchiveFixture.h"

#include "pcreg/EventCompare.h"

#include <QtTest>

using namespace archive_test;
using pcreg::archiveList;
using pcreg::ComparedPart;
using pcreg::EventCompare;

namespace {

QStringList numbers(const QList<ComparedPart>& parts) {
    QStringList n;
    for (const ComparedPart& p : parts) n << p.number;
    return n;
}

} // namespace

class EventCompareTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groups_data() {
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("previous");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("takenOut");
        QTest::addColumn<QStringList>("kept");
        // Order of the element codes: board 2, processor 3, memory 4, monitor 100.
        QTest::newRow("part change") << 3 << 2 << QStringList{"CPU-52"} << QStringList{"CPU-50"}
                                     << QStringList{"MB-51", "MON-60"};
        QTest::newRow("formation: everything added")
            << 1 << 0 << QStringList{"MB-51", "CPU-50", "MON-60"} << QStringList{} << QStringList{};
        // The copied parts and the monitor, which is not copied but leaves too.
        QTest::newRow("disbanding: all taken out")
            << 5 << 4 << QStringList{} << QStringList{"MB-51", "CPU-52", "MON-60"} << QStringList{};
        QTest::newRow("location change: nothing changed")
            << 2 << 1 << QStringList{} << QStringList{} << QStringList{"MB-51", "CPU-50", "MON-60"};
        QTest::newRow("location after a recomposition")
            << 4 << 3 << QStringList{} << QStringList{} << QStringList{"MB-51", "CPU-52", "MON-60"};
        // Dated before the formation by a clock behind, written after it.
        QTest::newRow("location dated earlier") << 8 << 7 << QStringList{} << QStringList{} << QStringList{"DIMM-70"};
        QTest::newRow("recomposition without a change")
            << 9 << 8 << QStringList{} << QStringList{} << QStringList{"DIMM-70"};
        QTest::newRow("second formation under the number")
            << 6 << 0 << QStringList{"CPU-50"} << QStringList{} << QStringList{};
        QTest::newRow("empty formation after a location")
            << 11 << 10 << QStringList{} << QStringList{} << QStringList{};
    }

    void groups() {
        QFETCH(int, event);
        QFETCH(int, previous);
        QFETCH(QStringList, added);
        QFETCH(QStringList, takenOut);
        QFETCH(QStringList, kept);
        ArchiveFixture f;
        writeHistory(f);
        const int headers = f.db.count("ARHIVPK1"), rows = f.db.count("ARHIVKPK");

        EventCompare compare(f.services);
        QVERIFY(compare.open(event));
        const pcreg::EventComparison& c = compare.comparison();
        QCOMPARE(c.event, event);
        QCOMPARE(c.previous, previous);
        QCOMPARE(numbers(c.added), added);
        QCOMPARE(numbers(c.takenOut), takenOut);
        QCOMPARE(numbers(c.kept), kept);
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(f.db.count("ARHIVPK1"), headers);
        QCOMPARE(f.db.count("ARHIVKPK"), rows);
    }

    // Each part comes with its element and its description as recorded at
    // the event; the heading names both events.
    void partsAsRecorded() {
        ArchiveFixture f;
        writeHistory(f);
        EventCompare compare(f.services);
        QVERIFY(compare.open(3));
        QCOMPARE(compare.comparison().added, (QList<ComparedPart>{{.code = Cpu,
                                                                   .idOld = 52,
                                                                   .element = "Процессор",
                                                                   .number = "CPU-52",
                                                                   .modelInfo = "Pentium 4 2400Мгц [478]"}}));
        QCOMPARE(compare.comparison().takenOut.value(0).modelInfo, QString("Celeron 1200Мгц [370]"));
        QCOMPARE(compare.comparison().kept.value(1).element, QString("Монитор"));
        QCOMPARE(compare.caption(), QString("Изменения в составе ПК ПК-001"));
        QVERIFY2(compare.heading().contains("03.03.2004 11:00:00") &&
                     compare.heading().contains("Изменение места установки ПК 02.03.2004 10:00:00"),
                 qPrintable(compare.heading()));
    }

    // A component is its element code and its key: a disk that shares the
    // processor's key in its own table is another component.
    void sameKeyInAnotherTable() {
        ArchiveFixture f;
        f.header(20, 30, "ПК-030", Formed, "2004-04-01 09:00:00");
        f.row(201, 20, 50, Cpu, "CPU-50", "Celeron", Formed, "2004-04-01 09:00:00");
        f.header(21, 30, "ПК-030", Recomposed, "2004-04-02 09:00:00");
        f.row(211, 21, 50, Disk, "HDD-50", "Barracuda", Recomposed, "2004-04-02 09:00:00");
        EventCompare compare(f.services);
        QVERIFY(compare.open(21));
        QCOMPARE(numbers(compare.comparison().added), QStringList{"HDD-50"});
        QCOMPARE(numbers(compare.comparison().takenOut), QStringList{"CPU-50"});
        QVERIFY(compare.comparison().kept.isEmpty());
    }

    void unknownEventShowsNothing() {
        ArchiveFixture f;
        writeHistory(f);
        EventCompare compare(f.services);
        QVERIFY(!compare.open(999));
        QVERIFY(compare.comparison().isEmpty());
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // The events window compares the event of its current row; the other
    // archive lists do not have the command.
    void eventsWindowComparesCurrentRow() {
        ArchiveFixture f;
        writeHistory(f);
        QList<int> asked;
        ArchiveList events(f.services, archiveList(ArchiveListId::Events));
        events.setCompareRunner([&](int event) { asked << event; });
        events.open(10);
        QVERIFY(ArchiveFixture::go(events, "ID", 3));
        events.compareEvent();
        QCOMPARE(asked, QList<int>{3});
        QCOMPARE(events.currentKey(), 3);

        ArchiveList pcs(f.services, archiveList(ArchiveListId::Pcs));
        pcs.setCompareRunner([&](int event) { asked << event; });
        pcs.open();
        pcs.compareEvent();
        QCOMPARE(asked, QList<int>{3});

        ArchiveList none(f.services, archiveList(ArchiveListId::Events));
        none.setCompareRunner([&](int event) { asked << event; });
        none.open(999); // no events: no current row
        none.compareEvent();
        QCOMPARE(asked, QList<int>{3});
    }
};

QTEST_GUILESS_MAIN(EventCompareTest)
#include "tst_event_compare.moc"
