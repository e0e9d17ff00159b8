// The composition archive writer and the readers of a PC's current snapshot,
// on the embedded database.

#include "CompositionFixture.h"

#include <QLocale>
#include <QTest>

using namespace composition_test;
using namespace pcreg;

namespace {

// Reference rows the descriptions name, under keys of their own.
void addReferences(CompositionFixture& f) {
    // Every reference column in the data rows below passes 901, so one row per reference table is
    // enough for each kind's description to name its value, for example socket 901 prints as
    // [370].
    const QStringList rows{
        "insert into SPCPUSOCKET (IDSOC, SOCKET) values (901, '370')",
        "insert into SPMBCHIP (IDMBCHIP, MBCHIP) values (901, 'i815')",
        "insert into SPMBPOWER (IDPWR, MBPOWER) values (901, 'ATX')",
        "insert into SPTYPEMEM (IDMEMTYPE, MEMTYPE) values (901, 'SDRAM')",
        "insert into SPFRCMEM (IDMEMFRC, MEMFRC) values (901, 'PC133')",
        "insert into SPSLOT (IDSLOT, SLOT) values (901, 'PCI')",
        "insert into SPINTERFHDD (IDINTERF, INTERF) values (901, 'IDE')",
        "insert into SPNETSPEED (IDSPEED, SPEED) values (901, '100')",
        "insert into SPNETCONN (IDCONNECT, \"CONNECT\") values (901, 'RJ-45')",
        "insert into SPCDTYPE (IDTYPES, TYPES) values (901, 'CD-ROM')",
        "insert into SPPORT (IDPORTS, PORTS) values (901, 'PS/2')",
        "insert into SPTYPEMODEM (IDTYPEMODEM, TYPEMODEM) values (901, 'Внешний')",
        "insert into SPTYPEPRINTER (IDTYPEPR, TYPEPR) values (901, 'Лазерный')",
        "insert into SPTYPESCANER (IDTYPESC, TYPESC) values (901, 'Планшетный')",
    };
    // Each insert runs as its own statement; a failing one is not checked here and would show up
    // later as a mismatched description.
    for (const QString& sql : rows) f.db.exec(sql);
}

// Builds the save of a PC being created: action 4 on the header, with nothing current and nothing
// removed, so each test only fills the kind slots it needs at index kind number minus one.
CompositionSave newPcSave(int pc, const QString& number) {
    return {.pcId = pc, .number = number, .pcType = officeType, .isNew = true, .current = {}, .removed = {}};
}

// Writes a composition in one committed unit, as the editor does.
int write(CompositionFixture& f, const CompositionSave& save) {
    // Commit only follows a successful write, so a throwing writer leaves this unit uncommitted
    // and the exception reaches the test.
    db::Transaction tx(f.db.database);
    const int header = writeCompositionArchive(f.services, tx, save);
    tx.commit();
    return header;
}

} // namespace

class CompositionArchiveTest : public QObject {
    Q_OBJECT
private slots:
    // The descriptions format numbers in the default locale, so setting Russian once before all
    // tests is what makes 40.5 print as "40,5Gb" and 2.5 as "2,5Вт." below.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Each row of the _data table runs the test body once, with one component of one kind.
    void modelInfoOfEveryKind_data();
    void modelInfoOfEveryKind();
    void kindsComeInTheirOrder();
    void newPcWithoutComponentsWritesTheHeaderOnly();
    void removalRowsCopyTheLastSnapshot();
    void currentSnapshotIgnoresOtherEvents();
    void snapshotReaderSplitsAndNamesRows();
    void endOfPcCopiesInnerPartsOnly_data();
    void endOfPcCopiesInnerPartsOnly();
    void headerKeyLeavesTheSharedTransactionClosed();
    void failedHeaderIsReportedOnce();
};

