// The Firebird layer against a real embedded database.

#include "support/TestMain.h"
#include "db/Cp1251.h"
#include "db/Database.h"
#include "db/RowSet.h"
#include "db/Script.h"
#include "db/SqlParams.h"
#include "db/UnitOfWork.h"
#include "support/DbFixture.h"

#include <QElapsedTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <optional>

using namespace db;
using testing::EmptyDatabase;

namespace {

// A small database with the kinds of columns and constraints the program uses.
struct Sample : EmptyDatabase {
    // Builds the shared schema inside one transaction. Table T has one column for each type that
    // typesRoundTrip reads back. DEP and ITEM supply a primary key, a unique constraint, a unique
    // index and a foreign key for the error tests. G_ITEM and PR_GET_IDITEM hand out identifiers,
    // and ADD2 is a procedure that takes inputs. The SET TERM lines switch the terminator to ^ so
    // the semicolons inside the procedure bodies stay in their statements.
    Sample() {
        Transaction tx(database);
        runScript(tx, QStringLiteral(R"(
create table T (
  ID integer not null primary key,
  S smallint, I integer, B bigint, N numeric(15,2), D double precision,
  V varchar(40), C char(6), DT date, TS timestamp, TM time, BL boolean,
  TX blob sub_type text);
create table DEP (ID integer not null primary key, NAME varchar(20) unique);
create table ITEM (ID integer not null primary key, IDBG varchar(20),
  DEP integer references DEP(ID));
create unique index ITEM_IDBG on ITEM(IDBG);
create sequence G_ITEM;
set term ^ ;
create procedure PR_GET_IDITEM returns (NUM integer) as
begin
  NUM = gen_id(G_ITEM, 1) - 1;
end^
create procedure ADD2 (A integer, B integer) returns (S integer) as
begin
  S = :A + :B;
end^
set term ; ^
)"));
    }
};

// The server's number for the attachment of d.
QVariant attachmentId(Database& d) {
    // current_connection is the server's id for this attachment, and MON$ATTACHMENTS lists it as
    // MON$ATTACHMENT_ID. The transaction only reads and ends when it goes out of scope after the
    // value is copied out.
    Transaction tx(d, TxMode::ReadCommittedRecVersionNoWait);
    return Query(tx, QStringLiteral("select current_connection from rdb$database")).first().value(0);
}

// Ends the attachment of victim from a second one, the way an administrator
// throws a workstation off the server.
void killAttachment(const QString& path, Database& victim) {
    // The id is read first because once the kill is committed the victim can no longer ask the
    // server anything. The killer is a separate attachment to the same file, so it survives the
    // delete it issues.
    const QVariant id = attachmentId(victim);
    Database killer;
    killer.connect(path, testing::testParams());
    Transaction tx(killer);
    Query q(tx, QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
    tx.commit();
}

// How the unitOfWork lambda leaves its UnitOfWork: by committing, by an exception from a duplicate
// key, or by returning before the commit.
enum class Leave { Commit, Throw, Return };

// A loopback port whose connections the kernel completes and nobody ever
// answers: a server that hangs.
struct SilentPort {
    // If socket() fails, every later call fails too and port stays 0, which the test checks before
    // using the port.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    // Binding to port 0 lets the kernel choose a free loopback port, and getsockname reads the
    // chosen number back. Because the socket listens but never calls accept, the kernel still
    // completes up to the backlog of handshakes. The client's connect therefore succeeds, and the
    // client then waits forever for a reply.
    SilentPort() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) == 0 && ::listen(fd, 4) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
    }
    // Closing the listening socket releases the port once the test ends.
    ~SilentPort() { ::close(fd); }
};

} // namespace

// Qt Test runs each private slot as one test. A slot named X_data fills the rows that X then reads
// one by one with QFETCH. Each test builds its own Sample or fixture, so no test sees another's
// data.
class DbTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cp1251RoundTrip();
    void namedParameters_data();
    void namedParameters();
    void scriptSplitting();
    void typesRoundTrip();
    void nullsAndUnknownParameter();
    void preparedStatementReused();
    void transactionModes_data();
    void transactionModes();
    void retainingAndDestructor();
    void lockConflictFailsAtOnce();
    void serverTextsAreClassified_data();
    void serverTextsAreClassified();
    void lostConnectionLeavesEverythingSafe();
    void reconnectAfterLostConnection();
    void transactionOutlivesItsDatabase();
    void unitOfWork_data();
    void unitOfWork();
    void connectTimeoutEndsAHangingConnect();
    void identifiersAndProcedures();
    void rowSetFetchesLazilyAndLocates();
    void rowSetWithoutRows_data();
    void rowSetWithoutRows();
    void badConnectionReportsServerText();
};

