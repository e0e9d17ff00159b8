// pcdb: its command line (through the program itself), database creation,
// passwords, and the demo data against the rules of the archive.

#include "dbtool/Demo.h"
#include "dbtool/DemoInventory.h"
#include "dbtool/DemoKinds.h"
#include "dbtool/Tool.h"

#include "app/PasswordHash.h"
#include "app/Services.h"
#include "catalogue/ComponentList.h"
#include "core/CsvExport.h"
#include "support/FixedClock.h"
#include "app/ScriptedDialogs.h"
#include "pcreg/Composition.h"
#include "pcreg/CompositionArchive.h"
#include "db/Database.h"
#include "support/DbFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace dbtool;

namespace {

// The component tables with their element codes, as the archive defines them.
struct KindCode {
    // Name of the component table, spliced straight into SQL text by the checks below.
    const char* table;
    int code;
};
// Twenty-six tables, the same number of SPELEMENT rows that a new database must hold. No two
// entries share a code, so a lookup by code finds at most one table. Codes of 100 and above are
// left out by the "CODE < 100" filter when the test compares the inner parts copied from a
// snapshot.
const KindCode kKindCodes[] = {
    {"SPCPU", 3},      {"SPMB", 2},       {"SPGDISK", 6},  {"SPVIDEO", 13},    {"SPMEMORY", 4},      {"SPMONITOR", 100},
    {"SPHDISK", 5},    {"SPNET", 12},     {"SPSOUND", 18}, {"SPCD", 15},       {"SPMOUSE", 102},     {"SPKEYB", 101},
    {"SPMODEM", 16},   {"SPKORP", 1},     {"SPKROSS", 35}, {"SPFLASH", 22},    {"SPMCONVERTOR", 11}, {"SPMCARD", 34},
    {"SPSCSI", 20},    {"SPZIP", 103},    {"SPUPS", 104},  {"SPSPEAKER", 105}, {"SPMGOPTIC", 106},   {"SPPRINTER", 107},
    {"SPSCANER", 108}, {"SPCOMPORT", 36},
};

// Scans the list in order and returns the first table with the given code. It returns an empty
// string when no entry matches, for example for a code that is not in the list.
QString tableOf(int code) {
    for (const KindCode& k : kKindCodes)
        if (k.code == code) return QString::fromLatin1(k.table);
    return {};
}

// Each call opens its own read-committed, no-wait transaction, so it sees only committed rows. It
// copies every row's values in column order into a list, and the transaction ends when `tx` leaves
// scope.
QList<QVariantList> select(db::Database& database, const QString& sql) {
    db::Transaction tx(database, db::TxMode::ReadCommittedRecVersionNoWait);
    db::Query q(tx, sql);
    q.exec();
    QList<QVariantList> rows;
    while (q.next()) rows << q.row().values();
    return rows;
}

// Returns the first column of the first row, or an empty string when the login has no row. A null
// PASSWORDA also converts to an empty string, so the tests read "empty" as "no password set".
QString storedHash(db::Database& database, const QString& login) {
    const auto rows = select(database, "select PASSWORDA from AUTHINFO where NAME = '" + login + "'");
    return rows.isEmpty() ? QString() : rows.front().front().toString();
}

// The result of one pcdb run. A code of -1 stands for a program that did not start, ran past the
// time limit or did not exit normally, so comparisons with 0, 1 or 2 fail for it.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Runs the built pcdb program from the optional working folder with the given environment, and
// feeds `input` on its standard input. It then collects the exit code, standard output and
// standard error, both decoded as UTF-8.
Run pcdb(const QStringList& args, const QByteArray& input = {},
         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), const QString& folder = {}) {
    QProcess p;
    p.setProcessEnvironment(env);
    if (!folder.isEmpty()) p.setWorkingDirectory(folder);
    p.start(QStringLiteral(PCDB_PROGRAM), args);
    // A start failure returns the default Run, whose code of -1 fails every exit-code comparison.
    if (!p.waitForStarted()) return {};
    p.write(input);
    // Closing the write side lets the program's read of a password hit end of input. The "nothing:
    // generated" row depends on this to reach the generated-password path.
    p.closeWriteChannel();
    // Allows two minutes, enough for a demo fill through the program. A run still going after that
    // is killed and reported as code -1.
    if (!p.waitForFinished(120000)) {
        p.kill();
        return {};
    }
    // A crash gives -1 instead of whatever exit code Qt reports for it.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The password pcdb printed for a login: "NAME ... password" on one line.
QString printedPassword(const QString& out, const QString& login) {
    // Matches one line per the multiline option: blanks, an optional "Password of ", the login as
    // a whole word, then as little as possible before ten lowercase letters or digits at the end
    // of the line. For example, "  ADMIN  1  ab12cd34ef" captures "ab12cd34ef". Without a match,
    // captured(1) is empty.
    const QRegularExpression line("^\\s*(?:Password of )?" + login + "\\b.*?([a-z0-9]{10})\\s*$",
                                  QRegularExpression::MultilineOption);
    return line.match(out).captured(1);
}

// The network rows of a generator run, by housing: its places and the
// modules in it; the standalone modules by table.
class NetworkSink : public RowSink {
public:
    // One housing, keyed in `housings` by (housing table, housing ID).
    struct Housing {
        int places = 0;
        int modules = 0;
    };

    // Hands out keys per sequence name, starting at 1 and going up by one with each call for the
    // same name.
    int nextKey(const QString& sequence) override { return ++m_keys[sequence]; }
    // Looks each column up by name in the table's column list. A column the table lacks gives
    // index -1, `values.value(-1)` gives an invalid QVariant, and that reads as 0.
    void insert(const TableShape& table, const QVariantList& values) override {
        const auto value = [&](const char* column) { return values.value(table.columns.indexOf(column)).toInt(); };
        // Tables whose names end in "BOX" are housings. Their NMODUL becomes the housing's number
        // of places.
        if (table.table.endsWith("BOX")) {
            housings[{table.table, value("ID")}].places = value("NMODUL");
        } else if (table.table == "SPSWITCH" || table.table == "SPNMCONVERTOR") {
            // The housing key is the module table plus "BOX". For example, an SPSWITCH row with
            // IDBOX 4 counts toward ("SPSWITCHBOX", 4). An IDBOX of 0 or a missing IDBOX makes the
            // module standalone.
            if (const int box = value("IDBOX")) // the housing was written before its modules
                ++housings[{table.table + "BOX", box}].modules;
            else
                ++standalone[table.table];
            // Counts every module of the table, whether housed or standalone.
            ++modules[table.table];
        }
    }

    // Places and housed modules per (housing table, ID), filled as rows arrive.
    QMap<std::pair<QString, int>, Housing> housings;
    // Modules per module table, housed and standalone together.
    QMap<QString, int> modules;
    // Modules with no housing, per module table.
    QMap<QString, int> standalone;

private:
    // Last key handed out per sequence name.
    QMap<QString, int> m_keys;
};

} // namespace

// Test slots run in declaration order. The demo checks share one database that `initTestCase`
// fills once, and that database must come out of each check unchanged: the history check rolls
// back its writes, and the refusal check expects the row count to stay the same.
class DbToolTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void decimalText_data();
    void decimalText();
    void targets_data();
    void targets();
    void badArguments_data();
    void badArguments();
    void answersWithoutDatabase_data();
    void answersWithoutDatabase();

    void createLoadsSchemaForTheAccount();
    void createRefusesExistingPath();
    void createReportsSilentServer();

    void passwordIsUpperCasedHash_data();
    void passwordIsUpperCasedHash();
    void passwordForUnknownLoginFails();
    void passwordFromStandardInput_data();
    void passwordFromStandardInput();

    void demoFillsEveryComponentTable();
    void installedComponentsBelongToExistingPcs();
    void currentSnapshotNamesLinkedComponents();
    void catalogueHistoryOfEveryComponent();
    void archiveTexts_data();
    void archiveTexts();
    void laterChangesFollowTheArchiveRules();
    void historyAsTheProgramWritesIt();
    void demoLoginsVerify();
    void demoIsDeterministicAndSized();
    void demoPartsFitTheirBoard_data();
    void demoPartsFitTheirBoard();
    void demoRefusesFilledDatabase();
    void demoPutsTheDatabaseBack_data();
    void demoPutsTheDatabaseBack();
    void demoNetworkEquipment();
    void demoNetworkScales_data();
    void demoNetworkScales();
    void demoThroughTheProgram();
    void exportWritesWhatTheListWindowExports();
    void importLoadsAnExportOrNothing();

private:
    // The database filled by `initTestCase`, read by the demo checks.
    std::unique_ptr<testing::DbFixture> m_demo;
    // What `fillDemo` reported for that database: PC count, logins with their clear passwords, and
    // network counts.
    DemoSummary m_summary;
};

// Default options give 30 PCs, the figure `demoFillsEveryComponentTable` checks.
void DbToolTest::initTestCase() {
    m_demo = std::make_unique<testing::DbFixture>();
    m_summary = fillDemo(m_demo->database, DemoOptions{});
}

