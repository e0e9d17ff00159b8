// Runs the Report program itself, with recording launcher and message boxes
// so that nothing opens and nothing waits for a click.

#include "Fixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Call = platform::RecordingLauncher::Call;

class ProcessTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void unattended_data();
    void unattended();
    void interactiveStaysOpen();

private:
    QProcessEnvironment environment() const;
    QTemporaryDir m_dir;
    QString m_launcherLog, m_messageLog;
};

void ProcessTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    QDir dir(m_dir.path());
    QVERIFY(dir.mkpath(u"my reports"_s));
    for (const QString &folder : {QString(), u"my reports/"_s}) {
        testing::writeFile(dir.filePath(folder + u"test1dat.txt"_s), "|0:x:1\n|1:y:2\n|1:y:3\n");
        testing::writeFile(dir.filePath(folder + u"test1pic.txt"_s), "A#x#B#D1#K#y#M#D1#E");
    }
    m_launcherLog = dir.filePath(u"launcher.log"_s);
    m_messageLog = dir.filePath(u"messages.log"_s);
}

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
    QTest::newRow("create only") << files + QStringList{u"x"_s, u"/m"_s} << rep << 0
                                 << QList<Call>{} << QStringList{};
    QTest::newRow("empty quotes skipped")
        << QStringList{u""_s, u"test1dat.txt"_s, u"\"\""_s, u"test1pic.txt"_s, rep, u"x"_s, u"/m"_s}
        << rep << 0 << QList<Call>{} << QStringList{};
    QTest::newRow("opened") << files << rep << 0 << QList<Call>{{u"open"_s, rep, {}}}
                            << QStringList{};
    QTest::newRow("printed") << files + QStringList{u"x"_s, u"/P"_s} << rep << 0
                             << QList<Call>{{u"print"_s, rep, {}}} << QStringList{};
    const QString blank = u"my reports/test1rep.txt"_s;
    QTest::newRow("program gets the path whole")
        << QStringList{u"my reports/test1dat.txt"_s, u"my reports/test1pic.txt"_s, blank, u"true"_s}
        << blank << 0 << QList<Call>{{u"start"_s, u"true"_s, {blank}}} << QStringList{};
    QTest::newRow("program does not start")
        << files + QStringList{u"/p"_s} << rep << 1 << QList<Call>{{u"start"_s, u"/p"_s, {rep}}}
        << QStringList{u"Ошибка.\n\nНе открыт файл test1rep.txt"_s};
    QTest::newRow("engine fails")
        << QStringList{u"test1dat.txt"_s, u"missingpic.txt"_s, u"missingrep.txt"_s} << QString()
        << 1 << QList<Call>{} << QStringList{u"Не открыт файл шаблона\n\nCтрока файла данных: 0"_s};
}

void ProcessTest::unattended() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, report);
    QFETCH(int, status);
    QFETCH(QList<Call>, calls);
    QFETCH(QStringList, messages);
    QDir dir(m_dir.path());
    dir.remove(m_launcherLog);
    dir.remove(m_messageLog);
    dir.remove(u"test1rep.txt"_s);
    dir.remove(u"my reports/test1rep.txt"_s);

    QProcess report_;
    report_.setProcessEnvironment(environment());
    report_.setWorkingDirectory(m_dir.path());
    report_.start(QStringLiteral(REPORT_PROGRAM), arguments);
    QVERIFY(report_.waitForStarted());
    // A main window left open would keep the program running.
    QVERIFY2(report_.waitForFinished(30000), "Report did not end by itself");
    QCOMPARE(report_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(report_.exitCode(), status);
    if (!report.isEmpty())
        QCOMPARE(testing::readFile(dir.filePath(report)), QByteArray("A1BK2MK3ME"));
    QCOMPARE(platform::RecordingLauncher::readLog(m_launcherLog), calls);
    QCOMPARE(reportapp::RecordingDialogs::readLog(m_messageLog), messages);
}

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

int runProcessTest(int argc, char **argv) {
    ProcessTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_process.moc"
