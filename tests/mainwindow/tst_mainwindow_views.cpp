// The main window, the login window, the about box and the manual open, their
// commands reach the presenters, and screenshots land in <build>/screenshots.

#include "access/LoginWindow.h"
#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/PasswordHash.h"
#include "app/Settings.h"
#include "db/Database.h"
#include "mainwindow/AboutBox.h"
#include "mainwindow/EntryPoints.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/MainWindowView.h"
#include "mainwindow/OverviewPanel.h"
#include "catalogue/Kinds.h"
#include "dbtool/Demo.h"
#include "pcreg/PcList.h"
#include "support/DbFixture.h"
#include "support/FixedClock.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using users::LoginOutcome;

namespace {

using ::testing::FixedClock;

// keyClicks takes Latin-1 only; Cyrillic keys are sent as what they type.
void typeText(QWidget* field, const QString& text) {
    // Each character is sent as its own key click with Key_unknown and the character as the event
    // text, so the field's key filter sees what a keyboard would type, one character per event.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The item of that caption in a menu, its submenus included.
QAction* findAction(const QList<QAction*>& actions, const QString& text) {
    // Depth-first search: an action's own caption is checked before its submenu is searched, so
    // the first match in menu order wins even if a later or deeper item has the same caption.
    for (QAction* action : actions) {
        if (action->text() == text) return action;
        if (action->menu())
            if (QAction* found = findAction(action->menu()->actions(), text)) return found;
    }
    // Null when no item at any depth has that caption, so a caller must check the result before
    // triggering it.
    return nullptr;
}

// A test harness: scripted dialogs, a session, a fixed clock and entry points whose openers only
// record what was asked, as strings in calls, all wired into one Services. Tests build views on
// services and compare calls against the expected requests.
struct Desk {
    app::testing::ScriptedDialogs dialogs;
    app::Session session;
    FixedClock clock;
    app::Services services;
    QStringList calls;
    mainwindow::EntryPoints windows;

    // rights picks the login the stub opener fakes: 1 gives ADMIN, 3 gives GUEST, and any other
    // value gives IVANOV. The same number is stored as CurrentRights.
    explicit Desk(int rights)
        : windows([this, rights] {
              mainwindow::WindowOpeners o;
              // No window appears. The stub fills the session at once and always reports LoggedIn.
              o.login = [this, rights] {
                  // The demo's logins, each with the rights the README gives him.
                  session.CurrentUserName = rights == 1 ? "ADMIN" : rights == 3 ? "GUEST" : "IVANOV";
                  session.CurrentRights = rights;
                  return LoginOutcome::LoggedIn;
              };
              // The recorded string holds key, select and kind in that order, with the bool
              // printed as 0 or 1. For example, key 1, select false, kind 13 gives "ViewSprS 1 0
              // 13". The stub returns an empty selection.
              o.componentList = [this](int key, bool select, int kind) {
                  calls << QString("ViewSprS %1 %2 %3").arg(key).arg(select).arg(kind);
                  return app::TSelect{};
              };
              // Same record format as the component list, under the name "ViewSpr". It always
              // returns 0.
              o.referenceBook = [this](int key, bool select, int kind) {
                  calls << QString("ViewSpr %1 %2 %3").arg(key).arg(select).arg(kind);
                  return 0;
              };
              // The filtered openers return nothing. They only log their arguments, which is what
              // the overview tests compare.
              o.filteredComponentList = [this](int kind, int filter, int state) {
                  calls << QString("filtered ViewSprS %1 %2 %3").arg(kind).arg(filter).arg(state);
              };
              o.filteredPcList = [this](int rights, int mode) {
                  calls << QString("filtered ViewSprPC %1 %2").arg(rights).arg(mode);
              };
              o.pcEvents = [this](int pc) { calls << QString("events %1").arg(pc); };
              return o;
          }()) {
        // Services holds raw pointers into this Desk, so the Desk must outlive any view built on
        // them. Tests set database and alternate afterwards when they need them.
        services.dialogs = &dialogs;
        services.session = &session;
        services.clock = &clock;
        services.windows = &windows;
    }
};

} // namespace

// Each slot builds its own Desk or fixture, so slots do not depend on each other's order.
class MainWindowViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mainWindow();
    void guestMenus();
    void firstLoginCancelledEndsProgram();
    void firstLoginThroughTheDatabase();
    void loginWindow();
    void aboutBox();
    void helpWindow();
    void manualHoldsTogether();
    void overview();
    void overviewWithoutDatabase();
};

