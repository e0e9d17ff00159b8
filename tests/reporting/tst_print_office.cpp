// The templates and the whole way of a printout: a component list printed
// through the real Report program, and every template merged by it and
// opened in LibreOffice. The LibreOffice parts are skipped where soffice is
// not installed.

#include "PrintFixture.h"

#include "catalogue/ComponentList.h"
#include "catalogue/Kinds.h"
#include "platform/Launcher.h"
#include "reporting/Labels.h"
#include "reporting/PrintDefinitions.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include <map>

using namespace printing::testing;

namespace {

// The folder of the templates in the source tree. Not derived from __FILE__,
// which ccache's base_dir turns into a path relative to the build folder.
QString templatesFolder() {
    return QStringLiteral(PC_TEMPLATES_DIR);
}

QString reportProgram() {
    return QCoreApplication::applicationDirPath() + "/Report";
}

// The templates of the PC reports and the fields of their data lines.
const QStringList pcTags = {"idpc", "nametype", "ceh", "uch", "namebl", "room"};
const QStringList componentTags = {"element", "sid", "modelinfo"};
const QStringList headerFields = {"DocName", "DocTheme", "DocAuthor", "DocNotes",  "firmname",
                                  "otdel",   "boss",     "tel",       "zagolovok", "nawdata"};

struct Expected {
    QStringList data;  // the data file's lines
    QStringList lines; // lines of the PDF's text, in this order
};

QString fields(int level, const QStringList& tags, const QString& row) {
    QString line;
    for (int i = 0; i < tags.size(); ++i) line += QString("|%1:%2:%3C%4").arg(level).arg(tags[i], row).arg(i + 1);
    return line;
}

// The line that heads a PC's attached devices.
QString devicesHeading(int level) {
    return QString("|%1:devices:Подключенные устройства").arg(level);
}

QString cells(int count, const QString& row) {
    QStringList values;
    for (int i = 1; i <= count; ++i) values << QString("%1C%2").arg(row).arg(i);
    return values.join(' ');
}

QStringList headerBlock(const QString& title, const QString& tema) {
    QStringList lines{"ЗАО Торвес", "ОИТ", "Начальник: Сергеев А.В.", "тел: 22-45-17", title};
    if (!tema.isEmpty()) lines << tema;
    return lines << "по состоянию на 5 Марта 2004г.";
}

QStringList headerData(const QString& title, const QString& tema) {
    QStringList lines = listHeader("Документ", "Примечание", title, tema);
    if (tema.isEmpty()) lines.removeAt(10);
    return lines;
}

// A data file for every template, with two rows of values that say where
// they belong, and what the PDF must show of it.
std::map<QString, Expected> templateCases() {
    std::map<QString, Expected> cases;
    for (const reporting::PrintDefinition& d : reporting::printDefinitions()) {
        QStringList tags;
        for (const reporting::PrintColumn& c : d.columns) tags << c.tag;
        Expected e;
        e.data = headerData(d.heading.title, "Список") << fields(1, tags, "A") << fields(1, tags, "B");
        e.lines = headerBlock(d.heading.title, "Список")
                  << cells(int(tags.size()), "A") << cells(int(tags.size()), "B") << "Страница 1 из 1";
        cases[d.templateName] = e;
    }
    Expected card;
    card.data = headerData("Компьютер и комплектующие", "PC-7");
    for (const QString& tag : pcTags) card.data << "|0:" + tag + ":" + tag.toUpper();
    card.data << fields(1, componentTags, "A") << "#Переферия" << devicesHeading(2) << fields(1, componentTags, "B");
    card.lines = headerBlock("Компьютер и комплектующие", {})
                 << "Компьютер № IDPC"
                 << "Тип NAMETYPE"
                 << "Цех (отдел) CEH"
                 << "Участок (группа) UCH"
                 << "Корпус NAMEBL"
                 << "Помещение ROOM" << cells(3, "A") << "Подключенные устройства" << cells(3, "B");
    cases["pcpic.rtf"] = card;

    Expected all;
    all.data = headerData("Перечень компьютеров и комплектующих", {})
               << fields(1, pcTags, "P") << fields(2, componentTags, "A") << devicesHeading(3)
               << fields(2, componentTags, "B") << fields(1, pcTags, "Q") << fields(2, componentTags, "C");
    all.lines = headerBlock("Перечень компьютеров и комплектующих", {})
                << "ПК № PC1, PC2; цех: PC3; участок: PC4; корпус: PC5; помещение: PC6" << cells(3, "A")
                << "Подключенные устройства" << cells(3, "B")
                << "ПК № QC1, QC2; цех: QC3; участок: QC4; корпус: QC5; помещение: QC6" << cells(3, "C");
    cases["allpcpic.rtf"] = all;

    Expected placement;
    placement.data = headerData("Размещение компьютеров", {}) << fields(1, pcTags + QStringList{"primech"}, "A")
                                                              << fields(1, pcTags + QStringList{"primech"}, "B");
    placement.lines = headerBlock("Размещение компьютеров", {}) << cells(7, "A") << cells(7, "B");
    cases["perpcpic.rtf"] = placement;

    // Labels without codes: the texts of two labels side by side.
    Expected labels;
    labels.data = headerData("Этикетки", "Список")
                  << "|2:rowh:2097|2:c1:N1|2:n1:A-1|2:m1:AM|2:f1:AF|2:n2:B-1|2:m2:BM|2:f2:BF";
    labels.lines = QStringList{"N1", "A-1 B-1", "AM BM", "AF BF"};
    cases["labels.rtf"] = labels;

    // A stocktake's act: its period under the place, a group's title over
    // its heading row and its rows, the signatures last.
    const QStringList actTags{"idbg", "what", "recorded", "who", "when"};
    Expected act;
    act.data = headerData("Акт", "Место") << "|0:period:PERIOD"
                                          << "|1:group:G1" << fields(2, actTags, "A") << fields(2, actTags, "B")
                                          << "|1:group:G2" << fields(2, actTags, "C");
    act.lines = headerBlock("Акт", "Место") << "PERIOD"
                                            << "G1"
                                            << "Номер Что Где по учёту Отметил Когда" << cells(5, "A") << cells(5, "B")
                                            << "G2" << cells(5, "C") << "Инвентаризацию провели:";
    cases["stocktakepic.rtf"] = act;
    return cases;
}

// Runs Report as pc starts it, in folder, and waits for it. Nothing is opened:
// what it would hand on is written to a log instead.
struct ReportRun {
    int exitCode = -1;
    QStringList errors;
    QList<platform::RecordingLauncher::Call> handedOn;
};

ReportRun runReport(const QString& folder, const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("REPORT_LAUNCHER", "record:" + folder + "/launcher.log");
    env.insert("REPORT_MESSAGES", "record:" + folder + "/messages.log");
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ReportRun run;
    if (!process.waitForFinished(60000)) return run;
    run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(readFile(folder + "/messages.log")).split('\n', Qt::SkipEmptyParts);
    run.handedOn = platform::RecordingLauncher::readLog(folder + "/launcher.log");
    return run;
}

// Groups must balance, or a word processor drops the rest of the document.
int unbalancedAt(const QByteArray& rtf) {
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\')
            ++i;
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return int(i);
    }
    return depth == 0 ? -1 : int(rtf.size());
}

