// The login against a real embedded database.

#include "access/Login.h"
#include "app/PasswordHash.h"
#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/SessionState.h"
#include "app/Settings.h"
#include "db/Database.h"
#include "support/DbFixture.h"
#include "support/FixedClock.h"

#include <QtTest>

#include <optional>

using app::testing::Message;
using users::Login;
using users::LoginOutcome;

namespace {

// The login's moment, seconds included.
struct FixedClock : ::testing::FixedClock {
    // DATE_AUT in the log is compared with this exact value, so a log row must carry the clock's
    // time rather than the system's.
    FixedClock() { at = QDateTime(QDate(2004, 3, 5), QTime(9, 30, 15)); }
};

// Hashing is slow on purpose; the tests hash the same few passwords over and over.
QString hashOf(const QString& password) {
    // Lives for the whole test process and is shared by every Fixture and data row; keys are exact
    // text, so "SECRET" and "secret" are cached separately.
    static QHash<QString, QString> hashes;
    QString& hash = hashes[password];
    // A freshly inserted entry is empty, and that marks it as not hashed yet.
    if (hash.isEmpty()) hash = app::hashPassword(password);
    return hash;
}

// Each test builds its own Fixture, and services holds raw pointers to its members, so the Fixture
// must outlive every Login made from it. Members are built in declaration order, so f and its
// database exist before alternate opens on them.
struct Fixture {
    testing::DbFixture f;
    // A second transaction on the same database; after a login the tests check it is no longer
    // active, so the login has to finish whatever it starts on it.
    db::Transaction alternate{f.database};
    app::testing::ScriptedDialogs dialogs;
    app::Session session;
    FixedClock clock;
    app::Services services;
    // The built-in account used by x.login(); builtinAccountWithoutDatabase logs in with it by
    // typing "123".
    users::BuiltinAccount builtin{"SUPERADMIN", hashOf("123")};

    Fixture() {
        services.database = &f.database;
        services.dialogs = &dialogs;
        services.session = &session;
        services.clock = &clock;
        services.alternate = &alternate;
        // Stored the way the user administration stores them: upper case, hashed.
        addUser("IVANOV", "Secret", 2);
        addUser("ГОСТЬ", "пароль", 3);
        addUser("PETROV", "other", 2);
    }

    void addUser(const QString& name, const QString& password, int rights) {
        // Upper-cases before hashing and quotes the hash as an SQL literal: "Secret" becomes "'" +
        // hashOf("SECRET") + "'".
        addUser(name, QString("'%1'").arg(hashOf(password.toUpper())), QString::number(rights));
    }
    // Column values as SQL literals.
    void addUser(const QString& name, const QString& passwordSql, const QString& rightsSql) {
        // Static, so ids keep climbing across Fixtures: the first Fixture takes 11, 12 and 13, the
        // next starts at 14. Each id is still unique within one database.
        static int id = 10;
        // The rights and password texts go in verbatim, which lets callers pass literals such as
        // null or '' (see otherRights and refusalsCheckAPassword).
        f.exec(QString("insert into AUTHINFO (ID, NAME, TYPEA, PASSWORDA) "
                       "values (%1, '%2', %3, %4)")
                   .arg(++id)
                   .arg(name.toUpper(), rightsSql, passwordSql));
    }

    Login login() { return Login(services, builtin); }
};

// Which stored forms a login checked the password against, by name.
struct CheckLog {
    // Labels of the stored forms, in the order the login asked for them.
    QStringList checked;
    std::function<QString(const QString&)> nameOf;

    // The lambda captures this, so the CheckLog must outlive the Login it is handed to.
    users::PasswordCheck check() {
        return [this](const QString& password, const QString& stored) {
            checked << nameOf(stored);
            // Still runs the real verification, so logging never changes whether a password is
            // accepted.
            return app::verifyPassword(password, stored);
        };
    }
};

// Every refusal shows this one message, whatever the cause.
Message wrongCombination() {
    return Message(app::mkInformation, "Внимание!", "Не верная комбинация Логин/Пароль");
}

} // namespace

class AccessTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyFilter_data();
    void keyFilter();
    void databaseLogin_data();
    void databaseLogin();
    void otherRights_data();
    void otherRights();
    void builtinAccount_data();
    void builtinAccount();
    void builtinAccountWithoutDatabase();
    void builtinAccountIgnoresEnvironment();
    void refusalsCheckAPassword_data();
    void refusalsCheckAPassword();
    void refusalHashCostsAsMuch();
    void cancelling_data();
    void cancelling();
    void failedLogRowKeepsUser();
};

void AccessTest::keyFilter_data() {
    QTest::addColumn<QChar>("c");
    QTest::addColumn<bool>("taken");
    // Adds one data row per character with its expected answer.
    const auto row = [](const char* name, QChar c, bool taken) { QTest::newRow(name) << c << taken; };
    row("latin small", u'q', true);
    row("latin capital", u'Z', true);
    row("digit", u'7', true);
    row("blank", u' ', true);
    row("minus", u'-', true);
    row("underscore", u'_', true);
    row("backspace", u'\b', true);
    // U+0410..U+044F are the Cyrillic letters that Windows-1251 encodes as 192..255, the range the
    // filter accepts.
    row("cyrillic first (192)", QChar(0x0410), true);
    row("cyrillic last (255)", QChar(0x044F), true);
    // Yo is encoded at 184 and 168, outside 192..255, so it is refused like any other sign.
    row("yo small (184)", QChar(0x0451), false);
    row("yo capital (168)", QChar(0x0401), false);
    row("ukrainian yi", QChar(0x0457), false);
    row("dot", u'.', false);
    row("at", u'@', false);
    row("quote", u'\'', false);
    row("tab", u'\t', false);
    // Latin letters with accents are refused; only plain Latin is taken.
    row("latin accented", QChar(0x00E9), false);
}

void AccessTest::keyFilter() {
    QFETCH(QChar, c);
    QFETCH(bool, taken);
    QCOMPARE(users::isLoginCharacter(c), taken);
}

void AccessTest::databaseLogin_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("user"); // empty: refused
    QTest::addColumn<int>("rights");

    QTest::newRow("as stored") << "IVANOV"
                               << "SECRET"
                               << "IVANOV" << 2;
    // Accepted because the login upper-cases both fields before looking up the name and checking
    // the hash of "SECRET".
    QTest::newRow("lower case") << "ivanov"
                                << "secret"
                                << "IVANOV" << 2;
    QTest::newRow("mixed case") << "IvAnOv"
                                << "sEcReT"
                                << "IVANOV" << 2;
    QTest::newRow("cyrillic lower case") << "гость"
                                         << "пароль"
                                         << "ГОСТЬ" << 3;
    QTest::newRow("wrong password") << "ivanov"
                                    << "secre"
                                    << "" << 0;
    // A right password still fails when it belongs to another user.
    QTest::newRow("another user's password") << "petrov"
                                             << "secret"
                                             << "" << 0;
    QTest::newRow("unknown login") << "sidorov"
                                   << "secret"
                                   << "" << 0;
    // A user row with no stored password is never accepted, not even with an empty password.
    QTest::newRow("account without password") << "admin"
                                              << ""
                                              << "" << 0;
    QTest::newRow("both empty") << ""
                                << ""
                                << "" << 0;
    // Forty characters, longer than any stored name.
    QTest::newRow("login longer than any name") << QString(40, u'I') << "secret"
                                                << "" << 0;
}