// With rights 1 the admin label and the enabled administrator menu are expected. The date label
// can be compared exactly only because services.clock is a FixedClock.
void MainWindowViewsTest::mainWindow() {
    Desk s(1);
    mainwindow::MainWindowView view(s.services, s.windows);
    view.resize(820, 520);
    // The spy is attached before show() so the emission during the first show is not missed.
    // QTRY_COMPARE then waits for it through the event loop.
    QSignalSpy firstShow(&view, &mainwindow::MainWindowView::firstShowDone);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(firstShow.count(), 1);

    QCOMPARE(view.loginLabel()->text(), QString("Вы подключены как \"ADMIN\" с правами администратора."));
    QCOMPARE(view.dateLabel()->text(), QString("5 Марта 2004г."));
    QVERIFY(view.administratorMenu()->menuAction()->isEnabled());

    // A main-menu item and a drop-down item reach their lists.
    QAction* processor = findAction(view.menuBar()->actions(), "Процессор");
    QVERIFY(processor);
    // The calls are recorded in trigger order: processor gives kind 1, modem gives kind 13, and
    // the building reference book gives kind 4, all with key 1 and select 0.
    processor->trigger();
    QAction* modem = findAction(view.dropDown(mainwindow::Command::ComponentsMenu)->actions(), "Модем");
    QVERIFY(modem);
    modem->trigger();
    QAction* building = findAction(view.dropDown(mainwindow::Command::BooksMenu)->actions(), "Здание");
    QVERIFY(building);
    QCOMPARE(building->statusTip(), QString("Справочник зданий и корпусов"));
    building->trigger();
    QCOMPARE(s.calls, (QStringList{"ViewSprS 1 0 1", "ViewSprS 1 0 13", "ViewSpr 1 0 4"}));

    QVERIFY(testing::saveScreenshot(view, "main.png"));
}

// With rights 3 (GUEST) the administrator menu and password change must be disabled and the label
// must end with the guest wording.
void MainWindowViewsTest::guestMenus() {
    Desk s(3);
    mainwindow::MainWindowView view(s.services, s.windows);
    QSignalSpy firstShow(&view, &mainwindow::MainWindowView::firstShowDone);
    view.show();
    QTRY_COMPARE(firstShow.count(), 1);

    QVERIFY(!view.administratorMenu()->menuAction()->isEnabled());
    QVERIFY(!view.changePasswordAction()->isEnabled());
    QVERIFY(view.loginLabel()->text().endsWith("гостя."));
}

void MainWindowViewsTest::firstLoginCancelledEndsProgram() {
    Desk s(0);
    // The production factory is used here. The check below shows that it installs its own entry
    // points in services instead of the Desk's stub, so the real login window appears.
    std::unique_ptr<QMainWindow> window = mainwindow::createMainWindow(s.services, app::Settings());
    QVERIFY(s.services.windows != &s.windows);
    // Whoever sits at the login window presses "Отменить".
    QTimer cancel;
    QString lineBehind = "unseen";
    // The main window's show is blocked by the modal login, so a 20 ms timer polls. It acts only
    // once a LoginWindow is the active modal widget. lineBehind starts as "unseen", so the check
    // below can tell a callback that never ran from an empty label.
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (auto* login = qobject_cast<users::LoginWindow*>(QApplication::activeModalWidget())) {
            auto* view = static_cast<mainwindow::MainWindowView*>(window.get());
            lineBehind = view->loginLabel()->text();
            login->cancelButton()->click();
        }
    });
    cancel.start(20);

    window->show();

    // Cancelling the first login must close the main window and leave the rights untouched.
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(s.session.CurrentRights, 0);
    QCOMPARE(lineBehind, QString()); // nobody has logged in yet
    // Destroying the window must clear services.windows, so no pointer to the destroyed entry
    // points is left in services.
    window.reset();
    QCOMPARE(s.services.windows, nullptr);
}