// Converts the documents with LibreOffice in one run and gives the text of
// each PDF, one simplified line per text line.
std::map<QString, QStringList> pdfText(const QString& folder, const QStringList& documents, QString* failure) {
    std::map<QString, QStringList> texts;
    const QString soffice = QStandardPaths::findExecutable("soffice");
    QProcess office;
    office.start(soffice, QStringList{"-env:UserInstallation=" +
                                          QUrl::fromLocalFile(folder + "/profile").toString(QUrl::FullyEncoded),
                                      "--headless", "--norestore", "--convert-to", "pdf", "--outdir", folder + "/pdf"} +
                              documents);
    if (!office.waitForFinished(240000)) {
        *failure = "soffice did not finish";
        return texts;
    }
    for (const QString& document : documents) {
        const QString pdf = folder + "/pdf/" + QFileInfo(document).completeBaseName() + ".pdf";
        QProcess toText;
        toText.start("pdftotext", {"-layout", pdf, "-"});
        if (!toText.waitForFinished(60000) || toText.exitCode() != 0) continue;
        QStringList lines;
        for (QString l : QString::fromUtf8(toText.readAllStandardOutput()).split('\n')) {
            l = l.simplified();
            if (!l.isEmpty()) lines << l;
        }
        texts[document] = lines;
    }
    return texts;
}

