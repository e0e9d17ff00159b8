// Runs the Report program itself, with recording launcher and message boxes
// so that nothing opens and nothing waits for a click.

#include "Fixture.h"
#include "Texts.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;
using Call = platform::RecordingLauncher::Call;

// Starts the built Report program as a child process in temporary folders. It checks the exit
// code, the report bytes and the logs of launcher calls and message boxes that the environment
// redirects to files.
class ProcessTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void unattended_data();
    void unattended();
    void interactiveStaysOpen();
    void reportNeverOverwritesInput_data();
    void reportNeverOverwritesInput();
    void withoutDisplay_data();
    void withoutDisplay();

private:
    QProcessEnvironment environment() const;
    // Runs Report to its end; false when it had to be killed.
    static bool run(QProcess& report, const QProcessEnvironment& env, const QString& folder,
                    const QStringList& arguments);
    // Working folder for every slot except reportNeverOverwritesInput, which makes a fresh folder
    // per row.
    QTemporaryDir m_dir;
    // Log files written by the recording launcher and the recording message boxes; slots delete
    // them before a run so that only that run's entries are read.
    QString m_launcherLog, m_messageLog;
};

void ProcessTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    QDir dir(m_dir.path());
    QVERIFY(dir.mkpath(u"my reports"_s));
    // The same data and template pair goes into the top folder and into a subfolder whose name
    // contains a space, for the row that checks paths with spaces.
    for (const QString& folder : {QString(), u"my reports/"_s}) {
        // Every row that checks a report's bytes expects this data and template pair to yield
        // A1BK2MK3ME.
        testing::writeFile(dir.filePath(folder + u"test1dat.txt"_s), "|0:x:1\n|1:y:2\n|1:y:3\n");
        testing::writeFile(dir.filePath(folder + u"test1pic.txt"_s), "A#x#B#D1#K#y#M#D1#E");
    }
    m_launcherLog = dir.filePath(u"launcher.log"_s);
    m_messageLog = dir.filePath(u"messages.log"_s);
}

// The offscreen platform keeps windows off any screen. The two record: values make the program log
// launcher calls and messages to files in the test folder instead of opening anything or waiting
// for a click.
QProcessEnvironment ProcessTest::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"REPORT_LAUNCHER"_s, u"record:"_s + m_launcherLog);
    env.insert(u"REPORT_MESSAGES"_s, u"record:"_s + m_messageLog);
    return env;
}

void ProcessTest::unattended_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("report"); // relative to the working folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<Call>>("calls");
    QTest::addColumn<QStringList>("messages");
    const QStringList files{u"test1dat.txt"_s, u"test1pic.txt"_s, u"test1rep.txt"_s};
    const QString rep = u"test1rep.txt"_s;
    // With x in the program place and /m as the option, the report is only created: no launcher
    // call and no message.
    QTest::newRow("create only") << files + QStringList{u"x"_s, u"/m"_s} << rep << 0 << QList<Call>{} << QStringList{};
    // Empty arguments, bare or written as a pair of quotes, are dropped before positions are
    // counted, so this row behaves like create only.
    QTest::newRow("empty quotes skipped")
        << QStringList{u""_s, u"test1dat.txt"_s, u"\"\""_s, u"test1pic.txt"_s, rep, u"x"_s, u"/m"_s} << rep << 0
        << QList<Call>{} << QStringList{};
    // Three files alone: the report is opened, logged as an open call with no arguments.
    QTest::newRow("opened") << files << rep << 0 << QList<Call>{{u"open"_s, rep, {}}} << QStringList{};
    // An upper-case /P still selects printing.
    QTest::newRow("printed") << files + QStringList{u"x"_s, u"/P"_s} << rep << 0 << QList<Call>{{u"print"_s, rep, {}}}
                             << QStringList{};
    const QString blank = u"my reports/test1rep.txt"_s;
    // A named program is started with the report path as one argument, although the path contains
    // a space.
    QTest::newRow("program gets the path whole")
        << QStringList{u"my reports/test1dat.txt"_s, u"my reports/test1pic.txt"_s, blank, u"true"_s} << blank << 0
        << QList<Call>{{u"start"_s, u"true"_s, {blank}}} << QStringList{};
    // In the fourth place /p is read as a program name. It cannot start, so the exit code is 1 and
    // one message is logged, while the report itself was still written and is checked.
    QTest::newRow("program does not start")
        << files + QStringList{u"/p"_s} << rep << 1 << QList<Call>{{u"start"_s, u"/p"_s, {rep}}}
        << QStringList{u"Ошибка.\n\nНе открыт файл test1rep.txt"_s};
    QTest::newRow("engine fails") << QStringList{u"test1dat.txt"_s, u"missingpic.txt"_s, u"missingrep.txt"_s}
                                  << QString() << 1 << QList<Call>{}
                                  << QStringList{u"Не открыт файл шаблона\n\nCтрока файла данных: 0"_s};
}

