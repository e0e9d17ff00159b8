// Application core without windows: pc.INI, installation settings, the start
// sequence, session helpers, the shared message texts and password hashes.

#include "app/DataModule.h"
#include "app/IniFile.h"
#include "app/Messages.h"
#include "app/PasswordHash.h"
#include "app/ScriptedDialogs.h"
#include "app/SessionState.h"
#include "app/Settings.h"
#include "app/Startup.h"

#include "StartupFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using app::testing::Message;
using app::testing::ScriptedDialogs;
using apptest::CapturedStderr;
using apptest::InFolder;
using apptest::iniWithPath;
using apptest::RecordingView;
using apptest::writeFile;

namespace {

// Runs on the start's own thread, as the real attachment does.
class FakeConnector final : public app::Connector {
public:
    // How connect ends: None opens the connection; each other value throws a different kind of
    // error.
    enum class Failure { None, DbError, StdException, Unknown };

    // The log is shared with RecordingView, so connector and splash steps interleave in one list
    // in the order they happened.
    explicit FakeConnector(QStringList& log) : m_log(log) {}
    // Reports the open flag, which a test may preset to stand for an existing connection.
    bool connected() const override { return open; }
    // The name and the parameters are recorded before the failure switch, so they are kept even
    // when connect throws.
    void connect(const QString& name, const db::ConnectParams& params) override {
        // A server that keeps silent until the test lets it answer; a start
        // that waits for it on its own thread gets the answer late, not never.
        if (gate) gate->tryAcquire(1, 5'000);
        m_log << u"connect "_s + name;
        received = params;
        switch (failure) {
        case Failure::None: open = true; return;
        // The message becomes the reason line checked in startupServerError.
        case Failure::DbError: throw db::DbError(u"unavailable database"_s, 335544375);
        case Failure::StdException: throw std::runtime_error("client library missing");
        // An int is neither a DbError nor a std::exception, so the start must catch anything; the
        // expected reason is "Неизвестная ошибка".
        case Failure::Unknown: throw 42;
        }
    }
    void disconnect() override {
        m_log << u"disconnect"_s;
        open = false;
    }

    bool open = false;
    Failure failure = Failure::None;
    std::optional<db::ConnectParams> received;
    // When null, connect answers at once.
    QSemaphore* gate = nullptr;

private:
    QStringList& m_log;
};

// An empty host means the embedded engine: the database name is then the bare path.
app::Settings serverSettings(const QString& host = u"dbserver"_s) {
    app::Settings s;
    s.dbHost = host;
    s.dbUser = u"SYSDBA"_s;
    s.dbPassword = u"1"_s;
    return s;
}

// The splash steps that every start logs before it connects, in order. The tests append what
// follows.
const QStringList kStartSteps = {
    u"show"_s,        u"repaint"_s,
    u"progress 10"_s, u"main window"_s,
    u"progress 20"_s, u"status Подготовка запросов... "_s,
    u"progress 40"_s, u"wait window"_s,
    u"progress 50"_s, u"status Подключение к серверу БД... "_s,
    u"repaint"_s,
};

} // namespace

// QTest::addColumn needs the enum registered as a metatype.
Q_DECLARE_METATYPE(FakeConnector::Failure)

class AppCoreTest : public QObject {
    Q_OBJECT

private slots:
    void iniParsing_data();
    void iniParsing();
    void readIniSetting_data();
    void readIniSetting();
    void readIniSettingUsesCurrentFolder();
    void readIniSettingInDeepFolder();

    void settingsFromEnvironment();
    void connectTimeoutFromEnvironment_data();
    void connectTimeoutFromEnvironment();
    void databaseName_data();
    void databaseName();

    void startupConnects();
    void startupPathError_data();
    void startupPathError();
    void startupServerError_data();
    void startupServerError();
    void startupServerFromIni_data();
    void startupServerFromIni();
    void startupSendsWholeNames_data();
    void startupSendsWholeNames();
    void startupClosesLeftOverConnection();
    void startupWithEmbeddedDatabase();
    void startupPassesConnectTimeout_data();
    void startupPassesConnectTimeout();
    void startupCancelledWhileServerSilent();

    void sessionDateText_data();
    void sessionDateText();
    void monthOutOfRange();
    void sessionUser();
    void guestIsRefused_data();
    void guestIsRefused();

    void messageBoxStyles_data();
    void messageBoxStyles();
    void catalogueKeepsOddCharacters();
    void waitStack();

    void passwordHash();
};

// ---- pc.INI ----------------------------------------------------------------

void AppCoreTest::iniParsing_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("path");