void AccessTest::databaseLogin() {
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, user);
    QFETCH(int, rights);
    Fixture x;
    Login window = x.login();

    // apply returns whether the login was accepted; a refusal leaves the window open.
    const bool accepted = window.apply(login, password);

    QCOMPARE(accepted, !user.isEmpty());
    QCOMPARE(x.session.CurrentUserName, user);
    QCOMPARE(x.session.CurrentRights, rights);
    // On refusal the session stays empty with rights 0, one message is shown and no log row is
    // written.
    if (user.isEmpty()) {
        QCOMPARE(x.dialogs.messages, QList<Message>{wrongCombination()});
        QVERIFY(!window.finished()); // the window stays open for another try
        QCOMPARE(x.f.count("GR_AUT"), 0);
        return;
    }
    QVERIFY(x.dialogs.messages.isEmpty());
    QCOMPARE(window.outcome(), LoginOutcome::LoggedIn);
    QCOMPARE(x.f.count("GR_AUT"), 1);
    // The log row records the user, the stored level and the clock's moment.
    QCOMPARE(x.f.scalar("select AUTH_REC from GR_AUT").toString(), user);
    QCOMPARE(x.f.scalar("select ID_GR from GR_AUT").toInt(), rights);
    QCOMPARE(x.f.scalar("select DATE_AUT from GR_AUT").toDateTime(), x.clock.at);
    QVERIFY(!x.alternate.active());
}

void AccessTest::otherRights_data() {
    QTest::addColumn<QString>("typeA");   // as stored, an SQL literal
    QTest::addColumn<int>("rights");      // in the session
    QTest::addColumn<int>("laterCancel"); // a later login window cancelled

    // The typeA column holds the SQL literal written to TYPEA, rights the value expected in the
    // session, and laterCancel the outcome of cancelling a second window.
    QTest::newRow("NULL") << "null" << int(app::rightsOther) << int(LoginOutcome::Cancelled);
    // Still nobody: the program runs on until a login window is cancelled.
    QTest::newRow("0") << "0" << int(app::rightsNobody) << int(LoginOutcome::EndProgram);
    // An unknown level is passed through as 7, not mapped.
    QTest::newRow("unknown level") << "7" << 7 << int(LoginOutcome::Cancelled);
}

void AccessTest::otherRights() {
    QFETCH(QString, typeA);
    QFETCH(int, rights);
    QFETCH(int, laterCancel);
    Fixture x;
    // The stored hash is of "PASS", so typing "pass" only works because the login upper-cases it.
    x.addUser("SIDOROV", QString("'%1'").arg(hashOf("PASS")), typeA);

    Login first = x.login();
    QVERIFY(first.apply("sidorov", "pass"));

    // Logged in like a user: may change data, administers nothing.
    QCOMPARE(first.outcome(), LoginOutcome::LoggedIn);
    QCOMPARE(x.session.CurrentUserName, QString("SIDOROV"));
    QCOMPARE(x.session.CurrentRights, rights);
    // An unusual level counts as neither administrator nor guest, and checkChangeRights allows
    // changes without showing a message.
    QVERIFY(!app::isAdministrator(x.session));
    QVERIFY(!app::isGuest(x.session));
    QVERIFY(app::checkChangeRights(x.session, x.dialogs));
    QVERIFY(x.dialogs.messages.isEmpty());
    // The log keeps the level as it is stored.
    QCOMPARE(x.f.scalar("select ID_GR from GR_AUT"), x.f.scalar("select TYPEA from AUTHINFO where NAME = 'SIDOROV'"));

    // A later login window that is cancelled leaves him logged in, unless
    // his rights are still 0: then the program ends.
    Login again = x.login();
    // Cancelling ends the program only when the session's rights are still 0; otherwise the
    // earlier login stands.
    again.cancel();
    QCOMPARE(int(again.outcome()), laterCancel);
    QCOMPARE(x.session.CurrentUserName, QString("SIDOROV"));
    QCOMPARE(x.session.CurrentRights, rights);
}

