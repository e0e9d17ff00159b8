// The book windows open, their keys, buttons and mouse reach the commands,
// and a screenshot of each is left under <build>/screenshots.

#include "RefbookFixture.h"

#include "refbooks/BookEditWindow.h"
#include "refbooks/BookListWindow.h"
#include "refbooks/BookWindow.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using core::quoted;
using refbooks::Book;
using refbooks::BookEdit;
using refbooks::BookEditWindow;
using refbooks::BookList;
using refbooks::BookListWindow;
using refbooks::books;
using refbooks::FieldType;
using refbooks::GridColumn;
using namespace refbooks_test;

namespace {

// Clicks the widget the toolbar shows for the action, so the press goes through the real button. A
// failed QVERIFY here returns from this helper only, so the caller carries on after the failure is
// recorded.
void clickButton(QToolBar* bar, QAction* action) {
    QWidget* button = bar->widgetForAction(action);
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// QTest::keyClicks knows ASCII only; the books are typed in Russian.
void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        // Qt key codes for letters are the upper-case Unicode points, hence toUpper; the character
        // itself travels as the event text, so a lower-case letter still types as lower case.
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

// Centre of the cell in column 0, in the viewport coordinates visualRect uses, which is why the
// mouse events are sent to the viewport.
QPoint rowCentre(QTableView* grid, int row) {
    return grid->visualRect(grid->model()->index(row, 0)).center();
}

} // namespace

class RefbooksViewsTest final : public QObject {
    Q_OBJECT
private slots:
    void listWindow_data();
    void listWindow();
    void chooseWithMouseAndKeys();
    void editWindow_data();
    void editWindow();
    void editLabels_data();
    void editLabels();
    void runBookWindow();
};

// One row per book that has windows, tagged with its code.
void RefbooksViewsTest::listWindow_data() {
    QTest::addColumn<int>("code");
    for (const Book& b : books())
        if (b.hasWindows) QTest::newRow(qPrintable("book " + QString::number(b.code))) << b.code;
}

void RefbooksViewsTest::listWindow() {
    QFETCH(int, code);
    Fixture f;
    // Seeds keys 950–952 only when the table has fewer than three rows, so the grid has rows to
    // search and the screenshot is not empty.
    if (f.db.count(book(code).table) < 3) {
        f.insertRow(code, 950, "ОГМ-" + QString::number(code), "Отдел главного механика");
        f.insertRow(code, 951, "ОГЭ-" + QString::number(code), "Отдел главного энергетика");
        f.insertRow(code, 952, "ОТК-" + QString::number(code), "Отдел технического контроля");
    }
    BookList list(f.services, book(code));
    BookListWindow window(list);
    QStringList commands;
    window.open(false);
    // Set after open, the runner records whether an insert or a change was asked for and answers
    // cancel, so no editor appears and nothing is written.
    list.setEditorRunner([&](BookEdit& e) {
        commands << (e.state() == BookEdit::State::Insert ? "new" : "change");
        return int(app::mrCancel);
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), book(code).caption);
    // QTRY_COMPARE polls until the panel catches up with the list's status text.
    QTRY_COMPARE(window.statusPanel()->text(), list.statusText());
    QCOMPARE(window.sortBox()->isVisible(), list.hasSortChoice());
    // In browse mode, open(false), the select button stays hidden; chooseWithMouseAndKeys checks
    // it shows with open(true).
    QVERIFY(!window.tools()->widgetForAction(window.selectCommand())->isVisible());
    QCOMPARE(window.grid()->model()->headerData(0, Qt::Horizontal).toString(), book(code).columns[0].title);
    // The code is zero-padded to two digits, e.g. 3 gives book-03.png.
    QVERIFY(testing::saveScreenshot(window, QString("book-%1.png").arg(code, 2, 10, QChar(u'0'))));

    QTableView* grid = window.grid();
    QVERIFY(grid->hasFocus());
    // Insert, Shift+Return, the add button and the change menu item must each reach the runner, in
    // this order: new, change, new, change.
    QTest::keyClick(grid, Qt::Key_Insert);
    QTest::keyClick(grid, Qt::Key_Return, Qt::ShiftModifier);
    clickButton(window.tools(), window.addCommand());
    window.changeCommand()->trigger(); // the menu item
    QCOMPARE(commands, QStringList({"new", "change", "new", "change"}));

    // No is queued before Delete, so the confirmation is declined and the row stays; the check is
    // on the message the list showed.
    f.dialogs.answer(app::mrNo);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(f.dialogs.last(), Message(3, "Внимание!", "Вы действительно хотите удалить запись?"));

    // 'z' follows 'О', yet the display keeps both letters; Backspace drops the last one, and the
    // grid's current row must match the list's.
    typeText(grid, "Оz");
    QCOMPARE(window.searchDisplay()->text(), "Оz");
    QTest::keyClick(grid, Qt::Key_Backspace);
    QCOMPARE(window.searchDisplay()->text(), "О");
    QCOMPARE(grid->currentIndex().row(), list.currentRow());
    QTRY_COMPARE(window.statusPanel()->text(), list.statusText());

    // Escape closes without choosing, leaving chosenKey at 0.
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(list.chosenKey(), 0);
}

void RefbooksViewsTest::chooseWithMouseAndKeys() {
    Fixture f;
    {
        BookList list(f.services, book(3));
        BookListWindow window(list);
        // open(true) is the choosing mode, where the select button is shown.
        window.open(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.tools()->widgetForAction(window.selectCommand())->isVisible());
        QVERIFY(testing::saveScreenshot(window, "book-03-selection.png"));
        // A double click is a click followed by the double-click event.
        QTest::mouseClick(window.grid()->viewport(), Qt::LeftButton, {}, rowCentre(window.grid(), 2));
        QTest::mouseDClick(window.grid()->viewport(), Qt::LeftButton, {}, rowCentre(window.grid(), 2));
        QVERIFY(!window.isVisible());
        // The chosen key is the IDSTATE of row 2, the row double-clicked.
        QCOMPARE(list.chosenKey(), list.rows().at(2).integer(u"IDSTATE"));
    }
    {
        // Enter chooses in browse mode as well.
        BookList list(f.services, book(3));
        BookListWindow window(list);
        window.open(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Down moves from row 0 to row 1; Return then chooses row 1.
        QTest::keyClick(window.grid(), Qt::Key_Down);
        QTest::keyClick(window.grid(), Qt::Key_Return);
        QCOMPARE(list.chosenKey(), list.rows().at(1).integer(u"IDSTATE"));
    }
    {
        // The sort box rebuilds the list.
        f.insertRow(1, 950, "Б", "Второй по имени, первый по номеру");
        f.insertRow(1, 951, "А", "Первый по имени");
        BookList list(f.services, book(1));
        BookListWindow window(list);
        window.open(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The list opens sorted by name, so 'А' is the top row.
        QCOMPARE(window.sortBox()->currentText(), "по краткому наименованию");
        QCOMPARE(window.grid()->model()->index(0, 0).data().toString(), "А");
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
        // window's handler; index 0 puts 'Б' first.
        window.sortBox()->setCurrentIndex(0);
        emit window.sortBox()->activated(0);
        QCOMPARE(window.grid()->model()->index(0, 0).data().toString(), "Б");
        QCOMPARE(window.grid()->currentIndex().row(), 1); // still on "А"
        QVERIFY(window.grid()->hasFocus());
    }
}

void RefbooksViewsTest::editWindow_data() {
    QTest::addColumn<int>("code");
    QTest::newRow("departments") << 1;
    QTest::newRow("sections") << 2;
    QTest::newRow("network speeds") << 13;
}

void RefbooksViewsTest::editWindow() {
    QFETCH(int, code);
    Fixture f;
    // Book 2 needs departments for its lookup box: 900 'ОГМ' and 899 'Аудит'.
    if (code == 2) {
        f.department(); // "ОГМ"
        f.db.exec("insert into SPCEH (ID, NAME) values (899, 'Аудит')");
    }
    BookList list(f.services, book(code));
    list.open(false);
    // The editor works in the list's transaction rather than one of its own.
    BookEdit editor(f.services, book(code), list.transaction());
    editor.openNew();
    BookEditWindow window(editor);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), "Ввод данных");
    QVERIFY(window.fieldEditor(0)->hasFocus());
    QVERIFY(window.saveAction()->isEnabled());
    QVERIFY(!window.createAction()->isEnabled());

    typeText(window.fieldEditor(0), "100/1000 Мбит");
    // Sixty characters are typed but the field ends up holding 55.
    QTest::keyClicks(window.fieldEditor(1), QString(60, u'x'));
    QCOMPARE(editor.text(0), "100/1000 Мбит");
    QCOMPARE(window.fieldEditor(1)->text().size(), 55);
    if (code == 2) {
        QComboBox* box = window.lookupBox(2);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), "Аудит");
        // No department is picked yet when a new row opens.
        QCOMPARE(box->currentIndex(), -1);
        box->setFocus();
        // Down on a box with no current item selects item 0, 'Аудит', key 899.
        QTest::keyClick(box, Qt::Key_Down); // picked in the drop-down
        QCOMPARE(editor.departmentKey(2), 899);
        // The fake book-1 window answers 900, so the choose button switches the box to 'ОГМ'.
        f.windows.chooseInBook = [] { return 900; };
        QTest::mouseClick(window.chooseButton(2), Qt::LeftButton); // or in book 1
        QCOMPARE(box->currentText(), "ОГМ");
        QCOMPARE(editor.departmentKey(2), 900);
    }
    QVERIFY(testing::saveScreenshot(window, QString("book-%1-edit.png").arg(code, 2, 10, QChar(u'0'))));

    // Ctrl+S saves: no message, the editor back in Browse, save disabled, create enabled and the
    // saved row given a positive key.
    QTest::keyClick(window.fieldEditor(0), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.messages, QList<Message>());
    QCOMPARE(editor.state(), BookEdit::State::Browse);
    QVERIFY(!window.saveAction()->isEnabled());
    QVERIFY(window.createAction()->isEnabled());
    QVERIFY(editor.lastSavedKey() > 0);

    // Ctrl+N starts another new row with an empty first field; Escape then closes the window,
    // which still reports mrOk.
    QTest::keyClick(window.fieldEditor(0), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(window.fieldEditor(0)->text(), QString());
    typeText(window.fieldEditor(0), "Черновик");
    QTest::keyClick(window.fieldEditor(0), Qt::Key_Escape); // Отменить a new row: closes
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(app::mrOk));
}

