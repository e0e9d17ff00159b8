// The list window of every book, driven through its presenter on the
// embedded database.

#include "BookListTest.h"
#include "BookCases.h"
#include "RefbookFixture.h"

#include "core/CsvExport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using core::quoted;
using refbooks::Book;
using refbooks::BookEdit;
using refbooks::BookList;
using refbooks::books;
using refbooks::FieldType;
using refbooks::GridColumn;
using namespace refbooks_test;

namespace {

// Gives each test one data row per book that has windows, named after its code. Books without
// windows are skipped, so the per-book tests below cover only books that can open a list.
void addBookRows() {
    QTest::addColumn<int>("code");
    for (const Book& b : books())
        if (b.hasWindows) QTest::newRow(qPrintable("book " + QString::number(b.code))) << b.code;
}

// The exact dialogs the list must show: the confirmation asked before any delete, and the refusal
// given to a guest. The tests compare the recorded dialogs against these values.
const Message kConfirmDelete(3, "Внимание!", "Вы действительно хотите удалить запись?");
const Message kNoRights(0, "Внимание!", "Нет прав доступа");

} // namespace

void BookListTest::opensEveryBook_data() {
    addBookRows();
}

// Opens each book in browse mode with one extra row. No dialog may appear, the list must hold
// every stored row and stand on the first, and its grid must carry the list key, the search column
// and every configured column.
void BookListTest::opensEveryBook() {
    QFETCH(int, code);
    Fixture f;
    f.insertRow(code, 950, "Проба", "Описание");
    BookList list(f.services, book(code));
    list.open(false);

    QCOMPARE(f.dialogs.messages, QList<Message>());
    // The table count is read straight from the database, so the list must show every row
    // unfiltered.
    QCOMPARE(list.rowCount(), f.db.count(book(code).table));
    QCOMPARE(list.currentRow(), 0);
    // The status line counts from 1, so current row 0 reads as record 1.
    QCOMPARE(list.statusText(), "Запись 1 из " + QString::number(list.rowCount()));
    const auto columns = list.rows().columns();
    QVERIFY(columns->indexOf(book(code).listKey) >= 0);
    QVERIFY(columns->indexOf(list.searchColumn()) >= 0);
    // The column name is the failure message, so a missing column is named in the output.
    for (const GridColumn& c : book(code).columns) QVERIFY2(columns->indexOf(c.column) >= 0, qPrintable(c.column));
}

// Each row gives the exact SQL a book opens with and the value sortOrder() must report. Book 4
// opens without ORDER BY yet reports 1, while books 3, 5 and 14 report -1.
void BookListTest::initialOrder_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("shown");
    // QCOMPARE on QString is exact, so spacing and trailing blanks in these strings must match
    // what the list builds.
    QTest::newRow("departments by short name") << 1 << "Select ID,Name,FullName from SpCeh ORDER BY Name " << 1;
    QTest::newRow("sections by short name")
        << 2
        << " Select  SpOtdel.id as id, SpOtdel.Name as NameOtdel,SpOtdel.Fullname as FNameOtdel,"
           " cod_ceh,SpCeh.id as idCeh,SpCeh.Name as NameCeh from SpOtdel,SpCeh"
           " where SpOtdel.cod_Ceh=SpCeh.id ORDER BY SpOtdel.Name"
        << 1;
    QTest::newRow("states always by state") << 3 << "Select * from Status ORDER BY State " << -1;
    QTest::newRow("buildings stored, box on short name") << 4 << "Select ID,NameBl,FullNameBl from SpBuilding" << 1;
    QTest::newRow("sockets stored") << 5 << "Select * from SpCpuSocket" << -1;
    QTest::newRow("connectors stored") << 14 << "Select * from SpNetConn" << -1;
}

void BookListTest::initialOrder() {
    QFETCH(int, code);
    QFETCH(QString, sql);
    QFETCH(int, shown);
    Fixture f;
    BookList list(f.services, book(code));
    list.open(false);
    QCOMPARE(list.sql(), sql);
    QCOMPARE(list.sortOrder(), shown);
}

