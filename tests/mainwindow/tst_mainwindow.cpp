// The main window's presenter, its entry points, the list operations, the
// about box lines and the PC-archive clean-up (on a real embedded database).

#include "support/TestMain.h"
#include "app/RecordingPrinting.h"
#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/SessionState.h"
#include "db/Database.h"
#include "mainwindow/AboutInfo.h"
#include "mainwindow/ArchiveCleanup.h"
#include "mainwindow/EntryPoints.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/MainWindow.h"
#include "support/DbFixture.h"
#include "support/FixedClock.h"

#include <QtTest>

#include <map>

using app::testing::Message;
using mainwindow::Command;
using mainwindow::Next;
using users::LoginOutcome;

namespace {

using ::testing::FixedClock;

// Windows that only write down how they were opened.
struct Recorder {
    // Drives mainwindow::MainWindow and EntryPoints through a Desk of scripted dialogs, a session,
    // a fixed clock and recording printing; each window opener in Recorder only appends a call
    // line to calls, which the tests then compare. The archive tests build ARHIVPK1 headers and
    // ARHIVKPK rows from a short history text in a DbFixture database, run cleanUpPcArchive on the
    // shared alternate transaction, and read the tables back through separate read-committed
    // transactions. The remaining slots check plain helpers: the ';'-list functions, windowsName,
    // and memTotalKb with memorySizeText in two locales.
    QStringList calls;
    // What the login window does; by default it is cancelled.
    std::function<LoginOutcome()> login = [] { return LoginOutcome::Cancelled; };
    // Lets an opener open another window while it is "open".
    std::function<void(const QString&)> inside;

    // The call is appended before inside runs, so a window opened from within another is listed
    // after the one that opened it.
    void record(const QString& call) {
        calls << call;
        if (inside) inside(call);
    }

    // Each opener logs its arguments, with the bool printed as 0 or 1. The list openers return
    // values built from kind, so a test can tell the result came from the opener. For example,
    // kind 5 gives TSelect{500, "N5"} for a component list and 50 for a reference book.
    mainwindow::WindowOpeners openers() {
        mainwindow::WindowOpeners o;
        o.componentList = [this](int key, bool select, int kind) {
            record(QString("ViewSprS %1 %2 %3").arg(key).arg(select).arg(kind));
            return app::TSelect{kind * 100, QString("N%1").arg(kind)};
        };
        o.referenceBook = [this](int key, bool select, int kind) {
            record(QString("ViewSpr %1 %2 %3").arg(key).arg(select).arg(kind));
            return kind * 10;
        };
        // The PC list logs only the rights it was given and returns 0.
        o.pcList = [this](int rights) {
            record(QString("ViewSprPC %1").arg(rights));
            return 0;
        };
        // The call is logged first, then the outcome comes from login, which is Cancelled unless a
        // test replaces it.
        o.login = [this] {
            record("ViewRegUser");
            return login();
        };
        o.changePassword = [this] { record("ViwChangePwl"); };
        o.userAdministration = [this] { record("ViwRegAdmin"); };
        o.pcArchive = [this] { record("ViewCurentPC"); };
        o.connectionArchive = [this] { record("ViwInfoReg"); };
        o.stocktake = [this] { record("Stocktake"); };
        return o;
    }
};

// The main window without a database.
struct Desk {
    app::testing::ScriptedDialogs dialogs;
    app::Session session;
    FixedClock clock;
    app::testing::RecordingPrinting printing;
    app::Services services;
    Recorder recorder;
    // recorder is declared before windows, so openers() runs on a Recorder that is already built.
    // The lambdas capture its address, so a Desk must not be copied or moved.
    mainwindow::EntryPoints windows{recorder.openers()};
    mainwindow::MainWindow main{services, windows};

