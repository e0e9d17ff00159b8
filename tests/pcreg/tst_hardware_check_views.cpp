// The comparison with the machine's hardware, offscreen: reached from the
// composition editor's menu and tool bar, its rows coloured by what they
// share, its commands enabled for the rows they serve; screenshots.

#include "HardwareCheckFixture.h"

#include "pcreg/CompositionEditWindow.h"
#include "pcreg/EventCompareWindow.h"
#include "pcreg/HardwareCheckWindow.h"
#include "support/Modal.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using namespace composition_test;
using namespace pcreg;
using Status = CheckRow::Status;

class HardwareCheckViewsTest : public QObject {
    Q_OBJECT
private slots:
    // Sets the default locale once, before any test function runs, so that anything the windows
    // format through QLocale's default follows the Russian locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void commandFollowsTheEditorsOwn();
    void rowsAndCommands();
    void thisMachineThroughTheWindow();
};

// Checks three things: the hardware check command exists and is enabled on a PC opened for
// browsing, it is placed after the editor's own menu and tool bar entries, and it does nothing if
// no file is chosen.
void HardwareCheckViewsTest::commandFollowsTheEditorsOwn() {
    HardwareCheckFixture f;
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(f.pc, {});
    CompositionEditWindow window(edit);
    QAction* check = window.checkHardwareAction();
    QVERIFY(check && check->isEnabled());
    QVERIFY(window.checkAgainAction()->isEnabled());
    QCOMPARE(check->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    // After the editor's own menu and its own tool bar buttons.
    const QList<QAction*> menus = window.menu()->actions();
    QCOMPARE(menus.last()->text(), QStringLiteral("&Сверка"));
    // The last menu's first entry and the tool bar's last button are the same QAction object, so
    // the menu and the button share one enabled state and one shortcut.
    QCOMPARE(menus.last()->menu()->actions().first(), check);
    QCOMPARE(window.toolBar()->actions().last(), check);
    QVERIFY(window.toolBar()->actions().indexOf(window.saveAction()) < window.toolBar()->actions().indexOf(check));
    // A cancelled file choice changes nothing.
    window.chooseHardwareFile = [] { return QString(); };
    check->trigger();
    // Because nothing was loaded, the editor stays in browsing and is not switched to editing.
    QVERIFY(!edit.isEditing());
}

void HardwareCheckViewsTest::rowsAndCommands() {
    HardwareCheckFixture f;
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(f.pc, {});
    HardwareCheck check(f.services, f.tx, edit);
    // open takes the machine description and a file name and returns true on success; the rows
    // checked below come from check.rows().
    QVERIFY(check.open(HardwareCheckFixture::machine(), "pc-7.json"));
    HardwareCheckWindow window(check);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableWidget* table = window.table();
    QCOMPARE(table->rowCount(), int(check.rows().size()));
    // Column 3 holds the status text; row 0 is a matching row, and its background differs from a
    // register-only row's.
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("совпадает"));
    QVERIFY(table->item(0, 0)->background() != table->item(f.row(check, 5, Status::OnlyRegister), 0)->background());

    // Each command only on the rows it serves.
    const int gone = f.row(check, 5, Status::OnlyRegister);
    table->setCurrentCell(gone, 0);
    QVERIFY(window.takeOutButton()->isEnabled() && !window.linkButton()->isEnabled());
    QTest::mouseClick(window.takeOutButton(), Qt::LeftButton);
    QCOMPARE(table->item(gone, 4)->text(), QStringLiteral("изъять из состава"));
    QVERIFY(window.undoButton()->isEnabled());

    // A row present only on the machine offers both link and create, but not take out.
    const int disk = f.row(check, 7, Status::OnlyMachine);
    table->setCurrentCell(disk, 0);
    QVERIFY(window.linkButton()->isEnabled() && window.createButton()->isEnabled());
    QVERIFY(!window.takeOutButton()->isEnabled());
    QList<RegisterPart> offered;
    // chooseComponent receives the candidate register parts and returns the index of the one
    // picked; returning 0 picks the first, which is recorded for the check below.
    window.chooseComponent = [&](const QList<RegisterPart>& list) {
        offered = list;
        return 0;
    };
    QTest::mouseClick(window.linkButton(), Qt::LeftButton);
    QCOMPARE(offered.first().idbg, QStringLiteral("HDD-0012"));
    QCOMPARE(table->item(disk, 4)->text(), QStringLiteral("включить HDD-0012"));

    const int card = f.row(check, 8, Status::OnlyMachine);
    table->setCurrentCell(card, 0);
    QTest::mouseClick(window.createButton(), Qt::LeftButton);
    QVERIFY(table->item(card, 4)->text().startsWith(QStringLiteral("создать ")));
    // A fixed size keeps the screenshot's layout the same on every run.
    window.resize(1180, 360);
    QVERIFY(testing::saveScreenshot(window, QStringLiteral("hardware-check.png")));
}

