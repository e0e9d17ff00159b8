// The report header settings: reading PCReport.INI, the settings window's
// save and cancel, and what a save does to the file and to later printouts.

#include "PrintFixture.h"

#include "reporting/ReportSettingsEditor.h"

#include <QtTest>

// Q_DECLARE_METATYPE lets ReportSettings be a QTest data column and be read back with QFETCH in
// read() and save().
Q_DECLARE_METATYPE(reporting::ReportSettings)

using namespace printing::testing;
using reporting::ReportSettings;
using reporting::ReportSettingsEditor;

namespace {

// The expected file contents in these tests are built through dataBytes from a list of lines, so
// they compare byte for byte with what a save writes.
QByteArray crlf(const QStringList& lines) {
    return dataBytes(lines);
}

// A folder to read from and write to, and the messages shown meanwhile.
struct Desk {
    // Each Desk gets its own empty temporary folder, removed when the test ends, so no file from
    // one data row reaches the next.
    QTemporaryDir dir;
    // Records every message shown, so a test can check that none was shown or exactly which one
    // was.
    app::testing::ScriptedDialogs dialogs;
    // The default is the settings file name; read() passes other spellings to show the file is
    // found whatever the letter case.
    QString path(const QString& name = QStringLiteral("PCReport.INI")) const { return dir.filePath(name); }
};

// Every field differs from its default, so a read that leaves a field alone or a save that keeps
// an old value shows up. The last two fields also differ from the names a save writes.
const ReportSettings someSettings{"Фирма", "Отдел", "Начальник", "555", "Other.exe", "Other.rtf"};

} // namespace

class PrintSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data();
    void read();
    void missingFileIsToldAndChangesNothing();
    void save_data();
    void save();
    void saveKeepsTheRestOfTheFile();
    void textTheFileCannotHold_data();
    void textTheFileCannotHold();
    void cancelShowsTheSettingsAgain();
    void unwritableFile();
    void savedValuesReachTheNextPrintout();
};

void PrintSettingsTest::read_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<ReportSettings>("expected");

    QTest::newRow("every key, Windows-1251 as the workstations write it")
        << "PCReport.INI"
        << crlf({"[Report]", "FirmName=Торвес-2", "Otdel=ОАСУ", "Boss=Иванов И.И.", "Tel=тел: 1-23", "PrnProgram=X.exe",
                 "PrnReport=Y.rtf"})
        << ReportSettings{"Торвес-2", "ОАСУ", "Иванов И.И.", "тел: 1-23", "X.exe", "Y.rtf"};
    // The keys missing here come back as defaults, not as someSettings' values: a read resets
    // every field the file lacks.
    QTest::newRow("UTF-8, other letter case of keys, section and file name")
        << "pcreport.ini" << QByteArray("[REPORT]\nfirmname=Альфа\nTEL=12-34\n")
        << ReportSettings{"Альфа", "Грелт", "Сергеев А.В.", "12-34", "Report.exe", "PrnInfo.rtf"};
    // Without a [Report] section the file reads like one with no keys: all six defaults, and
    // FirmName under [Other] is ignored.
    QTest::newRow("missing keys give their defaults")
        << "PCReport.INI" << QByteArray("[Other]\nFirmName=Nope\n")
        << ReportSettings{"Торвес", "Грелт", "Сергеев А.В.", "тел: 22-45-17", "Report.exe", "PrnInfo.rtf"};
    // Emptied Otdel and tel stay empty instead of falling back to their defaults.
    QTest::newRow("an empty value is a value")
        << "PCReport.INI" << QByteArray("[Report]\nOtdel=\ntel=\n")
        << ReportSettings{"Торвес", "", "Сергеев А.В.", "", "Report.exe", "PrnInfo.rtf"};
}

void PrintSettingsTest::read() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(ReportSettings, expected);
    Desk d;
    writeFile(d.path(fileName), content);
    // Starting from someSettings rather than from the defaults shows which fields the read
    // overwrote.
    ReportSettings settings = someSettings;

    QVERIFY(reporting::ReadReportSettings(d.dialogs, "PCReport", settings, d.dir.path()));

    QCOMPARE(settings, expected);
    // A read that succeeds shows no message.
    QVERIFY(d.dialogs.messages.isEmpty());
}