    // The service pointers are set after main is built. The tests only call main once the
    // constructor has finished.
    Desk() {
        services.dialogs = &dialogs;
        services.session = &session;
        services.clock = &clock;
        services.windows = &windows;
        services.printing = &printing;
    }
    // Writes the session fields directly; no login window runs.
    void logIn(const QString& user, int rights) {
        session.CurrentUserName = user;
        session.CurrentRights = rights;
    }
};

// A small PC archive. History: "pc:action" per header, oldest first; header i
// (from 1) gets two composition rows unless it is a location change (7).
// Two catalogue rows (IDARHIVPK 0) come with every archive.
struct Archive {
    testing::DbFixture f;
    // The shared transaction handed to cleanUpPcArchive. The tests require it to be inactive once
    // the clean-up returns.
    db::Transaction alternate{f.database};
    app::testing::ScriptedDialogs dialogs;
    std::map<int, int> lastContentAction; // pc -> action of its newest header other than 7

    // For example, "1:4 1:5 1:7" inserts headers 1, 2 and 3 for PC 1. Headers 1 and 2 get rows 11,
    // 12 and 21, 22; header 3 gets none; lastContentAction[1] ends as 5.
    explicit Archive(const QString& history) {
        int id = 0;
        // SkipEmptyParts makes an empty history add no headers, only the two catalogue rows.
        for (const QString& token : history.split(' ', Qt::SkipEmptyParts)) {
            const int pc = token.section(':', 0, 0).toInt();
            const int action = token.section(':', 1, 1).toInt();
            ++id;
            f.exec(QString("insert into ARHIVPK1 (ID, IDFIRST, SID, IDACTION, USERNAME) "
                           "values (%1, %2, 'PC%2', %3, 'U')")
                       .arg(id)
                       .arg(pc)
                       .arg(action));
            // A location change gets no composition rows and does not change lastContentAction.
            if (action == 7) continue;
            lastContentAction[pc] = action;
            for (int r = 1; r <= 2; ++r) addRow(id * 10 + r, id, action);
        }
        // Catalogue rows under header 0. Every clean-up row in the data expects them to be gone.
        addRow(1001, 0, 1);
        addRow(1002, 0, 9);
    }
    // IDOLD is id % 10, the row's index within its header. So rows 11 and 21 both have IDOLD 1.
    void addRow(int id, int header, int action) {
        f.exec(QString("insert into ARHIVKPK (ID, IDOLD, IDARHIVPK, CODE, SID, IDACTION, USERNAME) "
                       "values (%1, %2, %3, 3, 'C%2', %4, 'U')")
                   .arg(id)
                   .arg(id % 10)
                   .arg(header)
                   .arg(action));
    }
    // Runs sql in a transaction of its own and joins the first column with single spaces. An empty
    // result gives an empty text, which matches the empty expected columns.
    QString column(const QString& sql) {
        db::Transaction tx(f.database, db::TxMode::ReadCommittedRecVersionNoWait);
        db::Query q(tx, sql);
        q.exec();
        QStringList values;
        while (q.next()) values << q.row().value(0).toString();
        return values.join(' ');
    }
    QString headers() { return column("select ID from ARHIVPK1 order by ID"); }
    // distinct lists each header that has rows once. For example, "0 1 2 3" means the catalogue
    // rows plus rows under headers 1 to 3.
    QString rowHeaders() { return column("select distinct IDARHIVPK from ARHIVKPK order by 1"); }
    // The rows the PC windows show for a PC.
    QString snapshot(int pc) {
        // Rows under the PC's newest header with action 4 or 5. A later header with action 7 or 8
        // does not move the snapshot.
        return column(QString("select ID from ARHIVKPK where IDARHIVPK = (select max(ID) from ARHIVPK1 "
                              "where IDFIRST = %1 and IDACTION in (4, 5)) order by ID")
                          .arg(pc));
    }
};

// The confirmation that every clean-up is expected to show first, and, when it succeeds, the only
// message.
Message question() {
    return Message(app::mkConfirmation, "Внимание!", mainwindow::cleanUpQuestion());
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rights_data();
    void rights();
    void firstShowDate_data();
    void firstShowDate();
    void firstShowLogin_data();
    void firstShowLogin();
    void registration_data();
    void registration();
    void commands_data();
    void commands();
    void menusReachEveryKind();
    void exitRollsBack();

    void cleanUp_data();
    void cleanUp();
    void cleanUpDeclined();
    void cleanUpFailureRollsBack();
    void cleanUpOnALostConnection();

    void kindRanges_data();
    void kindRanges();
    void oneInstancePerWindow();

    void dropLastListItem_data();
    void dropLastListItem();
    void listHasItem_data();
    void listHasItem();

    void windowsName_data();
    void windowsName();
    void memory_data();
    void memory();
};

// ---------------------------------------------------------------- presenter

void MainWindowTest::rights_data() {
    QTest::addColumn<int>("rights");
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<bool>("changePassword");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reached"); // of password change, connection archive, users

    QTest::newRow("administrator") << 1 << true << true << "Вы подключены как \"IVANOV\" с правами администратора."
                                   << "ViwChangePwl ViwInfoReg ViwRegAdmin";
    QTest::newRow("user") << 2 << false << true << "Вы подключены как \"IVANOV\" с правами пользователя."
                          << "ViwChangePwl";
    QTest::newRow("guest") << 3 << false << false << "Вы подключены как \"IVANOV\" с правами гостя."
                           << "";
    // Behind the first login window: no line of an empty user.
    QTest::newRow("nobody yet") << 0 << false << true << ""
                                << "ViwChangePwl";
    // A user whose level is NULL, 0 or unknown in the database.
    QTest::newRow("other") << int(app::rightsOther) << false << true << "Вы подключены как \"IVANOV\" с правами "
                           << "ViwChangePwl";
    // A level outside the known ones reads like rightsOther: the line stops after the rights
    // words, with no level named.
    QTest::newRow("unknown level") << 7 << false << true << "Вы подключены как \"IVANOV\" с правами "
                                   << "ViwChangePwl";
}

void MainWindowTest::rights() {
    QFETCH(int, rights);
    QFETCH(bool, administrator);
    QFETCH(bool, changePassword);
    QFETCH(QString, line);
    QFETCH(QString, reached);
    Desk d;
    d.logIn("IVANOV", rights);

    QCOMPARE(d.main.administratorEnabled(), administrator);
    QCOMPARE(d.main.changePasswordEnabled(), changePassword);
    QCOMPARE(d.main.loginLine(), line);

    // A shortcut to a disabled command does not get past its rights either.
    for (Command c :
         {Command::ChangePassword, Command::ConnectionArchive, Command::UsersAndRights, Command::CleanUpArchive})
        d.main.run(c);
    // CleanUpArchive has no opener in Recorder, so even the administrator's row lists only three
    // calls.
    QCOMPARE(d.recorder.calls.join(' '), reached);
}

void MainWindowTest::firstShowDate_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    const char* months[] = {"Января", "Февраля", "Марта",    "Апреля",  "Мая",    "Июня",
                            "Июля",   "Августа", "Сентября", "Октября", "Ноября", "Декабря"};
    // Day 15 of each month checks every month name in its genitive form.
    for (int m = 1; m <= 12; ++m)
        QTest::addRow("month %d", m) << QDate(2004, m, 15) << QString("15 %1 2004г.").arg(months[m - 1]);
    QTest::newRow("day without leading zero") << QDate(2004, 3, 5) << "5 Марта 2004г.";
    QTest::newRow("last day of the year") << QDate(1999, 12, 31) << "31 Декабря 1999г.";
}

