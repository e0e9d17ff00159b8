/*
 * Tests Varnex and Term against the parts gathered in testing::Form: an engine that records the
 * paths it gets and can fail, throw or run for a set number of lines, a recording launcher,
 * recording dialogs, and a Term progress window. start() reads the command line into four fields
 * and three flags. Setting or choosing a file re-derives the other names. newReport and
 * runUnattended run the engine and then pass the report to the launcher as open, print, start or
 * nothing. Term's begin, progress and cancel are also checked on their own for cancel codes and
 * for how far apart refreshes are.
 */
#include "Fixture.h"
#include "Texts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using reportapp::Varnex;
using Call = platform::RecordingLauncher::Call;

class VarnexTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void start_data();
    void start();
    void rederive_data();
    void rederive();
    void checkBoxesExclude();
    void handOn_data();
    void handOn();
    void engineFailureShowsLine();
    void wordProcessorFailure();
    void otherFailure();
    void nothingTakesReport_data();
    void nothingTakesReport();
    void exitStatus_data();
    void exitStatus();
    void reportMayNotOverwriteInputs_data();
    void reportMayNotOverwriteInputs();
    void secondRunRefused();
    void cancelStopsRun();
    void cancelStopsLongRun();
    void progressWindow();
    void progressRefreshSpaced();
    void editFiles();
    void chooseDataFile();
    void chooseTemplateKeepsChoice();
    void chooseReportKeepsChoice();
    void chooseWordProcessor();

private:
    // Native separators keep expected names in the same form as the defaults in start_data.
    QString path(const QString& name) const { return QDir::toNativeSeparators(m_dir.filePath(name)); }
    QTemporaryDir m_dir;
};

void VarnexTest::start_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("fields"); // data, template, report, word processor
    QTest::addColumn<bool>("unattended");
    QTest::addColumn<bool>("onlyCreate");
    QTest::addColumn<bool>("onlyPrint");
    // With no arguments the fields default to these relative names under DAT, and no word
    // processor is set.
    const QString dat = QDir::toNativeSeparators(u"DAT/test1dat.txt"_s);
    const QString pic = QDir::toNativeSeparators(u"DAT/test1pic.rtf"_s);
    const QString rep = QDir::toNativeSeparators(u"DAT/test1rep.rtf"_s);
    QTest::newRow("no arguments") << QStringList{} << QStringList{dat, pic, rep, {}} << false << false << false;
    // The last seven characters of the data name are dropped whatever they are, so d.txt leaves an
    // empty stem and gives pic.rtf and rep.rtf.
    QTest::newRow("short data name") << QStringList{u"d.txt"_s}
                                     << QStringList{u"d.txt"_s, u"pic.rtf"_s, u"rep.rtf"_s, {}} << false << false
                                     << false;
    // data.txt has eight characters; dropping seven leaves d, so dpic.rtf and drep.rtf follow.
    QTest::newRow("seven dropped") << QStringList{u"data.txt"_s}
                                   << QStringList{u"data.txt"_s, u"dpic.rtf"_s, u"drep.rtf"_s, {}} << false << false
                                   << false;
    // The report is derived from the data stem a/x and not from the template's folder, giving
    // a/xrep.rtf.
    QTest::newRow("report missing") << QStringList{u"a/xdat.txt"_s, u"b/tpl.rtf"_s}
                                    << QStringList{u"a/xdat.txt"_s, u"b/tpl.rtf"_s, u"a/xrep.rtf"_s, {}} << false
                                    << false << false;
    QTest::newRow("three files") << QStringList{u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s}
                                 << QStringList{u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s, {}} << true << false << false;
    // A one-character template is replaced by the derived name, but the run still counts as
    // unattended.
    QTest::newRow("one character still unattended")
        << QStringList{u"d.txt"_s, u"x"_s, u"r.rtf"_s} << QStringList{u"d.txt"_s, u"pic.rtf"_s, u"r.rtf"_s, {}} << true
        << false << false;
    // A blank template is replaced as well, and the run becomes interactive.
    QTest::newRow("blank template interactive")
        << QStringList{u"d.txt"_s, u" "_s, u"r.rtf"_s} << QStringList{u"d.txt"_s, u"pic.rtf"_s, u"r.rtf"_s, {}} << false
        << false << false;
    QTest::newRow("option in fourth place is a program")
        << QStringList{u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s, u"/p"_s}
        << QStringList{u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s, u"/p"_s} << true << false << false;
    // A one-character program counts as no program, and /m in the fifth place sets create only.
    QTest::newRow("one-character program, create only")
        << QStringList{u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s, u"x"_s, u"/m"_s}
        << QStringList{u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s, {}} << true << true << false;
    // The program name is trimmed, and /P sets print only.
    QTest::newRow("program trimmed, print only")
        << QStringList{u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s, u" wp.exe "_s, u"/P"_s}
        << QStringList{u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s, u"wp.exe"_s} << true << false << true;
    // Only the fifth argument is read as an option: /mp is neither known option, and the /m after
    // it is never read.
    QTest::newRow("other option ignored")
        << QStringList{u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s, u"wp"_s, u"/mp"_s, u"/m"_s}
        << QStringList{u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s, u"wp"_s} << true << false << false;
}

