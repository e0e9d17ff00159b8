// The archive windows offscreen: each opens as its list says, its keys and
// buttons reach the commands, a child window opens over it and it comes back
// to its row; screenshots are saved.

#include "ArchiveFixture.h"

#include "pcreg/ArchiveListWindow.h"
#include "support/Screenshot.h"
#include "support/Modal.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace archive_test;
using pcreg::archiveList;
using pcreg::ArchiveListWindow;

namespace {

// Runs the action on the next modal window once it is up; a window the
// action leaves open is closed, so no test hangs.
void whenModal(std::function<void(QWidget*)> action) {
    ::testing::whenModal(std::move(action), ::testing::ModalWait::Active);
}

// Reads the grid model's horizontal header texts in column order, so the test compares the whole
// header, titles and order together, not just the count.
QStringList headerTitles(const ArchiveListWindow& w) {
    QStringList titles;
    const QAbstractItemModel* m = w.grid()->model();
    for (int i = 0; i < m->columnCount(); ++i) titles << m->headerData(i, Qt::Horizontal).toString();
    return titles;
}

// Lists every entry of the sort combo box in its order; each data row compares this list with the
// orders expected for its list.
QStringList sortItems(const ArchiveListWindow& w) {
    QStringList items;
    for (int i = 0; i < w.sortBox()->count(); ++i) items << w.sortBox()->itemText(i);
    return items;
}

// Samples the colour the grid actually painted for a row: it grabs the viewport as an image and
// reads the pixel two pixels inside the top-right corner of the row's cell in column 0.
QColor cellColour(ArchiveListWindow& w, int row) {
    const QRect cell = w.grid()->visualRect(w.grid()->model()->index(row, 0));
    const QImage image = w.grid()->viewport()->grab().toImage();
    return image.pixelColor(cell.right() - 2, cell.top() + 2);
}

// A grid takes a double click only on the row the button went down on.
void doubleClick(ArchiveListWindow& w, int row) {
    // The click point is the centre of the row's cell in column 1. Both clicks go to the viewport,
    // which is the widget that receives a view's mouse events.
    const QPoint at = w.grid()->visualRect(w.grid()->model()->index(row, 1)).center();
    QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, at);
}

// Opens a window on its list and waits until it is shown and active.
void show(ArchiveListWindow& w, int key = 0, int code = 0) {
    // The window's list is prepared with the key and code before the window first appears. Both
    // default to 0, as the formed-PC list is opened in these tests.
    w.prepare(key, code);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

} // namespace

