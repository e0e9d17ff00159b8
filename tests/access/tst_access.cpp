// The login against a real embedded database.

#include "access/Login.h"
#include "app/PasswordHash.h"
#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/Settings.h"
#include "db/Database.h"
#include "support/DbFixture.h"

#include <QtTest>

using app::testing::Message;
using users::Login;
using users::LoginOutcome;

namespace {

class FixedClock final : public app::Clock {
public:
    QDateTime at{QDate(2004, 3, 5), QTime(9, 30, 15)};
    QDateTime now() const override { return at; }
};

struct Fixture {
    testing::DbFixture f;
    db::Transaction alternate{f.database};
    app::testing::ScriptedDialogs dialogs;
    app::Session session;
    FixedClock clock;
    app::Services services;
    users::BuiltinAccount builtin{"SUPERADMIN", "123"};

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
        static int id = 10;
        // Hashing is slow on purpose; every fixture stores the same users.
        static QHash<QString, QString> hashes;
        QString& hash = hashes[password];
        if (hash.isEmpty())
            hash = app::hashPassword(password.toUpper());
        f.exec(QString("insert into AUTHINFO (ID, NAME, TYPEA, PASSWORDA) values (%1, '%2', %3, '%4')")
                   .arg(++id)
                   .arg(name.toUpper())
                   .arg(rights)
                   .arg(hash));
    }

    Login login() { return Login(services, builtin); }
};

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
    void builtinAccount_data();
    void builtinAccount();
    void cancelling_data();
    void cancelling();
    void failedLogRowKeepsUser();
};

void AccessTest::keyFilter_data() {
    QTest::addColumn<QChar>("c");
    QTest::addColumn<bool>("taken");
    const auto row = [](const char* name, QChar c, bool taken) { QTest::newRow(name) << c << taken; };
    row("latin small", u'q', true);
    row("latin capital", u'Z', true);
    row("digit", u'7', true);
    row("blank", u' ', true);
    row("minus", u'-', true);
    row("underscore", u'_', true);
    row("backspace", u'\b', true);
    row("cyrillic first (192)", QChar(0x0410), true);
    row("cyrillic last (255)", QChar(0x044F), true);
    row("yo small (184)", QChar(0x0451), false);
    row("yo capital (168)", QChar(0x0401), false);
    row("ukrainian yi", QChar(0x0457), false);
    row("dot", u'.', false);
    row("at", u'@', false);
    row("quote", u'\'', false);
    row("tab", u'\t', false);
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

    QTest::newRow("as stored") << "IVANOV" << "SECRET" << "IVANOV" << 2;
    QTest::newRow("lower case") << "ivanov" << "secret" << "IVANOV" << 2;
    QTest::newRow("mixed case") << "IvAnOv" << "sEcReT" << "IVANOV" << 2;
    QTest::newRow("cyrillic lower case") << "гость" << "пароль" << "ГОСТЬ" << 3;
    QTest::newRow("wrong password") << "ivanov" << "secre" << "" << 0;
    QTest::newRow("another user's password") << "petrov" << "secret" << "" << 0;
    QTest::newRow("unknown login") << "sidorov" << "secret" << "" << 0;
    QTest::newRow("account without password") << "admin" << "" << "" << 0;
    QTest::newRow("both empty") << "" << "" << "" << 0;
    QTest::newRow("login longer than any name") << QString(40, u'I') << "secret" << "" << 0;
}

void AccessTest::databaseLogin() {
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, user);
    QFETCH(int, rights);
    Fixture x;
    Login window = x.login();

    const bool accepted = window.apply(login, password);

    QCOMPARE(accepted, !user.isEmpty());
    QCOMPARE(x.session.CurrentUserName, user);
    QCOMPARE(x.session.CurrentRights, rights);
    if (user.isEmpty()) {
        QCOMPARE(x.dialogs.messages, QList<Message>{wrongCombination()});
        QVERIFY(!window.finished()); // the window stays open for another try
        QCOMPARE(x.f.count("GR_AUT"), 0);
        return;
    }
    QVERIFY(x.dialogs.messages.isEmpty());
    QCOMPARE(window.outcome(), LoginOutcome::LoggedIn);
    QCOMPARE(x.f.count("GR_AUT"), 1);
    QCOMPARE(x.f.scalar("select AUTH_REC from GR_AUT").toString(), user);
    QCOMPARE(x.f.scalar("select ID_GR from GR_AUT").toInt(), rights);
    QCOMPARE(x.f.scalar("select DATE_AUT from GR_AUT").toDateTime(), x.clock.at);
    QVERIFY(!x.alternate.active());
}