void VarnexTest::start() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, fields);
    QFETCH(bool, unattended);
    QFETCH(bool, onlyCreate);
    QFETCH(bool, onlyPrint);
    testing::Form f;
    // start only parses the arguments; it never calls the engine, even when three files make the
    // run unattended.
    f.varnex.start(arguments);
    QCOMPARE(
        (QStringList{f.varnex.dataFile(), f.varnex.templateFile(), f.varnex.reportFile(), f.varnex.wordProcessor()}),
        fields);
    QCOMPARE(f.varnex.unattended(), unattended);
    QCOMPARE(f.varnex.onlyCreate(), onlyCreate);
    QCOMPARE(f.varnex.onlyPrint(), onlyPrint);
    QVERIFY(f.engine.calls.isEmpty());
}

void VarnexTest::rederive_data() {
    QTest::addColumn<QString>("number"); // a separate file set per row
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QString>("reportName");
    // The template takes the first of rtf and txt that exists, otherwise htm, and the report takes
    // the same extension; a folder with a template's name does not count.
    QTest::newRow("rtf preferred") << u"1"_s << QStringList{u"pic.rtf"_s, u"pic.txt"_s} << u"pic.rtf"_s << u"rep.rtf"_s;
    QTest::newRow("text next") << u"2"_s << QStringList{u"pic.txt"_s, u"pic.htm"_s} << u"pic.txt"_s << u"rep.txt"_s;
    QTest::newRow("html otherwise") << u"3"_s << QStringList{} << u"pic.htm"_s << u"rep.htm"_s;
    QTest::newRow("folder is no template") << u"4"_s << QStringList{u"pic.rtf/"_s} << u"pic.htm"_s << u"rep.htm"_s;
}

void VarnexTest::rederive() {
    QFETCH(QString, number);
    QFETCH(QStringList, present);
    QFETCH(QString, templateName);
    QFETCH(QString, reportName);
    // A different number per row keeps one row's files from being found by another, since every
    // row shares m_dir.
    const QString stem = path(u"test"_s + number);
    for (const QString& name : present) {
        if (name.endsWith(u'/'))
            QDir().mkpath(stem + name);
        else
            testing::writeFile(stem + name, "x");
    }
    testing::Form f;
    QSignalSpy changed(&f.varnex, &Varnex::changed);
    f.varnex.setDataFile(stem + u"dat.txt"_s);
    QCOMPARE(f.varnex.templateFile(), stem + templateName);
    QCOMPARE(f.varnex.reportFile(), stem + reportName);
    // Setting the data file changes three fields but emits changed only once.
    QCOMPARE(changed.count(), 1);

    // The command line's first argument goes through the same change, but the
    // set-up then derives the RTF names whatever exists.
    testing::Form started;
    started.varnex.start({stem + u"dat.txt"_s});
    QCOMPARE(started.varnex.templateFile(), stem + u"pic.rtf"_s);
    QCOMPARE(started.varnex.reportFile(), stem + u"rep.rtf"_s);
}

// The two flags exclude each other: setting one true clears the other, and setting one false
// leaves both false.
void VarnexTest::checkBoxesExclude() {
    testing::Form f;
    f.varnex.setOnlyCreate(true);
    f.varnex.setOnlyPrint(true);
    QVERIFY(!f.varnex.onlyCreate());
    QVERIFY(f.varnex.onlyPrint());
    f.varnex.setOnlyCreate(true);
    QVERIFY(f.varnex.onlyCreate());
    QVERIFY(!f.varnex.onlyPrint());
    f.varnex.setOnlyCreate(false);
    QVERIFY(!f.varnex.onlyCreate());
    QVERIFY(!f.varnex.onlyPrint());
}

