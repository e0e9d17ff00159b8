// The user administration (list and editor) on the embedded database.

#include "UsersFixture.h"

#include "access/UserEdit.h"
#include "access/UserList.h"

#include <QtTest>

using namespace users_test;
using users::UserEdit;
using users::UserList;
using Result = UserEdit::SaveResult;

namespace {

// Expected dialogs, compared word for word, double spaces and letters included.
const Message kLoginTaken(app::mkInformation, "Внимание!", "Один из пользователей имеет такой ЛОГИН.");
const Message kNumberTaken(app::mkError, "Ошибка!", "C таким номером уже введен пользователь.");
const Message kSaveError(app::mkError, "Ошибка!", "Ошибка сохранения");
const Message kConfirmDelete(app::mkConfirmation, "Внимание!", "Вы действительно хотите удалить запись?");
const Message kSaveQuestion(app::mkConfirmation, "", "Сохранить запись?");

QStringList logins(UserList& list) {
    QStringList names;
    // Column 1 of each grid row holds the login.
    for (const QStringList& row : grid(list)) names << row[1];
    return names;
}

// Moves the list to the user; fails the test when he is not listed.
void moveTo(UserList& list, const QString& login) {
    // Compares the NAME field row by row and selects the first match.
    for (int r = 0; r < list.rowCount(); ++r)
        if (list.rows().at(r).text(u"NAME") == login) {
            list.setCurrentRow(r);
            return;
        }
    QFAIL(qPrintable(login + " is not listed"));
}

// Types a complete new user into an editor.
void fillNew(UserEdit& e, const QString& login, int rights = app::rightsUser) {
    e.setText(UserEdit::Login, login);
    e.setText(UserEdit::FullName, "Новиков Николай");
    e.setText(UserEdit::Description, "склад");
    e.setRights(rights);
}

} // namespace

class UserAdministrationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listShowsUsersWithoutPasswords();
    void orders_data();
    void orders();
    void addsUser();
    void editorFields_data();
    void editorFields();
    void requiredFields_data();
    void requiredFields();
    void saveErrors_data();
    void saveErrors();
    void takenLoginKeepsEditorOpen();
    void storedPasswordKeptWhenFieldEmpty();
    void builtinRowKeepsLoginAndRights();
    void administratorNotDeleted();
    void deletes_data();
    void deletes();
    void deleteFailure();
    void print();
};

void UserAdministrationTest::listShowsUsersWithoutPasswords() {
    Fixture f;
    UserList list(f.services);
    QVERIFY(list.open());

    QCOMPARE(f.dialogs.messages, QList<Message>());
    // By login; SIDOROV's level has no name, so the inner join leaves him out.
    QCOMPARE(grid(list), (QList<QStringList>{
                             {"1", "ADMIN", "Администратор", "Администратор", "Учётная запись администратора"},
                             {"102", "BORISOV", "Аверин Борис", "Пользователь", ""},
                             {"101", "IVANOV", "Иванов Иван", "Гость", ""},
                         }));
    QCOMPARE(list.sortItems()[list.sortOrder()], QString("по логину"));
    QCOMPARE(list.currentRow(), 0);
    // The status text counts from 1: row 0 reads "1 of 3".
    QCOMPARE(list.statusText(), QString("Запись 1 из 3"));
    // Not even a hash reaches the grid or a printout.
    QCOMPARE(list.rows().columns()->indexOf(u"PASSWORDA"), -1);
    for (const QString& value : allValues(list)) QVERIFY2(!value.contains("$argon2"), qPrintable(value));
}

void UserAdministrationTest::orders_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("logins");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");

    // Typed text searches the current order's column: "102" in number order lands on BORISOV.
    QTest::newRow("by number") << 0 << "по номеру учета" << QStringList{"ADMIN", "IVANOV", "BORISOV"} << "102"
                               << "BORISOV";
    QTest::newRow("by login") << 1 << "по логину" << QStringList{"ADMIN", "BORISOV", "IVANOV"} << "iv"
                              << "IVANOV";
    QTest::newRow("by full name") << 2 << "по полному имени" << QStringList{"BORISOV", "ADMIN", "IVANOV"} << "ад"
                                  << "ADMIN";
    QTest::newRow("by rights") << 3 << "по правам доступа" << QStringList{"ADMIN", "BORISOV", "IVANOV"} << "3"
                               << "IVANOV";
}