// Each row pairs a book and an order index with the menu text at that index, the ORDER BY suffix
// appended to the book's select, and the upper-case column the search then uses. The suffixes for
// books 1 and 4 end in a blank, while those for book 2 do not.
void BookListTest::orderChoices_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("orderBy");
    QTest::addColumn<QString>("column");
    QTest::newRow("1 by number") << 1 << 0 << "по номеру учета"
                                 << " ORDER BY Id "
                                 << "ID";
    QTest::newRow("1 by short") << 1 << 1 << "по краткому наименованию"
                                << " ORDER BY Name "
                                << "NAME";
    QTest::newRow("1 by full") << 1 << 2 << "по полному наименованию"
                               << " ORDER BY FullName "
                               << "FULLNAME";
    QTest::newRow("2 by number") << 2 << 0 << "по номеру учета"
                                 << " ORDER BY SpOtdel.id"
                                 << "ID";
    QTest::newRow("2 by short") << 2 << 1 << "по краткому наименованию"
                                << " ORDER BY SpOtdel.Name"
                                << "NAMEOTDEL";
    QTest::newRow("2 by full") << 2 << 2 << "по полному наименованию"
                               << " ORDER BY SpOtdel.FullName"
                               << "FNAMEOTDEL";
    QTest::newRow("2 by department") << 2 << 3 << "по цеху"
                                     << " ORDER BY SpCeh.Name"
                                     << "NAMECEH";
    QTest::newRow("4 by number") << 4 << 0 << "по номеру учета"
                                 << " ORDER BY Id "
                                 << "ID";
    QTest::newRow("4 by short") << 4 << 1 << "по краткому наименованию"
                                << " ORDER BY NameBl "
                                << "NAMEBL";
    QTest::newRow("4 by full") << 4 << 2 << "по полному наименованию"
                               << " ORDER BY FullNameBl "
                               << "FULLNAMEBL";
}

void BookListTest::orderChoices() {
    QFETCH(int, code);
    QFETCH(int, order);
    QFETCH(QString, item);
    QFETCH(QString, orderBy);
    QFETCH(QString, column);
    Fixture f;
    // Keys, short and full names each sort the rows differently.
    f.insertRow(code, 952, "Альфа", "Яблоко");
    // Worked order: by key the rows run 950, 951, 952; by short name Альфа(952), Бета(951),
    // Гамма(950); by full name Абрикос(950), Вишня(951), Яблоко(952).
    f.insertRow(code, 950, "Гамма", "Абрикос");
    f.insertRow(code, 951, "Бета", "Вишня");
    // Book 2 also sorts by department, so row 950 is moved to a department of its own to give that
    // column more than one value.
    if (code == 2) {
        f.db.exec("insert into SPCEH (ID, NAME) values (899, 'Аудит')");
        f.db.exec("update SPOTDEL set COD_CEH = 899 where ID = 950");
    }
    BookList list(f.services, book(code));
    list.open(false);
    QCOMPARE(list.sortItems().value(order), item);
    // Standing on 951 with a letter typed gives the order change a current row and a search text
    // to deal with. Afterwards the search text must be empty and 951 still current.
    list.setCurrentRow(rowOf(list, 951));
    list.typeKey(u'Б');

    list.setSortOrder(order);
    QCOMPARE(list.sql(), book(code).select + orderBy);
    QCOMPARE(list.sortOrder(), order);
    QCOMPARE(list.searchColumn(), column);
    QCOMPARE(list.searchText(), QString());
    QCOMPARE(list.currentKey(), 951); // the same row after the reopen
    QCOMPARE(list.rowCount(), 3);
    // Adjacent rows must ascend. ID is compared as a number; other columns are compared with
    // QString's operator<=, which orders by UTF-16 code unit.
    for (int i = 1; i < list.rowCount(); ++i) {
        const QVariant prev = list.rows().value(i - 1, column);
        const QVariant next = list.rows().value(i, column);
        if (column == "ID")
            QVERIFY(prev.toInt() < next.toInt());
        else
            QVERIFY2(prev.toString() <= next.toString(), qPrintable(prev.toString() + " > " + next.toString()));
    }

    // The search runs on the column of the order.
    const QString last = list.rows().value(2, column).toString();
    // Typing the first two characters of the last row's value must be accepted and land on a row
    // starting with them. For example, under short-name order the last row is Гамма, so typing Га
    // finds it; this shows the search follows the chosen column.
    for (QChar c : last.left(2)) QVERIFY(list.typeKey(c));
    QVERIFY(list.rows().currentRow()->text(column).startsWith(last.left(2)));
}

