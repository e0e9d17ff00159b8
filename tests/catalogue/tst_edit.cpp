// The edit window's behaviour, on the processor editor.

#include "Fixture.h"

#include "catalogue/Archive.h"

#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

using namespace catalogue;
using namespace catalogue::testing;

// Each slot builds its own Editor, so its dialog record, clock and database are separate for every
// test. The tests read results through the editor's state queries, the fixture's recorded dialogs
// and direct SQL counts on SPCPU and the archive.
class EditTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before any test slot. A Russian/Russia locale has a comma as its decimal
    // separator. The decimal cases below expect that: they accept "2,5", refuse "2.5" and show
    // "1,33".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Traces one insert from start to finish. The new window opens, the fixture's processor values
    // are typed in and saved, and then exactly one SPCPU row and one archive row must exist. After
    // the save the window stays open and shows the stored row.
    void newRowIsSavedWithItsArchiveRow() {
        Editor f;
        // The callback passed to openNew is empty here. A value of 1 is what openNew reports for a
        // window that opened.
        QCOMPARE(f.edit.openNew({}), 1);
        QCOMPARE(f.edit.caption(), QString("Ввод данных "));
        // In new mode the row can be saved at once, but canExit stays false until the row is
        // stored.
        QVERIFY(f.edit.isNew() && f.edit.isEditing() && f.edit.canSave() && !f.edit.canExit());
        // The SPCPU query below shows what celeron() types in: IDBG N1, model Celeron, FRC 1200,
        // socket key 900 and status 1.
        f.celeron();
        f.edit.save();
        QVERIFY(f.dialogs.messages.isEmpty());
        // A successful save leaves both editing and new mode. The window is not finished, so it
        // stays open on the stored row.
        QVERIFY(!f.edit.isEditing() && !f.edit.isNew() && !f.edit.isFinished());
        const int id = f.edit.savedKey();
        QVERIFY(id > 0);
        // An ID_PC of 0 means a newly saved processor sits in no PC.
        QCOMPARE(f.db.count("SPCPU", QString("ID = %1 and IDBG = 'N1' and MODEL = 'Celeron' and FRC = 1200 "
                                             "and IDSOCKET = 900 and IDSTATUS = 1 and ID_PC = 0")
                                         .arg(id)),
                 1);
        // MODELINFO is built from the model, the frequency with "Мгц" and the socket's shown name
        // in brackets. Celeron, 1200 and socket key 900 shown as 370 give "Celeron 1200Мгц [370]".
        // IDARHIVPK 0 and IDACTION 1 mark an insert.
        QCOMPARE(f.archiveRows(QString("IDOLD = %1 and IDARHIVPK = 0 and CODE = 3 and SID = 'N1' and IDSTATUS = 1 "
                                       "and IDACTION = 1 and USERNAME = 'tester' "
                                       "and MODELINFO = 'Celeron 1200Мгц [370]'")
                                   .arg(id)),
                 1);
        // DATAIN must equal the fixture clock's instant exactly, so the archive's time comes from
        // that clock.
        QCOMPARE(f.db.scalar("select DATAIN from ARHIVKPK").toDateTime(), f.clock.at); // milliseconds kept
        // The editor now shows the stored row.
        QCOMPARE(f.edit.text("FRC"), QString("1200"));
        // A lookup field stores a key (900), while shownName returns its text from the book.
        QCOMPARE(f.edit.shownName("IDSOCKET"), QString("370"));
    }

    // After the first save the same window stays on the stored row. Changing a field puts it back
    // into editing, and the second save updates that row in place. SPCPU keeps one row, and the
    // archive gains a change entry after the insert.
    void secondSaveIsAChange() {
        Editor f;
        f.edit.openNew({});
        f.celeron();
        f.edit.save();
        // setText returns whether the text was accepted. Changing a stored row starts editing
        // again.
        QVERIFY(f.edit.setText("MODEL", "Celeron D"));
        QVERIFY(f.edit.isEditing());
        f.edit.save();
        // Firebird's list() joins the actions in ID order. "1,2" means the insert was archived
        // first and the change second.
        QCOMPARE(f.db.scalar("select list(IDACTION, ',') from (select IDACTION from ARHIVKPK order by ID)").toString(),
                 QString("1,2"));
        QCOMPARE(f.archiveRows("IDARHIVPK = 0"), 2);
        QCOMPARE(f.db.count("SPCPU"), 1);
        QCOMPARE(f.db.scalar("select MODEL from SPCPU").toString(), QString("Celeron D"));
    }

    // An empty model fails the editor's check. A warning is shown, focusRequested names the field
    // at fault, nothing is written and the window keeps editing. The successful save that follows
    // must then take a fresh key from SEQ_CPU.
    void refusedCheckUsesUpItsKey() {
        Editor f;
        f.edit.openNew({});
        f.celeron();
        f.edit.setText("MODEL", "");
        QSignalSpy focus(&f.edit, &ComponentEdit::focusRequested);
        f.edit.save();
        QCOMPARE(f.dialogs.last(), Message(2, "Внимание!", "Введите наименование модели ."));
        QCOMPARE(focus.size(), 1);
        // The first argument of focusRequested carries the column name of the field to focus.
        QCOMPARE(focus.first().first().toString(), QString("MODEL"));
        QVERIFY(f.edit.isEditing() && !f.edit.isFinished());
        QCOMPARE(f.db.count("SPCPU"), 0);
        // gen_id with an increment of 0 reads the generator's current value without advancing it.
        // The next save must get first + 1, so it draws a new value instead of reusing one drawn
        // before this read.
        const int first = f.db.scalar("select gen_id(SEQ_CPU, 0) from RDB$DATABASE").toInt();
        f.edit.setText("MODEL", "Celeron");
        f.edit.save();
        QCOMPARE(f.edit.savedKey(), first + 1);
        QCOMPARE(f.db.count("SPCPU", QString("ID = %1").arg(first + 1)), 1);
    }

    // A second processor numbered N1 is refused. No row and no archive entry are written, the
    // window stays in new mode with the typed values, and savedKey stays 0. Once the number is
    // changed to N2, the same window stores the row as an insert.
    void duplicateNumberStoresNothing() {
        Editor f;
        f.addComponent(1, "N1", "Athlon");
        f.edit.openNew({});
        f.celeron("N1");
        f.edit.save();
        QCOMPARE(f.dialogs.last(), Message(2, "Внимание!", "Процессор с таким номером уже введен."));
        QCOMPARE(f.db.count("SPCPU"), 1);
        // A count of zero also shows that addComponent itself writes no archive row.
        QCOMPARE(f.archiveRows(), 0);
        QVERIFY(f.edit.isEditing() && f.edit.isNew());
        QCOMPARE(f.edit.text("MODEL"), QString("Celeron"));
        QCOMPARE(f.edit.savedKey(), 0);
        // Corrected, the same window saves it as a new row.
        f.edit.setText("IDBG", "N2");
        f.edit.save();
        QCOMPARE(f.archiveRows("IDACTION = 1 and SID = 'N2'"), 1);
    }

    // After breakArchive the archive write fails, and the processor insert goes back with it:
    // SPCPU stays empty and the window stays new. Dropping T_ARCHIVE_DOWN lets the very same save
    // succeed, which shows that trigger is what refuses the archive row.
    void failedArchiveRowUndoesTheSave() {
        Editor f;
        f.breakArchive();
        f.edit.openNew({});
        f.celeron();
        f.edit.save();
        QCOMPARE(f.dialogs.last(), Message(1, "Ошибка", "Ошибка добавления записи в архив"));
        // The failure is reported once, with no further message after the error.
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.db.count("SPCPU"), 0);
        QVERIFY(f.edit.isEditing() && f.edit.isNew());
        QCOMPARE(f.edit.savedKey(), 0);
        f.db.exec("drop trigger T_ARCHIVE_DOWN");
        f.edit.save();
        QCOMPARE(f.db.count("SPCPU"), 1);
        QCOMPARE(f.archiveRows("IDACTION = 1"), 1);
    }

    // The columns are as follows. "typed" means the row was left unsaved. "answer" is the reply
    // given to any question. "questions" counts the expected "Сохранить изменения?" prompts.
    // "rows" is the SPCPU count afterwards. "closed" is whether the window finished. Escape never
    // asks, while exit and the close box ask only about unsaved input.
    void escapeAndExit_data() {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Escape while typing discards") << true << "escape" << 0 << 0 << 0 << true;
        QTest::newRow("Escape on an unchanged row") << false << "escape" << 0 << 0 << 1 << true;
        QTest::newRow("Exit, Да saves") << true << "exit" << int(app::mrYes) << 1 << 1 << true;
        QTest::newRow("Exit, Нет discards") << true << "exit" << int(app::mrNo) << 1 << 0 << true;
        QTest::newRow("close box, Да saves") << true << "close" << int(app::mrYes) << 1 << 1 << true;
        QTest::newRow("close box, Нет discards") << true << "close" << int(app::mrNo) << 1 << 0 << true;
        QTest::newRow("close box on an unchanged row") << false << "close" << 0 << 0 << 1 << true;
    }

    // Whichever command is used, the finished signal must fire exactly once.
    void escapeAndExit() {
        QFETCH(bool, typed);
        QFETCH(QString, command);
        QFETCH(int, answer);
        Editor f;
        f.edit.openNew({});
        f.celeron();
        // Saving first leaves nothing unsaved, so the command meets an unchanged row and asks
        // nothing.
        if (!typed) f.edit.save();
        QSignalSpy closed(&f.edit, &ComponentEdit::finished);
        // The reply is set before the command, so any question the command raises gets it.
        f.dialogs.answer(answer);
        if (command == "escape")
            f.edit.escape();
        else if (command == "exit")
            f.edit.exit();
        else
            QCOMPARE(f.edit.requestClose(), true);
        QTEST(int(f.dialogs.messages.size()), "questions");
        // The question has an empty title.
        if (!f.dialogs.messages.isEmpty()) QCOMPARE(f.dialogs.last(), Message(3, QString(), "Сохранить изменения?"));
        QTEST(f.db.count("SPCPU"), "rows");
        QTEST(f.edit.isFinished(), "closed");
        QCOMPARE(closed.size(), 1);
    }

    // When the user answers Да but the save is refused, the window must stay open with its input
    // kept. Here the save is refused first for the duplicate number (requestClose returns false),
    // then on exit by the frequency check.
    void failedSaveOnExitKeepsTheWindow() {
        Editor f;
        f.addComponent(1, "N1", "Athlon");
        f.edit.openNew({});
        f.celeron("N1"); // a duplicate number
        f.dialogs.answer(app::mrYes);
        QCOMPARE(f.edit.requestClose(), false);
        QCOMPARE(f.dialogs.last(), Message(2, "Внимание!", "Процессор с таким номером уже введен."));
        QCOMPARE(f.edit.text("IDBG"), QString("N1"));
        // Emptying the frequency makes the exit's save fail at a check before the duplicate number
        // is reached. The message shown is about the frequency.
        f.edit.setText("FRC", ""); // a check refuses the save as well
        f.dialogs.answer(app::mrYes);
        f.edit.exit();
        QCOMPARE(f.dialogs.last(), Message(2, "Внимание!", "Введите частоту процессора."));
        QVERIFY(!f.edit.isFinished());
    }

    // The extra arguments give the stored row FRC 1000 and IDSOCKET 6. In change mode the window
    // opens without editing and can create or exit. cancel reloads the stored values and keeps the
    // window open. create switches to a blank new row and asks for focus on IDBG. The row saved
    // from there is archived as an insert.
    void changeModeCancelAndCreate() {
        Editor f;
        const int id = f.addComponent(1, "N1", "Athlon", "FRC, IDSOCKET", "1000, 6");
        QCOMPARE(f.edit.openChange(id, {}), 1);
        QCOMPARE(f.edit.caption(), QString("Изменить запись"));
        // A stored row opens for viewing; editing starts only when a field is typed into.
        QVERIFY(!f.edit.isEditing() && f.edit.canCreate() && f.edit.canExit());
        f.edit.setText("MODEL", "Athlon XP");
        f.edit.cancel();
        QVERIFY(!f.edit.isFinished() && !f.edit.isEditing());
        QCOMPARE(f.edit.text("MODEL"), QString("Athlon"));
        QSignalSpy focus(&f.edit, &ComponentEdit::focusRequested);
        f.edit.create();
        QCOMPARE(f.edit.caption(), QString("Новая запись"));
        QVERIFY(f.edit.isNew() && f.edit.isEditing());
        QCOMPARE(f.edit.text("IDBG"), QString());
        QCOMPARE(focus.first().first().toString(), QString("IDBG"));
        f.celeron("N2");
        f.edit.save();
        QCOMPARE(f.archiveRows("IDACTION = 1 and SID = 'N2'"), 1);
    }

    // Changing the frequency of a processor that sits in a PC must leave its ID_PC as it was. The
    // archive entry records a change whose MODELINFO holds the new frequency and socket key 6's
    // shown name, Socket A.
    void changeKeepsPcLink() {
        Editor f;
        const int id = f.addComponent(1, "N1", "Athlon", "FRC, IDSOCKET", "1000, 6");
        f.putIntoPc(1, id);
        // ID_PC is read back after putIntoPc rather than assumed, so the check does not depend on
        // what putIntoPc writes.
        const int pc = f.db.scalar(QString("select ID_PC from SPCPU where ID = %1").arg(id)).toInt();
        f.edit.openChange(id, {});
        f.edit.setText("FRC", "1100");
        f.edit.save();
        QCOMPARE(f.db.count("SPCPU", QString("ID = %1 and ID_PC = %2 and FRC = 1100").arg(id).arg(pc)), 1);
        QCOMPARE(f.archiveRows("IDACTION = 2 and IDARHIVPK = 0 and MODELINFO = 'Athlon 1100Мгц [Socket A]'"), 1);
    }

    // For a key with no row, openChange returns -1. It never calls the callback and reports an
    // error instead.
    void missingRowAtChange() {
        Editor f;
        bool shown = false;
        // The callback runs only for a window that actually opens.
        QCOMPARE(f.edit.openChange(12345, [&](ComponentEdit&) { shown = true; }), -1);
        QVERIFY(!shown);
        QCOMPARE(f.dialogs.last(), Message(1, "Ошибка", "Невозможно изменить данную запись"));
    }

    // "kind" selects the component kind the Editor is built for. The integer column FRC refuses
    // letters, commas and values out of range. The decimal columns take a single comma, even a
    // leading one, but refuse a full stop. TYPES is plain text and takes anything.
    void numericFieldsRefuseOtherText_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("integer") << 1 << "FRC"
                                 << "1200" << true;
        QTest::newRow("integer with a letter") << 1 << "FRC"
                                               << "12a0" << false;
        QTest::newRow("integer with a comma") << 1 << "FRC"
                                              << "12,5" << false;
        // 99999999999 is larger than 2147483647, the largest 32-bit signed integer.
        QTest::newRow("integer beyond its range") << 1 << "FRC"
                                                  << "99999999999" << false;
        QTest::newRow("decimal with the workstation's comma") << 7 << "SIZEH"
                                                              << "2,5" << true;
        QTest::newRow("decimal, comma first") << 7 << "SIZEH"
                                              << ",5" << true;
        QTest::newRow("decimal with a full stop") << 7 << "SIZEH"
                                                  << "2.5" << false;
        QTest::newRow("decimal with two commas") << 7 << "SIZEH"
                                                 << "2,5,1" << false;
        QTest::newRow("decimal with a letter") << 22 << "POWER"
                                               << "5W" << false;
        QTest::newRow("text takes anything") << 22 << "TYPES"
                                             << "Активные 2.0" << true;
    }

    // Typing "1" first makes a refusal visible. A refused setText returns false and leaves text()
    // at "1" rather than at the refused text.
    void numericFieldsRefuseOtherText() {
        QFETCH(int, kind);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        Editor f(kind);
        f.edit.openNew({});
        QVERIFY(f.edit.setText(column, "1"));
        QCOMPARE(f.edit.setText(column, text), accepted);
        QCOMPARE(f.edit.text(column), accepted ? text : QString("1"));
    }

    // "chosen" is the reply the fixture's book returns, and 0 means it was closed without a
    // choice. "state" is the status text expected afterwards. Each case is run for both a new and
    // a stored row.
    void referenceBookKeepsTypedValues_data() {
        QTest::addColumn<bool>("changeMode");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("state"); // shown after the book
        QTest::newRow("new row, state chosen") << false << 3 << "В ремонте";
        // A book closed without a choice leaves the drop-down as the user had it.
        QTest::newRow("new row, book closed without a choice") << false << 0 << "Неисправен";
        QTest::newRow("stored row, state chosen") << true << 3 << "В ремонте";
        QTest::newRow("stored row, book closed without a choice") << true << 0 << "Неисправен";
    }

    // The typed values, the mode and the editing state must survive a trip to the status book.
    // With no choice made, key 2, set just before the book opens, stays shown as Неисправен. A
    // status inserted while the book is open must then be offered in the list and be savable.
    void referenceBookKeepsTypedValues() {
        QFETCH(bool, changeMode);
        QFETCH(int, chosen);
        Editor f;
        int id = 0;
        if (changeMode) {
            id = f.addComponent(1, "N1", "Athlon", "FRC, IDSOCKET", "1000, 6");
            f.edit.openChange(id, {});
        } else {
            f.edit.openNew({});
        }
        f.celeron("N7");
        f.edit.setKey("IDSTATUS", 2);
        f.windows.bookAnswers << chosen;
        // A state added in the book is offered when the editor comes back.
        f.windows.whileBookOpen = [&](int) { f.db.exec("insert into STATUS (IDSTATE, STATE) values (77, 'Новый')"); };
        f.edit.chooseFromBook("IDSTATUS");
        // For IDSTATUS, exactly one book is opened, and the fixture records it as 3.
        QCOMPARE(f.windows.booksOpened, QList<int>{3});
        QCOMPARE(f.edit.text("IDBG"), QString("N7"));
        QCOMPARE(f.edit.text("MODEL"), QString("Celeron"));
        QCOMPARE(f.edit.text("FRC"), QString("1200"));
        QCOMPARE(f.edit.shownName("IDSOCKET"), QString("370"));
        QTEST(f.edit.shownName("IDSTATUS"), "state");
        QCOMPARE(f.edit.isNew(), !changeMode);
        QVERIFY(f.edit.isEditing());
        bool offered = false;
        for (const auto& item : f.edit.items("IDSTATUS")) offered |= item.name == "Новый";
        QVERIFY(offered);
        f.edit.setKey("IDSTATUS", 77);
        f.edit.save();
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(f.db.count("SPCPU", "IDBG = 'N7' and FRC = 1200 and IDSTATUS = 77"), 1);
        // The archive action follows the mode: 2 for a change of a stored row, 1 for a new row.
        QCOMPARE(f.archiveRows(QString("IDACTION = %1").arg(changeMode ? 2 : 1)), 1);
    }

    // The stored value is rounded to two places, so "1,333" stores 1.33 and shows "1,33". The
    // shown text drops zeros that add nothing: "2,5" rather than "2,50", and "40" for a whole
    // number.
    void decimalsShownWithTwoPlaces_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("2,5 Gb") << 7 << "2,5" << 2.5 << "2,5";
        QTest::newRow("40 Gb") << 7 << "40" << 40.0 << "40";
        QTest::newRow("rounded to two places") << 7 << "1,333" << 1.33 << "1,33";
        QTest::newRow("0,5 W") << 22 << "0,5" << 0.5 << "0,5";
    }

    void decimalsShownWithTwoPlaces() {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        Editor f(kind);
        f.edit.openNew({});
        // The save below must show no message, so the row has to pass every check before the
        // decimal column is typed in.
        fillAll(f.edit);
        const QString column = kind == 7 ? "SIZEH" : "POWER";
        QVERIFY(f.edit.setText(column, typed));
        f.edit.save();
        QVERIFY(f.dialogs.messages.isEmpty());
        // QCOMPARE on doubles is fuzzy, so 1.33 read back from the database matches the literal.
        QCOMPARE(f.db.scalar("select " + column + " from " + f.k.table).toDouble(), stored);
        QTEST(f.edit.text(column), "shown");
        // A list over the same services and kind must show the stored value exactly as the editor
        // does. Its model column is found by matching the column name among the kind's list
        // columns.
        ComponentList list(f.services, f.k);
        list.open(1, false);
        int shownColumn = -1;
        for (int i = 0; i < f.k.columns.size(); ++i)
            if (f.k.columns[i].column == column) shownColumn = i;
        QTEST(list.model()->data(list.model()->index(0, shownColumn)).toString(), "shown");
    }
};

// Runs every EditTest slot with the given arguments and returns QTest::qExec's result, which is 0
// when all tests pass.
int runEditTests(int argc, char** argv) {
    EditTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_edit.moc"