// ---------------------------------------------------------------- pieces

void DbToolTest::decimalText_data() {
    // Each row pairs a number with the text `decimalText` must make of it.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 40.0 << "40";
    // The decimal separator is a comma.
    QTest::newRow("one decimal") << 40.5 << "40,5";
    QTest::newRow("two decimals") << 1.25 << "1,25";
    QTest::newRow("trailing zero dropped") << 73.40 << "73,4";
    // The leading zero is dropped, so 0.5 reads ",5".
    QTest::newRow("no leading zero") << 0.5 << ",5";
    // Zero gives an empty string, not "0".
    QTest::newRow("zero is empty") << 0.0 << "";
    // 2.999 rounds up to 3 and then loses its zero decimals, so the text is "3".
    QTest::newRow("rounded to whole") << 2.999 << "3";
    // A two-decimal value under one keeps both digits after the comma: ",05".
    QTest::newRow("small") << 0.05 << ",05";
}

void DbToolTest::decimalText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    // Compares the text exactly, so a stray blank or a dot would fail.
    QCOMPARE(dbtool::decimalText(value), text);
}

// A target is a file path or "host:path", where the host may carry "/port". `name()` is the text
// the connection uses.
void DbToolTest::targets_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("name");
    QTest::newRow("file") << "/srv/pc/pc.fdb"
                          << ""
                          << "/srv/pc/pc.fdb";
    // A relative path is made absolute against the test's current folder.
    QTest::newRow("relative file") << "pc.fdb"
                                   << "" << QDir::current().absoluteFilePath("pc.fdb");
    QTest::newRow("server") << "localhost:/srv/pc.fdb"
                            << "localhost"
                            << "localhost:/srv/pc.fdb";
    QTest::newRow("server and port") << "10.0.0.5/3051:/srv/pc.fdb"
                                     << "10.0.0.5/3051"
                                     << "10.0.0.5/3051:/srv/pc.fdb";
}

void DbToolTest::targets() {
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(QString, name);
    const Target t = parseTarget(text);
    QCOMPARE(t.host, host);
    // `host` is empty for a local file.
    QCOMPARE(t.name(), name);
}

// Every row is a usage error. `badArguments` expects exit code 2, the message on standard error
// and nothing created.
void DbToolTest::badArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList{} << "usage: pcdb";
    QTest::newRow("unknown command") << QStringList{"drop", "x.fdb"} << "unknown command";
    QTest::newRow("no database") << QStringList{"create"} << "needs a database";
    QTest::newRow("two databases") << QStringList{"create", "a.fdb", "b.fdb"} << "unexpected argument";
    // `--pcs` is a demo option, so the create command refuses it.
    QTest::newRow("option of another command") << QStringList{"create", "a.fdb", "--pcs", "3"} << "has no option --pcs";
    QTest::newRow("short option") << QStringList{"demo", "a.fdb", "-p"} << "has no option -p";
    QTest::newRow("missing value") << QStringList{"demo", "a.fdb", "--pcs"} << "needs a value";
    QTest::newRow("not a number") << QStringList{"demo", "a.fdb", "--pcs", "many"} << "whole number";
    // Zero PCs is refused with the same message as text that is not a number.
    QTest::newRow("no PCs") << QStringList{"demo", "a.fdb", "--pcs=0"} << "whole number";
    QTest::newRow("given twice") << QStringList{"demo", "a.fdb", "--pcs=5", "--pcs=6"} << "twice";
    // A password among the arguments is seen by every user of the machine.
    QTest::newRow("new password on the command line")
        << QStringList{"password", "a.fdb", "--password", "abc"} << "--password is not taken";
    QTest::newRow("account password on the command line")
        << QStringList{"create", "a.fdb", "--password=abc"} << "--password is not taken";
    QTest::newRow("password on the command line of demo")
        << QStringList{"demo", "a.fdb", "--password", "abc"} << "--password is not taken";
    // An empty value after "=" is refused, not taken as the administrator.
    QTest::newRow("empty login") << QStringList{"password", "a.fdb", "--login="} << "--login needs";
    // `--version` refuses any argument, a database path included.
    QTest::newRow("version of a database") << QStringList{"--version", "a.fdb"} << "--version takes no arguments";
}

// Runs inside an empty temporary folder, so a relative "a.fdb" would land there if the program
// created it.
void DbToolTest::badArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const Run r = pcdb(args, {}, QProcessEnvironment::systemEnvironment(), dir.path());
    // Code 2 marks a usage error; the runtime failures elsewhere in this file give 1.
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    // An empty folder shows that no database file was created before the arguments were refused.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty()); // nothing was created
}

// A trailing "..." marks a piece that must appear anywhere in the output; otherwise the whole
// output must match.
void DbToolTest::answersWithoutDatabase_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out"); // the whole standard output, or a piece of it when it ends with "..."
    QTest::newRow("--version") << QStringList{"--version"} << "pcdb " PC_VERSION "\n";
    QTest::newRow("-V") << QStringList{"-V"} << "pcdb " PC_VERSION "\n";
    // The help text must hold the version line as its own indented line.
    QTest::newRow("help names --version") << QStringList{"help"} << "\n  pcdb --version\n...";
}

// These commands answer without touching a database: exit code 0, nothing on standard error, and
// no file in the folder.
void DbToolTest::answersWithoutDatabase() {
    QFETCH(QStringList, args);
    QFETCH(QString, out);
    QTemporaryDir dir;
    const Run r = pcdb(args, {}, QProcessEnvironment::systemEnvironment(), dir.path());
    QCOMPARE(r.code, 0);
    // `chopped(3)` drops the "..." marker before the search.
    if (out.endsWith("..."))
        QVERIFY2(r.out.contains(out.chopped(3)), qPrintable(r.out));
    else
        QCOMPARE(r.out, out);
    QVERIFY(r.err.isEmpty());
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// ---------------------------------------------------------------- create

void DbToolTest::createLoadsSchemaForTheAccount() {
    // Creates a database owned by the account named in `--user`, then reads it back through a
    // direct connection.
    QTemporaryDir dir;
    const QString path = dir.filePath("new.fdb");
    const Run r = pcdb({"create", path, "--user", "OWNER"});
    QCOMPARE(r.code, 0);
    // The create output suggests the next command, "pcdb password".
    QVERIFY(r.out.contains("pcdb password"));

    db::Database d;
    d.connect(path, testing::testParams());
    // The owner column is fixed-width, so `trim` drops its blank padding before the comparison.
    QCOMPARE(select(d, "select trim(RDB$OWNER_NAME) from RDB$RELATIONS where RDB$RELATION_NAME = 'SPCPU'")
                 .front()
                 .front()
                 .toString(),
             QString("OWNER"));
    // The schema comes with one login, ID 1, named ADMIN.
    const auto admin = select(d, "select NAME, TYPEA, PASSWORDA from AUTHINFO where ID = 1");
    QCOMPARE(admin.size(), 1);
    QCOMPARE(admin.front()[0].toString(), QString("ADMIN"));
    QVERIFY(admin.front()[2].isNull()); // no password until one is set
    // Twenty-six SPELEMENT rows, the same number as `kKindCodes`.
    QCOMPARE(select(d, "select count(*) from SPELEMENT").front().front().toInt(), 26);
}

// An existing file at the path is refused with exit code 1, and its contents must stay as they
// were.
void DbToolTest::createRefusesExistingPath() {
    QTemporaryDir dir;
    const QString path = dir.filePath("pc.fdb");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();

    const Run r = pcdb({"create", path});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("already exists"), qPrintable(r.err));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));

    // A path whose folder is missing fails with code 1 and a "does not exist" message, not a usage
    // error.
    const Run noFolder = pcdb({"create", dir.filePath("missing/pc.fdb")});
    QCOMPARE(noFolder.code, 1);
    QVERIFY2(noFolder.err.contains("does not exist"), qPrintable(noFolder.err));
}

void DbToolTest::createReportsSilentServer() {
    // Nothing listens on port 1 of the loopback address.
    const Run r = pcdb({"create", "127.0.0.1/1:/tmp/pc-nowhere.fdb"});
    // The message names the host and port as given.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("127.0.0.1/1 does not answer"), qPrintable(r.err));
}

// ---------------------------------------------------------------- passwords

void DbToolTest::passwordIsUpperCasedHash_data() {
    // An empty login means `setPassword` works on the administrator.
    QTest::addColumn<QString>("login");    // empty: the administrator
    QTest::addColumn<QString>("password"); // as set
    QTest::addColumn<QString>("typed");    // as typed at the login, another letter case
    // Each row sets one password and logs in with the same letters in another case. Upper-casing
    // makes them equal: "Secret-1" and "sECRET-1" both become "SECRET-1".
    QTest::newRow("administrator") << ""
                                   << "Secret-1"
                                   << "sECRET-1";
    QTest::newRow("named login, any case") << "ivanov"
                                           << "kw_9X"
                                           << "KW_9x";
    // Upper-casing covers Cyrillic too: "Пароль_7" and "пАРОЛЬ_7" both become "ПАРОЛЬ_7".
    QTest::newRow("cyrillic") << ""
                              << "Пароль_7"
                              << "пАРОЛЬ_7";
}