void MainWindowTest::firstShowDate() {
    QFETCH(QDate, date);
    QFETCH(QString, text);
    Desk d;
    // A time just before midnight shows that only the date part goes into the text.
    d.clock.at = QDateTime(date, QTime(23, 59));

    d.main.firstShow();

    // firstShow stores the text in the session and also shows it in the window.
    QCOMPARE(d.session.SessionDateText, text);
    QCOMPARE(d.main.dateText(), text);
}

void MainWindowTest::firstShowLogin_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("next");
    QTest::newRow("logged in") << int(LoginOutcome::LoggedIn) << int(Next::Stay);
    // The row named cancelled returns EndProgram, the outcome that makes firstShow end the
    // program.
    QTest::newRow("cancelled") << int(LoginOutcome::EndProgram) << int(Next::EndProgram);
}

void MainWindowTest::firstShowLogin() {
    QFETCH(int, outcome);
    QFETCH(int, next);
    Desk d;
    // A user left from before, whom firstShow must clear before the login window opens.
    d.logIn("LEFTOVER", 2);
    int rightsSeen = -1;
    QString lineSeen = "unseen";
    // Captures what the window shows while the first login is open, then returns the outcome of
    // the row.
    d.recorder.login = [&] {
        rightsSeen = d.session.CurrentRights;
        lineSeen = d.main.loginLine();
        return LoginOutcome(outcome);
    };

    QCOMPARE(int(d.main.firstShow()), next);
    QCOMPARE(rightsSeen, 0);       // nobody is logged in while the first login runs
    QCOMPARE(lineSeen, QString()); // and the main window behind it names nobody
    QCOMPARE(d.recorder.calls, QStringList{"ViewRegUser"});
    // The report header settings are read after a login, once per run.
    QCOMPARE(d.printing.settingsReads, next == int(Next::Stay) ? 1 : 0);
    // registration opens the login again with the same outcome. An unchanged count shows the
    // settings are read at most once per run.
    d.main.registration();
    QCOMPARE(d.printing.settingsReads, next == int(Next::Stay) ? 1 : 0);
}

