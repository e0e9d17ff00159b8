// The composition editor on the embedded database, driven without a window.

#include "CompositionFixture.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace composition_test;
using pcreg::CompositionEdit;
using State = CompositionEdit::State;

namespace {

// Expected dialogs as kind, caption and text; each is compared with f.dialogs.last(), the latest
// message the fixture recorded.
const Message numbersMatch{app::mkWarning, "Совпадение номеров", "Не следует указывать два раза один номер ! "};
const Message deviceDetermined{app::mkInformation, "Внимание!", "Устройство определенно"};
const Message nothingToTakeOut{app::mkInformation, "Внимание!", "Нет данных для удаления."};
const Message saveError{app::mkError, "Ошибка", "Ошибка сохранения"};
const Message headerError{app::mkError, "Ошибка", "Ошибка при формировании архива."};

// Everything the window shows and Cancel must bring back.
QStringList shown(const CompositionEdit& e) {
    // The number and the type come first, then one entry per kind from 1 to compositionKindCount,
    // in the form fieldText=id,id. For example, memory with A12 and B7 gives "A12;B7;=" followed
    // by their two IDs.
    QStringList out{e.number(), QString::number(e.pcType())};
    for (int no = 1; no <= pcreg::compositionKindCount; ++no) {
        QStringList ids;
        for (const app::TSelect& s : e.current(no)) ids << QString::number(s.ID);
        out << e.fieldText(no) + '=' + ids.join(',');
    }
    return out;
}

} // namespace

// Every test builds its own CompositionFixture and an editor on the fixture's services and
// transaction f.tx, with no window.
class CompositionEditTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void newPcIsFormed();
    void twoMemoryModulesListThePcTwice();
    void sameNumberTwiceIsRefused();
    void oneOnlyKinds_data();
    void oneOnlyKinds();
    void takingOutOfAnEmptyField();
    void takingOut_data();
    void takingOut();
    void cancelRestoresEveryField();
    void backupIsTakenOnceAfterEverySave();
    void cancellingANewPcClosesTheWindow();
    void requiredNumberAndType_data();
    void requiredNumberAndType();
    void duplicatePcNumber();
    void failureInTheMiddleLeavesNothing_data();
    void failureInTheMiddleLeavesNothing();
    void changedNumberStillWritesAFullSnapshot();
    void missingPcIsNotShown();
    void pcKeysAboveSixteenBits();
    void componentTakenElsewhereMeanwhile();
    void largeCompositions_data();
    void largeCompositions();
    void exitAsksToSave();
};

// Forms a new PC through openNew, then checks the links, the archive header and its rows, the wait
// messages and the second transaction.
void CompositionEditTest::newPcIsFormed() {
    CompositionFixture f;
    CompositionEdit edit(f.services, f.tx);
    int shownState = -1;
    // openNew calls the callback with the editor while it is shown; there the state is already
    // Insert, and openNew returns resultOk.
    QCOMPARE(edit.openNew([&](CompositionEdit& e) { shownState = int(e.state()); }), int(CompositionEdit::resultOk));
    QCOMPARE(shownState, int(State::Insert));
    QCOMPARE(edit.caption(), QStringLiteral("Формирование компьютера"));
    // While inserting, saving is allowed and creating another PC is not.
    QVERIFY(edit.canSave() && !edit.canCreate());

    edit.setNumber("PC-1");
    edit.setPcType(officeType);
    const int cpu = f.addThrough(edit, Cpu, "CPU-1");
    const int monitor = f.addThrough(edit, Monitor, "MON-1");
    // Each pick opens the list for its kind; the two adds opened lists 1 and 6, in the order the
    // adds were made.
    QCOMPARE(f.windows.listsOpened, (QList<int>{1, 6}));
    // The log is cleared so that the comparison at the end holds only the wait messages of this
    // save.
    f.dialogs.waitLog.clear();
    edit.save();

    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.last().text));
    QVERIFY(edit.pcId() > 0);
    QCOMPARE(edit.state(), State::Browse);
    QVERIFY(!edit.isNew());
    QCOMPARE(f.db.scalar(QStringLiteral("select IDPC from SPPCID where ID = %1").arg(edit.pcId())).toString(),
             QStringLiteral("PC-1"));
    QCOMPARE(f.idPc(Cpu, cpu), edit.pcId());
    QCOMPARE(f.idPc(Monitor, monitor), edit.pcId());
    const int header = f.newestHeader(edit.pcId());
    // Forming a PC writes a header with action 4, and each row under it also ends in action 4.
    QCOMPARE(f.db.scalar(QStringLiteral("select IDACTION from ARHIVPK1 where ID = %1").arg(header)).toInt(), 4);
    QCOMPARE(f.rowsUnder(header), (QStringList{"3 CPU-1|M  Мгц []|4", "100 MON-1|M [Диагональ:]|4"}));
    QCOMPARE(f.dialogs.waitLog,
             (QStringList{"begin    Ведётся сохранение данных...", "text    Формируется архив изменений ...", "end"}));
    // The save leaves the fixture's second transaction inactive.
    QVERIFY(!f.alternate.active());
}