// A real login against the fixture database. The account is stored in upper case with the hash of
// "SECRET", while the simulated user types lower case. The test expects this to succeed.
void MainWindowViewsTest::firstLoginThroughTheDatabase() {
    testing::DbFixture f;
    f.exec(QString("insert into AUTHINFO (ID, NAME, TYPEA, PASSWORDA) values (2, 'IVANOV', 2, '%1')")
               .arg(app::hashPassword("SECRET")));
    // A transaction on the same database is handed to services as alternate, beside the database
    // itself.
    db::Transaction alternate(f.database);
    Desk s(0);
    s.services.database = &f.database;
    s.services.alternate = &alternate;
    std::unique_ptr<QMainWindow> window = mainwindow::createMainWindow(s.services, app::Settings());
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto* login = qobject_cast<users::LoginWindow*>(QApplication::activeModalWidget())) {
            // setText bypasses the key filter that loginWindow exercises; here only the login path
            // is under test.
            login->loginField()->setText("ivanov");
            login->passwordField()->setText("secret");
            login->applyButton()->click();
        }
    });
    user.start(20);

    window->show();

    auto* view = static_cast<mainwindow::MainWindowView*>(window.get());
    // QTRY_COMPARE is needed because the login happens inside the timer callback while the event
    // loop runs.
    QTRY_COMPARE(view->loginLabel()->text(), QString("Вы подключены как \"IVANOV\" с правами пользователя."));
    QVERIFY(window->isVisible());
    // Logging in is expected to leave exactly one GR_AUT row for IVANOV with ID_GR 2.
    QCOMPARE(f.count("GR_AUT", "AUTH_REC = 'IVANOV' and ID_GR = 2"), 1);
    QVERIFY(!view->administratorMenu()->menuAction()->isEnabled());
}

void MainWindowViewsTest::loginWindow() {
    Desk s(0);
    // The login checks against the given pair: the name SUPERADMIN and the hash of "123".
    users::Login login(s.services, {"SUPERADMIN", app::hashPassword("123")});
    users::LoginWindow window(login);
    window.centre();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Keys the fields do not take are dropped.
    typeText(window.loginField(), "Иван-ов_ 7.@ё");
    QCOMPARE(window.loginField()->text(), QString("Иван-ов_ 7"));
    window.loginField()->clear();
    typeText(window.loginField(), "super.ad@min");
    QCOMPARE(window.loginField()->text(), QString("superadmin"));
    // "Ё" and "№" are dropped from the password, leaving "123", which matches the hash given to
    // Login.
    typeText(window.passwordField(), "1Ё2№3");
    QCOMPARE(window.passwordField()->text(), QString("123"));
    QCOMPARE(window.passwordField()->displayText(), QString("***")); // stars, whatever the style
    QVERIFY(testing::saveScreenshot(window, "login.png"));

    QTest::keyClick(window.passwordField(), Qt::Key_Return); // Enter is "Применить"
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // The session name is expected to be "Admin", not the typed "superadmin".
    QCOMPARE(s.session.CurrentUserName, QString("Admin"));
    QCOMPARE(login.outcome(), LoginOutcome::LoggedIn);
}

void MainWindowViewsTest::aboutBox() {
    mainwindow::AboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QCOMPARE(box.windowTitle(), QString("О подсистеме"));
    // The exact spacing inside the label is part of the expected text.
    QCOMPARE(box.operatingSystemLabel()->text(), QString("Операционная система:                    не определена."));
    QVERIFY(box.memoryLabel()->text().endsWith(" KB"));
    QVERIFY(testing::saveScreenshot(box, "about.png"));
}

void MainWindowViewsTest::helpWindow() {
    mainwindow::HelpWindow help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));

    QCOMPARE(help.browser()->documentTitle(), QString("Содержание"));
    QVERIFY(testing::saveScreenshot(help, "help.png"));
    // After the contents page, loading a second page checks that pages resolve and that its body
    // text is present.
    help.browser()->setSource(QUrl("login.html"));
    QCOMPARE(help.browser()->documentTitle(), QString("Вход в программу"));
    QVERIFY(help.browser()->toPlainText().contains("Не верная комбинация Логин/Пароль"));
}