void ProcessTest::unattended() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, report);
    QFETCH(int, status);
    QFETCH(QList<Call>, calls);
    QFETCH(QStringList, messages);
    QDir dir(m_dir.path());
    // Clears logs and reports left by earlier rows, so each row sees only its own output.
    dir.remove(m_launcherLog);
    dir.remove(m_messageLog);
    dir.remove(u"test1rep.txt"_s);
    dir.remove(u"my reports/test1rep.txt"_s);

    QProcess report_;
    report_.setProcessEnvironment(environment());
    report_.setWorkingDirectory(m_dir.path());
    // The REPORT_PROGRAM macro names the program under test.
    report_.start(QStringLiteral(REPORT_PROGRAM), arguments);
    QVERIFY(report_.waitForStarted());
    // A main window left open would keep the program running.
    QVERIFY2(report_.waitForFinished(30000), "Report did not end by itself");
    // NormalExit rules out a crash; the exit code then tells success, 0, from a handled failure,
    // 1.
    QCOMPARE(report_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(report_.exitCode(), status);
    if (!report.isEmpty()) QCOMPARE(testing::readFile(dir.filePath(report)), QByteArray("A1BK2MK3ME"));
    QCOMPARE(platform::RecordingLauncher::readLog(m_launcherLog), calls);
    QCOMPARE(reportapp::RecordingDialogs::readLog(m_messageLog), messages);
}

// With only data and template given, the program stays interactive: it must still be running after
// 1.5 seconds. After it is killed, no report with the name derived from test1dat.txt exists.
void ProcessTest::interactiveStaysOpen() {
    QProcess report_;
    report_.setProcessEnvironment(environment());
    report_.setWorkingDirectory(m_dir.path());
    report_.start(QStringLiteral(REPORT_PROGRAM), {u"test1dat.txt"_s, u"test1pic.txt"_s});
    QVERIFY(report_.waitForStarted());
    QVERIFY(!report_.waitForFinished(1500));
    report_.kill();
    QVERIFY(report_.waitForFinished(5000));
    QVERIFY(!QFile::exists(m_dir.filePath(u"test1rep.rtf"_s)));
}

// On a failed start or a 30-second timeout the child is killed and reaped within 5 seconds, so no
// process outlives the test. A crash also yields false, because only NormalExit counts.
bool ProcessTest::run(QProcess& report, const QProcessEnvironment& env, const QString& folder,
                      const QStringList& arguments) {
    report.setProcessEnvironment(env);
    report.setWorkingDirectory(folder);
    report.start(QStringLiteral(REPORT_PROGRAM), arguments);
    if (report.waitForStarted() && report.waitForFinished(30000)) return report.exitStatus() == QProcess::NormalExit;
    report.kill();
    report.waitForFinished(5000);
    return false;
}