void MainWindowTest::registration_data() {
    QTest::addColumn<bool>("logIn");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("changePassword");
    QTest::newRow("cancelled keeps the user")
        << false << "Вы подключены как \"IVANOV\" с правами администратора." << true;
    QTest::newRow("another user") << true << "Вы подключены как \"GUEST\" с правами гостя." << false;
}

void MainWindowTest::registration() {
    QFETCH(bool, logIn);
    QFETCH(QString, line);
    QFETCH(bool, changePassword);
    Desk d;
    d.logIn("IVANOV", 1);
    d.recorder.login = [&] {
        // Cancelling leaves the session alone, so the administrator stays logged in.
        if (!logIn) return LoginOutcome::Cancelled;
        d.logIn("GUEST", 3);
        return LoginOutcome::LoggedIn;
    };

    // registration returns Stay whichever way the login window ends.
    QCOMPARE(d.main.run(Command::Registration), Next::Stay);

    QCOMPARE(d.main.loginLine(), line);
    QCOMPARE(d.main.changePasswordEnabled(), changePassword);
}

void MainWindowTest::commands_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("call");
    // code goes to the opener as the kind, together with key 1 and select false.
    QTest::newRow("component list") << int(Command::ComponentList) << 13 << "ViewSprS 1 0 13";
    QTest::newRow("network device") << int(Command::ComponentList) << 28 << "ViewSprS 1 0 28";
    QTest::newRow("reference book") << int(Command::ReferenceBook) << 20 << "ViewSpr 1 0 20";
    // The PC list gets the session rights, 3 for the guest, not code.
    QTest::newRow("PC list with the rights") << int(Command::PcList) << 0 << "ViewSprPC 3";
    QTest::newRow("PC archive") << int(Command::PcArchive) << 0 << "ViewCurentPC";
    QTest::newRow("stocktake") << int(Command::Stocktake) << 0 << "Stocktake";
    // ReportSettings opens nothing that is recorded.
    QTest::newRow("report settings: no window yet") << int(Command::ReportSettings) << 0 << "";
}

void MainWindowTest::commands() {
    QFETCH(int, command);
    QFETCH(int, code);
    QFETCH(QString, call);
    Desk d;
    d.logIn("GUEST", 3);

    QCOMPARE(d.main.run(Command(command), code), Next::Stay);

    QCOMPARE(d.recorder.calls.join(' '), call);
    // None of these commands shows a message.
    QVERIFY(d.dialogs.messages.isEmpty());
}

