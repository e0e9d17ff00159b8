// The edit window of the books, opened by its list as the user would open it.

#include "BookEditTest.h"
#include "BookCases.h"
#include "RefbookFixture.h"

#include <QTest>

using core::quoted;
using refbooks::Book;
using refbooks::BookEdit;
using refbooks::BookList;
using refbooks::books;
using refbooks::deleteFailure;
using refbooks::FieldType;
using refbooks::GridColumn;
using refbooks::saveErrors;
using namespace refbooks_test;
using SaveResult = BookEdit::SaveResult;

namespace {

// Adds one data row per book whose hasWindows is set, named by its code; books without windows get
// no row.
void addBookRows() {
    QTest::addColumn<int>("code");
    for (const Book& b : books())
        if (b.hasWindows) QTest::newRow(qPrintable("book " + QString::number(b.code))) << b.code;
}

// The general save failure, shown when no more specific text applies, as with a lock conflict.
const Message kSaveError(1, "Ошибка!", "Ошибка сохранения");
// Asked when the user exits with unsaved input.
const Message kAskSave(3, "", "Сохранить запись?");

// Copies a program message into the test's Message type so it can be compared field by field.
Message shown(const refbooks::Message& m) {
    return Message(m.kind, m.caption, m.text);
}

// Opens the row with the given key for a change and lets the script work
// the editor.
void changeRow(Fixture& f, int code, int key, const std::function<void(BookEdit&)>& script) {
    // The runner runs the script on the editor and returns its result. change() on the selected
    // row hands the editor to the runner, so the script has finished by the time this function
    // returns.
    BookList list(f.services, book(code));
    list.setEditorRunner([&](BookEdit& e) {
        script(e);
        return editorResult(e);
    });
    list.open(false);
    list.setCurrentRow(rowOf(list, key));
    list.change();
}

// Reads one column straight from the book's table by key, bypassing the list. The column name is
// quoted and the key is written as a number.
QString textOf(Fixture& f, int code, int key, const QString& column) {
    return f.db
        .scalar("select " + quoted(column) + " from " + book(code).table + " where " + book(code).key + " = " +
                QString::number(key))
        .toString();
}

} // namespace

// Lets Message be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Message)

void BookEditTest::changeOfVanishedRow_data() {
    addBookRows();
}

// The row is deleted behind the open list, so the list still shows it when change() is called.
void BookEditTest::changeOfVanishedRow() {
    QFETCH(int, code);
    Fixture f;
    f.insertRow(code, 950, "Пропадёт", "-");
    BookList list(f.services, book(code));
    int editors = 0;
    // The comma expression counts the call, then returns OK.
    list.setEditorRunner([&](BookEdit&) { return ++editors, int(app::mrOk); });
    list.open(false);
    list.setCurrentRow(rowOf(list, 950));
    f.db.exec("delete from " + book(code).table + " where " + book(code).key + " = 950"); // elsewhere

    list.change();
    // Books 1 and 3 to 6 title the refusal "Ошибка программы", the rest "Ошибка"; the text is the
    // same.
    const bool box = code == 1 || (code >= 3 && code <= 6);
    QCOMPARE(f.dialogs.messages,
             QList<Message>({Message(1, box ? "Ошибка программы" : "Ошибка", "Невозможно изменить данную запись.")}));
    QCOMPARE(editors, 0);
    // The refusal also reloads the list, which no longer has key 950.
    QCOMPARE(rowOf(list, 950), -1); // reopened without it
}

void BookEditTest::changesRow_data() {
    addBookRows();
}

// Only field 0 is edited: the state goes to Edit on the change and back to Browse on save, and
// field 1 in the table keeps its old text.
void BookEditTest::changesRow() {
    QFETCH(int, code);
    Fixture f;
    f.insertRow(code, 950, "Старое", "Старое описание");
    QString caption, before;
    BookEdit::State editing{}, after{};
    SaveResult saved{};
    changeRow(f, code, 950, [&](BookEdit& e) {
        caption = e.caption();
        before = e.text(0);
        e.setText(0, "Новое");
        editing = e.state();
        saved = e.save();
        after = e.state();
        e.exit();
    });
    QCOMPARE(caption, "Изменить запись");
    QCOMPARE(before, "Старое");
    QCOMPARE(editing, BookEdit::State::Edit);
    QCOMPARE(saved, SaveResult::Saved);
    QCOMPARE(after, BookEdit::State::Browse);
    QCOMPARE(f.dialogs.messages, QList<Message>());
    QCOMPARE(textOf(f, code, 950, book(code).fields[0].column), "Новое");
    QCOMPARE(textOf(f, code, 950, book(code).fields[1].column), "Старое описание");
}

