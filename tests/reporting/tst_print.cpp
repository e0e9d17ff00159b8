// Printing a list: the data file byte for byte, the start of the report
// generator, its messages, and the list as the user left it.

#include "PrintFixture.h"

#include "catalogue/ComponentList.h"
#include "catalogue/Kinds.h"
#include "db/RowSet.h"
#include "reporting/ListPrinting.h"
#include "reporting/PrintDefinitions.h"

#include <QtTest>

using namespace printing::testing;

namespace {

const QString kComponents = QStringLiteral("components");
const QString kSwitches = QStringLiteral("switches");

// The header every component list prints. The kind's caption ends the document name and is also
// the theme.
QStringList componentHeader(const QString& caption) {
    return listHeader(QStringLiteral("Отчёт по комплектующим: ") + caption,
                      QStringLiteral("Выборка комплектующих за 5 Марта 2004г."),
                      QStringLiteral("Перечень комплектующих"), caption);
}

// Two processors, one in a PC with a socket, one in no PC without a socket;
// their numbers and their models sort in opposite orders.
const QStringList twoProcessors = {
    "insert into SPCPUSOCKET (IDSOC, SOCKET) values (900, 'Socket-T')",
    "insert into SPPCID (ID, IDPC) values (1, 'PC-1')",
    "insert into SPCPU (ID, IDBG, MODEL, FRC, IDSOCKET, IDSTATUS, ID_PC) "
    "values (1, 'C-1', 'Pentium III', 800, 900, 1, 1)",
    "insert into SPCPU (ID, IDBG, MODEL, FRC, IDSOCKET, IDSTATUS, ID_PC) "
    "values (2, 'C-2', 'Athlon', 1200, null, 4, 0)",
};
// The fields follow the print definition's order. IDSTATUS 1 prints as its state name, and ID_PC 1
// prints as that PC's number, PC-1.
const QString pentium = "|1:idbg:C-1|1:model:Pentium III|1:frc:800|1:socket:Socket-T"
                        "|1:state:Исправен|1:idpc:PC-1";
// A NULL socket and ID_PC 0 both print as empty fields; IDSTATUS 4 prints "На складе".
const QString athlon = "|1:idbg:C-2|1:model:Athlon|1:frc:1200|1:socket:|1:state:На складе|1:idpc:";

QByteArray withHeader(const QStringList& header, const QStringList& rows) {
    return dataBytes(header + rows);
}

// A list of rows on a query, as the user and connection windows show them.
struct QueryList {
    db::Transaction tx;
    db::RowSet rows;
    QueryList(db::Database& database, const QString& sql) : tx(database), rows(tx, sql) { rows.open(); }
};

// Users are joined to their group through TypeA and sorted by name. PASSWORDA is not selected,
// which is what the password check in usersAndConnections depends on.
const QString usersSql = "Select AuthInfo.ID, AuthInfo.Name, AuthInfo.FullName, AuthInfo.TypeA, AuthInfo.Description,"
                         " UsGroup.NameGr from AuthInfo,UsGROUP where typea=UsGROUP.id ORDER BY Name";
// Sorted by user name, then date, then group, so ADMIN prints before PETROV.
const QString connectionsSql = "Select * from GR_Aut,UsGroup where ID_GR=id ORDER BY AUTH_REC,Date_aut,id_gr";

} // namespace

class PrintTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void componentDataFile_data();
    void componentDataFile();
    void everyListPrintsColumnsOfItsRows_data();
    void everyListPrintsColumnsOfItsRows();
    void usersAndConnections_data();
    void usersAndConnections();
    void emptyUsersOrConnectionsRefused_data();
    void emptyUsersOrConnectionsRefused();
    void failures_data();
    void failures();
    void currentRowStays();
};