void VarnexTest::handOn_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("onlyCreate");
    QTest::addColumn<bool>("onlyPrint");
    QTest::addColumn<QList<Call>>("calls");
    // A space and quotes in the report path check that it reaches the launcher as one unsplit
    // argument.
    const QString report = u"my reports/r \"1\".rtf"_s;
    QTest::newRow("open") << QString() << false << false << QList<Call>{{u"open"_s, report, {}}};
    QTest::newRow("print") << QString() << false << true << QList<Call>{{u"print"_s, report, {}}};
    QTest::newRow("create only") << QString() << true << false << QList<Call>{};
    // A named program gets the report path as its only argument.
    QTest::newRow("named program, path is one argument")
        << u"/opt/My Office/writer"_s << false << false
        << QList<Call>{{u"start"_s, u"/opt/My Office/writer"_s, {report}}};
    // Print only and create only each take precedence over a named program.
    QTest::newRow("print wins over program") << u"writer"_s << false << true << QList<Call>{{u"print"_s, report, {}}};
    QTest::newRow("create only wins over program") << u"writer"_s << true << false << QList<Call>{};
}

void VarnexTest::handOn() {
    QFETCH(QString, word);
    QFETCH(bool, onlyCreate);
    QFETCH(bool, onlyPrint);
    QFETCH(QList<Call>, calls);
    testing::Form f;
    f.varnex.start({u"d.txt"_s, u"t.rtf"_s, u"my reports/r \"1\".rtf"_s});
    f.varnex.setWordProcessor(word);
    f.varnex.setOnlyCreate(onlyCreate);
    f.varnex.setOnlyPrint(onlyPrint);
    // The spy starts after set-up, so its single signal is the one from newReport, aimed at the
    // data field.
    QSignalSpy focus(&f.varnex, &Varnex::focusRequested);

    QVERIFY(f.varnex.newReport());
    // The engine receives the three paths exactly as they were given.
    QCOMPARE(f.engine.calls, (QList<QStringList>{{u"d.txt"_s, u"t.rtf"_s, u"my reports/r \"1\".rtf"_s}}));
    QCOMPARE(f.launcher.calls(), calls);
    QVERIFY(f.dialogs.errors.isEmpty());
    // The progress window is closed again after a successful run.
    QVERIFY(!f.term.visible());
    QCOMPARE(focus.count(), 1);
    QCOMPARE(focus.at(0).at(0).value<Varnex::Field>(), Varnex::DataField);
}

void VarnexTest::engineFailureShowsLine() {
    testing::Form f;
    // lines sets how far the Form's engine gets, and that number follows the failure text after a
    // blank line.
    f.engine.lines = 7;
    f.engine.failure = u"Ошибка в структуре файла шаблона и/или данных"_s;
    f.varnex.start({u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s});
    QVERIFY(!f.varnex.newReport());
    QCOMPARE(f.dialogs.errors,
             QStringList{u"Ошибка в структуре файла шаблона и/или данных\n\nCтрока файла данных: 7"_s});
    // The letter before "трока" is a Latin C.
    const QString text = f.dialogs.errors.constFirst();
    QCOMPARE(text.at(text.indexOf(u"трока"_s) - 1).unicode(), char16_t(67));
    QVERIFY(f.launcher.calls().isEmpty());
    QVERIFY(!f.term.visible());
}

void VarnexTest::wordProcessorFailure() {
    // "/p" in the fourth place is taken for the program, which cannot start.
    testing::Form f;
    f.varnex.start({u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s, u"/p"_s});
    // runUnattended returns the exit status; here it is 1 because the program could not start.
    QCOMPARE(f.varnex.runUnattended(), 1);
    QCOMPARE(f.dialogs.errors, QStringList{u"Ошибка.\n\nНе открыт файл r.rtf"_s});
    QCOMPARE(f.launcher.calls(), (QList<Call>{{u"start"_s, u"/p"_s, {u"r.rtf"_s}}}));

    // "&Готовый отчет" reports the same failure.
    f.dialogs.errors.clear();
    // openReport launches the report the same way and fails with the same message.
    QVERIFY(!f.varnex.openReport());
    QCOMPARE(f.dialogs.errors, QStringList{u"Ошибка.\n\nНе открыт файл r.rtf"_s});
}