void UserAdministrationTest::orders() {
    QFETCH(int, order);
    QFETCH(QString, item);
    QFETCH(QStringList, logins);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    Fixture f;
    UserList list(f.services);
    QVERIFY(list.open());
    moveTo(list, "IVANOV");
    // A pending search text that changing the order must clear.
    list.typeKey(u'x'); // a search text the new order clears

    list.setSortOrder(order);

    QCOMPARE(list.sortItems()[list.sortOrder()], item);
    QCOMPARE(::logins(list), logins);
    QCOMPARE(currentText(list, "NAME"), QString("IVANOV")); // the list stays on its user
    QCOMPARE(list.searchText(), QString());
    // Each key must be accepted by the incremental search.
    for (const QChar c : typed) QVERIFY(list.typeKey(c));
    QCOMPARE(list.searchText(), typed);
    QCOMPARE(currentText(list, "NAME"), found);
    QCOMPARE(f.dialogs.messages, QList<Message>());
}

void UserAdministrationTest::addsUser() {
    Fixture f;
    UserList list(f.services);
    QVERIFY(list.open());
    // addNew hands the editor to this runner and takes its return as the editor's result; mrCancel
    // when saving fails.
    list.setEditorRunner([&](UserEdit& e) {
        fillNew(e, "Новиков");
        e.setText(UserEdit::Password, "pass-1");
        if (e.save() != Result::Saved) return int(app::mrCancel);
        e.exit();
        return e.result();
    });

    list.addNew();

    QCOMPARE(f.dialogs.messages, QList<Message>());
    // The login is stored in capitals, and the list moves to it.
    QCOMPARE(currentText(list, "NAME"), QString("НОВИКОВ")); // the list returns to the new user
    const int id = currentText(list, "ID").toInt();
    // Id 1 belongs to ADMIN, so a new user gets a higher one.
    QVERIFY(id > 1);
    QCOMPARE(f.db.scalar(QString("select NAME || '|' || TYPEA || '|' || FULLNAME || '|' || DESCRIPTION"
                                 " from AUTHINFO where ID = %1")
                             .arg(id))
                 .toString(),
             QString("НОВИКОВ|2|Новиков Николай|склад"));
    const QString hash = f.storedHash("НОВИКОВ");
    QVERIFY(app::verifyPassword("PASS-1", hash));
    // The stored text is a hash and does not contain the upper-cased password.
    QVERIFY(!hash.contains("PASS-1"));
}

void UserAdministrationTest::editorFields_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("login in capitals") << int(UserEdit::Login) << "ivanov-я_2"
                                       << "IVANOV-Я_2";
    // The same filter as the login window: "." and "@" are dropped.
    QTest::newRow("login drops what cannot be typed at login") << int(UserEdit::Login) << "i.van@ov"
                                                               << "IVANOV";
    // Forty letters are cut to 31 and upper-cased.
    QTest::newRow("login cut to 31") << int(UserEdit::Login) << QString(40, u'a') << QString(31, u'A');
    // The blank is dropped and the rest upper-cased.
    QTest::newRow("password in capitals, no blank") << int(UserEdit::Password) << "pa ss-я"
                                                    << "PASS-Я";
    QTest::newRow("full name as typed, cut to 55") << int(UserEdit::FullName) << QString(60, u'ж') << QString(55, u'ж');
}

void UserAdministrationTest::editorFields() {
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Fixture f;
    // The editor works inside a transaction the test owns.
    db::Transaction tx(f.db.database);
    UserEdit e(f.services, tx);
    QVERIFY(e.openNew());

    e.setText(UserEdit::Field(field), typed);

    QCOMPARE(e.text(UserEdit::Field(field)), shown);
}

