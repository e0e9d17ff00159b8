// Two workstations on one shared server: keys and lock conflicts across them,
// logins, and a server that dies under a workstation.

#include "ServerFixture.h"

#include "app/RecordingWindows.h"
#include "catalogue/ComponentList.h"
#include "pcreg/CompositionEdit.h"
#include "pcreg/PcDataEdit.h"

#include <QtTest>

#include <set>
#include <thread>

using namespace db;
using server::testing::SharedServer;
using server::testing::Workstation;

class ServerTest : public QObject {
    Q_OBJECT
    SharedServer shared;
    const QTemporaryDir& dir = shared.dir;
    const QString& password = shared.password;
    QList<std::pair<QString, QString>> logins; // added by loginPasswords

    QString serverName() const { return shared.serverName(); }
    ConnectParams params() const { return shared.params(); }
    QString database() const { return shared.database(); }
    int tool(const QStringList& args, const std::optional<QString>& dbPassword = {}, const QByteArray& input = {}) {
        return shared.tool(args, dbPassword, input);
    }

private Q_SLOTS:
    void initTestCase() { START_SHARED_SERVER_OR_SKIP(shared); }

    void cleanupTestCase() { shared.stop(); }

    void keysDrawnAtOnceDiffer() {
        std::vector<int> a, b;
        auto draw = [this](std::vector<int>& out) {
            Database d;
            d.connect(serverName(), params());
            Transaction tx(d, TxMode::ServerDefault);
            for (int i = 0; i < 200; ++i) out.push_back(GetNewId(tx, "PR_GET_IDCPU"));
            tx.commit();
        };
        std::thread t1([&] { draw(a); });
        std::thread t2([&] { draw(b); });
        t1.join();
        t2.join();
        std::set<int> all(a.begin(), a.end());
        all.insert(b.begin(), b.end());
        QCOMPARE(int(all.size()), 400);
    }

    void noWaitConflictFailsAtOnce() {
        Database first, second;
        first.connect(serverName(), params());
        second.connect(serverName(), params());
        {
            Transaction tx(first);
            execute(tx, "insert into STATUS (IDSTATE, STATE, FULLSTATE) values (9001, 'A', 'A')");
            tx.commit();
        }
        Transaction t1(first, TxMode::ConcurrencyNoWait);
        Transaction t2(second, TxMode::ConcurrencyNoWait);
        t2.start();
        execute(t1, "update STATUS set STATE = 'B' where IDSTATE = 9001");
        QElapsedTimer clock;
        clock.start();
        try {
            execute(t2, "update STATUS set STATE = 'C' where IDSTATE = 9001");
            QFAIL("the second workstation's update was not refused");
        } catch (const DbError& e) {
            QVERIFY2(e.isLockConflict(), qPrintable(e.message()));
            QVERIFY2(e.message().contains("update conflicts with concurrent update"), qPrintable(e.message()));
        }
        QVERIFY(clock.elapsed() < 3000);
        t1.commit();
    }