// Each module is linked and archived; the PC's own row stays one, while a
// join of the PC with its memory, as the PC list makes it, gives two rows.
void CompositionEditTest::twoMemoryModulesListThePcTwice() {
    CompositionFixture f;
    const int pc = f.formPc("PC-1", {{Memory, "A12"}, {Memory, "B7"}, {Cpu, "CPU"}});
    QVERIFY(pc > 0);
    QCOMPARE(f.db.count("SPMEMORY", QStringLiteral("ID_PC = %1").arg(pc)), 2);
    QCOMPARE(f.rowsUnder(f.newestHeader(pc)).filter(QRegularExpression("^4 ")).size(), 2);
    // The PC row joined with its two memory rows and its one CPU row gives 2 × 1 = 2 rows.
    QCOMPARE(
        f.db.scalar(QStringLiteral("select count(*) from SPPCID left outer join SPMEMORY on SPMEMORY.ID_PC = "
                                   "SPPCID.ID left outer join SPCPU on SPCPU.ID_PC = SPPCID.ID where SPPCID.ID = %1")
                        .arg(pc))
            .toInt(),
        2);

    CompositionEdit edit(f.services, f.tx);
    // An existing PC opens in Browse with the editing caption; the empty callback is allowed.
    QCOMPARE(edit.openExisting(pc, {}), int(CompositionEdit::resultOk));
    QCOMPARE(edit.caption(), QStringLiteral("Редактирование комплектации"));
    // The field text is each serial followed by a semicolon, in the order of the links.
    QCOMPARE(edit.fieldText(Memory), QStringLiteral("A12;B7;"));
    QCOMPARE(edit.current(Memory).size(), 2);
    QCOMPARE(edit.state(), State::Browse);
    QCOMPARE(f.dialogs.waitLog.last(), QStringLiteral("end"));
    // Loading shows its own wait message and ends the wait, so the last entry is "end".
    QVERIFY(f.dialogs.waitLog.contains("begin       Ведётся приём данных от сервера..."));
}

void CompositionEditTest::sameNumberTwiceIsRefused() {
    CompositionFixture f;
    CompositionEdit edit(f.services, f.tx);
    edit.openNew({});
    const int a = f.addThrough(edit, Memory, "A12");
    f.addThrough(edit, Memory, "B7");
    // "A1" is a prefix of an entry, not an entry.
    f.addThrough(edit, Memory, "A1");
    // willPick makes the next pick return A12's ID; adding it again is refused with a warning, and
    // the field keeps its three entries.
    f.willPick(a, "A12");
    edit.add(Memory);
    QCOMPARE(f.dialogs.last(), numbersMatch);
    QCOMPARE(edit.fieldText(Memory), QStringLiteral("A12;B7;A1;"));
    QCOMPARE(edit.current(Memory).size(), 3);
}

// Field numbers, each with whether that kind may hold only one device.
void CompositionEditTest::oneOnlyKinds_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("oneOnly");
    QTest::newRow("monitor") << 7 << true;
    QTest::newRow("mouse") << 12 << true;
    QTest::newRow("keyboard") << 13 << true;
    QTest::newRow("UPS") << 20 << true;
    QTest::newRow("speakers") << 21 << true;
    QTest::newRow("printer") << 24 << true;
    QTest::newRow("Zip drive") << 19 << false;
    QTest::newRow("scanner") << 25 << false;
    QTest::newRow("hard disk") << 8 << false;
}