    QTest::newRow("CRLF") << iniWithPath("C:\\IB\\PC.GDB") << u"C:\\IB\\PC.GDB"_s;
    QTest::newRow("LF only") << QByteArray("[Database]\nPath=/srv/pc.fdb\n") << u"/srv/pc.fdb"_s;
    QTest::newRow("names in other case") << QByteArray("[DATABASE]\r\npath=/srv/pc.fdb\r\n") << u"/srv/pc.fdb"_s;
    QTest::newRow("blanks around key and value")
        << QByteArray("[Database]\r\n  Path  =  \t/srv/pc.fdb \t \r\n") << u"/srv/pc.fdb"_s;
    QTest::newRow("blanks only") << QByteArray("[Database]\r\nPath=    \r\n") << QString();
    QTest::newRow("empty value") << QByteArray("[Database]\r\nPath=\r\n") << QString();
    QTest::newRow("mixed case kept") << iniWithPath("/Data/Inventory/Pc.FDB") << u"/Data/Inventory/Pc.FDB"_s;
    QTest::newRow("comment lines") << QByteArray("; Path=/wrong\r\n[Database]\r\n;Path=/wrong\r\nPath=/right\r\n")
                                   << u"/right"_s;
    QTest::newRow("semicolon inside value") << iniWithPath("/srv/a;b/pc.fdb") << u"/srv/a;b/pc.fdb"_s;
    QTest::newRow("quoted value") << iniWithPath("\"/srv/with blank/pc.fdb\"") << u"/srv/with blank/pc.fdb"_s;
    // Only the first Path in the section counts.
    QTest::newRow("first key wins") << QByteArray("[Database]\r\nPath=/first\r\nPath=/second\r\n") << u"/first"_s;
    // A key before any section header belongs to no section and is not read.
    QTest::newRow("key before any section") << QByteArray("Path=/wrong\r\n[Database]\r\n") << QString();
    QTest::newRow("key in another section")
        << QByteArray("[Report]\r\nPath=/wrong\r\n[Database]\r\nUser=x\r\n") << QString();
    QTest::newRow("section header with comment")
        << QByteArray("[Database] ; the server\r\nPath=/srv/pc.fdb\r\n") << u"/srv/pc.fdb"_s;
    // Bytes without a BOM are expected to be read as Windows-1251.
    QTest::newRow("Windows-1251 text") << iniWithPath("C:\\\xC1\xE0\xE7\xE0\\pc.gdb") << u"C:\\База\\pc.gdb"_s;
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF[Database]\r\nPath=/данные/pc.fdb\r\n")
                                    << u"/данные/pc.fdb"_s;
    // Malformed lines and an unclosed header give an empty value rather than a failure.
    QTest::newRow("no section at all") << QByteArray("garbage\r\n=\r\n[") << QString();
}

void AppCoreTest::iniParsing() {
    QFETCH(QByteArray, data);
    QFETCH(QString, path);
    const app::IniFile ini = app::IniFile::fromData(data);
    QCOMPARE(ini.readString(u"Database", u"Path"), path);
    // A missing key yields the default that the caller passes in.
    QCOMPARE(ini.readString(u"Database", u"Missing", u"default"_s), u"default"_s);
}

void AppCoreTest::readIniSetting_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("path");

    // The file name is found whatever its case. Mode 2 is the only mode that returns the path.
    QTest::newRow("pc.INI") << u"pc.INI"_s << iniWithPath("/srv/pc.fdb") << 2 << u"/srv/pc.fdb"_s;
    QTest::newRow("PC.INI") << u"PC.INI"_s << iniWithPath("/srv/pc.fdb") << 2 << u"/srv/pc.fdb"_s;
    QTest::newRow("pc.ini") << u"pc.ini"_s << iniWithPath("/srv/pc.fdb") << 2 << u"/srv/pc.fdb"_s;
    QTest::newRow("no file") << QString() << QByteArray() << 2 << QString();
    QTest::newRow("other file") << u"pc.INI.bak"_s << iniWithPath("/srv/pc.fdb") << 2 << QString();
    QTest::newRow("no Path key") << u"pc.INI"_s << QByteArray("[Database]\r\nServer=x\r\n") << 2 << QString();
    QTest::newRow("no Database section") << u"pc.INI"_s << QByteArray("[Report]\r\nPath=/x\r\n") << 2 << QString();
    QTest::newRow("blanks only") << u"pc.INI"_s << iniWithPath("   ") << 2 << QString();
    // With mode 1 the result is empty even though the file is valid.
    QTest::newRow("undefined mode") << u"pc.INI"_s << iniWithPath("/srv/pc.fdb") << 1 << QString();
}

void AppCoreTest::readIniSetting() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, data);
    QFETCH(int, mode);
    QFETCH(QString, path);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The "no file" row writes nothing, leaving the folder empty.
    if (!fileName.isEmpty()) writeFile(dir.filePath(fileName), data);
    InFolder in(dir.path());
    // Only the base name "pc" is passed; the file is looked for in the current folder.
    QCOMPARE(app::ReadIniSetting(u"pc"_s, mode), path);
}

void AppCoreTest::readIniSettingUsesCurrentFolder() {
    // A pc.INI beside the program must not be read when started elsewhere.
    const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath(u"pc.INI"_s);
    // The test fails rather than overwrite a file that it did not create, since the guard below
    // removes the file.
    QVERIFY2(!QFile::exists(besideProgram), "left over from an earlier run");
    writeFile(besideProgram, iniWithPath("/program/folder.fdb"));
    const auto removeIt = qScopeGuard([&] { QFile::remove(besideProgram); });

    QTemporaryDir withIni;
    writeFile(withIni.filePath(u"pc.INI"_s), iniWithPath("/current/folder.fdb"));
    {
        InFolder in(withIni.path());
        QCOMPARE(app::ReadIniSetting(u"pc"_s, 2), u"/current/folder.fdb"_s);
    }
    QTemporaryDir withoutIni;
    {
        InFolder in(withoutIni.path());
        QCOMPARE(app::ReadIniSetting(u"pc"_s, 2), QString());
    }
}