QString missingInOrder(const QStringList& text, const QStringList& expected) {
    qsizetype from = 0;
    for (const QString& line : expected) {
        const qsizetype at = text.indexOf(line, from);
        if (at < 0) return "not in the PDF, in this order: " + line + "\nPDF text:\n" + text.join('\n');
        from = at + 1;
    }
    return {};
}

} // namespace

class PrintOfficeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void templatesHoldTheirFields_data();
    void templatesHoldTheirFields();
    void componentListThroughReport();
    void labelsThroughReport();
    void actThroughReport();
    void everyTemplateOpens_data();
    void everyTemplateOpens();

private:
    std::map<QString, QStringList> m_pdf; // merged template -> text of its PDF
    QString m_failure;
    bool m_converted = false;
    QTemporaryDir m_dir;
};

void PrintOfficeTest::templatesHoldTheirFields_data() {
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QStringList>("level1");
    QTest::addColumn<QStringList>("level2");
    QTest::addColumn<QStringList>("header"); // besides the common header fields
    QTest::addColumn<QStringList>("level3");

    for (const reporting::PrintDefinition& d : reporting::printDefinitions()) {
        QStringList tags;
        for (const reporting::PrintColumn& c : d.columns) tags << c.tag;
        QTest::newRow(qPrintable(d.templateName))
            << d.templateName << tags << QStringList{} << QStringList{"tema"} << QStringList{};
    }
    // The heading of the attached devices follows the components' section.
    QTest::newRow("pcpic.rtf") << "pcpic.rtf" << componentTags << QStringList{"devices"} << pcTags << QStringList{};
    QTest::newRow("allpcpic.rtf") << "allpcpic.rtf" << pcTags << componentTags << QStringList{}
                                  << QStringList{"devices"};
    QTest::newRow("perpcpic.rtf") << "perpcpic.rtf" << pcTags + QStringList{"primech"} << QStringList{} << QStringList{}
                                  << QStringList{};
}

// Every field a printout fills has its marker; header fields stand before the
// first section, or they would draw the sections into the header.
void PrintOfficeTest::templatesHoldTheirFields() {
    QFETCH(QString, templateName);
    QFETCH(QStringList, level1);
    QFETCH(QStringList, level2);
    QFETCH(QStringList, header);
    QFETCH(QStringList, level3);
    const QByteArray text = readFile(templatesFolder() + "/" + templateName);
    QVERIFY2(text.startsWith("{\\rtf"), qPrintable(templateName));
    QCOMPARE(unbalancedAt(text), -1);
    const qsizetype first = text.indexOf("#D1#");
    const qsizetype second = text.indexOf("#D1#", first + 1);
    QVERIFY(first > 0 && second > first);
    QCOMPARE(text.indexOf("#D1#", second + 1), -1);
    for (const QString& name : headerFields + header) {
        const qsizetype at = text.indexOf(("#" + name + "#").toLatin1());
        QVERIFY2(at >= 0 && at < first, qPrintable(name));
    }
    for (const QString& tag : level1) {
        const qsizetype at = text.indexOf(("#" + tag + "#").toLatin1(), first);
        QVERIFY2(at > first && at < second, qPrintable(tag));
    }
    const qsizetype detail = text.indexOf("#D2#");
    QCOMPARE(detail >= 0, !level2.isEmpty());
    for (const QString& tag : level2) {
        const qsizetype at = text.indexOf(("#" + tag + "#").toLatin1(), detail);
        QVERIFY2(at > detail && at < second, qPrintable(tag));
    }
    const qsizetype third = text.indexOf("#D3#");
    QCOMPARE(third >= 0, !level3.isEmpty());
    for (const QString& tag : level3) {
        const qsizetype at = text.indexOf(("#" + tag + "#").toLatin1(), third);
        QVERIFY2(at > third && at > detail && at < second, qPrintable(tag));
    }
}

