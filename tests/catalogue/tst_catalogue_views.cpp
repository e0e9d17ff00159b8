// The catalogue's windows offscreen: every list and editor opens, commands
// reach the presenter by button, menu and key, and screenshots are saved.

#include "Fixture.h"

#include "catalogue/Archive.h"
#include "catalogue/ComponentEditWindow.h"
#include "catalogue/ComponentListWindow.h"
#include "core/ImportPreviewWindow.h"
#include "support/Screenshot.h"
#include "support/Modal.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QPointer>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace catalogue;
using namespace catalogue::testing;

namespace {

// Three model names for each kind code from 1 to 26. Row i of the sample data takes name i.
const QHash<int, QStringList> sampleModels{
    {1, {"Celeron", "Pentium 4", "Athlon XP"}},
    {2, {"P4P800", "GA-8IK1100", "A7V8X"}},
    {3, {"FD-235HF", "TEAC FD-05", "Mitsumi D353"}},
    {4, {"GeForce 2 MX", "Radeon 9200", "GeForce FX 5200"}},
    {5, {"Kingston KVR", "Hynix HYMD", "Samsung M368"}},
    {6, {"Samsung 753DF", "LG Flatron 795", "ViewSonic E70"}},
    {7, {"Barracuda 7200", "WD Caviar", "Maxtor DiamondMax"}},
    {8, {"RTL8139D", "3Com 3C905", "Intel PRO/100"}},
    {9, {"SB Live!", "Yamaha YMF744", "C-Media 8738"}},
    {10, {"Asus CD-S520", "NEC ND-3520", "LG GCE-8525"}},
    {11, {"Logitech M-S48", "Genius NetScroll", "A4Tech SWW-35"}},
    {12, {"BTC 5107", "Logitech Deluxe", "Mitsumi KFK"}},
    {13, {"Zyxel Omni 56K", "US Robotics", "Acorp 56EMS"}},
    {14, {"InWin S508", "Codegen 4045", "Chieftec Dragon"}},
    {15, {"Riser AGP", "Riser PCI", "Riser CNR"}},
    {16, {"Transcend JetFlash", "Kingston DT", "A-Data PD7"}},
    {17, {"Allied AT-MC13", "D-Link DMC-300", "TP-Link MC100"}},
    {18, {"Card reader 6in1", "Card reader 4in1", "SD reader"}},
    {19, {"Adaptec 2940", "Adaptec 29160", "Tekram DC-390"}},
    {20, {"Iomega Zip 100", "Iomega Zip 250", "Iomega Zip 750"}},
    {21, {"APC Back-UPS 600", "Powercom KIN-525", "Ippon Back Pro"}},
    {22, {"Genius SP-S110", "Sven SPS-611", "Microlab B-56"}},
    {23, {"Fujitsu DynaMO", "Olympus MO640", "Sony RMO-S"}},
    {24, {"HP LaserJet 1100", "Epson LX-300", "Canon LBP-810"}},
    {25, {"Mustek 1200UB", "Epson Perfection", "Canon LiDE 30"}},
    {26, {"Moxa C104", "Moxa C168", "Advantech PCI-1612"}},
};

// Enters three rows of a kind through its editor, the second one into a PC.
void addSampleRows(Fixture& f, int kind) {
    // One transaction and one archive writer serve all three rows, and each row gets a fresh
    // ComponentEdit.
    const ComponentKind& k = f.kind(kind);
    db::Transaction tx(f.db.database, k.tx);
    ArchiveWriter archive(tx, f.session, f.clock);
    for (int i = 0; i < 3; ++i) {
        ComponentEdit edit(f.services, k, tx, archive);
        edit.openNew({});
        for (const Field& field : k.fields) {
            // The numbers are 100+kind and the row number padded to three digits. Kind 1 gives
            // "101-001", "101-002" and "101-003", which later tests expect.
            if (field.column == "IDBG")
                edit.setText(field.column, QString("%1-%2").arg(100 + kind).arg(i + 1, 3, 10, QChar('0')));
            else if (field.column == "MODEL")
                edit.setText(field.column, sampleModels.value(kind).value(i));
            else if (field.type == FieldType::Lookup) {
                // Entries 1, 3 and 5 are taken modulo the count. With four entries, the rows get
                // entries 1, 3 and 1.
                const auto items = edit.items(field.column);
                edit.setKey(field.column, items.value((i * 2 + 1) % items.size()).key);
            } else if (field.type == FieldType::Suggestions) {
                // Suggestions 2, 5 and 8 are taken modulo the count. With four suggestions, the
                // rows get 2, 1 and 0.
                const QStringList s = edit.suggestions(field.column);
                edit.setText(field.column, s.value((i * 3 + 2) % s.size()));
            } else if (field.value == ValueType::Decimal) {
                // The decimals use a comma, as the Russian default locale set in initTestCase
                // writes them.
                edit.setText(field.column, QStringList{"2,5", "10", "0,75"}.value(i));
            } else if (field.value == ValueType::Integer) {
                // For kind 1 the rows get 104, 204 and 304.
                edit.setText(field.column, QString::number(100 * (i + 1) + 4 * kind));
            } else {
                edit.setText(field.column, QStringList{"Активные", "Пассивные", "Активные"}.value(i));
            }
        }
        edit.save();
        // A save that shows any message fails the test and prints the last message's text.
        QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.last().text));
        // Only the second row (i == 1) goes into a PC, named "ПК-" plus the kind code, using the
        // key the save produced.
        if (i == 1) f.putIntoPc(kind, edit.savedKey(), QString("ПК-%1").arg(kind));
    }
}