void AppCoreTest::readIniSettingInDeepFolder() {
    QTemporaryDir dir;
    QString deep = dir.path();
    // Segments with Cyrillic names are appended until the path is at least 400 characters long.
    for (int i = 0; deep.size() < 400; ++i) deep += u"/папка-с-длинным-именем-%1"_s.arg(i);
    QVERIFY(QDir().mkpath(deep));
    writeFile(deep + u"/pc.INI"_s, iniWithPath("/srv/pc.fdb"));
    InFolder in(deep);
    QCOMPARE(app::ReadIniSetting(u"pc"_s, 2), u"/srv/pc.fdb"_s);
}

// ---- settings ----------------------------------------------------------------

void AppCoreTest::settingsFromEnvironment() {
    // Every variable that fromEnvironment reads. Each is saved and restored by the guard, so this
    // test leaves the environment as it found it.
    const QList<QByteArray> names = {"PC_DB_HOST",
                                     "PC_DB_USER",
                                     "PC_DB_PASSWORD",
                                     "PC_DB_CONNECT_TIMEOUT",
                                     "PC_BUILTIN_ADMIN_LOGIN",
                                     "PC_BUILTIN_ADMIN_PASSWORD",
                                     "PC_BUILTIN_ADMIN_PASSWORD_HASH"};
    QList<std::optional<QByteArray>> saved;
    for (const QByteArray& n : names)
        saved << (qEnvironmentVariableIsSet(n) ? std::optional(qgetenv(n)) : std::nullopt);
    const auto restore = qScopeGuard([&] {
        // A variable that was set gets its old value back; one that was unset is unset again.
        for (qsizetype i = 0; i < names.size(); ++i) saved[i] ? qputenv(names[i], *saved[i]) : qunsetenv(names[i]);
    });

    // With all variables unset, the result matches the build's values.
    for (const QByteArray& n : names) qunsetenv(n);
    const app::Settings built = app::Settings::built();
    app::Settings s = app::Settings::fromEnvironment();
    QCOMPARE(s.dbHost, built.dbHost);
    QCOMPARE(s.dbUser, built.dbUser);
    QCOMPARE(s.dbPassword, built.dbPassword);
    // The build's timeout is the compile-time PC_DB_CONNECT_TIMEOUT_BUILT.
    QCOMPARE(built.dbConnectTimeout, PC_DB_CONNECT_TIMEOUT_BUILT);
    QCOMPARE(s.dbConnectTimeout, built.dbConnectTimeout);
    QVERIFY(!s.dbHostFromEnvironment); // pc.INI may name the server

    qputenv("PC_DB_HOST", "inventory-server");
    qputenv("PC_DB_USER", "ADMIN");
    // A password with a Cyrillic letter, a semicolon, a quote and a blank comes through unchanged.
    qputenv("PC_DB_PASSWORD", "п;a\"s s");
    qputenv("PC_BUILTIN_ADMIN_LOGIN", "INTRUDER");
    qputenv("PC_BUILTIN_ADMIN_PASSWORD", "secret");
    qputenv("PC_BUILTIN_ADMIN_PASSWORD_HASH", "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaA");
    s = app::Settings::fromEnvironment();
    QCOMPARE(s.dbHost, u"inventory-server"_s);
    QVERIFY(s.dbHostFromEnvironment); // and pc.INI may not
    QCOMPARE(s.dbUser, u"ADMIN"_s);
    QCOMPARE(s.dbPassword, u"п;a\"s s"_s);
    // The built-in administrator comes from the build alone.
    QCOMPARE(s.builtinAdminLogin, built.builtinAdminLogin);
    QCOMPARE(s.builtinAdminPasswordHash, built.builtinAdminPasswordHash);
}

void AppCoreTest::connectTimeoutFromEnvironment_data() {
    QTest::addColumn<QByteArray>("value"); // null: not set
    QTest::addColumn<int>("seconds");      // -1: the build's value

    QTest::newRow("not set") << QByteArray() << -1;
    QTest::newRow("seconds") << QByteArray("7") << 7;
    QTest::newRow("blanks around") << QByteArray(" 15 ") << 15;
    // Only a plain non-negative integer, with optional blanks around it, is taken; zero counts as
    // a value of its own. Anything else falls back to the build's value.
    QTest::newRow("zero: the client's default") << QByteArray("0") << 0;
    QTest::newRow("empty") << QByteArray("") << -1;
    QTest::newRow("a word") << QByteArray("ten") << -1;
    QTest::newRow("negative") << QByteArray("-5") << -1;
    QTest::newRow("with a unit") << QByteArray("10s") << -1;
}