// Ctrl+P in the processor list to the finished report as LibreOffice shows it.
void PrintOfficeTest::componentListThroughReport() {
    if (!QFileInfo(reportProgram()).isExecutable()) QSKIP("the Report program is not built");
    PrintFixture f;
    f.exec(QStringList{"insert into SPPCID (ID, IDPC) values (1, 'ПК-017')",
                       "insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS, ID_PC) "
                       "values (1, 'ЦП-1', 'Pentium {III}', 800, 1, 1)",
                       "insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS, ID_PC) "
                       "values (2, 'ЦП-2', 'Athlon', 1200, 4, 0)"});
    QVERIFY(QFile::copy(templatesFolder() + "/cpupic.rtf", f.folder.report() + "cpupic.rtf"));
    QVERIFY(QFile::link(reportProgram(), f.folder.report() + "Report"));
    catalogue::ComponentList list(f.services, *catalogue::findKind(1));
    list.open(1, false);

    list.print();

    QCOMPARE(f.dialogs.messages, QList<Message>{});
    QCOMPARE(f.launcher.calls().size(), 1);
    const platform::RecordingLauncher::Call call = f.launcher.calls().first();
    const ReportRun run = runReport(f.folder.path(), platform::resolveProgram(call.target), call.arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, QStringList{});
    // The report lies in pc's current folder, handed on to the word processor.
    const QString report = f.folder.path() + "/PrnInfo.rtf";
    QVERIFY(QFile::exists(report));
    QCOMPARE(run.handedOn.size(), 1);
    QCOMPARE(run.handedOn.first().action, QString("open"));
    QCOMPARE(unbalancedAt(readFile(report)), -1);

    if (QStandardPaths::findExecutable("soffice").isEmpty())
        QSKIP("soffice (libreoffice-writer-nogui) is not installed");
    QString failure;
    const auto texts = pdfText(f.folder.path(), {report}, &failure);
    QVERIFY2(texts.count(report), qPrintable(failure));
    const QString missing = missingInOrder(
        texts.at(report),
        {"ЗАО Торвес", "ОИТ", "Начальник: Сергеев А.В.", "тел: 22-45-17", "Перечень комплектующих", "Процессор",
         "по состоянию на 5 Марта 2004г.", "Номер Модель Частота, МГц Подключение Состояние Номер ПК",
         "ЦП-2 Athlon 1200 На складе", "ЦП-1 Pentium {III} 800 Исправен ПК-017", "Страница 1 из 1"});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

// The QR codes of a sheet's labels, as zbarimg reads them, label by label
// in reading order (cut out of the page picture one at a time, since
// zbarimg gives a page's codes in an order of its own); a label without a
// code gives nothing.
QStringList codesOnSheet(const QString& page, const reporting::LabelSheet& sheet, const QString& folder) {
    const QImage image(page);
    const double scale = double(image.width()) / reporting::LabelSheet::pageWidth;
    QStringList texts;
    for (int row = 0; row < sheet.rows; ++row) {
        for (int column = 0; column < sheet.columns; ++column) {
            const QRect label(qRound(column * sheet.labelWidth() * scale), qRound(row * sheet.rowHeight() * scale),
                              qRound(sheet.labelWidth() * scale), qRound(sheet.rowHeight() * scale));
            const QString cut = folder + "/label.png";
            if (!image.copy(label).save(cut)) return {"cannot cut a label out"};
            QProcess zbar;
            zbar.start("zbarimg", {"--raw", "-q", cut});
            if (!zbar.waitForFinished(60000)) return {"zbarimg did not finish"};
            texts += QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        }
    }
    return texts;
}

// "Печать этикеток" for chosen rows of the processor list, through Report and
// LibreOffice to a PDF page, whose codes a reader reads back: the chosen
// numbers in their order, a Cyrillic one among them.
void PrintOfficeTest::labelsThroughReport() {
    if (!QFileInfo(reportProgram()).isExecutable()) QSKIP("the Report program is not built");
    PrintFixture f;
    f.exec(QStringList{
        "insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS, ID_PC) values (1, 'CPU-0001', 'Pentium III', 800, 1, 0)",
        "insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS, ID_PC) values (2, 'CPU-0002', 'Athlon', 1200, 1, 0)",
        "insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS, ID_PC) values (3, 'CPU-0003', 'Duron', 700, 1, 0)",
        "insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS, ID_PC) values (4, 'ЦП-017/Ж', 'Celeron', 566, 1, 0)",
        "insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS, ID_PC) values (5, 'Инв-5', 'Core 2', 2400, 1, 0)"});
    QVERIFY(QFile::copy(templatesFolder() + "/labels.rtf", f.folder.report() + "labels.rtf"));
    QVERIFY(QFile::link(reportProgram(), f.folder.report() + "Report"));
    catalogue::ComponentList list(f.services, *catalogue::findKind(1));
    list.open(0, false);
    list.setSortOrder(0); // by number: CPU-0001 .. CPU-0003, Инв-5, ЦП-017/Ж

    list.printLabels("Процессор", {4, 0, 2, 3});

    QCOMPARE(f.dialogs.messages, QList<Message>{});
    QCOMPARE(f.launcher.calls().size(), 1);
    const platform::RecordingLauncher::Call call = f.launcher.calls().first();
    const ReportRun run = runReport(f.folder.path(), platform::resolveProgram(call.target), call.arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, QStringList{});
    const QString report = f.folder.path() + "/PrnInfo.rtf";
    QCOMPARE(unbalancedAt(readFile(report)), -1);
    QCOMPARE(readFile(report).count("{\\pict\\pngblip"), 4);

    for (const char* tool : {"soffice", "pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(
                QString("%1 is not installed (libreoffice-writer-nogui, poppler-utils, zbar-tools)").arg(tool)));
    QString failure;
    const auto texts = pdfText(f.folder.path(), {report}, &failure);
    QVERIFY2(texts.count(report), qPrintable(failure));
    QProcess raster;
    const QString pdf = f.folder.path() + "/pdf/PrnInfo.pdf";
    raster.start("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", pdf, f.folder.path() + "/page"});
    QVERIFY(raster.waitForFinished(120000));
    QCOMPARE(raster.exitCode(), 0);
    // The sheet is one page: the last paragraph keeps to the foot of the first.
    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished(60000));
    QVERIFY2(QRegularExpression("Pages: +1\\n").match(QString::fromUtf8(info.readAllStandardOutput())).hasMatch(),
             "the labels take more than one page");
    // The page for people to look at, beside the windows' screenshots.
    const QString screenshots = QCoreApplication::applicationDirPath() + "/../screenshots";
    QDir().mkpath(screenshots);
    QFile::remove(screenshots + "/labels-sheet.png");
    QFile::copy(f.folder.path() + "/page.png", screenshots + "/labels-sheet.png");
    QCOMPARE(codesOnSheet(f.folder.path() + "/page.png", reporting::LabelSheet{}, f.folder.path()),
             (QStringList{"CPU-0001", "CPU-0003", "Инв-5", "ЦП-017/Ж"}));
    // The texts of the first sheet row: each label's number beside its code.
    const QString missing = missingInOrder(texts.at(report), {"CPU-0001 CPU-0003 Инв-5", "Pentium III Duron Core 2"});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