void kindRows() {
    QTest::addColumn<int>("kind");
    // One data row for each kind, named by its caption.
    for (int k = 1; k <= 26; ++k) QTest::newRow(qPrintable(findKind(k)->caption)) << k;
}

// Types text as the keyboard would, Cyrillic included.
void typeText(QWidget* w, const QString& text) {
    // Each character goes as a press and a release with key 0 and the character as text, so
    // Cyrillic letters arrive as typed text.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Runs the action when the next modal window is up and active, on that
// window; a window the action leaves open is closed, so no test hangs.
void whenModal(std::function<void(QWidget*)> action) {
    ::testing::whenModal(std::move(action), ::testing::ModalWait::Active);
}

} // namespace

// Each test builds its own Fixture, so no database state carries from one test to the next.
class ViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The Russian locale is set once, before any test, for captions and number formats.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void everyListOpens_data() { kindRows(); }

    void everyListOpens() {
        QFETCH(int, kind);
        Fixture f;
        addSampleRows(f, kind);
        ComponentList list(f.services, f.kind(kind));
        ComponentListWindow window(list);
        // Even kind codes open as pickers and odd ones as plain lists.
        window.prepare(1, kind % 2 == 0); // half of them as pickers
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), f.kind(kind).caption);
        // The grid shows one header section per list column and the three sample rows.
        QCOMPARE(window.grid()->horizontalHeader()->count(), int(listColumns(f.kind(kind)).size()));
        QCOMPARE(window.grid()->model()->rowCount(), 3);
        QCOMPARE(window.sortBox()->count(), int(f.kind(kind).sortOrders.size()));
        QCOMPARE(window.sortBox()->currentIndex(), list.sortOrder());
        // QTRY_COMPARE retries, because the status panel may be filled after the window is
        // exposed.
        QTRY_COMPARE(window.statusPanel()->text(), QString("Запись 1 из 3"));
        QCOMPARE(window.tools()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // Kind 7 saves as "list-07.png".
        QVERIFY(::testing::saveScreenshot(window, QString("list-%1.png").arg(kind, 2, 10, QChar('0'))));
    }

    void everyEditorOpens_data() { kindRows(); }

    void everyEditorOpens() {
        QFETCH(int, kind);
        Fixture f;
        addSampleRows(f, kind);
        const ComponentKind& k = f.kind(kind);
        db::Transaction tx(f.db.database, k.tx);
        ArchiveWriter archive(tx, f.session, f.clock);
        ComponentEdit edit(f.services, k, tx, archive);
        // The lowest ID is the first sample row of the kind's table. The test expects openChange
        // to answer 1 for it.
        const int id = f.db.scalar("select min(ID) from " + k.table).toInt();
        QCOMPARE(edit.openChange(id, {}), 1);
        ComponentEditWindow window(edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("Изменить запись"));
        for (const Field& field : k.fields) {
            QVERIFY2(window.fieldEditor(field.column), qPrintable(field.column));
            // Only lookup fields have a book button, and its tooltip is the lookup's hint.
            QCOMPARE(window.bookButton(field.column) != nullptr, field.type == FieldType::Lookup);
            if (field.type == FieldType::Lookup)
                QCOMPARE(window.bookButton(field.column)->toolTip(), field.lookup.hint);
        }
        // An editor that has just opened, with nothing changed, offers create but not save.
        QVERIFY(window.createAction()->isEnabled() && !window.saveAction()->isEnabled());
        QVERIFY(::testing::saveScreenshot(window, QString("edit-%1.png").arg(kind, 2, 10, QChar('0'))));
    }

    // Three commands by three ways give nine rows, e.g. "change by key".
    void guestRefused_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("way");
        for (const char* command : {"new", "change", "delete"})
            for (const char* way : {"button", "menu", "key"})
                QTest::newRow(qPrintable(QString("%1 by %2").arg(command, way))) << QString(command) << QString(way);
    }

    void guestRefused() {
        QFETCH(QString, command);
        QFETCH(QString, way);
        Fixture f;
        f.addComponent(1, "N1", "Celeron");
        // The rights are raised to 3 only after the row is inserted. Each command must then be
        // refused with a warning.
        f.session.CurrentRights = 3;
        ComponentList list(f.services, f.kind(1));
        ComponentListWindow window(list);
        // Any editor that starts fails the test.
        list.setEditorRunner([](ComponentEdit&) { QFAIL("no editor for a guest"); });
        window.prepare(1, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QAction* action = command == "new"      ? window.newAction()
                          : command == "change" ? window.changeAction()
                                                : window.deleteAction();
        // A Yes is queued so that a confirmation, if one were asked, would not block. The
        // comparison below then shows only the warning was shown.
        f.dialogs.answer(app::mrYes);
        if (way == "button") {
            auto* button = qobject_cast<QToolButton*>(window.tools()->widgetForAction(action));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (way == "menu") {
            // The first menu of the bar must be "&Правка" and must hold the command.
            QMenu* edit = window.menu()->actions().first()->menu();
            QCOMPARE(edit->title(), QString("&Правка"));
            QVERIFY(edit->actions().contains(action));
            // The menu is popped up and the action made active, so Return triggers it as a user's
            // menu choice would.
            edit->popup(window.mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(edit));
            edit->setActiveAction(action);
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            // Only the first key of the action's first shortcut is sent, to the grid.
            const QKeySequence key = action->shortcuts().first();
            QTest::keyClick(window.grid(), key[0].key(), key[0].keyboardModifiers());
        }
        QCOMPARE(f.dialogs.messages, QList<Message>{Message(0, "Внимание!", "Нет прав доступа")});
        // The table still holds exactly the one row, so nothing was added or deleted.
        QCOMPARE(f.db.count("SPCPU"), 1);
    }

    // F1 and F2 must give one history window and one statistics request for kind 1.
    void keysReachTheirCommands() {
        Fixture f;
        addSampleRows(f, 1);
        ComponentList list(f.services, f.kind(1));
        ComponentListWindow window(list);
        window.prepare(1, true);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(window.grid(), Qt::Key_F1);
        QTest::keyClick(window.grid(), Qt::Key_F2);
        QCOMPARE(f.windows.histories.size(), 1);
        QCOMPARE(f.windows.statistics, QList<int>{1});
        // By model: Athlon XP, Celeron, Pentium 4 (in a PC).
        typeText(window.grid(), "pЁё");
        // Only "p" stays in the search text. It lands on row 2, Pentium 4, the row that was put
        // into a PC.
        QCOMPARE(window.searchDisplay()->text(), QString("p"));
        QCOMPARE(window.grid()->currentIndex().row(), 2);
        QTRY_COMPARE(window.statusPanel()->text(), QString("Запись 3 из 3"));
        QTest::keyClick(window.grid(), Qt::Key_Return);
        // Choosing a component that is in a PC only warns, and the picker stays open.
        QCOMPARE(f.dialogs.last(), Message(0, "Внимание!", "Комплектующее включено в ПК  "));
        QVERIFY(window.isVisible());
        QTest::keyClick(window.grid(), Qt::Key_Backspace); // searches the empty text: first row
        QCOMPARE(window.searchDisplay()->text(), QString());
        QCOMPARE(list.currentRow(), 0);
        // Row 1 in model order is Celeron. It is sample row i = 0, so its number is "101-001".
        QTest::keyClick(window.grid(), Qt::Key_Down);
        QCOMPARE(list.currentRow(), 1);
        QTest::keyClick(window.grid(), Qt::Key_Return);
        QCOMPARE(window.result(), int(ComponentList::resultChosen));
        QCOMPARE(list.chosen().IDBG, QString("101-001"));
    }

    // "Печать этикеток" ends "Правка", after the export and the import (the
    // list has no "Печать" menu), and labels the rows chosen with Ctrl, in their order.
    void labelsOfChosenRows() {
        Fixture f;
        addSampleRows(f, 1);
        ComponentList list(f.services, f.kind(1));
        ComponentListWindow window(list);
        window.prepare(1, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QMenu* edit = window.menu()->actions().first()->menu();
        QVERIFY(edit);
        QCOMPARE(edit->actions().last(), window.labelsAction());
        QCOMPARE(edit->actions().value(edit->actions().size() - 2), window.csvImportAction());
        QCOMPARE(edit->actions().value(edit->actions().size() - 3), window.csvExportAction());
        QCOMPARE(window.labelsAction()->text(), QString("Печать этикеток"));

        // A row's point is the centre of its cell in column 1.
        const auto rowPoint = [&](int row) { return window.grid()->visualRect(list.model()->index(row, 1)).center(); };
        // A click on row 2 (Pentium 4), then a Ctrl-click on row 0 (Athlon XP), leaves row 0
        // current. The labels still follow grid order: Athlon XP, then Pentium 4.
        QTest::mouseClick(window.grid()->viewport(), Qt::LeftButton, {}, rowPoint(2));
        QTest::mouseClick(window.grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(0));
        QCOMPARE(list.currentRow(), 0);
        window.labelsAction()->trigger();
        QCOMPARE(f.printing.labelSheets.size(), 1);
        const app::LabelRequest sheet = f.printing.labelSheets.first();
        QCOMPARE(sheet.caption, window.windowTitle());
        QCOMPARE(sheet.labels, (QList<app::Label>{{list.rows().value(0, u"IDBG").toString(), "Athlon XP"},
                                                  {list.rows().value(2, u"IDBG").toString(), "Pentium 4"}}));

        // One row chosen: every row.
        QTest::mouseClick(window.grid()->viewport(), Qt::LeftButton, {}, rowPoint(1));
        // A plain click leaves one row chosen, so the sheet holds all three rows.
        window.labelsAction()->trigger();
        QCOMPARE(f.printing.labelSheets.size(), 2);
        QCOMPARE(f.printing.labelSheets.last().labels.size(), 3);
    }

    void insertRunsTheEditorModally() {
        Fixture f;
        addSampleRows(f, 21);
        ComponentList list(f.services, f.kind(21));
        ComponentListWindow window(list);
        window.prepare(1, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The handler is set before Insert is pressed, because the editor runs modally and the key
        // press returns only once the editor closes.
        whenModal([&](QWidget* modal) {
            auto* editor = qobject_cast<ComponentEditWindow*>(modal);
            QVERIFY(editor);
            QCOMPARE(editor->windowTitle(), QString("Ввод данных "));
            QTest::keyClicks(editor->fieldEditor("IDBG"), "U-9");
            QTest::keyClicks(editor->fieldEditor("MODEL"), "Smart-UPS");
            QTest::keyClicks(editor->fieldEditor("EMKOST"), "1x5y00"); // letters are refused
            // The digits typed are kept and the letters dropped, leaving "1500".
            QCOMPARE(editor->presenter().text("EMKOST"), QString("1500"));
            auto* state = qobject_cast<QComboBox*>(editor->fieldEditor("IDSTATUS"));
            state->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, so the signal is sent by hand as a user's
            // choice would send it.
            emit state->activated(1);
            f.dialogs.answer(app::mrYes); // the close box asks, Да saves
            editor->close();
        });
        QTest::keyClick(window.grid(), Qt::Key_Insert);
        // The close box's question is the last message shown.
        QCOMPARE(f.dialogs.last().text, QString("Сохранить изменения?"));
        QCOMPARE(f.db.count("SPUPS", "IDBG = 'U-9' and EMKOST = 1500"), 1);
        // The save writes one archive row with action 1 and model info "Smart-UPS 1500 VA".
        QCOMPARE(f.archiveRows("IDACTION = 1 and MODELINFO = 'Smart-UPS 1500 VA'"), 1);
        // After the save, the list remembers the new row's key.
        QCOMPARE(list.rememberedKey(), f.db.scalar("select ID from SPUPS where IDBG = 'U-9'").toInt());
    }

    void bookButtonOpensTheBook() {
        Fixture f;
        const ComponentKind& k = f.kind(1);
        db::Transaction tx(f.db.database, k.tx);
        ArchiveWriter archive(tx, f.session, f.clock);
        ComponentEdit edit(f.services, k, tx, archive);
        edit.openNew({});
        ComponentEditWindow window(edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClicks(window.fieldEditor("IDBG"), "N1");
        // The fake opener answers 3 to the book request. The test expects book 5 to be asked for
        // and "Socket 370" to be chosen, with the typed number kept.
        f.windows.bookAnswers << 3;
        QTest::mouseClick(window.bookButton("IDSOCKET"), Qt::LeftButton);
        QCOMPARE(f.windows.booksOpened, QList<int>{5});
        QCOMPARE(qobject_cast<QComboBox*>(window.fieldEditor("IDSOCKET"))->currentText(), QString("Socket 370"));
        QCOMPARE(qobject_cast<QLineEdit*>(window.fieldEditor("IDBG"))->text(), QString("N1"));
        // Escape discards the new row, finishes the edit and hides the window.
        QTest::keyClick(&window, Qt::Key_Escape); // discards the new row
        QVERIFY(edit.isFinished());
        QVERIFY(!window.isVisible());
    }

    void entryPoint() {
        Fixture f;
        // These codes are not kinds, so each call returns an empty TSelect.
        for (int kind : {0, 27, 28, 29}) QCOMPARE(runComponentList(f.services, 1, true, kind), app::TSelect{});
        addSampleRows(f, 3);
        whenModal([](QWidget* modal) {
            auto* window = qobject_cast<ComponentListWindow*>(modal);
            QVERIFY(window);
            QVERIFY(window->selectAction()->isVisible());
            // The floppy kind's list opens on sort order 0.
            QCOMPARE(window->sortBox()->currentIndex(), 0); // the floppy list starts by number
            QTest::keyClick(window->grid(), Qt::Key_Return);
        });
        // Return picks the first row, "103-001", whose ID is positive.
        const app::TSelect chosen = runComponentList(f.services, 0, true, 3);
        QCOMPARE(chosen.IDBG, QString("103-001"));
        QVERIFY(chosen.ID > 0);
        // Leaving the picker with Escape gives an empty TSelect.
        whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(runComponentList(f.services, 0, true, 3), app::TSelect{});
    }

    // "Импорт из CSV..." follows the export in its menu; a file
    // with a bad row shows its preview with "Загрузить" off, a good one
    // loads and the grid shows the new rows.
    void importThroughTheWindow() {
        Fixture f;
        addSampleRows(f, 1);
        ComponentList list(f.services, f.kind(1));
        ComponentListWindow window(list);
        window.prepare(1, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMenu* menu = nullptr;
        for (QMenu* m : window.menu()->findChildren<QMenu*>())
            if (m->actions().contains(window.csvExportAction())) menu = m;
        QVERIFY(menu);
        const QList<QAction*> items = menu->actions();
        const int exportAt = int(items.indexOf(window.csvExportAction()));
        QVERIFY(exportAt >= 0 && window.csvImportAction());
        QCOMPARE(items.value(exportAt + 1), window.csvImportAction());
        QCOMPARE(window.csvImportAction()->text(), QString("Импорт из CSV..."));

        // The temporary directory and the files in it are removed when the test ends.
        QTemporaryDir dir;
        auto file = [&dir](const QString& name, const QByteArray& bytes) {
            QFile out(dir.filePath(name));
            if (out.open(QIODevice::WriteOnly)) out.write(bytes);
            return out.fileName();
        };
        // The headers carry trailing spaces and the lines end in CRLF.
        const QByteArray titles = "Номер ;Модель;Частота ;Подключение;Состояние\r\n";
        // The socket name is read from the database. The preview must flag three of the four rows:
        // the second names a different socket, the third has no model and the fourth repeats the
        // first's number.
        const QString socket = f.db.scalar("select min(SOCKET) from SPCPUSOCKET").toString();
        QByteArray rows = "CPU-0101;Core 2 Duo E6550;2333;" + socket.toUtf8() + ";На складе\r\n";
        rows += "CPU-0102;Core 2 Quad Q6600;2400;Socket 9;Исправен\r\n";
        rows += "CPU-0103;;2400;" + socket.toUtf8() + ";Исправен\r\n";
        rows += "CPU-0101;Pentium E2180;2000;" + socket.toUtf8() + ";Сломан\r\n";
        window.chooseImportFile = [&] { return file("bad.csv", titles + rows); };
        bool shown = false;
        whenModal([&shown](QWidget* w) {
            auto* preview = qobject_cast<core::ImportPreviewWindow*>(w);
            QVERIFY(preview);
            shown = true;
            // With errors present, "Загрузить" stays off and all four rows are listed.
            QVERIFY(!preview->loadButton()->isEnabled());
            QCOMPARE(preview->table()->rowCount(), 4);
            QVERIFY(preview->summary()->text().contains("Строк с ошибками: 3."));
            preview->resize(1000, 330);
            QVERIFY(::testing::saveScreenshot(*preview, "import-preview.png"));
            // Rejecting the preview loads nothing, so the three sample rows remain.
            preview->reject();
        });
        window.csvImportAction()->trigger();
        QVERIFY(shown);
        QCOMPARE(f.db.count("SPCPU"), 3);

        // A single well-formed row, so loading it gives four rows in both the table and the grid.
        window.chooseImportFile = [&] {
            return file("good.csv", titles + "CPU-0101;Core 2 Duo E6550;2333;" + socket.toUtf8() + ";На складе\r\n");
        };
        whenModal([](QWidget* w) {
            auto* preview = qobject_cast<core::ImportPreviewWindow*>(w);
            QVERIFY(preview && preview->loadButton()->isEnabled());
            preview->loadButton()->click();
        });
        window.csvImportAction()->trigger();
        QCOMPARE(f.db.count("SPCPU"), 4);
        QCOMPARE(window.grid()->model()->rowCount(), 4);
        QTRY_COMPARE(window.statusPanel()->text().right(4), QString("из 4"));
    }

    // Opened from the main window's overview on a filter: the drop-down shows
    // it, and its items lead by their codes, whichever are offered.
    void filteredEntryPoint() {
        Fixture f;
        addSampleRows(f, 3); // the second one in a PC
        // The third sample row is set to state 2, the state the filtered call below asks for.
        f.db.exec("update SPGDISK set IDSTATUS = 2 where IDBG = '103-003'");
        QStringList seen;
        whenModal([&](QWidget* modal) {
            auto* window = qobject_cast<ComponentListWindow*>(modal);
            QVERIFY(window);
            // A filtered list opens without the select command and with the filter drop-down
            // visible.
            QVERIFY(!window->selectAction()->isVisible());
            QComboBox* box = window->filterBox();
            QVERIFY(box->isVisibleTo(window));
            seen << box->currentText() << QString::number(window->grid()->model()->rowCount());
            // Back to every row through the drop-down's first item.
            box->setCurrentIndex(0);
            emit box->activated(0);
            // Item 0 sets filter 0 and shows all three rows.
            seen << QString::number(window->presenter().filter())
                 << QString::number(window->grid()->model()->rowCount());
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        runFilteredComponentList(f.services, 3, ComponentList::filterState, 2);
        // The count of state-2 rows is read back, because the sample rows also take their states
        // from the lookup entries.
        const QString faulty = QString::number(f.db.count("SPGDISK", "IDSTATUS = 2"));
        QCOMPARE(seen, (QStringList{"состояние: Неисправен", faulty, "0", "3"}));
        seen.clear();
        whenModal([&](QWidget* modal) {
            auto* window = qobject_cast<ComponentListWindow*>(modal);
            seen << window->filterBox()->currentText() << QString::number(window->grid()->model()->rowCount());
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        // The "free" filter shows the two sample rows that are not in a PC.
        runFilteredComponentList(f.services, 3, ComponentList::filterFree);
        QCOMPARE(seen, (QStringList{"свободные", "2"}));
    }
};

// QTEST_MAIN creates the application object and runs every ViewsTest slot.
QTEST_MAIN(ViewsTest)
#include "tst_catalogue_views.moc"
