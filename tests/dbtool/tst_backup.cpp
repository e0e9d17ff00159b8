// pcdb backup, restore, verify and check, through the program, with Firebird's
// own gbak and gfix on a demo database.

#include "dbtool/Backup.h"
#include "dbtool/Demo.h"

#include "db/Database.h"
#include "support/DbFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace dbtool;

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

QProcessEnvironment accountEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const db::ConnectParams p = testing::testParams();
    env.insert("PC_DB_USER", p.user);
    env.insert("PC_DB_PASSWORD", p.password);
    return env;
}

Run pcdb(const QStringList& args, const QProcessEnvironment& env = accountEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(PCDB_PROGRAM), args);
    if (!p.waitForStarted() || !p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString describe(const Run& r) {
    return QString::number(r.code) + "\nout: " + r.out + "\nerr: " + r.err;
}

// What a database holds, for comparing a restored copy with its source: the
// census, and a digest of every row of the archive tables.
struct Contents {
    Census census;
    QByteArray archiveDigest;
};

Contents contentsOf(const QString& path) {
    db::Database d;
    d.connect(path, testing::testParams());
    Contents c{takeCensus(d), {}};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    db::Transaction tx(d);
    for (const char* table : {"ARHIVKPK", "ARHIVPK1", "ARHIVPK2"}) {
        db::Query q(tx, QString("select * from ") + table + " order by ID");
        q.exec();
        while (q.next()) {
            for (const QVariant& v : q.row().values())
                hash.addData(QByteArray((v.isNull() ? QString("<null>") : v.toString()).toUtf8() + '|'));
            hash.addData("\n");
        }
    }
    tx.rollback();
    d.disconnect();
    c.archiveDigest = hash.result();
    return c;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Zeroes the last data page of a database file; returns false when there is none.
bool zeroLastDataPage(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return false;
    const QByteArray header = f.read(18);
    const int pageSize = quint8(header[16]) | quint8(header[17]) << 8; // hdr_page_size
    if (pageSize < 1024) return false;
    constexpr char kDataPage = 5;
    for (qint64 page = f.size() / pageSize - 1; page > 0; --page) {
        f.seek(page * pageSize);
        if (f.read(1) == QByteArray(1, kDataPage)) {
            f.seek(page * pageSize);
            return f.write(QByteArray(pageSize, '\0')) == pageSize;
        }
    }
    return false;
}

} // namespace

#define REQUIRE_GBAK()                                                                                                 \
    do {                                                                                                               \
        if (!m_demo) QSKIP("Firebird's gbak and gfix are not installed (firebird3.0-utils)");                          \
    } while (false)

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
    void checkTellsSoundFromDamaged();

private:
    std::unique_ptr<testing::DbFixture> m_demo;
    QTemporaryDir m_dir;
    QString m_backup; // of the demo, taken by initTestCase
};

void BackupTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    if (findFirebirdTool("gbak").isEmpty() || findFirebirdTool("gfix").isEmpty()) return;
    m_demo = std::make_unique<testing::DbFixture>();
    DemoOptions options;
    options.pcs = 12;
    fillDemo(m_demo->database, options);
    // The embedded engine keeps a file to the process that has it open.
    m_demo->database.disconnect();
    m_backup = m_dir.filePath("demo.fbk");
    const Run r = pcdb({"backup", m_demo->path, m_backup});
    QVERIFY2(r.code == 0, qPrintable(describe(r)));
}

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
    QTest::newRow("password") << QStringList{"backup", "a.fdb", "a.fbk", "--password", "x"}
                              << "--password is not taken";
}

void BackupTest::badArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run r = pcdb(args);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

// A stand-in gbak records what it was given: the password must come through
// the environment, never among the arguments that every user can read.
void BackupTest::passwordOnlyInTheToolsEnvironment() {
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
    QVERIFY(writeFile(tools.filePath("pc.fdb"), "database"));

    QProcessEnvironment env = accountEnvironment();
    env.insert("PATH", tools.path() + ':' + env.value("PATH"));
    env.insert("PC_DB_USER", "KEEPER");
    env.insert("PC_DB_PASSWORD", "Secret-7x");
    const Run r = pcdb({"backup", tools.filePath("pc.fdb"), tools.filePath("pc.fbk")}, env);
    QVERIFY2(r.code == 0, qPrintable(describe(r)));
    const QString seen = QString::fromUtf8(readFile(log));
    const QStringList arguments = seen.section("user=", 0, 0).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(arguments.value(0), QString("-b"));
    QVERIFY2(!arguments.join(' ').contains("Secret-7x"), qPrintable(seen));
    QVERIFY2(seen.contains("user=KEEPER password=Secret-7x"), qPrintable(seen));
    QCOMPARE(readFile(tools.filePath("pc.fbk")), QByteArray("backup\n"));
    QVERIFY(!r.out.contains("Secret-7x") && !r.err.contains("Secret-7x"));
}