void AccessTest::builtinAccount_data() {
    QTest::addColumn<QString>("configuredLogin");
    QTest::addColumn<QString>("configuredHash");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");

    // As the build stores it: the hash of the password in capitals.
    const QString hash = hashOf("SECRET-1");
    QTest::newRow("typed in lower case") << "SUPERADMIN" << hash << "superadmin"
                                         << "secret-1" << true;
    // The configured login and the typed one are compared without regard to case.
    QTest::newRow("configured in lower case") << "superadmin" << hash << "SuperAdmin"
                                              << "Secret-1" << true;
    QTest::newRow("wrong password") << "SUPERADMIN" << hash << "superadmin"
                                    << "secret-2" << false;
    QTest::newRow("another login") << "SUPERADMIN" << hash << "superadmi"
                                   << "secret-1" << false;
    // An empty configured hash never accepts anything, not even an empty password.
    QTest::newRow("login without a password") << "SUPERADMIN"
                                              << ""
                                              << "superadmin"
                                              << "" << false;
    // Even a hash that does verify the empty text is refused, so an empty password never passes
    // for the built-in account.
    QTest::newRow("hash of the empty password") << "SUPERADMIN" << hashOf("") << "superadmin"
                                                << "" << false;
    QTest::newRow("not configured, empty fields") << ""
                                                  << ""
                                                  << ""
                                                  << "" << false;
    QTest::newRow("password without a login") << "" << hash << ""
                                              << "secret-1" << false;
}

void AccessTest::builtinAccount() {
    QFETCH(QString, configuredLogin);
    QFETCH(QString, configuredHash);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    Fixture x;
    // With no users in the database, any acceptance must come from the built-in account.
    x.f.exec("delete from AUTHINFO"); // works without any user in the database
    app::Settings settings;
    settings.builtinAdminLogin = configuredLogin;
    settings.builtinAdminPasswordHash = configuredHash;
    Login window(x.services, users::BuiltinAccount::fromSettings(settings));

    QCOMPARE(window.apply(login, password), accepted);

    // The built-in account always gets rights 1 under the name "Admin", whatever login is
    // configured.
    QCOMPARE(x.session.CurrentRights, accepted ? 1 : 0);
    QCOMPARE(x.session.CurrentUserName, accepted ? QString("Admin") : QString());
    QCOMPARE(x.dialogs.messages.isEmpty(), accepted);
    // Logged like any other login.
    QCOMPARE(x.f.count("GR_AUT"), accepted ? 1 : 0);
    if (accepted) {
        QCOMPARE(x.f.scalar("select AUTH_REC from GR_AUT").toString(), QString("Admin"));
        QCOMPARE(x.f.scalar("select ID_GR from GR_AUT").toInt(), 1);
        QCOMPARE(x.f.scalar("select DATE_AUT from GR_AUT").toDateTime(), x.clock.at);
        QVERIFY(!x.alternate.active());
    }
}

void AccessTest::builtinAccountWithoutDatabase() {
    Fixture x;
    // Without the alternate transaction the built-in account still logs in.
    x.services.alternate = nullptr;

    // A fresh Login per try; "124" is refused and leaves rights at 0.
    QVERIFY(!x.login().apply("superadmin", "124"));
    QCOMPARE(x.session.CurrentRights, 0);

    Login window = x.login();
    QVERIFY(window.apply("superadmin", "123"));
    QCOMPARE(window.outcome(), LoginOutcome::LoggedIn);
    QCOMPARE(x.session.CurrentRights, 1);
    QCOMPARE(x.session.CurrentUserName, QString("Admin"));
}