// `setPassword` returns the login it changed, upper-cased, or ADMIN for an empty login, and stores
// an argon2id hash of the upper-cased password. The test checks the hash from the outside.
void DbToolTest::passwordIsUpperCasedHash() {
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, typed);
    testing::DbFixture f;
    // Gives the named-login row a user to change, and the administrator row a second user that
    // must stay untouched.
    f.exec("insert into AUTHINFO (ID, NAME, TYPEA) values (7, 'IVANOV', 2)");
    const QString name = setPassword(f.database, login, password);
    QCOMPARE(name, login.isEmpty() ? QString("ADMIN") : login.toUpper());

    const QString stored = storedHash(f.database, name);
    QVERIFY(stored.startsWith("$argon2id$"));
    // Neither the password nor its upper-case form appears in the stored text.
    QVERIFY(!stored.contains(password, Qt::CaseInsensitive));
    // The login upper-cases what is typed before it checks.
    QVERIFY(app::verifyPassword(typed.toUpper(), stored));
    // The hash is of the upper-cased text, so the password as set fails while it has any lowercase
    // letter, as every row's password does.
    QVERIFY(!app::verifyPassword(password, stored));
    // One character more is refused, so the check compares the whole text.
    QVERIFY(!app::verifyPassword(password.toUpper() + "x", stored));
    // Only the one user changed.
    const QString other = name == "ADMIN" ? "IVANOV" : "ADMIN";
    QVERIFY(storedHash(f.database, other).isEmpty());
}

// An unknown login fails both through the library call, which throws Failure, and through the
// program, which exits with 1.
void DbToolTest::passwordForUnknownLoginFails() {
    testing::DbFixture f;
    QVERIFY_THROWS_EXCEPTION(Failure, setPassword(f.database, "NOBODY", "abc"));
    // The connection is dropped so that the child process can open the file.
    f.database.disconnect();
    // The fixtures belong to the test account, and the embedded engine checks rights.
    const Run r = pcdb({"password", f.path, "--user", "SYSDBA", "--login", "nobody"}, "abc\n");
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("no user NOBODY"), qPrintable(r.err));

    // A path with no file behind it fails with a "no database" message.
    const Run missing = pcdb({"password", f.path + ".gone"}, "abc\n");
    QCOMPARE(missing.code, 1);
    QVERIFY2(missing.err.contains("no database"), qPrintable(missing.err));
}

// Each row is one standard input. A line end, CR LF included, is stripped. An empty line or no
// input at all makes the program generate a password.
void DbToolTest::passwordFromStandardInput_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("stored"); // what the login then accepts; empty: refused
    QTest::addColumn<bool>("generated");
    // The hash is of the upper-cased text, so the login accepts "MIX-CASE_42".
    QTest::newRow("typed") << QByteArray("Mix-Case_42\n") << "MIX-CASE_42" << false;
    QTest::newRow("cyrillic") << QByteArray("Пароль_7\n") << "ПАРОЛЬ_7" << false;
    QTest::newRow("windows line end") << QByteArray("Pass_7\r\n") << "PASS_7" << false;
    QTest::newRow("no line end") << QByteArray("Pass_8") << "PASS_8" << false;
    // "!" and a blank are outside the allowed signs, so the program refuses these and stores
    // nothing.
    QTest::newRow("a sign the login window refuses") << QByteArray("no way!\n") << "" << false;
    QTest::newRow("a blank") << QByteArray("два слова\n") << "" << false;
    QTest::newRow("empty line: generated") << QByteArray("\n") << "" << true;
    QTest::newRow("nothing: generated") << QByteArray() << "" << true;
}

// Runs `pcdb password` on a fresh database, then reads the administrator's hash through a new
// connection.
void DbToolTest::passwordFromStandardInput() {
    QFETCH(QByteArray, input);
    QFETCH(QString, stored);
    QFETCH(bool, generated);
    testing::DbFixture f;
    // The fixture lets go of the file so that the child process can open it.
    f.database.disconnect();

    // No `--login`, so the administrator's password is set.
    const Run r = pcdb({"password", f.path, "--user", "SYSDBA"}, input);

    // Reconnects only after the child has exited, to read what it committed.
    f.database.connect(f.path, testing::testParams());
    const QString hash = storedHash(f.database, "ADMIN");
    // A generated password is printed and must verify once upper-cased.
    if (generated) {
        QCOMPARE(r.code, 0);
        const QString shown = printedPassword(r.out, "ADMIN");
        QVERIFY2(!shown.isEmpty(), qPrintable(r.out));
        QVERIFY(app::verifyPassword(shown.toUpper(), hash));
    } else if (stored.isEmpty()) {
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("letters, digits"), qPrintable(r.err));
        QVERIFY(hash.isEmpty());
    } else {
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("Password of ADMIN set."), qPrintable(r.out));
        // The password that was typed is not echoed back.
        QVERIFY(!r.out.contains(QString::fromUtf8(input).trimmed()));
        QVERIFY(app::verifyPassword(stored, hash));
    }
}

// ---------------------------------------------------------------- demo data

void DbToolTest::demoFillsEveryComponentTable() {
    // The shared demo holds, in each of the 26 tables, at least one installed part (ID_PC not 0)
    // and one in stock (ID_PC 0), and none lacks a status.
    db::Database& d = m_demo->database;
    for (const KindCode& k : kKindCodes) {
        const QString t = QString::fromLatin1(k.table);
        QVERIFY2(m_demo->count(t, "ID_PC <> 0") > 0, qPrintable(t + " has nothing installed"));
        QVERIFY2(m_demo->count(t, "ID_PC = 0") > 0, qPrintable(t + " has nothing in stock"));
        QCOMPARE(m_demo->count(t, "IDSTATUS is null"), 0);
    }
    // 30 is the PC count of the default options.
    QCOMPARE(m_demo->count("SPPCID"), 30);
    QCOMPARE(m_summary.pcs, 30);
    // Each SPPCID row has a matching SPPC row.
    QCOMPARE(m_demo->count("SPPCID", "not exists (select 1 from SPPC where SPPC.ID = SPPCID.ID)"), 0);
    QVERIFY(m_demo->count("SPCEH") >= 3);
    QVERIFY(m_demo->count("SPBUILDING") >= 2);
    // A section lies in the department of its location.
    QCOMPARE(m_demo->count("SPPC", "IDCEH <> (select COD_CEH from SPOTDEL where SPOTDEL.ID = SPPC.IDUCH)"), 0);
    // Russian texts arrive as such.
    QVERIFY(select(d, "select count(*) from SPCEH where NAME starting with 'ЦЕХ'").front().front().toInt() > 0);
}

// An installed part's ID_PC must name a PC that exists.
void DbToolTest::installedComponentsBelongToExistingPcs() {
    for (const KindCode& k : kKindCodes) {
        const QString t = QString::fromLatin1(k.table);
        QCOMPARE(m_demo->count(t, "ID_PC <> 0 and not exists (select 1 from SPPCID p where p.ID = " + t + ".ID_PC)"),
                 0);
    }
}

// Each PC's latest header with action 4 or 5 must list exactly the parts now linked to it. Both
// sides are written as "code:ID:number", so the archive's SID must equal the part's IDBG.
void DbToolTest::currentSnapshotNamesLinkedComponents() {
    db::Database& d = m_demo->database;
    QMap<int, QStringList> archived;
    // The subquery picks, for each IDFIRST, the highest header ID among actions 4 and 5, so only
    // the newest snapshot of each PC is read.
    for (const auto& r : select(d, "select h.IDFIRST, k.CODE, k.IDOLD, k.SID, k.IDACTION "
                                   "from ARHIVPK1 h join ARHIVKPK k on k.IDARHIVPK = h.ID "
                                   "where h.ID = (select max(h2.ID) from ARHIVPK1 h2 "
                                   "where h2.IDFIRST = h.IDFIRST and h2.IDACTION in (4, 5))")) {
        // Double-checks the action of each archived row.
        QVERIFY(r[4].toInt() == 4 || r[4].toInt() == 5);
        archived[r[0].toInt()] << r[1].toString() + ':' + r[2].toString() + ':' + r[3].toString();
    }
    QMap<int, QStringList> linked;
    // Builds the same "code:ID:number" text for every installed part of every table, grouped by
    // PC.
    for (const KindCode& k : kKindCodes)
        for (const auto& r : select(d, QString("select ID_PC, ID, IDBG from %1 where ID_PC <> 0").arg(k.table)))
            linked[r[0].toInt()] << QString::number(k.code) + ':' + r[1].toString() + ':' + r[2].toString();

    // Walks PCs from SPPCID, so a snapshot of a PC that no longer exists is never compared.
    for (const auto& pc : select(d, "select ID, IDPC from SPPCID")) {
        const int id = pc[0].toInt();
        QStringList a = archived.value(id), l = linked.value(id);
        a.sort();
        l.sort();
        // On failure the PC's number shows which PC has no parts.
        QVERIFY2(!l.isEmpty(), qPrintable(pc[1].toString()));
        // Both lists are sorted first, so the order of rows does not matter.
        QCOMPARE(a, l);
    }
}