void MainWindowTest::menusReachEveryKind() {
    using mainwindow::MenuItem;
    QSet<int> components, books, mainMenuComponents;
    // A std::function lets the lambda call itself for nested items. mainMenu is passed down
    // unchanged, so a submenu item keeps its menu's flag.
    std::function<void(const QList<MenuItem>&, bool)> collect = [&](const QList<MenuItem>& items, bool mainMenu) {
        for (const MenuItem& item : items) {
            if (item.command == Command::ComponentList) {
                components << item.code;
                if (mainMenu) mainMenuComponents << item.code;
            }
            if (item.command == Command::ReferenceBook) books << item.code;
            collect(item.items, mainMenu);
        }
    };
    // Only items reached from the main menu count toward mainMenuComponents.
    for (const mainwindow::Menu& menu : mainwindow::mainMenu()) collect(menu.items, true);
    collect(mainwindow::componentsDropDown(), false);
    collect(mainwindow::networkDropDown(), false);
    collect(mainwindow::booksDropDown(), false);

    QSet<int> allComponents, allBooks;
    // Sets ignore duplicates, so a kind reachable from several menus still counts once. Every kind
    // from 1 up to each constant must be reachable from some menu.
    for (int k = 1; k <= mainwindow::kComponentKinds; ++k) allComponents << k;
    for (int k = 1; k <= mainwindow::kReferenceKinds; ++k) allBooks << k;
    QCOMPARE(components, allComponents);
    QCOMPARE(books, allBooks);
    QVERIFY(!mainMenuComponents.contains(13)); // the modem list only from the drop-down
}

void MainWindowTest::exitRollsBack() {
    testing::DbFixture f;
    db::Transaction alternate(f.database);
    Desk d;
    d.services.alternate = &alternate;
    // Started so that Exit has an open transaction to end. An inactive transaction afterwards is
    // what this test can observe.
    alternate.start();

    QCOMPARE(d.main.run(Command::Exit), Next::EndProgram);
    QVERIFY(!alternate.active());
}

// ---------------------------------------------------------------- clean-up

void MainWindowTest::cleanUp_data() {
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("headers"); // left in ARHIVPK1
    QTest::addColumn<QString>("rows");    // headers whose rows are left in ARHIVKPK

    // Header 1 stays as the creation and header 2 as the newest content header. Only header 2
    // keeps its rows.
    QTest::newRow("created, then changed") << "1:4 1:5"
                                           << "1 2"
                                           << "2";
    // The middle changes, 2 and 3, go together with their rows. Headers 1 and 4 stay.
    QTest::newRow("changed several times") << "1:4 1:5 1:5 1:5"
                                           << "1 4"
                                           << "4";
    // Location change 3 stays as a header even though it has no rows. The rows of header 2 remain.
    QTest::newRow("location change last") << "1:4 1:5 1:7"
                                          << "1 2 3"
                                          << "2";
    // Of the two trailing location changes only the newer, header 4, is kept, along with 1 and 2.
    QTest::newRow("two location changes last") << "1:4 1:5 1:7 1:7"
                                               << "1 2 4"
                                               << "2";
    // The creation is itself the newest content header, so its rows stay.
    QTest::newRow("location change after creation") << "1:4 1:7"
                                                    << "1 2"
                                                    << "1";
    // Disbanding (8) is the newest content header. Header 2 goes, and the rows of header 1 go
    // while header 1 stays.
    QTest::newRow("disbanded PC") << "1:4 1:5 1:8"
                                  << "1 3"
                                  << "3";
    // Headers 1 and 2 create PCs 1 and 2. PC 2's change 4 and location change 5 stay, header 3 is
    // superseded by header 6, and only headers 4 and 6 keep rows.
    QTest::newRow("two PCs interleaved") << "1:4 2:4 1:5 2:5 2:7 1:5"
                                         << "1 2 4 5 6"
                                         << "4 6";
    // Only the catalogue rows exist, and they are removed.
    QTest::newRow("no PC archive") << ""
                                   << ""
                                   << "";
}

void MainWindowTest::cleanUp() {
    QFETCH(QString, history);
    QFETCH(QString, headers);
    QFETCH(QString, rows);
    Archive a(history);
    std::map<int, QString> before;
    // Taken before the clean-up, for comparison after it.
    for (const auto& [pc, action] : a.lastContentAction) before[pc] = a.snapshot(pc);
    // The scripted answer to the confirmation.
    a.dialogs.answer(app::mrYes);

    // true means the clean-up ran and was committed.
    QVERIFY(mainwindow::cleanUpPcArchive(a.dialogs, a.alternate));

    QCOMPARE(a.dialogs.messages, QList<Message>{question()}); // nothing said on success
    QVERIFY(!a.alternate.active());
    QCOMPARE(a.headers(), headers);
    QCOMPARE(a.rowHeaders(), rows); // catalogue rows (0) are gone
    // What the PC list and the reports show of an existing PC stays as it was.
    for (const auto& [pc, action] : a.lastContentAction)
        if (action == 4 || action == 5) QCOMPARE(a.snapshot(pc), before[pc]);
}

