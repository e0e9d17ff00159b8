// The PC reports: the data file of each, the PCs a selection takes, the
// components from each PC's current snapshot, and the messages.

#include "PrintFixture.h"

#include "reporting/PcReports.h"

#include <QtTest>

// Drives printPcReport through each PC report kind and checks the data file written to the Report
// folder against expected lines, byte for byte, along with the dialog messages, the wait-indicator
// log, the launcher calls and the returned flag. Each test builds its own PrintFixture, seeds rows
// with exec, adds the program and template files the case needs, opens a db::Transaction and makes
// one printPcReport call. Expected lines are built from shared helpers whose level argument sets
// the numeric prefix of each field, so the card's level-0/1 layout and the lists' level-1/2 layout
// reuse the same pieces. The metatype declaration lets QList<Message> serve as a QTest data
// column.
Q_DECLARE_METATYPE(app::testing::Message)

using namespace printing::testing;
using reporting::PcFilter;
using reporting::PcReport;

namespace {

// Three PCs: one with a full location and a snapshot that replaced an older
// one; one with an ID above 65535, a partial location and a location change
// after its snapshot; one without location and without snapshot.
const QStringList threePcs = {
    "insert into SPCEH (ID, NAME) values (1, 'Бухгалтерия')",
    "insert into SPCEH (ID, NAME) values (2, 'Склад')",
    "insert into SPOTDEL (ID, NAME) values (1, 'Расчётная группа')",
    "insert into SPBUILDING (ID, NAMEBL) values (1, 'Корпус А')",
    "insert into SPPCID (ID, IDPC, IDPCTYPE) values (1, 'PC-001', 1)",
    "insert into SPPCID (ID, IDPC, IDPCTYPE) values (70000, 'PC-002', 2)",
    "insert into SPPCID (ID, IDPC, IDPCTYPE) values (3, 'PC-003', null)",
    "insert into SPPC (ID, IDCEH, IDUCH, IDBUILDING, ROOM, PRIMECH) values (1, 1, 1, 1, '101', 'У "
    "окна')",
    "insert into SPPC (ID, IDCEH) values (70000, 2)",
    "insert into ARHIVPK1 (ID, IDFIRST, SID, IDACTION) values (5, 1, 'PC-001', 4)",
    "insert into ARHIVPK1 (ID, IDFIRST, SID, IDACTION) values (10, 1, 'PC-001', 5)",
    "insert into ARHIVPK1 (ID, IDFIRST, SID, IDACTION) values (11, 70000, 'PC-002', 4)",
    "insert into ARHIVPK1 (ID, IDFIRST, SID, IDACTION) values (12, 70000, 'PC-002', 7)",
    "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (1, 5, 3, 'OLD', 'Old CPU')",
    "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (2, 10, 3, 'CPU-1', "
    "'Pentium III 800Мгц [Slot 1]')",
    "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (3, 10, 107, 'PR-1', 'HP "
    "LaserJet')",
    "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (4, 10, 4, 'MEM-1', 'DIMM "
    "128')",
    "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (5, 10, 100, 'MON-1', null)",
    "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (6, 11, 3, 'CPU-2', "
    "'Celeron')",
    "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (7, 11, 101, 'KB-2', "
    "'Genius')",
    // PC-002's warranty ends in ten days, PC-003's ended yesterday.
    "insert into PC_PURCHASE (KIND, ID, WARRANTY_END) values (0, 70000, dateadd(10 day to current_date))",
    "insert into PC_PURCHASE (KIND, ID, WARRANTY_END) values (0, 3, dateadd(-1 day to current_date))",
};

// Builds the list header from listHeader with an empty fourth argument, then drops the line at
// index 10; the index is fixed, so this relies on listHeader keeping the theme line at that
// position.
QStringList header(const QString& docName, const QString& notes, const QString& title) {
    QStringList lines = listHeader(docName, notes, title, {});
    lines.removeAt(10); // no "|0:tema:" in the reports on several PCs
    return lines;
}

// Every call here uses the default level 1, the level of a PC row in the lists; the card spells
// out its level-0 fields one per line instead of using this helper.
QString pc1(int level = 1) {
    return QString("|%1:idpc:PC-001|%1:nametype:Рабочая станция|%1:ceh:Бухгалтерия"
                   "|%1:uch:Расчётная группа|%1:namebl:Корпус А|%1:room:101")
        .arg(level);
}
// Only IDCEH was inserted into SPPC for ID 70000, so the department is filled while section,
// building and room stay empty; the expected type name goes with IDPCTYPE 2.
const QString pc2 = "|1:idpc:PC-002|1:nametype:Сервер|1:ceh:Склад|1:uch:|1:namebl:|1:room:";
// PC-003 has no SPPC row and a null IDPCTYPE, so every field after its ID is expected empty.
const QString pc3 = "|1:idpc:PC-003|1:nametype:|1:ceh:|1:uch:|1:namebl:|1:room:";

// arg(level) replaces every %1 first, then the three-string arg fills %2 to %4, so item(2,
// "Процессор", "CPU-4", "Core") gives "|2:element:Процессор|2:sid:CPU-4|2:modelinfo:Core".
QString item(int level, const QString& element, const QString& sid, const QString& info) {
    return QString("|%1:element:%2|%1:sid:%3|%1:modelinfo:%4").arg(level).arg(element, sid, info);
}

// Non-device components of PC-001's snapshot 10, memory (CODE 4) before processor (CODE 3),
// following the element names rather than the codes; the OLD row belongs to replaced snapshot 5
// and is never expected.
QStringList pc1Parts(int level) {
    return {item(level, "Оперативная память", "MEM-1", "DIMM 128"),
            item(level, "Процессор", "CPU-1", "Pentium III 800Мгц [Slot 1]")};
}
// The heading of the attached devices has the level after the components':
// 2 in the card, 3 in the lists.
QString devicesHeading(int level) {
    return QString("|%1:devices:Подключенные устройства").arg(level == 1 ? 2 : 3);
}

// Monitor comes before printer by element name, and the monitor's null MODELINFO is expected as an
// empty value.
QStringList pc1Devices(int level) {
    return {devicesHeading(level), item(level, "Монитор", "MON-1", ""), item(level, "Принтер", "PR-1", "HP LaserJet")};
}

// The selection and short-list cases expect this text and the full list expects waitFull; the two
// differ only in the run of blanks in the middle, and the wait-log comparison is exact.
const QString waitSelection = "      Формирование отчёта может занять                           несколько минут !";
const QString waitFull = "      Формирование отчёта может занять                        несколько минут !";

// Every warning expected in these tables carries this title; the no-snapshot cases pair it with
// the "no components" text.
Message warning(const QString& text) {
    return Message(app::mkWarning, "Внимание!", text);
}

} // namespace