// Each row sets up one kind's table, optionally re-sorts the list, and gives the data file
// expected byte for byte: the header plus one line per row in list order.
void PrintTest::componentDataFile_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<int>("order"); // -1: as the list opens
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("rows");

    // Opened by model, Athlon comes before Pentium III; sorted by number (order 0) they swap.
    QTest::newRow("processors as opened: by model, NULL socket, no PC")
        << 1 << twoProcessors << -1 << "cpupic.rtf" << componentHeader("Процессор") << QStringList{athlon, pentium};
    QTest::newRow("processors in the order chosen: by number")
        << 1 << twoProcessors << 0 << "cpupic.rtf" << componentHeader("Процессор") << QStringList{pentium, athlon};
    // A stored line break goes in as a blank, so the row stays whole; "|1:"
    // goes in as it is and starts a field of its own.
    QTest::newRow("line break and field prefix inside values")
        << 1
        << QStringList{"insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS, ID_PC) values "
                       "(1, 'C-1', 'Celeron' || ascii_char(13) || ascii_char(10) || 'Mobile', 500, "
                       "2, 0)",
                       "insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS, ID_PC) values "
                       "(2, 'C-2', 'P4 |1:fake:x', null, null, 0)"}
        << -1 << "cpupic.rtf" << componentHeader("Процессор")
        << QStringList{"|1:idbg:C-1|1:model:Celeron Mobile|1:frc:500|1:socket:|1:state:"
                       "Неисправен|1:idpc:",
                       "|1:idbg:C-2|1:model:P4 |1:fake:x|1:frc:|1:socket:|1:state:|1:idpc:"};
    // The fixture's Russian locale gives 2.5 as "2,5". A whole 40 prints without a decimal part,
    // and a NULL power prints empty.
    QTest::newRow("speakers: decimal power with the workstation's comma")
        << 22
        << QStringList{"insert into SPSPEAKER (ID, IDBG, MODEL, POWER, TYPES, IDSTATUS) "
                       "values (1, 'S-1', 'Genius', 2.5, 'Активные', 1)",
                       "insert into SPSPEAKER (ID, IDBG, MODEL, POWER, TYPES, IDSTATUS) "
                       "values (2, 'S-2', 'Sven', 40, null, 1)",
                       "insert into SPSPEAKER (ID, IDBG, MODEL, POWER, TYPES, IDSTATUS) "
                       "values (3, 'S-3', 'Tesla', null, 'Пассивные', 1)"}
        << -1 << "speakpic.rtf" << componentHeader("Звуковые колонки")
        << QStringList{"|1:idbg:S-1|1:model:Genius|1:power:2,5|1:types:Активные|1:state:Исправен|1:idpc:",
                       "|1:idbg:S-2|1:model:Sven|1:power:40|1:types:|1:state:Исправен|1:idpc:",
                       "|1:idbg:S-3|1:model:Tesla|1:power:|1:types:Пассивные|1:state:Исправен|1:idpc:"};
    // 40.50 prints as "40,5": the trailing zero is dropped and the workstation's comma is used.
    QTest::newRow("hard disks: a numeric column as text")
        << 7
        << QStringList{"insert into SPHDISK (ID, IDBG, MODEL, SIZEH, IDINTERFHDD, IDSTATUS) "
                       "values (1, 'H-1', 'Seagate', 40.50, null, 1)"}
        << -1 << "HDiskpic.rtf" << componentHeader("Жесткий диск")
        << QStringList{"|1:idbg:H-1|1:model:Seagate|1:sizeh:40,5|1:interf:|1:state:Исправен|1:idpc:"};
    // IDTYPEMEM 2, IDSLOT 2 and IDSTATUS 3 resolve to the names SDRAM, PCI and "В ремонте" from
    // the fresh database's reference tables.
    QTest::newRow("video cards: integer and two references")
        << 4
        << QStringList{"insert into SPVIDEO (ID, IDBG, MODEL, SIZEMEM, IDTYPEMEM, IDSLOT, "
                       "IDSTATUS) "
                       "values (1, 'V-1', 'Riva TNT', 16, 2, 2, 3)"}
        << -1 << "videopic.rtf" << componentHeader("Видео карта")
        << QStringList{"|1:idbg:V-1|1:model:Riva TNT|1:sizem:16|1:typem:SDRAM|1:slot:PCI"
                       "|1:state:В ремонте|1:idpc:"};
    // Hubs print the housing's IDBGBOX where other kinds print the PC. IDBOX 0 and a NULL speed
    // print empty, and IDSPEED 2 prints 100. Hubs also get a header of their own rather than
    // componentHeader.
    QTest::newRow("hubs: housing instead of PC")
        << 27
        << QStringList{"insert into SPSWITCHBOX (ID, IDBGBOX, NMODUL) values (5, 'K-5', 4)",
                       "insert into SPSWITCH (ID, IDBG, MODEL, NPORT, IDSPEED, IDSTATUS, IDBOX) "
                       "values (1, 'M-1', '3Com', 24, 2, 1, 5)",
                       "insert into SPSWITCH (ID, IDBG, MODEL, NPORT, IDSPEED, IDSTATUS, IDBOX) "
                       "values (2, 'M-2', 'D-Link', null, null, 1, 0)"}
        << -1 << "switchpic.rtf"
        << listHeader("Отчёт по концентраторам: Концентратор", "Выборка концентраторов за 5 Марта 2004г.",
                      "Перечень концентраторов", "Концентратор")
        << QStringList{"|1:idbg:M-1|1:model:3Com|1:nport:24|1:speed:100|1:state:Исправен|1:idbgbox:K-5",
                       "|1:idbg:M-2|1:model:D-Link|1:nport:|1:speed:|1:state:Исправен|1:idbgbox:"};
    // The header alone, and the generator is started all the same.
    QTest::newRow("empty list") << 1 << QStringList{} << -1 << "cpupic.rtf" << componentHeader("Процессор")
                                << QStringList{};
}