void CompositionArchiveTest::modelInfoOfEveryKind_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("values");
    // The test splits this at the first blank, so the model text may itself contain blanks, as "HP
    // 1100" does.
    QTest::addColumn<QString>("expected"); // "CODE MODELINFO"

    // Kind 1 has archive code 3; the frequency 1200 and socket 901 give "Celeron 1200 Мгц [370]".
    QTest::newRow("processor") << 1 << "Celeron"
                               << "FRC, IDSOCKET"
                               << "1200, 901"
                               << "3 Celeron 1200 Мгц [370]";
    QTest::newRow("motherboard") << 2 << "P3V4X"
                                 << "IDCHIP, IDPOWER"
                                 << "901, 901"
                                 << "2 P3V4X Чип:i815 Питание:ATX";
    QTest::newRow("cross board") << 3 << "KR-1"
                                 << ""
                                 << ""
                                 << "35 KR-1";
    QTest::newRow("floppy drive") << 4 << "TEAC"
                                  << ""
                                  << ""
                                  << "6 TEAC";
    QTest::newRow("video card") << 5 << "GF2"
                                << "SIZEMEM, IDTYPEMEM, IDSLOT"
                                << "32, 901, 901"
                                << "13 GF2 32Mb SDRAM [PCI]";
    // SIZEMEM 256 is stored but does not appear in the text; only the type and the frequency do.
    QTest::newRow("memory (no size)") << 6 << "DIMM"
                                      << "SIZEMEM, IDTYPEMEM, IDFRCMEM"
                                      << "256, 901, 901"
                                      << "4 DIMM SDRAM [PC133]";
    QTest::newRow("monitor") << 7 << "Samsung"
                             << "DGNL"
                             << "17"
                             << "100 Samsung [Диагональ:17]";
    // 40.5 keeps its fraction with a comma, while the next row's whole 40 prints without any
    // decimals.
    QTest::newRow("hard disk, decimals") << 8 << "ST340"
                                         << "SIZEH, IDINTERFHDD"
                                         << "40.5, 901"
                                         << "5 ST340 40,5Gb [IDE]";
    QTest::newRow("hard disk, whole") << 8 << "ST340"
                                      << "SIZEH, IDINTERFHDD"
                                      << "40, 901"
                                      << "5 ST340 40Gb [IDE]";
    // Latin M, no connector, two blanks before the slot.
    QTest::newRow("network card") << 9 << "RTL8139"
                                  << "IDSPEED, IDSLOT, IDCONNECT"
                                  << "901, 901, 901"
                                  << "12 RTL8139 100Mб/с  [PCI]";
    QTest::newRow("sound card") << 10 << "SB128"
                                << "IDSLOT"
                                << "901"
                                << "18 SB128 [PCI]";
    QTest::newRow("CD drive") << 11 << "ASUS"
                              << "SPEED, IDTYPES"
                              << "52, 901"
                              << "15 ASUS 52x [CD-ROM]";
    QTest::newRow("mouse") << 12 << "Logitech"
                           << "BUTTON, SCROL, IDPORTS"
                           << "3, 1, 901"
                           << "102 Logitech 3 Кн. 1 Скрол. [PS/2]";
    QTest::newRow("keyboard") << 13 << "BTC"
                              << "KEYS, IDPORTS"
                              << "104, 901"
                              << "101 BTC 104 Кн. [PS/2]";
    QTest::newRow("modem") << 14 << "Courier"
                           << "SPEED, IDTYPEMODEM"
                           << "56, 901"
                           << "16 Courier 56 Кб. [Внешний]";
    QTest::newRow("flash disk") << 15 << "Kingston"
                                << "IDSLOT"
                                << "901"
                                << "22 Kingston [PCI]";
    QTest::newRow("media converter") << 16 << "MC100"
                                     << "IDSPEED, IDTYPEMODEM"
                                     << "901, 901"
                                     << "11 MC100 100 [Внешний]";
    QTest::newRow("multi-card") << 17 << "Combo"
                                << "IDSLOT"
                                << "901"
                                << "34 Combo [PCI]";
    QTest::newRow("SCSI card") << 18 << "Adaptec"
                               << "SPEED"
                               << "160"
                               << "20 Adaptec [160]";
    QTest::newRow("Zip drive") << 19 << "Iomega"
                               << ""
                               << ""
                               << "103 Iomega";
    QTest::newRow("UPS") << 20 << "APC"
                         << "EMKOST"
                         << "600"
                         << "104 APC 600 VA";
    // TYPES is text, not a key, so its value is quoted here and printed as given.
    QTest::newRow("speakers") << 21 << "Genius"
                              << "POWER, TYPES"
                              << "2.5, 'Активные'"
                              << "105 Genius 2,5Вт. [Активные]";
    // The case shows the power reference and the voltage together in one bracket, separated by a
    // blank.
    QTest::newRow("PC case") << 22 << "InWin"
                             << "IDPWR, VOLTAGE"
                             << "901, 300"
                             << "1 InWin [ATX 300]";
    QTest::newRow("MG optic") << 23 << "Fujitsu"
                              << ""
                              << ""
                              << "106 Fujitsu";
    QTest::newRow("printer") << 24 << "HP 1100"
                             << "IDTYPEPR"
                             << "901"
                             << "107 HP 1100 [Лазерный]";
    QTest::newRow("scanner") << 25 << "Mustek"
                             << "IDTYPESC, IDPORTS"
                             << "901, 901"
                             << "108 Mustek [Планшетный,PS/2]";
    // Unlike the other bracketed kinds, no blank separates the port count from the slot bracket.
    QTest::newRow("COM-port card") << 26 << "COM4"
                                   << "NPORT, IDSLOT"
                                   << "4, 901"
                                   << "36 COM4 Портов:4[PCI]";
}