// A second device of a one-only kind is refused until the first is taken out.
void CompositionEditTest::oneOnlyKinds() {
    // Each row starts from a PC formed with one device, FIRST, in the given field.
    QFETCH(int, field);
    QFETCH(bool, oneOnly);
    CompositionFixture f;
    const int pc = f.formPc("PC-1", {{field, "FIRST"}});
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(pc, {});

    const int second = f.addThrough(edit, field, "SECOND");
    // Kinds that allow several devices take SECOND without any message.
    if (!oneOnly) {
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(edit.fieldText(field), QStringLiteral("FIRST;SECOND;"));
        return;
    }
    QCOMPARE(f.dialogs.last(), deviceDetermined);
    QCOMPARE(edit.fieldText(field), QStringLiteral("FIRST;"));
    QCOMPARE(edit.state(), State::Browse); // a refused pick changes nothing

    // Taking FIRST out frees the slot, so picking SECOND again replaces it, and the save links
    // SECOND to the PC.
    edit.takeOutLast(field);
    f.willPick(second, "SECOND");
    edit.add(field);
    QCOMPARE(edit.fieldText(field), QStringLiteral("SECOND;"));
    edit.save();
    QCOMPARE(f.idPc(field, second), pc);
}

// Taking out of an empty field shows an information message, stays in Browse and records nothing
// as removed.
void CompositionEditTest::takingOutOfAnEmptyField() {
    CompositionFixture f;
    const int pc = f.formPc("PC-1", {{Cpu, "CPU"}});
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(pc, {});
    edit.takeOutLast(Memory);
    QCOMPARE(f.dialogs.last(), nothingToTakeOut);
    QCOMPARE(edit.state(), State::Browse);
    QVERIFY(edit.removed(Memory).isEmpty());
}

void CompositionEditTest::takingOut_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("removalRows");
    QTest::addColumn<QString>("fieldAfter");

    // The last one goes, and only it has a row of action 9.
    QTest::newRow("Backspace") << "backspace" << QStringList{"4 B7|M  []|9"} << "A12;";
    // The space bar takes everything out, and says so in the archive.
    QTest::newRow("space bar") << "space" << QStringList{"4 A12|M  []|9", "4 B7|M  []|9"} << "";
    // What never got into the PC's snapshot leaves no trace.
    QTest::newRow("added and taken out") << "added" << QStringList{} << "A12;B7;";
}

// Starts from a PC holding A12 and B7, takes memory out in the way the row names, saves, and
// checks the removal rows, the links and the new snapshot.
void CompositionEditTest::takingOut() {
    QFETCH(QString, how);
    QFETCH(QStringList, removalRows);
    QFETCH(QString, fieldAfter);
    CompositionFixture f;
    const int pc = f.formPc("PC-1", {{Memory, "A12"}, {Memory, "B7"}});
    // B7's ID is read from the table so that the check below can see its link cleared.
    const int b = f.db.scalar("select ID from SPMEMORY where IDBG = 'B7'").toInt();
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(pc, {});

    int added = 0;
    if (how == "backspace") edit.takeOutLast(Memory);
    if (how == "space") edit.empty(Memory);
    if (how == "added") {
        added = f.addThrough(edit, Memory, "C3");
        // C3 is taken out again before any save; since it was never saved with the PC, no removal
        // row is written for it.
        edit.takeOutLast(Memory);
    }
    QCOMPARE(edit.fieldText(Memory), fieldAfter);
    edit.save();
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.last().text));

    QCOMPARE(f.rows("IDACTION = 9"), removalRows);
    // One link remains per semicolon in the expected text: "A12;" keeps 1, "" keeps 0 and
    // "A12;B7;" keeps 2.
    QCOMPARE(f.db.count("SPMEMORY", QStringLiteral("ID_PC = %1").arg(pc)), int(fieldAfter.count(';')));
    if (how == "backspace") QCOMPARE(f.idPc(Memory, b), 0);
    // The added and removed C3 stays unlinked.
    if (added) QCOMPARE(f.idPc(Memory, added), 0);
    const int header = f.newestHeader(pc);
    // A save of an existing PC writes a header with action 5, and under it one row per component
    // that remains.
    QCOMPARE(f.db.scalar(QStringLiteral("select IDACTION from ARHIVPK1 where ID = %1").arg(header)).toInt(), 5);
    QCOMPARE(f.rowsUnder(header).size(), int(fieldAfter.count(';')));
}