void AppCoreTest::connectTimeoutFromEnvironment() {
    QFETCH(QByteArray, value);
    QFETCH(int, seconds);
    const char* name = "PC_DB_CONNECT_TIMEOUT";
    const std::optional<QByteArray> saved =
        qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    const auto restore = qScopeGuard([&] { saved ? qputenv(name, *saved) : qunsetenv(name); });

    // A null value unsets the variable, while the "empty" row sets it to an empty string.
    value.isNull() ? qunsetenv(name) : qputenv(name, value);
    QCOMPARE(app::Settings::fromEnvironment().dbConnectTimeout,
             seconds < 0 ? app::Settings::built().dbConnectTimeout : seconds);
}

void AppCoreTest::databaseName_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("embedded") << QString() << u"/var/db/pc.fdb"_s << u"/var/db/pc.fdb"_s;
    QTest::newRow("server") << u"srv"_s << u"D:\\IB\\PC.GDB"_s << u"srv:D:\\IB\\PC.GDB"_s;
    // A host is joined to the path with a colon, and a port written after a slash stays part of
    // the host: "srv/3051" with "/db/pc.fdb" gives "srv/3051:/db/pc.fdb".
    QTest::newRow("server with port") << u"srv/3051"_s << u"/db/pc.fdb"_s << u"srv/3051:/db/pc.fdb"_s;
}

void AppCoreTest::databaseName() {
    QFETCH(QString, host);
    QFETCH(QString, path);
    QFETCH(QString, name);
    app::Settings s;
    s.dbHost = host;
    QCOMPARE(s.databaseName(path), name);
}

// ---- start -------------------------------------------------------------------

void AppCoreTest::startupConnects() {
    QTemporaryDir dir;
    writeFile(dir.filePath(u"pc.INI"_s), iniWithPath("/srv/pc.fdb"));
    InFolder in(dir.path());

    QStringList log;
    RecordingView view(log);
    FakeConnector connector(log);
    ScriptedDialogs dialogs;
    app::Startup startup(serverSettings(), dialogs, connector);

    // Running means the start connected and handed over to the main window.
    QCOMPARE(startup.run(view), app::StartupResult::Running);
    const QStringList connecting = {
        u"progress 70"_s,  u"repaint"_s, u"connect dbserver:/srv/pc.fdb"_s, u"waited"_s,
        u"progress 100"_s, u"repaint"_s, u"status Получение данных... "_s,  u"close"_s,
    };
    // "waited" follows "connect", so the splash's wait returned only after the attachment had
    // finished.
    QCOMPARE(log, kStartSteps + connecting);
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(connector.received);
    // Exactly three parameter lines, with no timeout line, for these settings.
    QCOMPARE(app::connectionLines(*connector.received),
             (QStringList{u"isc_dpb_user_name=SYSDBA"_s, u"isc_dpb_password=1"_s, u"isc_dpb_lc_ctype=WIN1251"_s}));
}

void AppCoreTest::startupPathError_data() {
    QTest::addColumn<QByteArray>("ini"); // empty: no pc.INI at all
    QTest::addColumn<QString>("why");    // %1: the pc.INI looked at
    QTest::newRow("no pc.INI") << QByteArray() << u"Нет файла %1"_s;
    QTest::newRow("no Path key") << QByteArray("[Database]\r\n")
                                 << u"В файле %1 нет значения Path в разделе [Database]"_s;
    QTest::newRow("Path of blanks") << iniWithPath("   ") << u"В файле %1 нет значения Path в разделе [Database]"_s;
    // The client would take the path up to the NUL and open another database.
    QTest::newRow("NUL inside Path") << iniWithPath(QByteArray("/srv/pc/pc.fdb\0/other", 22))
                                     << u"В файле %1 значение Path содержит управляющий символ"_s;
    QTest::newRow("line break inside Path")
        << iniWithPath("/srv/pc\rpc.fdb") << u"В файле %1 значение Path содержит управляющий символ"_s;
}

void AppCoreTest::startupPathError() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, why);
    QTemporaryDir dir;
    if (!ini.isEmpty()) writeFile(dir.filePath(u"pc.INI"_s), ini);
    InFolder in(dir.path());

    QStringList log;
    RecordingView view(log);
    FakeConnector connector(log);
    ScriptedDialogs dialogs;
    app::Startup startup(serverSettings(), dialogs, connector);

    CapturedStderr stderrText;
    QCOMPARE(startup.run(view), app::StartupResult::PathError);
    // %1 is the full path of pc.INI in the current folder, used even when the file is absent.
    const QString line = why.arg(QDir(dir.path()).filePath(u"pc.INI"_s));
    // Standard error gets the program prefix and the reason on one line.
    QCOMPARE(stderrText.text(), u"pc: "_s + line + u'\n');
    QCOMPARE(dialogs.messages,
             QList<Message>{Message(1, u"Ошибка"_s, u" Не верно указан путь к базе данных в файле PC.INI"_s)});
    // The dialog text is fixed; the reason goes only into its details.
    QCOMPARE(dialogs.last().details, QStringList{line});
    QCOMPARE(log, kStartSteps + QStringList{u"close"_s}); // never tried to connect
}