void PrintSettingsTest::missingFileIsToldAndChangesNothing() {
    Desk d;
    ReportSettings settings = reporting::initialReportSettings();

    // Desk's folder is empty, so the read returns false, shows one error naming the full path and
    // leaves every field as it was.
    QVERIFY(!reporting::ReadReportSettings(d.dialogs, "PCReport", settings, d.dir.path()));

    QCOMPARE(d.dialogs.messages, QList<Message>{Message(app::mkError, "Ошибка", "Не найден файл " + d.path())});
    QCOMPARE(settings, reporting::initialReportSettings());
}

void PrintSettingsTest::save_data() {
    QTest::addColumn<QStringList>("typed"); // organisation, department, head, contact
    QTest::addColumn<ReportSettings>("expected");

    QTest::newRow("every field") << QStringList{"Бета", "ОГМ", "Козлов К.К.", "тел: 9"}
                                 << ReportSettings{"Бета", "ОГМ", "Козлов К.К.", "тел: 9", "Other.exe", "Other.rtf"};
    // An emptied organisation, department or head keeps the old value; an
    // emptied contact is stored empty.
    QTest::newRow("emptied fields") << QStringList{"", "", "", ""}
                                    << ReportSettings{"Фирма", "Отдел", "Начальник", "", "Other.exe", "Other.rtf"};
}

void PrintSettingsTest::save() {
    QFETCH(QStringList, typed);
    QFETCH(ReportSettings, expected);
    Desk d;
    ReportSettings settings = someSettings;
    ReportSettingsEditor editor(d.dialogs, settings, d.dir.path());
    // Field(0) to Field(3) follow the order of the typed column: organisation, department, head,
    // contact.
    for (int i = 0; i < 4; ++i) editor.setText(ReportSettingsEditor::Field(i), typed[i]);

    // The folder starts empty, so the save has to create PCReport.INI.
    QVERIFY(editor.save());

    // In memory prnProgram and prnReport keep Other.exe and Other.rtf, although the file gets the
    // standard names.
    QCOMPARE(settings, expected);
    // The file gets the standard program and report names, whatever was read.
    QCOMPARE(readFile(d.path()),
             crlf({"[Report]", "FirmName=" + expected.firmName, "Otdel=" + expected.otdel, "Boss=" + expected.boss,
                   "Tel=" + expected.tel, "PrnProgram=Report.exe", "PrnReport=PrnInfo.rtf"}));
    ReportSettings reread;
    QVERIFY(reporting::ReadReportSettings(d.dialogs, "PCReport", reread, d.dir.path()));
    QCOMPARE(reread.firmName, expected.firmName);
    QCOMPARE(reread.tel, expected.tel);
    // The program name read back is the standard one written to the file, not the one held in
    // memory.
    QCOMPARE(reread.prnProgram, QString("Report.exe"));
    QVERIFY(d.dialogs.messages.isEmpty());
}

// Keys are replaced where they stand, missing ones go in after the key before
// them in the order FirmName, Otdel, Boss, Tel, PrnProgram, PrnReport, and
// other keys, sections and comments stay.
void PrintSettingsTest::saveKeepsTheRestOfTheFile() {
    Desk d;
    // A comment line, a lowercase key, a foreign key and a second section, all of which the save
    // must leave standing.
    writeFile(d.path(), crlf({"; settings of the printouts", "[Report]", "tel=старый", "PrnProgram=X.exe", "Extra=1",
                              "", "[Database]", "Path=/data/pc.fdb"}));
    ReportSettings settings = someSettings;
    ReportSettingsEditor editor(d.dialogs, settings, d.dir.path());

    QVERIFY(editor.save());

    // FirmName has no key before it and goes straight under [Report], with Otdel and Boss after
    // it. Lowercase tel is rewritten as Tel where it stood, and PrnReport goes after PrnProgram,
    // ahead of Extra.
    QCOMPARE(readFile(d.path()), crlf({"; settings of the printouts", "[Report]", "FirmName=Фирма", "Otdel=Отдел",
                                       "Boss=Начальник", "Tel=555", "PrnProgram=Report.exe", "PrnReport=PrnInfo.rtf",
                                       "Extra=1", "", "[Database]", "Path=/data/pc.fdb"}));
}