// Changes to the number, the type (through its book) and several fields,
// then Cancel: all of it as it was before the first change.
void CompositionEditTest::cancelRestoresEveryField() {
    // Starts from a PC formed with two memory modules, a CPU and a monitor; everything the window
    // shows is kept in before.
    CompositionFixture f;
    const int pc = f.formPc("PC-1", {{Memory, "A12"}, {Memory, "B7"}, {Cpu, "CPU"}, {Monitor, "MON"}});
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(pc, {});
    const QStringList before = shown(edit);

    edit.takeOutLast(Memory);
    edit.takeOutLast(Memory);
    edit.empty(Cpu);
    f.addThrough(edit, Disk, "HDD");
    edit.setNumber("PC-2");
    // The book is made to answer 2: chooseType opens book 6 and takes 2 as the type.
    f.windows.bookAnswers = {2};
    edit.chooseType();
    QCOMPARE(f.windows.booksOpened, QList<int>{6});
    QCOMPARE(edit.pcType(), 2);
    QCOMPARE(edit.state(), State::Edit); // the book does not end the editing
    edit.takeOutLast(Monitor);
    // Makes sure the changes are visible before Cancel, so that the equality after Cancel proves a
    // restore.
    QVERIFY(shown(edit) != before);

    // Cancel puts back every field and the type, returns to Browse with the browsing caption, and
    // clears every removal list. Only the header from formPc exists, so nothing was written.
    edit.cancel();
    QCOMPARE(shown(edit), before);
    QCOMPARE(edit.state(), State::Browse);
    QCOMPARE(edit.caption(), QStringLiteral("Комплектация"));
    for (int no = 1; no <= pcreg::compositionKindCount; ++no) QVERIFY(edit.removed(no).isEmpty());
    QCOMPARE(f.headers(), 1);

    // Restored links can be saved as they are: nothing was taken out.
    edit.setNumber("PC-1a");
    // Saving with only the number changed writes no removal rows, and the snapshot holds all four
    // restored components.
    edit.save();
    QCOMPARE(f.rows("IDACTION = 9"), QStringList());
    QCOMPARE(f.rowsUnder(f.newestHeader(pc)).size(), 4);
}

// After a save the next change takes a new backup: Cancel goes back to what
// was saved, not to what the window was opened with.
void CompositionEditTest::backupIsTakenOnceAfterEverySave() {
    // The first save removes B7 and takes the state after that save as the new point that Cancel
    // returns to.
    CompositionFixture f;
    const int pc = f.formPc("PC-1", {{Memory, "A12"}, {Memory, "B7"}});
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(pc, {});
    edit.takeOutLast(Memory);
    edit.save();
    const QStringList saved = shown(edit);
    QVERIFY(edit.removed(Memory).isEmpty());

    edit.takeOutLast(Memory);
    f.addThrough(edit, Memory, "C3");
    // Cancel undoes the removal of A12 and the adding of C3, leaving "A12;" as saved and not both
    // modules as opened.
    edit.cancel();
    QCOMPARE(shown(edit), saved);
    QCOMPARE(edit.fieldText(Memory), QStringLiteral("A12;"));
}

void CompositionEditTest::cancellingANewPcClosesTheWindow() {
    CompositionFixture f;
    CompositionEdit edit(f.services, f.tx);
    QSignalSpy finished(&edit, &CompositionEdit::finished);
    // Escape inside the callback cancels a PC that was never saved: openNew returns resultCancel,
    // finished is emitted once, and no PC row is written.
    const int result = edit.openNew([&](CompositionEdit& e) {
        e.setNumber("PC-1");
        f.addThrough(e, Cpu, "CPU");
        e.escape();
    });
    QCOMPARE(result, int(CompositionEdit::resultCancel));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(edit.pcId(), 0);
    QVERIFY(!edit.isNew());
    QCOMPARE(f.db.count("SPPCID"), 0);
}

void CompositionEditTest::requiredNumberAndType_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("focus");
    // A number of spaces only counts as no number, with the same warning and focus as an empty
    // one.
    QTest::newRow("no number") << "" << officeType << "  Укажите номер формируемого ПК"
                               << int(CompositionEdit::Focus::Number);
    QTest::newRow("blank number") << "  " << officeType << "  Укажите номер формируемого ПК"
                                  << int(CompositionEdit::Focus::Number);
    QTest::newRow("no type") << "PC-1" << 0 << "  Укажите тип формируемого ПК" << int(CompositionEdit::Focus::Type);
}