void AppCoreTest::startupServerError_data() {
    QTest::addColumn<FakeConnector::Failure>("failure");
    QTest::addColumn<QString>("why");
    QTest::newRow("server refuses") << FakeConnector::Failure::DbError << u"unavailable database"_s;
    QTest::newRow("client library fails") << FakeConnector::Failure::StdException << u"client library missing"_s;
    QTest::newRow("anything else") << FakeConnector::Failure::Unknown << u"Неизвестная ошибка"_s;
}

void AppCoreTest::startupServerError() {
    QFETCH(FakeConnector::Failure, failure);
    QFETCH(QString, why);
    QTemporaryDir dir;
    writeFile(dir.filePath(u"pc.INI"_s), iniWithPath("/srv/pc.fdb"));
    InFolder in(dir.path());

    QStringList log;
    RecordingView view(log);
    FakeConnector connector(log);
    connector.failure = failure;
    ScriptedDialogs dialogs;
    app::Startup startup(serverSettings(), dialogs, connector);

    CapturedStderr stderrText;
    QCOMPARE(startup.run(view), app::StartupResult::ServerError);
    // Two lines on standard error: the database name that was tried, then the reason.
    QCOMPARE(stderrText.text(), u"pc: База данных: dbserver:/srv/pc.fdb\npc: "_s + why + u'\n');
    QCOMPARE(dialogs.messages, QList<Message>{Message(1, u"Ошибка"_s, u" Не найден сервер баз данных ."_s)});
    QCOMPARE(dialogs.last().details, (QStringList{u"База данных: dbserver:/srv/pc.fdb"_s, why}));
    QCOMPARE(log.last(), u"close"_s);
    // The start stops before progress 100, and no connection is left open.
    QVERIFY(!log.contains(u"progress 100"_s));
    QVERIFY(!connector.connected());
}

void AppCoreTest::startupServerFromIni_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("builtHost");
    QTest::addColumn<bool>("hostFromEnvironment"); // PC_DB_HOST named builtHost
    // Rules shown by the rows: a Server key in [Database] replaces the build's host unless the
    // host came from PC_DB_HOST. A Server of blanks keeps the build's host. Blanks around host and
    // port are removed.
    QTest::addColumn<QString>("name");             // what the client is given

    const QByteArray path = "[Database]\r\nPath=/srv/pc.fdb\r\n";
    QTest::newRow("absent: the build's server") << path << u"dbserver"_s << false << u"dbserver:/srv/pc.fdb"_s;
    QTest::newRow("absent: the build's embedded engine") << path << QString() << false << u"/srv/pc.fdb"_s;
    QTest::newRow("host") << path + "Server=inventory\r\n" << QString() << false << u"inventory:/srv/pc.fdb"_s;
    QTest::newRow("host instead of the build's") << path + "Server=inventory\r\n"
                                                 << u"dbserver"_s << false << u"inventory:/srv/pc.fdb"_s;
    QTest::newRow("host/port") << path + "Server=inventory/3051\r\n"
                               << QString() << false << u"inventory/3051:/srv/pc.fdb"_s;
    QTest::newRow("blanks around host and port") << path + "Server =  inventory / 3051 \r\n"
                                                 << QString() << false << u"inventory/3051:/srv/pc.fdb"_s;
    QTest::newRow("key before Path, any case") << QByteArray("[DATABASE]\r\nSERVER=inventory\r\npath=/srv/pc.fdb\r\n")
                                               << QString() << false << u"inventory:/srv/pc.fdb"_s;
    QTest::newRow("blanks only") << path + "Server=   \r\n" << u"dbserver"_s << false << u"dbserver:/srv/pc.fdb"_s;
    QTest::newRow("empty") << path + "Server=\r\n" << QString() << false << u"/srv/pc.fdb"_s;
    QTest::newRow("in another section") << path + "[Report]\r\nServer=inventory\r\n"
                                        << QString() << false << u"/srv/pc.fdb"_s;
    QTest::newRow("PC_DB_HOST wins") << path + "Server=inventory\r\n"
                                     << u"testserver"_s << true << u"testserver:/srv/pc.fdb"_s;
    // A PC_DB_HOST that is set but empty still wins and selects the embedded engine.
    QTest::newRow("PC_DB_HOST empty: embedded") << path + "Server=inventory\r\n"
                                                << QString() << true << u"/srv/pc.fdb"_s;
}

void AppCoreTest::startupServerFromIni() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, builtHost);
    QFETCH(bool, hostFromEnvironment);
    QFETCH(QString, name);
    QTemporaryDir dir;
    writeFile(dir.filePath(u"pc.INI"_s), ini);
    InFolder in(dir.path());

    QStringList log;
    RecordingView view(log);
    FakeConnector connector(log);
    ScriptedDialogs dialogs;
    app::Settings settings = serverSettings(builtHost);
    // The flag is set on the settings directly rather than through the environment.
    settings.dbHostFromEnvironment = hostFromEnvironment;
    app::Startup startup(settings, dialogs, connector);

    QCOMPARE(startup.run(view), app::StartupResult::Running);
    QCOMPARE(startup.databaseName(), name);
    QVERIFY(log.contains(u"connect "_s + name));
}