// Every row is written as a new PC, so the single archive row must carry action 4 after the text,
// and IDOLD must point back to the component it was copied from.
void CompositionArchiveTest::modelInfoOfEveryKind() {
    QFETCH(int, field);
    QFETCH(QString, model);
    QFETCH(QString, columns);
    QFETCH(QString, values);
    QFETCH(QString, expected);

    CompositionFixture f;
    addReferences(f);
    const int id = f.addComponent(field, "N-1", model, columns, values);
    CompositionSave save = newPcSave(7, "PC-7");
    // Kind numbers run from 1 to 26, so slot field - 1 is the kind's own place in the save.
    save.current[size_t(field - 1)] = {id};
    const int header = write(f, save);

    // For "3 Celeron 1200 Мгц [370]", code is "3" and text is "Celeron 1200 Мгц [370]"; the row is
    // expected as "3 N-1|Celeron 1200 Мгц [370]|4".
    const QString code = expected.section(' ', 0, 0);
    const QString text = expected.section(' ', 1);
    QCOMPARE(f.rowsUnder(header), QStringList{code + " N-1|" + text + "|4"});
    QCOMPARE(f.db.scalar(QStringLiteral("select IDOLD from ARHIVKPK where IDARHIVPK = %1").arg(header)).toInt(), id);
}

// Memory before video and hard disk before monitor in the snapshot; the
// removal rows keep the video card first but also put the disk first.
void CompositionArchiveTest::kindsComeInTheirOrder() {
    CompositionFixture f;
    // The kinds are listed out of the writer's order, so the expected order cannot simply come
    // from insertion.
    const QList<int> fields{Monitor, Disk, Video, Memory, Cpu};
    CompositionSave save = newPcSave(7, "PC-7");
    for (int no : fields) save.current[size_t(no - 1)] = {f.addComponent(no, QString::number(no))};
    const int first = write(f, save);
    const auto codesOf = [](const QStringList& rows) {
        QStringList codes;
        for (const QString& r : rows) codes << r.section(' ', 0, 0);
        return codes;
    };
    // Codes 3, 4, 13, 5 and 100 are processor, memory, video, disk and monitor, per the table
    // above.
    QCOMPARE(codesOf(f.rowsUnder(first)), (QStringList{"3", "4", "13", "5", "100"}));

    CompositionSave change = save;
    change.isNew = false;
    // Everything saved before becomes removed except the processor, which stays current.
    change.removed = save.current;
    change.current = {};
    change.current[Cpu - 1] = save.current[Cpu - 1];
    // Without this the processor would appear in both lists and add a fifth removal row.
    change.removed[Cpu - 1].clear();
    write(f, change);
    // Removal rows carry action 9 and are matched by action alone, since they hang under no
    // header.
    QCOMPARE(codesOf(f.rows("IDACTION = 9")), (QStringList{"13", "4", "5", "100"}));
}