void UserAdministrationTest::requiredFields_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<int>("rights");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("focus");

    // The login is checked first, so with every field empty the warning is about the login.
    QTest::newRow("nothing") << ""
                             << "" << 0 << "Введите логин." << int(UserEdit::Login);
    QTest::newRow("no login") << ""
                              << "Новиков" << 2 << "Введите логин." << int(UserEdit::Login);
    QTest::newRow("no full name") << "NOVIKOV"
                                  << "" << 0 << "Введите полное имя пользователя." << int(UserEdit::FullName);
    QTest::newRow("blank full name") << "NOVIKOV"
                                     << "   " << 2 << "Введите полное имя пользователя." << int(UserEdit::FullName);
    // The expected text keeps its double blank and the blank before the period exactly.
    QTest::newRow("no rights") << "NOVIKOV"
                               << "Новиков" << 0 << "Введите  права пользования ." << int(UserEdit::Rights);
}

void UserAdministrationTest::requiredFields() {
    QFETCH(QString, login);
    QFETCH(QString, fullName);
    QFETCH(int, rights);
    QFETCH(QString, warning);
    QFETCH(int, focus);
    Fixture f;
    db::Transaction tx(f.db.database);
    UserEdit e(f.services, tx);
    QVERIFY(e.openNew());
    e.setText(UserEdit::Login, login);
    e.setText(UserEdit::FullName, fullName);
    // Rights 0 means the level is left unset.
    if (rights) e.setRights(rights);

    QCOMPARE(e.save(), Result::Incomplete);

    QCOMPARE(f.dialogs.messages, QList<Message>{Message(app::mkWarning, "Внимание!", warning)});
    QCOMPARE(e.focusField(), focus);
    QCOMPARE(int(e.state()), int(UserEdit::State::Insert));
    // Still four rows: nothing was inserted.
    QCOMPARE(f.db.count("AUTHINFO"), 4);
}

void UserAdministrationTest::saveErrors_data() {
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<Message>("message");
    QTest::addColumn<int>("after");        // UserEdit::State
    QTest::addColumn<QString>("fullName"); // shown after the refusal

    // A taken login is the user's to correct: the row stays as typed.
    QTest::newRow("login taken") << "login" << kLoginTaken << int(UserEdit::State::Insert) << "Новиков Николай";
    // A new row has nothing stored to show again; it stays as typed.
    QTest::newRow("number taken") << "number" << kNumberTaken << int(UserEdit::State::Insert) << "Новиков Николай";
    // A change refused otherwise shows the row as stored again.
    QTest::newRow("row held elsewhere") << "lock" << kSaveError << int(UserEdit::State::Browse) << "Иванов Иван";
}

void UserAdministrationTest::saveErrors() {
    QFETCH(QString, refusal);
    QFETCH(Message, message);
    QFETCH(int, after);
    QFETCH(QString, fullName);
    Fixture f;
    db::Transaction tx(f.db.database);
    // A second transaction that can hold a lock on a row.
    db::Transaction other(f.db.database);
    UserEdit e(f.services, tx);
    if (refusal == "lock") {
        // Updating ID 101 without committing keeps it locked against the editor's save.
        db::Query hold(other, "update AUTHINFO set DESCRIPTION = 'x' where ID = 101");
        hold.exec();
        QVERIFY(e.openChange(101));
        e.setText(UserEdit::FullName, "Новиков Николай");
    } else {
        if (refusal == "number") // the next key is BORISOV's
            f.db.exec("SET GENERATOR SEQ_ADMIN TO 101");
        QVERIFY(e.openNew());
        fillNew(e, refusal == "login" ? "ivanov" : "NOVIKOV");
    }

    QVERIFY(e.save() != Result::Saved);

    QCOMPARE(f.dialogs.messages, QList<Message>{message});
    QVERIFY(!e.isFinished());
    QCOMPARE(int(e.state()), after);
    QCOMPARE(e.text(UserEdit::FullName), fullName);
    // Rolling back releases the lock; afterwards nothing is stored and IVANOV's full name is
    // unchanged.
    other.rollback();
    QCOMPARE(f.db.count("AUTHINFO"), 4);
    QCOMPARE(f.db.scalar("select FULLNAME from AUTHINFO where ID = 101").toString(), QString("Иванов Иван"));
}