// For each component: exactly one catalogue entry with action 1 and IDARHIVPK 0, whose SID is the
// part's number, and its newest action 1 or 2 row carries the part's current status.
void DbToolTest::catalogueHistoryOfEveryComponent() {
    for (const KindCode& k : kKindCodes) {
        const QString t = QString::fromLatin1(k.table);
        const QString code = QString::number(k.code);
        // Entered once, with its number, outside any PC event.
        QCOMPARE(m_demo->count(t, "(select count(*) from ARHIVKPK a where a.IDOLD = " + t + ".ID and a.CODE = " + code +
                                      " and a.IDACTION = 1 and a.IDARHIVPK = 0 and a.SID = " + t + ".IDBG) <> 1"),
                 0);
        // Its latest catalogue row carries the state it has now.
        QCOMPARE(m_demo->count(t, "IDSTATUS is distinct from (select a.IDSTATUS from ARHIVKPK a where a.ID = "
                                  "(select max(b.ID) from ARHIVKPK b where b.IDOLD = " +
                                      t + ".ID and b.CODE = " + code + " and b.IDACTION in (1, 2)))"),
                 0);
    }
}

// Each row gives a component table, its element code, the joins its text needs, and the expected
// MODELINFO as an SQL expression, once for catalogue rows and once for snapshot rows.
void DbToolTest::archiveTexts_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("joins");
    QTest::addColumn<QString>("catalogue"); // actions 1 and 2
    QTest::addColumn<QString>("snapshot");  // actions 4, 5 and their copies 6, 8, 9
    QTest::newRow("processor") << "SPCPU" << 3 << "left join SPCPUSOCKET s on c.IDSOCKET = s.IDSOC"
                               << "c.MODEL || ' ' || c.FRC || 'Мгц [' || s.SOCKET || ']'"
                               << "c.MODEL || ' ' || c.FRC || ' Мгц [' || s.SOCKET || ']'";
    QTest::newRow("motherboard") << "SPMB" << 2
                                 << "left join SPMBCHIP h on c.IDCHIP = h.IDMBCHIP "
                                    "left join SPMBPOWER w on c.IDPOWER = w.IDPWR"
                                 << "c.MODEL || ' Чип:' || h.MBCHIP || ' Питание:' || w.MBPOWER"
                                 << "c.MODEL || ' Чип:' || h.MBCHIP || ' Питание:' || w.MBPOWER";
    QTest::newRow("video card") << "SPVIDEO" << 13
                                << "left join SPTYPEMEM m on c.IDTYPEMEM = m.IDMEMTYPE "
                                   "left join SPSLOT s on c.IDSLOT = s.IDSLOT"
                                << "c.MODEL || ' ' || m.MEMTYPE || ' [' || s.SLOT || ']'"
                                << "c.MODEL || ' ' || c.SIZEMEM || 'Mb ' || m.MEMTYPE || ' [' || s.SLOT || ']'";
    // The snapshot's unit begins with a Latin M and leaves the connector out.
    QTest::newRow("network card") << "SPNET" << 12
                                  << "left join SPNETSPEED v on c.IDSPEED = v.IDSPEED "
                                     "left join SPSLOT s on c.IDSLOT = s.IDSLOT "
                                     "left join SPNETCONN n on c.IDCONNECT = n.IDCONNECT"
                                  << "c.MODEL || ' ' || v.SPEED || ' Мб/с ' || n.\"CONNECT\" || ' [' || s.SLOT || ']'"
                                  << "c.MODEL || ' ' || v.SPEED || 'Mб/с  [' || s.SLOT || ']'";
    // Turns SIZEH into text with a comma: trailing zeros go, then a trailing dot. For example
    // "80.500" becomes "80,5" and "40.000" becomes "40".
    const QString size = "replace(trim(trailing '.' from trim(trailing '0' from cast(c.SIZEH as varchar(20)))), "
                         "'.', ',')";
    QTest::newRow("hard disk") << "SPHDISK" << 5 << "left join SPINTERFHDD i on c.IDINTERFHDD = i.IDINTERF"
                               << "c.MODEL || ' ' || " + size + " || 'Gb [' || i.INTERF || ']'"
                               << "c.MODEL || ' ' || " + size + " || 'Gb [' || i.INTERF || ']'";
    QTest::newRow("mouse") << "SPMOUSE" << 102 << "left join SPPORT p on c.IDPORTS = p.IDPORTS"
                           << "c.MODEL || ' ' || c.BUTTON || ' Кн. ' || c.SCROL || ' Скрол. [' || p.PORTS || ']'"
                           << "c.MODEL || ' ' || c.BUTTON || ' Кн. ' || c.SCROL || ' Скрол. [' || p.PORTS || ']'";
    QTest::newRow("PC case") << "SPKORP" << 1 << "left join SPMBPOWER w on c.IDPWR = w.IDPWR"
                             << "c.MODEL || ' [' || w.MBPOWER || ' ' || c.VOLTAGE || ']'"
                             << "c.MODEL || ' [' || w.MBPOWER || ' ' || c.VOLTAGE || ']'";
    QTest::newRow("UPS") << "SPUPS" << 104 << ""
                         << "c.MODEL || ' ' || c.EMKOST || ' VA'"
                         << "c.MODEL || ' ' || c.EMKOST || ' VA'";
    QTest::newRow("scanner") << "SPSCANER" << 108
                             << "left join SPTYPESCANER t on c.IDTYPESC = t.IDTYPESC "
                                "left join SPPORT p on c.IDPORTS = p.IDPORTS"
                             << "c.MODEL || ' [' || t.TYPESC || ',' || p.PORTS || ']'"
                             << "c.MODEL || ' [' || t.TYPESC || ',' || p.PORTS || ']'";
    QTest::newRow("COM-port card") << "SPCOMPORT" << 36 << "left join SPSLOT s on c.IDSLOT = s.IDSLOT"
                                   << "c.MODEL || ' Портов:' || c.NPORT || '[' || s.SLOT || ']'"
                                   << "c.MODEL || ' Портов:' || c.NPORT || '[' || s.SLOT || ']'";
}

// Checks each action group in turn against its expected expression, on the shared demo.
void DbToolTest::archiveTexts() {
    QFETCH(QString, table);
    QFETCH(int, code);
    QFETCH(QString, joins);
    QFETCH(QString, catalogue);
    QFETCH(QString, snapshot);
    // The first element is the IDACTION list and the second the expected text for those actions.
    const QList<std::pair<QString, QString>> forms = {{"1, 2", catalogue}, {"4, 5, 6, 8, 9", snapshot}};
    for (const auto& [actions, expression] : forms) {
        const QString from = QString(" from ARHIVKPK k join %1 c on c.ID = k.IDOLD %2 where k.CODE = %3 "
                                     "and k.IDACTION in (%4)")
                                 .arg(table, joins)
                                 .arg(code)
                                 .arg(actions);
        // Requires at least one row per group, so the comparison below cannot pass on no rows.
        QVERIFY(select(m_demo->database, "select count(*)" + from).front().front().toInt() > 0);
        // Fetches one row whose stored text differs from the expression. `is distinct from` also
        // catches a null on either side, which string concatenation gives when a joined value is
        // missing.
        const auto wrong = select(m_demo->database, "select first 1 k.MODELINFO, " + expression + from +
                                                        " and k.MODELINFO is distinct from " + expression);
        // Comparing the two texts makes the failure print both the stored and the expected text.
        if (!wrong.isEmpty()) QCOMPARE(wrong.front()[0].toString(), wrong.front()[1].toString());
    }
}