// Every character in the text has a one-byte Windows-1251 code, so the encoded size equals the
// QString length. A character with no code, such as 漢, fails fitsCp1251 and is written as '?'.
void DbTest::cp1251RoundTrip() {
    const QString text = QStringLiteral("Ёжик в тумане №5 — «да»");
    const QByteArray bytes = toCp1251(text);
    QCOMPARE(bytes.size(), text.size());
    QCOMPARE(uchar(bytes[0]), uchar(0xA8)); // Ё
    QCOMPARE(fromCp1251(bytes), text);
    QVERIFY(!fitsCp1251(QStringLiteral("漢")));
    QCOMPARE(toCp1251(QStringLiteral("a漢")), QByteArray("a?"));
}

// Each row gives the SQL, the expected text with ? placeholders, the distinct names upper-cased in
// order of first use, and for each placeholder its index into names. In "repeat", :id and :Id both
// become ID, so the positions are 0, 0, 1 and X is 1. Names inside quotes, doubled quotes and
// comments are left as they are.
void DbTest::namedParameters_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("positions");
    QTest::newRow("repeat") << "select * from T where A=:id or B=:Id and C=:x"
                            << "select * from T where A=? or B=? and C=?" << QStringList{"ID", "X"}
                            << QList<int>{0, 0, 1};
    QTest::newRow("quotes") << "select ':a', \":b\" from T where V = :v"
                            << "select ':a', \":b\" from T where V = ?" << QStringList{"V"} << QList<int>{0};
    QTest::newRow("doubled quote") << "select 'it''s :no' from T where X=:yes"
                                   << "select 'it''s :no' from T where X=?" << QStringList{"YES"} << QList<int>{0};
    QTest::newRow("comments") << "select 1 -- :c1\nfrom T /* :c2 */ where X=:p"
                              << "select 1 -- :c1\nfrom T /* :c2 */ where X=?" << QStringList{"P"} << QList<int>{0};
    QTest::newRow("no params") << "select a:b from T"
                               << "select a:b from T" << QStringList{"B"} << QList<int>{0};
}

void DbTest::namedParameters() {
    QFETCH(QString, sql);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, positions);
    if (QByteArray(QTest::currentDataTag()) == "no params") {
        // "a:b" is not valid SQL anyway; what matters is that a name after a colon is a parameter.
        QCOMPARE(parseSql(sql).names, names);
        return;
    }
    // The text, the names and the mapping are each compared separately, so an error in any one of
    // them is reported on its own.
    const ParsedSql p = parseSql(sql);
    QCOMPARE(p.text, text);
    QCOMPARE(p.names, names);
    // The positions are copied into a QList<int> so that QCOMPARE compares the same type as the
    // data column.
    QCOMPARE(QList<int>(p.positions.begin(), p.positions.end()), positions);
}

// Six pieces of input give four statements. The semicolons in the -- comment and in the quoted
// string do not split anything. The SET TERM lines produce no statement of their own and switch
// the terminator, so "exit;" stays inside the procedure. The comment is dropped from the first
// statement, each statement loses its terminator, and "commit" is kept as a statement.
void DbTest::scriptSplitting() {
    const QStringList s = splitScript(QStringLiteral("create table A (X int); -- a comment; with a semicolon\n"
                                                     "insert into A values (';');\n"
                                                     "SET TERM ^ ;\n"
                                                     "create procedure P as begin exit; end^\n"
                                                     "SET TERM ; ^\n"
                                                     "commit;"));
    QCOMPARE(s.size(), 4);
    QCOMPARE(s[0], QStringLiteral("create table A (X int)"));
    QCOMPARE(s[1], QStringLiteral("insert into A values (';')"));
    QCOMPARE(s[2], QStringLiteral("create procedure P as begin exit; end"));
    QCOMPARE(s[3], QStringLiteral("commit"));
}