void UserAdministrationTest::takenLoginKeepsEditorOpen() {
    Fixture f;
    UserList list(f.services);
    QVERIFY(list.open());
    list.setEditorRunner([&](UserEdit& e) {
        fillNew(e, "borisov");
        // Saved, and by leaving with "Да": either way the editor stays open.
        [&] { QCOMPARE(e.save(), Result::Kept); }();
        // Queues "Да" for the save question asked on exit.
        f.dialogs.answer(app::mrYes);
        e.exit();
        [&] { QVERIFY(!e.isFinished()); }();
        e.setText(UserEdit::Login, "borisova");
        f.dialogs.answer(app::mrYes);
        e.exit();
        // Saved as BORISOVA on the second exit, so the editor finishes with its own result.
        return e.isFinished() ? e.result() : int(app::mrCancel);
    });

    list.addNew();

    // Each save attempt shows the taken-login message, and each exit asks to save.
    QCOMPARE(f.dialogs.messages, (QList<Message>{kLoginTaken, kSaveQuestion, kLoginTaken, kSaveQuestion}));
    QCOMPARE(currentText(list, "NAME"), QString("BORISOVA"));
    // Both BORISOV and the new BORISOVA are stored.
    QCOMPARE(f.db.count("AUTHINFO", "NAME starting with 'BORISOV'"), 2);
}

void UserAdministrationTest::storedPasswordKeptWhenFieldEmpty() {
    Fixture f;
    db::Transaction tx(f.db.database);
    UserEdit e(f.services, tx);
    QVERIFY(e.openChange(101));
    // The stored hash is never shown in the field.
    QCOMPARE(e.text(UserEdit::Password), QString()); // never shown

    e.setText(UserEdit::Description, "отпуск");
    QCOMPARE(e.save(), Result::Saved);
    // With the field empty, the stored hash of "SECRET" is left as it was.
    QCOMPARE(f.storedHash("IVANOV"), hashOf("SECRET"));
    QCOMPARE(e.text(UserEdit::Password), QString());

    // Typed, it replaces the stored one.
    e.setText(UserEdit::Password, "neu");
    QCOMPARE(e.save(), Result::Saved);
    // The typed password is upper-cased and hashed before storing.
    QVERIFY(app::verifyPassword("NEU", f.storedHash("IVANOV")));
    QCOMPARE(e.text(UserEdit::Password), QString());

    // A user without a password keeps having none.
    QVERIFY(e.openChange(1));
    e.setText(UserEdit::Description, "нет пароля");
    QCOMPARE(e.save(), Result::Saved);
    // PASSWORDA stays NULL after the save.
    QVERIFY(f.db.scalar("select PASSWORDA from AUTHINFO where ID = 1").isNull());
    QCOMPARE(f.dialogs.messages, QList<Message>());
}

void UserAdministrationTest::builtinRowKeepsLoginAndRights() {
    Fixture f;
    db::Transaction tx(f.db.database);
    UserEdit e(f.services, tx);
    QVERIFY(e.openChange(1));
    QCOMPARE(e.caption(), QString("Изменить запись"));
    QVERIFY(!e.isEnabled(UserEdit::Login));
    QVERIFY(!e.isEnabled(UserEdit::Rights));
    QVERIFY(e.isEnabled(UserEdit::FullName));
    QVERIFY(e.isEnabled(UserEdit::Password));

    // Login and rights are disabled for row 1, so these changes are ignored and the editor stays
    // in Browse.
    e.setText(UserEdit::Login, "ROOT");
    e.setRights(app::rightsGuest);
    QCOMPARE(int(e.state()), int(UserEdit::State::Browse)); // nothing was taken
    e.setText(UserEdit::FullName, "Главный");
    QCOMPARE(e.save(), Result::Saved);
    // Concatenated columns: name ADMIN, level 1, then the new full name.
    QCOMPARE(f.db.scalar("select NAME || TYPEA || FULLNAME from AUTHINFO where ID = 1").toString(),
             QString("ADMIN1Главный"));

    // A new record enables login and rights again.
    e.create();
    QCOMPARE(e.caption(), QString("Ввод данных"));
    QVERIFY(e.isEnabled(UserEdit::Login));
    QVERIFY(e.isEnabled(UserEdit::Rights));
}