// Checks that the demo's later history uses all nine actions and keeps the rules between them.
void DbToolTest::laterChangesFollowTheArchiveRules() {
    db::Database& d = m_demo->database;
    QSet<int> actions;
    for (const auto& r :
         select(d, "select distinct IDACTION from ARHIVKPK union select distinct IDACTION from ARHIVPK1"))
        actions << r[0].toInt();
    // The union of both tables' actions must be exactly 1 to 9.
    QCOMPARE(actions, (QSet<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A part taken out is a copy of its row in an earlier snapshot, outside any PC event.
    QCOMPARE(m_demo->count("ARHIVKPK k", "k.IDACTION = 9 and (k.IDARHIVPK <> 0 or not exists (select 1 from ARHIVKPK s "
                                         "where s.IDACTION in (4, 5) and s.ID < k.ID and s.IDOLD = k.IDOLD "
                                         "and s.CODE = k.CODE and s.SID = k.SID and s.MODELINFO = k.MODELINFO))"),
             0);
    // Every location change has its one location row.
    QCOMPARE(m_demo->count("ARHIVPK1 h", "h.IDACTION = 7 and (select count(*) from ARHIVPK2 p where p.ID = h.ID) <> 1"),
             0);
    // Counts equal, together with one row per location change, means no ARHIVPK2 row stands
    // without its header.
    QCOMPARE(m_demo->count("ARHIVPK2"), m_demo->count("ARHIVPK1", "IDACTION = 7"));

    // A retired PC is gone, its parts are free, and the inner parts of its
    // last snapshot are copied under the retiring header.
    for (const auto& h : select(d, "select ID, IDFIRST from ARHIVPK1 where IDACTION in (6, 8)")) {
        const QString header = h[0].toString(), pc = h[1].toString();
        QCOMPARE(m_demo->count("SPPCID", "ID = " + pc), 0);
        // No part of any table still points at the ended PC.
        for (const KindCode& k : kKindCodes) QCOMPARE(m_demo->count(k.table, "ID_PC = " + pc), 0);
        // Describes each part as "code:ID:number:text", sorted, so two sets of rows compare as
        // lists.
        auto parts = [&](const QString& where) {
            QStringList out;
            for (const auto& r : select(d, "select CODE, IDOLD, SID, MODELINFO from ARHIVKPK where " + where))
                out << r[0].toString() + ':' + r[1].toString() + ':' + r[2].toString() + ':' + r[3].toString();
            out.sort();
            return out;
        };
        // The rows copied under the ending header must not be empty.
        const QStringList copied = parts("IDARHIVPK = " + header);
        QVERIFY(!copied.isEmpty());
        // They must equal the part rows with code below 100 from that PC's newest action 4 or 5
        // header before the ending header.
        QCOMPARE(copied, parts("CODE < 100 and IDARHIVPK = (select max(ID) from ARHIVPK1 where IDFIRST = " + pc +
                               " and IDACTION in (4, 5) and ID < " + header + ")"));
    }

    // A deleted component has left its table.
    for (const auto& r : select(d, "select CODE, IDOLD from ARHIVKPK where IDACTION = 3")) {
        // The code is looked up in `kKindCodes` to find the component's table.
        QCOMPARE(m_demo->count(tableOf(r[0].toInt()), "ID = " + r[1].toString()), 0);
    }
}

// The demo's PC history reads as the PC windows would have written it: each
// PC's current snapshot is what the composition archive writer makes of its
// parts, and each disbanding or write-off holds what the PC list copies.
void DbToolTest::historyAsTheProgramWritesIt() {
    // Rewrites each PC's history through the program's own writers and compares it with what the
    // demo stored.
    db::Database& d = m_demo->database;
    // Scripted dialogs record any message the writers raise; the test expects none.
    app::testing::ScriptedDialogs dialogs;
    app::Session session{"demo", 1, {}};
    // The system clock only; no compared column holds a time.
    app::SystemClock clock;
    const app::Services services{.database = &d, .dialogs = &dialogs, .session = &session, .clock = &clock};
    // The demo writes decimals as a Russian workstation does.
    const QLocale before;
    // Decimal text such as "80,5" depends on the default locale, so the writers must run under the
    // Russian one to match the demo.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The guard restores the locale even when a failing QCOMPARE returns early.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    // Reads a header's part rows in ID order as "code|number|text|status|ID" lines, so order and
    // every field count.
    auto rows = [](db::Transaction& tx, int header) {
        db::Query q(tx, "select CODE, SID, MODELINFO, IDSTATUS, IDOLD from ARHIVKPK where IDARHIVPK = :H "
                        "order by ID");
        q.bind("H", header);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList values;
            for (const QVariant& v : q.row().values()) values << v.toString();
            out << values.join('|');
        }
        return out;
    };

    // One transaction per PC, rolled back at the end, so the shared demo stays as it was.
    for (const auto& pc : select(d, "select ID, IDPC, IDPCTYPE from SPPCID")) {
        db::Transaction tx(d);
        pcreg::CompositionSave save;
        save.pcId = pc[0].toInt();
        save.number = pc[1].toString();
        save.pcType = pc[2];
        // Saved as new, so the writer makes a fresh snapshot from the current parts.
        save.isNew = true;
        // Collects, per composition kind, the IDs of the parts now in the PC. `field - 1` turns
        // the kind's field number, counted from 1, into an index into `current`.
        for (const pcreg::CompositionKind& k : pcreg::compositionKinds()) {
            db::Query parts(tx, "select ID from " + k.table() + " where ID_PC = :PC order by ID");
            parts.bind("PC", save.pcId);
            parts.exec();
            while (parts.next()) save.current[std::size_t(k.field - 1)] << parts.row().value(0).toInt();
        }
        // The demo's own current snapshot, read before the writer adds its own.
        const QStringList demo = rows(tx, pcreg::currentSnapshotHeader(tx, save.pcId));
        QVERIFY(!demo.isEmpty());
        // The writer returns its new header; its rows must equal the demo's line for line.
        QCOMPARE(rows(tx, pcreg::writeCompositionArchive(services, tx, save)), demo);
        tx.rollback();
    }

    // Every disbanding or write-off.
    const auto ends = select(d, "select ID, IDFIRST, IDACTION from ARHIVPK1 where IDACTION in (6, 8)");
    QVERIFY(!ends.isEmpty());
    for (const auto& end : ends) {
        db::Transaction tx(d);
        // Copies the PC's inner snapshot under header -1, an ID no real header uses, so its rows
        // can be told apart from the demo's copy under the real header.
        pcreg::copyInnerSnapshot(services, tx, end[1].toInt(), -1, end[2].toInt());
        QCOMPARE(rows(tx, -1), rows(tx, end[0].toInt()));
        tx.rollback();
    }
    // No writer raised a dialog on any PC.
    QVERIFY(dialogs.messages.isEmpty());
}

// Every demo login has a generated password that can be typed, its TYPEA matches its rights, and
// its stored hash accepts the upper-cased password.
void DbToolTest::demoLoginsVerify() {
    QMap<QString, int> rights;
    for (const DemoLogin& l : m_summary.logins) {
        rights[l.name] = l.rights;
        QVERIFY(l.generated);
        QVERIFY(isTypablePassword(l.password));
        const auto row =
            select(m_demo->database, "select TYPEA, PASSWORDA from AUTHINFO where NAME = '" + l.name + "'");
        QCOMPARE(row.size(), 1);
        QCOMPARE(row.front()[0].toInt(), l.rights);
        QVERIFY(app::verifyPassword(l.password.toUpper(), row.front()[1].toString()));
    }
    // `value` returns 0 for a missing key, so this also fails when there is no ADMIN login.
    QCOMPARE(rights.value("ADMIN"), 1);
    // Builds a set from the map's values: the rights must cover exactly 1, 2 and 3.
    QCOMPARE(QSet<int>(rights.begin(), rights.end()), (QSet<int>{1, 2, 3}));
}

void DbToolTest::demoIsDeterministicAndSized() {
    // Hashes every field of the chosen tables, rows in ID order, with a 0x1f byte after each
    // value, so "ab"+"c" and "a"+"bc" hash differently.
    auto fingerprint = [](db::Database& d) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const QString sql : {"select * from ARHIVKPK order by ID", "select * from ARHIVPK1 order by ID",
                                  "select * from SPCPU order by ID", "select * from SPPC order by ID",
                                  "select * from SPSWITCHBOX order by ID", "select * from SPSWITCH order by ID",
                                  "select * from SPNMCONVERTOR order by ID"})
            for (const auto& r : select(d, sql))
                for (const QVariant& v : r) h.addData(QByteArray(v.toString().toUtf8() + '\x1f'));
        return h.result();
    };
    testing::DbFixture again;
    // A second fill with the same options in a fresh database must give the same bytes.
    fillDemo(again.database, DemoOptions{});
    QCOMPARE(fingerprint(again.database), fingerprint(m_demo->database));

    testing::DbFixture sized;
    DemoOptions options;
    // Options decide the size: 12 PCs and at least 400 processors.
    options.pcs = 12;
    options.processors = 400;
    const DemoSummary s = fillDemo(sized.database, options);
    QCOMPARE(s.pcs, 12);
    QCOMPARE(sized.count("SPPCID"), 12);
    QVERIFY(sized.count("SPCPU") >= 400);
    // Stock plus installed is the whole table, so this is the same as at least 400 processors in
    // all.
    QVERIFY(sized.count("SPCPU", "ID_PC = 0") >= 400 - sized.count("SPCPU", "ID_PC <> 0"));
    // The summary's archive row count must match the table.
    QCOMPARE(qint64(sized.count("ARHIVKPK")), s.archiveRows);
}

