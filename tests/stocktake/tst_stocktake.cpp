// A stocktake against a small register: what each code comes to at each
// kind of place, two workstations scanning one stocktake, continuing after
// the window was gone, a lost connection, and the act that finishing writes.

#include "RegisterFixture.h"

#include <QtTest>

using namespace stocktake;

using stocktake::testing::Register;

namespace {

const Place room101{PlaceKind::Room, 920, " 101 ", "Корпус 1, комн. 101"};

QString marks(const Stocktake& s) {
    QStringList all;
    for (const Item& i : s.items()) all << i.code + "=" + QString::number(int(i.mark));
    return all.join(' ');
}

} // namespace

class StocktakeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What the register expects at each kind of place, in its order.
    void expectedAtEachPlace_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a room") << int(PlaceKind::Room) << 920 << "101" << QStringList{"PC-1", "CPU-1", "MON-1"};
        QTest::newRow("a room, other case and blanks")
            << int(PlaceKind::Room) << 920 << " 101" << QStringList{"PC-1", "CPU-1", "MON-1"};
        QTest::newRow("a room of no building") << int(PlaceKind::Room) << 0 << "5" << QStringList{"PC-3", "CPU-3"};
        QTest::newRow("a section") << int(PlaceKind::Section) << 910 << "" << QStringList{"PC-1", "CPU-1", "MON-1"};
        QTest::newRow("a department") << int(PlaceKind::Department) << 900 << ""
                                      << QStringList{"PC-1", "PC-2", "CPU-1", "MON-1"};
        QTest::newRow("everywhere") << int(PlaceKind::All) << 0 << ""
                                    << QStringList{"PC-1", "PC-2", "PC-3", "CPU-F", "CPU-1", "CPU-3", "MON-1", "SW-1"};
    }
    void expectedAtEachPlace() {
        QFETCH(int, kind);
        QFETCH(int, id);
        QFETCH(QString, room);
        QFETCH(QStringList, expected);
        Register r;
        Stocktake s(r.services);
        s.start({PlaceKind(kind), id, room, "место"});
        QStringList codes;
        for (const Item& i : s.items()) codes << i.code;
        QCOMPARE(codes, expected);
        QCOMPARE(s.counts().expected, int(expected.size()));
        QCOMPARE(s.counts().missing, int(expected.size()));
    }

    // Each code in a room: found, kept elsewhere (and where), unknown; a
    // code twice counts once; blanks around a code do not matter.
    void codesAreMarkedAtOnce() {
        Register r;
        Stocktake s(r.services);
        s.start(room101);
        struct Case {
            QString code;
            Mark mark;
            bool repeated;
            QString recorded;
        };
        const QList<Case> cases{
            {"PC-1", Mark::Found, false, "ОГМ / Бюро, Корпус 1, комн. 101"},
            {"CPU-1", Mark::Found, false, "в ПК PC-1"},
            {"PC-3", Mark::Elsewhere, false, "ОТК, комн. 5"},
            {"CPU-3", Mark::Elsewhere, false, "в ПК PC-3 (ОТК, комн. 5)"},
            {"CPU-F", Mark::Elsewhere, false, "не в составе ПК"},
            {"SW-1", Mark::Elsewhere, false, "сетевое оборудование"},
            {"НЕТ-7", Mark::Unknown, false, ""},
            {" PC-1 ", Mark::Found, true, "ОГМ / Бюро, Корпус 1, комн. 101"},
            {"НЕТ-7", Mark::Unknown, true, ""},
        };
        for (const Case& c : cases) {
            const Stocktake::Scan scan = s.scan(c.code);
            QVERIFY2(scan.row >= 0, qPrintable(c.code));
            const Item& item = s.items()[scan.row];
            QCOMPARE(item.code, c.code.trimmed());
            QCOMPARE(item.mark, c.mark);
            QCOMPARE(scan.repeated, c.repeated);
            QCOMPARE(item.recorded, c.recorded);
            QCOMPARE(item.scannedBy, QString("ИВАНОВ"));
        }
        QCOMPARE(s.scan("   ").row, -1);
        const Counts n = s.counts();
        QCOMPARE((QList<int>{n.expected, n.found, n.missing, n.elsewhere, n.unknown}), (QList<int>{3, 2, 1, 4, 1}));
        QCOMPARE(r.db.count("PC_STOCKTAKE_LINE"), 7);
        QCOMPARE(s.items()[4].what, QString("Процессор: Athlon"));
        QCOMPARE(s.elsewhere().size(), 4);
    }

    // Everywhere is where every item of the register is kept: what came into
    // it after the stocktake began is found, wherever it stands.
    void everywhereFindsWhatCameLater() {
        Register r;
        Stocktake s(r.services);
        s.start({PlaceKind::All, 0, {}, "все места"});
        r.db.exec("insert into SPSWITCH (ID, IDBG, MODEL) values (2, 'SW-2', 'D-Link DES-1008')");
        r.db.exec("insert into SPCPU (ID, IDBG, MODEL, ID_PC) values (4, 'CPU-N', 'Celeron', 0)");
        r.db.exec("insert into SPCPU (ID, IDBG, MODEL, ID_PC) values (5, 'CPU-P', 'Celeron', 2)");
        QStringList marks;
        for (const char* code : {"SW-1", "SW-2", "CPU-N", "CPU-P", "НЕТ-1"}) {
            const Item& item = s.items()[s.scan(code).row];
            marks << item.code + " " + markText(item.mark) + " " + item.recorded;
        }
        QCOMPARE(marks, (QStringList{"SW-1 найден сетевое оборудование", "SW-2 найден сетевое оборудование",
                                     "CPU-N найден не в составе ПК",
                                     "CPU-P найден в ПК PC-2 (ОГМ, Корпус 1, комн. 102)", "НЕТ-1 нет в учёте "}));
        QCOMPARE(s.counts().elsewhere, 0);
    }

    // Two workstations on one stocktake: a code is taken once, whoever
    // scans it first, and each sees the other's codes.
    void twoWorkstations() {
        Register r;
        db::Database second;
        db::ConnectParams account;
        account.user = "SYSDBA";
        second.connect(r.db.path, account);
        app::Session petrova;
        app::setCurrentUser(petrova, "ПЕТРОВА", 2);
        app::Services other = r.services;
        other.database = &second;
        other.session = &petrova;

        Stocktake a(r.services), b(other);
        a.start(room101);
        b.open(a.id());
        QCOMPARE(a.scan("PC-1").repeated, false);
        QCOMPARE(b.scan("CPU-1").repeated, false);
        const Stocktake::Scan again = b.scan("PC-1"); // a had it first
        QVERIFY(again.repeated);
        QCOMPARE(b.items()[again.row].scannedBy, QString("ИВАНОВ"));
        QCOMPARE(b.scan("НЕТ-1").repeated, false);
        a.refresh();
        QCOMPARE(marks(a), QString("PC-1=1 CPU-1=1 MON-1=0 НЕТ-1=3"));
        QCOMPARE(marks(b), marks(a));
        QCOMPARE(r.db.count("PC_STOCKTAKE_LINE"), 3);
        second.disconnect();
    }

    // The window gone (a crash, a closed window): the stocktake goes on
    // where it was, from what was written.
    void continuesWhereItWas() {
        Register r;
        int id = 0;
        {
            Stocktake s(r.services);
            s.start(room101);
            id = s.id();
            s.scan("PC-1");
            s.scan("PC-3");
        }
        db::Transaction tx(r.db.database);
        const QList<Summary> open = unfinished(tx);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0].id, id);
        QCOMPARE(open[0].place, room101.text);
        QCOMPARE(open[0].codes, 2);
        tx.rollbackQuietly();
        Stocktake s(r.services);
        s.open(id);
        QCOMPARE(s.place().kind, PlaceKind::Room);
        QCOMPARE(marks(s), QString("PC-1=1 CPU-1=0 MON-1=0 PC-3=2"));
        QCOMPARE(s.scan("PC-3").repeated, true);
    }

    // A lost connection fails the scan: the code is not taken, nothing is
    // marked, and it can be scanned again once the database is back.
    void lostConnectionTakesNothing() {
        Register r;
        Stocktake s(r.services);
        s.start(room101);
        s.scan("PC-1");
        ::testing::cutConnection(r.db.database, r.db.path);
        QVERIFY_THROWS_EXCEPTION(db::DbError, s.scan("CPU-1"));
        QCOMPARE(marks(s), QString("PC-1=1 CPU-1=0 MON-1=0"));
    }

    // A PC found here that the register keeps elsewhere moves only through
    // its location editor, with the room put in and the user's save; its
    // save writes the archive's relocation as the PC list's would.
    void movingAPcHereGoesThroughItsEditor() {
        Register r;
        r.db.exec("insert into SPOTDEL (ID, COD_CEH, NAME, FULLNAME) values (911, 901, 'Лаборатория', 'Лаборатория')");
        r.db.exec("update SPPC set IDUCH = 911 where ID = 3");
        Stocktake s(r.services);
        s.start(room101);
        const int row = s.scan("PC-3").row;
        QVERIFY(s.canMoveHere(row));
        QVERIFY(!s.canMoveHere(s.scan("SW-1").row)); // no PC holds network equipment
        QVERIFY(!s.canMoveHere(s.scan("PC-1").row)); // already here

        QVERIFY(!s.moveHere(row, [](pcreg::PcDataEdit& e) { e.cancel(); }));
        QCOMPARE(r.db.scalar("select coalesce(IDBUILDING, 0) || ' ' || ROOM from SPPC where ID = 3").toString(),
                 QString("0 5"));
        const int events = r.db.count("ARHIVPK1");
        QString shown;
        QVERIFY(s.moveHere(row, [&](pcreg::PcDataEdit& e) {
            shown = QString::number(e.building()) + " " + e.room();
            e.save();
        }));
        QCOMPARE(shown, QString("920 101"));
        QCOMPARE(r.db.scalar("select IDCEH || ' ' || IDUCH || ' ' || IDBUILDING || ' ' || ROOM from SPPC where ID = 3")
                     .toString(),
                 QString("901 911 920 101"));
        QCOMPARE(r.db.count("ARHIVPK1"), events + 1);
        QCOMPARE(Stocktake::rowTexts(s.items()[row])[3],
                 QString("ОТК / Лаборатория, Корпус 1, комн. 101 (перемещён сюда)"));
        QCOMPARE(s.pcsHere().size(), 2);                // PC-1, and PC-3 now
        QCOMPARE(s.items()[row].mark, Mark::Elsewhere); // the act keeps where it was found
        QVERIFY(!s.canMoveHere(row));
    }

    // A component found here goes into a PC here only through compositions,
    // each with its editor and its save: out of the PC that holds it, then
    // into the PC chosen. A cancel at either step leaves the register as the
    // saves before it left it, and the offer stands.
    void movingAComponentGoesThroughCompositions() {
        Register r;
        Stocktake s(r.services);
        s.start(room101);
        const int cpu3 = s.scan("CPU-3").row;
        const int free = s.scan("CPU-F").row;
        s.scan("PC-3");
        QCOMPARE(s.pcsHere().size(), 1);
        QCOMPARE(s.pcsHere()[0].name, QString("PC-1"));
        QVERIFY(s.canMoveHere(cpu3));
        QVERIFY(s.canMoveHere(free));

        QStringList opened; // each editor shown: its PC and the processor field
        const auto editors = [&](QList<bool> saves) {
            return [&opened, saves](pcreg::CompositionEdit& e) mutable {
                opened << QString::number(e.pcId()) + ":" + e.fieldText(1);
                if (saves.takeFirst())
                    e.save();
                else
                    e.cancel();
            };
        };
        const auto holder = [&](const char* code) {
            return r.db.scalar(QString("select coalesce(ID_PC, 0) from SPCPU where IDBG = '%1'").arg(code)).toInt();
        };
        const int headers = r.db.count("ARHIVPK1");

        QVERIFY(!s.moveIntoPc(cpu3, 1, editors({false})));
        QCOMPARE(opened, QStringList{"3:"});
        QCOMPARE(holder("CPU-3"), 3);
        QCOMPARE(r.db.count("ARHIVPK1"), headers);
        QVERIFY(s.canMoveHere(cpu3));

        opened.clear();
        QVERIFY(!s.moveIntoPc(cpu3, 1, editors({true, false})));
        QCOMPARE(opened, (QStringList{"3:", "1:CPU-1;CPU-3;"}));
        QCOMPARE(holder("CPU-3"), 0);
        QCOMPARE(r.db.count("ARHIVPK1"), headers + 1);
        QCOMPARE(s.items()[cpu3].recorded, QString("не в составе ПК"));
        QVERIFY(s.canMoveHere(cpu3));

        opened.clear();
        QVERIFY(s.moveIntoPc(cpu3, 1, editors({true})));
        QCOMPARE(opened, QStringList{"1:CPU-1;CPU-3;"});
        QCOMPARE(holder("CPU-3"), 1);
        QCOMPARE(r.db.count("ARHIVPK1"), headers + 2);
        QCOMPARE(Stocktake::rowTexts(s.items()[cpu3])[3],
                 QString("в ПК PC-1 (ОГМ / Бюро, Корпус 1, комн. 101) (перемещён сюда)"));
        QCOMPARE(s.items()[cpu3].mark, Mark::Elsewhere); // the act keeps where it was found
        QVERIFY(!s.canMoveHere(cpu3));

        opened.clear();
        QVERIFY(s.moveIntoPc(free, 1, editors({true})));
        QCOMPARE(opened, QStringList{"1:CPU-1;CPU-3;CPU-F;"});
        QCOMPARE(holder("CPU-F"), 1);
        QCOMPARE(holder("CPU-1"), 1);
        QVERIFY(r.dialogs.messages.isEmpty());

        // Continued later, the stocktake knows what has been put here since;
        // what was not keeps where the register had it when it was found.
        r.db.exec("update SPPC set ROOM = '6' where ID = 3");
        Stocktake again(r.services);
        again.open(s.id());
        QStringList rows;
        for (int row = 0; row < again.items().size(); ++row) {
            const Item& item = again.items()[row];
            if (item.mark == Mark::Elsewhere)
                rows << item.code + " | " + Stocktake::rowTexts(item)[3] + " | " +
                            (again.canMoveHere(row) ? "offered" : "not offered");
        }
        QCOMPARE(rows,
                 (QStringList{"CPU-3 | в ПК PC-1 (ОГМ / Бюро, Корпус 1, комн. 101) (перемещён сюда) | not offered",
                              "CPU-F | в ПК PC-1 (ОГМ / Бюро, Корпус 1, комн. 101) (перемещён сюда) | not offered",
                              "PC-3 | ОТК, комн. 5 | offered"}));
    }

    // Finishing writes the act: the missing items as lines, the day every
    // item found was last seen, the stocktake closed; later scans and a
    // second finish change nothing.
    void finishWritesTheAct() {
        Register r;
        Stocktake s(r.services);
        s.start(room101);
        for (const char* code : {"PC-1", "CPU-3", "НЕТ-1"}) s.scan(code);
        r.clock.at = QDateTime(QDate(2004, 3, 6), QTime(8, 0));
        s.finish();
        QVERIFY(s.finished());
        QCOMPARE(r.db.scalar("select list(CODE || ':' || RESULT, ' ') from (select * from PC_STOCKTAKE_LINE order by "
                             "RESULT, CODE)")
                     .toString(),
                 QString("CPU-1:0 MON-1:0 PC-1:1 CPU-3:2 НЕТ-1:3"));
        QCOMPARE(r.db.scalar("select list(KIND || '/' || ID || '/' || SEEN, ' ') from (select * from PC_LAST_SEEN "
                             "order by KIND, ID)")
                     .toString(),
                 QString("0/1/2004-03-05 1/2/2004-03-05"));
        QCOMPARE(r.db.scalar("select FINISHED_BY || ' ' || FINISHED from PC_STOCKTAKE").toString(),
                 QString("ИВАНОВ 2004-03-06 08:00:00.0000"));
        QCOMPARE(s.scan("MON-1").row, -1);
        // The act for print: the groups in their order, under their counts.
        const auto shape = [](const app::ActRequest& act) {
            QStringList all{act.title, act.place, act.period};
            for (const app::ActGroup& g : act.groups) {
                QStringList codes;
                for (const QStringList& row : g.rows) codes << row.value(0);
                all << g.title + " " + codes.join(',');
            }
            return all;
        };
        const QStringList act{"Акт инвентаризации № " + QString::number(s.id()),
                              "Корпус 1, комн. 101",
                              "Начата 05.03.2004 09:30 (ИВАНОВ), завершена 06.03.2004 08:00 (ИВАНОВ)",
                              "Найдено: 1 PC-1",
                              "Не найдено: 2 CPU-1,MON-1",
                              "Числится в другом месте: 1 CPU-3",
                              "Нет в учёте: 1 НЕТ-1"};
        QCOMPARE(shape(s.act()), act);
        QCOMPARE(s.act().groups[0].rows[0],
                 (QStringList{"PC-1", "ПК", "ОГМ / Бюро, Корпус 1, комн. 101", "ИВАНОВ", "05.03.2004 09:30:00"}));
        Stocktake again(r.services);
        again.open(s.id());
        QVERIFY(again.finished());
        QCOMPARE(shape(again.act()), act);
        again.finish();
        QCOMPARE(r.db.count("PC_STOCKTAKE_LINE"), 5);
        db::Transaction tx(r.db.database);
        QVERIFY(unfinished(tx).isEmpty());
    }
};

QTEST_GUILESS_MAIN(StocktakeTest)
#include "tst_stocktake.moc"