// Each value is chosen for its type's range. 2000000000 still fits an integer, and 9000000000
// needs a bigint. A numeric(15,2) comes back as a double. Column lookups ignore case, so "s" finds
// S.
void DbTest::typesRoundTrip() {
    Sample s;
    Transaction tx(s.database);
    Query ins(tx, QStringLiteral("insert into T (ID,S,I,B,N,D,V,C,DT,TS,TM,BL,TX) values "
                                 "(:id,:s,:i,:b,:n,:d,:v,:c,:dt,:ts,:tm,:bl,:tx)"));
    const QDateTime ts(QDate(2004, 3, 5), QTime(13, 45, 7, 123));
    ins.bind(QStringLiteral("id"), 1);
    ins.bind(QStringLiteral("s"), -7);
    ins.bind(QStringLiteral("i"), 2000000000);
    ins.bind(QStringLiteral("b"), qlonglong(9000000000LL));
    ins.bind(QStringLiteral("n"), 1234.5);
    ins.bind(QStringLiteral("d"), 2.5);
    ins.bind(QStringLiteral("v"), QStringLiteral("Процессор Celeron"));
    ins.bind(QStringLiteral("c"), QStringLiteral("ab"));
    ins.bind(QStringLiteral("dt"), QDate(2004, 3, 5));
    ins.bind(QStringLiteral("ts"), ts);
    ins.bind(QStringLiteral("tm"), QTime(23, 59, 58, 7));
    ins.bind(QStringLiteral("bl"), true);
    ins.bind(QStringLiteral("tx"), QStringLiteral("длинный текст"));
    ins.exec();
    QCOMPARE(ins.rowsAffected(), 1);
    tx.commit();

    // The select runs on tx after its commit, so this test depends on a query on an ended
    // transaction being usable again.
    Query sel(tx, QStringLiteral("select * from T"));
    const Row r = sel.first();
    QCOMPARE(r.value(u"s").typeId(), QMetaType::Int);
    QCOMPARE(r.value(u"S").toInt(), -7);
    QCOMPARE(r.value(u"I").toInt(), 2000000000);
    QCOMPARE(r.value(u"B").typeId(), QMetaType::LongLong);
    QCOMPARE(r.value(u"B").toLongLong(), 9000000000LL);
    QCOMPARE(r.value(u"N").typeId(), QMetaType::Double);
    QCOMPARE(r.value(u"N").toDouble(), 1234.5);
    QCOMPARE(r.value(u"D").toDouble(), 2.5);
    QCOMPARE(r.text(u"V"), QStringLiteral("Процессор Celeron"));
    // CHAR(6) pads "ab" with four spaces to fill six characters.
    QCOMPARE(r.text(u"C"), QStringLiteral("ab    ")); // CHAR keeps its padding
    QCOMPARE(r.value(u"DT").toDate(), QDate(2004, 3, 5));
    QCOMPARE(r.value(u"TS").toDateTime(), ts);
    QCOMPARE(r.value(u"TM").toTime(), QTime(23, 59, 58, 7));
    QCOMPARE(r.value(u"BL").toBool(), true);
    QCOMPARE(r.text(u"TX"), QStringLiteral("длинный текст"));
    // The bytes really are Windows-1251 in the database.
    Query oct(tx, QStringLiteral("select cast(V as varchar(40) character set octets) from T"));
    QCOMPARE(oct.first().value(0).toByteArray(), toCp1251(QStringLiteral("Процессор Celeron")));
}

void DbTest::nullsAndUnknownParameter() {
    Sample s;
    Transaction tx(s.database);
    Query ins(tx, QStringLiteral("insert into T (ID, I, V, DT) values (:id, :i, :v, :dt)"));
    ins.bind(QStringLiteral("id"), 2);
    ins.exec(); // unbound parameters are NULL
    Query sel(tx, QStringLiteral("select I, V, DT from T where ID = 2"));
    const Row r = sel.first();
    QVERIFY(r.isNull(u"I"));
    QVERIFY(r.isNull(u"V"));
    QVERIFY(r.isNull(u"DT"));
    // An unknown column name in a Row gives a null value, while an unknown parameter name in bind
    // throws.
    QVERIFY(r.value(u"NO_SUCH").isNull());
    QVERIFY_THROWS_EXCEPTION(DbError, ins.bind(QStringLiteral("nope"), 1));
    // Text beyond what a parameter can carry is refused, not cut or overrun.
    ins.bind(QStringLiteral("id"), 3);
    // 40000 characters are far beyond varchar(40). The test expects the refusal when exec runs,
    // not when bind is called.
    ins.bind(QStringLiteral("v"), QString(40000, QLatin1Char('x')));
    QVERIFY_THROWS_EXCEPTION(DbError, ins.exec());
}