void VarnexTest::otherFailure() {
    // Not the engine's own failure: still shown, and the window is usable again.
    testing::Form f;
    // Makes the engine throw an exception of its own kind; the exception's text is shown as the
    // whole message.
    f.engine.outOfMemory = true;
    f.varnex.start({u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s});
    QCOMPARE(f.varnex.runUnattended(), 1);
    QCOMPARE(f.dialogs.errors, QStringList{u"std::bad_alloc"_s});
    QVERIFY(!f.term.visible());
    // running() is false again, so a later run is not refused.
    QVERIFY(!f.varnex.running());
    QVERIFY(f.launcher.calls().isEmpty());
}

void VarnexTest::nothingTakesReport_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::newRow("no opener")
        << QString() << u"open"_s
        << u"Отчет готов, но открыть его нечем: не найдена программа для просмотра документов.\n\n"
           "Отчет сохранен в файле "_s;
    QTest::newRow("no printer program") << u"/p"_s << u"print"_s
                                        << u"Отчет готов, но напечатать его нечем: не найдена программа печати.\n\n"
                                           "Отчет сохранен в файле "_s;
}

void VarnexTest::nothingTakesReport() {
    // No xdg-open (or no lp and soffice): the report is written, but the run
    // failed for the user, who is told where the file is.
    QFETCH(QString, option);
    QFETCH(QString, action);
    QFETCH(QString, text);
    testing::Form f;
    // With documentResult false, the launcher reports that opening and printing both failed.
    f.launcher.documentResult = false;
    const QString report = u"reports/r.rtf"_s;
    QStringList arguments{u"d.txt"_s, u"t.rtf"_s, report};
    // x keeps the program place empty, so /p is read as print, unlike a /p in the fourth place.
    if (!option.isEmpty()) arguments << u"x"_s << option;
    f.varnex.start(arguments);
    QVERIFY(f.varnex.unattended());
    QCOMPARE(f.varnex.runUnattended(), 1);
    QCOMPARE(f.launcher.calls(), (QList<Call>{{action, report, {}}}));
    // The message ends with the report's absolute path in native form, resolved against the
    // current folder.
    QCOMPARE(f.dialogs.errors, QStringList{text + QDir::toNativeSeparators(QDir::current().absoluteFilePath(report))});
}

void VarnexTest::exitStatus_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("engineFails");
    QTest::addColumn<int>("status");
    const QStringList files{u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s};
    QTest::newRow("opened") << files << false << 0;
    QTest::newRow("created only") << files + QStringList{u"x"_s, u"/m"_s} << false << 0;
    QTest::newRow("printed") << files + QStringList{u"x"_s, u"/p"_s} << false << 0;
    QTest::newRow("engine failed") << files << true << 1;
    QTest::newRow("engine failed, create only") << files + QStringList{u"x"_s, u"/m"_s} << true << 1;
    QTest::newRow("program did not start") << files + QStringList{u"/p"_s} << false << 1;
    // A report named like the template is refused before the engine runs, and the refusal counts
    // as a failure.
    QTest::newRow("report is the template") << QStringList{u"d.txt"_s, u"t.rtf"_s, u"t.rtf"_s} << false << 1;
}

void VarnexTest::exitStatus() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, engineFails);
    QFETCH(int, status);
    testing::Form f;
    if (engineFails) f.engine.failure = u"Не открыт файл данных"_s;
    f.varnex.start(arguments);
    QVERIFY(f.varnex.unattended());
    QCOMPARE(f.varnex.runUnattended(), status);
    // Every failure is also shown to the user.
    QCOMPARE(f.dialogs.errors.size(), status);
}

void VarnexTest::reportMayNotOverwriteInputs_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("refused");
    QTest::newRow("template") << u"same-t.rtf"_s << true;
    QTest::newRow("data") << u"same-d.txt"_s << true;
    // sub exists, so sub/../same-t.rtf is the template itself; the check compares the files the
    // paths lead to.
    QTest::newRow("template by another path") << u"sub/../same-t.rtf"_s << true;
    // A report that does not exist yet is allowed.
    QTest::newRow("other file") << u"same-r.rtf"_s << false;
}