// QtTest runs each slot once per row of its matching _data table, fetching the columns by name.
class PrintPcTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dataFile_data();
    void dataFile();
    void programMissing_data();
    void programMissing();
    void noPcIsAnError_data();
    void noPcIsAnError();
    void componentsInTheServersOrder_data();
    void componentsInTheServersOrder();
};

// report and mode are stored as ints and cast back to PcReport and PcFilter in the call; an empty
// wait means no wait indicator was expected, and templateName is both added to the folder and
// passed to the report.
void PrintPcTest::dataFile_data() {
    QTest::addColumn<int>("report");
    QTest::addColumn<int>("pc");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<Message>>("messages");
    QTest::addColumn<QString>("wait");
    QTest::addColumn<QString>("templateName");

    const QStringList card =
        listHeader("Отчёт по ПК и комплектующим: Компьютер № PC-001", "Выборка комплектующих за 5 Марта 2004г.",
                   "Компьютер и комплектующие", "PC-001");
    // Only snapshot 10 is expected, not the replaced snapshot 5; location fields are level 0,
    // components level 1, and "#Переферия" separates parts from devices.
    QTest::newRow("card: location, parts, devices of the newest snapshot")
        << int(PcReport::Card) << 1 << 0 << ""
        << card + QStringList{"|0:idpc:PC-001",          "|0:nametype:Рабочая станция", "|0:ceh:Бухгалтерия",
                              "|0:uch:Расчётная группа", "|0:namebl:Корпус А",          "|0:room:101"} +
               pc1Parts(1) + QStringList{"#Переферия"} + pc1Devices(1)
        << QList<Message>{} << ""
        << "pcpic.rtf";
    // A location change after the snapshot does not hide it.
    QTest::newRow("card: ID above 65535")
        << int(PcReport::Card) << 70000 << 0 << ""
        << listHeader("Отчёт по ПК и комплектующим: Компьютер № PC-002", "Выборка комплектующих за 5 Марта 2004г.",
                      "Компьютер и комплектующие", "PC-002") +
               QStringList{"|0:idpc:PC-002",
                           "|0:nametype:Сервер",
                           "|0:ceh:Склад",
                           "|0:uch:",
                           "|0:namebl:",
                           "|0:room:",
                           item(1, "Процессор", "CPU-2", "Celeron"),
                           "#Переферия",
                           devicesHeading(1),
                           item(1, "Клавиатура", "KB-2", "Genius")}
        << QList<Message>{} << ""
        << "pcpic.rtf";
    // With no snapshot the output stops after the "#Переферия" line and a warning is shown, yet
    // the call still has to return true.
    QTest::newRow("card: no location, no snapshot")
        << int(PcReport::Card) << 3 << 0 << ""
        << listHeader("Отчёт по ПК и комплектующим: Компьютер № PC-003", "Выборка комплектующих за 5 Марта 2004г.",
                      "Компьютер и комплектующие", "PC-003") +
               QStringList{
                   "|0:idpc:PC-003", "|0:nametype:", "|0:ceh:", "|0:uch:", "|0:namebl:", "|0:room:", "#Переферия"}
        << QList<Message>{warning("Нет данных о комплектующих !")} << ""
        << "pcpic.rtf";

    // Selection notes say "на" where the card and full list say "за", so this header is built
    // separately.
    const QStringList selection =
        header("Отчёт: Перечень выбранных компьютеров и комплектующих", "Выборка комплектующих на 5 Марта 2004г.",
               "Перечень компьютеров и комплектующих");
    // Mode All ignores the value "Склад" and yields all three PCs in the order PC-001, PC-002,
    // PC-003, although PC-002's ID 70000 is the largest, so the expected order does not follow the
    // IDs; PC-003's missing snapshot adds one warning.
    QTest::newRow("selection: every PC, no comment between parts and devices")
        << int(PcReport::Selection) << 1 << int(PcFilter::All) << "Склад"
        << selection + QStringList{pc1()} + pc1Parts(2) + pc1Devices(2) +
               QStringList{pc2, item(2, "Процессор", "CPU-2", "Celeron"), devicesHeading(2),
                           item(2, "Клавиатура", "KB-2", "Genius"), pc3}
        << QList<Message>{warning("Нет данных о комплектующих !")} << waitSelection << "allpcpic.rtf";
    // "Склад" is the name of SPCEH 2, which only PC-002 uses; it has a snapshot, so no warning is
    // expected.
    QTest::newRow("selection: by department")
        << int(PcReport::Selection) << 1 << int(PcFilter::Department) << "Склад"
        << selection + QStringList{pc2, item(2, "Процессор", "CPU-2", "Celeron"), devicesHeading(2),
                                   item(2, "Клавиатура", "KB-2", "Genius")}
        << QList<Message>{} << waitSelection << "allpcpic.rtf";
    // An empty value with Department selects the PC with no department: PC-001 and PC-002 both
    // have one, leaving PC-003.
    QTest::newRow("selection: by a department taken from a PC without one")
        << int(PcReport::Selection) << 1 << int(PcFilter::Department) << "" << selection + QStringList{pc3}
        << QList<Message>{warning("Нет данных о комплектующих !")} << waitSelection << "allpcpic.rtf";
    // "Расчётная группа" is SPOTDEL 1, which only PC-001's SPPC row references.
    QTest::newRow("selection: by section")
        << int(PcReport::Selection) << 1 << int(PcFilter::Section) << "Расчётная группа"
        << selection + QStringList{pc1()} + pc1Parts(2) + pc1Devices(2) << QList<Message>{} << waitSelection
        << "allpcpic.rtf";
    // An empty value selects PCs whose building is unset: PC-002 has a null IDBUILDING and PC-003
    // no SPPC row, while PC-001 is in building 1.
    QTest::newRow("selection: by building taken from a PC without one")
        << int(PcReport::Selection) << 1 << int(PcFilter::Building) << ""
        << selection + QStringList{pc2, item(2, "Процессор", "CPU-2", "Celeron"), devicesHeading(2),
                                   item(2, "Клавиатура", "KB-2", "Genius"), pc3}
        << QList<Message>{warning("Нет данных о комплектующих !")} << waitSelection << "allpcpic.rtf";

    // PC-002's warranty ends ten days after the current date and is included; PC-003's ended
    // yesterday and PC-001 has no PC_PURCHASE row, so both are left out.
    QTest::newRow("selection: warranty ending")
        << int(PcReport::Selection) << 1 << int(PcFilter::WarrantyEnding) << ""
        << selection + QStringList{pc2, item(2, "Процессор", "CPU-2", "Celeron"), devicesHeading(2),
                                   item(2, "Клавиатура", "KB-2", "Genius")}
        << QList<Message>{} << waitSelection << "allpcpic.rtf";
    // Only PC-003's warranty date lies before the current date.
    QTest::newRow("selection: warranty ended")
        << int(PcReport::Selection) << 1 << int(PcFilter::WarrantyEnded) << "" << selection + QStringList{pc3}
        << QList<Message>{warning("Нет данных о комплектующих !")} << waitSelection << "allpcpic.rtf";

    // Placement writes its comments inside the header, one line per PC with its PRIMECH note
    // appended and no component rows, after an empty line; no wait text is expected.
    QTest::newRow("placement: comments inside the header, no components")
        << int(PcReport::Placement) << 1 << 0 << ""
        << QStringList{"#Замечание",
                       "|0:DocName:Отчёт: Размещение компьютеров",
                       "|0:DocTheme:Учёт персональных компьютеров предприятия",
                       "|0:DocAuthor:tester",
                       "|0:DocNotes:Выборка за 5 Марта 2004г.",
                       "#Шапка",
                       "|0:firmname:ЗАО Торвес",
                       "|0:otdel:ОИТ",
                       "|0:boss:Сергеев А.В.",
                       "|0:tel:тел: 22-45-17",
                       "#Заголовок",
                       "|0:zagolovok:Размещение компьютеров",
                       "|0:nawdata:5 Марта 2004г.",
                       "",
                       pc1() + "|1:primech:У окна",
                       pc2 + "|1:primech:",
                       pc3 + "|1:primech:"}
        << QList<Message>{} << ""
        << "perpcpic.rtf";

    // Every PC, even PC-003 with no snapshot, gets a "#Переферия" line, and the full list's
    // warning names the PC.
    QTest::newRow("full list: devices after a comment")
        << int(PcReport::FullList) << 1 << 0 << ""
        << header("Отчёт: Перечень компьютеров и комплектующих", "Выборка комплектующих за 5 Марта 2004г.",
                  "Перечень компьютеров и комплектующих") +
               QStringList{pc1()} + pc1Parts(2) + QStringList{"#Переферия"} + pc1Devices(2) +
               QStringList{pc2,
                           item(2, "Процессор", "CPU-2", "Celeron"),
                           "#Переферия",
                           devicesHeading(2),
                           item(2, "Клавиатура", "KB-2", "Genius"),
                           pc3,
                           "#Переферия"}
        << QList<Message>{warning("У компьютера с № PC-003нет данных о комплектующих !")} << waitFull << "allpcpic.rtf";
    // Processor, monitor, UPS and printer only, in the order of the snapshot.
    QTest::newRow("short list") << int(PcReport::ShortList) << 1 << 0 << ""
                                << header("Отчёт: Перечень компьютеров и комплектующих",
                                          "Выборка комплектующих за 5 Марта 2004г.",
                                          "Перечень компьютеров c кратким описанием комплектующих") +
                                       QStringList{pc1(),
                                                   item(2, "Процессор", "CPU-1", "Pentium III 800Мгц [Slot 1]"),
                                                   item(2, "Принтер", "PR-1", "HP LaserJet"),
                                                   item(2, "Монитор", "MON-1", ""),
                                                   pc2,
                                                   item(2, "Процессор", "CPU-2", "Celeron"),
                                                   pc3}
                                << QList<Message>{warning("Нет данных о комплектующих !")} << waitSelection
                                << "allpcpic.rtf";
}