void AccessTest::builtinAccountIgnoresEnvironment() {
    const QList<QByteArray> names = {"PC_BUILTIN_ADMIN_LOGIN", "PC_BUILTIN_ADMIN_PASSWORD",
                                     "PC_BUILTIN_ADMIN_PASSWORD_HASH"};
    // Keeps whether each variable was set, not just its value, so unset ones are unset again.
    QList<std::optional<QByteArray>> saved;
    for (const QByteArray& n : names)
        saved << (qEnvironmentVariableIsSet(n) ? std::optional(qgetenv(n)) : std::nullopt);
    // The guard restores the environment even when a failed check returns early.
    const auto restore = qScopeGuard([&] {
        for (qsizetype i = 0; i < names.size(); ++i) saved[i] ? qputenv(names[i], *saved[i]) : qunsetenv(names[i]);
    });
    qputenv("PC_BUILTIN_ADMIN_LOGIN", "INTRUDER");
    qputenv("PC_BUILTIN_ADMIN_PASSWORD", "42");
    qputenv("PC_BUILTIN_ADMIN_PASSWORD_HASH", hashOf("42").toLatin1());

    // The built-in account's settings must come from the build, never from these variables.
    const app::Settings built = app::Settings::built();
    const app::Settings settings = app::Settings::fromEnvironment();
    QCOMPARE(settings.builtinAdminLogin, built.builtinAdminLogin);
    QCOMPARE(settings.builtinAdminPasswordHash, built.builtinAdminPasswordHash);

    Fixture x;
    Login window(x.services, users::BuiltinAccount::fromSettings(settings));
    // The login from the environment is refused like any unknown one.
    QVERIFY(!window.apply("intruder", "42"));
    QCOMPARE(x.session.CurrentRights, 0);
    QCOMPARE(x.dialogs.messages, QList<Message>{wrongCombination()});
}

void AccessTest::refusalsCheckAPassword_data() {
    QTest::addColumn<bool>("builtin"); // a built-in account SUPERADMIN / 123
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("checked"); // the stored forms checked, in order

    // Adds one data row per case, with the stored forms expected to be checked.
    const auto row = [](const char* name, bool builtin, const QString& login, const QString& password,
                        const QStringList& checked) { QTest::newRow(name) << builtin << login << password << checked; };
    // A wrong password is checked against the user's hash; every other
    // refusal must cost as much.
    row("wrong password", false, "ivanov", "wrong", {"IVANOV"});
    // An unknown login is checked against refusalHash, so it takes as long as a wrong password.
    row("unknown login", false, "sidorov", "wrong", {"refusal"});
    row("user without a password", false, "admin", "", {"refusal"});
    row("user with an empty stored text", false, "empty", "", {"refusal"});
    row("login longer than any name", false, QString(40, u'I'), "wrong", {"refusal"});
    row("empty login", false, "", "", {"refusal"});
    // With a built-in account, every login is checked against it or its stand-in too.
    row("wrong password, built-in account", true, "ivanov", "wrong", {"refusal", "IVANOV"});
    row("unknown login, built-in account", true, "sidorov", "wrong", {"refusal", "refusal"});
    // The built-in hash is checked and, as SUPERADMIN has no row, the database side checks
    // refusalHash.
    row("built-in login, wrong password", true, "superadmin", "124", {"built-in", "refusal"});
    row("built-in login, empty password", true, "superadmin", "", {"built-in", "refusal"});
}

void AccessTest::refusalsCheckAPassword() {
    QFETCH(bool, builtin);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QStringList, checked);
    Fixture x;
    // A row whose stored password text is empty.
    x.addUser("EMPTY", "''", "2");
    // Maps each known stored form to a label; unknown ones become "?" plus the text, so an
    // unexpected check shows up in the comparison.
    QHash<QString, QString> names = {{app::refusalHash(), "refusal"}, {x.builtin.passwordHash, "built-in"}};
    for (const QString user : {"IVANOV", "PETROV", "ГОСТЬ"})
        names[x.f.scalar("select PASSWORDA from AUTHINFO where NAME = '" + user + "'").toString()] = user;
    CheckLog log;
    log.nameOf = [&](const QString& stored) { return names.value(stored, "?" + stored); };
    // The third argument replaces the password check; an empty BuiltinAccount stands for no
    // built-in account.
    Login window(x.services, builtin ? x.builtin : users::BuiltinAccount{}, log.check());

    QVERIFY(!window.apply(login, password));

    QCOMPARE(log.checked, checked);
    QCOMPARE(x.dialogs.messages, QList<Message>{wrongCombination()});
    QCOMPARE(x.session.CurrentRights, 0);
}