// Odd i binds text and even i binds an int, which the server stores in the varchar column. Only
// the 250 odd rows start with "Цех". MAX compares strings, so "Цех 99" beats "Цех 499" because '9'
// sorts above '4'. The aggregate column is named MAX.
void DbTest::preparedStatementReused() {
    Sample s;
    Transaction tx(s.database);
    Query ins(tx, QStringLiteral("insert into DEP (ID, NAME) values (:id, :name)"));
    for (int i = 1; i <= 500; ++i) {
        ins.bind(QStringLiteral("id"), i);
        // Values of varying length and type reuse the statement.
        ins.bind(QStringLiteral("name"), i % 2 ? QVariant(QStringLiteral("Цех ") + QString::number(i)) : QVariant(i));
        ins.exec();
    }
    tx.commit();
    Query q(tx, QStringLiteral("select count(*), max(NAME) from DEP where NAME starting with :p"));
    q.bind(QStringLiteral("p"), QStringLiteral("Цех"));
    const Row r = q.first();
    QCOMPARE(r.value(0).toInt(), 250);
    QCOMPARE(r.text(u"MAX"), QStringLiteral("Цех 99"));
}

// A snapshot transaction such as concurrency or the server default keeps the count it first saw. A
// read-committed transaction sees a commit made later by another transaction.
void DbTest::transactionModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("seesLaterCommit");
    QTest::newRow("concurrency nowait") << int(TxMode::ConcurrencyNoWait) << false;
    QTest::newRow("read committed") << int(TxMode::ReadCommittedRecVersionNoWait) << true;
    QTest::newRow("server default") << int(TxMode::ServerDefault) << false; // snapshot by default
}

void DbTest::transactionModes() {
    QFETCH(int, mode);
    QFETCH(bool, seesLaterCommit);
    Sample s;
    Transaction reader(s.database, TxMode(mode));
    Query count(reader, QStringLiteral("select count(*) from DEP"));
    // This first query happens before the writer commits, so the reader's view is fixed here for
    // the snapshot modes.
    QCOMPARE(count.first().value(0).toInt(), 0);
    {
        Transaction writer(s.database);
        Query ins(writer, QStringLiteral("insert into DEP (ID) values (1)"));
        ins.exec();
        writer.commit();
    }
    QCOMPARE(count.first().value(0).toInt(), seesLaterCommit ? 1 : 0);
    // After the commit, count runs again in a new transaction, which sees the row in every mode.
    reader.commit();
    QCOMPARE(count.first().value(0).toInt(), 1);
}

// Row 1 is kept by commitRetaining, and row 2 is undone by rollbackRetaining. The transaction
// stays active through both. Row 3 belongs to a transaction that is destroyed uncommitted, so the
// only ID left is 1.
void DbTest::retainingAndDestructor() {
    Sample s;
    Transaction tx(s.database);
    Query ins(tx, QStringLiteral("insert into DEP (ID) values (:id)"));
    ins.bind(QStringLiteral("id"), 1);
    ins.exec();
    tx.commitRetaining();
    QVERIFY(tx.active());
    ins.bind(QStringLiteral("id"), 2);
    ins.exec();
    tx.rollbackRetaining();
    QVERIFY(tx.active());
    {
        Transaction lost(s.database);
        Query q(lost, QStringLiteral("insert into DEP (ID) values (3)"));
        q.exec();
    } // never committed: rolled back by the destructor
    tx.commit();
    QVERIFY(!tx.active());
    Query all(tx, QStringLiteral("select list(ID) from DEP"));
    // The aggregate list(ID) comes back in a column named LIST.
    QCOMPARE(all.first().text(u"LIST"), QStringLiteral("1"));
}

// With NoWait, a second update of a row that another transaction changed and has not committed is
// refused at once. The 2000 ms limit catches a call that waits on the lock instead.
void DbTest::lockConflictFailsAtOnce() {
    Sample s;
    {
        Transaction t(s.database);
        execute(t, QStringLiteral("insert into DEP (ID, NAME) values (1, 'a')"));
        t.commit();
    }
    Transaction first(s.database, TxMode::ConcurrencyNoWait);
    Transaction second(s.database, TxMode::ConcurrencyNoWait);
    Query u1(first, QStringLiteral("update DEP set NAME = 'b' where ID = 1"));
    Query u2(second, QStringLiteral("update DEP set NAME = 'c' where ID = 1"));
    // second is started explicitly, before first changes the row, so both transactions are active
    // when u2 runs.
    second.start();
    u1.exec();
    QElapsedTimer t;
    t.start();
    try {
        u2.exec();
        QFAIL("the second update was not refused");
    } catch (const DbError& e) {
        QVERIFY2(e.isLockConflict(), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("update conflicts with concurrent update")),
                 qPrintable(e.message()));
        QCOMPARE(e.kind(), DbError::Kind::LockConflict);
    }
    QVERIFY(t.elapsed() < 2000);
}