void CompositionArchiveTest::newPcWithoutComponentsWritesTheHeaderOnly() {
    CompositionFixture f;
    // A key as large as 70000 shows that IDFIRST takes the PC id unchanged.
    const int header = write(f, newPcSave(70000, "PC-1"));
    QCOMPARE(f.headers(), 1);
    QCOMPARE(f.archiveRows(), 0);
    // Reads one column of the header row just written; the user name and the time come from the
    // fixture's services and clock.
    const auto h = [&](const QString& column) {
        return f.db.scalar(QStringLiteral("select %1 from ARHIVPK1 where ID = %2").arg(column).arg(header));
    };
    QCOMPARE(h("IDFIRST").toInt(), 70000);
    QCOMPARE(h("SID").toString(), QStringLiteral("PC-1"));
    QCOMPARE(h("IDACTION").toInt(), 4);
    QCOMPARE(h("IDPCTYPE").toInt(), officeType);
    QCOMPARE(h("USERNAME").toString(), QStringLiteral("ТЕСТ"));
    QCOMPARE(h("DATAIN").toDateTime(), f.clock.at);
}

// Taking out one of two modules: one row of action 9 under no header,
// copied from the module's row of the last snapshot (not from the module as
// it is now), then a snapshot of the other module alone.
void CompositionArchiveTest::removalRowsCopyTheLastSnapshot() {
    CompositionFixture f;
    const int a = f.addComponent(Memory, "A12", "DIMM-A");
    const int b = f.addComponent(Memory, "B7", "DIMM-B");
    CompositionSave save = newPcSave(7, "PC-7");
    save.current[Memory - 1] = {a, b};
    write(f, save);
    // The model is renamed and the status set to 3 after the first save, so the removal row's
    // "DIMM-A" and status 1 prove the row was copied from the archive and not from the component.
    f.db.exec(QStringLiteral("update SPMEMORY set MODEL = 'renamed', IDSTATUS = 3 where ID = %1").arg(a));

    save.isNew = false;
    save.current[Memory - 1] = {b};
    save.removed[Memory - 1] = {a};
    const int header = write(f, save);

    // "[]" with two blanks comes from a memory module with no type or frequency references.
    QCOMPARE(f.rows("IDACTION = 9"), QStringList{"4 A12|DIMM-A  []|9"});
    // Zero in IDARHIVPK is how a removal row shows that it belongs to no header.
    QCOMPARE(f.db.scalar("select IDARHIVPK from ARHIVKPK where IDACTION = 9").toInt(), 0);
    QCOMPARE(f.db.scalar("select IDOLD from ARHIVKPK where IDACTION = 9").toInt(), a);
    QCOMPARE(f.db.scalar("select IDSTATUS from ARHIVKPK where IDACTION = 9").toInt(), 1);
    // A save of an existing PC marks its snapshot rows with action 5, not 4.
    QCOMPARE(f.rowsUnder(header), QStringList{"4 B7|DIMM-B  []|5"});
    // The removal row comes before the header's own rows.
    QVERIFY(f.db.scalar("select ID from ARHIVKPK where IDACTION = 9").toInt() <
            f.db.scalar(QStringLiteral("select min(ID) from ARHIVKPK where IDARHIVPK = %1").arg(header)).toInt());
}