void AppCoreTest::startupSendsWholeNames_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");

    QTest::newRow("embedded") << QString() << u"/var/lib/pc/Inventory.fdb"_s;
    QTest::newRow("mixed case on a server") << u"srv"_s << u"d:\\Base\\Pc.gdb"_s;
    QString longPath = u"/srv"_s;
    while (longPath.size() < 300) longPath += u"/каталог-инвентаризации"_s;
    QTest::newRow("longer than 255") << u"srv"_s << longPath + u"/pc.fdb"_s;
}

void AppCoreTest::startupSendsWholeNames() {
    QFETCH(QString, host);
    QFETCH(QString, path);
    QTemporaryDir dir;
    // The path is written as UTF-8 without a BOM, and its Cyrillic text must still come back
    // whole.
    writeFile(dir.filePath(u"pc.INI"_s), iniWithPath(path.toUtf8()));
    InFolder in(dir.path());

    QStringList log;
    RecordingView view(log);
    FakeConnector connector(log);
    ScriptedDialogs dialogs;
    app::Startup startup(serverSettings(host), dialogs, connector);

    QCOMPARE(startup.run(view), app::StartupResult::Running);
    // Built the same way as databaseName: the bare path when embedded, otherwise host, colon and
    // path.
    const QString expected = host.isEmpty() ? path : host + u':' + path;
    QCOMPARE(startup.databaseName(), expected);
    QVERIFY(log.contains(u"connect "_s + expected));
}

void AppCoreTest::startupClosesLeftOverConnection() {
    QTemporaryDir dir;
    writeFile(dir.filePath(u"pc.INI"_s), iniWithPath("/srv/pc.fdb"));
    InFolder in(dir.path());

    QStringList log;
    RecordingView view(log);
    FakeConnector connector(log);
    // Preset as connected, standing for a connection left over from earlier.
    connector.open = true;
    ScriptedDialogs dialogs;
    app::Startup startup(serverSettings(), dialogs, connector);

    QCOMPARE(startup.run(view), app::StartupResult::Running);
    QVERIFY(log.indexOf(u"disconnect"_s) >= 0);
    // The leftover connection is closed before the step logged as progress 20.
    QVERIFY(log.indexOf(u"disconnect"_s) < log.indexOf(u"progress 20"_s));
}

void AppCoreTest::startupWithEmbeddedDatabase() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(u"Inventory.fdb"_s);
    app::Settings settings = serverSettings(QString()); // embedded engine
    try {
        db::Database creator;
        // A real database file is made with the settings' user and password. A DbError ends the
        // test with the engine's message.
        creator.create(file, {settings.dbUser, settings.dbPassword});
        creator.disconnect();
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }

    InFolder in(dir.path());
    ScriptedDialogs dialogs;
    QStringList log;
    RecordingView view(log);
    {
        writeFile(dir.filePath(u"pc.INI"_s), iniWithPath(file.toUtf8()));
        // The inner scope destroys this DataModule and start before the second pair is built. The
        // view and dialogs are shared, so last() later shows the newest message.
        app::DataModule data;
        app::Startup startup(settings, dialogs, data);
        QCOMPARE(startup.run(view), app::StartupResult::Running);
        QVERIFY(data.connected());
        QVERIFY(data.alternate());

        db::Query query(*data.alternate(), u"select count(*) as N from rdb$database"_s);
        QCOMPARE(query.first().integer(u"N"), 1);
        QVERIFY(data.alternate()->active());
        query.close();
        // Left active on purpose: disconnecting rolls it back.
        data.disconnect();
        QVERIFY(!data.connected());
        // Disconnecting also drops the alternate object.
        QVERIFY(!data.alternate());
    }
    QVERIFY(dialogs.messages.isEmpty());

    // A path the engine cannot open: the real client's failure is the server error.
    writeFile(dir.filePath(u"pc.INI"_s), iniWithPath(dir.filePath(u"missing.fdb"_s).toUtf8()));
    app::DataModule data;
    app::Startup startup(settings, dialogs, data);
    QCOMPARE(startup.run(view), app::StartupResult::ServerError);
    QCOMPARE(dialogs.last(), Message(1, u"Ошибка"_s, u" Не найден сервер баз данных ."_s));
    QVERIFY(!data.connected());
}

void AppCoreTest::startupPassesConnectTimeout_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QStringList>("extraLines");
    QTest::newRow("client default") << 0 << QStringList();
    // A positive timeout adds one line after the three fixed ones; zero adds none.
    QTest::newRow("ten seconds") << 10 << QStringList{u"isc_dpb_connect_timeout=10"_s};
}

void AppCoreTest::startupPassesConnectTimeout() {
    QFETCH(int, seconds);
    QFETCH(QStringList, extraLines);
    QTemporaryDir dir;
    writeFile(dir.filePath(u"pc.INI"_s), iniWithPath("/srv/pc.fdb"));
    InFolder in(dir.path());

    QStringList log;
    RecordingView view(log);
    FakeConnector connector(log);
    ScriptedDialogs dialogs;
    app::Settings settings = serverSettings();
    settings.dbConnectTimeout = seconds;
    app::Startup startup(settings, dialogs, connector);

    QCOMPARE(startup.run(view), app::StartupResult::Running);
    QVERIFY(connector.received);
    QCOMPARE(connector.received->connectTimeout, seconds);
    QCOMPARE(app::connectionLines(*connector.received),
             QStringList({u"isc_dpb_user_name=SYSDBA"_s, u"isc_dpb_password=1"_s, u"isc_dpb_lc_ctype=WIN1251"_s}) +
                 extraLines);
}