void ProcessTest::reportNeverOverwritesInput_data() {
    // Run in folder "w" of a fresh folder; "link.txt" is made first when `link` says so.
    QTest::addColumn<QString>("link"); // "", "hard" or "symbolic"
    QTest::addColumn<QString>("linkTarget");
    QTest::addColumn<QStringList>("arguments"); // data, template, report
    QTest::addColumn<bool>("refused");
    const QString dat = u"dat.txt"_s, pic = u"pic.txt"_s;
    // Each case runs twice: once with the data file and once with the template as the input that
    // the report would overwrite.
    for (const QString& input : {dat, pic}) {
        const auto files = [&](const QString& report) { return QStringList{dat, pic, report, u"x"_s, u"/m"_s}; };
        const char* name = input == dat ? "data" : "template";
        // Same name, ./ and ../w/ spell one path three ways, so the program has to compare files,
        // not strings.
        QTest::addRow("%s, same name", name) << QString() << QString() << files(input) << true;
        QTest::addRow("%s, ./", name) << QString() << QString() << files(u"./"_s + input) << true;
        QTest::addRow("%s, ../w/", name) << QString() << QString() << files(u"../w/"_s + input) << true;
        // A hard link has its own name but is the same file, so only a check of file identity
        // refuses it.
        QTest::addRow("%s, hard link", name) << u"hard"_s << input << files(u"link.txt"_s) << true;
        QTest::addRow("%s, symbolic link", name) << u"symbolic"_s << input << files(u"link.txt"_s) << true;
        // The link sits in the top folder, and its relative target w/... is read from there, which
        // reaches the input inside w.
        QTest::addRow("%s, symbolic link from another folder", name)
            << u"symbolic"_s << u"w/"_s + input << files(u"../link.txt"_s) << true;
    }
    // Here the data file is named through the link and the report by its real name, so the check
    // must resolve links on the input side as well.
    QTest::newRow("data named through a link, report is the file")
        << u"symbolic"_s << dat << QStringList{u"link.txt"_s, pic, dat, u"x"_s, u"/m"_s} << true;
    // A hard link to an unrelated file is a different file from both inputs, so the run succeeds
    // and link.txt holds the report.
    QTest::newRow("link to another file")
        << u"hard"_s << u"old.txt"_s << QStringList{dat, pic, u"link.txt"_s, u"x"_s, u"/m"_s} << false;
    QTest::newRow("new file") << QString() << QString() << QStringList{dat, pic, u"rep.txt"_s, u"x"_s, u"/m"_s}
                              << false;
}

void ProcessTest::reportNeverOverwritesInput() {
    QFETCH(QString, link);
    QFETCH(QString, linkTarget);
    QFETCH(QStringList, arguments);
    QFETCH(bool, refused);
    // A fresh folder per row keeps the links and reports of one row away from the next.
    QTemporaryDir top;
    QVERIFY(top.isValid());
    QVERIFY(QDir(top.path()).mkpath(u"w"_s));
    const QString folder = top.filePath(u"w"_s);
    const QByteArray data = "|0:x:1\n|1:y:2\n|1:y:3\n", templ = "A#x#B#D1#K#y#M#D1#E";
    testing::writeFile(folder + u"/dat.txt"_s, data);
    testing::writeFile(folder + u"/pic.txt"_s, templ);
    testing::writeFile(folder + u"/old.txt"_s, "old");
    // A symbolic link holds its target as written; a relative one is read from
    // the link's own folder.
    const QString linkPath = arguments.at(2) == u"../link.txt" ? top.filePath(u"link.txt"_s) : folder + u"/link.txt"_s;
    // QFile::link makes only symbolic links, so POSIX link() makes the hard link from the real
    // path of the target inside w.
    if (link == u"hard")
        QVERIFY(::link(QFile::encodeName(folder + u'/' + linkTarget).constData(),
                       QFile::encodeName(linkPath).constData()) == 0);
    else if (link == u"symbolic")
        QVERIFY(QFile::link(linkTarget, linkPath));
    const QString messages = top.filePath(u"messages.log"_s);
    QProcessEnvironment env = environment();
    // Each row logs its messages in its own folder, so rows never share a log.
    env.insert(u"REPORT_MESSAGES"_s, u"record:"_s + messages);

    QProcess report;
    QVERIFY2(run(report, env, folder, arguments), "Report did not end by itself");
    // The inputs must stay byte for byte the same, whether or not the run was refused.
    QCOMPARE(testing::readFile(folder + u"/dat.txt"_s), data);
    QCOMPARE(testing::readFile(folder + u"/pic.txt"_s), templ);
    QCOMPARE(report.exitCode(), refused ? 1 : 0);
    QCOMPARE(reportapp::RecordingDialogs::readLog(messages),
             refused ? QStringList{reportapp::texts::sameFile()} : QStringList{});
    if (!refused) QCOMPARE(testing::readFile(folder + u'/' + arguments.at(2)), QByteArray("A1BK2MK3ME"));
}