// A stocktake's act from the print command to the page LibreOffice shows;
// a group without rows is left out.
void PrintOfficeTest::actThroughReport() {
    if (!QFileInfo(reportProgram()).isExecutable()) QSKIP("the Report program is not built");
    PrintFixture f;
    QVERIFY(QFile::copy(templatesFolder() + "/stocktakepic.rtf", f.folder.report() + "stocktakepic.rtf"));
    QVERIFY(QFile::link(reportProgram(), f.folder.report() + "Report"));
    const app::ActRequest act{
        .title = "Акт инвентаризации № 7",
        .place = "Корпус 1, комн. 101",
        .period = "Начата 05.03.2004 09:30 (ИВАНОВ), завершена 05.03.2004 11:10 (ПЕТРОВ)",
        .groups = {{"Найдено: 2",
                    {{"ПК-001", "ПК", "ОГМ, Корпус 1, комн. 101", "ИВАНОВ", "05.03.2004 09:31:02"},
                     {"ЦП-1", "Процессор: Pentium {III}", "в ПК ПК-001", "ПЕТРОВ", "05.03.2004 09:40:00"}}},
                   {"Не найдено: 1", {{"МОН-4", "Монитор: LG", "в ПК ПК-001", "", ""}}},
                   {"Числится в другом месте: 0", {}},
                   {"Нет в учёте: 1", {{"Х-9", "", "", "ИВАНОВ", "05.03.2004 10:00:00"}}}}};

    QVERIFY(f.printing.printAct(act));

    QCOMPARE(f.dialogs.messages, QList<Message>{});
    QCOMPARE(f.launcher.calls().size(), 1);
    const platform::RecordingLauncher::Call call = f.launcher.calls().first();
    QCOMPARE(QFileInfo(call.arguments.value(1)).fileName(), QString("stocktakepic.rtf"));
    const ReportRun run = runReport(f.folder.path(), platform::resolveProgram(call.target), call.arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, QStringList{});
    const QString report = f.folder.path() + "/PrnInfo.rtf";
    QCOMPARE(unbalancedAt(readFile(report)), -1);
    QVERIFY(!readFile(report).contains('#'));

    if (QStandardPaths::findExecutable("soffice").isEmpty())
        QSKIP("soffice (libreoffice-writer-nogui) is not installed");
    QString failure;
    const auto texts = pdfText(f.folder.path(), {report}, &failure);
    QVERIFY2(texts.count(report), qPrintable(failure));
    const QString missing =
        missingInOrder(texts.at(report), {"ЗАО Торвес", "Акт инвентаризации № 7", "Корпус 1, комн. 101",
                                          "Начата 05.03.2004 09:30 (ИВАНОВ), завершена 05.03.2004 11:10 (ПЕТРОВ)",
                                          "Найдено: 2", "Номер Что Где по учёту Отметил Когда",
                                          "ПК-001 ПК ОГМ, Корпус 1, комн. 101 ИВАНОВ 05.03.2004 09:31:02",
                                          "ЦП-1 Процессор: Pentium {III} в ПК ПК-001 ПЕТРОВ 05.03.2004 09:40:00",
                                          "Не найдено: 1", "МОН-4 Монитор: LG в ПК ПК-001", "Нет в учёте: 1",
                                          "Х-9 ИВАНОВ 05.03.2004 10:00:00", "Инвентаризацию провели:"});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY(!texts.at(report).join('\n').contains("Числится в другом месте"));
    // The page for people to look at, beside the windows' screenshots.
    QProcess raster;
    raster.start("pdftoppm",
                 {"-r", "80", "-png", "-singlefile", f.folder.path() + "/pdf/PrnInfo.pdf", f.folder.path() + "/act"});
    if (raster.waitForFinished(120000) && raster.exitCode() == 0) {
        const QString screenshots = QCoreApplication::applicationDirPath() + "/../screenshots";
        QDir().mkpath(screenshots);
        QFile::remove(screenshots + "/stocktake-act.png");
        QFile::copy(f.folder.path() + "/act.png", screenshots + "/stocktake-act.png");
    }
}