void UserAdministrationTest::administratorNotDeleted() {
    Fixture f;
    UserList list(f.services);
    QVERIFY(list.open());
    moveTo(list, "ADMIN");
    // The queued answer is never used: the administrator row is refused before any confirmation.
    f.dialogs.answer(app::mrYes);

    list.remove();

    QCOMPARE(f.dialogs.messages, QList<Message>{Message(app::mkInformation, "Внимание!",
                                                        "Учетную запись администратора не следует удалять!")});
    QCOMPARE(f.db.count("AUTHINFO", "ID = 1"), 1);
    QCOMPARE(list.rowCount(), 3);
}

void UserAdministrationTest::deletes_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("Да") << int(app::mrYes) << 0;
    QTest::newRow("Нет") << int(app::mrNo) << 1;
}

void UserAdministrationTest::deletes() {
    QFETCH(int, answer);
    QFETCH(int, left);
    Fixture f;
    UserList list(f.services);
    QVERIFY(list.open());
    moveTo(list, "IVANOV");
    // The answer given to the delete confirmation.
    f.dialogs.answer(answer);

    list.remove();

    QCOMPARE(f.dialogs.messages, QList<Message>{kConfirmDelete});
    QCOMPARE(f.db.count("AUTHINFO", "NAME = 'IVANOV'"), left);
    // With "Да" IVANOV is gone: two rows listed and three stored; with "Нет" all remain.
    QCOMPARE(list.rowCount(), 2 + left);
    QCOMPARE(f.db.count("AUTHINFO"), 3 + left);
}

void UserAdministrationTest::deleteFailure() {
    Fixture f;
    UserList list(f.services);
    QVERIFY(list.open());
    moveTo(list, "IVANOV");
    db::Transaction other(f.db.database);
    // Locks IVANOV's row in another transaction so the delete fails.
    db::Query hold(other, "update AUTHINFO set DESCRIPTION = 'x' where ID = 101");
    hold.exec();
    f.dialogs.answer(app::mrYes);

    list.remove();

    // The "a" after "уд" is Latin.
    QCOMPARE(f.dialogs.messages, (QList<Message>{kConfirmDelete, Message(app::mkError, "Ошибка!",
                                                                         "Ошибка уд"
                                                                         "a"
                                                                         "ления")}));
    other.rollback();
    QCOMPARE(f.db.count("AUTHINFO", "ID = 101"), 1);
    // After the failed delete the list stays on IVANOV.
    QCOMPARE(currentText(list, "NAME"), QString("IVANOV"));
}

void UserAdministrationTest::print() {
    Fixture f;
    UserList list(f.services);
    QVERIFY(list.open());

    list.print();
    // One print job: the form name, its caption and the list's rows.
    const QList<app::testing::RecordingPrinting::PrintedList> printed{
        {"TfmRegAdmin", "Администрирование", &list.rows()}};
    QCOMPARE(f.printing.lists, printed);
    QCOMPARE(f.dialogs.messages, QList<Message>());

    // Without a level of any name nobody is listed.
    f.db.exec("delete from USGROUP");
    QVERIFY(list.open());
    QCOMPARE(list.statusText(), QString("Нет записей"));
    list.print();
    // Nothing new is printed; a message is shown instead.
    QCOMPARE(f.printing.lists, printed);
    QCOMPARE(f.dialogs.messages,
             QList<Message>{Message(app::mkInformation, "Внимание!", "Нет данных для вывода на печать")});
}

QTEST_GUILESS_MAIN(UserAdministrationTest)
#include "tst_users_admin.moc"