void AppCoreTest::startupCancelledWhileServerSilent() {
    QTemporaryDir dir;
    writeFile(dir.filePath(u"pc.INI"_s), iniWithPath("/srv/pc.fdb"));
    InFolder in(dir.path());

    QStringList log;
    RecordingView view(log);
    // With cancel set, the view returns false at once instead of waiting.
    view.cancel = true;
    FakeConnector connector(log);
    QSemaphore gate;
    connector.gate = &gate;
    ScriptedDialogs dialogs;
    {
        app::Startup startup(serverSettings(), dialogs, connector);
        // Declared after the start: the server answers before the start's
        // end waits for the attachment, also when a check below fails.
        const auto answer = qScopeGuard([&] { gate.release(); });

        CapturedStderr stderrText;
        QCOMPARE(startup.run(view), app::StartupResult::Cancelled);
        QVERIFY2(view.runningAtCancel, "the splash did not get the user's word while connecting");
        QVERIFY(dialogs.messages.isEmpty()); // the user chose to stop: nothing to explain
        QCOMPARE(stderrText.text(), QString());
    }
    // "connect" comes after "close" because the connector stays at the gate until the block ends.
    // "waited" never appears because the view returned without waiting.
    const QStringList afterStart = {u"progress 70"_s, u"repaint"_s, u"close"_s, u"connect dbserver:/srv/pc.fdb"_s};
    QCOMPARE(log.mid(kStartSteps.size()), afterStart);
}

// ---- session -------------------------------------------------------------------

void AppCoreTest::sessionDateText_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    // Month names in the genitive, capitalised. The day has no leading zero, and the year is
    // followed by "г.".
    const QStringList months = {u"Января"_s, u"Февраля"_s, u"Марта"_s,    u"Апреля"_s,  u"Мая"_s,    u"Июня"_s,
                                u"Июля"_s,   u"Августа"_s, u"Сентября"_s, u"Октября"_s, u"Ноября"_s, u"Декабря"_s};
    for (int m = 1; m <= 12; ++m)
        QTest::addRow("month %d", m) << QDate(2024, m, 15) << u"15 "_s + months[m - 1] + u" 2024г."_s;
    QTest::newRow("single-digit day") << QDate(2004, 3, 5) << u"5 Марта 2004г."_s;
    QTest::newRow("last day of the year") << QDate(1999, 12, 31) << u"31 Декабря 1999г."_s;
    QTest::newRow("leap day") << QDate(2000, 2, 29) << u"29 Февраля 2000г."_s;
}

void AppCoreTest::sessionDateText() {
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(app::SessionDateText(date), text);
}

void AppCoreTest::monthOutOfRange() {
    // Month numbers outside 1 to 12 give the text "Ошибка" rather than failing.
    QCOMPARE(app::MonthGenitive(0), u"Ошибка"_s);
    QCOMPARE(app::MonthGenitive(13), u"Ошибка"_s);
}

void AppCoreTest::sessionUser() {
    app::Session session;
    // A new session starts with rights 0.
    QCOMPARE(session.CurrentRights, 0);
    app::setCurrentUser(session, QString(300, u'Ж'), app::rightsUser);
    // A name of 300 characters is cut to its first 255.
    QCOMPARE(session.CurrentUserName, QString(255, u'Ж'));
    QCOMPARE(session.CurrentRights, 2);
    QVERIFY(!app::isAdministrator(session));
    app::setCurrentUser(session, u"ivanov"_s, app::rightsAdministrator);
    QCOMPARE(session.CurrentUserName, u"ivanov"_s);
    // isAdministrator is true only for the administrator level.
    QVERIFY(app::isAdministrator(session));
}

void AppCoreTest::guestIsRefused_data() {
    QTest::addColumn<int>("rights");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("administrator") << 1 << true;
    QTest::newRow("user") << 2 << true;
    // Levels 1 and 2 pass silently. Level 3 gets one warning with kind 0, titled "Внимание!".
    QTest::newRow("guest") << 3 << false;
}

void AppCoreTest::guestIsRefused() {
    QFETCH(int, rights);
    QFETCH(bool, allowed);
    app::Session session;
    session.CurrentRights = rights;
    ScriptedDialogs dialogs;
    QCOMPARE(app::checkChangeRights(session, dialogs), allowed);
    if (allowed)
        QVERIFY(dialogs.messages.isEmpty());
    else
        QCOMPARE(dialogs.messages, QList<Message>{Message(0, u"Внимание!"_s, u"Нет прав доступа"_s)});
}

// ---- messages ------------------------------------------------------------------

void AppCoreTest::messageBoxStyles_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("result");

    // Columns: style, scripted answer, expected message kind and expected result. For style 3,
    // answer 6 returns 1 while answer 7 returns 7; the other styles return the answer unchanged.
    QTest::newRow("warning") << 1 << 1 << 0 << 1;
    QTest::newRow("information") << 2 << 1 << 2 << 1;
    QTest::newRow("confirmation answered Да") << 3 << 6 << 3 << 1;
    QTest::newRow("confirmation answered Нет") << 3 << 7 << 3 << 7;
    QTest::newRow("error") << 4 << 2 << 1 << 2;
}