void PrintSettingsTest::textTheFileCannotHold_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    // The guillemets exist in Windows-1251, so the text is taken as it is.
    QTest::newRow("plain") << "ООО «Бета»" << true;
    QTest::newRow("emoji") << QString("Бета \U0001F600") << false;
    QTest::newRow("line break") << "Бета\nГамма" << false;
}

// The file keeps Windows-1251 and one value a line: what it cannot hold is
// refused as it is typed, never saved as "?" or as a broken line.
void PrintSettingsTest::textTheFileCannotHold() {
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    Desk d;
    ReportSettings settings = someSettings;
    ReportSettingsEditor editor(d.dialogs, settings, d.dir.path());

    // setText returns whether the text was taken; a refused text leaves the field at its old value
    // and shows one message.
    QCOMPARE(editor.setText(ReportSettingsEditor::FirmName, typed), taken);
    QCOMPARE(editor.text(ReportSettingsEditor::FirmName), taken ? typed : QString("Фирма"));
    QCOMPARE(d.dialogs.messages.size(), taken ? 0 : 1);
    // A refused entry does not block the save, which then writes the old value.
    QVERIFY(editor.save());
    ReportSettings reread;
    QVERIFY(reporting::ReadReportSettings(d.dialogs, "PCReport", reread, d.dir.path()));
    QCOMPARE(reread.firmName, taken ? typed : QString("Фирма"));
}

void PrintSettingsTest::cancelShowsTheSettingsAgain() {
    Desk d;
    ReportSettings settings = someSettings;
    ReportSettingsEditor editor(d.dialogs, settings, d.dir.path());
    // Both edits change only the editor's fields; settings stays as it was until a save.
    editor.setText(ReportSettingsEditor::FirmName, "Гамма");
    editor.setText(ReportSettingsEditor::Tel, "");

    // cancel loads the fields again from settings.
    editor.cancel();

    QCOMPARE(editor.text(ReportSettingsEditor::FirmName), QString("Фирма"));
    QCOMPARE(editor.text(ReportSettingsEditor::Tel), QString("555"));
    QCOMPARE(settings, someSettings);
    // Cancel writes nothing, so no file appears in the empty folder.
    QVERIFY(!QFile::exists(d.path()));
}

// The settings in memory have changed all the same; the old file stays.
void PrintSettingsTest::unwritableFile() {
    Desk d;
    // A folder of the file's name makes the write fail while the editor itself opens normally.
    QVERIFY(QDir(d.dir.path()).mkdir("PCReport.INI"));
    ReportSettings settings = someSettings;
    ReportSettingsEditor editor(d.dialogs, settings, d.dir.path());
    editor.setText(ReportSettingsEditor::FirmName, "Дельта");

    // The typed values reach settings before the write, so a failed save still leaves them
    // changed.
    QVERIFY(!editor.save());

    QCOMPARE(settings.firmName, QString("Дельта"));
    QCOMPARE(d.dialogs.messages.size(), 1);
    QCOMPARE(d.dialogs.last().kind, int(app::mkError));
    QVERIFY2(d.dialogs.last().text.contains("PCReport.INI"), qPrintable(d.dialogs.last().text));
}

// A save changes the header of every later printout at once.
void PrintSettingsTest::savedValuesReachTheNextPrintout() {
    PrintFixture f;
    f.folder.addProgram();
    f.folder.addTemplate("cpupic.rtf");
    // The editor edits printing's own settings object, so the next printout uses the saved values
    // without reading the file again.
    ReportSettingsEditor editor(f.dialogs, f.printing.reportSettings(), f.folder.path());
    editor.setText(ReportSettingsEditor::Boss, "Новиков Н.Н.");
    QVERIFY(editor.save());

    QVERIFY(f.printing.printList("TfmSpCPU", {"Процессор", nullptr}));

    // The boss line in the printout data is compared in Windows-1251 with CRLF, as the printout
    // data holds it.
    QVERIFY(f.folder.data().contains(db::toCp1251(u"|0:boss:Новиков Н.Н.\r\n")));
}

QTEST_GUILESS_MAIN(PrintSettingsTest)
#include "tst_print_settings.moc"