void BookEditTest::duplicateShortName_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<Message>("message");
    QTest::newRow("departments") << 1 << Message(2, "Внимание!", "Цех с такой абревиатурой уже введён .");
    QTest::newRow("sections") << 2 << Message(2, "Внимание!", "Отдел был введён ранее.");
    QTest::newRow("states") << 3 << Message(2, "Внимание!", "Состояние уже введено .");
    QTest::newRow("sockets") << 5 << Message(2, "Внимание!", "Соккет уже введен .");
}

// In the same window, the first save of a duplicate short name is refused and the row stays in
// Insert; after renaming, the second save goes through. Each name then appears exactly once in the
// table.
void BookEditTest::duplicateShortName() {
    QFETCH(int, code);
    QFETCH(Message, message);
    Fixture f;
    f.insertRow(code, 950, "Дубль", "Первый");
    BookList list(f.services, book(code));
    SaveResult refused{}, corrected{};
    BookEdit::State kept{};
    list.setEditorRunner([&](BookEdit& e) {
        fill(f, e, "Дубль", "Второй");
        refused = e.save();
        kept = e.state();
        e.setText(0, "Дубль 2");
        corrected = e.save(); // the same window, a fresh transaction
        e.exit();
        return editorResult(e);
    });
    list.open(false);
    list.addNew();

    QCOMPARE(refused, SaveResult::Failed);
    QCOMPARE(kept, BookEdit::State::Insert); // the row stays for correction
    QCOMPARE(f.dialogs.messages, QList<Message>({message}));
    QCOMPARE(corrected, SaveResult::Saved);
    const QString name = quoted(book(code).fields[0].column);
    QCOMPARE(f.db.count(book(code).table, name + " = 'Дубль'"), 1);
    QCOMPARE(f.db.count(book(code).table, name + " = 'Дубль 2'"), 1);
}

void BookEditTest::duplicateValue_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<Message>("message");
    const Message six(0, "Внимание", "Запись с таким ID номером уже введена.");
    QTest::newRow("book 1") << 1 << Message(0, "Внимание", "Такой номер уже введён.");
    QTest::newRow("book 2") << 2 << Message(0, "Внимание!", "Участок с таким номером уже введён.");
    QTest::newRow("book 3") << 3 << Message(0, "Внимание", "Такой номер уже введён.");
    QTest::newRow("book 4") << 4 << Message(0, "Внимание!", "Такой номер уже введен.");
    QTest::newRow("book 5") << 5 << Message(0, "Внимание", "Такой номер ID уже введён.");
    for (int code = 6; code <= 19; ++code) QTest::newRow(qPrintable("book " + QString::number(code))) << code << six;
}

// The new row repeats the indexed column's value. For book 2, the index is on the description:
// name "Вторая", description "Общее" repeats row 950's. For book 6, the index is on the name:
// "Первая" repeats.
void BookEditTest::duplicateValue() {
    QFETCH(int, code);
    QFETCH(Message, message);
    Fixture f;
    // A unique index of the site's own is how the server says "store
    // duplicate value"; the book's message must follow. Books 1, 2, 3 and 5
    // refuse a second short name by a constraint already, so their index
    // goes on the description.
    const bool onDescription = code == 1 || code == 2 || code == 3 || code == 5;
    f.db.exec("create unique index UX_TEST on " + book(code).table + " (" +
              quoted(book(code).fields[onDescription ? 1 : 0].column) + ")");
    f.insertRow(code, 950, "Первая", "Общее");
    BookList list(f.services, book(code));
    SaveResult result{};
    list.setEditorRunner([&](BookEdit& e) {
        fill(f, e, onDescription ? "Вторая" : "Первая", "Общее");
        result = e.save();
        // Cancel drops the refused new row so the editor can close.
        e.cancel();
        return editorResult(e);
    });
    list.open(false);
    list.addNew();
    QCOMPARE(result, SaveResult::Failed);
    QCOMPARE(f.dialogs.messages, QList<Message>({message}));
    // Only row 950 holds "Общее": the duplicate was never stored.
    QCOMPARE(f.db.count(book(code).table, quoted(book(code).fields[1].column) + " = 'Общее'"), 1);
}