    // The PC windows of two workstations: a component one has put into a PC
    // cannot be picked by the other, and a save that meets a row the other
    // holds fails at once and leaves nothing behind.
    void pcWindowsOnTwoWorkstations() {
        Workstation a(serverName(), params()), b(serverName(), params());
        {
            Transaction tx(a.database);
            for (const char* sql :
                 {"insert into SPCEH (ID, NAME) values (9201, 'ЦЕХ-С')",
                  "insert into SPOTDEL (ID, COD_CEH, NAME) values (9201, 9201, 'УЧ-С')",
                  "insert into SPBUILDING (ID, NAMEBL) values (9201, 'К-С')",
                  "insert into SPPCID (ID, IDPC, IDPCTYPE) values (9201, 'С-1', 1)",
                  "insert into SPPCID (ID, IDPC, IDPCTYPE) values (9202, 'С-2', 1)",
                  "insert into SPPC (ID, IDCEH, IDUCH, IDBUILDING, ROOM) values (9201, 9201, 9201, 9201, '1')",
                  "insert into SPCPU (ID, IDBG, MODEL, IDSTATUS, ID_PC, FRC) values (9201, 'С-CPU1', 'Celeron', 1, 0, "
                  "1200)",
                  "insert into SPCPU (ID, IDBG, MODEL, IDSTATUS, ID_PC, FRC) values (9202, 'С-CPU2', 'Celeron', 1, 0, "
                  "1200)"})
                execute(tx, QString::fromUtf8(sql));
            tx.commit();
        }
        auto scalar = [&](const QString& sql) {
            Transaction tx(a.database, TxMode::ReadCommittedRecVersionNoWait);
            Query q(tx, sql);
            return q.first().value(0);
        };
        const app::testing::Message saveError(app::mkError, "Ошибка", "Ошибка сохранения");

        // A puts the first processor into С-1; B's processor list refuses it.
        {
            Transaction tx(a.database, TxMode::ReadCommittedRecVersionNoWait);
            pcreg::CompositionEdit edit(a.services, tx);
            QCOMPARE(edit.openExisting(9201, {}), int(pcreg::CompositionEdit::resultOk));
            a.windows.componentPicks = {{9201, "С-CPU1"}};
            edit.add(1);
            edit.save();
            QVERIFY2(a.dialogs.messages.isEmpty(), qPrintable(a.dialogs.last().text));
        }
        QCOMPARE(scalar("select ID_PC from SPCPU where ID = 9201").toInt(), 9201);
        {
            catalogue::ComponentList list(b.services, *catalogue::findKind(1));
            list.open(0, true);
            QVERIFY(list.rows().locate(u"ID", 9201) >= 0);
            list.select();
            QCOMPARE(b.dialogs.last(),
                     app::testing::Message(app::mkWarning, "Внимание!", "Комплектующее включено в ПК  "));
            QVERIFY(!list.isFinished());
            QCOMPARE(list.chosen(), app::TSelect{});
        }
        b.dialogs.clear();

        // A holds С-1's location; B's location save fails at once.
        Transaction holder(a.database, TxMode::ConcurrencyNoWait);
        execute(holder, "update SPPC set ROOM = '2' where ID = 9201");
        QElapsedTimer clock;
        {
            Transaction listTx(b.database, TxMode::ConcurrencyNoWait);
            pcreg::PcDataEdit edit(b.services, listTx);
            edit.open(9201, {});
            edit.setRoom("3");
            clock.start();
            edit.save();
            QVERIFY(clock.elapsed() < 3000);
            QCOMPARE(b.dialogs.messages, QList<app::testing::Message>{saveError});
        }
        // B's composition save meets the second processor, which A is changing.
        execute(holder, "update SPCPU set MODEL = 'Duron' where ID = 9202");
        b.dialogs.clear();
        {
            Transaction tx(b.database, TxMode::ReadCommittedRecVersionNoWait);
            pcreg::CompositionEdit edit(b.services, tx);
            QCOMPARE(edit.openExisting(9202, {}), int(pcreg::CompositionEdit::resultOk));
            b.windows.componentPicks = {{9202, "С-CPU2"}};
            edit.add(1);
            clock.start();
            edit.save();
            QVERIFY(clock.elapsed() < 3000);
            QCOMPARE(b.dialogs.messages, QList<app::testing::Message>{saveError});
        }
        holder.rollback();
        QVERIFY(!b.alternate->active());
        QCOMPARE(scalar("select ROOM from SPPC where ID = 9201").toString(), QString("1"));
        QCOMPARE(scalar("select count(*) from ARHIVPK1 where IDFIRST = 9202 or IDACTION = 7").toInt(), 0);
        QCOMPARE(scalar("select count(*) from ARHIVPK2").toInt(), 0);
        QCOMPARE(scalar("select ID_PC from SPCPU where ID = 9202").toInt(), 0);
    }

