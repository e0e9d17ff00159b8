// pcdb backup, restore, verify and check, through the program, with Firebird's
// own gbak and gfix on a demo database, and an online backup on the loopback
// server while workstations save.

#include "dbtool/Backup.h"
#include "dbtool/Compare.h"
#include "dbtool/Demo.h"

#include "db/Database.h"
#include "db/Setup.h"
#include "support/DbFixture.h"
#include "support/HeldDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace dbtool;

namespace {

// Outcome of one pcdb run: the exit code, and everything the program wrote to stdout and stderr.
// The default code of -1 is what a run that never started, timed out or crashed reports.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Copies the system environment and adds the test account's user and password, so pcdb gets its
// credentials the way it is meant to. Tests that need another account overwrite these two keys
// after calling it.
QProcessEnvironment accountEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const db::ConnectParams p = testing::testParams();
    env.insert("PC_DB_USER", p.user);
    env.insert("PC_DB_PASSWORD", p.password);
    return env;
}

// Runs the built pcdb with args and waits up to 240 seconds for it. On a timeout or a failed start
// the process is killed and reaped, and an empty Run with code -1 is returned. Output is read only
// after the exit, so each channel comes back whole.
Run pcdb(const QStringList& args, const QProcessEnvironment& env = accountEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    // Stdin reads as end of file at once, so a run that would ask for input fails quickly instead
    // of hanging until the timeout.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(PCDB_PROGRAM), args);
    if (!p.waitForStarted() || !p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // The exit code is trusted only for a normal exit. A crash also reports -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Formats a Run for the message of a failed check: the code, then both channels.
QString describe(const Run& r) {
    return QString::number(r.code) + "\nout: " + r.out + "\nerr: " + r.err;
}

// What a database holds, for comparing a restored copy with its source: the
// rows of every table, and a digest of every row of the archive tables.
struct Contents {
    // Row count of each user table, keyed by its trimmed name. Two maps are equal only when both
    // sides hold the same tables with the same counts.
    QMap<QString, qint64> rows;
    // SHA-256 over the text of every value of the three archive tables.
    QByteArray archiveDigest;
};

// Reads a database in one transaction. It lists the user tables, counts the rows of each, and
// hashes the archive tables row by row in ID order. Because of that order, the digest depends on
// the values alone and not on how the engine stored the rows.
Contents contentsOf(const QString& path) {
    db::Database d;
    d.connect(path, testing::testParams());
    Contents c;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    db::Transaction tx(d);
    // A NULL system flag counts as a user table. Views are left out by their BLR. Names are
    // trimmed because the catalogue pads them.
    db::Query tables(tx, "select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                         "and RDB$VIEW_BLR is null");
    tables.exec();
    QStringList names;
    while (tables.next()) names << tables.row().value(0).toString();
    for (const QString& table : names) {
        db::Query count(tx, "select count(*) from " + table);
        c.rows[table] = count.first().value(0).toLongLong();
    }
    // The fixed table order and the ORDER BY keep the digest independent of storage order. Each
    // value ends with '|' and each row with a newline, so ('ab','c') and ('a','bc') hash
    // differently. NULL is hashed as <null>, so NULL and an empty string differ.
    for (const char* table : {"ARHIVKPK", "ARHIVPK1", "ARHIVPK2"}) {
        db::Query q(tx, QString("select * from ") + table + " order by ID");
        q.exec();
        while (q.next()) {
            for (const QVariant& v : q.row().values())
                hash.addData(QByteArray((v.isNull() ? QString("<null>") : v.toString()).toUtf8() + '|'));
            hash.addData("\n");
        }
    }
    // Nothing was written, so the transaction is rolled back rather than committed.
    tx.rollback();
    d.disconnect();
    c.archiveDigest = hash.result();
    return c;
}

// Returns an empty array when the file cannot be opened. A missing file therefore reads the same
// as an empty one.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates an existing file. Returns true only when every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A stand-in for one of Firebird's tools, found first on the PATH of env.
bool standIn(const QTemporaryDir& tools, const QString& name, const QString& script, QProcessEnvironment& env) {
    // Prepends the tools folder to PATH, so an executable placed there under a Firebird tool's
    // name is found before the installed one. The shebang line is added here, so the script is
    // only the body. The file gets owner-only read, write and execute.
    env.insert("PATH", tools.path() + ':' + env.value("PATH"));
    return writeFile(tools.filePath(name), ("#!/bin/sh\n" + script).toUtf8()) &&
           QFile::setPermissions(tools.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The lines naming differences that pcdb printed.
QStringList differenceLines(const QString& err) {
    // Keeps, in order, the lines indented by two spaces, with the indent removed. A test compares
    // the whole ordered list, so an extra or reordered line fails.
    QStringList out;
    for (const QString& line : err.split('\n'))
        if (line.startsWith("  ")) out << line.mid(2);
    return out;
}

// Returns the first column of the first row of sql, read through a connection of its own.
QVariant scalarOf(const QString& path, const QString& sql) {
    db::Database d;
    d.connect(path, testing::testParams());
    QVariant v;
    {
        db::Transaction tx(d);
        db::Query q(tx, sql);
        v = q.first().value(0);
    }
    d.disconnect();
    return v;
}

// Runs every statement in one transaction, commits it, and disconnects.
void executeIn(const QString& path, const QStringList& statements, const db::ConnectParams& params) {
    db::Database d;
    d.connect(path, params);
    {
        db::Transaction tx(d);
        for (const QString& sql : statements) db::execute(tx, sql);
        tx.commit();
    }
    d.disconnect();
}

// The shared server of tools/fbserver.sh on loopback, for one test.
class LoopbackServer {
public:
    explicit LoopbackServer(const QString& dir) : m_dir(dir) {}
    // Stops the server only if start returned 0. A server found already on the port (code 3) is
    // left running.
    ~LoopbackServer() {
        if (m_started) tool({"stop", m_dir});
    }
    // 0 started, 3 another server has the port, else failed.
    int start() {
        const int rc = tool({"start", m_dir});
        // Recorded so that the destructor knows whether it has a server to stop.
        m_started = rc == 0;
        return rc;
    }
    bool addUser(const QString& name, const QString& database, const QString& password) {
        // The password reaches the script through PC_DB_PASSWORD, not among the arguments.
        return tool({"adduser", m_dir, name, database}, password) == 0;
    }

private:
    // Runs tools/fbserver.sh from the source tree with args. The password goes in the environment,
    // empty when none is given. The script's output is forwarded to the test's own channels, and
    // the wait for it is up to 60 seconds.
    int tool(const QStringList& args, const QString& password = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PC_DB_PASSWORD", password);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(PC_SOURCE_DIR "/tools/fbserver.sh"), args);
        p.waitForFinished(60000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString m_dir;
    bool m_started = false;
};

// Zeroes the last data page of a table of the program (not of the engine's
// catalogue, without which the database would not open at all); returns
// false when there is none.
bool zeroLastDataPage(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return false;
    // The page size sits as a little-endian 16-bit number at offsets 16 and 17 of the header page.
    const QByteArray header = f.read(18);
    const int pageSize = quint8(header[16]) | quint8(header[17]) << 8; // hdr_page_size
    // A page size under 1024 is taken as not a database.
    if (pageSize < 1024) return false;
    constexpr char kDataPage = 5;
    constexpr int kFirstUserRelation = 128;
    // Scans whole pages from the last one backwards and stops before page 0, the header. For
    // example, a file of 8,192,000 bytes with 8192-byte pages has pages 0 to 999, and the scan
    // starts at 999.
    for (qint64 page = f.size() / pageSize - 1; page > 0; --page) {
        f.seek(page * pageSize);
        const QByteArray start = f.read(22);
        // The relation number is little-endian at bytes 20 and 21 of a data page.
        const int relation = quint8(start[20]) | quint8(start[21]) << 8; // dpg_relation
        // The first byte of a page is its type. Relations below 128 belong to the engine's
        // catalogue, so only a page of one of the program's tables is chosen.
        if (start.startsWith(kDataPage) && relation >= kFirstUserRelation) {
            f.seek(page * pageSize);
            // Overwrites the whole page. Returns true only if every byte was written.
            return f.write(QByteArray(pageSize, '\0')) == pageSize;
        }
    }
    return false;
}

} // namespace

// Skips the test when initTestCase found no gbak or gfix and so left m_demo null. The do/while
// makes the macro one statement, safe after an if.
#define REQUIRE_GBAK()                                                                                                 \
    do {                                                                                                               \
        if (!m_demo) QSKIP("Firebird's gbak and gfix are not installed (firebird3.0-utils)");                          \
    } while (false)

// Each slot runs pcdb as a separate process against a demo database, a restored copy of it, or
// scripts put first on PATH. Only the tests marked with REQUIRE_GBAK need Firebird's own tools.
class BackupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void badArguments_data();
    void badArguments();
    void passwordOnlyInTheToolsEnvironment();
    void failedBackupKeepsTheLastOne();

    void backupAndRestoreKeepEveryRow();
    void damagedBackupIsRefused_data();
    void damagedBackupIsRefused();
    void restoreNeverReplaces_data();
    void restoreNeverReplaces();
    void verifyFindsADifferentDatabase();
    void compareFindsEveryDifference_data();
    void compareFindsEveryDifference();
    void verifyNamesTheFirstDifferingRow_data();
    void verifyNamesTheFirstDifferingRow();
    void onlineBackupVerifiesWhileWorkstationsSave();
    void verifyRunsOnTheDatabasesMachine();
    void checkTellsSoundFromDamaged();
    void heldFileIsNamed_data();
    void heldFileIsNamed();
    void checkNamesEachWarning_data();
    void checkNamesEachWarning();

private:
    // Null when gbak or gfix is missing. REQUIRE_GBAK and verifyNamesTheFirstDifferingRow_data
    // test for that.
    std::unique_ptr<testing::DbFixture> m_demo;
    // Holds the shared backup for the lifetime of the test case.
    QTemporaryDir m_dir;
    QString m_backup; // of the demo, taken by initTestCase
};

// Builds the shared demo with 12 PCs and backs it up once. Later tests restore or verify that
// backup, and they copy the demo file rather than change it.
void BackupTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Returns without a fixture, so the tests that need the tools skip while the rest still run.
    if (findFirebirdTool("gbak").isEmpty() || findFirebirdTool("gfix").isEmpty()) return;
    m_demo = std::make_unique<testing::DbFixture>();
    DemoOptions options;
    // Later tests expect exactly these 12 rows in SPPCID.
    options.pcs = 12;
    fillDemo(m_demo->database, options);
    // The embedded engine keeps a file to the process that has it open.
    m_demo->database.disconnect();
    m_backup = m_dir.filePath("demo.fbk");
    // Taken through pcdb itself, so a broken backup command fails the whole test case here.
    const Run r = pcdb({"backup", m_demo->path, m_backup});
    QVERIFY2(r.code == 0, qPrintable(describe(r)));
}

void BackupTest::heldFileIsNamed_data() {
    QTest::addColumn<QStringList>("args"); // %1: the database, %2: a scratch folder
    QTest::addColumn<QString>("what");
    QTest::newRow("backup") << QStringList{"backup", "%1", "%2/held.fbk"} << "the backup of %1 failed";
    QTest::newRow("check") << QStringList{"check", "%1"} << "cannot check %1";
}

// A pc working on the file keeps gbak and gfix out with an I/O error; pcdb
// says in one line that the file is open elsewhere, and which file.
void BackupTest::heldFileIsNamed() {
    // The same file as the demo is held. The test only reads expectations about the refusal and
    // never changes the file.
    REQUIRE_GBAK();
    QFETCH(QStringList, args);
    QFETCH(QString, what);
    QTemporaryDir scratch;
    const QString path = m_demo->path;
    testsupport::HeldDatabase holder(path);
    // Without the file held first, the expectation below would mean nothing. why() explains a
    // failure to hold it.
    QVERIFY2(holder.held(), qPrintable(holder.why()));
    // Fills in the placeholders of every argument. The expected message gets %1 through arg()
    // below.
    for (QString& arg : args) arg = arg.replace("%1", path).replace("%2", scratch.path());

    const Run r = pcdb(args);
    QCOMPARE(r.code, 1);
    // The message repeats the path as given, then names the absolute path of the file that is
    // open.
    QCOMPARE(r.err, "pcdb: " + what.arg(path) + ": the database file " + QFileInfo(path).absoluteFilePath() +
                        " is open in another program, such as pc; close it and run pcdb again\n");
    // Hidden files are listed too, so a partial backup left in the scratch folder would fail the
    // check.
    QVERIFY(QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Each row is a misuse that must end with exit code 2 and a message. None of the named files
// exist, so a run that got past the argument checks would end with 1 instead.
void BackupTest::badArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("backup without a file") << QStringList{"backup", "a.fdb"} << "needs a database and a backup file";
    QTest::newRow("restore without a database")
        << QStringList{"restore", "a.fbk"} << "needs a backup file and a database";
    QTest::newRow("three names") << QStringList{"backup", "a.fdb", "a.fbk", "b.fbk"} << "unexpected argument";
    QTest::newRow("check of two") << QStringList{"check", "a.fdb", "b.fdb"} << "unexpected argument";
    QTest::newRow("verify with a value") << QStringList{"backup", "a.fdb", "a.fbk", "--verify=yes"} << "takes no value";
    QTest::newRow("verify on restore") << QStringList{"restore", "a.fbk", "a.fdb", "--verify"}
                                       << "has no option --verify";
    // Credentials come only from the environment, so a password option is refused outright.
    QTest::newRow("password") << QStringList{"backup", "a.fdb", "a.fbk", "--password", "x"}
                              << "--password is not taken";
}

void BackupTest::badArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run r = pcdb(args);
    // Code 2 marks a usage error, apart from the 1 of a failed operation.
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

// A stand-in gbak records what it was given: the password must come through
// the environment, never among the arguments that every user can read.
void BackupTest::passwordOnlyInTheToolsEnvironment() {
    // The gbak written here writes each argument on its own line to the log, then the user and
    // password it found in ISC_USER and ISC_PASSWORD. It then walks to its last argument and
    // writes "backup" into that file, as a gbak making the backup file would.
    QTemporaryDir tools;
    const QString log = tools.filePath("log");
    const QString script = "#!/bin/sh\n"
                           "printf '%s\\n' \"$@\" > '" +
                           log +
                           "'\n"
                           "printf 'user=%s password=%s\\n' \"$ISC_USER\" \"$ISC_PASSWORD\" >> '" +
                           log +
                           "'\n"
                           "for last; do :; done\n"
                           "echo backup > \"$last\"\n";
    QVERIFY(writeFile(tools.filePath("gbak"), script.toUtf8()));
    QFile::setPermissions(tools.filePath("gbak"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Not a real database. The script never opens it.
    QVERIFY(writeFile(tools.filePath("pc.fdb"), "database"));

    QProcessEnvironment env = accountEnvironment();
    env.insert("PATH", tools.path() + ':' + env.value("PATH"));
    // Overrides the test account, so the values seen by the script can only have come from this
    // environment.
    env.insert("PC_DB_USER", "KEEPER");
    env.insert("PC_DB_PASSWORD", "Secret-7x");
    const Run r = pcdb({"backup", tools.filePath("pc.fdb"), tools.filePath("pc.fbk")}, env);
    QVERIFY2(r.code == 0, qPrintable(describe(r)));
    const QString seen = QString::fromUtf8(readFile(log));
    // Everything before "user=" is the argument lines. The first of them must be gbak's -b switch.
    const QStringList arguments = seen.section("user=", 0, 0).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(arguments.value(0), QString("-b"));
    QVERIFY2(!arguments.join(' ').contains("Secret-7x"), qPrintable(seen));
    // pcdb must pass the account to gbak as ISC_USER and ISC_PASSWORD.
    QVERIFY2(seen.contains("user=KEEPER password=Secret-7x"), qPrintable(seen));
    // The file holds exactly what the script wrote, so the script's output ended up under the
    // target name.
    QCOMPARE(readFile(tools.filePath("pc.fbk")), QByteArray("backup\n"));
    // The password must not be echoed in pcdb's own output either.
    QVERIFY(!r.out.contains("Secret-7x") && !r.err.contains("Secret-7x"));
}

// A backup that fails half-way must not cost the last good one.
void BackupTest::failedBackupKeepsTheLastOne() {
    QTemporaryDir tools;
    // This gbak writes "partial" into its last argument, prints an error in gbak's form, and exits
    // with 1.
    const QString script = "#!/bin/sh\n"
                           "for last; do :; done\n"
                           "echo partial > \"$last\"\n"
                           "echo 'gbak: ERROR:Error while trying to write to file' >&2\n"
                           "exit 1\n";
    QVERIFY(writeFile(tools.filePath("gbak"), script.toUtf8()));
    QFile::setPermissions(tools.filePath("gbak"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(writeFile(tools.filePath("pc.fdb"), "database"));
    QVERIFY(writeFile(tools.filePath("pc.fbk"), "last night"));

    QProcessEnvironment env = accountEnvironment();
    env.insert("PATH", tools.path() + ':' + env.value("PATH"));
    const Run r = pcdb({"backup", tools.filePath("pc.fdb"), tools.filePath("pc.fbk")}, env);
    // Code 1: the operation failed, as opposed to 2 for bad arguments.
    QCOMPARE(r.code, 1);
    // The text after gbak's "ERROR:" is carried into pcdb's message.
    QVERIFY2(r.err.contains("failed: Error while trying to write to file"), qPrintable(r.err));
    // The script wrote to its last argument, yet the target still reads "last night". gbak was
    // therefore given another file, and only a good backup may take the target's place.
    QCOMPARE(readFile(tools.filePath("pc.fbk")), QByteArray("last night"));
    // That other file is gone as well, hidden ones included. The listing is sorted by name.
    QCOMPARE(QDir(tools.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"gbak", "pc.fbk", "pc.fdb"}));
}

void BackupTest::backupAndRestoreKeepEveryRow() {
    REQUIRE_GBAK();
    // Read from the demo file itself, to compare with a restore of the backup taken by
    // initTestCase.
    const Contents source = contentsOf(m_demo->path);
    QVERIFY(source.rows.value("ARHIVKPK") > 0);
    QVERIFY(source.rows.value("SPPCID") == 12);

    QTemporaryDir dir;
    const QString restored = dir.filePath("restored.fdb");
    const Run r = pcdb({"restore", m_backup, restored});
    QVERIFY2(r.code == 0, qPrintable(describe(r)));
    const Contents copy = contentsOf(restored);
    // toHex makes a failing comparison print readable digests.
    QCOMPARE(copy.rows, source.rows);
    QCOMPARE(copy.archiveDigest.toHex(), source.archiveDigest.toHex());

    // --verify says so, and replaces an older backup only with a verified one.
    const QString file = dir.filePath("nightly.fbk");
    QVERIFY(writeFile(file, "last night"));
    // The target already holds ten bytes that must be replaced only after the check succeeds.
    const Run verified = pcdb({"backup", m_demo->path, file, "--verify"});
    QVERIFY2(verified.code == 0, qPrintable(describe(verified)));
    QVERIFY2(verified.out.contains("every table holds the same values"), qPrintable(verified.out));
    // More than 1000 bytes shows that a real backup replaced the ten-byte "last night".
    QVERIFY(readFile(file).size() > 1000);
    // Folders and hidden entries are listed too, so a leftover restore from --verify would show
    // here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"nightly.fbk", "restored.fdb"})); // no scratch copy left behind
}

void BackupTest::damagedBackupIsRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Empty when initTestCase made no backup. Each row then skips through REQUIRE_GBAK.
    const QByteArray good = readFile(m_backup);
    QByteArray random(64 * 1024, '\0');
    // A fixed seed gives the same random bytes on every run.
    QRandomGenerator generator(7);
    for (char& c : random) c = char(generator.bounded(256));
    QTest::newRow("cut in half") << good.left(good.size() / 2);
    // Only the first 200 bytes remain.
    QTest::newRow("cut after the header") << good.left(200);
    QTest::newRow("random bytes") << random;
    QTest::newRow("empty") << QByteArray();
}

void BackupTest::damagedBackupIsRefused() {
    REQUIRE_GBAK();
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("bad.fbk"), bytes));
    const Run r = pcdb({"restore", dir.filePath("bad.fbk"), dir.filePath("new.fdb")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("is not a usable backup"), qPrintable(describe(r)));
    // A refused restore must leave nothing at the target path.
    QVERIFY(!QFile::exists(dir.filePath("new.fdb"))); // no half-restored database
}

void BackupTest::restoreNeverReplaces_data() {
    // True copies the demo database to the target; false writes seven other bytes there.
    QTest::addColumn<bool>("database"); // else a file of other bytes
    QTest::newRow("a file") << false;
    QTest::newRow("a database") << true;
}

void BackupTest::restoreNeverReplaces() {
    REQUIRE_GBAK();
    QFETCH(bool, database);
    QTemporaryDir dir;
    const QString target = dir.filePath("existing.fdb");
    if (database)
        QVERIFY(QFile::copy(m_demo->path, target));
    else
        QVERIFY(writeFile(target, "keep me"));
    const QByteArray before = readFile(target);

    const Run r = pcdb({"restore", m_backup, target});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("already exists; a restore never replaces a database"), qPrintable(r.err));
    // Byte for byte, the target is left as it was.
    QVERIFY(readFile(target) == before);
}

void BackupTest::verifyFindsADifferentDatabase() {
    REQUIRE_GBAK();
    QTemporaryDir dir;
    // Another database: the same schema with fewer PCs.
    testing::DbFixture other;
    // The same schema with 3 PCs where the demo has 12.
    DemoOptions options;
    options.pcs = 3;
    fillDemo(other.database, options);
    // Disconnected so that gbak can open the file; the comment in initTestCase gives the reason.
    other.database.disconnect();
    const QString foreign = dir.filePath("other.fbk");
    QCOMPARE(pcdb({"backup", other.path, foreign}).code, 0);

    // A database verified against its own backup finds no difference.
    const Run same = pcdb({"verify", m_demo->path, m_backup});
    QVERIFY2(same.code == 0, qPrintable(describe(same)));
    const Run differs = pcdb({"verify", m_demo->path, foreign});
    QCOMPARE(differs.code, 1);
    // The count line gives both sides: 12 in the demo, 3 in the other backup.
    QVERIFY2(differs.err.contains("SPPCID: rows 12 in the database, 3 in the restored copy"), qPrintable(differs.err));
    // After the count comes an indented line naming a differing row by its key.
    QVERIFY2(differs.err.contains("\n  SPPCID: ID "), qPrintable(differs.err)); // and which row
    QVERIFY2(differs.err.contains("\n  ARHIVKPK: "), qPrintable(differs.err));
    // Tables that the demo filled the same way in both databases are not mentioned.
    QVERIFY(!differs.err.contains("SPELEMENT")); // installation data is the same
}

// Tables the program's schema does not have: BLOBs, a table without a key,
// values the client library would round. Both databases get the common
// statements, then each its own.
void BackupTest::compareFindsEveryDifference_data() {
    // Statements run on both databases first.
    QTest::addColumn<QStringList>("common");
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QStringList>("copy");
    QTest::addColumn<QStringList>("differences");

    // B is a binary BLOB and N a text BLOB.
    const QStringList blobs = {"create table T (ID integer primary key, B blob sub_type 0, N blob sub_type 1)"};
    QTest::newRow("the same BLOBs") << blobs << QStringList{"insert into T values (1, x'0102030405', 'abc')"}
                                    << QStringList{"insert into T values (1, x'0102030405', 'abc')"} << QStringList{};
    // Bytes are counted from 1. 01 02 03 04 05 against 01 02 FF 04 05 differ first at the third
    // byte, so the line says "from byte 3".
    QTest::newRow("a byte of a BLOB") << blobs << QStringList{"insert into T values (1, x'0102030405', 'abc')"}
                                      << QStringList{"insert into T values (1, x'0102FF0405', 'abc')"}
                                      << QStringList{
                                             "T: ID 1: B 5 bytes in the database, 5 bytes in the restored copy, "
                                             "differing from byte 3"};
    // A text BLOB is shown as quoted text, not as a byte count.
    QTest::newRow("a character of a text BLOB")
        << blobs << QStringList{"insert into T values (1, null, 'abc')"}
        << QStringList{"insert into T values (1, null, 'abd')"}
        << QStringList{"T: ID 1: N 'abc' in the database, 'abd' in the restored copy"};
    // An empty BLOB and NULL count as different values.
    QTest::newRow("an empty BLOB for NULL")
        << blobs << QStringList{"insert into T values (1, null, null)"}
        << QStringList{"insert into T values (1, x'', null)"}
        << QStringList{"T: ID 1: B NULL in the database, 0 bytes in the restored copy"};

    // Without a key the rows are read in the order of all their values; a
    // BLOB, which the engine sorts by where it is stored, sorts by its hash.
    const QStringList keyless = {"create table L (S varchar(10), B blob sub_type 1)"};
    // The same two rows inserted in opposite order give no difference.
    QTest::newRow("a table without a key, stored in another order")
        << keyless << QStringList{"insert into L values ('a', 'zz')", "insert into L values ('a', 'aa')"}
        << QStringList{"insert into L values ('a', 'aa')", "insert into L values ('a', 'zz')"} << QStringList{};
    // A row held twice on one side gives a count line and a missing line. The missing line names
    // the row by its S value.
    QTest::newRow("a table without a key, a row twice")
        << keyless << QStringList{"insert into L values ('a', 'zz')", "insert into L values ('a', 'zz')"}
        << QStringList{"insert into L values ('a', 'zz')"}
        << QStringList{"L: rows 2 in the database, 1 in the restored copy",
                       "L: S 'a' is missing from the restored copy"};

    const QStringList values = {"create table V (K varchar(10) not null primary key, D double precision, "
                                "T timestamp, M time, N numeric(18,4), C char(3))"};
    // A double 0.1 plus 1.5e-17 rounds to the next double. Printing with 17 significant digits
    // makes the two values differ in their last digit.
    QTest::newRow("the last bit of a double")
        << values << QStringList{"insert into V (K, D) values ('k', 0.1)"}
        << QStringList{"insert into V (K, D) values ('k', 0.1)", "update V set D = D + 1.5e-17"}
        << QStringList{"V: K 'k': D 0.10000000000000001 in the database, 0.10000000000000002 in the restored copy"};
    // Only the line for T is expected, although M differs as well.
    QTest::newRow("a tenth of a millisecond")
        << values << QStringList{"insert into V (K, T, M) values ('k', '2024-05-06 07:08:09.1234', '07:08:09.1234')"}
        << QStringList{"insert into V (K, T, M) values ('k', '2024-05-06 07:08:09.1235', '07:08:09.1233')"}
        << QStringList{"V: K 'k': T 2024-05-06 07:08:09.1234 in the database, 2024-05-06 07:08:09.1235 in the "
                       "restored copy"};
    // 12345678901234.5678 has 18 significant digits, more than a double holds exactly. The compare
    // has to keep the decimal as it is.
    QTest::newRow("the last digit of a wide decimal")
        << values << QStringList{"insert into V (K, N) values ('k', 12345678901234.5678)"}
        << QStringList{"insert into V (K, N) values ('k', 12345678901234.5679)"}
        << QStringList{"V: K 'k': N 12345678901234.5678 in the database, 12345678901234.5679 in the restored copy"};
    // CHAR(3) pads the empty string to three spaces, and that is how it is shown.
    QTest::newRow("an empty string for NULL")
        << values << QStringList{"insert into V (K, C) values ('k', null)"}
        << QStringList{"insert into V (K, C) values ('k', '')"}
        << QStringList{"V: K 'k': C NULL in the database, '   ' in the restored copy"};
    // The texts are 102 characters long: 100 x, then "yz" on one side and "yZ" on the other. Each
    // is shown as an ellipsis plus its last 60 characters, which are 58 x and the two differing
    // ones.
    QTest::newRow("the end of a long text")
        << QStringList{"create table W (ID integer primary key, S varchar(200))"}
        << QStringList{"insert into W values (7, '" + QString(100, 'x') + "yz')"}
        << QStringList{"insert into W values (7, '" + QString(100, 'x') + "yZ')"}
        << QStringList{"W: ID 7: S '…" + QString(58, 'x') + "yz' in the database, '…" + QString(58, 'x') +
                       "yZ' in the restored copy"};
    // Keys 1 and 3 against 2, 3 and 4: three rows differ (1 is missing, 2 and 4 are extra). Only
    // the first difference is named, with that count.
    QTest::newRow("keys on either side") << QStringList{"create table P (ID integer primary key, S varchar(10))"}
                                         << QStringList{"insert into P values (1, 'a')",
                                                        "insert into P values (3, 'c')"}
                                         << QStringList{"insert into P values (2, 'b')",
                                                        "insert into P values (3, 'c')",
                                                        "insert into P values (4, 'd')"}
                                         << QStringList{"P: rows 2 in the database, 3 in the restored copy",
                                                        "P: ID 1 is missing from the restored copy (3 rows differ)"};
    // S1 exists on both sides but restarts at 5 in the copy. S2 and each table exist on one side
    // only.
    QTest::newRow("tables and sequences on one side only")
        << QStringList{"create sequence S1"} << QStringList{"create table A1 (ID integer)", "create sequence S2"}
        << QStringList{"create table A2 (ID integer)", "alter sequence S1 restart with 5"}
        << QStringList{"A1: missing from the restored copy", "A2: only in the restored copy",
                       "sequence S1: 0 in the database, 5 in the restored copy",
                       "sequence S2: missing from the restored copy"};
    // Same column count, another name: the columns are listed from both sides.
    QTest::newRow("a column of another name")
        << QStringList{} << QStringList{"create table C (ID integer, S varchar(10))"}
        << QStringList{"create table C (ID integer, T varchar(10))"}
        << QStringList{"C: the columns differ (ID, S in the database; ID, T in the restored copy)"};
    // Only the length differs, and the column is named once.
    QTest::newRow("a column of another length")
        << QStringList{} << QStringList{"create table C (ID integer, S varchar(10))"}
        << QStringList{"create table C (ID integer, S varchar(11))"}
        << QStringList{"C: column S has another type in the restored copy"};
}

// Runs without Firebird's tools. compareDatabases works on two empty databases filled from the
// row's statements.
void BackupTest::compareFindsEveryDifference() {
    QFETCH(QStringList, common);
    QFETCH(QStringList, source);
    QFETCH(QStringList, copy);
    QFETCH(QStringList, differences);
    testing::EmptyDatabase a, b;
    // Each database gets the common statements, then its own list.
    for (auto [database, own] : {std::pair{&a, source}, std::pair{&b, copy}}) {
        // DDL is committed before the rows that use it.
        for (const QStringList& statements : {common, own}) {
            // A statement is DML when it begins with insert or update, and DDL otherwise. Within
            // each part the order of the list is kept.
            QStringList ddl, dml;
            for (const QString& sql : statements)
                (sql.startsWith("insert") || sql.startsWith("update") ? dml : ddl) << sql;
            for (const QStringList& part : {ddl, dml}) {
                db::Transaction tx(database->database);
                for (const QString& sql : part) db::execute(tx, sql);
                tx.commit();
            }
        }
    }
    // Each side is read in its own transaction.
    db::Transaction ta(a.database), tb(b.database);
    QCOMPARE(compareDatabases(ta, tb), differences);
}

// A backup whose restored copy differs from the database in one value: the
// copy of the demo's backup is changed, backed up again and verified
// against the demo.
void BackupTest::verifyNamesTheFirstDifferingRow_data() {
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("differences");
    // One empty row, so the test function runs once and skips through REQUIRE_GBAK.
    if (!m_demo) {
        QTest::newRow("no gbak") << QStringList{} << QStringList{};
        return;
    }
    const QString demo = m_demo->path;
    // Expected lines are built from values read out of the demo, so they do not depend on which
    // rows fillDemo made.
    const auto value = [&demo](const QString& sql) { return scalarOf(demo, sql).toString(); };

    QTest::newRow("nothing changed") << QStringList{} << QStringList{};

    const QString cpu = value("select min(ID) from SPCPU");
    const QString model = value("select MODEL from SPCPU where ID = " + cpu);
    // Replaces the last character with '0', or with '1' when it already is '0', so the model
    // always changes. For example, a model ending in 5 ends in 0, and one ending in 0 ends in 1.
    const QString changed = model.chopped(1) + (model.endsWith('0') ? '1' : '0');
    QTest::newRow("one character of a model name")
        << QStringList{"update SPCPU set MODEL = '" + changed + "' where ID = " + cpu}
        << QStringList{"SPCPU: ID " + cpu + ": MODEL '" + model + "' in the database, '" + changed +
                       "' in the restored copy"};

    // A PC whose PRIMECH holds an empty string.
    const QString place = value("select min(ID) from SPPC where PRIMECH = ''");
    QTest::newRow("NULL for an empty string")
        << QStringList{"update SPPC set PRIMECH = null where ID = " + place}
        << QStringList{"SPPC: ID " + place + ": PRIMECH '' in the database, NULL in the restored copy"};

    // The client library reads a timestamp to the millisecond only.
    const QString event = value("select max(ID) from ARHIVKPK");
    // 1e0 makes the division floating point; between integers, 1 / 864000000 would be 0. A day is
    // 86400 seconds, so 1/864000000 of a day is a tenth of a millisecond. Both expected values
    // come from the engine's own cast to text.
    const QString later = "DATAIN + 1e0 / 864000000";
    QTest::newRow("a tenth of a millisecond")
        << QStringList{"update ARHIVKPK set DATAIN = " + later + " where ID = " + event}
        << QStringList{"ARHIVKPK: ID " + event + ": DATAIN " +
                       value("select cast(DATAIN as varchar(32)) from ARHIVKPK where ID = " + event) +
                       " in the database, " +
                       value("select cast(" + later + " as varchar(32)) from ARHIVKPK where ID = " + event) +
                       " in the restored copy"};

    const QString header = value("select max(ID) from ARHIVPK1");
    // The expected count is this number minus one.
    const QString headers = value("select count(*) from ARHIVPK1");
    QTest::newRow("a row deleted") << QStringList{"delete from ARHIVPK1 where ID = " + header}
                                   << QStringList{"ARHIVPK1: rows " + headers + " in the database, " +
                                                      QString::number(headers.toInt() - 1) + " in the restored copy",
                                                  "ARHIVPK1: ID " + header + " is missing from the restored copy"};

    // GR_AUT is empty in the demo. With no key, the extra row is named by all of its columns, with
    // the timestamp shown to four decimals.
    QTest::newRow("a row of the login log, which has no key")
        << QStringList{"insert into GR_AUT values ('KEEPER', '2024-01-02 03:04:05', 2)"}
        << QStringList{"GR_AUT: rows 0 in the database, 1 in the restored copy",
                       "GR_AUT: AUTH_REC 'KEEPER', DATE_AUT 2024-01-02 03:04:05.0000, ID_GR 2 is only in the "
                       "restored copy"};

    const QString disk = value("select min(ID) from SPHDISK");
    // Both expected values are cast to text by the engine, so the line matches the engine's form
    // of the value.
    QTest::newRow("a hundredth of a gigabyte")
        << QStringList{"update SPHDISK set SIZEH = SIZEH + 0.01 where ID = " + disk}
        << QStringList{"SPHDISK: ID " + disk + ": SIZEH " +
                       value("select cast(SIZEH as varchar(32)) from SPHDISK where ID = " + disk) +
                       " in the database, " +
                       value("select cast(SIZEH + 0.01 as varchar(32)) from SPHDISK where ID = " + disk) +
                       " in the restored copy"};

    // gen_id with a step of 0 reads the sequence without moving it.
    QTest::newRow("a sequence set back") << QStringList{"alter sequence SEQ_CPU restart with 1"}
                                         << QStringList{"sequence SEQ_CPU: " +
                                                        value("select gen_id(SEQ_CPU, 0) from RDB$DATABASE") +
                                                        " in the database, 1 in the restored copy"};
}

// Restores the demo's backup and applies the row's changes to the copy. It backs the copy up again
// and verifies that backup against the demo.
void BackupTest::verifyNamesTheFirstDifferingRow() {
    REQUIRE_GBAK();
    QFETCH(QStringList, changes);
    QFETCH(QStringList, differences);
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.fdb");
    const Run restored = pcdb({"restore", m_backup, copy});
    QVERIFY2(restored.code == 0, qPrintable(describe(restored)));
    // The "nothing changed" row backs up the restored copy unchanged.
    if (!changes.isEmpty()) executeIn(copy, changes, testing::testParams());
    const QString file = dir.filePath("changed.fbk");
    const Run backup = pcdb({"backup", copy, file});
    QVERIFY2(backup.code == 0, qPrintable(describe(backup)));

    const Run r = pcdb({"verify", m_demo->path, file});
    // Exit code 0 only when no difference is expected.
    QCOMPARE(r.code, differences.isEmpty() ? 0 : 1);
    // Every difference line must match, in order, with none extra.
    QCOMPARE(differenceLines(r.err), differences);
}

// Four workstations save archive rows, one transaction each, all through the
// backup. The backup verifies, and holds the rows saved before it began and
// none saved after it ended.
void BackupTest::onlineBackupVerifiesWhileWorkstationsSave() {
    REQUIRE_GBAK();
    // Needs the server binary as well, not only gbak and gfix.
    if (!QFile::exists("/usr/sbin/firebird")) QSKIP("the Firebird server package is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath("pc.fdb");
    // Owner ADMIN with no password, used only by the embedded engine while the file is created.
    const db::ConnectParams owner{"ADMIN", {}, "WIN1251"};
    {
        // Created by its owner with the embedded engine before the server opens it.
        db::Database d;
        db::createProgramDatabase(d, path, owner);
        DemoOptions options;
        options.pcs = 12;
        fillDemo(d, options);
        d.disconnect();
    }
    // The server's files live in the test's own folder.
    LoopbackServer server(dir.path());
    const int started = server.start();
    if (started == 3) QSKIP("another Firebird server already listens on port 3050");
    QCOMPARE(started, 0);
    // A fresh base-36 password for each run.
    const QString password = QString::number(QRandomGenerator::global()->generate64(), 36);
    QVERIFY(server.addUser("ADMIN", path, password));
    // The "localhost:" prefix makes every connection, pcdb's included, go through the server.
    const QString name = "localhost:" + path;
    const db::ConnectParams account{"ADMIN", password, "WIN1251"};
    // Opens a fresh connection for each count, so it sees the rows committed so far.
    const auto archiveRows = [&] {
        db::Database d;
        d.connect(name, account);
        db::Transaction tx(d);
        db::Query q(tx, "select count(*) from ARHIVKPK");
        return q.first().value(0).toLongLong();
    };
    const qint64 initial = archiveRows();

    // Shared with the threads: stop ends their loops, saved counts committed rows, and failures
    // collects errors under failuresLock.
    std::atomic<bool> stop{false};
    std::atomic<qint64> saved{0};
    QMutex failuresLock;
    QStringList failures;
    std::vector<std::thread> workstations;
    for (int w = 0; w < 4; ++w) {
        // Each workstation has its own connection and one transaction object, committed after
        // every insert. Any DbError ends that workstation's loop and records its message.
        workstations.emplace_back([&, w] {
            try {
                db::Database d;
                d.connect(name, account);
                // In no-wait mode a lock conflict raises an error at once instead of waiting, so a
                // save blocked by the backup would show up in failures.
                db::Transaction tx(d, db::TxMode::ReadCommittedRecVersionNoWait);
                db::Query insert(tx, "insert into ARHIVKPK (ID, CODE, SID, MODELINFO, IDACTION, DATAIN, USERNAME) "
                                     "values (:ID, 1, :SID, 'saved during the backup', 1, current_timestamp, 'WS')");
                for (int i = 0; !stop; ++i) {
                    // Each row gets a new ID from the procedure, in the same transaction.
                    insert.bind("ID", db::GetNewId(tx, "PR_GET_IDARHIVKPK"));
                    // Unique per workstation and row, e.g. WS2-17 for row 17 of workstation 2.
                    insert.bind("SID", QString("WS%1-%2").arg(w).arg(i));
                    insert.exec();
                    tx.commit();
                    // Counted only after the commit, so saved never exceeds the committed rows.
                    ++saved;
                }
                d.disconnect();
            } catch (const db::DbError& e) {
                QMutexLocker lock(&failuresLock);
                failures << e.message();
            }
        });
    }
    // Stops and joins the threads if a check returns early. After the explicit join below, the
    // vector is empty and the guard joins nothing.
    const auto stopWorkstations = qScopeGuard([&] {
        stop = true;
        for (std::thread& t : workstations) t.join();
    });
    // Lets at least 40 saves happen before the backup starts.
    QTRY_VERIFY_WITH_TIMEOUT(saved >= 40 || !failures.isEmpty(), 30000);

    QProcessEnvironment env = accountEnvironment();
    env.insert("PC_DB_USER", "ADMIN");
    env.insert("PC_DB_PASSWORD", password);
    const QString file = dir.filePath("online.fbk");
    // Counts read just before and just after pcdb runs. Rows saved before it began must be in the
    // backup, and none saved after it ended.
    const qint64 before = saved;
    const Run r = pcdb({"backup", name, file, "--verify"}, env);
    const qint64 after = saved;
    QTRY_VERIFY_WITH_TIMEOUT(saved >= after + 40 || !failures.isEmpty(), 30000); // and on after it
    stop = true;
    // The threads are joined before failures is read without the lock.
    for (std::thread& t : workstations) t.join();
    workstations.clear();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));

    QVERIFY2(r.code == 0, qPrintable(describe(r)));
    QVERIFY2(r.out.contains("every table holds the same values"), qPrintable(r.out));
    // At least 20 saves during the run show that the backup ran while workstations wrote.
    QVERIFY2(after - before >= 20, qPrintable(QString("%1 rows saved during the backup").arg(after - before)));
    const QString restored = dir.filePath("restored.fdb");
    const Run restore = pcdb({"restore", file, restored});
    QVERIFY2(restore.code == 0, qPrintable(describe(restore)));
    const qint64 kept = scalarOf(restored, "select count(*) from ARHIVKPK").toLongLong();
    // Bounded below by the rows before the backup and above by the rows when it ended.
    QVERIFY2(kept >= initial + before && kept <= initial + after,
             qPrintable(QString("%1 archive rows in the backup, %2 before it began, %3 when it ended")
                            .arg(kept)
                            .arg(initial + before)
                            .arg(initial + after)));
    QCOMPARE(archiveRows(), initial + saved); // every save went on, none was refused
    QVERIFY(!QFile::exists(path + ".delta")); // the database file is written to again
}

// A database on another host name cannot be verified. pcdb refuses before writing anything, so the
// old backup stays and no other entry appears.
void BackupTest::verifyRunsOnTheDatabasesMachine() {
    REQUIRE_GBAK();
    QTemporaryDir dir;
    const QString file = dir.filePath("pc.fbk");
    QVERIFY(writeFile(file, "last night"));
    const Run r = pcdb({"backup", "db.example.org:/srv/pc/pc.fdb", file, "--verify"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("runs on the database's own machine, and db.example.org is another one"),
             qPrintable(r.err));
    QCOMPARE(readFile(file), QByteArray("last night"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"pc.fbk"});
}

void BackupTest::checkTellsSoundFromDamaged() {
    REQUIRE_GBAK();
    QTemporaryDir dir;
    const QString sound = dir.filePath("sound.fdb");
    const QString damaged = dir.filePath("damaged.fdb");
    // Two copies of the demo; the second has one page zeroed.
    QVERIFY(QFile::copy(m_demo->path, sound));
    QVERIFY(QFile::copy(m_demo->path, damaged));
    QVERIFY(zeroLastDataPage(damaged));

    const Run good = pcdb({"check", sound});
    QVERIFY2(good.code == 0, qPrintable(describe(good)));
    // A sound database gives "is sound." followed by a schema version line.
    QVERIFY2(good.out.startsWith(sound + " is sound.\nSchema version "), qPrintable(good.out));
    const Run bad = pcdb({"check", damaged});
    QCOMPARE(bad.code, 1);
    // A damaged one gives exactly one line.
    QVERIFY2(bad.out.startsWith(damaged + " is damaged: ") && bad.out.count('\n') == 1, qPrintable(describe(bad)));
    QVERIFY2(bad.out.contains("data page error"), qPrintable(bad.out));

    // A path with no file is refused with a message on stderr.
    const Run missing = pcdb({"check", dir.filePath("none.fdb")});
    QCOMPARE(missing.code, 1);
    QVERIFY2(missing.err.contains("there is no database at"), qPrintable(missing.err));
}

// gfix counts each kind of finding in its summary; pcdb names each.
void BackupTest::checkNamesEachWarning_data() {
    // The text the gfix script prints, the exit code expected from pcdb, and the line expected
    // after the path.
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("line");
    const QString head = "Summary of validation errors\n";
    // No summary at all means sound, with no parentheses.
    QTest::newRow("nothing") << QString() << 0 << " is sound.";
    // One warning is named in the singular.
    QTest::newRow("one warning") << head + "\tNumber of index page warnings\t: 1\n"
                                 << 0 << " is sound (1 index page warning).";
    // Kinds are named in the order of the summary, with plurals for counts above one.
    QTest::newRow("warnings of two kinds")
        << head + "\tNumber of record level warnings\t: 2\n\tNumber of index page warnings\t: 1\n"
        << 0 << " is sound (2 record level warnings, 1 index page warning).";
    // Any error makes the database damaged, with exit code 1. Warnings follow the errors in
    // parentheses.
    QTest::newRow("errors and a warning")
        << head + "\tNumber of data page errors\t: 1\n\tNumber of database page errors\t: 3\n"
                  "\tNumber of blob page warnings\t: 1\n"
        << 1
        << " is damaged: 1 data page error, 3 database page errors (1 blob page warning); restore it from a backup.";
}

// The gfix script prints the row's summary whatever it is given. pcdb must turn that into one line
// after the path. pc.fdb is not a real database and is never opened.
void BackupTest::checkNamesEachWarning() {
    QFETCH(QString, summary);
    QFETCH(int, code);
    QFETCH(QString, line);
    QTemporaryDir tools;
    QVERIFY(writeFile(tools.filePath("summary"), summary.toUtf8()));
    QVERIFY(writeFile(tools.filePath("pc.fdb"), "database"));
    QProcessEnvironment env = accountEnvironment();
    QVERIFY(standIn(tools, "gfix", "cat '" + tools.filePath("summary") + "'\n", env));
    const Run r = pcdb({"check", tools.filePath("pc.fdb")}, env);
    QCOMPARE(r.code, code);
    QCOMPARE(r.out, tools.filePath("pc.fdb") + line + '\n');
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(BackupTest)
#include "tst_backup.moc"