// Book 3 already holds five rows at installation, so its counter reads 1 of 5 without any inserts.
// Row index 2 reads as record 3.
void BookListTest::statusLineAndEmptyBook() {
    Fixture f;
    BookList states(f.services, book(3));
    states.open(false);
    QCOMPARE(states.statusText(), "Запись 1 из 5");
    states.setCurrentRow(2);
    QCOMPARE(states.statusText(), "Запись 3 из 5");

    BookList departments(f.services, book(1)); // no department at installation
    int editors = 0;
    // The runner stands in for the editor window: it counts its calls, fills and saves the row,
    // and returns the editor's result. This lets the test prove that change() and remove() on an
    // empty book open no editor.
    departments.setEditorRunner([&](BookEdit& e) {
        ++editors;
        fill(f, e, "ОГЭ", "Отдел главного энергетика");
        e.save();
        e.exit();
        return editorResult(e);
    });
    departments.open(true);
    // An empty book shows this text instead of the record counter.
    QCOMPARE(departments.statusText(), "Нет записей");
    departments.change();
    departments.remove();
    QCOMPARE(editors, 0);
    QCOMPARE(f.dialogs.messages, QList<Message>());
    // "Выбрать" on an empty book closes it with OK and hands back no key.
    departments.select();
    QVERIFY(departments.isFinished());
    QCOMPARE(departments.result(), int(app::mrOk));
    QCOMPARE(departments.chosenKey(), 0);

    // The list is reopened after select() finished it, and addNew() runs the editor exactly once.
    // The list then stands on the new row as record 1 of 1.
    departments.open(true);
    departments.addNew();
    QCOMPARE(editors, 1);
    QCOMPARE(departments.statusText(), "Запись 1 из 1");
    QCOMPARE(departments.rows().currentRow()->text(u"NAME"), "ОГЭ");
}

void BookListTest::deleteAsksFirst_data() {
    addBookRows();
}

void BookListTest::deleteAsksFirst() {
    QFETCH(int, code);
    Fixture f;
    f.insertRow(code, 950, "Лишняя", "Удаляется");
    BookList list(f.services, book(code));
    list.open(false);
    const int rows = list.rowCount();
    list.setCurrentRow(rowOf(list, 950));

    // answer() sets the reply the next dialog receives, so this remove() is declined and must
    // leave both the table and the list unchanged.
    f.dialogs.answer(app::mrNo);
    list.remove();
    QCOMPARE(f.db.count(book(code).table, book(code).key + " = 950"), 1);
    QCOMPARE(list.rowCount(), rows);

    f.dialogs.answer(app::mrYes);
    list.remove();
    QCOMPARE(f.dialogs.messages, QList<Message>({kConfirmDelete, kConfirmDelete}));
    // The count is read from the database directly, so the delete must already be committed when
    // remove() returns. Both remove() calls showed the same confirmation.
    QCOMPARE(f.db.count(book(code).table, book(code).key + " = 950"), 0); // committed at once
    QCOMPARE(list.rowCount(), rows - 1);
    QCOMPARE(rowOf(list, 950), -1);
    QCOMPARE(list.searchText(), QString());
}

void BookListTest::deleteOfUsedRowIsRefused_data() {
    addBookRows();
}

void BookListTest::deleteOfUsedRowIsRefused() {
    QFETCH(int, code);
    Fixture f;
    f.insertRow(code, 950, "Занятая", "Используется");
    // Each book's use statements, with %1 set to 950, make other tables refer to the row. The loop
    // variable is a copy, so replace() leaves the bookCase list intact.
    for (QString sql : bookCase(code).useSql) f.db.exec(sql.replace("%1", "950"));
    BookList list(f.services, book(code));
    list.open(false);
    list.setCurrentRow(rowOf(list, 950));

    f.dialogs.answer(app::mrYes);
    list.remove();
    // Books 2 and 22 refuse with their own texts; every other book shows the text from
    // latinDeleteError().
    const Message refused = code == 2
                                ? Message(1, "Ошибка", "Отдел указан в размещении компьютеров, удалить его нельзя.")
                            : code == 22 ? Message(1, "Ошибка", "Поставщик указан в покупках, удалить его нельзя.")
                                         : Message(1, "Ошибка", latinDeleteError());
    QCOMPARE(f.dialogs.messages, QList<Message>({kConfirmDelete, refused}));
    QCOMPARE(f.db.count(book(code).table, book(code).key + " = 950"), 1);
    QCOMPARE(list.currentKey(), 950); // reopened on the row that stayed
}

void BookListTest::guestOnlyBrowsesAndChooses_data() {
    addBookRows();
}

