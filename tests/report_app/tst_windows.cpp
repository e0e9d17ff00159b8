/*
 * Widget tests of the report program's two windows, driven through a testing::Form whose varnex,
 * term, engine, launcher and dialogs members are operated or inspected. mainWindow checks the main
 * window's starting fields, labels, buttons and check boxes. keysReachCommands types and clicks in
 * that window and checks which commands reach the form's recording members. progressWindow checks
 * the progress window during a run, after it, and on its two cancel paths. Two of the tests save
 * screenshots.
 */
#include "Fixture.h"
#include "Texts.h"
#include "Widgets.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using reportapp::Varnex;
using Call = platform::RecordingLauncher::Call;

class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    void mainWindow();
    void keysReachCommands();
    void progressWindow();
};

// Starts the model with no arguments and checks the defaults the window shows: test1 paths under
// DAT, an empty Word path, and focus in the data field.
void WindowsTest::mainWindow() {
    testing::Form f;
    f.varnex.start({});
    reportapp::VarnexWindow window(f.varnex);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), u"Varnex"_s);
    // Expected paths pass through toNativeSeparators, so the comparison holds with backslashes on
    // Windows and with slashes elsewhere.
    QCOMPARE(window.field(Varnex::DataField)->text(), QDir::toNativeSeparators(u"DAT/test1dat.txt"_s));
    QCOMPARE(window.field(Varnex::TemplateField)->text(), QDir::toNativeSeparators(u"DAT/test1pic.rtf"_s));
    QCOMPARE(window.field(Varnex::ReportField)->text(), QDir::toNativeSeparators(u"DAT/test1rep.rtf"_s));
    QCOMPARE(window.field(Varnex::WordField)->text(), QString());
    QVERIFY(window.field(Varnex::DataField)->hasFocus());

    QStringList labels;
    // Labels are gathered by text, not by object name, so each expected caption only has to appear
    // on some label.
    for (const QLabel* label : window.findChildren<QLabel*>()) labels.append(label->text());
    for (const QString& text : {reportapp::texts::description(), reportapp::texts::syntax(), u"Файл данных :"_s,
                                u"Файл шаблона :"_s, u"Файл отчета :"_s, u"Путь к Word :"_s})
        QVERIFY2(labels.contains(text), qPrintable(text));

    const struct {
        const char* name;
        QString caption, hint;
    } buttons[] = {
        {"ButtonRep", u"&Новый отчет"_s, u"Создание нового отчета"_s},
        {"ButtonPic", u"&Шаблон"_s, u"Редактирование шаблона"_s},
        {"ButtonDat", u"&Данные"_s, u"Редактирование файла данных"_s},
        {"ButtonOld", u"&Готовый отчет"_s, u"Вызов готового отчета"_s},
        {"BitBtnCancel", u"&Выход"_s, QString()},
    };
    for (const auto& b : buttons) {
        const auto* button = window.findChild<QPushButton*>(QLatin1StringView(b.name));
        QVERIFY2(button, b.name);
        QCOMPARE(button->text(), b.caption);
        QCOMPARE(button->toolTip(), b.hint);
        // Only ButtonRep may be the default button; keysReachCommands relies on this when Enter in
        // a field creates a report.
        QCOMPARE(button->isDefault(), QByteArrayView(b.name) == "ButtonRep");
    }
    for (const char* name : {"Panel1", "Panel2", "Panel3", "Panel5"}) {
        const auto* panel = window.findChild<QToolButton*>(QLatin1StringView(name));
        QVERIFY2(panel, name);
        QCOMPARE(panel->text(), u"..."_s);
        QCOMPARE(panel->toolTip(), u"Выбор файла в диалоге"_s);
    }
    // The trailing blank in the first caption is part of the expected text.
    QCOMPARE(window.findChild<QCheckBox*>(u"CheckBoxNoWord"_s)->text(), u"Только создать отчет "_s);
    QCOMPARE(window.findChild<QCheckBox*>(u"CheckBoxPrint"_s)->text(), u"Только печатать"_s);

    QVERIFY(testing::saveScreenshot(window, u"report-main.png"_s));
}