// Every page of the built-in manual is listed in the contents, and every
// page, picture and style sheet a page names is in the resources: one left out
// of manual.qrc shows as a dead link or an empty frame only in the program.
void MainWindowViewsTest::manualHoldsTogether() {
    mainwindow::HelpWindow help; // registers the resources
    const QDir folder(":/manual");
    const QStringList pages = folder.entryList({"*.html"}, QDir::Files);
    // Requiring more than three pages keeps the loop from passing vacuously when the resource
    // folder is missing or empty.
    QVERIFY(pages.size() > 3);
    QFile contents(":/manual/index.html");
    QVERIFY(contents.open(QIODevice::ReadOnly));
    const QString index = QString::fromUtf8(contents.readAll());
    // The capture takes href or src values with no quote, '#' or ':' characters, and drops an
    // optional fragment. So href="login.html#x" yields "login.html", while links with a scheme or
    // bare "#top" anchors do not match at all.
    const QRegularExpression reference(R"#((?:href|src)="([^"#:]+)(?:#[^"]*)?")#");
    for (const QString& page : pages) {
        // index.html itself is not required to link to itself.
        if (page != "index.html") QVERIFY2(index.contains("href=\"" + page + "\""), qPrintable(page));
        QFile file(folder.filePath(page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        for (auto it = reference.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            QVERIFY2(QFile::exists(folder.filePath(target)), qPrintable(page + " names " + target));
        }
        // Each page must also load in the browser with a non-empty title.
        help.browser()->setSource(QUrl(page));
        QVERIFY2(!help.browser()->documentTitle().isEmpty(), qPrintable(page));
    }
}

// The overview on the demo register with some purchases, comparisons and
// faulty parts: its figures, the lists they open by mouse and by keyboard,
// F5, and a screenshot for the manual.
void MainWindowViewsTest::overview() {
    // The current directory is switched to a temporary folder and restored at the end of the slot.
    QTemporaryDir folder;
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    testing::DbFixture f;
    dbtool::fillDemo(f.database, dbtool::DemoOptions{});
    // Known marks are set on the demo data: three unassigned CPUs and two hard disks become
    // faulty, two PCs get a 10-day warranty and four disks a 20-day one. This gives the expected
    // figures 2 and 4.
    f.exec("update SPCPU set IDSTATUS = 2 where ID in (select first 3 ID from SPCPU where ID_PC = 0)");
    f.exec("update SPHDISK set IDSTATUS = 2 where ID in (select first 2 ID from SPHDISK order by ID desc)");
    f.exec("insert into PC_PURCHASE (KIND, ID, WARRANTY_END) select 0, ID, dateadd(10 day to current_date) "
           "from SPPCID where ID in (select first 2 ID from SPPCID order by ID)");
    f.exec("insert into PC_PURCHASE (KIND, ID, WARRANTY_END) select 7, ID, dateadd(20 day to current_date) "
           "from SPHDISK where ID in (select first 4 ID from SPHDISK order by ID)");
    // The first 20 PCs get a hardware check, so "never-checked" counts the rest. The deletion then
    // removes two PCs' SPPC rows.
    f.exec("insert into PC_HARDWARE_CHECK (PC_ID, CHECKED) select ID, current_timestamp from SPPCID "
           "where ID in (select first 20 ID from SPPCID order by ID)");
    f.exec("delete from SPPC where ID in (select first 2 ID from SPPCID order by ID desc)");
    Desk s(1);
    s.services.database = &f.database;
    mainwindow::MainWindowView view(s.services, s.windows);
    view.resize(1000, 720);
    QSignalSpy firstShow(&view, &mainwindow::MainWindowView::firstShowDone);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(firstShow.count(), 1);

    mainwindow::OverviewPanel* panel = view.overviewPanel();
    QVERIFY(panel->content()->isVisible());
    QVERIFY(!panel->problem()->isVisible());
    // A missing button yields "no <name>", so the QCOMPARE fails with a readable message instead
    // of a null dereference.
    const auto figure = [&](const char* name) {
        QPushButton* button = panel->figure(QString::fromLatin1(name));
        return button ? button->text() : QString("no %1").arg(name);
    };
    // The expected values go through the same countText formatting as the panel, so comparisons do
    // not depend on number rendering.
    const auto count = [&](const QString& table, const QString& where = {}) {
        return mainwindow::countText(f.count(table, where));
    };
    QCOMPARE(figure("pcs"), count("SPPCID"));
    QCOMPARE(figure("warranty-pcs"), QString("2"));
    QCOMPARE(figure("warranty-components"), QString("4"));
    QCOMPARE(figure("without-location"), count("SPPCID", pcreg::withoutLocationCondition("SPPCID.ID")));
    QCOMPARE(figure("never-checked"), count("SPPCID", "ID not in (select PC_ID from PC_HARDWARE_CHECK)"));
    int faulty = 0;
    // Faulty parts are summed over every component kind's table, so the figure must cover all
    // kinds, not just the CPUs and disks marked above.
    for (const catalogue::ComponentKind& k : catalogue::allKinds()) faulty += f.count(k.table, "IDSTATUS = 2");
    QCOMPARE(figure("faulty"), mainwindow::countText(faulty));
    QCOMPARE(figure("state-2"), figure("faulty"));
    QCOMPARE(panel->events()->topLevelItemCount(), 20);

    // A figure by mouse; the events and a figure by keyboard.
    panel->figure("without-location")->click();
    panel->events()->setFocus();
    QTest::keyClick(panel->events(), Qt::Key_Down);
    QTest::keyClick(panel->events(), Qt::Key_Return);
    // Down then Return on the events is expected to open the PC of the ARHIVPK1 row second by
    // descending ID.
    const int second = f.scalar("select IDFIRST from ARHIVPK1 order by ID desc rows 2 to 2").toInt();
    QCoreApplication::processEvents(); // the figures drawn again after the clicks are shown
    panel->figure("never-checked")->setFocus();
    QTest::keyClick(panel->figure("never-checked"), Qt::Key_Return);
    QCOMPARE(s.calls,
             (QStringList{"filtered ViewSprPC 1 6", QString("events %1").arg(second), "filtered ViewSprPC 1 7"}));

    // Tab goes from what needs attention on to the free components.
    QCoreApplication::processEvents(); // the figures drawn again after the clicks are shown
    panel->figure("never-checked")->setFocus();
    // Tab order is checked from "never-checked" to a widget whose object name starts with "free-".
    // The failure message prints where focus actually went.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY2(QApplication::focusWidget()->objectName().startsWith("free-"),
             qPrintable(QApplication::focusWidget()->objectName()));

    // F5 reads it again.
    const QString pcs = figure("pcs");
    f.exec("insert into SPPCID (ID, IDPC) values (100000, 'ПК-НОВЫЙ')");
    // A row inserted behind the panel's back must not change the figure until it is refreshed.
    QCOMPARE(figure("pcs"), pcs);
    QVERIFY(view.refreshOverviewAction());
    QCOMPARE(view.refreshOverviewAction()->shortcut(), QKeySequence(Qt::Key_F5));
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    // F5 is sent to the focused widget after the window is active, so the window's shortcut
    // handling delivers it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(figure("pcs"), count("SPPCID"));
    f.exec("delete from SPPCID where ID = 100000");
    // Removing the extra row and refreshing returns the figures to the demo counts before the
    // screenshot.
    view.refreshOverviewAction()->trigger();

    QVERIFY(testing::saveScreenshot(view, "overview.png"));
    QDir::setCurrent(before);
}

// A database gone: the overview says so in a line, the window stays usable.
void MainWindowViewsTest::overviewWithoutDatabase() {
    testing::DbFixture f;
    // Rights 2 gives the IVANOV login.
    Desk s(2);
    s.services.database = &f.database;
    mainwindow::MainWindowView view(s.services, s.windows);
    QSignalSpy firstShow(&view, &mainwindow::MainWindowView::firstShowDone);
    view.show();
    QTRY_COMPARE(firstShow.count(), 1);
    QVERIFY(view.overviewPanel()->content()->isVisible());

    // Gone as the program finds it after the server went away (the failing
    // statement itself is the presenter test's).
    f.database.disconnect();
    // After the disconnect a refresh must swap the content for the problem line. It must raise no
    // dialog message and leave the menus working.
    view.refreshOverviewAction()->trigger();
    QVERIFY(!view.overviewPanel()->content()->isVisible());
    QVERIFY(view.overviewPanel()->problem()->isVisible());
    QCOMPARE(view.overviewPanel()->problem()->text(), QString("Обзор недоступен: нет связи с базой данных."));
    QVERIFY(s.dialogs.messages.isEmpty());
    QAction* processor = findAction(view.menuBar()->actions(), "Процессор");
    processor->trigger();
    QCOMPARE(s.calls, QStringList{"ViewSprS 1 0 1"});
}

// QTEST_MAIN provides main with a QApplication, which these widget tests need.
QTEST_MAIN(MainWindowViewsTest)
#include "tst_mainwindow_views.moc"