// After a save, create() clears the editor for another new row under the caption "Ввод данных".
// After the second save the window stays open in Browse. Keys grow from row to row, and the list
// ends on the last saved one.
void BookEditTest::createEntersSeveralRows() {
    Fixture f;
    BookList list(f.services, book(7));
    int first = 0, second = 0;
    bool openAfterSave = false;
    QString caption, cleared;
    list.setEditorRunner([&](BookEdit& e) {
        fill(f, e, "Чип 1", "");
        e.save();
        first = e.key();
        e.create();
        caption = e.caption();
        cleared = e.text(0);
        fill(f, e, "Чип 2", "");
        e.save();
        second = e.key();
        openAfterSave = !e.isFinished() && e.state() == BookEdit::State::Browse;
        e.exit();
        return editorResult(e);
    });
    list.open(false);
    list.addNew();
    QCOMPARE(caption, "Ввод данных");
    QCOMPARE(cleared, QString());
    QVERIFY(openAfterSave);
    QVERIFY(second > first);
    QCOMPARE(f.db.count("SPMBCHIP", "MBCHIP in ('Чип 1', 'Чип 2')"), 2);
    QCOMPARE(list.currentKey(), second); // the last saved row
}

void BookEditTest::exitAsksToSave_data() {
    // Columns: the answer to "Сохранить запись?", the short name typed, whether exit closes the
    // window, how many matching rows end up stored, and the messages shown in order.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QList<Message>>("messages");
    QTest::newRow("Да saves") << int(app::mrYes) << "ОГЭ" << true << 1 << QList<Message>{kAskSave};
    QTest::newRow("Нет drops") << int(app::mrNo) << "ОГЭ" << true << 0 << QList<Message>{kAskSave};
    // An empty name fails the required check after Yes, so the window stays open; "Дубль" collides
    // with row 950 and is refused, yet the window closes.
    QTest::newRow("Да, a field missing, stays")
        << int(app::mrYes) << "" << false << 0
        << QList<Message>{kAskSave, Message(0, "Внимание!", "Введите краткое наименование цеха.")};
    QTest::newRow("Да, refused, closes") << int(app::mrYes) << "Дубль" << true << 0
                                         << QList<Message>{kAskSave, Message(2, "Внимание!",
                                                                             "Цех с такой абревиатурой уже введён .")};
}

void BookEditTest::exitAsksToSave() {
    QFETCH(int, answer);
    QFETCH(QString, name);
    QFETCH(bool, closes);
    QFETCH(int, stored);
    QFETCH(QList<Message>, messages);
    Fixture f;
    f.insertRow(1, 950, "Дубль", "Есть");
    f.dialogs.answer(answer);
    BookList list(f.services, book(1));
    bool closed = false;
    list.setEditorRunner([&](BookEdit& e) {
        fill(f, e, name, "Отдел главного энергетика");
        e.exit();
        closed = e.isFinished();
        // When exit left the window open, cancel discards the input before the runner returns.
        if (!closed) e.cancel();
        return editorResult(e);
    });
    list.open(false);
    list.addNew();
    QCOMPARE(closed, closes);
    QCOMPARE(f.dialogs.messages, messages);
    // ID <> 950 leaves out the pre-inserted "Дубль", so only rows this editor saved are counted.
    QCOMPARE(f.db.count("SPCEH", "NAME = '" + name + "' and ID <> 950"), stored);
}

