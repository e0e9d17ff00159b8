// The password change on the embedded database, and the way a new user
// gets from the administrator's editor to a password of his own.

#include "support/TestMain.h"
#include "UsersFixture.h"

#include "access/PasswordChange.h"
#include "access/UserEdit.h"

#include <QtTest>

using namespace users_test;
using users::PasswordChange;
using users::UserEdit;

namespace {

const Message kWrongCurrent(app::mkWarning, "Внимание!", "Текущий пароль введён не верно !");
const Message kMismatch(app::mkWarning, "Внимание!", "Новый пароль и подтверждение не совпадают !");
const Message kUpdateFailed(app::mkWarning, "Внимание!", "Не возможно обновить данные !");

} // namespace

class PasswordChangeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyFilters_data();
    void keyFilters();
    void changesOwnPassword();
    void refusals_data();
    void refusals();
    void builtinAdministratorCannotChange();
    void storeFailureClosesWindow();
    void lostConnection();
    void newUserChangesOwnPassword();
};

void PasswordChangeTest::keyFilters_data() {
    QTest::addColumn<QChar>("c");
    QTest::addColumn<bool>("changeFields"); // the three fields of the password change
    QTest::addColumn<bool>("editorField");  // the user editor's password
    const auto row = [](const char* name, QChar c, bool change, bool editor) {
        QTest::newRow(name) << c << change << editor;
    };
    row("latin", u'q', true, true);
    row("digit", u'0', true, true);
    row("minus", u'-', true, true);
    row("underscore", u'_', true, true);
    row("backspace", u'\b', true, true);
    row("cyrillic first (192)", QChar(0x0410), true, true);
    row("cyrillic last (255)", QChar(0x044F), true, true);
    row("blank", u' ', true, false);
    row("yo (184)", QChar(0x0451), false, false);
    row("dot", u'.', false, false);
    row("asterisk", u'*', false, false);
    row("tab", u'\t', false, false);
}

void PasswordChangeTest::keyFilters() {
    QFETCH(QChar, c);
    QFETCH(bool, changeFields);
    QFETCH(bool, editorField);
    QCOMPARE(users::isLoginCharacter(c), changeFields);
    QCOMPARE(users::isPasswordCharacter(c), editorField);
}

void PasswordChangeTest::changesOwnPassword() {
    Fixture f(app::rightsUser, "IVANOV");
    const QString before = f.storedHash("IVANOV");
    PasswordChange change(f.services);

    QVERIFY(change.apply("secret", "Nov-1я", "Nov-1я"));

    QCOMPARE(f.dialogs.messages, QList<Message>());
    QVERIFY(change.finished());
    QVERIFY(change.changed());
    const QString after = f.storedHash("IVANOV");
    QVERIFY(after != before);
    QVERIFY(after.startsWith("$argon2id$"));
    QVERIFY(!after.contains("NOV-1Я"));
    // Stored in capitals, as the login checks it.
    QVERIFY(app::verifyPassword("NOV-1Я", after));
    QVERIFY(!app::verifyPassword("SECRET", after));
    QVERIFY(!f.alternate.active());
    // The other users keep theirs.
    QCOMPARE(f.storedHash("BORISOV"), hashOf("BORIS"));
}

void PasswordChangeTest::refusals_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<Message>("message");

    QTest::newRow("wrong current") << "secre"
                                   << "new"
                                   << "new" << kWrongCurrent;
    QTest::newRow("another user's password") << "boris"
                                             << "new"
                                             << "new" << kWrongCurrent;
    QTest::newRow("empty current") << ""
                                   << "new"
                                   << "new" << kWrongCurrent;
    QTest::newRow("confirmation differs in case only") << "secret"
                                                       << "New"
                                                       << "new" << kMismatch;
    QTest::newRow("confirmation differs") << "secret"
                                          << "new1"
                                          << "new2" << kMismatch;
    // The current password is checked first.
    QTest::newRow("both wrong") << "secre"
                                << "new1"
                                << "new2" << kWrongCurrent;
}