// The development machine's own lshw -json against a PC of the register, as
// a user goes: the command, the file, the decisions, Save; the PC's archive
// then tells what the comparison changed.
void HardwareCheckViewsTest::thisMachineThroughTheWindow() {
    // Three register components are created, but only the CPU and the memory go into the new PC;
    // the disk is left out of it.
    CompositionFixture f;
    const int cpu = f.addComponent(Cpu, "CPU-0101", "AMD EPYC");
    const int memory = f.addComponent(Memory, "RAM-0101", "DDR3 4G", "SIZEMEM", "4096");
    f.addComponent(Disk, "HDD-0099", "Seagate ST500", "SIZEH", "500");
    CompositionEdit edit(f.services, f.tx);
    edit.openNew({});
    edit.setNumber("ПК-101");
    edit.setPcType(officeType);
    f.willPick(cpu, "CPU-0101");
    edit.add(Cpu);
    f.willPick(memory, "RAM-0101");
    edit.add(Memory);
    edit.save();
    QVERIFY(edit.pcId() > 0);

    CompositionEditWindow window(edit);
    window.resize(900, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The hook returns the lshw JSON of the development machine, taken from the HARDWARE_DATA
    // directory.
    window.chooseHardwareFile = [] { return QStringLiteral(HARDWARE_DATA "/05-this-machine.lshw.json"); };
    QStringList statuses;
    // The callback is registered before the command is triggered, because the check window is
    // shown modally from that trigger and only this callback can drive it.
    testing::whenModal([&](QWidget* modal) {
        auto* check = qobject_cast<HardwareCheckWindow*>(modal);
        QVERIFY(check);
        QTableWidget* table = check->table();
        // For each row, the test records "name: status" and then makes whichever decision is
        // enabled: create for machine-only rows, take out for register-only rows; a matching row
        // gets neither.
        for (int r = 0; r < table->rowCount(); ++r) {
            statuses << table->item(r, 0)->text() + ": " + table->item(r, 3)->text();
            table->setCurrentCell(r, 0);
            if (check->createButton()->isEnabled()) QTest::mouseClick(check->createButton(), Qt::LeftButton);
            if (check->takeOutButton()->isEnabled()) QTest::mouseClick(check->takeOutButton(), Qt::LeftButton);
        }
        check->resize(1180, 300);
        QVERIFY(testing::saveScreenshot(*check, QStringLiteral("hardware-check-this-machine.png")));
        // Accepting the window hands the decisions to the editor, which is why Save becomes
        // enabled afterwards.
        check->accept();
    });
    window.checkHardwareAction()->trigger();
    QCOMPARE(statuses, (QStringList{"Процессор: совпадает", "Оперативная память: только в учёте",
                                    "Оперативная память: только в компьютере", "Жесткий диск: только в компьютере",
                                    "Сетевая карта: только в компьютере"}));
    QVERIFY(window.saveAction()->isEnabled());
    QVERIFY(testing::saveScreenshot(window, QStringLiteral("composition-after-check.png")));
    window.saveAction()->trigger();
    // When the check fails, QVERIFY2 prints the text of the last dialog message.
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.last().text));

    // "Сравнить" on the newest event of the PC.
    QStringList groups;
    testing::whenModal([&](QWidget* modal) {
        auto* compare = qobject_cast<EventCompareWindow*>(modal);
        QVERIFY(compare);
        for (int g = 0; g < compare->tree()->topLevelItemCount(); ++g)
            groups << compare->tree()->topLevelItem(g)->text(0);
        compare->resize(760, 420);
        QVERIFY(testing::saveScreenshot(*compare, QStringLiteral("event-compare-after-check.png")));
        compare->reject();
    });
    // The compare window is opened on the PC's newest event header, with no parent widget.
    runEventCompare(f.services, f.newestHeader(edit.pcId()), nullptr);
    // Expected groups: Added 3 (the three create decisions), Removed 1 (the register's memory
    // taken out) and Unchanged 1 (the matching CPU).
    QCOMPARE(groups, (QStringList{"Добавлено (3)", "Изъято (1)", "Без изменений (1)"}));
}

QTEST_MAIN(HardwareCheckViewsTest)
#include "tst_hardware_check_views.moc"