// Expected: no message, the data file exactly as listed, and one launcher call naming the program,
// the data file, the kind's template and the settings' info file.
void PrintTest::componentDataFile() {
    QFETCH(int, kind);
    QFETCH(QStringList, setup);
    QFETCH(int, order);
    QFETCH(QString, templateName);
    QFETCH(QStringList, header);
    QFETCH(QStringList, rows);
    PrintFixture f;
    f.exec(setup);
    f.folder.addProgram();
    f.folder.addTemplate(templateName);
    catalogue::ComponentList list(f.services, *catalogue::findKind(kind));
    list.open(1, false);
    // A chosen order is applied after open(), so the print follows the order the user last picked.
    if (order >= 0) list.setSortOrder(order);

    list.print();

    QCOMPARE(f.dialogs.messages, QList<Message>{});
    QCOMPARE(f.folder.data(), withHeader(header, rows));
    QCOMPARE(f.launcher.calls(), QList<platform::RecordingLauncher::Call>{f.start(templateName)});
}

// One row per kind that allKinds() yields, named by its code and list class.
void PrintTest::everyListPrintsColumnsOfItsRows_data() {
    QTest::addColumn<int>("kind");
    for (const catalogue::ComponentKind& k : catalogue::allKinds())
        QTest::addRow("%d %s", k.code, qPrintable(k.listClass)) << k.code;
}

// A column a list does not have would print empty in every row.
void PrintTest::everyListPrintsColumnsOfItsRows() {
    // Even on an empty database the opened row set knows its columns, so each column the kind's
    // print definition names must be found among them.
    QFETCH(int, kind);
    PrintFixture f;
    const catalogue::ComponentKind& k = *catalogue::findKind(kind);
    const reporting::PrintDefinition* definition = reporting::printDefinition(k.listClass);
    QVERIFY(definition);
    catalogue::ComponentList list(f.services, k);
    list.open(1, false);
    QVERIFY(list.rows().isOpen());
    for (const reporting::PrintColumn& c : definition->columns)
        QVERIFY2(list.rows().columnIndex(c.column) >= 0, qPrintable(c.column));
}