// Every test slot builds its own ArchiveFixture and writes the history into it before opening any
// window.
class ArchiveViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Set once before all tests: the captions, titles, status texts and the date typed in the
    // search test are all compared under this locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Each row gives the list to open, the key and code passed to prepare, and what the window
    // must then show: object name, caption, header titles, sort orders, status text and screenshot
    // file.
    void eachWindowOpensAsItsList_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("orders");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("picture");
        QTest::newRow("formed PCs") << int(ArchiveListId::Pcs) << 0 << 0 << "TfmSpArhiv"
                                    << "Перечень номеров ПК" << QStringList{"№", "Идентификационный номер компьютера "}
                                    << QStringList{"Порядковый №", "Номер учета ПК"} << "Запись 1 из 4"
                                    << "archive-pcs.png";
        QTest::newRow("events") << int(ArchiveListId::Events) << 10 << 0 << "TfmSPChangePK"
                                << "Ахив дейстивий над ПК"
                                << QStringList{"Действие", "Серийный номер ", "Исполнитель", "Дата операции",
                                               "Цех",      "Участок",         "Корпус",      "Помещ."}
                                << QStringList{"Номер учета ПК", "Цех ", "Участок", "Помещение", "Дата операции"}
                                << "Запись 1 из 5"
                                << "archive-events.png";
        QTest::newRow("parts of a header")
            << int(ArchiveListId::Elements) << 3 << 0 << "TfmSpElement"
            << "Перечень комплектующих" << QStringList{"№ п/п", "Наименование", "Номер", "Модель", "Состояние"}
            << QStringList{"по номеру ", "по элементу комплектации", "по наименованию модели", "по состоянию"}
            << "Запись 1 из 3"
            << "archive-elements.png";
        // Only this row passes a code (Cpu). The History list is also the only one whose window
        // has an element label, checked further down.
        QTest::newRow("history") << int(ArchiveListId::History) << 50 << int(Cpu) << "TfmSpHistoryEl"
                                 << "История элимента комплектации"
                                 << QStringList{"№ п/п",    "Номер",    "Информация по модели", "Состояние",
                                                "Номер ПК", "Действие", "Дата и время",         "       Исполнитель"}
                                 << QStringList{"по номеру", "по дате и времени", "по состоянию"} << "Запись 1 из 4"
                                 << "archive-history.png";
    }
    // Opens one list's window, checks everything it shows, then closes it with Escape.
    void eachWindowOpensAsItsList() {
        QFETCH(int, list);
        QFETCH(int, key);
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, orders);
        QFETCH(QString, status);
        QFETCH(QString, picture);
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList l(f.services, archiveList(ArchiveListId(list)));
        ArchiveListWindow w(l);
        show(w, key, code);
        QCOMPARE(w.objectName(), name);
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(headerTitles(w), columns);
        QCOMPARE(sortItems(w), orders);
        // The combo box starts on the list's own sort order, not simply on its first entry.
        QCOMPARE(w.sortBox()->currentIndex(), l.sortOrder());
        // QTRY_COMPARE keeps running the event loop until the text matches or the timeout passes,
        // so a status panel filled after show still compares.
        QTRY_COMPARE(w.statusPanel()->text(), status);
        QVERIFY(w.grid()->hasFocus());
        // Not every window has a select action; where one exists, it stays hidden when the window
        // is opened this way.
        if (w.selectAction()) QVERIFY(!w.selectAction()->isVisible());
        // The element label exists only for History; for every other list elementLabel() returns
        // null.
        if (ArchiveListId(list) == ArchiveListId::History)
            QCOMPARE(w.elementLabel()->text(), QString("Процессор"));
        else
            QVERIFY(!w.elementLabel());
        // For Elements, row 1 is selected before the screenshot so that the picture also shows a
        // selected row.
        if (ArchiveListId(list) == ArchiveListId::Elements) w.grid()->selectRow(1);
        QVERIFY(testing::saveScreenshot(w, picture));
        // Escape sent to the grid closes the window with mrCancel and must leave the list's
        // transaction inactive.
        QTest::keyClick(w.grid(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(app::mrCancel));
        QVERIFY(!l.transaction().active());
    }

    // F3 on a formed PC opens its events over the window; F3 there opens the
    // parts of the event; each window returns to its row.
    void statesThenParts() {
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList pcs(f.services, archiveList(ArchiveListId::Pcs));
        ArchiveListWindow w(pcs);
        show(w);
        QTest::keyClick(w.grid(), Qt::Key_Down);
        // Two Down presses from row 0 leave the grid on row 2; the check at the end expects the
        // same row after both child windows have closed.
        QTest::keyClick(w.grid(), Qt::Key_Down); // ПК-002, PC 12
        QString eventsSeen, partsSeen;
        // Registered before the F3 below: F3 runs the events window modally and does not return
        // until it closes, so an action registered afterwards would never run.
        whenModal([&](QWidget* modal) {
            auto* events = qobject_cast<ArchiveListWindow*>(modal);
            QVERIFY(events);
            QCOMPARE(events->objectName(), QString("TfmSPChangePK"));
            QTRY_COMPARE(events->statusPanel()->text(), QString("Запись 1 из 3"));
            QVERIFY(!events->selectAction()->isVisible());
            // Values are copied out while the child windows exist and are compared only after the
            // outer F3 returns, once those windows have closed.
            eventsSeen = events->grid()->model()->index(1, 0).data().toString();
            QTest::keyClick(events->grid(), Qt::Key_Down); // the move, dated before the formation
            // Registered before the F3 on the events grid for the same reason: that F3 blocks
            // until the parts window is closed.
            whenModal([&](QWidget* inner) {
                auto* parts = qobject_cast<ArchiveListWindow*>(inner);
                QVERIFY(parts);
                QCOMPARE(parts->objectName(), QString("TfmSpElement"));
                partsSeen = parts->grid()->model()->index(0, 2).data().toString();
                QTest::keyClick(parts->grid(), Qt::Key_Escape);
            });
            QTest::keyClick(events->grid(), Qt::Key_F3);
            // After the parts window closes, the events window is still on key 8, and its status
            // moves to record 2 of 3.
            QCOMPARE(events->presenter().currentKey(), 8);
            QTRY_COMPARE(events->statusPanel()->text(), QString("Запись 2 из 3"));
            // Closing with OK lets the outer F3 return, and the checks below run.
            QTest::keyClick(events->grid(), Qt::Key_Return); // Enter closes the events with OK
        });
        QTest::keyClick(w.grid(), Qt::Key_F3);
        QCOMPARE(eventsSeen, QString("Изменение места установки ПК"));
        QCOMPARE(partsSeen, QString("DIMM-70"));
        // The PC list is still on key 7 and the grid on row 2, so opening the children moved
        // neither.
        QCOMPARE(pcs.currentKey(), 7);
        QCOMPARE(w.grid()->currentIndex().row(), 2);
        QVERIFY(w.isVisible());
    }

    // Insert, F3, the tool button and a double click each reach the detail command; every call is
    // logged in f.windows.histories as a pair of key and kind.
    void buttonsAndDoubleClickReachTheCommands() {
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList parts(f.services, archiveList(ArchiveListId::Elements));
        ArchiveListWindow w(parts);
        // The window opens on key 1. The first Insert works on row 0, which is why the log starts
        // and ends with the same board.
        show(w, 1);
        QCOMPARE(w.detailAction()->iconText(), QString("История"));
        QCOMPARE(w.detailAction()->toolTip(), QString("История элимента комплектации"));
        QTest::keyClick(w.grid(), Qt::Key_Insert);
        QTest::keyClick(w.grid(), Qt::Key_Down);
        QTest::keyClick(w.grid(), Qt::Key_F3);
        // widgetForAction gives the tool button the toolbar made for the detail action, so a real
        // mouse click reaches the command through that button.
        auto* button = qobject_cast<QToolButton*>(w.tools()->widgetForAction(w.detailAction()));
        QVERIFY(button);
        QTest::keyClick(w.grid(), Qt::Key_Down);
        QTest::mouseClick(button, Qt::LeftButton);
        doubleClick(w, 0);
        // Board, processor and monitor of the formation, then the board again.
        QCOMPARE(f.windows.histories, (QList<QPair<int, int>>{{51, Board}, {50, Cpu}, {60, Monitor}, {51, Board}}));
        // The double click on row 0 leaves the list on key 112.
        QCOMPARE(parts.currentKey(), 112);

        ArchiveList events(f.services, archiveList(ArchiveListId::Events));
        ArchiveListWindow e(events);
        show(e, 10);
        QCOMPARE(e.detailAction()->iconText(), QString(" Комплект."));
        QCOMPARE(e.detailAction()->toolTip(), QString("Комплектующие входящие в ПК"));
        // The parts window opened by the double click on row 2 is closed with Escape; the events
        // list must then be on key 3 and its window still open.
        whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        doubleClick(e, 2);
        QCOMPARE(events.currentKey(), 3);
        QVERIFY(e.isVisible());
    }

    // The device in row 2 is drawn green, unlike the plain row 1; selecting row 2 turns its own
    // colour to navy, and row 1 stays as it was.
    void devicesKeepTheirColoursSelectedOrNot() {
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList parts(f.services, archiveList(ArchiveListId::Elements));
        ArchiveListWindow w(parts);
        show(w, 3);
        // Row 1's colour is sampled unselected, as a reference for the check after the selection.
        const QColor plain = cellColour(w, 1);
        QCOMPARE(cellColour(w, 2), QColor(0, 128, 0));
        QVERIFY(plain != QColor(0, 128, 0));
        w.grid()->selectRow(2);
        // The style may shade the highlight a little.
        const QColor selected = cellColour(w, 2);
        // Each channel may differ from navy by up to 15: for example, (4, 3, 120) passes, while
        // the unselected green (0, 128, 0) fails on green.
        QVERIFY2(selected.red() < 16 && selected.green() < 16 && std::abs(selected.blue() - 128) < 16,
                 qPrintable(selected.name()));
        QCOMPARE(cellColour(w, 1), plain);
    }

    // What the main window and the component lists open: each entry runs
    // its window modally and leaves nothing open.
    void entryPointsRunTheirWindows() {
        ArchiveFixture f;
        writeHistory(f);
        QStringList seen;
        // Records each window's object name and status text, then closes it with Escape so that
        // the run call returning it can go on.
        auto look = [&seen](QWidget* modal) {
            auto* w = qobject_cast<ArchiveListWindow*>(modal);
            QVERIFY(w);
            seen << w->objectName() + u' ' + w->presenter().statusText();
            QTest::keyClick(w->grid(), Qt::Key_Escape);
        };
        // Each whenModal comes before its run call, because every run call shows its window
        // modally and blocks until it is closed.
        whenModal(look);
        pcreg::runPcArchive(f.services);
        whenModal(look);
        pcreg::runHistory(f.services, 50, Cpu);
        whenModal(look);
        // The same element key with the Memory kind finds no history, so its window reports that
        // there are no records.
        pcreg::runHistory(f.services, 50, Memory);
        QCOMPARE(seen, (QStringList{"TfmSpArhiv Запись 1 из 4", "TfmSpHistoryEl Запись 1 из 4",
                                    "TfmSpHistoryEl Нет записей"}));
        // After the three entry points no modal widget is left open.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void searchAndSortFromTheKeyboard() {
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList events(f.services, archiveList(ArchiveListId::Events));
        ArchiveListWindow w(events);
        show(w, 10);
        // setCurrentIndex alone does not emit activated, because Qt emits activated only for user
        // choices, so the signal is emitted by hand to make the window re-sort. Index 4 is the
        // fifth events order, the operation date.
        w.sortBox()->setCurrentIndex(4);
        emit w.sortBox()->activated(4);
        // Keys typed into the grid build a search text; with the date order chosen, the search
        // lands on key 4 in row 3.
        QTest::keyClicks(w.grid(), "04.03");
        QCOMPARE(w.searchDisplay()->text(), QString("04.03"));
        QCOMPARE(events.currentKey(), 4);
        QCOMPARE(w.grid()->currentIndex().row(), 3);
        // Backspace removes only the last typed character from the search text.
        QTest::keyClick(w.grid(), Qt::Key_Backspace);
        QCOMPARE(w.searchDisplay()->text(), QString("04.0"));
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets, modal windows and screenshots need.
QTEST_MAIN(ArchiveViewsTest)
#include "tst_archive_views.moc"