// What a board's chipset takes, as the hardware has it: the test's own
// knowledge, not the generator's. A board of a chipset missing here fails.
struct Chipset {
    // Chipset name as SPMBCHIP.MBCHIP holds it.
    const char* chip;
    QStringList sockets;
    QStringList memory;
    QStringList graphics; // the video card's slot
    QStringList disks;    // interfaces of its own; SCSI needs a SCSI card in the PC
    // How many processors one board takes; 1 unless a row says otherwise.
    int processors = 1;
};
// The chipsets a demo board may have. A board whose chipset is missing here has no F_CPUS row and
// fails the first check.
const QList<Chipset> kChipsets = {
    {"Intel 440BX", {"Slot 1", "Socket 370"}, {"SDRAM"}, {"AGP", "PCI"}, {"IDE"}, 2},
    {"Intel 815", {"Socket 370"}, {"SDRAM"}, {"AGP", "PCI"}, {"IDE"}},
    {"VIA KT133", {"Socket A"}, {"SDRAM"}, {"AGP", "PCI"}, {"IDE"}},
    {"VIA KT400", {"Socket A"}, {"DDR"}, {"AGP", "PCI"}, {"IDE"}},
    {"Intel 865", {"Socket 478", "LGA 775"}, {"DDR"}, {"AGP", "PCI"}, {"IDE", "SATA"}},
    {"Intel G31", {"LGA 775"}, {"DDR2"}, {"PCI-E x16"}, {"IDE", "SATA"}},
    {"Intel H61", {"LGA 1155"}, {"DDR3"}, {"PCI-E x16"}, {"SATA"}},
    {"Intel H81", {"LGA 1150"}, {"DDR3"}, {"PCI-E x16"}, {"SATA"}},
    {"Intel B250", {"LGA 1151"}, {"DDR4"}, {"PCI-E x16"}, {"SATA", "NVMe"}},
    {"Intel H510", {"LGA 1200"}, {"DDR4"}, {"PCI-E x16"}, {"SATA", "NVMe"}},
    {"Intel H610", {"LGA 1700"}, {"DDR4", "DDR5"}, {"PCI-E x16"}, {"SATA", "NVMe"}},
    {"AMD A320", {"AM4"}, {"DDR4"}, {"PCI-E x16"}, {"SATA", "NVMe"}},
};

// The facts as tables of (chip, value) for the checks' joins.
QString chipsetTables() {
    // Builds a WITH clause of five tables, F_CPUS, F_DISK, F_GRAPHICS, F_MEMORY and F_SOCKET, in
    // the QMap's alphabetical order. Each is a "union all" of one-row selects from RDB$DATABASE.
    // For example, "Intel 815" adds the row ("Intel 815", "Socket 370") to F_SOCKET. The trailing
    // blank lets the caller append its select.
    QMap<QString, QStringList> rows;
    for (const Chipset& c : kChipsets) {
        const auto add = [&](const char* table, const QStringList& values) {
            for (const QString& v : values)
                rows[table] << QString("select cast('%1' as varchar(50)) CHIP, "
                                       "cast('%2' as varchar(50)) V from RDB$DATABASE")
                                   .arg(c.chip, v);
        };
        add("F_SOCKET", c.sockets);
        add("F_MEMORY", c.memory);
        add("F_GRAPHICS", c.graphics);
        add("F_DISK", c.disks);
        // One row per chipset, so a chipset's presence in F_CPUS also marks it as known.
        add("F_CPUS", {QString::number(c.processors)});
    }
    QStringList tables;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        tables << it.key() + " as (" + it.value().join(" union all ") + ")";
    return "with " + tables.join(", ") + " ";
}

void DbToolTest::demoPartsFitTheirBoard_data() {
    // The FROM clause names the part as x, its PC as p, its board as b and the board's chipset as
    // h.
    QTest::addColumn<QString>("parts"); // FROM clause: a part in use with its PC p and board h
    QTest::addColumn<QString>("fits");  // condition the part must meet
    QTest::addColumn<QString>("shown"); // what a failure shows

    // Rows per PC and board. A PC with no board keeps its row with nulls, so the check can see it.
    const QString pcs = "SPPCID p left join SPMB b on b.ID_PC = p.ID"
                        " left join SPMBCHIP h on h.IDMBCHIP = b.IDCHIP";
    // Joins a part to its PC and that PC's board and chipset.
    const QString board = " join SPPCID p on p.ID = x.ID_PC"
                          " left join SPMB b on b.ID_PC = p.ID"
                          " left join SPMBCHIP h on h.IDMBCHIP = b.IDCHIP";
    QTest::newRow("every PC has one board, of a known chipset")
        << pcs
        << "(select count(*) from SPMB o where o.ID_PC = p.ID) = 1 "
           "and exists (select 1 from F_CPUS f where f.CHIP = h.MBCHIP)"
        << "p.IDPC || ' ' || coalesce(b.MODEL, '-') || ' ' || coalesce(h.MBCHIP, '-')";
    QTest::newRow("processors in the board's socket")
        << "SPCPU x" + board + " left join SPCPUSOCKET s on s.IDSOC = x.IDSOCKET"
        << "exists (select 1 from F_SOCKET f where f.CHIP = h.MBCHIP and f.V = s.SOCKET)"
        << "p.IDPC || ' ' || x.MODEL || ' [' || coalesce(s.SOCKET, '-') || '] on ' || h.MBCHIP";
    QTest::newRow("no more processors than the board takes")
        << pcs
        << "(select count(*) from SPCPU c where c.ID_PC = p.ID) between 1 and "
           "(select cast(f.V as integer) from F_CPUS f where f.CHIP = h.MBCHIP)"
        << "p.IDPC || ' ' || (select count(*) from SPCPU c where c.ID_PC = p.ID) || ' on ' || "
           "h.MBCHIP";
    QTest::newRow("memory of the board's type")
        << "SPMEMORY x" + board + " left join SPTYPEMEM t on t.IDMEMTYPE = x.IDTYPEMEM"
        << "exists (select 1 from F_MEMORY f where f.CHIP = h.MBCHIP and f.V = t.MEMTYPE)"
        << "p.IDPC || ' ' || x.MODEL || ' ' || coalesce(t.MEMTYPE, '-') || ' on ' || h.MBCHIP";
    QTest::newRow("video cards in the board's graphics slot")
        << "SPVIDEO x" + board + " left join SPSLOT s on s.IDSLOT = x.IDSLOT"
        << "exists (select 1 from F_GRAPHICS f where f.CHIP = h.MBCHIP and f.V = s.SLOT)"
        << "p.IDPC || ' ' || x.MODEL || ' [' || coalesce(s.SLOT, '-') || '] on ' || h.MBCHIP";
    QTest::newRow("hard disks on an interface the PC has")
        << "SPHDISK x" + board + " left join SPINTERFHDD i on i.IDINTERF = x.IDINTERFHDD"
        << "exists (select 1 from F_DISK f where f.CHIP = h.MBCHIP and f.V = i.INTERF) "
           "or i.INTERF = 'SCSI' and exists (select 1 from SPSCSI c where c.ID_PC = p.ID)"
        << "p.IDPC || ' ' || x.MODEL || ' [' || coalesce(i.INTERF, '-') || '] on ' || h.MBCHIP";
    QTest::newRow("the case's power supply for the board")
        << "SPKORP x" + board << "x.IDPWR = b.IDPOWER"
        << "p.IDPC || ' ' || x.MODEL || ' ' || coalesce(x.IDPWR, '-') || ' for ' || "
           "coalesce(b.IDPOWER, '-')";
}

// Runs one check on a large demo and reports up to three failing parts.
void DbToolTest::demoPartsFitTheirBoard() {
    QFETCH(QString, parts);
    QFETCH(QString, fits);
    QFETCH(QString, shown);
    // Many PCs, so that every board and every part model gets its chance.
    static std::unique_ptr<testing::DbFixture> large;
    if (!large) {
        large = std::make_unique<testing::DbFixture>();
        DemoOptions options;
        options.pcs = 400;
        fillDemo(large->database, options);
    }
    db::Database& d = large->database;
    // The same facts text is prefixed to both queries.
    const QString facts = chipsetTables();

    // Requires some rows, so the check below cannot pass on an empty join.
    QVERIFY(select(d, facts + "select count(*) from " + parts).front().front().toInt() > 0);
    // "is not true" catches false and also unknown. For example, a processor whose socket or
    // chipset is missing gives a null comparison and is reported.
    const auto wrong =
        select(d, facts + "select first 3 " + shown + " from " + parts + " where (" + fits + ") is not true");
    QStringList lines;
    for (const auto& r : wrong) lines << r.front().toString();
    // The message lists the failing parts separated by "; ".
    QVERIFY2(wrong.isEmpty(), qPrintable(lines.join("; ")));
}

// A second fill of the shared demo must throw Failure and write nothing.
void DbToolTest::demoRefusesFilledDatabase() {
    const int rows = m_demo->count("ARHIVKPK");
    QVERIFY_THROWS_EXCEPTION(Failure, fillDemo(m_demo->database, DemoOptions{}));
    QCOMPARE(m_demo->count("ARHIVKPK"), rows);
}

// Crosses the write mode with a load that completes or fails halfway.
void DbToolTest::demoPutsTheDatabaseBack_data() {
    QTest::addColumn<bool>("forcedWrites");
    QTest::addColumn<bool>("fails"); // half-way through the rows
    QTest::newRow("forced writes, completed") << true << false;
    QTest::newRow("forced writes, failed half-way") << true << true;
    QTest::newRow("asynchronous writes, completed") << false << false;
    QTest::newRow("asynchronous writes, failed half-way") << false << true;
}