void BookListTest::guestOnlyBrowsesAndChooses() {
    QFETCH(int, code);
    Fixture f;
    // Guest rights are set before the list opens, so they are in force for every action below.
    f.session.CurrentRights = app::rightsGuest;
    f.insertRow(code, 950, "Чужая", "Только смотреть");
    const int stored = f.db.count(book(code).table);
    BookList list(f.services, book(code));
    int editors = 0;
    // The comma operator counts the call and then returns mrCancel.
    list.setEditorRunner([&](BookEdit&) { return ++editors, int(app::mrCancel); });
    list.open(true);
    list.setCurrentRow(rowOf(list, 950));
    // If any action wrongly asked for confirmation, this queued Yes would let a delete through,
    // and the table count check below would catch it.
    f.dialogs.answer(app::mrYes); // a confirmation that must never be asked

    list.addNew();
    list.change();
    list.remove();
    // Each of addNew(), change() and remove() must show only the refusal, while select() still
    // hands back the key.
    QCOMPARE(f.dialogs.messages, QList<Message>({kNoRights, kNoRights, kNoRights}));
    QCOMPARE(editors, 0);
    QCOMPARE(f.db.count(book(code).table), stored);

    list.select();
    QCOMPARE(list.chosenKey(), 950);
}

void BookListTest::searchAsUserTypes_data() {
    addBookRows();
}

void BookListTest::searchAsUserTypes() {
    QFETCH(int, code);
    Fixture f;
    // All three rows start with Ши and differ in case and in the third letter, so Шиф matches only
    // 951 and шил matches only 952.
    f.insertRow(code, 950, "Шина А", "-");
    f.insertRow(code, 951, "Шифр/Б", "-");
    f.insertRow(code, 952, "шило", "-");
    BookList list(f.services, book(code));
    list.open(false);
    const QString column = list.searchColumn();
    auto current = [&] { return list.rows().currentRow()->text(column); };

    for (QChar c : QString("Шиф")) QVERIFY(list.typeKey(c));
    QCOMPARE(list.searchText(), "Шиф");
    QCOMPARE(list.currentKey(), 951);
    QCOMPARE(list.statusText(),
             "Запись " + QString::number(list.currentRow() + 1) + " из " + QString::number(list.rowCount()));

    // Typing '!' or 'ё' returns false and leaves the search text as it was.
    QVERIFY(!list.typeKey(u'!'));
    QVERIFY(!list.typeKey(u'ё'));
    QCOMPARE(list.searchText(), "Шиф");
    // Only books 13 and 14 accept '/'. A refused '/' still leaves the list on 951.
    const bool slash = code == 13 || code == 14;
    QCOMPARE(list.typeKey(u'/'), slash);
    QCOMPARE(list.searchText(), slash ? "Шиф/" : "Шиф");
    QCOMPARE(list.currentKey(), 951);
    // The extra backspace removes an accepted '/', so the next backspaces start again from "Шиф".
    if (slash) list.backspace();

    list.backspace();
    QCOMPARE(list.searchText(), "Ши");
    // After cutting back to Ши, the current row only has to start with those letters in any case,
    // because all three rows qualify.
    QVERIFY(current().startsWith("ши", Qt::CaseInsensitive));
    list.backspace();
    list.backspace();
    QCOMPARE(list.searchText(), QString());

    for (QChar c : QString("ШИЛ")) QVERIFY(list.typeKey(c)); // case does not matter
    QCOMPARE(list.currentKey(), 952);
    // A character that matches no row is still accepted and appended, and the current row stays
    // where the last match left it.
    QVERIFY(list.typeKey(u'z')); // no row starts so: the list stays
    QCOMPARE(list.searchText(), "ШИЛz");
    QCOMPARE(list.currentKey(), 952);
}

void BookListTest::choosingReturnsKey_data() {
    addBookRows();
}