// Drives the main window with keys and clicks, then checks each command through the form: model
// state, engine and launcher calls, and dialog counts.
void WindowsTest::keysReachCommands() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    testing::Form f;
    f.varnex.start({});
    reportapp::VarnexWindow window(f.varnex);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();

    // Typing a data file re-derives the other two names.
    QLineEdit* data = window.field(Varnex::DataField);
    data->clear();
    // The stem lies inside a temporary folder, for example <tmp>/test7. Typing <stem>dat.txt must
    // set the template to <stem>pic.htm and the report to <stem>rep.htm.
    const QString stem = QDir::toNativeSeparators(dir.filePath(u"test7"_s));
    QTest::keyClicks(data, stem + u"dat.txt"_s);
    QCOMPARE(f.varnex.dataFile(), stem + u"dat.txt"_s);
    QCOMPARE(window.field(Varnex::TemplateField)->text(), stem + u"pic.htm"_s);
    QCOMPARE(window.field(Varnex::ReportField)->text(), stem + u"rep.htm"_s);

    // The check boxes exclude each other on screen too.
    auto* onlyCreate = window.findChild<QCheckBox*>(u"CheckBoxNoWord"_s);
    auto* onlyPrint = window.findChild<QCheckBox*>(u"CheckBoxPrint"_s);
    // Checking CheckBoxNoWord and then CheckBoxPrint must leave only the second one checked, and
    // the model's onlyPrint must follow it.
    onlyCreate->click();
    onlyPrint->click();
    QVERIFY(!onlyCreate->isChecked());
    QVERIFY(onlyPrint->isChecked());
    QVERIFY(f.varnex.onlyPrint());

    // Enter in a field is the default button: the report is created and printed.
    data->setFocus();
    QTest::keyClick(data, Qt::Key_Return);
    // The engine must be called once, and the launcher must get one print call for the derived
    // report path with an empty third member.
    QCOMPARE(f.engine.calls.size(), 1);
    QCOMPARE(f.launcher.calls(), (QList<Call>{{u"print"_s, stem + u"rep.htm"_s, {}}}));

    // F1 goes to the window itself, not to a field, and must open the about dialog exactly once.
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(f.dialogs.abouts, 1);

    // Panel2 must ask the dialogs for one file with the template filter, then leave focus in the
    // template field.
    window.findChild<QToolButton*>(u"Panel2"_s)->click();
    QCOMPARE(f.dialogs.choices.size(), 1);
    QCOMPARE(f.dialogs.choices.constFirst().filter, reportapp::texts::templateFilter());
    QVERIFY(window.field(Varnex::TemplateField)->hasFocus());

    // Esc is "&Выход": the window closes, and that ends the program.
    QTimer::singleShot(0, &window, [&window] { QTest::keyClick(&window, Qt::Key_Escape); });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!window.isVisible());
}

// Checks the progress window, which the form's term model shows while a report is built and hides
// again afterward.
void WindowsTest::progressWindow() {
    testing::Form f;
    reportapp::TermWindow term(f.term);
    // The engine is set to process 12 lines. duringRun fires in the middle of the run and records
    // the window's state, which is checked after newReport returns.
    f.engine.lines = 12;
    bool shownDuringRun = false;
    QString lineDuringRun;
    f.engine.duringRun = [&] {
        shownDuringRun = term.isVisible();
        lineDuringRun = term.findChild<QLabel*>(u"LabelLine"_s)->text();
        QVERIFY(testing::saveScreenshot(term, u"report-progress.png"_s));
    };
    // The long data path must appear on a label shortened with "..." in the middle, keeping the
    // C:/ start and the tail.
    f.varnex.start({u"C:/Reports/September/test1dat.txt"_s, u"t.rtf"_s, u"r.rtf"_s, u"x"_s, u"/m"_s});
    QVERIFY(f.varnex.newReport());
    QVERIFY(shownDuringRun);
    QCOMPARE(lineDuringRun, u"Обрабатывается строка данных № 1"_s);
    // Once the run is over, the window must be hidden again.
    QVERIFY(!term.isVisible());
    QCOMPARE(term.windowTitle(), u"Varnex: создание отчета"_s);

    QStringList labels;
    for (const QLabel* label : term.findChildren<QLabel*>()) labels.append(label->text());
    for (const QString& text : {u"Данные :"_s, u"Шаблон :"_s, u"Отчет :"_s, u"C:/...ts/September/test1dat.txt"_s})
        QVERIFY2(labels.contains(text), qPrintable(text));

    // "&Отмена" cancels and closes; so does the close box (reject).
    f.term.begin(u"d"_s, u"t"_s, u"r"_s);
    // begin alone shows the window, so the cancel paths are tested without running the engine.
    QVERIFY(term.isVisible());
    auto* cancel = term.findChild<QPushButton*>(u"ButtonCancel"_s);
    QCOMPARE(cancel->text(), u"&Отмена"_s);
    cancel->click();
    // The button must leave Term::cancelled as the cancel code and hide the window; the close()
    // call below must give the same code.
    QCOMPARE(f.term.cancelCode(), reportapp::Term::cancelled);
    QVERIFY(!term.isVisible());
    f.term.begin(u"d"_s, u"t"_s, u"r"_s);
    QVERIFY(term.close());
    QCOMPARE(f.term.cancelCode(), reportapp::Term::cancelled);
}

// Entry point for this suite; returns QTest::qExec's result, which is nonzero when any test fails.
int runWindowsTest(int argc, char** argv) {
    WindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windows.moc"