// The program is added under its default name, and exactly one launcher call is expected, equal to
// f.start for the case's template.
void PrintPcTest::dataFile() {
    QFETCH(int, report);
    QFETCH(int, pc);
    QFETCH(int, mode);
    QFETCH(QString, value);
    QFETCH(QStringList, lines);
    QFETCH(QList<Message>, messages);
    QFETCH(QString, wait);
    QFETCH(QString, templateName);
    PrintFixture f;
    f.exec(threePcs);
    f.folder.addProgram();
    f.folder.addTemplate(templateName);
    db::Transaction tx(f.db.database);

    // The brace list gives the report kind, template, PC ID for the card, filter mode and filter
    // value, in that order.
    QVERIFY(f.printing.printPcReport(tx, {PcReport(report), templateName, pc, mode, value}));

    QCOMPARE(f.folder.data(), dataBytes(lines));
    QCOMPARE(f.dialogs.messages, messages);
    // The log holds a "begin <text>" and "end" pair only for cases with wait text; otherwise it
    // must stay empty.
    QCOMPARE(f.dialogs.waitLog, wait.isEmpty() ? QStringList() : QStringList({"begin " + wait, "end"}));
    QCOMPARE(f.launcher.calls(), QList<platform::RecordingLauncher::Call>{f.start(templateName)});
}