// Three lists in turn on the same fixture cover choosing in selection mode, leaving with exit(),
// and choosing in browse mode.
void BookListTest::choosingReturnsKey() {
    QFETCH(int, code);
    Fixture f;
    f.insertRow(code, 950, "Нужная", "Выбирается");
    {
        BookList list(f.services, book(code));
        QSignalSpy finished(&list, &BookList::finished);
        list.open(true);
        QVERIFY(list.selectionMode());
        list.setCurrentRow(rowOf(list, 950));
        // In selection mode activate() finishes the list with mrOk and emits finished exactly
        // once.
        list.activate(); // double click chooses in selection mode
        QCOMPARE(finished.count(), 1);
        QCOMPARE(list.result(), int(app::mrOk));
        QCOMPARE(list.chosenKey(), 950);
    }
    {
        BookList list(f.services, book(code));
        list.open(true);
        list.setCurrentRow(rowOf(list, 950));
        // exit() finishes with mrCancel and leaves the chosen key at 0, even with a row current.
        list.exit();
        QCOMPARE(list.result(), int(app::mrCancel));
        QCOMPARE(list.chosenKey(), 0);
    }
    {
        // Browse mode: a double click chooses only in books 1 and 2; Enter
        // (select) chooses everywhere.
        BookList list(f.services, book(code));
        list.open(false);
        list.setCurrentRow(rowOf(list, 950));
        list.activate();
        QCOMPARE(list.isFinished(), code <= 2);
        // For books 1 and 2 the list is already finished here, and select() must still report 950.
        list.select();
        QCOMPARE(list.chosenKey(), 950);
    }
}

void BookListTest::addsRowWithKeyFromProcedure_data() {
    addBookRows();
}

void BookListTest::addsRowWithKeyFromProcedure() {
    QFETCH(int, code);
    Fixture f;
    BookList list(f.services, book(code));
    BookEdit::SaveResult saved = BookEdit::SaveResult::Failed;
    int key = 0;
    // The runner records the save result and the editor's key, so both can be checked after
    // addNew() returns.
    list.setEditorRunner([&](BookEdit& e) {
        fill(f, e, "Новая запись", "Описание новой записи");
        saved = e.save();
        key = e.key();
        e.exit();
        return editorResult(e);
    });
    list.open(false);
    list.addNew();

    QCOMPARE(saved, BookEdit::SaveResult::Saved);
    QCOMPARE(f.dialogs.messages, QList<Message>());
    // Read after the save, nextNum() must equal the key the editor stored.
    QCOMPARE(f.nextNum(code), key); // drawn as NUM + 1 from the book's procedure
    const Book& b = book(code);
    // The stored row is matched on its key and on the first edit field holding the typed text.
    QCOMPARE(f.db.count(b.table, b.key + " = " + QString::number(key) + " and " + quoted(b.fields[0].column) +
                                     " = 'Новая запись'"),
             1);
    QCOMPARE(list.rememberedKey(), key);
    QCOMPARE(list.currentKey(), key); // the list returns to the new row
}

void BookListTest::requiredFieldsInOrder_data() {
    addBookRows();
}

void BookListTest::requiredFieldsInOrder() {
    QFETCH(int, code);
    Fixture f;
    const int before = f.nextNum(code);
    BookList list(f.services, book(code));
    QList<int> focus;
    int saves = 0;
    BookEdit::SaveResult last = BookEdit::SaveResult::Failed;
    list.setEditorRunner([&](BookEdit& e) {
        // The cap of five attempts stops a save that never completes from looping forever. Any
        // result other than Incomplete ends the loop.
        while (saves < 5) {
            ++saves;
            last = e.save();
            if (last != BookEdit::SaveResult::Incomplete) break;
            // After an Incomplete save the editor's focus field is the one still missing, and it
            // is filled before the next try.
            focus << e.focusField();
            const int i = e.focusField();
            if (e.field(i).type == FieldType::Department) {
                // Department fields are filled through the chooser, which is stubbed here to
                // answer with f.department() instead of opening a window.
                f.windows.chooseInBook = [&] { return f.department(); };
                e.chooseDepartment(i);
            } else {
                e.setText(i, "Значение " + QString::number(i));
            }
        }
        e.exit();
        return editorResult(e);
    });
    list.open(false);
    list.addNew();

    const QList<Message>& required = bookCase(code).required;
    // The refusals must be exactly the book's required-field messages, and the focus must move
    // through fields 0, 1, 2 and onward in turn.
    QCOMPARE(f.dialogs.messages, required);
    QList<int> order;
    for (int i = 0; i < required.size(); ++i) order << i;
    QCOMPARE(focus, order);
    QCOMPARE(last, BookEdit::SaveResult::Saved);
    // Every refused save used up a key; the stored row has the last one.
    QCOMPARE(list.currentKey(), before + 1 + saves);
}