void PasswordChangeTest::refusals() {
    QFETCH(QString, current);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(Message, message);
    Fixture f(app::rightsUser, "IVANOV");
    PasswordChange change(f.services);

    QVERIFY(!change.apply(current, newPassword, confirmation));

    QCOMPARE(f.dialogs.messages, QList<Message>{message});
    QVERIFY(!change.finished()); // the window stays open for another try
    QCOMPARE(f.storedHash("IVANOV"), hashOf("SECRET"));
    // No snapshot is left behind for the next login to read from.
    QVERIFY(!f.alternate.active());

    // Corrected, it goes through.
    f.dialogs.clear();
    QVERIFY(change.apply("secret", "new", "new"));
    QVERIFY(change.changed());
    QVERIFY(app::verifyPassword("NEW", f.storedHash("IVANOV")));
}

void PasswordChangeTest::builtinAdministratorCannotChange() {
    // The built-in account's session name is "Admin"; the stored login is
    // "ADMIN", and even with a password it is not the built-in account's.
    Fixture f(app::rightsAdministrator, users::builtinUserName());
    f.db.exec("update AUTHINFO set PASSWORDA = '" + hashOf("123") + "' where ID = 1");
    PasswordChange change(f.services);

    QVERIFY(change.mayOpen());
    QVERIFY(!change.apply("123", "new", "new"));

    QCOMPARE(f.dialogs.messages, QList<Message>{kWrongCurrent});
    QCOMPARE(f.storedHash("ADMIN"), hashOf("123"));
}

void PasswordChangeTest::storeFailureClosesWindow() {
    Fixture f(app::rightsUser, "IVANOV");
    // Another workstation holds the row: "nowait" refuses the update at once.
    db::Transaction other(f.db.database);
    db::Query hold(other, "update AUTHINFO set FULLNAME = 'x' where NAME = 'IVANOV'");
    hold.exec();
    PasswordChange change(f.services);

    QVERIFY(change.apply("secret", "new", "new"));

    QCOMPARE(f.dialogs.messages, QList<Message>{kUpdateFailed});
    QVERIFY(change.finished());
    QVERIFY(!change.changed());
    QVERIFY(!f.alternate.active());
    other.rollback();
    QCOMPARE(f.storedHash("IVANOV"), hashOf("SECRET"));
}

// The server has ended the attachment: told as every window tells it, and
// the window stays for the user to close.
void PasswordChangeTest::lostConnection() {
    Fixture f(app::rightsUser, "IVANOV");
    testing::cutConnection(f.db.database, f.db.path);
    PasswordChange change(f.services);

    QVERIFY(!change.apply("secret", "new", "new"));

    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.last(),
             Message(app::mkError, "Ошибка", "Нет связи с базой данных. Закройте окно и запустите программу заново."));
    QCOMPARE(f.dialogs.last().details.size(), 1);
    QVERIFY(!change.changed());
}

// The administrator adds a user with rights "user"; the user logs in,
// changes his password and logs in again with the new one only.
void PasswordChangeTest::newUserChangesOwnPassword() {
    Fixture f(app::rightsAdministrator, users::builtinUserName());
    db::Transaction listTx(f.db.database);
    UserEdit editor(f.services, listTx);
    QVERIFY(editor.openNew());
    editor.setText(UserEdit::Login, "kuznecov");
    editor.setText(UserEdit::FullName, "Кузнецов Константин");
    editor.setRights(app::rightsUser);
    editor.setText(UserEdit::Password, "start1");
    QCOMPARE(editor.save(), UserEdit::SaveResult::Saved);

    QVERIFY(f.logIn("Kuznecov", "Start1"));
    QCOMPARE(f.session.CurrentUserName, QString("KUZNECOV"));
    QCOMPARE(f.session.CurrentRights, int(app::rightsUser));

    PasswordChange change(f.services);
    QVERIFY(change.mayOpen());
    QVERIFY(change.apply("start1", "second2", "second2"));
    QVERIFY(change.changed());

    QVERIFY(!f.logIn("kuznecov", "start1"));
    QVERIFY(f.logIn("kuznecov", "SECOND2"));
    QCOMPARE(f.session.CurrentUserName, QString("KUZNECOV"));
    QCOMPARE(f.db.count("GR_AUT", "AUTH_REC = 'KUZNECOV'"), 2);
}

PC_TEST_MAIN_ENDING_ATTACHMENTS(PasswordChangeTest)
#include "tst_users_password.moc"