void MainWindowTest::cleanUpDeclined() {
    Archive a("1:4 1:5 1:5");
    // Declining returns false with nothing deleted: the catalogue rows under 0 are still there.
    a.dialogs.answer(app::mrNo);

    QVERIFY(!mainwindow::cleanUpPcArchive(a.dialogs, a.alternate));

    QCOMPARE(a.dialogs.messages, QList<Message>{question()});
    QVERIFY(!a.alternate.active());
    QCOMPARE(a.headers(), QString("1 2 3"));
    QCOMPARE(a.rowHeaders(), QString("0 1 2 3"));
}

void MainWindowTest::cleanUpFailureRollsBack() {
    Archive a("1:4 1:5 1:5");
    // Another workstation holds header 2, which the second statement deletes;
    // the first statement has deleted composition rows by then.
    db::Transaction other(a.f.database);
    // The update locks header 2 in a transaction that stays open, so the clean-up's delete of that
    // header meets a conflict.
    db::Query lock(other, "update ARHIVPK1 set SID = SID where ID = 2");
    lock.exec();
    a.dialogs.answer(app::mrYes);

    QVERIFY(!mainwindow::cleanUpPcArchive(a.dialogs, a.alternate));

    // Two messages: the confirmation, then the error.
    QCOMPARE(a.dialogs.messages.size(), 2);
    QCOMPARE(a.dialogs.last().kind, int(app::mkError));
    QCOMPARE(a.dialogs.last().caption, QString("Ошибка"));
    QVERIFY2(a.dialogs.last().text.contains("conflict"), qPrintable(a.dialogs.last().text));
    QVERIFY(!a.alternate.active());
    // The next user of the shared transaction commits nothing of the clean-up.
    other.rollback();
    a.alternate.start();
    a.alternate.commit();
    QCOMPARE(a.headers(), QString("1 2 3"));
    QCOMPARE(a.rowHeaders(), QString("0 1 2 3"));
}

// The server ends the attachment: the clean-up says so as every command does.
void MainWindowTest::cleanUpOnALostConnection() {
    Archive a("1:4 1:5 1:5");
    // Ends the server attachment before the clean-up runs, so its first statement fails.
    testing::cutConnection(a.f.database, a.f.path);
    a.dialogs.answer(app::mrYes);

    QVERIFY(!mainwindow::cleanUpPcArchive(a.dialogs, a.alternate));

    QCOMPARE(a.dialogs.messages.size(), 2);
    QCOMPARE(a.dialogs.last(),
             Message(app::mkError, "Ошибка", "Нет связи с базой данных. Закройте окно и запустите программу заново."));
    QCOMPARE(a.dialogs.last().details.size(), 1); // the server's own words
    QVERIFY(!a.alternate.active());
}

// ---------------------------------------------------------------- entry points

void MainWindowTest::kindRanges_data() {
    QTest::addColumn<bool>("component"); // else a reference book
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("opens");
    // The boundaries: component kinds 1 to 28 and books 1 to 22. Outside them the entry point
    // opens nothing and returns an empty TSelect or 0.
    QTest::newRow("component 0") << true << 0 << false;
    QTest::newRow("component -1") << true << -1 << false;
    QTest::newRow("component 1") << true << 1 << true;
    QTest::newRow("component 28") << true << 28 << true;
    QTest::newRow("component 29") << true << 29 << false;
    QTest::newRow("book 0") << false << 0 << false;
    QTest::newRow("book 1") << false << 1 << true;
    QTest::newRow("book 21") << false << 21 << true;
    QTest::newRow("book 22") << false << 22 << true;
    QTest::newRow("book 23") << false << 23 << false;
}

