// The stocktake window offscreen: a room chosen, codes typed as a scanner
// types them (each ended by Enter), the marks and counts at once, a lost
// connection keeping the code, finishing, and continuing a stocktake.

#include "RegisterFixture.h"

#include "stocktake/StocktakeWindow.h"
#include "support/Screenshot.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace stocktake;
using stocktake::testing::Register;

namespace {

void type(StocktakeWindow& w, const QString& code) {
    w.codeEdit()->setFocus();
    // A scanner types key by key; the test's key table knows Latin only.
    bool latin = true;
    for (const QChar c : code) latin = latin && c.unicode() < 128;
    if (latin)
        QTest::keyClicks(w.codeEdit(), code);
    else
        w.codeEdit()->insert(code);
    QTest::keyClick(w.codeEdit(), Qt::Key_Return);
}

QString rowText(const StocktakeWindow& w, int row) {
    QStringList cells;
    for (int c = 0; c < 4; ++c) cells << (w.table()->item(row, c) ? w.table()->item(row, c)->text() : QString());
    return cells.join(" | ");
}

} // namespace

class StocktakeViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scanningARoom() {
        Register r;
        // More of the room, so that the picture shows a room as it is.
        r.db.exec("insert into SPKEYB (ID, IDBG, MODEL, ID_PC) values (1, 'KB-1', 'Logitech K120', 1)");
        r.db.exec("insert into SPMOUSE (ID, IDBG, MODEL, ID_PC) values (1, 'MS-1', 'Logitech B100', 1)");
        r.db.exec("insert into SPUPS (ID, IDBG, MODEL, ID_PC) values (1, 'UPS-1', 'APC Back-UPS 650', 1)");
        StocktakeWindow w(r.services);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.scanning());
        QVERIFY(!w.placeBox()->isEnabled());
        w.placeKindBox()->setCurrentIndex(int(PlaceKind::Room));
        QCOMPARE(w.placeBox()->itemText(1), QString("Корпус 1"));
        w.placeBox()->setCurrentIndex(1);
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QVERIFY(r.dialogs.last().text.contains("комнаты")); // no room typed yet
        QVERIFY(!w.scanning());
        w.roomEdit()->setText("101");
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QVERIFY(w.scanning());
        QCOMPARE(w.table()->rowCount(), 6);
        QVERIFY(w.codeEdit()->hasFocus());

        for (const char* code : {"PC-1", "CPU-1", "KB-1", "MS-1", "PC-3", "CPU-F", "НЕТ-7"}) type(w, code);
        type(w, "PC-1");
        QCOMPARE(w.lastLabel()->text(), QString("Уже отмечен: PC-1 — найден"));
        QVERIFY(w.codeEdit()->text().isEmpty());
        QCOMPARE(w.table()->rowCount(), 9);
        QCOMPARE(rowText(w, 0), QString("найден | PC-1 | ПК | ОГМ / Бюро, Корпус 1, комн. 101"));
        QCOMPARE(rowText(w, 6), QString("числится в другом месте | PC-3 | ПК | ОТК, комн. 5"));
        QCOMPARE(rowText(w, 8), QString("нет в учёте | НЕТ-7 |  | "));
        QCOMPARE(w.table()->item(8, 0)->background().color(), QColor(0xf8, 0xd3, 0xd3));
        QCOMPARE(
            w.countsLabel()->text(),
            QString("Ожидалось: 6    найдено: 4    не найдено: 2    числится в другом месте: 2    нет в учёте: 1"));
        w.table()->setCurrentCell(6, 1);
        QVERIFY(w.moveButton()->isEnabled()); // a PC kept elsewhere
        QVERIFY(::testing::saveScreenshot(w, "stocktake.png"));
        QString editing;
        w.runLocationEditor = [&](pcreg::PcDataEdit& e) {
            editing = QString::number(e.pcId()) + " " + e.room();
            e.cancel();
        };
        QTest::mouseClick(w.moveButton(), Qt::LeftButton);
        QCOMPARE(editing, QString("3 101"));
        QCOMPARE(w.lastLabel()->text(), QString("PC-3 остался на прежнем месте"));
        // A free part found here goes into a PC here, through its composition.
        w.table()->setCurrentCell(7, 1);
        QVERIFY(w.moveButton()->isEnabled());
        QString offered;
        w.choosePc = [&](const QList<Choice>& pcs, const Item& item) {
            offered = item.code + " ->";
            for (const Choice& pc : pcs) offered += " " + pc.name;
            return pcs.value(0).id;
        };
        w.runCompositionEditor = [&](pcreg::CompositionEdit& e) {
            editing = QString::number(e.pcId()) + " " + e.fieldText(1);
            e.save();
        };
        QTest::mouseClick(w.moveButton(), Qt::LeftButton);
        QCOMPARE(offered, QString("CPU-F -> PC-1"));
        QCOMPARE(editing, QString("1 CPU-1;CPU-F;"));
        QCOMPARE(w.lastLabel()->text(), QString("CPU-F перемещён: в ПК PC-1 (ОГМ / Бюро, Корпус 1, комн. 101)"));
        QVERIFY(rowText(w, 7).endsWith("(перемещён сюда)"));
        QVERIFY(!w.moveButton()->isEnabled());
        w.table()->setCurrentCell(8, 1);
        QVERIFY(!w.moveButton()->isEnabled()); // not in the register

        // The database gone: the code stays to be sent again.
        ::testing::cutConnection(r.db.database, r.db.path);
        const int shown = int(r.dialogs.messages.size());
        type(w, "MON-1");
        QCOMPARE(w.codeEdit()->text(), QString("MON-1"));
        QCOMPARE(int(r.dialogs.messages.size()), shown + 1);
        QCOMPARE(w.table()->item(2, 0)->text(), QString("не найден"));
    }

    // A stocktake begun at another workstation is continued from the list;
    // finishing asks first and then takes no more codes.
    void continueAndFinish() {
        Register r;
        {
            Stocktake s(r.services);
            s.start({PlaceKind::Department, 900, {}, "цех ОГМ"});
            s.scan("PC-2");
        }
        StocktakeWindow w(r.services);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.unfinishedList()->count(), 1);
        QVERIFY(w.unfinishedList()->item(0)->text().startsWith("цех ОГМ — начата 05.03.2004 09:30 (ИВАНОВ)"));
        QTest::mouseClick(w.continueButton(), Qt::LeftButton);
        QVERIFY(w.scanning());
        QCOMPARE(w.table()->item(1, 0)->text(), QString("найден"));
        type(w, "CPU-1");
        r.dialogs.answer(app::mrNo);
        QTest::mouseClick(w.finishButton(), Qt::LeftButton);
        QVERIFY(!w.stocktake().finished());
        r.dialogs.answer(app::mrYes);
        QTest::mouseClick(w.finishButton(), Qt::LeftButton);
        QVERIFY(w.stocktake().finished());
        QVERIFY(!w.codeEdit()->isEnabled());
        // The act goes to Report, by the button and by Ctrl+P.
        QTest::mouseClick(w.printButton(), Qt::LeftButton);
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(r.printing.acts.size(), 2);
        QCOMPARE(r.printing.acts[0], w.stocktake().act());
        QVERIFY(r.printing.acts[0].period.contains("завершена"));
        QCOMPARE(r.db.count("PC_STOCKTAKE_LINE", "RESULT = 0"), 2);

        // The act for a spreadsheet: found, then not found, as the export of every list writes.
        QTemporaryDir dir;
        w.chooseExportFile = [&dir] { return dir.filePath("act.csv"); };
        QTest::mouseClick(w.exportButton(), Qt::LeftButton);
        QFile act(dir.filePath("act.csv"));
        QVERIFY(act.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = act.readAll().split('\n');
        QCOMPARE(lines.value(0), QByteArray("\xEF\xBB\xBFОтметка;Номер;Что;Где по учёту;Отметил;Когда\r"));
        QVERIFY(lines.value(1).startsWith("найден;PC-2;ПК;ОГМ, Корпус 1, комн. 102;ИВАНОВ;05.03.2004 09:30:00"));
        QVERIFY(lines.value(3).startsWith("не найден;PC-1;ПК;"));
        QCOMPARE(lines.size(), 6); // four items and the empty end
    }
};

QTEST_MAIN(StocktakeViewsTest)
#include "tst_stocktake_views.moc"