// A missing number or type is refused before any wait message: exactly one focusRequested names
// the field, the state stays Insert, and nothing is written.
void CompositionEditTest::requiredNumberAndType() {
    QFETCH(QString, number);
    QFETCH(int, type);
    QFETCH(QString, warning);
    QFETCH(int, focus);
    CompositionFixture f;
    CompositionEdit edit(f.services, f.tx);
    QSignalSpy focused(&edit, &CompositionEdit::focusRequested);
    edit.openNew({});
    edit.setNumber(number);
    edit.setPcType(type);
    f.addThrough(edit, Cpu, "CPU");
    edit.save();
    QCOMPARE(f.dialogs.last(), Message(app::mkWarning, "Внимание!", warning));
    QCOMPARE(focused.size(), 1);
    QCOMPARE(int(focused.first().first().value<CompositionEdit::Focus>()), focus);
    QCOMPARE(edit.state(), State::Insert);
    QCOMPARE(f.db.count("SPPCID"), 0);
    QVERIFY(f.dialogs.waitLog.isEmpty());
}

// A second PC with a taken number: refused as a whole, and the row stays as
// typed, so that changing the number and saving again forms the PC.
void CompositionEditTest::duplicatePcNumber() {
    // The first PC takes the number PC-1 and writes the only header.
    CompositionFixture f;
    f.formPc("PC-1", {});
    CompositionEdit edit(f.services, f.tx);
    edit.openNew({});
    edit.setNumber("PC-1");
    edit.setPcType(2);
    const int cpu = f.addThrough(edit, Cpu, "CPU");
    edit.save();

    // The refusal is a single warning. The editor keeps number, type and field as typed, the CPU
    // stays unlinked, and the wait message is hidden again.
    QCOMPARE(f.dialogs.last(), Message(app::mkWarning, "Внимание!", "ПК с таким номером уже введен."));
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(edit.state(), State::Insert);
    QCOMPARE(edit.pcId(), 0);
    QCOMPARE(edit.number(), QStringLiteral("PC-1"));
    QCOMPARE(edit.pcType(), 2);
    QCOMPARE(edit.fieldText(Cpu), QStringLiteral("CPU;"));
    QCOMPARE(f.idPc(Cpu, cpu), 0);
    QCOMPARE(f.headers(), 1);
    QVERIFY(!f.dialogs.wait.visible());

    // Only the number changes; the second save adds no message, links the CPU and stores type 2.
    edit.setNumber("PC-2");
    edit.save();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(edit.state(), State::Browse);
    QCOMPARE(f.idPc(Cpu, cpu), edit.pcId());
    QCOMPARE(f.db.scalar(QStringLiteral("select IDPCTYPE from SPPCID where ID = %1").arg(edit.pcId())).toInt(), 2);
}

// Each row makes one step of the save fail. table, events and when tell breakTable which writes to
// reject, and when may narrow this to certain rows. Otherwise procedure names a key procedure that
// is rewritten to raise an exception. For example, "links" rejects SPMEMORY updates setting a
// non-zero ID_PC, which is how C3 would be linked. Failures in writing the header or getting its
// key expect the header message; all others expect the save message.
void CompositionEditTest::failureInTheMiddleLeavesNothing_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("procedure"); // a key procedure made to fail instead
    QTest::addColumn<Message>("message");

    QTest::newRow("clear-up") << "SPCPU"
                              << "update"
                              << "new.ID_PC = 0"
                              << "" << saveError;
    QTest::newRow("links") << "SPMEMORY"
                           << "update"
                           << "new.ID_PC <> 0"
                           << "" << saveError;
    QTest::newRow("PC row") << "SPPCID"
                            << "update"
                            << ""
                            << "" << saveError;
    QTest::newRow("removal rows") << "ARHIVKPK"
                                  << "insert"
                                  << "new.IDACTION = 9"
                                  << "" << saveError;
    QTest::newRow("header") << "ARHIVPK1"
                            << "insert"
                            << ""
                            << "" << headerError;
    QTest::newRow("header key") << ""
                                << ""
                                << ""
                                << "PR_GET_IDARHIVPK" << headerError;
    QTest::newRow("snapshot") << "ARHIVKPK"
                              << "insert"
                              << "new.IDACTION = 5"
                              << "" << saveError;
    QTest::newRow("archive keys") << ""
                                  << ""
                                  << ""
                                  << "PR_GET_IDARHIVKPK" << saveError;
}