    // Quotes, blanks and shell signs stay part of the password, from either source.
    void loginPasswords_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("fromInput"); // else from PC_DB_PASSWORD
        QTest::newRow("single quote") << "WS1"
                                      << "it's" << false;
        QTest::newRow("quotes and SQL") << "WS2"
                                        << "a'b\"c'; drop user WS1; --" << false;
        QTest::newRow("shell signs") << "WS3"
                                     << "$(id) `id` $HOME \\ *" << false;
        QTest::newRow("standard input") << "WS4"
                                        << "x' y\"" << true;
    }

    void loginPasswords() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, fromInput);
        const int rc = fromInput
                           ? tool({"adduser", dir.path(), name, database()}, std::nullopt, password.toUtf8() + "\n")
                           : tool({"adduser", dir.path(), name, database()}, password);
        QCOMPARE(rc, 0);
        Database other;
        QVERIFY_THROWS_EXCEPTION(DbError, other.connect(serverName(), {name, password + "x", "WIN1251"}));
        // This login and every earlier one work: no text got out of its literal.
        logins << std::pair{name, password} << std::pair{QString("ADMIN"), this->password};
        for (const auto& [user, secret] : logins) {
            Database d;
            d.connect(serverName(), {user, secret, "WIN1251"});
        }
        logins.removeLast();
    }

    void passwordNeverAnArgument() {
        // The old form, with the password among the arguments, is refused.
        QCOMPARE(tool({"adduser", dir.path(), "WS9", "secret", database()}, password), 2);
        // Without PC_DB_PASSWORD and without input there is no password.
        QCOMPARE(tool({"adduser", dir.path(), "WS9", database()}), 1);
        Database d;
        QVERIFY_THROWS_EXCEPTION(DbError, d.connect(serverName(), {"WS9", "secret", "WIN1251"}));
    }

    void wrongPasswordIsRefused() {
        Database d;
        QVERIFY_THROWS_EXCEPTION(DbError, d.connect(serverName(), {"Admin", password + "x", "WIN1251"}));
    }

    // The server dies under a workstation with a list open and a change in
    // flight: every command says so instead of ending the program, the change
    // is not half-written, and the program can still be left.
    void killedServerLeavesNothingHalfWritten() {
        Database d;
        d.connect(serverName(), params());
        app::testing::ScriptedDialogs dialogs;
        app::Session session{"ADMIN", 2, {}};
        app::SystemClock clock;
        app::testing::RecordingWindows windows;
        app::Services services{
            .database = &d, .dialogs = &dialogs, .session = &session, .clock = &clock, .windows = &windows};
        catalogue::ComponentList list(services, *catalogue::findKind(1));
        list.open(0, false);
        {
            // A change of two tables in flight: the first is written, the
            // second not yet, when the server goes.
            Transaction other(d);
            execute(other, "insert into STATUS (IDSTATE, STATE, FULLSTATE) values (9100, 'X', 'X')");
            QFile pid(dir.path() + "/server.pid");
            QVERIFY(pid.open(QIODevice::ReadOnly));
            QProcess::execute("kill", {"-9", QString::fromLatin1(pid.readAll().trimmed())});
            // Gone when nothing listens on its port any more.
            QTRY_VERIFY_WITH_TIMEOUT(QProcess::execute("bash", {"-c", "exec 3<>/dev/tcp/127.0.0.1/3050"}) != 0, 5000);
            try {
                execute(other, "insert into SPCPU (ID, IDBG, MODEL, ID_PC) values (9100, 'K1', 'K', 0)");
                other.commit();
                QFAIL("a statement went through with the server gone");
            } catch (const DbError& e) {
                QCOMPARE(e.kind(), DbError::Kind::LostConnection);
            }
        } // the transaction ends here without throwing
        try {
            list.setSortOrder(0);
            list.addNew();
            list.remove();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QVERIFY(!dialogs.messages.isEmpty());
        QVERIFY(!dialogs.messages.first().details.isEmpty()); // the server's own words
        QCOMPARE(list.statusText(), QString("Нет записей"));
        list.exit();
        QVERIFY(list.isFinished());
        QVERIFY_THROWS_NO_EXCEPTION(d.disconnect());

        // Back up: nothing of the change is there.
        QCOMPARE(tool({"start", dir.path()}), 0);
        Database after;
        after.connect(serverName(), params());
        Transaction tx(after);
        QCOMPARE(Query(tx, "select count(*) from STATUS where IDSTATE = 9100").first().value(0).toInt(), 0);
        QCOMPARE(Query(tx, "select count(*) from SPCPU where ID = 9100").first().value(0).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(ServerTest)
#include "tst_server.moc"
