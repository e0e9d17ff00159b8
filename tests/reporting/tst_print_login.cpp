// The report settings are read once, after the first login of the run.

#include "PrintFixture.h"

#include "mainwindow/EntryPoints.h"
#include "mainwindow/MainWindow.h"

#include <QtTest>

using namespace printing::testing;
using users::LoginOutcome;

class PrintLoginTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readAfterLogin_data();
    void readAfterLogin();
};

void PrintLoginTest::readAfterLogin_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QString>("boss");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("logged in") << int(LoginOutcome::LoggedIn) << true << "Лебедев Л.Л." << QStringList{};
    QTest::newRow("logged in, no file: told, values kept")
        << int(LoginOutcome::LoggedIn) << false << "Сергеев А.В." << QStringList{"Не найден файл %1/PCReport.INI"};
    QTest::newRow("first login cancelled: nothing read")
        << int(LoginOutcome::EndProgram) << true << "Сергеев А.В." << QStringList{};
}

void PrintLoginTest::readAfterLogin() {
    QFETCH(int, outcome);
    QFETCH(bool, withFile);
    QFETCH(QString, boss);
    QFETCH(QStringList, messages);
    PrintFixture f;
    // Without this file, the fixture's own Boss value, "Сергеев А.В.", must survive.
    if (withFile) writeFile(f.folder.path() + "/PCReport.INI", "[Report]\nBoss=Лебедев Л.Л.\n");
    mainwindow::WindowOpeners openers;
    // The login stub returns the row's outcome, so firstShow either logs in or ends the program.
    openers.login = [outcome] { return LoginOutcome(outcome); };
    mainwindow::EntryPoints windows(openers);
    f.services.windows = &windows;
    mainwindow::MainWindow main(f.services, windows);

    // The settings are read only if this first login succeeds. A cancelled login leaves the
    // fixture's values and shows no message.
    main.firstShow();

    QCOMPARE(f.printing.reportSettings().boss, boss);
    QStringList shown;
    for (const Message& m : f.dialogs.messages) shown << m.text;
    // The expected "not found" text holds %1 for the fixture's folder, filled in here.
    for (QString& m : messages) m = m.arg(f.folder.path());
    QCOMPARE(shown, messages);
    // A later login does not read the file again.
    main.registration();
    // In the no-file row, a second read would add a second "not found" message, and this count
    // would catch it.
    QCOMPARE(f.dialogs.messages.size(), messages.size());
}

QTEST_GUILESS_MAIN(PrintLoginTest)
#include "tst_print_login.moc"