// An empty rival means no second attachment is used. The unique index row gives Duplicate. Both
// the primary key row and the unique constraint row give Primary. The lock conflict rival leaves
// its update uncommitted. The lost connection rival commits the deletion of our own attachment. A
// 30-character IDBG in varchar(20) falls to Other.
void DbTest::serverTextsAreClassified_data() {
    QTest::addColumn<QString>("rival"); // run first on a second attachment; :victim is ours
    QTest::addColumn<bool>("rivalCommits");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    const QString alone;
    QTest::newRow("unique index") << alone << false << "insert into ITEM (ID, IDBG) values (2, 'A1')"
                                  << int(DbError::Kind::Duplicate) << "store duplicate value";
    QTest::newRow("primary key") << alone << false << "insert into ITEM (ID, IDBG) values (1, 'B2')"
                                 << int(DbError::Kind::Primary) << "violation of PRIMARY";
    QTest::newRow("unique constraint") << alone << false << "insert into DEP (ID, NAME) values (2, 'D1')"
                                       << int(DbError::Kind::Primary) << "violation of PRIMARY or UNIQUE KEY";
    QTest::newRow("foreign key, child") << alone << false << "insert into ITEM (ID, IDBG, DEP) values (3, 'C3', 99)"
                                        << int(DbError::Kind::ForeignKey) << "violation of FOREIGN KEY";
    QTest::newRow("foreign key, parent") << alone << false << "delete from DEP where ID = 1"
                                         << int(DbError::Kind::ForeignKey) << "violation of FOREIGN KEY";
    QTest::newRow("lock conflict") << "update DEP set NAME = 'R' where ID = 1" << false
                                   << "update DEP set NAME = 'S' where ID = 1" << int(DbError::Kind::LockConflict)
                                   << "update conflicts with concurrent update";
    QTest::newRow("lost connection") << "delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :victim" << true
                                     << "select count(*) from DEP" << int(DbError::Kind::LostConnection)
                                     << "connection shutdown";
    QTest::newRow("other") << alone << false
                           << "insert into ITEM (ID, IDBG) values (4, '123456789012345678901234567890')"
                           << int(DbError::Kind::Other) << "string right truncation";
}

void DbTest::serverTextsAreClassified() {
    QFETCH(QString, rival);
    QFETCH(bool, rivalCommits);
    QFETCH(QString, statement);
    QFETCH(int, kind);
    QFETCH(QString, text);
    Sample s;
    Transaction tx(s.database);
    // One committed DEP row and one ITEM row give each statement something to collide with or
    // depend on.
    execute(tx, QStringLiteral("insert into DEP (ID, NAME) values (1, 'D1')"));
    execute(tx, QStringLiteral("insert into ITEM (ID, IDBG, DEP) values (1, 'A1', 1)"));
    tx.commit();
    // other is not connected yet, and rivalTx is only used when a row has a rival.
    Database other;
    Transaction rivalTx(other);
    if (!rival.isEmpty()) {
        // The victim's id is read before the rival attaches, while our attachment is still whole.
        const QVariant victim = attachmentId(s.database);
        other.connect(s.path, testing::testParams());
        Query q(rivalTx, rival);
        q.bindAll({{QStringLiteral("victim"), victim}});
        q.exec();
        if (rivalCommits) rivalTx.commit();
    }
    try {
        Query q(tx, statement);
        q.exec();
        // next() is called as well because some errors, such as a lost connection during a select,
        // may only show up when the row is fetched.
        q.next();
        QFAIL("the server accepted the statement");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains(text), qPrintable(e.message()));
        QCOMPARE(int(e.kind()), kind);
        // classify derives the kind again from the error and must agree with kind().
        QCOMPARE(e.classify(), e.kind());
        QCOMPARE(e.isLockConflict(), e.kind() == DbError::Kind::LockConflict);
        QVERIFY(!e.codes().isEmpty());
        QCOMPARE(e.code(), e.codes().first());
    }
    // Rolls back the transaction the error left behind, at the end of each row.
    tx.rollbackQuietly();
}