namespace {

// The rows of a book as the file can give them back: every field but the key.
QString bookRows(Fixture& f, const Book& b) {
    QStringList parts;
    // Each field becomes its text, with null shown as '-'. Fields are joined by '|' and sorted
    // rows by '/', so a row holding Проба and a null gives "Проба|-". Two snapshots are equal
    // exactly when the same values come back, whatever the keys.
    for (const refbooks::EditField& field : b.fields) parts << "coalesce(" + quoted(field.column) + ", '-')";
    return f.db
        .scalar("select list(r, '/') from (select " + parts.join(" || '|' || ") + " as r from " + b.table +
                " order by 1)")
        .toString();
}

QString writeFile(QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    // Returns an empty path when the file cannot be opened. The bytes are flushed when the QFile
    // is destroyed on return.
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(bytes);
    return file.fileName();
}

} // namespace

void BookListTest::importGivesBackTheExportedRows_data() {
    addBookRows();
}

// A book exported, emptied and loaded from the file has them
// again, under new keys drawn from its procedure; the list shows the first.
void BookListTest::importGivesBackTheExportedRows() {
    QFETCH(int, code);
    Fixture f;
    const Book& b = book(code);
    // The values hold ';', guillemets, a double quote, a leading '=' and "-1", so the export must
    // quote or escape them for the import to restore them unchanged.
    f.insertRow(code, 950, "Проба; «один»", "Описание \"1\"");
    f.insertRow(code, 951, "=Проба 2", "-1");
    const QString before = bookRows(f, b);
    BookList list(f.services, b);
    QList<core::ImportPlan> plans;
    // The preview records each import plan and returns true to accept it, so the test can inspect
    // the problems found.
    list.setImportPreview([&plans](const core::ImportTarget&, const core::ImportPlan& p) {
        plans << p;
        return true;
    });
    list.open(false);
    QTemporaryDir dir;
    const QString file = dir.filePath("book.csv");
    // exportCsv() returns an empty string when it succeeds.
    QCOMPARE(core::exportCsv(*list.model(), file), QString());
    // The list is closed before the table is emptied behind its back.
    list.close();
    const int rows = f.db.count(b.table);
    f.db.exec("delete from " + b.table);

    const int loaded = list.importCsv(file);
    // On failure the message shows the last dialog and the plan's problem lines.
    QVERIFY2(loaded == rows, qPrintable(f.dialogs.last().text + plans.value(0).problemLines().join('\n')));
    QVERIFY2(plans.size() == 1 && plans[0].problemLines().isEmpty(),
             qPrintable(plans.value(0).problemLines().join('\n')));
    QCOMPARE(bookRows(f, b), before);
    // Neither old key may survive, which shows every row got a new key.
    QCOMPARE(f.db.count(b.table, quoted(b.key) + " in (950, 951)"), 0);
    // Keys are drawn in the file's order; the list stands on the first row.
    QCOMPARE(list.currentKey(), f.db.scalar("select min(" + quoted(b.key) + ") from " + b.table).toInt());
}

void BookListTest::importRefusesBadRows_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("a state twice") << 3
                                   << QByteArray(
                                          "Состояние;Описание состояния\r\nНовое;Новое состояние\r\nИсправен;Снова\r\n")
                                   << QStringList{"Строка 3: «Состояние»: «Исправен» уже есть в базе"};
    // The second data row has no short name and names a department that is not in the book. Both
    // problems are reported against its line, in that order.
    QTest::newRow("a department unknown, a name missing")
        << 2
        << QByteArray("Номер ;Абревиатура отделов;Полное наименование отделов;Цех\r\n"
                      "7;ОТК;Отдел технического контроля;ОГМ\r\n8;;Бюро;Цех 9\r\n")
        << QStringList{"Строка 3: Введите краткое наименование отдела.", "Строка 3: «Цех»: нет в справочнике «Цех 9»"};
}

// A bad row keeps every row out, the good ones included.
void BookListTest::importRefusesBadRows() {
    QFETCH(int, code);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, problems);
    Fixture f;
    // f.department() is called before the count, so whatever it stores is included in rows.
    f.department();
    const int rows = f.db.count(book(code).table);
    BookList list(f.services, book(code));
    QList<core::ImportPlan> plans;
    list.setImportPreview([&plans](const core::ImportTarget&, const core::ImportPlan& p) {
        plans << p;
        return true;
    });
    QTemporaryDir dir;
    // importCsv() returns 0 loaded rows, yet the preview still runs once with the plan's problems.
    // The table count is unchanged afterwards.
    QCOMPARE(list.importCsv(writeFile(dir, "bad.csv", bytes)), 0);
    QCOMPARE(plans.size(), 1);
    QCOMPARE(plans[0].problemLines(), problems);
    QCOMPARE(f.db.count(book(code).table), rows);
}