// A location change (7) or the end of a PC (6, 8) never becomes the
// snapshot; only the newest save of 4 or 5 does.
void CompositionArchiveTest::currentSnapshotIgnoresOtherEvents() {
    CompositionFixture f;
    db::Transaction tx(f.db.database);
    // With no history at all the header lookup gives 0 and the reader gives no rows.
    QCOMPARE(currentSnapshotHeader(tx, 7), 0);
    QVERIFY(readCurrentSnapshot(tx, 7).isEmpty());
    tx.commit();

    const int a = f.addComponent(Memory, "A12");
    const int b = f.addComponent(Memory, "B7");
    CompositionSave save = newPcSave(7, "PC-7");
    save.current[Memory - 1] = {a, b};
    const int formed = write(f, save);
    // The relocation header is written after the save and has a higher key, yet the lookup below
    // still returns the save.
    const int moved = writePcHeader(f.services, tx, {.pcId = 7, .number = "PC-7", .pcType = 1, .action = pcRelocated});
    tx.commit();
    QVERIFY(moved > formed);
    QCOMPARE(currentSnapshotHeader(tx, 7), formed);

    save.isNew = false;
    save.current[Memory - 1] = {b};
    save.removed[Memory - 1] = {a};
    // Taking out one module needs the last snapshot; had the relocation header been taken as the
    // snapshot, there would be no row to copy and no action-9 row.
    write(f, save);
    QCOMPARE(f.rows("IDACTION = 9").size(), 1);
}

void CompositionArchiveTest::snapshotReaderSplitsAndNamesRows() {
    CompositionFixture f;
    CompositionSave save = newPcSave(7, "PC-7");
    save.current[Monitor - 1] = {f.addComponent(Monitor, "MON")};
    save.current[Cpu - 1] = {f.addComponent(Cpu, "CPU")};
    save.current[Memory - 1] = {f.addComponent(Memory, "MEM")};
    const int header = write(f, save);

    db::Transaction tx(f.db.database);
    // Collects the serials of one part of the PC's current snapshot, in the reader's order.
    const auto sids = [&](SnapshotPart part) {
        QStringList out;
        for (const SnapshotRow& r : readCurrentSnapshot(tx, 7, part)) out << r.sid;
        return out;
    };
    // Ordered by the element's name: "Оперативная память" before "Процессор".
    QCOMPARE(sids(SnapshotPart::Inner), (QStringList{"MEM", "CPU"}));
    // The monitor is the only attached kind saved here; memory and processor count as inner, and
    // All returns all three.
    QCOMPARE(sids(SnapshotPart::Attached), QStringList{"MON"});
    QCOMPARE(sids(SnapshotPart::All).size(), 3);

    // The processor is last among the inner rows because of the name order asserted above.
    const SnapshotRow cpu = readCurrentSnapshot(tx, 7, SnapshotPart::Inner).last();
    QCOMPARE(cpu.element, QStringLiteral("Процессор"));
    QCOMPARE(cpu.numProc, 1);
    // The state name comes from the component's status; a freshly added component reads as
    // "Исправен" here.
    QCOMPARE(cpu.state, QStringLiteral("Исправен"));
    QCOMPARE(cpu.idArhivPk, header);
    QCOMPARE(cpu.idOld, save.current[Cpu - 1].first());
}

void CompositionArchiveTest::endOfPcCopiesInnerPartsOnly_data() {
    QTest::addColumn<int>("action");
    QTest::newRow("written off") << int(pcWrittenOff);
    QTest::newRow("disbanded") << int(pcDisbanded);
}