void MainWindowTest::kindRanges() {
    QFETCH(bool, component);
    QFETCH(int, kind);
    QFETCH(bool, opens);
    Recorder r;
    mainwindow::EntryPoints windows(r.openers());

    if (component) {
        // Key 0 and select true show in the log as "ViewSprS 0 1 kind".
        const app::TSelect chosen = windows.ViewSprS(0, true, kind);
        const app::TSelect expected = opens ? app::TSelect{kind * 100, QString("N%1").arg(kind)} : app::TSelect{};
        QCOMPARE(chosen, expected);
        QCOMPARE(r.calls, opens ? QStringList{QString("ViewSprS 0 1 %1").arg(kind)} : QStringList{});
    } else {
        QCOMPARE(windows.ViewSpr(1, true, kind), opens ? kind * 10 : 0);
        QCOMPARE(r.calls, opens ? QStringList{QString("ViewSpr 1 1 %1").arg(kind)} : QStringList{});
    }
}

void MainWindowTest::oneInstancePerWindow() {
    Recorder r;
    mainwindow::EntryPoints windows(r.openers());
    app::TSelect nested{-1, "untouched"};
    LoginOutcome nestedLogin = LoginOutcome::LoggedIn;
    // Reopens windows from inside the open ones: list 5 is refused while open, list 6 opens, and
    // the administration and login windows are refused while they are open.
    r.inside = [&](const QString& call) {
        if (call == "ViewSprS 1 0 5") {
            nested = windows.ViewSprS(0, true, 5); // the same list again: refused
            windows.ViewSprS(0, true, 6);          // another kind opens
        } else if (call == "ViwRegAdmin") {
            windows.ViwRegAdmin();
        } else if (call == "ViewRegUser") {
            nestedLogin = windows.runLogin();
        }
    };

    // Logs list 5, then list 6 from within it. The nested request for 5 is refused and logs
    // nothing.
    windows.ViewSprS(1, false, 5);
    QCOMPARE(nested, app::TSelect{});
    // Once the outer call returns, list 5 no longer counts as open.
    QVERIFY(!windows.isOpen(mainwindow::EntryPoints::Family::ComponentList, 5));
    // The same two calls are logged again, because list 5 is a fresh window.
    windows.ViewSprS(1, false, 5); // closed again: a fresh window
    windows.ViwRegAdmin();
    windows.ViewRegUser();

    // The nested ViwRegAdmin and runLogin log nothing, and the nested login reports AlreadyOpen.
    QCOMPARE(r.calls, (QStringList{"ViewSprS 1 0 5", "ViewSprS 0 1 6", "ViewSprS 1 0 5", "ViewSprS 0 1 6",
                                   "ViwRegAdmin", "ViewRegUser"}));
    QCOMPARE(nestedLogin, LoginOutcome::AlreadyOpen);
}

// ---------------------------------------------------------------- ";"-lists

void MainWindowTest::dropLastListItem_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("two items") << "A12;B7;"
                               << "A12;";
    QTest::newRow("three items") << "A1;B2;C3;"
                                 << "A1;B2;";
    QTest::newRow("one item") << "A12;"
                              << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("unterminated last item") << "A12;B7"
                                            << "A12;";
    // A one-character tail after the last ';' is kept, while a longer tail is dropped: "A12;7"
    // stays as it is, and "A12;B7" becomes "A12;".
    QTest::newRow("unterminated one-character item stays") << "A12;7"
                                                           << "A12;7";
    // With no separator, the whole text is a single item and is dropped.
    QTest::newRow("no separator at all") << "A12"
                                         << "";
    QTest::newRow("single character") << "7"
                                      << "";
    // The empty last item goes along with its separator.
    QTest::newRow("empty last item") << "A12;;"
                                     << "A12;";
}

void MainWindowTest::dropLastListItem() {
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(app::DropLastListItem(text), result);
}

void MainWindowTest::listHasItem_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("found");
    QTest::newRow("last item") << "A12;B7;"
                               << "B7" << true;
    QTest::newRow("first item") << "A12;B7;"
                                << "A12" << true;
    QTest::newRow("middle item") << "A1;B2;C3;"
                                 << "B2" << true;
    QTest::newRow("prefix of an item") << "A12;B7;"
                                       << "B" << false;
    QTest::newRow("suffix of an item") << "A12;B7;"
                                       << "12" << false;
    // Only items followed by ';' count, so an unterminated tail is not found.
    QTest::newRow("unterminated last item") << "A12;B7"
                                            << "B7" << false;
    QTest::newRow("the whole text") << "A12;"
                                    << "A12" << true;
    QTest::newRow("case matters") << "A12;B7;"
                                  << "b7" << false;
    QTest::newRow("empty text") << ""
                                << "B7" << false;
    // An empty item is never found, even though ";;" holds one.
    QTest::newRow("empty item") << "A12;;"
                                << "" << false;
    // The text contains "A;B;", but matching is per item, so an item containing ';' is not found.
    QTest::newRow("item with a separator") << "X;A;B;"
                                           << "A;B" << false;
}