void BookEditTest::cancelAndEscape() {
    Fixture f;
    f.insertRow(6, 950, "Станция", "Рабочая");
    QStringList log;
    // The log records: during the edit only save is enabled; cancel restores "Станция" and keeps
    // the window open; Esc undoes the change to field 1 and keeps it open; a second Esc with
    // nothing pending closes it with result 1.
    changeRow(f, 6, 950, [&](BookEdit& e) {
        e.setText(0, "Другое");
        auto b = [](bool v) { return QString::number(int(v)); };
        log << "editing save=" + b(e.canSave()) + " create=" + b(e.canCreate()) + " exit=" + b(e.canExit());
        e.cancel();
        log << "cancel " + e.text(0) + " finished=" + b(e.isFinished());
        e.setText(1, "Иное");
        e.escape();
        log << "esc " + e.text(1) + " finished=" + b(e.isFinished());
        e.escape();
        log << "esc finished=" + b(e.isFinished()) + " result=" + QString::number(e.result());
    });
    QCOMPARE(log, QStringList({"editing save=1 create=0 exit=0", "cancel Станция finished=0", "esc Рабочая finished=0",
                               "esc finished=1 result=1"}));
    QCOMPARE(f.dialogs.messages, QList<Message>()); // nothing was being edited at the last Esc

    // A new row: Отменить closes the window and stores nothing.
    BookList list(f.services, book(6));
    int lastSaved = -1;
    list.setEditorRunner([&](BookEdit& e) {
        fill(f, e, "Черновик", "-");
        e.escape();
        lastSaved = e.lastSavedKey();
        return editorResult(e);
    });
    list.open(false);
    list.setCurrentRow(rowOf(list, 950));
    list.addNew();
    QCOMPARE(lastSaved, 0);
    QCOMPARE(f.db.count("SPPCTYPE", "NAMETYPE = 'Черновик'"), 0);
    QCOMPARE(list.currentKey(), 950); // back where the list was
}

void BookEditTest::descriptionLength_data() {
    addBookRows();
}

// 60 letters go into the name and 70 into the description. The name is cut to 50. The description
// keeps 70 in books 3, 5 and 22 and is cut to 55 elsewhere, and the stored text has the same
// length.
void BookEditTest::descriptionLength() {
    QFETCH(int, code);
    Fixture f;
    const int expected = bookCase(code).descriptionKeepsLongText ? 70 : 55;
    BookList list(f.services, book(code));
    int nameLength = 0, descriptionLength = 0;
    SaveResult saved{};
    list.setEditorRunner([&](BookEdit& e) {
        fill(f, e, QString(60, u'Н'), QString(70, u'о'));
        nameLength = e.text(0).size();
        descriptionLength = e.text(1).size();
        saved = e.save();
        e.exit();
        return editorResult(e);
    });
    list.open(false);
    list.addNew();
    QCOMPARE(nameLength, 50); // the column's width
    QCOMPARE(descriptionLength, expected);
    QCOMPARE(saved, SaveResult::Saved);
    QCOMPARE(textOf(f, code, list.currentKey(), book(code).fields[1].column).size(), expected);
}

void BookEditTest::departmentOfSection() {
    Fixture f;
    f.insertRow(2, 950, "Сварка", "Сварочный участок"); // in department 900 "ОГМ"
    f.db.exec("insert into SPCEH (ID, NAME) values (899, 'Аудит')");
    QStringList log;
    // Field 2 shows the department. An unknown key changes nothing and keeps Browse; a known key,
    // or one chosen through book 1, enters Edit; a chooser that returns 0 leaves the department as
    // it was. Cancel restores "ОГМ".
    changeRow(f, 2, 950, [&](BookEdit& e) {
        auto note = [&](const QString& step) {
            log << step + ": " + e.text(2) + (e.state() == BookEdit::State::Browse ? " browse" : " edit");
        };
        note("opened");
        // Both departments, 899 listed first.
        QCOMPARE(e.departments(), QList<refbooks::LookupItem>({{899, "Аудит"}, {900, "ОГМ"}}));
        e.setDepartment(2, 12345); // not a department: nothing happens
        note("unknown key");
        e.setDepartment(2, 899); // from the drop-down
        note("dropped down");
        e.cancel();
        f.windows.chooseInBook = [] { return 899; };
        e.chooseDepartment(2); // through book 1
        note("chosen");
        e.cancel();
        note("cancelled");
        f.windows.chooseInBook = [] { return 0; };
        e.chooseDepartment(2);
        note("nothing chosen");
        f.windows.chooseInBook = [] { return 899; };
        e.chooseDepartment(2);
        e.save();
        note("saved");
        e.exit();
    });
    QCOMPARE(log, QStringList({"opened: ОГМ browse", "unknown key: ОГМ browse", "dropped down: Аудит edit",
                               "chosen: Аудит edit", "cancelled: ОГМ browse", "nothing chosen: ОГМ browse",
                               "saved: Аудит browse"}));
    // chooseDepartment was called three times, so three identical calls were recorded.
    QCOMPARE(f.windows.viewSprCalls, QList<QList<int>>(3, {1, 1, 1})); // book 1, selection mode
    QCOMPARE(f.db.scalar("select COD_CEH from SPOTDEL where ID = 950").toInt(), 899);
}