void CompositionArchiveTest::endOfPcCopiesInnerPartsOnly() {
    QFETCH(int, action);
    CompositionFixture f;

    // A PC whose composition was never saved ends with its header alone.
    db::Transaction tx(f.db.database);
    // PC 8 has no saved composition, so its end writes a header with nothing under it.
    const int bare = writePcEnd(f.services, tx, {.pcId = 8, .number = "PC-8", .pcType = 1, .action = action});
    tx.commit();
    QCOMPARE(f.rowsUnder(bare), QStringList());

    CompositionSave save = newPcSave(7, "PC-7");
    save.current[Cpu - 1] = {f.addComponent(Cpu, "CPU", "Celeron")};
    save.current[Monitor - 1] = {f.addComponent(Monitor, "MON")};
    write(f, save);
    // The clock moves a day on, so the copied rows must take the end's time, not the time of the
    // save.
    f.clock.at = f.clock.at.addDays(1);
    const int header = writePcEnd(f.services, tx, {.pcId = 7, .number = "PC-7", .pcType = 1, .action = action});
    tx.commit();

    // Only the processor is copied; the monitor, an attached kind, stays out. Its empty frequency
    // and socket give "Celeron  Мгц []".
    QCOMPARE(f.rowsUnder(header), QStringList{QStringLiteral("3 CPU|Celeron  Мгц []|%1").arg(action)});
    QCOMPARE(f.db.scalar(QStringLiteral("select IDACTION from ARHIVPK1 where ID = %1").arg(header)).toInt(), action);
    QCOMPARE(f.db.scalar(QStringLiteral("select DATAIN from ARHIVKPK where IDARHIVPK = %1").arg(header)).toDateTime(),
             f.clock.at);
}

// The header's key is drawn in the shared transaction, which no borrower
// may leave open, neither after a draw nor after a failed one.
void CompositionArchiveTest::headerKeyLeavesTheSharedTransactionClosed() {
    CompositionFixture f;
    db::Transaction tx(f.db.database);
    // Consecutive draws return consecutive keys, and neither draw leaves the alternate transaction
    // open.
    const int first = drawHeaderKey(f.services, tx);
    QVERIFY(!f.alternate.active());
    QCOMPARE(drawHeaderKey(f.services, tx), first + 1);
    // The caller's transaction stays inactive, so drawing a key starts nothing in it.
    QVERIFY(!tx.active()); // nothing of the caller's was started for it

    f.db.exec("create exception E_NO_KEYS 'no keys'");
    // Replacing the key procedure with one that always raises makes the next draw fail inside the
    // database.
    f.execRaw("alter procedure PR_GET_IDARHIVPK returns (NUM integer) as begin exception E_NO_KEYS; end");
    // The failure reaches the caller as db::DbError, and the alternate transaction is still closed
    // afterwards.
    QVERIFY_THROWS_EXCEPTION(db::DbError, drawHeaderKey(f.services, tx));
    QVERIFY(!f.alternate.active());
}

void CompositionArchiveTest::failedHeaderIsReportedOnce() {
    CompositionFixture f;
    // Inserting into the header table now fails, so the writer fails before any component row is
    // written.
    f.breakTable("ARHIVPK1", "insert");
    CompositionSave save = newPcSave(7, "PC-7");
    save.current[Cpu - 1] = {f.addComponent(Cpu, "CPU")};
    // A wait indicator is already open, as it is during an editor save, so the test can check that
    // the failure closes it.
    f.dialogs.BeginWait("   Ведётся сохранение данных...");
    db::Transaction tx(f.db.database);
    QVERIFY_THROWS_EXCEPTION(HeaderFailed, writeCompositionArchive(f.services, tx, save));
    // The caller rolls back after the exception; the message checks below must then still find
    // exactly one report.
    tx.rollback();

    QCOMPARE(f.dialogs.messages.size(), 1);
    // The writer reports the error itself under a fixed title and text, so a caller that also
    // reported it would show two messages.
    QCOMPARE(f.dialogs.last(), Message(app::mkError, "Ошибка", "Ошибка при формировании архива."));
    QVERIFY(!f.dialogs.wait.visible());
    // The wait log's last entry shows the indicator was ended, not just hidden.
    QCOMPARE(f.dialogs.waitLog.last(), QStringLiteral("end"));
}

// Runs the tests under a core application without a GUI; dialogs are recorded by the fixture
// rather than shown.
QTEST_GUILESS_MAIN(CompositionArchiveTest)
#include "tst_composition_archive.moc"