// The load writes with the database's settings changed; whatever its end,
// the database keeps its forced writes and every index its state, an index
// already inactive included.
void DbToolTest::demoPutsTheDatabaseBack() {
    // Whatever the load's outcome, forced writes and every index's active state must be as before.
    QFETCH(bool, forcedWrites);
    QFETCH(bool, fails);
    testing::DbFixture f;
    // An index that is already inactive must still be inactive afterwards.
    f.exec("alter index IX_SPCPU_MODEL inactive");
    f.database.setForcedWrites(forcedWrites);
    QCOMPARE(f.database.forcedWrites(), forcedWrites);
    // User indexes with their inactive flag, null read as 0, sorted by name so the two lists
    // compare row by row.
    const QString indexes = "select trim(RDB$INDEX_NAME), coalesce(RDB$INDEX_INACTIVE, 0) from RDB$INDICES "
                            "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1";
    const auto before = select(f.database, indexes);

    DemoOptions options;
    bool failed = false;
    // The progress callback throws once half is done. For a total of 1000, the first call with 500
    // or more throws.
    if (fails)
        options.progress = [](qint64 done, qint64 total) {
            if (done * 2 >= total) throw db::DbError("the disk is full");
        };
    try {
        fillDemo(f.database, options);
    } catch (const db::DbError&) {
        failed = true;
    }
    QCOMPARE(failed, fails);
    // A failed load leaves ARHIVKPK empty, and a completed one fills it.
    QCOMPARE(f.count("ARHIVKPK") > 0, !fails);
    QCOMPARE(f.database.forcedWrites(), forcedWrites);
    QCOMPARE(select(f.database, indexes), before);
    QVERIFY(before.contains(QVariantList{"IX_SPCPU_MODEL", 1}));
    // The indexes made active again find the loaded rows.
    if (!fails)
        QCOMPARE(f.count("ARHIVKPK", "IDARHIVPK = 0"),
                 f.scalar("select count(*) from ARHIVKPK where IDARHIVPK + 0 = 0").toInt());
}

// Hubs and media converters, in housings and standing alone, as the
// network lists and their housings show them.
void DbToolTest::demoNetworkEquipment() {
    // The demo's housed and standalone hubs and converters must match the summary's counts, each
    // of which must be above zero.
    const NetworkCounts& n = m_summary.network;
    QCOMPARE(m_demo->count("SPSWITCHBOX"), n.hubHousings);
    QCOMPARE(m_demo->count("SPNMCONVERTORBOX"), n.converterHousings);
    QCOMPARE(m_demo->count("SPSWITCH", "IDBOX <> 0"), n.housedHubs);
    QCOMPARE(m_demo->count("SPSWITCH", "IDBOX = 0"), n.standaloneHubs);
    QCOMPARE(m_demo->count("SPNMCONVERTOR", "IDBOX <> 0"), n.housedConverters);
    QCOMPARE(m_demo->count("SPNMCONVERTOR", "IDBOX = 0"), n.standaloneConverters);
    for (const int count : {n.hubHousings, n.converterHousings, n.housedHubs, n.standaloneHubs, n.housedConverters,
                            n.standaloneConverters})
        QVERIFY(count > 0);

    // The same rules for both module tables, each with its own housing table.
    for (const QString t : {"SPSWITCH", "SPNMCONVERTOR"}) {
        // Counts the modules in housing b.
        const QString modules = "(select count(*) from " + t + " m where m.IDBOX = b.ID)";
        // No module lacks housing, status, speed or port count. An IDBOX of 0 is allowed, null is
        // not.
        QCOMPARE(m_demo->count(t, "IDBOX is null or IDSTATUS is null or IDSPEED is null or NPORT is null"), 0);
        // A nonzero IDBOX must name an existing housing.
        QCOMPARE(
            m_demo->count(t, "IDBOX <> 0 and not exists (select 1 from " + t + "BOX b where b.ID = " + t + ".IDBOX)"),
            0);
        // Each housing has a place count, at least one module, and no more modules than places.
        QCOMPARE(m_demo->count(t + "BOX b", "NMODUL is null or " + modules + " = 0 or " + modules + " > NMODUL"), 0);
    }
    // One housing exactly full, whose next module the capacity check refuses.
    QCOMPARE(
        m_demo->count("SPSWITCHBOX b", "NMODUL = (select count(*) from SPSWITCH m where m.IDBOX = b.ID)") +
            m_demo->count("SPNMCONVERTORBOX b", "NMODUL = (select count(*) from SPNMCONVERTOR m where m.IDBOX = b.ID)"),
        1);
}

// The network grows with the PCs: a few of everything in a small demo,
// about a hub for every five to ten PCs in a large one; one housing full.
void DbToolTest::demoNetworkScales_data() {
    // Each row gives a PC count and the allowed ranges for hubs and converters that the generator
    // may make for it.
    QTest::addColumn<int>("pcs");
    QTest::addColumn<int>("minHubs");
    QTest::addColumn<int>("maxHubs");
    QTest::addColumn<int>("minConverters");
    QTest::addColumn<int>("maxConverters");
    // One PC still gets at least five hubs and three converters.
    QTest::newRow("one PC") << 1 << 5 << 20 << 3 << 20;
    QTest::newRow("the usual demo") << 30 << 5 << 20 << 3 << 20;
    QTest::newRow("a thousand PCs") << 1000 << 100 << 200 << 25 << 100;
}

// Runs the inventory generator without a database, into a NetworkSink, with references and
// statuses read from the shared demo.
void DbToolTest::demoNetworkScales() {
    QFETCH(int, pcs);
    QFETCH(int, minHubs);
    QFETCH(int, maxHubs);
    QFETCH(int, minConverters);
    QFETCH(int, maxConverters);
    InventoryInput input;
    {
        db::Transaction tx(m_demo->database, db::TxMode::ReadCommittedRecVersionNoWait);
        input.refs.load(tx);
    }
    for (const auto& r : select(m_demo->database, "select IDSTATE, STATE from STATUS order by IDSTATE"))
        input.states.push_back({r[0].toInt(), r[1].toString()});
    // Catalogue rows name ADMIN as their user.
    input.catalogueUser = "ADMIN";
    NetworkSink sink;
    generateInventory(input, InventorySize{.pcs = pcs}, sink);

    // Both hub and converter counts cover housed and standalone modules.
    QVERIFY2(sink.modules["SPSWITCH"] >= minHubs && sink.modules["SPSWITCH"] <= maxHubs,
             qPrintable(QString::number(sink.modules["SPSWITCH"]) + " hubs"));
    QVERIFY2(sink.modules["SPNMCONVERTOR"] >= minConverters && sink.modules["SPNMCONVERTOR"] <= maxConverters,
             qPrintable(QString::number(sink.modules["SPNMCONVERTOR"]) + " converters"));
    QVERIFY(sink.standalone["SPSWITCH"] > 0);
    QVERIFY(sink.standalone["SPNMCONVERTOR"] > 0);
    // Counts housings with every place taken; exactly one is expected.
    int full = 0;
    QSet<QString> housed;
    // Each housing must hold at least one module and no more than its places. The failure text
    // names the housing and both counts.
    for (auto it = sink.housings.cbegin(); it != sink.housings.cend(); ++it) {
        QVERIFY2(
            it->modules > 0 && it->modules <= it->places,
            qPrintable(
                QString("%1 %2: %3 of %4").arg(it.key().first).arg(it.key().second).arg(it->modules).arg(it->places)));
        full += it->modules == it->places;
        // Records which housing tables were used; both must appear.
        housed << it.key().first;
    }
    QCOMPARE(full, 1);
    QCOMPARE(housed, QSet<QString>({"SPSWITCHBOX", "SPNMCONVERTORBOX"}));
}

