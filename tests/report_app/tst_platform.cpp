/*
 * Tests the platform layer: how a program name resolves to an executable path, that SystemLauncher
 * hands an argument to a program without any shell reading it, that registerProcessFont accepts
 * only a real font file, and that RecordingLauncher keeps its calls both in memory and in a log
 * file. initTestCase fills one temporary folder with small shell scripts and a file that is not a
 * program, and the later slots rely on those files. QTest runs initTestCase before the other
 * slots, and runPlatformTest runs the whole suite.
 */
#include "Fixture.h"

#include "platform/Fonts.h"
#include "platform/Launcher.h"
#include "platform/RecordingLauncher.h"

#include <QFontDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void resolve_data();
    void resolve();
    void startWithoutShell();
    void fonts();
    void recordingLog();

private:
    // Holds every file the slots create; it is removed together with the test object.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Writes a script that exits with 0 and gives the owner read, write and execute rights, so
    // that resolution treats it as a runnable program.
    void executable(const QString& name) {
        testing::writeFile(path(name), "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

void PlatformTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    executable(u"wp.exe"_s);
    executable(u"wp"_s);
    executable(u"writer"_s);
    // A plain file without execute rights. It serves where a name ending in .exe exists but cannot
    // run, and where a file that is not a font must be refused.
    testing::writeFile(path(u"notes.exe"_s), "not a program");
}

void PlatformTest::resolve_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("resolved");
    // The expected path for a bare name found through PATH; the next row expects a trailing .exe
    // on such a name to resolve to the same program.
    const QString shellTrue = QStandardPaths::findExecutable(u"true"_s);
    QTest::newRow("in PATH") << u"true"_s << shellTrue;
    QTest::newRow("exe name in PATH") << u"true.exe"_s << shellTrue;
    // An existing, runnable .exe is kept as given. An absent one falls back to the same name
    // without .exe in that folder. One that exists but cannot run gives an empty result instead of
    // a fallback.
    QTest::newRow("exe present wins") << path(u"wp.exe"_s) << path(u"wp.exe"_s);
    QTest::newRow("exe missing") << path(u"writer.exe"_s) << path(u"writer"_s);
    QTest::newRow("exe not executable") << path(u"notes.exe"_s) << QString();
    QTest::newRow("nothing") << u"no-such-program-of-report.exe"_s << QString();
    // An empty name resolves to an empty path.
    QTest::newRow("empty") << QString() << QString();
}

void PlatformTest::resolve() {
    QFETCH(QString, program);
    QFETCH(QString, resolved);
    QCOMPARE(platform::resolveProgram(program), resolved);
}

void PlatformTest::startWithoutShell() {
    // The argument would run a command if a shell saw it.
    const QString marker = path(u"shell-ran"_s);
    // The semicolon and quotes would make a second command for a shell; passed as one argv entry,
    // the whole text only reaches the script as $1.
    const QString argument = u"x; touch '"_s + marker + u"'"_s;
    const QString script = path(u"args.sh"_s);
    // The script writes its first argument unchanged to a file named after itself plus .out, and
    // the test reads that file back.
    testing::writeFile(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.out\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    platform::SystemLauncher launcher;
    QVERIFY(launcher.startDetached(script, {argument}));
    // startDetached returns before the child has run, so both checks poll until the output appears
    // and matches.
    QTRY_VERIFY(QFile::exists(script + u".out"_s));
    QTRY_COMPARE(testing::readFile(script + u".out"_s), argument.toUtf8());
    // A missing marker shows that no shell ever parsed the argument.
    QVERIFY(!QFile::exists(marker));

    // A missing program and an empty name both make startDetached report failure.
    QVERIFY(!launcher.startDetached(u"no-such-program-of-report.exe"_s, {}));
    QVERIFY(!launcher.startDetached(QString(), {}));
}

void PlatformTest::fonts() {
    const QString font = u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"_s;
    if (!QFile::exists(font)) QSKIP("DejaVu fonts are not installed");
    QVERIFY(platform::registerProcessFont(font));
    QVERIFY(!platform::registerProcessFont(path(u"missing.ttf"_s)));
    // A file that exists but is no font is refused, as are a missing path and an empty one.
    QVERIFY(!platform::registerProcessFont(path(u"notes.exe"_s)));
    QVERIFY(!platform::registerProcessFont(QString()));
}

void PlatformTest::recordingLog() {
    const QString log = path(u"launcher.log"_s);
    platform::RecordingLauncher launcher(log);
    // startSucceeds decides what each start returns; here every program counts as started.
    launcher.startSucceeds = [](const QString&) { return true; };
    launcher.startDetached(u"wp"_s, {u"my report.rtf"_s});
    launcher.printDocument(u"r.rtf"_s);
    const QList<platform::RecordingLauncher::Call> expected = {
        {u"start"_s, u"wp"_s, {u"my report.rtf"_s}},
        {u"print"_s, u"r.rtf"_s, {}},
    };
    // The log file read back must give the same list as memory: same order, program, and an
    // argument that contains a space.
    QCOMPARE(launcher.calls(), expected);
    QCOMPARE(platform::RecordingLauncher::readLog(log), expected);
}

int runPlatformTest(int argc, char** argv) {
    PlatformTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform.moc"