void MainWindowTest::listHasItem() {
    QFETCH(QString, text);
    QFETCH(QString, item);
    QFETCH(bool, found);
    QCOMPARE(app::ListHasItem(text, item), found);
}

// ---------------------------------------------------------------- about box

void MainWindowTest::windowsName_data() {
    using P = mainwindow::WindowsVersion::Platform;
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("servicePack");
    QTest::addColumn<QString>("name");
    QTest::newRow("95") << int(P::Win9x) << 4 << 0 << ""
                        << "Windows 95";
    QTest::newRow("98") << int(P::Win9x) << 4 << 10 << " B"
                        << "Windows 98";
    // Version 4.10 is split by the service pack text: " A " gives the SE name and " B" the plain
    // one.
    QTest::newRow("98 SE") << int(P::Win9x) << 4 << 10 << " A "
                           << "Windows 98 SE";
    QTest::newRow("Me") << int(P::Win9x) << 4 << 90 << ""
                        << "Windows Me";
    QTest::newRow("NT 3.51") << int(P::NT) << 3 << 51 << ""
                             << "Windows NT";
    QTest::newRow("2000") << int(P::NT) << 5 << 0 << ""
                          << "Windows 2000";
    QTest::newRow("XP") << int(P::NT) << 5 << 1 << ""
                        << "Whistler";
    // Versions missing from the table, and platforms of neither kind, give the undetermined text.
    QTest::newRow("later NT") << int(P::NT) << 6 << 1 << ""
                              << "не определена.";
    QTest::newRow("no Windows") << int(P::Other) << 6 << 1 << ""
                                << "не определена.";
}

void MainWindowTest::windowsName() {
    QFETCH(int, platform);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, servicePack);
    QFETCH(QString, name);
    // WindowsVersion is built in the order platform, major, minor, service pack.
    QCOMPARE(mainwindow::windowsName({mainwindow::WindowsVersion::Platform(platform), major, minor, servicePack}),
             name);
}

void MainWindowTest::memory_data() {
    QTest::addColumn<QByteArray>("meminfo");
    QTest::addColumn<QString>("c");       // in the C locale
    QTest::addColumn<QString>("russian"); // blanks as digit groups
    // The kernel gives kB. The C locale groups digits with commas, and the Russian locale groups
    // them with no-break spaces (U+00A0).
    QTest::newRow("kernel format") << QByteArray("MemTotal:       16314156 kB\nMemFree: 1 kB\n") << "16,314,156 KB"
                                   << "16\u00A0314\u00A0156 KB";
    // MemTotal is found on whichever line it appears.
    QTest::newRow("not first line") << QByteArray("Other: 5 kB\nMemTotal: 999 kB\n") << "999 KB"
                                    << "999 KB";
    // With no MemTotal there is no value, which the empty expected texts mark.
    QTest::newRow("no MemTotal") << QByteArray("MemFree: 1 kB\n") << ""
                                 << "";
}

void MainWindowTest::memory() {
    QFETCH(QByteArray, meminfo);
    QFETCH(QString, c);
    QFETCH(QString, russian);
    const std::optional<qint64> kb = mainwindow::memTotalKb(meminfo);
    // An empty C text in the data stands for "no value expected".
    QCOMPARE(kb.has_value(), !c.isEmpty());
    if (!kb) return;
    QCOMPARE(mainwindow::memorySizeText(*kb, QLocale::c()), c);
    QCOMPARE(mainwindow::memorySizeText(*kb, QLocale(QLocale::Russian)), russian);
}

PC_TEST_MAIN_ENDING_ATTACHMENTS(MainWindowTest)
#include "tst_mainwindow.moc"