void RefbooksViewsTest::editLabels_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("departments") << 1 << QStringList{"Абревиатура цеха:", "Полное наименование цеха:"};
    QTest::newRow("hub housings") << 20 << QStringList{"Номер", "Количество модулей", "Примечание"};
    QTest::newRow("converter housings") << 21 << QStringList{"Номер", "Кол. модулей", "Примечание"};
}

// The labels of the fields, in their order, as the window shows them.
void RefbooksViewsTest::editLabels() {
    QFETCH(int, code);
    QFETCH(QStringList, labels);
    Fixture f;
    // Here the editor gets a transaction of its own, in ConcurrencyNoWait mode, with no list
    // around it.
    db::Transaction tx(f.db.database, db::TxMode::ConcurrencyNoWait);
    BookEdit editor(f.services, book(code), tx);
    editor.openNew();
    BookEditWindow window(editor);
    QStringList shown;
    // Labels are taken in the order of the window's children, and those with empty text are
    // skipped.
    for (QLabel* label : window.findChildren<QLabel*>())
        if (!label->text().isEmpty()) shown << label->text();
    QCOMPARE(shown, labels);
}

void RefbooksViewsTest::runBookWindow() {
    Fixture f;
    // No timer is queued, so these three codes must return 0 without a modal window waiting for
    // input.
    QCOMPARE(refbooks::runBookWindow(f.services, 1, true, 0), 0);
    QCOMPARE(refbooks::runBookWindow(f.services, 1, true, 20), 0);
    QCOMPARE(refbooks::runBookWindow(f.services, 1, true, 23), 0);

    // States open sorted by name; the third is chosen with the keyboard.
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<BookListWindow*>(QApplication::activeModalWidget());
        QVERIFY(window);
        QTest::keyClick(window->grid(), Qt::Key_Down);
        QTest::keyClick(window->grid(), Qt::Key_Down);
        QTest::keyClick(window->grid(), Qt::Key_Return);
    });
    // Firebird's "rows 3 to 3" picks the third state in name order, the order the window opens in.
    const int third = f.db.scalar("select IDSTATE from STATUS order by STATE rows 3 to 3").toInt();
    QCOMPARE(refbooks::runBookWindow(f.services, 1, true, 3), third);

    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<BookListWindow*>(QApplication::activeModalWidget());
        QVERIFY(window);
        QTest::keyClick(window->grid(), Qt::Key_Escape);
    });
    // Escape closes without choosing, so the call returns 0.
    QCOMPARE(refbooks::runBookWindow(f.services, 1, true, 3), 0);
}

QTEST_MAIN(RefbooksViewsTest)
#include "tst_refbooks_views.moc"
