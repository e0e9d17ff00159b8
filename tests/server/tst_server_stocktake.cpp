// A stocktake of one room on two workstations of the shared server, as two
// people would do it: one in the window, one scanning at the same time; some
// codes missing, some from elsewhere, one unknown, one scanned by both. Then
// the moves the window offers, and the act, finished at one of them.

#include "ServerFixture.h"

#include "stocktake/StocktakeWindow.h"
#include "support/Screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <thread>

using namespace db;
using server::testing::SharedServer;
using server::testing::Workstation;
using namespace stocktake;

namespace {

void type(StocktakeWindow& w, const QString& code) {
    w.codeEdit()->insert(code); // a scanner types the code and Enter
    QTest::keyClick(w.codeEdit(), Qt::Key_Return);
}

int rowOf(const Stocktake& s, const QString& code) {
    for (int row = 0; row < s.items().size(); ++row)
        if (s.items()[row].code == code) return row;
    return -1;
}

} // namespace

class ServerStocktakeTest : public QObject {
    Q_OBJECT
    SharedServer shared;

private Q_SLOTS:
    void initTestCase() { START_SHARED_SERVER_OR_SKIP(shared); }

    void cleanupTestCase() { shared.stop(); }

    void roomOnTwoWorkstations() {
        Workstation a(shared.serverName(), shared.params(), "ИВАНОВ");
        Workstation b(shared.serverName(), shared.params(), "ПЕТРОВ");
        // Room 301 of building 3 holds six PCs, each with a processor and a
        // monitor. Building 4 keeps two PCs, one with a processor; a monitor
        // lies free and a switch is in the network.
        {
            Transaction tx(a.database);
            QStringList sql{
                "insert into SPCEH (ID, NAME, FULLNAME) values (9301, 'ОГЭ', 'Отдел главного энергетика')",
                "insert into SPOTDEL (ID, COD_CEH, NAME, FULLNAME) values (9301, 9301, 'Щитовая', 'Щитовая')",
                "insert into SPBUILDING (ID, NAMEBL, FULLNAMEBL) values (9301, 'Корпус 3', 'Третий корпус')",
                "insert into SPBUILDING (ID, NAMEBL, FULLNAMEBL) values (9302, 'Корпус 4', 'Четвёртый корпус')"};
            for (int n = 1; n <= 6; ++n) {
                const int id = 9300 + n;
                sql << QString("insert into SPPCID (ID, IDPC, IDPCTYPE) values (%1, 'Р-0%2', 1)").arg(id).arg(n)
                    << QString(
                           "insert into SPPC (ID, IDCEH, IDUCH, IDBUILDING, ROOM) values (%1, 9301, 9301, 9301, '301')")
                           .arg(id)
                    << QString("insert into SPCPU (ID, IDBG, MODEL, IDSTATUS, ID_PC) values (%1, 'Р-0%2C', "
                               "'Core i5', 1, %1)")
                           .arg(id)
                           .arg(n)
                    << QString("insert into SPMONITOR (ID, IDBG, MODEL, IDSTATUS, ID_PC) values (%1, 'Р-0%2M', "
                               "'Philips 243V', 1, %1)")
                           .arg(id)
                           .arg(n);
            }
            sql << "insert into SPPCID (ID, IDPC, IDPCTYPE) values (9311, 'Д-01', 1)"
                << "insert into SPPC (ID, IDCEH, IDUCH, IDBUILDING, ROOM) values (9311, 9301, 9301, 9302, '12')"
                << "insert into SPPCID (ID, IDPC, IDPCTYPE) values (9312, 'Д-02', 1)"
                << "insert into SPPC (ID, IDCEH, IDUCH, IDBUILDING, ROOM) values (9312, 9301, 9301, 9302, '14')"
                << "insert into SPCPU (ID, IDBG, MODEL, IDSTATUS, ID_PC) values (9312, 'Д-02C', 'Celeron', 1, 9312)"
                << "insert into SPMONITOR (ID, IDBG, MODEL, IDSTATUS, ID_PC) values (9313, 'Д-M', 'LG', 1, 0)"
                << "insert into SPSWITCH (ID, IDBG, MODEL) values (9314, 'Д-SW', 'D-Link DES-1024')";
            for (const QString& s : sql) execute(tx, s);
            tx.commit();
        }
        auto scalar = [&](const QString& sql) {
            Transaction tx(a.database, TxMode::ReadCommittedRecVersionNoWait);
            Query q(tx, sql);
            return q.first().value(0);
        };

        // Ivanov begins the stocktake of the room in the window.
        StocktakeWindow w(a.services);
        w.resize(1100, 640);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.placeKindBox()->setCurrentIndex(3);
        w.placeBox()->setCurrentIndex(w.placeBox()->findText("Корпус 3"));
        w.roomEdit()->setText("301");
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QVERIFY(w.scanning());
        QCOMPARE(w.table()->rowCount(), 18);

        // Petrov joins it at his workstation and scans his half while Ivanov
        // scans his.
        Stocktake other(b.services);
        other.open(w.stocktake().id());
        QList<Stocktake::Scan> scans;
        std::thread petrov([&] {
            for (const char* code : {"Р-04", "Р-04C", "Р-05", "Р-05C", "Р-05M", "Р-06M", "Д-02C", "Д-M", "Д-SW"})
                scans << other.scan(QString::fromUtf8(code));
        });
        for (const char* code : {"Р-01", "Р-01C", "Р-01M", "Р-02", "Р-02C", "Р-02M", "Р-03", "Р-03C", "Р-03M", "Д-01"})
            type(w, QString::fromUtf8(code));
        petrov.join();
        QCOMPARE(scans.size(), 9);
        for (const Stocktake::Scan& scan : scans) QVERIFY(scan.row >= 0 && !scan.repeated);
        // A code already taken at the other workstation is taken once.
        QVERIFY(other.scan("Р-01").repeated);
        QVERIFY(!other.scan("НЕТ-777").repeated);
        QVERIFY2(a.dialogs.messages.isEmpty(), qPrintable(a.dialogs.last().text));
        QVERIFY2(b.dialogs.messages.isEmpty(), qPrintable(b.dialogs.last().text));

        // F5 brings Petrov's codes into Ivanov's window.
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(w.table()->rowCount(), 23);
        QCOMPARE(
            w.countsLabel()->text(),
            QString("Ожидалось: 18    найдено: 15    не найдено: 3    числится в другом месте: 4    нет в учёте: 1"));
        QCOMPARE(
            scalar(QString("select count(*) from PC_STOCKTAKE_LINE where STOCKTAKE_ID = %1").arg(w.stocktake().id()))
                .toInt(),
            20);
        QStringList missing;
        for (const Item& i : w.stocktake().items())
            if (i.mark == Mark::Missing) missing << i.code;
        QCOMPARE(missing, (QStringList{"Р-06", "Р-06C", "Р-04M"}));

        // What was found here but is kept elsewhere is put here through the
        // editors: the PC through its location, the processor through the
        // compositions of its PC and of the PC chosen here.
        w.runLocationEditor = [](pcreg::PcDataEdit& e) { e.save(); };
        w.table()->setCurrentCell(rowOf(w.stocktake(), "Д-01"), 1);
        QTest::mouseClick(w.moveButton(), Qt::LeftButton);
        QCOMPARE(scalar("select IDBUILDING || ' ' || ROOM from SPPC where ID = 9311").toString(), QString("9301 301"));
        QStringList composed;
        w.choosePc = [](const QList<Choice>& pcs, const Item&) {
            for (const Choice& pc : pcs)
                if (pc.name == "Р-04") return pc.id;
            return 0;
        };
        w.runCompositionEditor = [&](pcreg::CompositionEdit& e) {
            composed << e.number() + ": " + e.fieldText(1);
            e.save();
        };
        w.table()->setCurrentCell(rowOf(w.stocktake(), "Д-02C"), 1);
        QTest::mouseClick(w.moveButton(), Qt::LeftButton);
        QCOMPARE(composed, (QStringList{"Д-02: ", "Р-04: Р-04C;Д-02C;"}));
        QCOMPARE(scalar("select ID_PC from SPCPU where ID = 9312").toInt(), 9304);
        QCOMPARE(w.lastLabel()->text(), QString("Д-02C перемещён: в ПК Р-04 (ОГЭ / Щитовая, Корпус 3, комн. 301)"));
        QVERIFY2(a.dialogs.messages.isEmpty(), qPrintable(a.dialogs.last().text));
        QVERIFY(::testing::saveScreenshot(w, "stocktake-two-workstations.png"));

        // Petrov finishes; Ivanov's finish then finds the act written.
        other.finish();
        a.dialogs.answer(app::mrYes);
        QTest::mouseClick(w.finishButton(), Qt::LeftButton);
        QVERIFY(w.stocktake().finished());
        QVERIFY(w.stocktake().act().period.endsWith("(ПЕТРОВ)"));
        QCOMPARE(scalar(QString("select list(RESULT || ':' || N, ' ') from (select RESULT, count(*) as N from "
                                "PC_STOCKTAKE_LINE where STOCKTAKE_ID = %1 group by RESULT order by RESULT)")
                            .arg(w.stocktake().id()))
                     .toString(),
                 QString("0:3 1:15 2:4 3:1"));
        QCOMPARE(scalar("select count(*) from PC_LAST_SEEN").toInt(), 19);
    }
};

QTEST_MAIN(ServerStocktakeTest)
#include "tst_server_stocktake.moc"