void VarnexTest::reportMayNotOverwriteInputs() {
    QFETCH(QString, report);
    QFETCH(bool, refused);
    QDir(m_dir.path()).mkpath(u"sub"_s);
    testing::writeFile(path(u"same-t.rtf"_s), "{\\rtf template}");
    testing::writeFile(path(u"same-d.txt"_s), "|0:x:1\n");
    testing::Form f;
    f.varnex.start({path(u"same-d.txt"_s), path(u"same-t.rtf"_s), path(report)});
    QCOMPARE(f.varnex.newReport(), !refused);
    // A refused run never reaches the engine.
    QCOMPARE(f.engine.calls.size(), refused ? 0 : 1);
    QCOMPARE(f.dialogs.errors, refused ? QStringList{reportapp::texts::sameFile()} : QStringList{});
    QVERIFY(!f.term.visible());
}

void VarnexTest::secondRunRefused() {
    testing::Form f;
    f.engine.lines = 20;
    f.varnex.start({u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s, u"x"_s, u"/m"_s});
    // during starts false and nested starts true, so both checks fail if duringRun is never
    // called.
    bool during = false;
    bool nested = true;
    // The engine calls duringRun while it works, so the test can read running() and try a nested
    // run.
    f.engine.duringRun = [&] {
        during = f.varnex.running();
        nested = f.varnex.newReport();
    };
    // A click on "&Новый отчет" while the progress callback services events.
    QTimer::singleShot(0, &f.varnex, &Varnex::newReport);
    // The zero timer fires while the first run services events; its nested newReport is refused as
    // well, which leaves the engine with one call.
    QVERIFY(f.varnex.newReport());
    QVERIFY(during);
    QVERIFY(!nested);
    QCOMPARE(f.engine.calls.size(), 1);
    QVERIFY(!f.varnex.running());
    // Once the run is over, the command works again.
    QVERIFY(f.varnex.newReport());
    QCOMPARE(f.engine.calls.size(), 2);
}

void VarnexTest::cancelStopsRun() {
    testing::Form f;
    f.engine.lines = 100;
    f.varnex.start({u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s});
    QTimer::singleShot(0, &f.term, &reportapp::Term::cancel);
    QVERIFY(!f.varnex.newReport());
    // A cancel counts as a failure: nothing is launched, and the message gives the line reached.
    QCOMPARE(f.dialogs.errors, QStringList{u"Создание отчета прервано\n\nCтрока файла данных: 10"_s});
    QVERIFY(f.launcher.calls().isEmpty());
    // The next run starts with the cancel code cleared.
    f.dialogs.errors.clear();
    // This run succeeds because begin clears the cancel code, which progressWindow checks
    // directly.
    QVERIFY(f.varnex.newReport());
    QVERIFY(f.dialogs.errors.isEmpty());
}

void VarnexTest::progressWindow() {
    reportapp::Term term;
    QSignalSpy shown(&term, &reportapp::Term::shown);
    QSignalSpy line(&term, &reportapp::Term::lineChanged);
    QSignalSpy hidden(&term, &reportapp::Term::hidden);
    // The three names are shown exactly as passed, with no shortening.
    term.begin(u"C:/abcdefghijklmnopq/data.txt"_s, u"C:/...cdefghijklmnopqr/test.rtf"_s, u"r.rtf"_s);
    QCOMPARE(shown.count(), 1);
    QVERIFY(term.visible());
    QCOMPARE(term.lineText(), u"Обрабатывается строка данных № 1"_s);
    QCOMPARE(term.dataText(), u"C:/abcdefghijklmnopq/data.txt"_s);
    QCOMPARE(term.templateText(), u"C:/...cdefghijklmnopqr/test.rtf"_s);
    QCOMPARE(term.reportText(), u"r.rtf"_s);

    QCOMPARE(term.progress(9), 0);
    QCOMPARE(line.count(), 0);
    QCOMPARE(term.progress(20), 0);
    QCOMPARE(term.lineText(), u"Обрабатывается строка данных № 20"_s);
    QCOMPARE(line.count(), 1);

    term.cancel();
    QCOMPARE(term.cancelCode(), reportapp::Term::cancelled);
    // After cancel, the next progress call returns 9 and hides the window.
    QCOMPARE(term.progress(21), 9);
    QVERIFY(!term.visible());
    QCOMPARE(hidden.count(), 1);
    // begin clears the cancel code, even when it gets empty names.
    term.begin({}, {}, {});
    QCOMPARE(term.cancelCode(), 0);
}