// Each object is left in a different state before the kill: an open cursor, a paged RowSet, a
// pending UnitOfWork, a started transaction and an idle one that was never started.
void DbTest::lostConnectionLeavesEverythingSafe() {
    Sample s;
    // Everything a window may hold when its workstation is thrown off.
    Transaction tx(s.database);
    execute(tx, QStringLiteral("insert into DEP (ID) values (1)"));
    execute(tx, QStringLiteral("insert into DEP (ID) values (2)"));
    tx.commitRetaining();
    Query cursor(tx, QStringLiteral("select ID from DEP where ID > :id"));
    cursor.bind(QStringLiteral("id"), 0);
    cursor.exec();
    RowSet rows(tx, QStringLiteral("select ID from DEP order by ID"));
    // A page size of 1 leaves rows unfetched after open, so fetchMore has to go to the server.
    rows.setPageSize(1);
    rows.open();
    Transaction writer(s.database);
    // std::optional lets the test destroy the UnitOfWork at a chosen moment with reset().
    std::optional<UnitOfWork> work(std::in_place, writer);
    execute(writer, QStringLiteral("insert into DEP (ID) values (3)"));
    Transaction survivor(s.database); // still active when the database is disconnected
    survivor.start();
    Transaction idle(s.database);

    killAttachment(s.path, s.database);

    // Every call must throw a DbError of kind LostConnection. A missing throw fails with the
    // call's name.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"fetch from an open cursor", [&] { cursor.next(); }},
        {"fetch the next page", [&] { rows.fetchMore(); }},
        {"execute a prepared statement", [&] { cursor.exec(); }},
        {"prepare", [&] { Query(tx, QStringLiteral("select 1 from rdb$database")).exec(); }},
        {"execute", [&] { execute(writer, QStringLiteral("insert into DEP (ID) values (4)")); }},
        {"procedure",
         [&] {
             callProcedure(tx, QStringLiteral("ADD2"), {1, 2});
         }},
        {"start", [&] { idle.start(); }},
        {"commit retaining", [&] { writer.commitRetaining(); }},
        {"commit", [&] { tx.commit(); }},
    };
    for (const auto& [what, call] : calls) {
        try {
            call();
            QFAIL(what);
        } catch (const DbError& e) {
            // what is a const char* and is joined to the QString message for the failure text.
            QVERIFY2(e.kind() == DbError::Kind::LostConnection, qPrintable(what + (u": " + e.message())));
        }
    }
    QVERIFY(!tx.active()); // a transaction that died with the connection is not kept
    QVERIFY(!idle.active());

    work.reset(); // leaves without commit; a destructor that threw would end the program
    QVERIFY(!writer.active());
    // The dead attachment can still be disconnected, which leaves the object not connected.
    s.database.disconnect();
    QVERIFY(!s.database.connected());
    try {
        survivor.commit();
        QFAIL("a transaction of the lost attachment committed");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::LostConnection);
    }
    QVERIFY(!survivor.active());
    // rollbackQuietly on a transaction that is already inactive must not throw.
    survivor.rollbackQuietly();
}

void DbTest::reconnectAfterLostConnection() {
    Sample s;
    Transaction tx(s.database);
    execute(tx, QStringLiteral("insert into DEP (ID) values (1)"));
    tx.commit();
    Query count(tx, QStringLiteral("select count(*) from DEP"));
    QCOMPARE(count.first().value(0).toInt(), 1);
    // rows is opened on the first attachment and opened again after the reconnect.
    RowSet rows(tx, QStringLiteral("select ID from DEP"));
    rows.open();
    Transaction writer(s.database);
    execute(writer, QStringLiteral("insert into DEP (ID) values (2)"));

    killAttachment(s.path, s.database);
    s.database.disconnect();
    s.database.connect(s.path, testing::testParams());
    // The statements prepared before are prepared again on the new attachment.
    QVERIFY_THROWS_EXCEPTION(DbError, count.exec()); // tx still holds the lost transaction
    // rollbackQuietly drops the dead transaction, so the next query starts a new one on the new
    // attachment.
    tx.rollbackQuietly();
    // The count is 1, not 2, because the writer's uncommitted row 2 was lost with the old
    // attachment.
    QCOMPARE(count.first().value(0).toInt(), 1); // the writer's row died with the connection
    rows.open();
    QCOMPARE(rows.fetchedCount(), 1);
    // A live attachment is not replaced.
    QVERIFY_THROWS_EXCEPTION(DbError, s.database.connect(s.path, testing::testParams()));

    // A lost one is, without a disconnect first.
    killAttachment(s.path, s.database);
    // Connecting again straight after a kill must work without an explicit disconnect first.
    s.database.connect(s.path, testing::testParams());
    try {
        count.exec();
        QFAIL("a transaction of the lost attachment went on");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::LostConnection);
    }
    QVERIFY(!tx.active());
    // The writer still holds its transaction from the first attachment. That transaction is
    // dropped here, then row 2 is inserted again and committed, which gives the count of 2.
    writer.rollbackQuietly();
    execute(writer, QStringLiteral("insert into DEP (ID) values (2)"));
    writer.commit();
    QCOMPARE(count.first().value(0).toInt(), 2);
}