// ADMIN already exists in a fresh database, and its group and description come from there. A NULL
// connection date prints empty; the other prints as dd.MM.yyyy hh:mm:ss in the workstation's
// format.
void PrintTest::usersAndConnections_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("users") << "TfmRegAdmin" << usersSql
                           << QStringList{"insert into AUTHINFO (ID, NAME, TYPEA, PASSWORDA, FULLNAME, DESCRIPTION) "
                                          "values (7, 'PETROV', 3, 'secret', 'Петров П.П.', null)"}
                           << "Администрирование"
                           << "regadmpic.rtf"
                           << listHeader("Отчёт по пользователям: Администрирование",
                                         "Перечень пользователей сервера на 5 Марта 2004г.", "Пользователи сервера",
                                         "Администрирование")
                           << QStringList{"|1:id:1|1:name:ADMIN|1:fullname:Администратор|1:namegr:Администратор"
                                          "|1:descrip:Учётная запись администратора",
                                          "|1:id:7|1:name:PETROV|1:fullname:Петров П.П.|1:namegr:Гость|1:descrip:"};
    QTest::newRow("connections: date and time of the workstation")
        << "TfmUsConnect" << connectionsSql
        << QStringList{"insert into GR_AUT (AUTH_REC, DATE_AUT, ID_GR) "
                       "values ('PETROV', '2004-03-05 09:08:07', 3)",
                       "insert into GR_AUT (AUTH_REC, DATE_AUT, ID_GR) values ('ADMIN', null, 1)"}
        << "Архив подключений"
        << "usconpic.rtf"
        << listHeader("Отчёт по подключениям к серверу: Архив подключений",
                      "Выборка подключений к серверу за 5 Марта 2004г.", "Перечень подключений к серверу",
                      "Архив подключений")
        << QStringList{"|1:namegr:Администратор|1:auth_rec:ADMIN|1:date_aut:",
                       "|1:namegr:Гость|1:auth_rec:PETROV|1:date_aut:05.03.2004 09:08:07"};
}

// The definition is looked up by window class name and given the query's rows directly, with no
// component list involved; printList returns true on success.
void PrintTest::usersAndConnections() {
    QFETCH(QString, window);
    QFETCH(QString, sql);
    QFETCH(QStringList, setup);
    QFETCH(QString, caption);
    QFETCH(QString, templateName);
    QFETCH(QStringList, header);
    QFETCH(QStringList, rows);
    PrintFixture f;
    f.exec(setup);
    f.folder.addProgram();
    f.folder.addTemplate(templateName);
    QueryList list(f.db.database, sql);

    QVERIFY(reporting::printList(f.context(), *reporting::printDefinition(window), {caption, &list.rows}));

    QCOMPARE(f.dialogs.messages, QList<Message>{});
    const QByteArray data = f.folder.data();
    QCOMPARE(data, withHeader(header, rows));
    QVERIFY2(!data.contains("secret"), "a password reached the data file");
    QCOMPARE(f.launcher.calls(), QList<platform::RecordingLauncher::Call>{f.start(templateName)});
}

void PrintTest::emptyUsersOrConnectionsRefused_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("clear");
    QTest::newRow("users") << "TfmRegAdmin" << usersSql << "delete from AUTHINFO";
    QTest::newRow("connections") << "TfmUsConnect" << connectionsSql << "delete from GR_AUT";
}

// With no rows, printList returns false, shows the information message, writes no data file and
// starts nothing.
void PrintTest::emptyUsersOrConnectionsRefused() {
    QFETCH(QString, window);
    QFETCH(QString, sql);
    QFETCH(QString, clear);
    PrintFixture f;
    f.exec(clear);
    f.folder.addProgram();
    // The program and template are present, so the refusal can only come from the empty list.
    f.folder.addTemplate(reporting::printDefinition(window)->templateName);
    QueryList list(f.db.database, sql);

    QVERIFY(!reporting::printList(f.context(), *reporting::printDefinition(window), {"Список", &list.rows}));

    QCOMPARE(f.dialogs.messages,
             QList<Message>{Message(app::mkInformation, "Внимание!", "Нет данных для вывода на печать")});
    QVERIFY(!QFile::exists(f.folder.dataFile()));
    QVERIFY(f.launcher.calls().isEmpty());
}

// The rows show the order of the checks. A missing program stops printing before any data file is
// written. A missing template is found after the new file is written and before any start. A
// failed start comes after both, so the file is written and the launcher was asked.
void PrintTest::failures_data() {
    QTest::addColumn<QString>("program"); // in the Report folder; empty: none
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<bool>("startSucceeds");
    QTest::addColumn<QString>("message"); // %1: the Report folder; empty: none
    QTest::addColumn<bool>("written");    // a new data file
    QTest::addColumn<bool>("asked");      // the launcher was asked to start it

    // The old data file stays as it was.
    QTest::newRow("report program missing")
        << "" << true << true << "В каталоге %1 не найденна программа Report.exe !" << false << false;
    // The new data file is left in the Report folder.
    QTest::newRow("template missing") << "Report" << false << true << "Не найден шаблот отчёта %1cpupic.rtf" << true
                                      << false;
    QTest::newRow("program does not start")
        << "Report" << true << false << "Не найден редактор Microsoft Word 97\\2k" << true << true;
    // A program named Report is found in the first two rows with a template present, although the
    // settings name Report.exe; this row shows that a file named exactly Report.exe is found too.
    QTest::newRow("settings name Report.exe, the folder holds it as named")
        << "Report.exe" << true << true << "" << true << true;
}