// The save is one unit: wherever it fails, the database is as before, one
// message says so, the wait message is gone, and the window keeps what the
// user chose, ready to save again.
void CompositionEditTest::failureInTheMiddleLeavesNothing() {
    // The edit removes both modules, adds C3 and renames the PC, so a save would touch links, the
    // PC row, removal rows, the header and the snapshot.
    QFETCH(QString, table);
    QFETCH(QString, events);
    QFETCH(QString, when);
    QFETCH(QString, procedure);
    QFETCH(Message, message);
    CompositionFixture f;
    const int pc = f.formPc("PC-1", {{Memory, "A12"}, {Memory, "B7"}, {Cpu, "CPU"}});
    const int a = f.db.scalar("select ID from SPMEMORY where IDBG = 'A12'").toInt();
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(pc, {});
    edit.takeOutLast(Memory); // B7 out
    edit.empty(Memory);       // A12 out
    const int c = f.addThrough(edit, Memory, "C3");
    edit.setNumber("PC-1b");
    const QStringList chosen = shown(edit);

    // The part of the database a save would change: header count, archive row count, the PC
    // number, and the memory and CPU link counts.
    const auto state = [&] {
        return QStringList{QString::number(f.headers()), QString::number(f.archiveRows()),
                           f.db.scalar(QStringLiteral("select IDPC from SPPCID where ID = %1").arg(pc)).toString(),
                           QString::number(f.db.count("SPMEMORY", QStringLiteral("ID_PC = %1").arg(pc))),
                           QString::number(f.db.count("SPCPU", QStringLiteral("ID_PC = %1").arg(pc)))};
    };
    const QStringList before = state();
    if (!table.isEmpty()) f.breakTable(table, events, when);
    if (!procedure.isEmpty()) {
        // The procedure is replaced by one that only raises E_NO_KEYS, so the first request for a
        // key fails.
        f.db.exec("create exception E_NO_KEYS 'no keys'");
        f.execRaw(QStringLiteral("alter procedure %1 returns (NUM integer) as begin exception E_NO_KEYS; end")
                      .arg(procedure));
    }
    // Cleared so that only the message of this save is counted.
    f.dialogs.clear();
    edit.save();

    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.last(), message);
    QCOMPARE(state(), before);
    // A12 is still linked and C3 is not, so the failed save changed no link.
    QCOMPARE(f.idPc(Memory, a), pc);
    QCOMPARE(f.idPc(Memory, c), 0);
    QCOMPARE(edit.state(), State::Edit);
    QCOMPARE(shown(edit), chosen);
    // Both removals stay recorded and the fields stay as chosen, so saving again after the cause
    // is gone would repeat the whole change.
    QCOMPARE(edit.removed(Memory).size(), 2);
    QVERIFY(!f.dialogs.wait.visible());
    QVERIFY(f.dialogs.wait.pushed().isEmpty());
    QVERIFY(!f.tx.active());
    QVERIFY(!f.alternate.active());
}

// Changing only the number still writes a new header under the new number, with a row for every
// component. With formPc's header this makes 2.
void CompositionEditTest::changedNumberStillWritesAFullSnapshot() {
    CompositionFixture f;
    const int pc = f.formPc("PC-1", {{Cpu, "CPU"}, {Monitor, "MON"}});
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(pc, {});
    edit.setNumber("PC-9");
    edit.save();
    const int header = f.newestHeader(pc);
    QCOMPARE(f.db.scalar(QStringLiteral("select SID from ARHIVPK1 where ID = %1").arg(header)).toString(),
             QStringLiteral("PC-9"));
    QCOMPARE(f.rowsUnder(header).size(), 2);
    QCOMPARE(f.headers(), 2);
}

void CompositionEditTest::missingPcIsNotShown() {
    CompositionFixture f;
    CompositionEdit edit(f.services, f.tx);
    bool shownAtAll = false;
    // 4242 is an ID that the fixture never created. The callback is not called, resultMissing is
    // returned, and an error message is shown.
    QCOMPARE(edit.openExisting(4242, [&](CompositionEdit&) { shownAtAll = true; }),
             int(CompositionEdit::resultMissing));
    QVERIFY(!shownAtAll);
    QCOMPARE(f.dialogs.last(), Message(app::mkError, "Ошибка программы", "Невозможно изменить данную запись."));
}