// The expected message keeps %1 and is filled with the fixture's Report folder path before
// comparison.
void PrintPcTest::programMissing_data() {
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("program"); // what the settings name
    QTest::addColumn<QString>("present"); // what the Report folder holds
    QTest::addColumn<QString>("message"); // %1: the Report folder

    QTest::newRow("card") << int(PcReport::Card) << "Gen.exe"
                          << "Report"
                          << "В каталоге %1 не найденна программа Gen.exe !";
    // The selection's expected text has a second blank before the exclamation mark, and the
    // comparison checks it exactly.
    QTest::newRow("selection: two blanks") << int(PcReport::Selection) << "Gen.exe"
                                           << "Report"
                                           << "В каталоге %1 не найденна программа Gen.exe  !";
    // The placement looks for Report.exe whatever the settings say.
    QTest::newRow("placement") << int(PcReport::Placement) << "Report.exe"
                               << "Gen"
                               << "В каталоге %1 не найденна программа Report.exe !";
    // The full and short lists name Report.exe in the message even though the settings name
    // Gen.exe.
    QTest::newRow("full list names Report.exe") << int(PcReport::FullList) << "Gen.exe"
                                                << "Report"
                                                << "В каталоге %1 не найденна программа Report.exe !";
    QTest::newRow("short list names Report.exe") << int(PcReport::ShortList) << "Gen.exe"
                                                 << "Report"
                                                 << "В каталоге %1 не найденна программа Report.exe !";
}