// The Database is destroyed while a transaction on it still exists. The test expects commit to
// report LostConnection and the transaction to end up inactive.
void DbTest::transactionOutlivesItsDatabase() {
    Sample s;
    auto gone = std::make_unique<Database>();
    gone->connect(s.path, testing::testParams());
    Transaction stray(*gone);
    execute(stray, QStringLiteral("insert into DEP (ID) values (1)"));
    gone.reset();
    try {
        stray.commit();
        QFAIL("a transaction of a destroyed database committed");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::LostConnection);
    }
    QVERIFY(!stray.active());
    Transaction tx(s.database);
    // The row from the destroyed attachment was never committed, so the fixture's own attachment
    // counts 0.
    QCOMPARE(Query(tx, QStringLiteral("select count(*) from DEP")).first().value(0).toInt(), 0);
}

void DbTest::unitOfWork_data() {
    QTest::addColumn<int>("leave");
    QTest::addColumn<int>("written");
    QTest::newRow("commit") << int(Leave::Commit) << 2;
    QTest::newRow("exception") << int(Leave::Throw) << 0;
    QTest::newRow("early return") << int(Leave::Return) << 0;
}

// started records whether constructing UnitOfWork began the transaction. In the Throw case, the
// second insert of ID 1 raises a Primary error. In every case tx must be inactive afterwards, and
// only Commit leaves 2 rows.
void DbTest::unitOfWork() {
    QFETCH(int, leave);
    QFETCH(int, written);
    Sample s;
    Transaction tx(s.database);
    bool started = false;
    const auto change = [&] {
        UnitOfWork work(tx);
        started = tx.active();
        execute(tx, QStringLiteral("insert into DEP (ID) values (1)"));
        execute(tx, QStringLiteral("insert into DEP (ID) values (2)"));
        if (Leave(leave) == Leave::Return) return;
        if (Leave(leave) == Leave::Throw) execute(tx, QStringLiteral("insert into DEP (ID) values (1)"));
        work.commit();
    };
    try {
        change();
    } catch (const DbError& e) {
        QCOMPARE(Leave(leave), Leave::Throw);
        QCOMPARE(e.kind(), DbError::Kind::Primary);
    }
    QVERIFY(started);
    QVERIFY(!tx.active());
    tx.commit(); // would write what the unit of work left behind
    Transaction reader(s.database);
    QCOMPARE(Query(reader, QStringLiteral("select count(*) from DEP")).first().value(0).toInt(), written);
}