// A department that book 1 inserts and commits after the editor opened must still be found, shown
// and saved, and the list row shows its name.
void BookEditTest::departmentAddedMeanwhile() {
    Fixture f;
    BookList list(f.services, book(2));
    QString shown;
    SaveResult saved{};
    list.setEditorRunner([&](BookEdit& e) {
        e.setText(0, "Новый");
        e.setText(1, "Участок нового цеха");
        // Book 1, opened from the button, adds the department and commits.
        f.windows.chooseInBook = [&] {
            f.db.exec("insert into SPCEH (ID, NAME) values (777, 'Новый цех')");
            return 777;
        };
        e.chooseDepartment(2);
        shown = e.text(2);
        saved = e.save();
        e.exit();
        return editorResult(e);
    });
    list.open(false);
    list.addNew();
    QCOMPARE(shown, "Новый цех");
    QCOMPARE(saved, SaveResult::Saved);
    QCOMPARE(list.rows().currentRow()->text(u"NAMECEH"), "Новый цех");
}

// The chosen department is deleted before the save, so the save fails with "Нельзя изменять номер
// ." and SPOTDEL stays empty.
void BookEditTest::departmentDeletedMeanwhile() {
    Fixture f;
    f.db.exec("insert into SPCEH (ID, NAME) values (899, 'Аудит')");
    BookList list(f.services, book(2));
    SaveResult saved{};
    list.setEditorRunner([&](BookEdit& e) {
        e.setText(0, "Сироты");
        e.setText(1, "Участок без цеха");
        f.windows.chooseInBook = [] { return 899; };
        e.chooseDepartment(2);
        f.db.exec("delete from SPCEH where ID = 899"); // by another workstation
        saved = e.save();
        e.cancel();
        return editorResult(e);
    });
    list.open(false);
    list.addNew();
    QCOMPARE(saved, SaveResult::Failed);
    QCOMPARE(f.dialogs.messages, QList<Message>({Message(0, "Внимание!", "Нельзя изменять номер .")}));
    QCOMPARE(f.db.count("SPOTDEL"), 0);
}

// A second transaction holds an uncommitted update on row 950. The editor's first save is refused
// at once with the general save error, and after the commit its next save succeeds.
void BookEditTest::conflictWithAnotherWorkstation() {
    Fixture f;
    f.insertRow(6, 950, "Своя", "-");
    f.insertRow(6, 951, "Занятая", "-");
    db::Transaction other(f.db.database);
    db::Query(other, "update SPPCTYPE set ABOUTTYPE = 'чужое' where IDTYPE = 950").exec();

    SaveResult first{}, second{};
    changeRow(f, 6, 950, [&](BookEdit& e) {
        e.setText(0, "Моя");
        first = e.save(); // "nowait": refused at once
        other.commit();
        second = e.save(); // a new transaction sees the other's commit
        e.exit();
    });
    QCOMPARE(first, SaveResult::Failed);
    QCOMPARE(second, SaveResult::Saved);
    QCOMPARE(f.dialogs.messages, QList<Message>({kSaveError}));
    QCOMPARE(textOf(f, 6, 950, "NAMETYPE"), "Моя");

    // With row 951 held the same way, a confirmed delete fails with the Latin-letter delete text;
    // after rollback the row is still there and the list stays on it.
    db::Transaction locker(f.db.database);
    db::Query(locker, "update SPPCTYPE set ABOUTTYPE = 'держу' where IDTYPE = 951").exec();
    BookList list(f.services, book(6));
    list.open(false);
    list.setCurrentRow(rowOf(list, 951));
    // Clears earlier messages so last() is the delete's own, and answers Yes to the delete
    // confirmation.
    f.dialogs.clear();
    f.dialogs.answer(app::mrYes);
    list.remove();
    QCOMPARE(f.dialogs.last(), Message(1, "Ошибка", latinDeleteError()));
    locker.rollback();
    QCOMPARE(f.db.count("SPPCTYPE", "IDTYPE = 951"), 1);
    QCOMPARE(list.currentKey(), 951);
}