void AccessTest::refusalHashCostsAsMuch() {
    const QString& refusal = app::refusalHash();
    // The same address on both calls shows that one static instance is returned.
    QCOMPARE(&app::refusalHash(), &refusal); // made once
    const QString stored = hashOf("SECRET");
    // "$argon2id$v=19$m=65536,t=2,p=1$salt$hash": everything before the salt sets the cost.
    const auto cost = [](const QString& hash) { return hash.section(u'$', 0, 3); };
    QVERIFY2(cost(refusal).startsWith("$argon2"), qPrintable(refusal));
    QCOMPARE(cost(refusal), cost(stored));
    // No typed text verifies against refusalHash, not even the hash's own text.
    for (const QString& typed : {QString(), QString("SECRET"), QString(" "), refusal})
        QVERIFY(!app::verifyPassword(typed, refusal));
}

void AccessTest::cancelling_data() {
    QTest::addColumn<QString>("before"); // logged-in user before the window, empty: nobody
    QTest::addColumn<int>("rightsBefore");
    QTest::addColumn<int>("outcome");

    // With nobody logged in before, cancelling ends the program.
    QTest::newRow("first login") << "" << 0 << int(LoginOutcome::EndProgram);
    QTest::newRow("re-login of a user") << "IVANOV" << 2 << int(LoginOutcome::Cancelled);
    QTest::newRow("re-login of a guest") << "ГОСТЬ" << 3 << int(LoginOutcome::Cancelled);
    // rightsOther is nonzero, so cancelling only closes the window.
    QTest::newRow("re-login of a user without a rights level")
        << "SIDOROV" << int(app::rightsOther) << int(LoginOutcome::Cancelled);
}

void AccessTest::cancelling() {
    QFETCH(QString, before);
    QFETCH(int, rightsBefore);
    QFETCH(int, outcome);
    Fixture x;
    // Presets the session as if an earlier login had taken place.
    x.session.CurrentUserName = before;
    x.session.CurrentRights = rightsBefore;
    Login window = x.login();

    QVERIFY(!window.apply("petrov", "wrong")); // a failed try does not count as a login
    window.cancel();

    QCOMPARE(int(window.outcome()), outcome);
    QCOMPARE(x.session.CurrentUserName, before);
    QCOMPARE(x.session.CurrentRights, rightsBefore);
    // Neither the failed try nor the cancel writes a log row.
    QCOMPARE(x.f.count("GR_AUT"), 0);
}

void AccessTest::failedLogRowKeepsUser() {
    Fixture x;
    // Without GR_AUT the log insert fails while the password is right.
    x.f.exec("drop table GR_AUT");
    Login window = x.login();

    // apply reports false because the log row could not be written.
    QVERIFY(!window.apply("ivanov", "secret"));

    // Reported, window open, yet the user is known: cancelling keeps him.
    QCOMPARE(x.dialogs.messages.size(), 1);
    QCOMPARE(x.dialogs.last().kind, int(app::mkError));
    QCOMPARE(x.dialogs.last().caption, QString("Ошибка"));
    // The error text names the table that failed.
    QVERIFY2(x.dialogs.last().text.contains("GR_AUT", Qt::CaseInsensitive), qPrintable(x.dialogs.last().text));
    QVERIFY(!x.alternate.active());
    // The user is set in the session even though apply returned false.
    QCOMPARE(x.session.CurrentUserName, QString("IVANOV"));
    window.cancel();
    QCOMPARE(window.outcome(), LoginOutcome::Cancelled);
    // Rights 2 are nonzero, so cancelling yields Cancelled and keeps them.
    QCOMPARE(x.session.CurrentRights, 2);
}

QTEST_GUILESS_MAIN(AccessTest)
#include "tst_access.moc"