void PrintTest::failures() {
    QFETCH(QString, program);
    QFETCH(bool, withTemplate);
    QFETCH(bool, startSucceeds);
    QFETCH(QString, message);
    QFETCH(bool, written);
    QFETCH(bool, asked);
    PrintFixture f;
    f.exec(twoProcessors);
    if (!program.isEmpty()) f.folder.addProgram(program);
    if (withTemplate) f.folder.addTemplate("cpupic.rtf");
    // Every start the launcher is asked for now fails, whatever program it names.
    if (!startSucceeds) f.launcher.startSucceeds = [](const QString&) { return false; };
    // An "old" file is put in place first, so the check below can tell whether a new data file
    // replaced it.
    writeFile(f.folder.dataFile(), "old");
    catalogue::ComponentList list(f.services, *catalogue::findKind(1));
    list.open(1, false);

    list.print();

    // The Report folder path ends in a slash, so "%1cpupic.rtf" becomes the template's full path.
    const QString text = message.contains("%1") ? message.arg(f.folder.report()) : message;
    const QList<Message> expected =
        text.isEmpty() ? QList<Message>{} : QList<Message>{Message(app::mkError, "Ошибка", text)};
    QCOMPARE(f.dialogs.messages, expected);
    // When a new file is written it is the normal processor print, opened by model: Athlon first,
    // then Pentium III.
    QCOMPARE(f.folder.data(),
             written ? withHeader(componentHeader("Процессор"), {athlon, pentium}) : QByteArray("old"));
    QCOMPARE(f.launcher.calls().size(), asked ? 1 : 0);
}

// The grid shows the same row afterwards, also when the rows beyond the
// first page had not been fetched before printing; those are printed
// without being fetched into the grid.
void PrintTest::currentRowStays() {
    // Models M1..M5 sort the same as numbers, so row 1 is ID 2. Only two of the five rows are
    // fetched before printing, yet all five must be printed; afterwards the current row, its key
    // and the fetched count must be what they were before.
    PrintFixture f;
    for (int i = 1; i <= 5; ++i)
        f.exec(QString("insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS) values (%1, 'C-%1', "
                       "'M%1', %1, 1)")
                   .arg(i));
    f.folder.addProgram();
    f.folder.addTemplate("cpupic.rtf");
    catalogue::ComponentList list(f.services, *catalogue::findKind(1));
    // Set before open() so that the first fetch takes only two rows.
    list.rows().setPageSize(2);
    list.open(1, false);
    list.setCurrentRow(1);
    QCOMPARE(list.rows().fetchedCount(), 2);
    int focused = 0;
    QList<bool> busy;
    // The lambdas capture locals by reference, which is sound here because the list, and with it
    // the connections, lives only within this function.
    connect(&list, &core::ListPresenter::focusGrid, [&] { ++focused; });
    connect(&list, &core::ListPresenter::busy, [&](bool on) { busy << on; });

    list.print();

    QCOMPARE(list.currentRow(), 1);
    QCOMPARE(list.currentKey(), 2);
    QCOMPARE(list.rows().current(), 1);
    QCOMPARE(f.folder.data().count("|1:idbg:"), 5);
    // All of them printed, and the grid keeps no more rows than it had.
    QCOMPARE(list.rows().fetchedCount(), 2);
    // Busy is signalled exactly once on and once off around the print, and the grid gets focus
    // back exactly once.
    QCOMPARE(busy, (QList<bool>{true, false}));
    QCOMPARE(focused, 1);
}

QTEST_GUILESS_MAIN(PrintTest)
#include "tst_print.moc"