// 65537 and 1 share their low sixteen bits: each PC must still get its own
// components, its own snapshot and its own removal rows.
void CompositionEditTest::pcKeysAboveSixteenBits() {
    // 65537 is 65536 + 1, so it has the same low sixteen bits as 1; a key kept in sixteen bits
    // would mix the two PCs up.
    CompositionFixture f;
    const int low = f.addPc("LOW", 1);
    const int high = f.addPc("HIGH", 65537);
    const int lowCpu = f.addComponent(Cpu, "LOW-CPU");
    const int highCpu = f.addComponent(Cpu, "HIGH-CPU");
    const int highMemory = f.addComponent(Memory, "HIGH-MEM");
    f.db.exec(QStringLiteral("update SPCPU set ID_PC = %1 where ID = %2").arg(low).arg(lowCpu));
    f.db.exec(QStringLiteral("update SPCPU set ID_PC = %1 where ID = %2").arg(high).arg(highCpu));
    f.db.exec(QStringLiteral("update SPMEMORY set ID_PC = %1 where ID = %2").arg(high).arg(highMemory));

    {
        CompositionEdit edit(f.services, f.tx);
        edit.openExisting(low, {});
        edit.setNumber("LOW-1");
        edit.save();
    }
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(high, {});
    // After LOW was saved, HIGH still shows only its own CPU.
    QCOMPARE(edit.fieldText(Cpu), QStringLiteral("HIGH-CPU;"));
    edit.setNumber("HIGH-1");
    edit.save();
    QCOMPARE(
        f.db.scalar(QStringLiteral("select IDFIRST from ARHIVPK1 where ID = %1").arg(f.newestHeader(high))).toInt(),
        65537);

    edit.takeOutLast(Cpu);
    edit.save();
    // Taking out HIGH-CPU writes exactly one removal row, and LOW's CPU and HIGH's memory keep
    // their links.
    QCOMPARE(f.rows("IDACTION = 9"), QStringList{"3 HIGH-CPU|M  Мгц []|9"});
    QCOMPARE(f.idPc(Cpu, lowCpu), low);
    QCOMPARE(f.idPc(Memory, highMemory), high);

    db::Transaction tx(f.db.database);
    // HIGH's current snapshot now holds only its memory module.
    const QList<pcreg::SnapshotRow> snapshot = pcreg::readCurrentSnapshot(tx, high);
    QCOMPARE(snapshot.size(), 1);
    QCOMPARE(snapshot.first().sid, QStringLiteral("HIGH-MEM"));
}

void CompositionEditTest::exitAsksToSave() {
    CompositionFixture f;
    const int pc = f.formPc("PC-1", {{Cpu, "CPU"}});
    const int cpu = f.db.scalar("select ID from SPCPU").toInt();

    // Да saves and closes.
    CompositionEdit saving(f.services, f.tx);
    saving.openExisting(pc, {});
    saving.takeOutLast(Cpu);
    // The answer is queued before exit asks: Yes saves, so the CPU removal is written and the
    // editor finishes.
    f.dialogs.answer(app::mrYes);
    saving.exit();
    QCOMPARE(f.dialogs.last(), Message(app::mkConfirmation, "", "Сохранить запись?"));
    QVERIFY(saving.isFinished());
    QCOMPARE(f.idPc(Cpu, cpu), 0);

    // A save that fails keeps the window open with what was chosen.
    CompositionEdit failing(f.services, f.tx);
    failing.openExisting(pc, {});
    f.willPick(cpu, "CPU");
    failing.add(Cpu);
    // Every update of SPCPU is rejected, so the save that Yes asks for fails: the editor stays
    // open with the CPU picked.
    f.breakTable("SPCPU", "update");
    f.dialogs.answer(app::mrYes);
    failing.exit();
    QVERIFY(!failing.isFinished());
    QCOMPARE(failing.fieldText(Cpu), QStringLiteral("CPU;"));

    // Нет cancels and closes.
    f.dialogs.answer(app::mrNo);
    // No discards the pick and closes; the field returns to the saved state, in which the CPU had
    // already been taken out.
    failing.exit();
    QVERIFY(failing.isFinished());
    QCOMPARE(failing.fieldText(Cpu), QString());
}