// The row is deleted outside the editor: both saves fail with the general save error, and the row
// stays gone.
void BookEditTest::rowDeletedWhileEdited() {
    Fixture f;
    f.insertRow(6, 950, "Уйдёт", "-");
    SaveResult first{}, second{};
    changeRow(f, 6, 950, [&](BookEdit& e) {
        e.setText(0, "Правка");
        f.db.exec("delete from SPPCTYPE where IDTYPE = 950");
        first = e.save();  // the snapshot still has it: an update conflict
        second = e.save(); // a fresh one has not: nothing to update, not "saved"
        e.cancel();
        e.exit();
    });
    QCOMPARE(first, SaveResult::Failed);
    QCOMPARE(second, SaveResult::Failed);
    // Only the first two messages, from the two saves, are compared; any that cancel or exit add
    // are not checked.
    QCOMPARE(f.dialogs.messages.mid(0, 2), QList<Message>({kSaveError, kSaveError}));
    QCOMPARE(f.db.count("SPPCTYPE", "IDTYPE = 950"), 0);
}

// For books 1 to 19: a duplicate key gives the general save error, except for books 1, 2, 3 and 5,
// which have their own texts. Book 2 also differs in the foreign-key caption, which adds "!", and
// in both delete texts.
void BookEditTest::failureTexts_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<Message>("primary");
    QTest::addColumn<Message>("foreignKey");
    QTest::addColumn<Message>("deleteUsed");
    QTest::addColumn<Message>("deleteOther");
    const Message noChange(0, "Внимание", "Нельзя изменять номер .");
    const Message delError(1, "Ошибка", latinDeleteError());
    for (int code = 1; code <= 19; ++code) {
        Message primary = kSaveError;
        if (code == 1) primary = Message(2, "Внимание!", "Цех с такой абревиатурой уже введён .");
        if (code == 2) primary = Message(2, "Внимание!", "Отдел был введён ранее.");
        if (code == 3) primary = Message(2, "Внимание!", "Состояние уже введено .");
        if (code == 5) primary = Message(2, "Внимание!", "Соккет уже введен .");
        const bool sections = code == 2;
        QTest::newRow(qPrintable("book " + QString::number(code)))
            << code << primary << (sections ? Message(0, "Внимание!", "Нельзя изменять номер .") : noChange)
            << (sections ? Message(1, "Ошибка", "Отдел указан в размещении компьютеров, удалить его нельзя.")
                         : delError)
            << (sections ? Message(1, "Ошибка", "Ошибка удаления") : delError);
    }
}

// Each error carries a text and one server code, and the mapping goes by the code. A lock conflict
// on save always gives the general save error, while deleteFailure tells a foreign-key violation
// from a lock conflict.
void BookEditTest::failureTexts() {
    QFETCH(int, code);
    QFETCH(Message, primary);
    QFETCH(Message, foreignKey);
    QFETCH(Message, deleteUsed);
    QFETCH(Message, deleteOther);
    // The server's codes decide; the texts are what it would say.
    const db::DbError primaryError("violation of PRIMARY or UNIQUE KEY constraint \"UQ_X\" on table \"T\"",
                                   QList<long>{335544665});
    const db::DbError fkError("violation of FOREIGN KEY constraint \"FK_X\" on table \"T\"", QList<long>{335544466});
    const db::DbError lockError("lock conflict on no wait transaction", QList<long>{335544345});
    QCOMPARE(shown(saveErrors(book(code)).forError(primaryError)), primary);
    QCOMPARE(shown(saveErrors(book(code)).forError(fkError)), foreignKey);
    QCOMPARE(shown(saveErrors(book(code)).forError(lockError)), kSaveError);
    QCOMPARE(shown(deleteFailure(book(code), fkError)), deleteUsed);
    QCOMPARE(shown(deleteFailure(book(code), lockError)), deleteOther);
}