// Runs create and demo through the program twice: once with a printed password and once with a
// password from the environment.
void DbToolTest::demoThroughTheProgram() {
    QTemporaryDir dir;
    // As ./run does it: create, then demo, which shows the administrator's first password.
    const QString first = dir.filePath("first.fdb");
    const Run created = pcdb({"create", first});
    QCOMPARE(created.code, 0);
    // The hint holds until the demo gives the administrator the password it prints.
    QVERIFY2(created.out.contains("ADMIN has no password yet"), qPrintable(created.out));
    QVERIFY2(created.out.contains("pcdb password " + first), qPrintable(created.out));
    QVERIFY2(created.out.contains("pcdb demo " + first), qPrintable(created.out));
    {
        db::Database d;
        d.connect(first, testing::testParams());
        QVERIFY(storedHash(d, "ADMIN").isEmpty());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without the variable, the demo generates the administrator's password and prints it.
    env.remove("PC_DEMO_ADMIN_PASSWORD");
    const Run shown = pcdb({"demo", first, "--pcs", "5"}, {}, env);
    QCOMPARE(shown.code, 0);
    // `printedPassword` finds the ten-character password on ADMIN's line.
    const QString password = printedPassword(shown.out, "ADMIN");
    QVERIFY2(!password.isEmpty(), qPrintable(shown.out));

    // Or the administrator's password comes from the environment and is not echoed.
    const QString second = dir.filePath("second.fdb");
    QCOMPARE(pcdb({"create", second}).code, 0);
    // With the variable set, the demo uses it, prints only the variable's name, and never the
    // value.
    env.insert("PC_DEMO_ADMIN_PASSWORD", "Given_Pass1");
    const Run given = pcdb({"demo", second, "--pcs", "5"}, {}, env);
    QCOMPARE(given.code, 0);
    QVERIFY(!given.out.contains("Given_Pass1"));
    QVERIFY(given.out.contains("PC_DEMO_ADMIN_PASSWORD"));

    // In both databases ADMIN's hash must accept the upper-cased password, and 5 PCs must be
    // present.
    for (const auto& [path, clear] : {std::pair{first, password}, std::pair{second, QString("Given_Pass1")}}) {
        db::Database d;
        d.connect(path, testing::testParams());
        QVERIFY(app::verifyPassword(clear.toUpper(), storedHash(d, "ADMIN")));
        QCOMPARE(select(d, "select count(*) from SPPCID").front().front().toInt(), 5);
    }
    // A second demo on the same database is refused as a failure.
    const Run twice = pcdb({"demo", first}, {}, env);
    // A filled database gives a runtime failure, code 1, not a usage error.
    QCOMPARE(twice.code, 1);
    QVERIFY2(twice.err.contains("already holds data"), qPrintable(twice.err));
}

// pcdb export writes, byte for byte, the file "Экспорт в CSV..." writes from
// the list's window in its first order: Cyrillic, a decimal comma, a value a
// spreadsheet would compute, an empty field, the day a stocktake last found
// a disk.
void DbToolTest::exportWritesWhatTheListWindowExports() {
    // Builds a database with two disks and a last-seen date, exports it with pcdb, then exports
    // the same list through the list window's model and compares the bytes.
    QTemporaryDir dir;
    const QString path = dir.filePath("pc.fdb");
    QCOMPARE(pcdb({"create", path, "--user", "SYSDBA"}).code, 0);
    {
        db::Database d;
        d.connect(path, testing::testParams());
        db::Transaction tx(d);
        // A decimal size, 80.5, which the file must write with a comma.
        db::execute(tx, "insert into SPHDISK (ID, IDBG, MODEL, SIZEH, ID_PC) values (1, 'Д-2', 'Сигейт', 80.5, 0)");
        // A model that starts with "=" and has no size, to cover the formula field and the empty
        // field.
        db::execute(tx, "insert into SPHDISK (ID, IDBG, MODEL, SIZEH, ID_PC) values (2, 'Д-1', '=1+1', null, 0)");
        // The last-seen date of disk 1, which the export must show as "11.02.2004".
        db::execute(tx, "insert into PC_LAST_SEEN (KIND, ID, SEEN) values (7, 1, '2004-02-11')");
        tx.commit();
        d.disconnect();
    }
    const QString written = dir.filePath("disks.csv");
    // Kind 7 selects the disk list, the same kind the window's list opens below.
    const Run r = pcdb({"export", path, written, "--kind", "7", "--user", "SYSDBA"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

    db::Database d;
    d.connect(path, testing::testParams());
    app::testing::ScriptedDialogs dialogs;
    app::Session session;
    testing::FixedClock clock;
    // A fixed clock keeps any time-dependent text the same between runs.
    const app::Services services{.database = &d, .dialogs = &dialogs, .session = &session, .clock = &clock};
    catalogue::ComponentList list(services, *catalogue::findKind(7));
    list.open(0, false);
    // Sort order 0 is the list's first order, the one the file comment says pcdb writes.
    list.setSortOrder(0);
    const QString shown = dir.filePath("shown.csv");
    // `exportCsv` returns an empty string when it succeeds.
    QCOMPARE(core::exportCsv(*list.model(), shown), QString());
    list.hide();
    QFile a(written), b(shown);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    QCOMPARE(bytes, b.readAll());
    // Д-1 comes before Д-2 in the file, although it was inserted second.
    QVERIFY(bytes.contains("Д-1") && bytes.indexOf("Д-1") < bytes.indexOf("Д-2"));
    // The "=1+1" model is written as the field ="=1+1", in CSV quoting with the inner quotes
    // doubled.
    QVERIFY(bytes.contains("\"=\"\"=1+1\"\"\""));
    // The date column's heading and the day-month-year date.
    QVERIFY(bytes.contains("Видели") && bytes.contains("11.02.2004"));

    // Without `--kind`, export is a usage error.
    const Run noKind = pcdb({"export", path, written});
    QCOMPARE(noKind.code, 2);
    QVERIFY(noKind.err.contains("export needs --kind N"));
}

// pcdb import loads what pcdb export wrote, with an archive entry per row
// under the pc user named; a file with a bad row prints each problem with
// its line and loads nothing; a guest loads nothing.
void DbToolTest::importLoadsAnExportOrNothing() {
    // Exports one disk, then tries to import it while it is still there, as a guest, and into an
    // emptied table. Only the last attempt loads.
    QTemporaryDir dir;
    const QString path = dir.filePath("pc.fdb");
    QCOMPARE(pcdb({"create", path, "--user", "SYSDBA"}).code, 0);
    // Opens, reads and drops its own connection, so that no connection is held while pcdb runs.
    auto scalar = [&](const QString& sql) {
        db::Database d;
        d.connect(path, testing::testParams());
        db::Transaction tx(d);
        db::Query q(tx, sql);
        const QString v = q.first().value(0).toString();
        q.close();
        tx.rollbackQuietly();
        d.disconnect();
        return v;
    };
    {
        db::Database d;
        d.connect(path, testing::testParams());
        db::Transaction tx(d);
        // `min(IDINTERF)` picks an existing interface, so the disk gets an interface that is in
        // SPINTERFHDD.
        db::execute(tx, "insert into SPHDISK (ID, IDBG, MODEL, SIZEH, IDINTERFHDD, IDSTATUS, ID_PC) "
                        "select 1, 'Д-1', 'Сигейт', 80.5, min(IDINTERF), 4, 0 from SPINTERFHDD");
        // A login with rights 3, which the import below refuses as a guest.
        db::execute(tx, "insert into AUTHINFO (ID, NAME, TYPEA) values (50, 'GOST', 3)");
        tx.commit();
        d.disconnect();
    }
    const QString file = dir.filePath("disks.csv");
    QCOMPARE(pcdb({"export", path, file, "--kind", "7", "--user", "SYSDBA"}).code, 0);
    // All the disk's fields in one text, to compare after the reload.
    const QString before =
        scalar("select list(IDBG || '|' || MODEL || '|' || SIZEH || '|' || coalesce(IDINTERFHDD, '-') "
               "|| '|' || IDSTATUS, ' ') from SPHDISK");

    // The same number is in the database still: nothing goes in.
    const Run twice = pcdb({"import", path, file, "--kind", "7", "--user", "SYSDBA"});
    // A duplicate number is a runtime failure, code 1.
    QCOMPARE(twice.code, 1);
    QVERIFY2(twice.err.contains("Строка 2: «") && twice.err.contains("«Д-1» уже есть в базе") &&
                 twice.err.contains("nothing was loaded"),
             qPrintable(twice.err));
    // The table still holds only the original disk.
    QCOMPARE(scalar("select count(*) from SPHDISK"), QString("1"));

    // `--login gost` is upper-cased to GOST, whose rights make it a guest, so nothing is loaded.
    const Run guest = pcdb({"import", path, file, "--kind", "7", "--login", "gost", "--user", "SYSDBA"});
    QCOMPARE(guest.code, 1);
    QVERIFY2(guest.err.contains("GOST is a guest"), qPrintable(guest.err));

    {
        db::Database d;
        d.connect(path, testing::testParams());
        db::Transaction tx(d);
        // Empties the table so the file's number is free again.
        db::execute(tx, "delete from SPHDISK");
        tx.commit();
        d.disconnect();
    }
    const Run r = pcdb({"import", path, file, "--kind", "7", "--user", "SYSDBA"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The summary line names the row count and the table.
    QCOMPARE(r.out.trimmed(), QString("Loaded 1 rows into SPHDISK."));
    // The reloaded disk has the same fields as the one exported.
    QCOMPARE(scalar("select list(IDBG || '|' || MODEL || '|' || SIZEH || '|' || coalesce(IDINTERFHDD, '-') || '|' || "
                    "IDSTATUS, ' ') from SPHDISK"),
             before);
    // One catalogue entry with action 1, the disk's number, and ADMIN as user, since no `--login`
    // was given.
    QCOMPARE(scalar("select IDACTION || '|' || SID || '|' || USERNAME from ARHIVKPK"), QString("1|Д-1|ADMIN"));

    // Without `--kind`, import is a usage error, exit code 2.
    const Run noKind = pcdb({"import", path, file});
    QCOMPARE(noKind.code, 2);
    QVERIFY(noKind.err.contains("import needs --kind N"));
}

// Runs the test slots without a GUI application object.
QTEST_GUILESS_MAIN(DbToolTest)
#include "tst_dbtool.moc"