// Two workstations: a component picked here from a list that still showed it
// free was put into another PC meanwhile. The save is refused and leaves
// nothing; the other PC keeps its component, and the details say which
// component went where.
void CompositionEditTest::componentTakenElsewhereMeanwhile() {
    CompositionFixture f;
    CompositionEdit edit(f.services, f.tx);
    edit.openNew({});
    edit.setNumber("PC-1");
    edit.setPcType(2);
    const int cpu = f.addThrough(edit, Cpu, "CPU");
    const int other = f.addPc("PC-9");
    // Links the picked CPU to PC-9 straight in the database, as another workstation would after
    // the pick.
    f.db.exec(QStringLiteral("update %1 set ID_PC = %2 where ID = %3").arg(f.field(Cpu).table()).arg(other).arg(cpu));
    const int headers = f.headers();
    edit.save();

    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.last(), Message(app::mkError, "Ошибка", "Ошибка сохранения"));
    // The details name the component and the PC that holds it.
    QCOMPARE(f.dialogs.last().details, QStringList{"Процессор CPU: уже в составе ПК PC-9."});
    // The editor stays in editing, so the user can change the pick and save again.
    QVERIFY(edit.isEditing());
    QCOMPARE(f.idPc(Cpu, cpu), other);
    QCOMPARE(f.headers(), headers);
    QCOMPARE(f.db.count(QStringLiteral("SPPCID"), QStringLiteral("IDPC = 'PC-1'")), 0);
}

void CompositionEditTest::largeCompositions_data() {
    QTest::addColumn<int>("modules");
    // taken is the index into the picked modules of the one that another PC holds before the save.
    QTest::addColumn<int>("taken"); // the module another PC holds; -1: none

    // 29 modules plus the CPU make 30 components.
    QTest::newRow("a PC of 30") << 29 << -1;
    QTest::newRow("links and rows over several statements") << 130 << -1;
    QTest::newRow("taken at the end of a statement") << 130 << 98;
    QTest::newRow("taken in the last statement") << 130 << 120;
}

// However many components a PC has, the save links each of them, archives
// them with keys in the order of the fields and the picks, and a component
// another PC holds is named whichever statement reaches it, with nothing
// written.
void CompositionEditTest::largeCompositions() {
    // The expected rows start with the CPU row although the CPU is picked last: rows follow the
    // order of the fields first and the order of the picks second.
    QFETCH(int, modules);
    QFETCH(int, taken);
    CompositionFixture f;
    CompositionEdit edit(f.services, f.tx);
    edit.openNew({});
    edit.setNumber("PC-1");
    edit.setPcType(officeType);
    QList<int> ids;
    QStringList rows{"3 CPU|M  Мгц []|4"};
    for (int i = 0; i < modules; ++i) {
        const QString idbg = QStringLiteral("M%1").arg(i);
        ids << f.addThrough(edit, Memory, idbg);
        rows << QStringLiteral("4 %1|M  []|4").arg(idbg);
    }
    const int cpu = f.addThrough(edit, Cpu, "CPU");
    const int headers = f.headers();
    if (taken >= 0) {
        const int other = f.addPc("PC-9");
        // The module at index taken is linked to PC-9 after the picks and before the save.
        f.db.exec(QStringLiteral("update SPMEMORY set ID_PC = %1 where ID = %2").arg(other).arg(ids[taken]));
    }
    edit.save();

    if (taken >= 0) {
        QCOMPARE(f.dialogs.messages.size(), 1);
        // Only the taken module is named, for example "M98" when taken is 98, and neither the
        // header nor the PC row is written.
        QCOMPARE(f.dialogs.last().details,
                 QStringList{QStringLiteral("Память M%1: уже в составе ПК PC-9.").arg(taken)});
        QCOMPARE(f.headers(), headers);
        QCOMPARE(f.db.count("SPPCID", "IDPC = 'PC-1'"), 0);
        QCOMPARE(f.idPc(Cpu, cpu), 0);
        return;
    }
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.last().details.join(u'\n')));
    // Every module is linked to the new PC, and the rows come in the order built above.
    QCOMPARE(f.db.count("SPMEMORY", QStringLiteral("ID_PC = %1").arg(edit.pcId())), modules);
    QCOMPARE(f.idPc(Cpu, cpu), edit.pcId());
    QCOMPARE(f.rowsUnder(f.newestHeader(edit.pcId())), rows);
}

// QTEST_GUILESS_MAIN starts only a QCoreApplication, enough for an editor driven without a window.
QTEST_GUILESS_MAIN(CompositionEditTest)
#include "tst_composition.moc"