// With the program missing the call returns false, shows one error, writes no data file, launches
// nothing and leaves the wait indicator hidden.
void PrintPcTest::programMissing() {
    QFETCH(int, report);
    QFETCH(QString, program);
    QFETCH(QString, present);
    QFETCH(QString, message);
    PrintFixture f;
    f.exec(threePcs);
    f.printing.reportSettings().prnProgram = program;
    f.folder.addProgram(present);
    // The card uses pcpic.rtf and every other kind allpcpic.rtf, matching the templates in
    // dataFile_data.
    const QString templateName = report == int(PcReport::Card) ? "pcpic.rtf" : "allpcpic.rtf";
    f.folder.addTemplate(templateName);
    db::Transaction tx(f.db.database);

    QVERIFY(!f.printing.printPcReport(tx, {PcReport(report), templateName, 1, PcFilter::All, {}}));

    QCOMPARE(f.dialogs.messages, QList<Message>{Message(app::mkError, "Ошибка", message.arg(f.folder.report()))});
    QVERIFY(!QFile::exists(f.folder.dataFile()));
    QVERIFY(f.launcher.calls().isEmpty());
    QVERIFY(!f.dialogs.wait.visible());
}

// Each row must select no PC: ID 99 has no SPPCID row, and the filter value "Нет такого" names no
// section.
void PrintPcTest::noPcIsAnError_data() {
    QTest::addColumn<int>("report");
    QTest::addColumn<int>("mode");
    QTest::newRow("card of a PC that is gone") << int(PcReport::Card) << 0;
    QTest::newRow("selection of nothing") << int(PcReport::Selection) << int(PcFilter::Section);
    QTest::newRow("full list of an empty register") << int(PcReport::FullList) << 0;
}

// Checked before the program: even without it the message is this one.
void PrintPcTest::noPcIsAnError() {
    QFETCH(int, report);
    QFETCH(int, mode);
    PrintFixture f;
    // Only the full-list case leaves the database empty, since it lists every PC; the other cases
    // seed the three PCs and still match none.
    if (report != int(PcReport::FullList)) f.exec(threePcs);
    db::Transaction tx(f.db.database);

    // No program or template is added here, so the generic error must come from the empty
    // selection before any program check.
    QVERIFY(!f.printing.printPcReport(tx, {PcReport(report), "allpcpic.rtf", 99, mode, "Нет такого"}));

    QCOMPARE(f.dialogs.messages, QList<Message>{Message(app::mkError, "Ошибка", "Ошибка !!!")});
    QVERIFY(!QFile::exists(f.folder.dataFile()));
    QVERIFY(!f.dialogs.wait.visible());
}

