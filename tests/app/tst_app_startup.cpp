// Start failures met for real: files the embedded engine cannot use, one
// that another process holds, and a server that accepts the connection but
// never answers. Each shows the message the user knows, or for the held file
// one that names it, and says why, in the server's words, behind the
// message's "Подробно" button and on standard error.

#include "StartupFixture.h"
#include "support/HeldDatabase.h"
#include "app/DataModule.h"
#include "app/ScriptedDialogs.h"
#include "app/Settings.h"
#include "app/Startup.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using app::testing::Message;
using app::testing::ScriptedDialogs;
using apptest::CapturedStderr;
using apptest::InFolder;
using apptest::iniWithPath;
using apptest::RecordingView;
using apptest::writeFile;

namespace {

enum class Fault { MissingFile, NotADatabase, DamagedPage, NoReadPermission, SilentServer, HeldByAnother };

constexpr int kPageSize = 8192;
constexpr int kTimeout = 2; // seconds given to the silent server

app::Settings embedded() {
    app::Settings s;
    s.dbUser = u"SYSDBA"_s;
    s.dbPassword = u"1"_s;
    return s;
}

void createDatabase(const QString& file) {
    try {
        db::Database creator;
        creator.create(file, {embedded().dbUser, embedded().dbPassword}, kPageSize);
        creator.disconnect();
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// Root opens any file whatever its mode; without these two capabilities it
// meets the mode like anyone else. Threads started meanwhile (the start's
// own) inherit the reduced set.
class WithoutFileOverride {
public:
    WithoutFileOverride() {
        if (syscall(SYS_capget, &m_header, m_saved) != 0) return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_changed = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutFileOverride() {
        if (m_changed) syscall(SYS_capset, &m_header, m_saved);
    }
    // False when the capabilities could not be lowered.
    bool lowered() const { return m_changed; }
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
};

// Accepts connections on loopback and never says a word.
std::unique_ptr<QTcpServer> silentServer() {
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(QHostAddress::LocalHost)) return nullptr;
    return server;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class AppStartupTest : public QObject {
    Q_OBJECT

private slots:
    void silentServerTimesOut();
    void failureSaysWhy_data();
    void failureSaysWhy();
};

void AppStartupTest::silentServerTimesOut() {
    const auto server = silentServer();
    QVERIFY(server);
    db::ConnectParams params{u"SYSDBA"_s, u"1"_s};
    params.connectTimeout = kTimeout;
    db::Database database;

    QElapsedTimer clock;
    clock.start();
    QString text;
    try {
        database.connect(u"127.0.0.1/%1:x.fdb"_s.arg(server->serverPort()), params);
        QFAIL("connected to a server that never answered");
    } catch (const db::DbError& e) {
        text = e.message();
    }
    QCOMPARE(text, u"connection rejected by remote interface"_s);
    // At least the timeout: the client reached the server and waited for it.
    QVERIFY2(clock.elapsed() >= kTimeout * 1000 - 500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(clock.elapsed() < kTimeout * 1000 + 4000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!database.connected());
}

void AppStartupTest::failureSaysWhy_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("serverText");
    QTest::addColumn<QString>("text"); // the message; %1: the database file

    const QString noServer = u" Не найден сервер баз данных ."_s;
    QTest::newRow("missing file") << Fault::MissingFile << u"No such file or directory"_s << noServer;
    QTest::newRow("not a database") << Fault::NotADatabase << u"is not a valid database"_s << noServer;
    QTest::newRow("damaged page") << Fault::DamagedPage << u"database file appears corrupt"_s << noServer;
    QTest::newRow("no read permission") << Fault::NoReadPermission << u"Permission denied"_s << noServer;
    QTest::newRow("silent server") << Fault::SilentServer << u"connection rejected by remote interface"_s << noServer;
    // Another pc started with the embedded engine on the same file.
    QTest::newRow("held by another process")
        << Fault::HeldByAnother << u"Database already opened with engine instance, incompatible with current"_s
        << u"Файл базы данных %1 открыт другой программой."_s;
}

void AppStartupTest::failureSaysWhy() {
    QFETCH(Fault, fault);
    QFETCH(QString, serverText);
    QFETCH(QString, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(u"pc.fdb"_s);
    app::Settings settings = embedded();
    std::unique_ptr<QTcpServer> server;
    std::unique_ptr<WithoutFileOverride> asAnyone;
    std::unique_ptr<testsupport::HeldDatabase> holder;

    switch (fault) {
    case Fault::MissingFile: break;
    case Fault::NotADatabase: {
        QRandomGenerator random(1);
        QByteArray bytes(16 * kPageSize, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        writeFile(path, bytes);
        break;
    }
    case Fault::DamagedPage: {
        createDatabase(path);
        // Page 3 is a pointer page that every attachment reads.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(3 * kPageSize));
        QCOMPARE(file.write(QByteArray(kPageSize, '\0')), kPageSize);
        break;
    }
    case Fault::NoReadPermission:
        createDatabase(path);
        QVERIFY(QFile::setPermissions(path, {}));
        asAnyone = std::make_unique<WithoutFileOverride>();
        if (geteuid() == 0 && !asAnyone->lowered())
            QSKIP("root reads every file, and its capabilities could not be lowered here");
        break;
    case Fault::SilentServer:
        server = silentServer();
        QVERIFY(server);
        settings.dbHost = u"127.0.0.1/%1"_s.arg(server->serverPort());
        settings.dbConnectTimeout = kTimeout;
        path = u"x.fdb"_s;
        break;
    case Fault::HeldByAnother:
        createDatabase(path);
        holder = std::make_unique<testsupport::HeldDatabase>(path);
        QVERIFY2(holder->held(), qPrintable(holder->why()));
        break;
    }
    QVERIFY(!QTest::currentTestFailed());

    writeFile(dir.filePath(u"pc.INI"_s), iniWithPath(path.toUtf8()));
    InFolder in(dir.path());
    QStringList log;
    RecordingView view(log);
    ScriptedDialogs dialogs;
    app::DataModule data;
    app::Startup startup(settings, dialogs, data);

    QElapsedTimer clock;
    clock.start();
    CapturedStderr stderrText;
    QCOMPARE(startup.run(view), app::StartupResult::ServerError);
    const QString written = stderrText.text();
    QVERIFY2(clock.elapsed() < kTimeout * 1000 + 4000, qPrintable(QString::number(clock.elapsed())));
    asAnyone.reset();

    if (text.contains(u"%1"_s)) text = text.arg(path);
    QCOMPARE(dialogs.messages, QList<Message>{Message(1, u"Ошибка"_s, text)});
    const QStringList details = dialogs.last().details;
    QCOMPARE(details.value(0), u"База данных: "_s + settings.databaseName(path));
    QVERIFY2(details.join(u'\n').contains(serverText), qPrintable(details.join(u'\n')));
    // Only the silence is put in words of our own: the client's are misleading.
    QCOMPARE(details.contains(u"Сервер не ответил за %1 с"_s.arg(kTimeout)), fault == Fault::SilentServer);
    for (const QString& line : details) QVERIFY2(written.contains(u"pc: "_s + line + u'\n'), qPrintable(written));
    QVERIFY(!data.connected());
}

QTEST_GUILESS_MAIN(AppStartupTest)
#include "tst_app_startup.moc"