void AccessTest::builtinAccount_data() {
    QTest::addColumn<QString>("configuredLogin");
    QTest::addColumn<QString>("configuredPassword");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("typed in lower case") << "SUPERADMIN" << "123" << "superadmin" << "123" << true;
    QTest::newRow("configured in lower case") << "superadmin" << "123" << "SuperAdmin" << "123" << true;
    QTest::newRow("wrong password") << "SUPERADMIN" << "123" << "superadmin" << "124" << false;
    QTest::newRow("not configured, empty fields") << "" << "" << "" << "" << false;
    QTest::newRow("not configured, login only") << "" << "123" << "" << "123" << false;
}

void AccessTest::builtinAccount() {
    QFETCH(QString, configuredLogin);
    QFETCH(QString, configuredPassword);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    Fixture x;
    x.f.exec("delete from AUTHINFO"); // works without any user in the database
    app::Settings settings;
    settings.builtinAdminLogin = configuredLogin;
    settings.builtinAdminPassword = configuredPassword;
    Login window(x.services, users::BuiltinAccount::fromSettings(settings));

    QCOMPARE(window.apply(login, password), accepted);

    QCOMPARE(x.session.CurrentRights, accepted ? 1 : 0);
    QCOMPARE(x.session.CurrentUserName, accepted ? QString("Admin") : QString());
    QCOMPARE(x.dialogs.messages.isEmpty(), accepted);
    QCOMPARE(x.f.count("GR_AUT"), 0);
}

void AccessTest::cancelling_data() {
    QTest::addColumn<QString>("before"); // logged-in user before the window, empty: nobody
    QTest::addColumn<int>("rightsBefore");
    QTest::addColumn<int>("outcome");

    QTest::newRow("first login") << "" << 0 << int(LoginOutcome::EndProgram);
    QTest::newRow("re-login of a user") << "IVANOV" << 2 << int(LoginOutcome::Cancelled);
    QTest::newRow("re-login of a guest") << "ГОСТЬ" << 3 << int(LoginOutcome::Cancelled);
}

void AccessTest::cancelling() {
    QFETCH(QString, before);
    QFETCH(int, rightsBefore);
    QFETCH(int, outcome);
    Fixture x;
    x.session.CurrentUserName = before;
    x.session.CurrentRights = rightsBefore;
    Login window = x.login();

    QVERIFY(!window.apply("petrov", "wrong")); // a failed try does not count as a login
    window.cancel();

    QCOMPARE(int(window.outcome()), outcome);
    QCOMPARE(x.session.CurrentUserName, before);
    QCOMPARE(x.session.CurrentRights, rightsBefore);
    QCOMPARE(x.f.count("GR_AUT"), 0);
}

void AccessTest::failedLogRowKeepsUser() {
    Fixture x;
    x.f.exec("drop table GR_AUT");
    Login window = x.login();

    QVERIFY(!window.apply("ivanov", "secret"));

    // Reported, window open, yet the user is known: cancelling keeps him.
    QCOMPARE(x.dialogs.messages.size(), 1);
    QCOMPARE(x.dialogs.last().kind, int(app::mkError));
    QCOMPARE(x.dialogs.last().caption, QString("Ошибка"));
    QVERIFY2(x.dialogs.last().text.contains("GR_AUT", Qt::CaseInsensitive), qPrintable(x.dialogs.last().text));
    QVERIFY(!x.alternate.active());
    QCOMPARE(x.session.CurrentUserName, QString("IVANOV"));
    window.cancel();
    QCOMPARE(window.outcome(), LoginOutcome::Cancelled);
    QCOMPARE(x.session.CurrentRights, 2);
}

QTEST_GUILESS_MAIN(AccessTest)
#include "tst_access.moc"