// The components of a PC in the order the server sorts their element names
// (Windows-1251 bytes, where "ё" and the capitals come before "а", a NULL
// name first), a row each, rows of one element by their number; a row of an
// element SPELEMENT does not know is left out. The short list keeps its few
// elements in the snapshot's order.
void PrintPcTest::componentsInTheServersOrder_data() {
    QTest::addColumn<int>("report");
    QTest::addColumn<QStringList>("lines");
    // PC-004 has no SPPC row and no IDPCTYPE, so all its location fields are empty.
    const QString pc = "|1:idpc:PC-004|1:nametype:|1:ceh:|1:uch:|1:namebl:|1:room:";
    // Traced from the seeded rows: N-1 (null name) first, then ёмкость, Процессор, аккумулятор A-1
    // (ID 21) before A-2 (ID 30) although A-2 was inserted first; X-1 with CODE 99 is left out,
    // and the devices follow "#Переферия".
    QTest::newRow("full list") << int(PcReport::FullList)
                               << header("Отчёт: Перечень компьютеров и комплектующих",
                                         "Выборка комплектующих за 5 Марта 2004г.",
                                         "Перечень компьютеров и комплектующих") +
                                      QStringList{pc,
                                                  item(2, "", "N-1", "без имени"),
                                                  item(2, "ёмкость", "Ё-1", ""),
                                                  item(2, "Процессор", "CPU-4", "Core"),
                                                  item(2, "аккумулятор", "A-1", "первый"),
                                                  item(2, "аккумулятор", "A-2", "второй"),
                                                  "#Переферия",
                                                  devicesHeading(2),
                                                  item(2, "Монитор", "MON-4", ""),
                                                  item(2, "Принтер", "PR-4", "")};
    // Printer, processor and monitor follow their ascending ARHIVKPK IDs 19, 25 and 26, not the
    // element names.
    QTest::newRow("short list") << int(PcReport::ShortList)
                                << header("Отчёт: Перечень компьютеров и комплектующих",
                                          "Выборка комплектующих за 5 Марта 2004г.",
                                          "Перечень компьютеров c кратким описанием комплектующих") +
                                       QStringList{pc, item(2, "Принтер", "PR-4", ""),
                                                   item(2, "Процессор", "CPU-4", "Core"),
                                                   item(2, "Монитор", "MON-4", "")};
}

// Seeds one PC with a single snapshot 20 whose rows cover a null element name, lowercase and "ё"
// names, two rows of one element, an unknown CODE 99 and the device codes 100 and 107.
void PrintPcTest::componentsInTheServersOrder() {
    QFETCH(int, report);
    QFETCH(QStringList, lines);
    PrintFixture f;
    f.exec(QStringList{
        "insert into SPELEMENT (ID, ELEMENT) values (50, 'ёмкость')",
        "insert into SPELEMENT (ID, ELEMENT) values (51, 'аккумулятор')",
        "insert into SPELEMENT (ID, ELEMENT) values (52, null)",
        "insert into SPPCID (ID, IDPC) values (4, 'PC-004')",
        "insert into ARHIVPK1 (ID, IDFIRST, SID, IDACTION) values (20, 4, 'PC-004', 5)",
        "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (30, 20, 51, 'A-2', 'второй')",
        "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (21, 20, 51, 'A-1', 'первый')",
        "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (22, 20, 50, 'Ё-1', null)",
        "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (23, 20, 52, 'N-1', 'без имени')",
        "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (24, 20, 99, 'X-1', 'неизвестный')",
        "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (19, 20, 107, 'PR-4', null)",
        "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (25, 20, 3, 'CPU-4', 'Core')",
        "insert into ARHIVKPK (ID, IDARHIVPK, CODE, SID, MODELINFO) values (26, 20, 100, 'MON-4', null)",
    });
    f.folder.addProgram();
    f.folder.addTemplate("allpcpic.rtf");
    db::Transaction tx(f.db.database);

    // PC ID 0, mode 0 and an empty value, as in the other list cases that take every PC.
    QVERIFY(f.printing.printPcReport(tx, {PcReport(report), "allpcpic.rtf", 0, 0, {}}));

    QCOMPARE(f.folder.data(), dataBytes(lines));
    // PC-004 has components, so no "no components" warning is expected.
    QCOMPARE(f.dialogs.messages, QList<Message>{});
}

// Runs the tests with a QCoreApplication and no GUI; the moc include is needed because Q_OBJECT is
// declared in this source file.
QTEST_GUILESS_MAIN(PrintPcTest)
#include "tst_print_pc.moc"