void VarnexTest::cancelStopsLongRun() {
    // Refreshes are rare in a long run; a click must still get through soon.
    testing::Form f;
    // The click comes 50 ms in, and the run must end within one second of it.
    f.engine.lines = 2'000'000'000; // many seconds, unless cancelled
    f.varnex.start({u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s});
    QElapsedTimer clock;
    qint64 clicked = -1;
    QTimer::singleShot(50, &f.term, [&] {
        clicked = clock.elapsed();
        f.term.cancel();
    });
    clock.start();
    QVERIFY(!f.varnex.newReport());
    const qint64 stopped = clock.elapsed();
    QVERIFY(clicked >= 0);
    QVERIFY2(stopped - clicked < 1000, qPrintable(QString::number(stopped - clicked)));
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.constFirst().startsWith(u"Создание отчета прервано\n\nCтрока файла данных: "_s),
             qPrintable(f.dialogs.errors.constFirst()));
    QVERIFY(!f.term.visible());
}

void VarnexTest::progressRefreshSpaced() {
    reportapp::Term term;
    QSignalSpy line(&term, &reportapp::Term::lineChanged);
    term.begin(u"d"_s, u"t"_s, u"r"_s);
    QElapsedTimer clock;
    clock.start();
    // A tight loop of 300000 calls: the lineChanged count must stay at or below two plus one per
    // refreshInterval spent. For instance, 250 ms spent with a 100 ms interval would allow at most
    // 4.
    for (int n = 1; n <= 300'000; ++n) term.progress(n);
    const qint64 spent = clock.elapsed();
    // One refresh at once, then one per interval at most.
    const qint64 most = 2 + spent / reportapp::Term::refreshInterval;
    QVERIFY2(line.count() >= 1 && line.count() <= most,
             qPrintable(QString::number(line.count()) + u" in "_s + QString::number(spent)));
    // The last line shown is a multiple of ten.
    QCOMPARE(term.lineText().section(u' ', -1).toInt() % 10, 0);

    // After an interval the next line that is a multiple of ten is shown, and
    // what waits in the queue (a click on "&Отмена") is handled then.
    QTest::qSleep(reportapp::Term::refreshInterval + 5);
    bool handled = false;
    QTimer::singleShot(0, &term, [&handled] { handled = true; });
    const qsizetype before = line.count();
    // 300001 is not a multiple of ten, so nothing is shown and queued events stay queued, although
    // the interval has passed.
    term.progress(300'001);
    QCOMPARE(line.count(), before);
    QVERIFY(!handled);
    // 300010 both refreshes the line and services the queue in the same call.
    term.progress(300'010);
    QCOMPARE(line.count(), before + 1);
    QCOMPARE(term.lineText(), u"Обрабатывается строка данных № 300010"_s);
    QVERIFY(handled);
}

void VarnexTest::editFiles() {
    testing::writeFile(path(u"edit1pic.rtf"_s), "{\\rtf}");
    testing::Form f;
    // Only the data file is given; it does not exist, while the derived template does.
    f.varnex.start({path(u"edit1dat.txt"_s)});
    f.varnex.editTemplate();
    // An existing file is passed to the launcher as an edit call.
    QCOMPARE(f.launcher.calls(), (QList<Call>{{u"edit"_s, path(u"edit1pic.rtf"_s), {}}}));
    f.varnex.editData();
    // A missing data file never reaches the launcher; instead an error tells the user how to
    // create it.
    QCOMPARE(f.launcher.calls().size(), 1);
    QCOMPARE(f.dialogs.errors, QStringList{u"Не найден файл "_s + path(u"edit1dat.txt"_s) +
                                           u"\nМожете его создать в диалоге выбора файла [...],\n"
                                           u"выбрав из контекстного меню пункт \"New\"."_s});
}

void VarnexTest::chooseDataFile() {
    testing::writeFile(path(u"choose1pic.txt"_s), "text");
    testing::Form f;
    QSignalSpy focus(&f.varnex, &Varnex::focusRequested);
    // No answer is queued, so the choice is cancelled and the data file keeps its default.
    f.varnex.chooseDataFile(); // cancelled
    QCOMPARE(f.varnex.dataFile(), reportapp::defaultDataFile());
    // The dialog gets a filter of description and pattern pairs joined by |, a default extension
    // and the current name.
    QCOMPARE(f.dialogs.choices,
             (QList<reportapp::FileChoice>{{u"Файлы данных (test?dat.txt)|test?dat.txt|Все файлы|*.*"_s, u"txt"_s,
                                            reportapp::defaultDataFile()}}));
    f.dialogs.answers = {path(u"choose1dat.txt"_s)};
    f.varnex.chooseDataFile();
    QCOMPARE(f.varnex.dataFile(), path(u"choose1dat.txt"_s));
    // Choosing a data file re-derives the others: pic.txt is the template that exists, and the
    // report follows its extension.
    QCOMPARE(f.varnex.templateFile(), path(u"choose1pic.txt"_s));
    QCOMPARE(f.varnex.reportFile(), path(u"choose1rep.txt"_s));
    // Each choice requests focus once, cancelled or not; the second request aims at the data
    // field.
    QCOMPARE(focus.count(), 2);
    QCOMPARE(focus.at(1).at(0).value<Varnex::Field>(), Varnex::DataField);
}

void VarnexTest::chooseTemplateKeepsChoice() {
    // Another template of the same number exists; re-deriving would pick it.
    testing::writeFile(path(u"tpl2pic.rtf"_s), "{\\rtf}");
    testing::writeFile(path(u"tpl2pic.htm"_s), "<html>");
    testing::Form f;
    QSignalSpy focus(&f.varnex, &Varnex::focusRequested);
    // A template choice sets the data file from the template's stem but keeps the chosen template,
    // not the rtf one that re-deriving would pick.
    f.dialogs.answers = {path(u"tpl2pic.htm"_s)};
    f.varnex.chooseTemplate();
    QCOMPARE(f.dialogs.choices.constFirst().filter, u"Файлы шаблонов (test?pic*.*)|test?pic*.*|Все файлы|*.*"_s);
    QCOMPARE(f.dialogs.choices.constFirst().defaultExtension, u"rtf"_s);
    QCOMPARE(f.varnex.dataFile(), path(u"tpl2dat.txt"_s));
    QCOMPARE(f.varnex.templateFile(), path(u"tpl2pic.htm"_s));
    // The report takes the chosen template's extension.
    QCOMPARE(f.varnex.reportFile(), path(u"tpl2rep.htm"_s));
    QCOMPARE(focus.at(0).at(0).value<Varnex::Field>(), Varnex::TemplateField);

    // Same data file: only the template and the report change.
    f.dialogs.answers = {path(u"tpl2pic.rtf"_s)};
    f.varnex.chooseTemplate();
    QCOMPARE(f.varnex.dataFile(), path(u"tpl2dat.txt"_s));
    QCOMPARE(f.varnex.templateFile(), path(u"tpl2pic.rtf"_s));
    QCOMPARE(f.varnex.reportFile(), path(u"tpl2rep.rtf"_s));
}

void VarnexTest::chooseReportKeepsChoice() {
    testing::writeFile(path(u"rep3pic.rtf"_s), "{\\rtf}");
    testing::Form f;
    QSignalSpy focus(&f.varnex, &Varnex::focusRequested);
    f.dialogs.answers = {path(u"rep3rep.txt"_s)};
    f.varnex.chooseReportFile();
    QCOMPARE(f.dialogs.choices.constFirst().filter, u"Файлы отчетов (test?rep.*)|test?rep.*|Все файлы|*.*"_s);
    // A report choice sets the data file from its stem, and the template takes the report's txt
    // extension, even though only rep3pic.rtf exists.
    QCOMPARE(f.varnex.dataFile(), path(u"rep3dat.txt"_s));
    QCOMPARE(f.varnex.reportFile(), path(u"rep3rep.txt"_s));
    QCOMPARE(f.varnex.templateFile(), path(u"rep3pic.txt"_s));
    QCOMPARE(focus.at(0).at(0).value<Varnex::Field>(), Varnex::ReportField);
}

void VarnexTest::chooseWordProcessor() {
    testing::Form f;
    f.varnex.setWordProcessor(u"old"_s);
    // A cancelled choice keeps the old program.
    f.varnex.chooseWordProcessor(); // cancelled
    QCOMPARE(f.varnex.wordProcessor(), u"old"_s);
    QCOMPARE(f.dialogs.choices.constFirst(),
             (reportapp::FileChoice{u"Программы (*.exe)|*.exe|Все файлы|*.*"_s, u"exe"_s, u"old"_s}));
    f.dialogs.answers = {u"/usr/bin/writer"_s};
    f.varnex.chooseWordProcessor();
    QCOMPARE(f.varnex.wordProcessor(), u"/usr/bin/writer"_s);
}

int runVarnexTest(int argc, char** argv) {
    VarnexTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_varnex.moc"