void AppCoreTest::messageBoxStyles() {
    QFETCH(int, style);
    QFETCH(int, answer);
    QFETCH(int, kind);
    QFETCH(int, result);
    ScriptedDialogs dialogs;
    dialogs.answer(answer);
    QCOMPARE(dialogs.ShowMessageBox(style, u"Ошибка программы"_s, u"текст"_s), result);
    QCOMPARE(dialogs.last(), Message(kind, u"Ошибка программы"_s, u"текст"_s));
    // Neither buttons nor a help context are passed.
    QCOMPARE(dialogs.last().buttons, 0);
    QCOMPARE(dialogs.last().helpContext, 0);
}

void AppCoreTest::catalogueKeepsOddCharacters() {
    // Blanks and a backslash that an escape sequence could easily swallow.
    QCOMPARE(app::message(app::Msg::WordNotFound), u"Не найден редактор Microsoft Word 97\\2k"_s);
    QVERIFY(app::message(app::Msg::WordNotFound).contains(u"97\\2k"));
    // Trailing blanks are kept exactly: two after "ПК" and one after "отчёта".
    QVERIFY(app::message(app::Msg::ComponentInPc).endsWith(u"ПК  "));
    QVERIFY(app::message(app::Msg::TemplateNotFound).endsWith(u"отчёта "));

    ScriptedDialogs dialogs;
    // Answers are queued in order: the first confirm gets No and the second gets Yes.
    dialogs.answer(app::mrNo);
    dialogs.answer(app::mrYes);
    QVERIFY(!app::confirm(dialogs, app::message(app::Msg::ConfirmDelete)));
    QVERIFY(app::confirm(dialogs, app::message(app::Msg::ConfirmDelete)));
    QVERIFY(!app::confirm(dialogs, app::message(app::Msg::ConfirmDelete))); // left otherwise
    QCOMPARE(dialogs.last(), Message(3, u"Внимание!"_s, u"Вы действительно хотите удалить запись?"_s));
}

void AppCoreTest::waitStack() {
    app::WaitStack wait;
    wait.begin(u"A"_s);
    wait.begin(u"B"_s);
    // The text shown is the last one begun; each end returns to the one below it.
    QCOMPARE(wait.text(), u"B"_s);
    wait.end();
    QCOMPARE(wait.text(), u"A"_s);
    QVERIFY(wait.visible());
    wait.end();
    // After as many ends as begins, the window is hidden and has no text.
    QVERIFY(!wait.visible());
    QCOMPARE(wait.text(), QString());

    // Esc hides but keeps the stack, so the pairs stay matched.
    wait.begin(u"outer"_s);
    wait.begin(u"inner"_s);
    wait.hide();
    QVERIFY(!wait.visible());
    // pushed() holds only the texts beneath the current one. "inner" stays current after hide, so
    // the first end brings back "outer".
    QCOMPARE(wait.pushed(), QStringList{u"outer"_s});
    wait.end();
    QCOMPARE(wait.text(), u"outer"_s);
    wait.end();
    QVERIFY(wait.pushed().isEmpty());
    QVERIFY(!wait.visible());
}

// ---- passwords ----------------------------------------------------------------

void AppCoreTest::passwordHash() {
    const QString first = app::hashPassword(u"ПАРОЛЬ1"_s);
    const QString second = app::hashPassword(u"ПАРОЛЬ1"_s);
    QVERIFY(first.startsWith(u"$argon2"));
    // Two hashes of one password differ, yet both verify.
    QVERIFY(first != second); // salted
    QVERIFY(!first.contains(u"ПАРОЛЬ1"));

    QVERIFY(app::verifyPassword(u"ПАРОЛЬ1"_s, first));
    QVERIFY(app::verifyPassword(u"ПАРОЛЬ1"_s, second));
    QVERIFY(!app::verifyPassword(u"ПАРОЛЬ2"_s, first));
    // Verification is case-sensitive, and an empty candidate fails.
    QVERIFY(!app::verifyPassword(u"пароль1"_s, first));
    QVERIFY(!app::verifyPassword(QString(), first));

    // An empty, plain, truncated or lengthened stored value never verifies.
    QVERIFY(!app::verifyPassword(u"ПАРОЛЬ1"_s, QString()));
    QVERIFY(!app::verifyPassword(u"ПАРОЛЬ1"_s, u"ПАРОЛЬ1"_s)); // a plain stored text never matches
    QVERIFY(!app::verifyPassword(u"ПАРОЛЬ1"_s, first.left(first.size() - 4)));
    QVERIFY(!app::verifyPassword(u"ПАРОЛЬ1"_s, first + QString(200, u'x')));

    // The empty password also gets a real hash, which matches only the empty password.
    const QString empty = app::hashPassword(QString());
    QVERIFY(app::verifyPassword(QString(), empty));
    QVERIFY(!app::verifyPassword(u" "_s, empty));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(AppCoreTest)
#include "tst_app_core.moc"