void PrintOfficeTest::everyTemplateOpens_data() {
    QTest::addColumn<QString>("templateName");
    const QStringList names = QDir(templatesFolder()).entryList({"*.rtf"}, QDir::Files, QDir::Name);
    QCOMPARE(names.size(), int(templateCases().size()));
    for (const QString& name : names) QTest::newRow(qPrintable(name)) << name;
}

// Merged by Report from a data file with two rows, each template opens in
// LibreOffice with its header and the rows in their places.
void PrintOfficeTest::everyTemplateOpens() {
    QFETCH(QString, templateName);
    if (!QFileInfo(reportProgram()).isExecutable()) QSKIP("the Report program is not built");
    const std::map<QString, Expected> cases = templateCases();
    QVERIFY2(cases.count(templateName), "a template no printout uses");
    const QString folder = m_dir.path();
    const QString report = folder + "/" + QFileInfo(templateName).completeBaseName() + "rep.rtf";
    if (!m_converted) {
        m_converted = true;
        QStringList reports;
        for (const auto& [name, expected] : cases) {
            const QString data = folder + "/" + name + ".txt";
            writeFile(data, dataBytes(expected.data));
            const QString out = folder + "/" + QFileInfo(name).completeBaseName() + "rep.rtf";
            const ReportRun run = runReport(folder, reportProgram(), {data, templatesFolder() + "/" + name, out});
            if (run.exitCode == 0 && run.errors.isEmpty()) reports << out;
        }
        if (!QStandardPaths::findExecutable("soffice").isEmpty()) m_pdf = pdfText(folder, reports, &m_failure);
    }
    const QByteArray rtf = readFile(report);
    QVERIFY2(!rtf.isEmpty(), "Report wrote no report");
    QCOMPARE(unbalancedAt(rtf), -1);
    QVERIFY2(!rtf.contains('#'), "a marker was left in the report");
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        QSKIP("soffice (libreoffice-writer-nogui) is not installed");
    QVERIFY2(m_pdf.count(report), qPrintable("no PDF of " + report + " " + m_failure));
    const QString missing = missingInOrder(m_pdf.at(report), cases.at(templateName).lines);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

QTEST_GUILESS_MAIN(PrintOfficeTest)
#include "tst_print_office.moc"