// A backup that fails half-way must not cost the last good one.
void BackupTest::failedBackupKeepsTheLastOne() {
    QTemporaryDir tools;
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
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("failed: Error while trying to write to file"), qPrintable(r.err));
    QCOMPARE(readFile(tools.filePath("pc.fbk")), QByteArray("last night"));
    QCOMPARE(QDir(tools.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"gbak", "pc.fbk", "pc.fdb"}));
}

void BackupTest::backupAndRestoreKeepEveryRow() {
    REQUIRE_GBAK();
    const Contents source = contentsOf(m_demo->path);
    QVERIFY(source.census.rows.value("ARHIVKPK") > 0);
    QVERIFY(source.census.rows.value("SPPCID") == 12);

    QTemporaryDir dir;
    const QString restored = dir.filePath("restored.fdb");
    const Run r = pcdb({"restore", m_backup, restored});
    QVERIFY2(r.code == 0, qPrintable(describe(r)));
    const Contents copy = contentsOf(restored);
    QCOMPARE(copy.census.rows, source.census.rows);
    QCOMPARE(copy.census.newestKey, source.census.newestKey);
    QCOMPARE(copy.archiveDigest.toHex(), source.archiveDigest.toHex());

    // --verify says so, and replaces an older backup only with a verified one.
    const QString file = dir.filePath("nightly.fbk");
    QVERIFY(writeFile(file, "last night"));
    const Run verified = pcdb({"backup", m_demo->path, file, "--verify"});
    QVERIFY2(verified.code == 0, qPrintable(describe(verified)));
    QVERIFY2(verified.out.contains("every table holds the same rows"), qPrintable(verified.out));
    QVERIFY(readFile(file).size() > 1000);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"nightly.fbk", "restored.fdb"})); // no scratch copy left behind
}

void BackupTest::damagedBackupIsRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = readFile(m_backup);
    QByteArray random(64 * 1024, '\0');
    QRandomGenerator generator(7);
    for (char& c : random) c = char(generator.bounded(256));
    QTest::newRow("cut in half") << good.left(good.size() / 2);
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
    QVERIFY(!QFile::exists(dir.filePath("new.fdb"))); // no half-restored database
}

void BackupTest::restoreNeverReplaces_data() {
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
    QVERIFY(readFile(target) == before);
}

void BackupTest::verifyFindsADifferentDatabase() {
    REQUIRE_GBAK();
    QTemporaryDir dir;
    // Another database: the same schema with fewer PCs.
    testing::DbFixture other;
    DemoOptions options;
    options.pcs = 3;
    fillDemo(other.database, options);
    other.database.disconnect();
    const QString foreign = dir.filePath("other.fbk");
    QCOMPARE(pcdb({"backup", other.path, foreign}).code, 0);

    const Run same = pcdb({"verify", m_demo->path, m_backup});
    QVERIFY2(same.code == 0, qPrintable(describe(same)));
    const Run differs = pcdb({"verify", m_demo->path, foreign});
    QCOMPARE(differs.code, 1);
    QVERIFY2(differs.err.contains("SPPCID: rows 12 in the database, 3 in the restored copy"), qPrintable(differs.err));
    QVERIFY2(differs.err.contains("ARHIVKPK: newest ID"), qPrintable(differs.err));
    QVERIFY(!differs.err.contains("SPELEMENT")); // installation data is the same
}

void BackupTest::checkTellsSoundFromDamaged() {
    REQUIRE_GBAK();
    QTemporaryDir dir;
    const QString sound = dir.filePath("sound.fdb");
    const QString damaged = dir.filePath("damaged.fdb");
    QVERIFY(QFile::copy(m_demo->path, sound));
    QVERIFY(QFile::copy(m_demo->path, damaged));
    QVERIFY(zeroLastDataPage(damaged));

    const Run good = pcdb({"check", sound});
    QVERIFY2(good.code == 0, qPrintable(describe(good)));
    QCOMPARE(good.out, sound + " is sound.\n");
    const Run bad = pcdb({"check", damaged});
    QCOMPARE(bad.code, 1);
    QVERIFY2(bad.out.startsWith(damaged + " is damaged: ") && bad.out.count('\n') == 1, qPrintable(describe(bad)));
    QVERIFY2(bad.out.contains("data page error"), qPrintable(bad.out));

    const Run missing = pcdb({"check", dir.filePath("none.fdb")});
    QCOMPARE(missing.code, 1);
    QVERIFY2(missing.err.contains("there is no database at"), qPrintable(missing.err));
}

QTEST_GUILESS_MAIN(BackupTest)
#include "tst_backup.moc"
