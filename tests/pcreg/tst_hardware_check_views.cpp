// The comparison with the machine's hardware, offscreen: reached from the
// composition editor's menu and tool bar, its rows coloured by what they
// share, its commands enabled for the rows they serve; screenshots.

#include "HardwareCheckFixture.h"

#include "pcreg/CompositionEditWindow.h"
#include "pcreg/HardwareCheckWindow.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

using namespace composition_test;
using namespace pcreg;
using Status = CheckRow::Status;

class HardwareCheckViewsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void commandFollowsTheEditorsOwn();
    void rowsAndCommands();
};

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
    QCOMPARE(menus.last()->menu()->actions().first(), check);
    QCOMPARE(window.toolBar()->actions().last(), check);
    QVERIFY(window.toolBar()->actions().indexOf(window.saveAction()) < window.toolBar()->actions().indexOf(check));
    // A cancelled file choice changes nothing.
    window.chooseHardwareFile = [] { return QString(); };
    check->trigger();
    QVERIFY(!edit.isEditing());
}

void HardwareCheckViewsTest::rowsAndCommands() {
    HardwareCheckFixture f;
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(f.pc, {});
    HardwareCheck check(f.services, f.tx, edit);
    QVERIFY(check.open(HardwareCheckFixture::machine(), "pc-7.json"));
    HardwareCheckWindow window(check);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableWidget* table = window.table();
    QCOMPARE(table->rowCount(), int(check.rows().size()));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("совпадает"));
    QVERIFY(table->item(0, 0)->background() != table->item(f.row(check, 5, Status::OnlyRegister), 0)->background());

    // Each command only on the rows it serves.
    const int gone = f.row(check, 5, Status::OnlyRegister);
    table->setCurrentCell(gone, 0);
    QVERIFY(window.takeOutButton()->isEnabled() && !window.linkButton()->isEnabled());
    QTest::mouseClick(window.takeOutButton(), Qt::LeftButton);
    QCOMPARE(table->item(gone, 4)->text(), QStringLiteral("изъять из состава"));
    QVERIFY(window.undoButton()->isEnabled());

    const int disk = f.row(check, 7, Status::OnlyMachine);
    table->setCurrentCell(disk, 0);
    QVERIFY(window.linkButton()->isEnabled() && window.createButton()->isEnabled());
    QVERIFY(!window.takeOutButton()->isEnabled());
    QList<RegisterPart> offered;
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
    window.resize(1180, 360);
    QVERIFY(testing::saveScreenshot(window, QStringLiteral("hardware-check.png")));
}

QTEST_MAIN(HardwareCheckViewsTest)
#include "tst_hardware_check_views.moc"
