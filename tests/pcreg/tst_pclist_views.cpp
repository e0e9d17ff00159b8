// The PC list and the PC data editor on screen (offscreen): the tabs, the
// keys and buttons that reach the commands, and screenshots.

#include "PcListFixture.h"

#include "pcreg/PcDataEditWindow.h"
#include "pcreg/PcListWindow.h"

#include "app/SessionState.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

using namespace pcreg;
using namespace pcreg::testing;

namespace {

// The exact refusal text a guest must get; each path in guestIsRefusedEverywhere must produce it
// once, as a warning, and nothing else.
const QString kNoRights = QStringLiteral("Вы не имеете прав для выполнения этого действия.");

// Finds the row by its IDPC in the presenter's rows and makes it the grid's current index, then
// checks that the presenter's current row follows the grid. A failed check returns only from this
// helper, not from the calling test.
void selectPc(PcListWindow& w, const QString& number) {
    const int row = w.presenter().rows().locate(u"IDPC", number);
    QVERIFY(row >= 0);
    w.grid()->setCurrentIndex(w.grid()->model()->index(row, 0));
    QCOMPARE(w.presenter().rows().current(), row);
}

// Typed characters as the keyboard sends them, Cyrillic and "№" included.
void type(QWidget* widget, const QString& text) {
    // Each character goes as a press and a release with key code 0 and the character as text only,
    // so only widgets that read the event's text react to it, as they would to layout-dependent
    // input.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The toolbar made this button for the action; qobject_cast yields null if the widget is not a
// QToolButton.
QToolButton* toolButton(QToolBar* tools, QAction* a) {
    return qobject_cast<QToolButton*>(tools->widgetForAction(a));
}

} // namespace

// Every slot builds its own PcFixture, list and window, so no state passes from one test to the
// next.
class PcListViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The sample register plus its archived history gives five rows and fills the two snapshot
    // tabs, so tabs 1 and 2 are visible.
    void listWindowWithItsTabs() {
        PcFixture f;
        const SampleRegister w = sampleRegister(f);
        archiveSampleHistory(f, w);
        PcList list(f.services);
        PcListWindow window(list);
        window.prepare(2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Retried until it matches, since the status text may be set only after the window is
        // exposed.
        QTRY_COMPARE(window.statusPanel()->text(), QString("Запись 1 из 5"));
        QCOMPARE(window.tabs()->count(), 3);
        QVERIFY(window.tabs()->isTabVisible(1) && window.tabs()->isTabVisible(2));
        // The comparison is exact, so the two spaces in the tab title must stay.
        QCOMPARE(window.tabs()->tabText(1), QString("Перечень  комплектующих в компьютере"));

        selectPc(window, "ПК-001");
        // The part labels follow the current PC; label 0 and label 4 show two of ПК-001's
        // components.
        QCOMPARE(window.partLabel(0)->text(), QString("Celeron, 1200"));
        QCOMPARE(window.partLabel(4)->text(), QString("Samsung"));
        QVERIFY(::testing::saveScreenshot(window, "pclist-1.png"));

        // Right in the main grid moves to the next tab. While a snapshot tab is shown, the list
        // commands (new, delete, filter, sort) are disabled.
        QTest::keyClick(window.grid(), Qt::Key_Right);
        QCOMPARE(window.tabs()->currentIndex(), 1);
        QCOMPARE(window.snapshotGrid(1)->model()->rowCount(), 2);
        QVERIFY(!window.newAction()->isEnabled() && !window.deleteAction()->isEnabled());
        QVERIFY(!window.filterAction()->isEnabled() && !window.sortBox()->isEnabled());
        QVERIFY(::testing::saveScreenshot(window, "pclist-2.png"));

        QTest::keyClick(window.snapshotGrid(1), Qt::Key_Right);
        QCOMPARE(window.tabs()->currentIndex(), 2);
        // Return in the second snapshot grid opens a component list; the fixture records the
        // call's arguments, here once, with the monitor's key.
        QTest::keyClick(window.snapshotGrid(2), Qt::Key_Return);
        QCOMPARE(f.windows.componentLists, (QList<QList<int>>{{w.monitor, 0, 6}}));
        QVERIFY(::testing::saveScreenshot(window, "pclist-3.png"));

        // Left goes back one tab from each snapshot grid; on tab 0 the commands come back and the
        // current row is still ПК-001.
        QTest::keyClick(window.snapshotGrid(2), Qt::Key_Left);
        QTest::keyClick(window.snapshotGrid(1), Qt::Key_Left);
        QCOMPARE(window.tabs()->currentIndex(), 0);
        QVERIFY(window.newAction()->isEnabled() && window.deleteAction()->isEnabled());
        QCOMPARE(list.rows().currentRow()->text(u"IDPC"), QString("ПК-001"));

        // Typed characters search, "№" among them, also in the sort box,
        // whose item they never change.
        type(window.sortBox(), "пк");
        // Typing into the sort box leaves its item at index 0.
        QCOMPARE(window.sortBox()->currentIndex(), 0);
        // The search text is shared: "пк" typed into the sort box and "-№" into the grid add up to
        // "пк-№", and the list jumps to the first match, ПК-№7.
        type(window.grid(), "-№");
        QCOMPARE(window.searchDisplay()->text(), QString("пк-№"));
        QCOMPARE(window.searchLabel()->text(), QString(" Поиск : "));
        QCOMPARE(list.rows().currentRow()->text(u"IDPC"), QString("ПК-№7"));

        // The filter drop-down: the department of the current row.
        QAction* byDepartment = window.filterMenu()->actions().at(1);
        QVERIFY(byDepartment->isVisible());
        byDepartment->trigger();
        QCOMPARE(list.filterMode(), 1);
        QVERIFY(byDepartment->isChecked());
        // Filtering by the department of ПК-№7 leaves 3 of the 5 rows in the grid.
        QCOMPARE(window.grid()->model()->rowCount(), 3);
    }

    // With no rows the snapshot tabs are hidden, only "new" stays enabled, and the filter
    // drop-down shows exactly one mode.
    void emptyListWindow() {
        PcFixture f;
        PcList list(f.services);
        PcListWindow window(list);
        window.prepare(2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.tabs()->isTabVisible(1) && !window.tabs()->isTabVisible(2));
        QVERIFY(window.newAction()->isEnabled());
        for (QAction* a :
             {window.locationAction(), window.compositionAction(), window.deleteAction(), window.writeOffAction()})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QVERIFY(!window.printMenu()->isEnabled());
        int visibleModes = 0;
        // A bool adds as 0 or 1, so this counts the visible actions.
        for (QAction* a : window.filterMenu()->actions()) visibleModes += a->isVisible();
        QCOMPARE(visibleModes, 1);
        QTRY_COMPARE(window.statusPanel()->text(), QString("Нет записей"));
    }

    // The menu "Печать" shows the presenter's items, the print button drops
    // it down, and each item prints its own report.
    void printMenuItemsReachTheirReports() {
        PcFixture f;
        sampleRegister(f);
        PcList list(f.services);
        PcListWindow window(list);
        window.prepare(2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The print button drops down the print menu itself, not a copy.
        QCOMPARE(toolButton(window.tools(), window.printAction())->menu(), window.printMenu());
        const QList<PcReportItem>& items = PcList::reportMenu();
        for (int i = 0; i < items.size(); ++i) {
            // Each action is found by the object name its item gives, must sit at the item's own
            // position and carry its caption and status tip.
            QAction* action = window.printMenu()->findChild<QAction*>(items[i].name);
            QVERIFY2(action, qPrintable(items[i].name));
            QCOMPARE(window.printMenu()->actions().indexOf(action), i);
            QCOMPARE(action->text(), items[i].caption);
            QCOMPARE(action->statusTip(), items[i].hint);
            action->trigger();
            // Each trigger adds exactly one printed report, with the item's report and template.
            QCOMPARE(f.printing.pcReports.size(), i + 1);
            QCOMPARE(f.printing.pcReports.last().report, items[i].report);
            QCOMPARE(f.printing.pcReports.last().templateName, items[i].templateName);
        }
        // No item may show a dialog while printing.
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // A guest is refused every changing command, however it is invoked.
    void guestIsRefusedEverywhere_data() {
        // Each row names one way of invoking a command; the test below dispatches on this text.
        QTest::addColumn<QString>("path");
        QTest::newRow("button Удалить") << "delete button";
        QTest::newRow("menu Сервис, Списать") << "write-off menu item";
        QTest::newRow("key F8") << "F8";
        QTest::newRow("key Insert") << "Insert";
        QTest::newRow("key F3") << "F3";
        QTest::newRow("key Shift+F3") << "Shift+F3";
        QTest::newRow("Enter in the list") << "Enter";
        QTest::newRow("double click in the list") << "double click";
    }
    void guestIsRefusedEverywhere() {
        QFETCH(QString, path);
        PcFixture f;
        sampleRegister(f);
        PcList list(f.services);
        PcListWindow window(list);
        bool editorShown = false;
        // Both runners are replaced, so an editor that opened would only set the flag instead of
        // showing a window.
        list.setCompositionRunner([&](CompositionEdit&) { editorShown = true; });
        list.setLocationRunner([&](PcDataEdit&) { editorShown = true; });
        window.prepare(app::rightsGuest);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Yes is queued in advance, so a confirmation, if one were asked, would go ahead; the
        // refusal must come before any confirmation.
        f.dialogs.answer(app::mrYes);
        QWidget* grid = window.grid();
        // The first cell, used by the double-click path.
        const QModelIndex first = window.grid()->model()->index(0, 0);
        if (path == "delete button")
            QTest::mouseClick(toolButton(window.tools(), window.deleteAction()), Qt::LeftButton);
        else if (path == "write-off menu item") {
            // The first top-level menu must be "&Сервис" and hold the write-off action, so
            // triggering the action stands for choosing it from that menu.
            QMenu* service = window.menu()->actions().first()->menu();
            QCOMPARE(service->title(), QString("&Сервис"));
            QVERIFY(service->actions().contains(window.writeOffAction()));
            window.writeOffAction()->trigger();
        } else if (path == "F8")
            QTest::keyClick(grid, Qt::Key_F8);
        else if (path == "Insert")
            QTest::keyClick(grid, Qt::Key_Insert);
        else if (path == "F3")
            QTest::keyClick(grid, Qt::Key_F3);
        else if (path == "Shift+F3")
            QTest::keyClick(grid, Qt::Key_F3, Qt::ShiftModifier);
        else if (path == "Enter")
            QTest::keyClick(grid, Qt::Key_Return);
        else {
            const QRect cell = window.grid()->visualRect(first);
            // A double click follows a click, as a mouse sends it.
            QTest::mouseClick(window.grid()->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(window.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        }
        // Exactly one warning: no confirmation was asked, whichever path was taken.
        QCOMPARE(f.dialogs.messages, QList<Message>{PcFixture::warning(kNoRights)});
        QVERIFY(!editorShown);
        // The PC table still has its 4 sample rows: nothing was deleted or added.
        QCOMPARE(f.count("SPPCID"), 4);
    }

    // The editor works inside a transaction the test opens on the fixture's database, on the
    // sample's third PC.
    void dataEditorWindow() {
        PcFixture f;
        const SampleRegister w = sampleRegister(f);
        db::Transaction tx(f.db.database);
        PcDataEdit edit(f.services, tx);
        edit.open(w.pc3, {});
        PcDataEditWindow window(edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Makes the window active so the Ctrl+S and Escape shortcuts reach it.
        QApplication::setActiveWindow(&window);
        QVERIFY(window.saveAction()->isEnabled());
        // Save is enabled from the start, while exit is disabled until a save has succeeded.
        QVERIFY(!window.exitAction()->isEnabled());

        // Ctrl+S reaches the save: the first check fails.
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.dialogs.messages, QList<Message>{PcFixture::warning("Введите наименование цеха.")});
        // After the failed check, focus goes to the room editor.
        QCOMPARE(QApplication::focusWidget(), window.roomEditor());

        // The book window, when opened, answers with the sample section. Opening it from the
        // section button records book 2 and fills both the department and the section.
        f.windows.bookAnswers = {w.b.section};
        QTest::mouseClick(window.sectionButton(), Qt::LeftButton);
        QCOMPARE(f.windows.booksOpened, QList<int>{2});
        QCOMPARE(window.departmentEditor()->text(), QString("ЦЕХ-2"));
        QCOMPARE(window.sectionEditor()->text(), QString("УЧ-2"));
        window.buildingBox()->setFocus();
        // Down in the building box picks a building, so the editor's building key is no longer 0.
        QTest::keyClick(window.buildingBox(), Qt::Key_Down);
        QVERIFY(edit.building() != 0);
        type(window.roomEditor(), "312");
        type(window.noteEditor(), "у окна");
        QCOMPARE(edit.room(), QString("312"));
        QCOMPARE(edit.note(), QString("у окна"));
        QVERIFY(::testing::saveScreenshot(window, "pcdata-edit.png"));

        // This time the save passes: no new message, and one row lands in ARHIVPK2.
        window.saveAction()->trigger();
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.count("ARHIVPK2"), 1);
        // Exit becomes enabled only after the save, and Escape then finishes the edit and hides
        // the window.
        QVERIFY(window.exitAction()->isEnabled());
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(edit.isFinished());
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(PcListViewsTest)
#include "tst_pclist_views.moc"
