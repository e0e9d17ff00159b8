// The composition editor's window, offscreen: its keys and buttons reach the
// editor's commands; a screenshot for people to look at.

#include "CompositionFixture.h"

#include "pcreg/CompositionEditWindow.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace composition_test;
using namespace pcreg;

class CompositionViewsTest : public QObject {
    Q_OBJECT
private slots:
    // Every test runs under the Russian locale, the one the Russian window texts compared below
    // are written for.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void keysAndButtonsReachTheEditor();
    void newPcThroughTheRunner();
    void missingPcOpensNoWindow();
};

void CompositionViewsTest::keysAndButtonsReachTheEditor() {
    CompositionFixture f;
    const int pc = f.formPc("PC-17", {{Cpu, "CPU-0017"},
                                      {Board, "MB-0017"},
                                      {Memory, "DIMM-A12"},
                                      {Memory, "DIMM-B7"},
                                      {Disk, "HDD-0042"},
                                      {Case, "KORP-17"},
                                      {Monitor, "MON-0017"},
                                      {Mouse, "MOUSE-3"}});
    // The editor works inside the fixture's transaction, so what Ctrl+S saves later can be read
    // back through the fixture's database helpers.
    CompositionEdit edit(f.services, f.tx);
    // The PC formed above is loaded for browsing, which is why Save starts disabled and Create
    // enabled.
    edit.openExisting(pc, {});
    CompositionEditWindow window(edit);
    // A fixed size keeps the screenshot taken below the same from run to run.
    window.resize(900, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), QStringLiteral("Редактирование комплектации"));
    // Each module in a field ends with its own ';', in the order the fixture formed them, so two
    // modules read "DIMM-A12;DIMM-B7;".
    QCOMPARE(window.fieldEditor(Memory)->text(), QStringLiteral("DIMM-A12;DIMM-B7;"));
    QCOMPARE(window.numberEditor()->text(), QStringLiteral("PC-17"));
    QCOMPARE(window.typeBox()->currentText(), QStringLiteral("Рабочая станция"));
    QVERIFY(!window.saveAction()->isEnabled());
    QVERIFY(window.createAction()->isEnabled());
    QCOMPARE(window.fieldButton(Cpu)->toolTip(), QStringLiteral("Перечень процессоров"));

    // The screenshot is taken before any key is pressed, so it shows the PC exactly as loaded.
    QVERIFY(testing::saveScreenshot(window, QStringLiteral("composition-edit.png")));

    // Backspace takes the last module out; the field cannot be typed into.
    window.fieldEditor(Memory)->setFocus();
    // Backspace drops only the last entry, "DIMM-B7;", and the change puts the editor into
    // editing, which swaps which of Save and Create is enabled.
    QTest::keyClick(window.fieldEditor(Memory), Qt::Key_Backspace);
    QCOMPARE(window.fieldEditor(Memory)->text(), QStringLiteral("DIMM-A12;"));
    // A letter key leaves the text as it was: modules enter a field only through its button.
    QTest::keyClick(window.fieldEditor(Memory), Qt::Key_X);
    QCOMPARE(window.fieldEditor(Memory)->text(), QStringLiteral("DIMM-A12;"));
    QVERIFY(window.saveAction()->isEnabled());
    QVERIFY(!window.createAction()->isEnabled());

    // The space bar empties a field, Escape brings everything back.
    QTest::keyClick(window.fieldEditor(Disk), Qt::Key_Space);
    QCOMPARE(window.fieldEditor(Disk)->text(), QString());
    // Escape goes to the window, not the field, and undoes the changes of every field at once; the
    // title returns to the browsing one and the window stays open.
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(window.fieldEditor(Memory)->text(), QStringLiteral("DIMM-A12;DIMM-B7;"));
    QCOMPARE(window.fieldEditor(Disk)->text(), QStringLiteral("HDD-0042;"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Комплектация"));
    QVERIFY(window.isVisible());

    // A field's button opens its kind's list; Ctrl+S saves.
    const int cd = f.addComponent(11, "CD-52");
    f.willPick(cd, "CD-52");
    window.fieldButton(11)->click();
    QCOMPARE(f.windows.listsOpened.last(), 10);
    QCOMPARE(window.fieldEditor(11)->text(), QStringLiteral("CD-52;"));
    // Saving returns the editor to Browse and writes the CD's owner, which idPc then reads as this
    // PC.
    QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(edit.state(), CompositionEdit::State::Browse);
    QCOMPARE(f.idPc(11, cd), pc);

    // The type's button opens the book of PC types.
    f.windows.bookAnswers = {3};
    window.typeButton()->click();
    QCOMPARE(f.windows.booksOpened, QList<int>{6});
    QCOMPARE(window.typeBox()->currentText(), QStringLiteral("Ноутбук"));

    // Closing the window with a change asks to save; Нет leaves without it.
    f.dialogs.answer(app::mrNo);
    window.close();
    QCOMPARE(f.dialogs.last(), Message(app::mkConfirmation, "", "Сохранить запись?"));
    QVERIFY(edit.isFinished());
    QVERIFY(!window.isVisible());
    QCOMPARE(f.db.scalar(QStringLiteral("select IDPCTYPE from SPPCID where ID = %1").arg(pc)).toInt(), officeType);
}

void CompositionViewsTest::newPcThroughTheRunner() {
    CompositionFixture f;
    const int cpu = f.addComponent(Cpu, "CPU-1");
    f.willPick(cpu, "CPU-1");
    // The zero-delay timer fires only once runCompositionEditor's modal loop is running, which
    // lets the test drive the window from inside it.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<CompositionEditWindow*>(QApplication::activeModalWidget());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Формирование компьютера"));
        QTest::keyClicks(window->numberEditor(), QStringLiteral("PC-NEW"));
        window->typeBox()->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so it
        // is emitted by hand to reach the editor.
        emit window->typeBox()->activated(0);
        window->fieldButton(Cpu)->click();
        window->saveAction()->trigger();
        // Exiting closes the modal window; without it runCompositionEditor would not return.
        window->exitAction()->trigger();
    });
    int saved = -1;
    // Key 0 asks for a new PC; on success the runner writes the saved record's id through the
    // pointer, which is why saved starts at -1.
    QCOMPARE(runCompositionEditor(f.services, f.tx, 0, &saved), int(CompositionEdit::resultOk));
    QVERIFY(saved > 0);
    QCOMPARE(f.db.scalar(QStringLiteral("select IDPC from SPPCID where ID = %1").arg(saved)).toString(),
             QStringLiteral("PC-NEW"));
    QCOMPARE(f.idPc(Cpu, cpu), saved);
    // The runner must not leave a busy cursor behind, whatever the outcome.
    QVERIFY(!QApplication::overrideCursor());
}

void CompositionViewsTest::missingPcOpensNoWindow() {
    CompositionFixture f;
    int saved = -1;
    // No PC has id 999, so the runner shows a message and returns resultMissing without opening a
    // window.
    QCOMPARE(runCompositionEditor(f.services, f.tx, 999, &saved), int(CompositionEdit::resultMissing));
    QCOMPARE(f.dialogs.last().text, QStringLiteral("Невозможно изменить данную запись."));
    QVERIFY(!QApplication::overrideCursor());
}

// QTEST_MAIN is needed rather than the GUI-less form because these tests show real windows.
QTEST_MAIN(CompositionViewsTest)
#include "tst_composition_views.moc"