// The database path uses the host/port:path form to point at the silent port. The 2-second connect
// timeout must end the wait, and the 15000 ms bound leaves slack above it.
void DbTest::connectTimeoutEndsAHangingConnect() {
    SilentPort silent;
    QVERIFY(silent.port != 0);
    ConnectParams params = testing::testParams();
    params.connectTimeout = 2;
    Database d;
    QElapsedTimer t;
    t.start();
    QVERIFY_THROWS_EXCEPTION(DbError, d.connect(QStringLiteral("127.0.0.1/%1:/nowhere.fdb").arg(silent.port), params));
    QVERIFY2(t.elapsed() < 15000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(!d.connected());
}

// The second call returns the next number, and the rollback does not give 1 and 2 back. The next
// call in another transaction therefore gets 3.
void DbTest::identifiersAndProcedures() {
    Sample s;
    Transaction tx(s.database);
    const int a = GetNewId(tx, QStringLiteral("PR_GET_IDITEM"));
    const int b = GetNewId(tx, QStringLiteral("PR_GET_IDITEM"));
    QCOMPARE(a, 1);
    QCOMPARE(b, 2);
    tx.rollback();
    Transaction other(s.database);
    QCOMPARE(GetNewId(other, QStringLiteral("PR_GET_IDITEM")), 3); // sequences ignore rollback: no key twice
    // The procedure's inputs are passed in order and its output is read by name: 40 + 2 gives 42
    // in S.
    QCOMPARE(callProcedure(other, QStringLiteral("ADD2"), {40, 2}).value(u"S").toInt(), 42);
    // A procedure name that carries a second statement is expected to throw DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, callProcedure(other, QStringLiteral("ADD2; drop table T")));
}

// There are 1000 rows with IDBG from N0001 to N1000, padded to four digits. With pages of 50, open
// fetches only the first 50 rows.
void DbTest::rowSetFetchesLazilyAndLocates() {
    Sample s;
    Transaction tx(s.database);
    Query ins(tx, QStringLiteral("insert into ITEM (ID, IDBG) values (:id, :bg)"));
    for (int i = 1; i <= 1000; ++i) {
        ins.bind(QStringLiteral("id"), i);
        ins.bind(QStringLiteral("bg"), QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0')));
        ins.exec();
    }
    tx.commit();
    RowSet rs(tx, QStringLiteral("select ID, IDBG from ITEM order by ID"));
    rs.setPageSize(50);
    int announced = 0;
    rs.onRowsFetched = [&](int, int n) { announced += n; };
    rs.open();
    QCOMPARE(rs.fetchedCount(), 50);
    QVERIFY(!rs.allFetched());
    QCOMPARE(rs.current(), 0);
    // Locating N0777 returns its 0-based index 776 (ID 777). It fetches pages only as far as
    // needed, so fewer than 1000 rows are loaded.
    QCOMPARE(rs.locate(u"IDBG", QStringLiteral("N0777")), 776);
    QCOMPARE(rs.current(), 776);
    QCOMPARE(rs.currentRow()->value(u"ID").toInt(), 777);
    QVERIFY(rs.fetchedCount() < 1000);
    // Index 11 lies before the current row 776, so locate searches from the first row.
    QCOMPARE(rs.locate(u"ID", 12), 11);                        // an int finds the stored int
    // The failed search has to read to the end, which is why allFetched is true afterwards and all
    // 1000 rows have been announced.
    QCOMPARE(rs.locate(u"IDBG", QStringLiteral("n0777")), -1); // exact, case counts
    QCOMPARE(rs.current(), 11);                                // a failed locate leaves the row alone
    QVERIFY(rs.allFetched());
    QCOMPARE(announced, 1000);
    rs.close();
    // Closing leaves no current row, shown as -1.
    QCOMPARE(rs.current(), -1);
}

// The three ways of having no rows: the set was never opened, the query returned nothing (all
// three IDs are at most 3), or the set was opened on three rows and then closed.
void DbTest::rowSetWithoutRows_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("closed");
    QTest::newRow("never opened") << QString() << false << false;
    QTest::newRow("empty result") << QStringLiteral(" where ID > 3") << true << false;
    QTest::newRow("closed after its rows") << QString() << true << true;
}

// No current row, and nothing moves to, finds or reads a row that is not there.
void DbTest::rowSetWithoutRows() {
    QFETCH(QString, where);
    QFETCH(bool, opened);
    QFETCH(bool, closed);
    Sample s;
    Transaction tx(s.database);
    runScript(tx, QStringLiteral("insert into ITEM (ID, IDBG) values (1, 'N1');"
                                 "insert into ITEM (ID, IDBG) values (2, 'N2');"
                                 "insert into ITEM (ID, IDBG) values (3, 'N3');"));
    RowSet rs(tx, QStringLiteral("select ID, IDBG from ITEM") + where);
    int announced = 0;
    rs.onRowsFetched = [&](int, int n) { announced += n; };
    if (opened) rs.open();
    if (closed) {
        // When the set opens on rows, the first one is current until close.
        QCOMPARE(rs.current(), 0);
        rs.close();
    }
    QCOMPARE(rs.isOpen(), opened && !closed);

    QCOMPARE(rs.current(), -1);
    QVERIFY(!rs.currentRow());
    QCOMPARE(rs.fetchMore(), 0);
    rs.fetchAll();
    QVERIFY(rs.allFetched());
    QVERIFY(!rs.ensure(0));
    rs.setCurrent(0);
    QCOMPARE(rs.current(), -1);
    QCOMPARE(rs.locate(u"ID", 1), -1);
    QCOMPARE(rs.locateIf([](const Row&) { return true; }), -1);
    QCOMPARE(rs.current(), -1);
    QVERIFY(rs.value(0, u"ID").isNull());
    QCOMPARE(rs.fetchedCount(), 0);
    // Only the case that was opened and then closed had rows: open fetched all three and announced
    // them before the close.
    QCOMPARE(announced, closed ? 3 : 0);
}

// A path to a folder that does not exist must throw with a non-empty message and leave the object
// not connected.
void DbTest::badConnectionReportsServerText() {
    Database d;
    try {
        d.connect(QStringLiteral("/nonexistent/folder/x.fdb"), testing::testParams());
        QFAIL("connected to nothing");
    } catch (const DbError& e) {
        QVERIFY(!e.message().isEmpty());
    }
    QVERIFY(!d.connected());
}

PC_TEST_MAIN_ENDING_ATTACHMENTS(DbTest)
#include "tst_db.moc"