void ProcessTest::withoutDisplay_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("recorded"); // the test hook REPORT_MESSAGES is set
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // empty: the run succeeds
    const QStringList noTemplate{u"test1dat.txt"_s, u"missingpic.txt"_s, u"headless.txt"_s, u"x"_s, u"/m"_s};
    const QStringList reportIsData{u"test1dat.txt"_s, u"test1pic.txt"_s, u"test1dat.txt"_s, u"x"_s, u"/m"_s};
    const QStringList good{u"test1dat.txt"_s, u"test1pic.txt"_s, u"headless.txt"_s, u"x"_s, u"/m"_s};
    const QString engineMessage = u"Не открыт файл шаблона\n\nCтрока файла данных: 0"_s;
    // Every case runs once on the offscreen platform and once on the minimal one.
    for (const QString& platform : {u"offscreen"_s, u"minimal"_s}) {
        const QByteArray platformName = platform.toLatin1();
        const char* name = platformName.constData();
        QTest::addRow("%s, engine fails", name) << platform << false << noTemplate << engineMessage;
        QTest::addRow("%s, report is the data file", name)
            << platform << false << reportIsData << reportapp::texts::sameFile();
        QTest::addRow("%s, report created", name) << platform << false << good << QString();
        // The same failure with REPORT_MESSAGES kept, to show that recorded messages are not also
        // printed.
        QTest::addRow("%s, recorded for a test", name) << platform << true << noTemplate << engineMessage;
    }
}

void ProcessTest::withoutDisplay() {
    QFETCH(QString, platform);
    QFETCH(bool, recorded);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QDir dir(m_dir.path());
    dir.remove(m_messageLog);
    dir.remove(u"headless.txt"_s);
    QProcessEnvironment env = environment();
    env.insert(u"QT_QPA_PLATFORM"_s, platform);
    // Without the hook no log may appear, and any failure message must reach stderr followed by a
    // newline.
    if (!recorded) env.remove(u"REPORT_MESSAGES"_s);

    QProcess report;
    // A message box on a screen nobody sees would keep the program waiting.
    QVERIFY2(run(report, env, m_dir.path(), arguments), "Report did not end by itself");
    QCOMPARE(report.exitCode(), message.isEmpty() ? 0 : 1);
    const QString errors = QString::fromLocal8Bit(report.readAllStandardError());
    if (recorded) {
        QCOMPARE(reportapp::RecordingDialogs::readLog(m_messageLog), QStringList{message});
        // With recording on, the message may appear only in the log, not on stderr.
        QVERIFY2(!errors.contains(message), qPrintable(errors));
    } else {
        QVERIFY(!QFile::exists(m_messageLog));
        if (!message.isEmpty()) QVERIFY2(errors.contains(message + u'\n'), qPrintable(errors));
    }
    // The data file is checked in every row, including the one that names it as the report, to
    // show that the refusal left it untouched.
    QCOMPARE(testing::readFile(dir.filePath(u"test1dat.txt"_s)), QByteArray("|0:x:1\n|1:y:2\n|1:y:3\n"));
    if (message.isEmpty()) QCOMPARE(testing::readFile(dir.filePath(u"headless.txt"_s)), QByteArray("A1BK2MK3ME"));
}

int runProcessTest(int argc, char** argv) {
    ProcessTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_process.moc"
