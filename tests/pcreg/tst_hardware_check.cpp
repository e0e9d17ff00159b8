// The comparison of a PC's composition with what a hardware file found:
// the matching itself, then the decisions carried through the composition
// editor's save (or its Cancel) on the embedded database.

#include "HardwareCheckFixture.h"

#include "catalogue/Archive.h"
#include "catalogue/ComponentEdit.h"
#include "dbtool/HardwareCompare.h"
#include "pcreg/HardwareCheck.h"
#include "pcreg/PcList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QLocale>
#include <QTest>

using namespace composition_test;
using pcreg::CheckRow;
using pcreg::HardwareCheck;
using pcreg::RegisterPart;
using Status = CheckRow::Status;

// These declarations let whole lists of parts serve as data-driven columns through addColumn and
// QFETCH.
Q_DECLARE_METATYPE(QList<RegisterPart>)
Q_DECLARE_METATYPE(QList<hardware::Item>)

namespace {

// A row as "kind status register-id machine-model", for comparing in tables.
QStringList described(const QList<CheckRow>& rows) {
    // Each row becomes "kind status id model": for example a register-only disk with id 21 reads
    // "7 reg 21 -".
    QStringList out;
    for (const CheckRow& r : rows) {
        // Same prints "same" and OnlyRegister prints "reg"; every other status prints "pc".
        const char* status = r.status == Status::Same ? "same" : r.status == Status::OnlyRegister ? "reg" : "pc";
        // A side a row lacks prints "-": no register part for the id, no machine item for the
        // model.
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(r.kind)
                   .arg(QLatin1String(status))
                   .arg(r.registered ? QString::number(r.registered->id) : QStringLiteral("-"))
                   .arg(r.machine ? r.machine->model : QStringLiteral("-"));
    }
    // Comparing these strings rather than rows keeps failure messages readable and ignores the
    // fields not printed.
    return out;
}

} // namespace

class HardwareCheckTest : public QObject {
    Q_OBJECT
private slots:
    // The dates expected below, such as 05.03.2004, are in the day.month.year form this locale
    // gives.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void sameModel_data();
    void sameModel();
    void matching_data();
    void matching();
    void nextInSeries_data();
    void nextInSeries();
    void decisionsAreSavedAsOneUnit();
    void cancelDropsEverything();
    void failedSaveLeavesNoNewComponent();
    void lastFileCanBeComparedAgain();
    void newComponentFitsTheCatalogue();
    void folderComparedWithTheRegister();
};

// Rows show what sameModel tolerates, namely trademark marks, clock speeds, extra spaces, case and
// a shorter name inside a longer one, and what it rejects: another model number, a name of noise
// only, or two empty names.
void HardwareCheckTest::sameModel_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("marks and clock") << "Intel Core 2 Duo E8400"
                                     << "Intel(R) Core(TM)2 Duo CPU     E8400  @ 3.00GHz" << true;
    QTest::newRow("case and punctuation") << "ST3160815AS"
                                          << "st3160815as" << true;
    QTest::newRow("shorter within longer") << "Kingston KVR16N11/4"
                                           << "Kingston KVR16N11/4 DDR3 1600" << true;
    QTest::newRow("other model") << "Intel Core 2 Duo E8400"
                                 << "Intel Core 2 Duo E8500" << false;
    QTest::newRow("nothing but noise") << "CPU"
                                       << "Intel CPU E8400" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("cyrillic") << "Модуль ОЗУ 2Г"
                              << "модуль озу 2г" << true;
}

// Each pair is checked both ways, so the relation must not depend on argument order.
void HardwareCheckTest::sameModel() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(pcreg::sameModel(a, b), same);
    QCOMPARE(pcreg::sameModel(b, a), same);
}

// Register parts start with kind and id, the two values described() prints; machine items start
// with kind and model.
void HardwareCheckTest::matching_data() {
    QTest::addColumn<QList<RegisterPart>>("registered");
    QTest::addColumn<QList<hardware::Item>>("machine");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("nothing on either side") << QList<RegisterPart>{} << QList<hardware::Item>{} << QStringList{};
    // The machine lists the serials in reverse, yet AAA pairs with 11 and BBB with 12: serials
    // decide before the equal models do, and rows follow register order.
    QTest::newRow("serial wins over an equal model")
        << QList<RegisterPart>{{5, 11, "M1", "DDR2 2G", "2048", "AAA"}, {5, 12, "M2", "DDR2 2G", "2048", "BBB"}}
        << QList<hardware::Item>{{5, "DDR2 2G", "2048", "BBB"}, {5, "DDR2 2G", "2048", "AAA"}}
        << QStringList{"5 same 11 DDR2 2G", "5 same 12 DDR2 2G"};
    // Equal models with different serials stay apart, giving one register-only row followed by one
    // machine-only row of the same kind.
    QTest::newRow("two serials that differ are two parts")
        << QList<RegisterPart>{{7, 21, "H1", "ST3160815AS", "160", "5RX1"}}
        << QList<hardware::Item>{{7, "ST3160815AS", "160", "9ZZ9"}} << QStringList{"7 reg 21 -", "7 pc - ST3160815AS"};
    // With no serial in the register the model decides, and sameModel ignores the marks and the
    // clock; the row shows the machine's model.
    QTest::newRow("model without serial in the register")
        << QList<RegisterPart>{{1, 31, "C1", "Intel Core 2 Duo E8400", "3000", ""}}
        << QList<hardware::Item>{{1, "Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz", "2992", "X1"}}
        << QStringList{"1 same 31 Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz"};
    // Equal models with different sizes do not pair.
    QTest::newRow("same model, other size")
        << QList<RegisterPart>{{5, 41, "M1", "Kingston", "1024", ""}}
        << QList<hardware::Item>{{5, "Kingston", "4096", ""}} << QStringList{"5 reg 41 -", "5 pc - Kingston"};
    // Rows are sorted by kind (1, 2, 7, 8), and the WD5000 of kind 7 does not pair with the WD5000
    // of kind 8.
    QTest::newRow("kinds in their order, never across")
        << QList<RegisterPart>{{7, 51, "H", "WD5000", "500", ""}, {1, 52, "C", "E8400", "", ""}}
        << QList<hardware::Item>{{8, "WD5000", "", ""}, {1, "E8400", "", ""}, {2, "HP 3031h", "", ""}}
        << QStringList{"1 same 52 E8400", "2 pc - HP 3031h", "7 reg 51 -", "8 pc - WD5000"};
    // One register module pairs with only one of the two identical machine modules; the second
    // becomes a machine-only row.
    QTest::newRow("a module more in the machine")
        << QList<RegisterPart>{{5, 61, "M", "Samsung M378", "4096", ""}}
        << QList<hardware::Item>{{5, "Samsung M378", "4096", ""}, {5, "Samsung M378", "4096", ""}}
        << QStringList{"5 same 61 Samsung M378", "5 pc - Samsung M378"};
}

void HardwareCheckTest::matching() {
    QFETCH(QList<RegisterPart>, registered);
    QFETCH(QList<hardware::Item>, machine);
    QFETCH(QStringList, rows);
    QCOMPARE(described(pcreg::matchParts(registered, machine)), rows);
}

// Trailing digits are incremented keeping their width (0099 to 0100) and widen only on carry; with
// no trailing digits "1" is appended, even after inner digits.
void HardwareCheckTest::nextInSeries_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("next");
    QTest::newRow("keeps the width") << "CPU-0099"
                                     << "CPU-0100";
    QTest::newRow("grows when it must") << "99"
                                        << "100";
    QTest::newRow("no digits") << "СКЛАД"
                               << "СКЛАД1";
    QTest::newRow("digits inside only") << "A9Z"
                                        << "A9Z1";
    // Twenty nines exceed any 64-bit integer, so the increment must work on the digits as text.
    QTest::newRow("longer than any integer") << "N99999999999999999999"
                                             << "N100000000000000000000";
}

void HardwareCheckTest::nextInSeries() {
    QFETCH(QString, number);
    QFETCH(QString, next);
    QCOMPARE(pcreg::nextInSeries(number), next);
}

void HardwareCheckTest::decisionsAreSavedAsOneUnit() {
    HardwareCheckFixture f;
    // The fixture forms its PC on construction; a zero id would make the rest meaningless.
    QVERIFY(f.pc > 0);
    const int networkBefore = f.db.count("SPNET");
    CompositionEdit edit(f.services, f.tx);
    QCOMPARE(edit.openExisting(f.pc, {}), int(CompositionEdit::resultOk));
    HardwareCheck check(f.services, f.tx, edit);
    // The file name passed here is what the save later records for the PC.
    QVERIFY(check.open(HardwareCheckFixture::machine(), "pc-7.json"));
    QCOMPARE(described(check.rows()),
             (QStringList{"1 same " + QString::number(f.cpu) + " Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz",
                          "5 same " + QString::number(f.memoryKept) + " Hynix DDR2 2G",
                          "5 reg " + QString::number(f.memoryGone) + " -", "7 reg " + QString::number(f.disk) + " -",
                          "7 pc - Seagate ST3160815AS", "8 pc - Intel 82567LM-3 Gigabit"}));

    // The free disk like the machine's is offered first.
    const int diskRow = f.row(check, 7, Status::OnlyMachine);
    // The candidates for the machine-only disk come from free register parts, the one most like
    // the machine's first.
    const QList<RegisterPart> offered = check.candidates(diskRow);
    QVERIFY(offered.size() >= 2);
    QCOMPARE(offered.first().id, f.freeDisk);
    // Linking a candidate makes the free disk stand for the machine's disk; the two takeOut calls
    // drop the unmatched module and the registered disk.
    check.link(diskRow, offered.first());
    check.takeOut(f.row(check, 5, Status::OnlyRegister));
    check.takeOut(f.row(check, 7, Status::OnlyRegister));
    const int netRow = f.row(check, 8, Status::OnlyMachine);
    // create picks a new number for the network card at once, which is read back below to find the
    // written row.
    check.create(netRow);
    const QString newNumber = check.rows()[netRow].chosen.idbg;
    QVERIFY(!newNumber.isEmpty());
    // apply hands every decision to the composition editor; the database is touched only by the
    // editor's save.
    check.apply();

    // Nothing is written before Save.
    QCOMPARE(f.db.count("SPNET"), networkBefore);
    QCOMPARE(f.db.count("PC_COMPONENT_SERIAL"), 0);
    QVERIFY(edit.isEditing());
    // Only the kept module remains in the Memory field after apply.
    QCOMPARE(edit.fieldText(Memory), QStringLiteral("RAM-0001;"));
    // One save writes links, removals, the new card, serials, archive rows and the check record
    // together.
    edit.save();
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.last().text));

    // Parts taken out are left with owner 0, while the linked free disk now belongs to the PC.
    QCOMPARE(f.idPc(Memory, f.memoryGone), 0);
    QCOMPARE(f.idPc(Disk, f.disk), 0);
    QCOMPARE(f.idPc(Disk, f.freeDisk), f.pc);
    // The new card is written with the PC as owner, the number chosen at create and the machine's
    // model.
    QCOMPARE(f.db.count("SPNET", QStringLiteral("ID_PC = %1 and IDBG = '%2' and MODEL = 'Intel 82567LM-3 Gigabit'")
                                     .arg(f.pc)
                                     .arg(newNumber)),
             1);
    // The new card has its catalogue archive row; the PC's archive names it.
    QCOMPARE(f.archiveRows(QStringLiteral("IDARHIVPK = 0 and CODE = 12 and IDACTION = 1 and SID = '%1' and "
                                          "MODELINFO starting with 'Intel 82567LM-3 Gigabit'")
                               .arg(newNumber)),
             1);
    // The PC's newest archive header lists the new card's number among its rows.
    QVERIFY(f.rowsUnder(f.newestHeader(f.pc)).join('\n').contains(newNumber));
    // The serials of the processor, the module, the linked disk and the new card.
    QCOMPARE(f.db.count("PC_COMPONENT_SERIAL"), 4);
    // The linked disk takes the serial the machine reported, 5RX7.
    QCOMPARE(
        f.db.scalar(QStringLiteral("select SERIAL from PC_COMPONENT_SERIAL where KIND = 7 and ID = %1").arg(f.freeDisk))
            .toString(),
        QStringLiteral("5RX7"));
    // The check record keeps the file name given to open, which openLast relies on.
    QCOMPARE(
        f.db.scalar(QStringLiteral("select FILE_NAME from PC_HARDWARE_CHECK where PC_ID = %1").arg(f.pc)).toString(),
        QStringLiteral("pc-7.json"));

    // The component's editor shows the serial read.
    {
        // The component editor gets its own transaction and archive writer, apart from the
        // composition editor's.
        db::Transaction own(f.db.database);
        catalogue::ArchiveWriter archive(own, f.session, f.clock);
        catalogue::ComponentEdit disk(f.services, *catalogue::findKind(7), own, archive);
        QCOMPARE(disk.openChange(f.freeDisk, {}), 1);
        QCOMPARE(disk.serial(), QStringLiteral("5RX7"));
    }

    // A second comparison finds every part the same.
    HardwareCheck again(f.services, f.tx, edit);
    QVERIFY(again.open(HardwareCheckFixture::machine(), "pc-7.json"));
    for (const CheckRow& r : again.rows()) QCOMPARE(int(r.status), int(Status::Same));
}

void HardwareCheckTest::cancelDropsEverything() {
    HardwareCheckFixture f;
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(f.pc, {});
    // The two fields are concatenated so a single comparison after cancel covers both.
    const QString before = edit.fieldText(Memory) + edit.fieldText(Disk);
    HardwareCheck check(f.services, f.tx, edit);
    QVERIFY(check.open(HardwareCheckFixture::machine(), "pc-7.json"));
    check.create(f.row(check, 8, Status::OnlyMachine));
    check.takeOut(f.row(check, 5, Status::OnlyRegister));
    // apply puts the editor into editing; its changes are what cancel must then undo.
    check.apply();
    QVERIFY(edit.isEditing());
    // Cancel restores the fields and also forgets the new card that create made.
    edit.cancel();
    QCOMPARE(edit.fieldText(Memory) + edit.fieldText(Disk), before);
    QVERIFY(edit.newComponents().isEmpty());
    // A save right after cancel has nothing to write; the counts below prove nothing reached the
    // database, and the module still belongs to the PC.
    edit.save(); // nothing to save: nothing may be written
    QCOMPARE(f.db.count("SPNET"), 0);
    QCOMPARE(f.db.count("PC_COMPONENT_SERIAL"), 0);
    QCOMPARE(f.db.count("PC_HARDWARE_CHECK"), 0);
    QCOMPARE(f.idPc(Memory, f.memoryGone), f.pc);
}

// A component linked from the comparison that another workstation took
// meanwhile fails the save: the new component made in the same save is not
// left behind, and the editor keeps it for the next try.
void HardwareCheckTest::failedSaveLeavesNoNewComponent() {
    HardwareCheckFixture f;
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(f.pc, {});
    HardwareCheck check(f.services, f.tx, edit);
    QVERIFY(check.open(HardwareCheckFixture::machine(), "pc-7.json"));
    const int diskRow = f.row(check, 7, Status::OnlyMachine);
    check.link(diskRow, check.candidates(diskRow).first());
    check.create(f.row(check, 8, Status::OnlyMachine));
    check.apply();
    const int other = f.addPc("PC-8");
    // Giving the free disk to another PC stands for another workstation taking it between apply
    // and save.
    f.db.exec(QStringLiteral("update SPHDISK set ID_PC = %1 where ID = %2").arg(other).arg(f.freeDisk));
    // The save fails with a message and rolls back completely, so neither the new card nor any
    // serial remains.
    edit.save();
    QVERIFY(!f.dialogs.messages.isEmpty());
    QVERIFY(edit.isEditing());
    QCOMPARE(f.db.count("SPNET"), 0);
    QCOMPARE(f.db.count("PC_COMPONENT_SERIAL"), 0);
    // The editor stays in editing and still holds the new card, so the same save can be tried
    // again.
    QCOMPARE(edit.newComponents().size(), 1);

    // Given back, the same save goes through.
    f.db.exec(QStringLiteral("update SPHDISK set ID_PC = 0 where ID = %1").arg(f.freeDisk));
    f.dialogs.messages.clear();
    edit.save();
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.last().text));
    QCOMPARE(f.db.count("SPNET", QStringLiteral("ID_PC = %1").arg(f.pc)), 1);
}

void HardwareCheckTest::lastFileCanBeComparedAgain() {
    HardwareCheckFixture f;
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(f.pc, {});
    {
        HardwareCheck none(f.services, f.tx, edit);
        // A PC with no recorded check cannot reopen a last file; openLast fails with a message.
        QVERIFY(!none.openLast());
        QCOMPARE(f.dialogs.last().text, QStringLiteral("Этот компьютер ещё не сверялся с оборудованием."));
    }
    HardwareCheck check(f.services, f.tx, edit);
    QVERIFY(check.open(HardwareCheckFixture::machine(), "pc-7.json"));
    check.apply();
    // The save records the check's file name and day, which both the list and openLast read below.
    edit.save();
    // The PC list tells the day of the last comparison; a PC never compared shows none.
    const int other = f.addPc("PC-0");
    {
        pcreg::PcList list(f.services);
        list.open(2);
        app::RowSetModel& model = *list.model();
        // The check day column is the second to last of the list's columns.
        const int column = int(model.columns().size()) - 2; // before the day of the last stocktake
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), QStringLiteral("Сверка"));
        QStringList days;
        for (int r = 0; r < model.rowCount(); ++r) {
            const int id = list.rows().at(r).integer(u"ID");
            if (id == f.pc || id == other)
                days << model.index(r, 0).data().toString() + ' ' + model.index(r, column).data().toString();
        }
        // A PC with two memory modules appears on two rows, so duplicates are removed before
        // comparing.
        days.removeDuplicates(); // a PC with two memory modules is listed twice
        // The never-compared PC shows an empty day after its number.
        QCOMPARE(days, (QStringList{"PC-0 ", "PC-7 05.03.2004"}));
    }

    HardwareCheck again(f.services, f.tx, edit);
    // openLast reopens the recorded file and rebuilds the same rows as the first comparison.
    QVERIFY(again.openLast());
    QCOMPARE(again.fileName(), QStringLiteral("pc-7.json"));
    QCOMPARE(again.lastChecked(), QStringLiteral("05.03.2004"));
    QCOMPARE(described(again.rows()), described(check.rows()));
    QCOMPARE(again.rows().size(), check.rows().size());
}

// A model the catalogue's Windows-1251 column cannot hold as it is, and
// longer than it: what it cannot hold becomes "_", the rest is cut.
void HardwareCheckTest::newComponentFitsTheCatalogue() {
    HardwareCheckFixture f;
    CompositionEdit edit(f.services, f.tx);
    edit.openExisting(f.pc, {});
    HardwareCheck check(f.services, f.tx, edit);
    // The model has two characters outside Windows-1251, a tab and 120 x's, 132 characters in all.
    const QString model = QString::fromUtf8("网卡 Realtek™\t") + QString(120, u'x');
    // A description with one machine item, a network card, and no register counterpart.
    QVERIFY(check.open({.format = "lshw", .host = {}, .taken = {}, .items = {{8, model, "", ""}}}, "x.json"));
    const int row = f.row(check, 8, Status::OnlyMachine);
    check.create(row);
    // Each unencodable character becomes "_" while ™ is kept, giving "__ Realtek™_" of 12
    // characters; 88 x's follow, cutting the model to 100.
    QCOMPARE(check.rows()[row].chosen.model, QStringLiteral("__ Realtek™_") + QString(88, u'x'));
}

namespace {

QString hardwareFile(const QString& name) {
    // Test files live under the folder the HARDWARE_DATA macro names.
    return QStringLiteral(HARDWARE_DATA "/") + name;
}

// The field of the composition editor that holds a kind.
int fieldOf(int kind) {
    for (const pcreg::CompositionKind& k : pcreg::compositionKinds())
        if (k.componentKind == kind) return k.field;
    return 0;
}

} // namespace

// A folder of real files: one whose PC holds just what it found, one whose
// PC lacks its disk and has a module more, one found by its board's serial,
// one for no PC and one that is no description. Nothing in the register moves.
void HardwareCheckTest::folderComparedWithTheRegister() {
    // Real hardware files are compared with PCs formed through the editor; the command must only
    // read the register.
    CompositionFixture f;
    const QString source = hardwareFile(QStringLiteral("01-hp-compaq-dc7900-sff.json"));
    QString error;
    const std::optional<hardware::Description> hp = hardware::readFile(source, &error);
    QVERIFY2(hp, qPrintable(error));
    // PC-9 can be found only by this board serial, so the file must carry one.
    QVERIFY(!hp->boardSerial().isEmpty());

    // PC numbers as the editor would make them, with the parts the file names.
    const auto formFromFile = [&](const QString& number, bool withDisk, bool extraModule) {
        CompositionEdit edit(f.services, f.tx);
        edit.openNew({});
        edit.setNumber(number);
        edit.setPcType(officeType);
        int n = 0;
        for (const hardware::Item& item : hp->items) {
            // PC-8 is formed without its disk, so its file shows a disk only in the machine.
            if (item.kind == hardware::HardDisk && !withDisk) continue;
            const int field = fieldOf(item.kind);
            const QString size = pcreg::hardwareSizeColumn(item.kind);
            const QString idbg = number + QStringLiteral("-%1").arg(++n);
            const int id = f.addComponent(field, idbg, item.model, size, size.isEmpty() ? QString() : item.size);
            f.willPick(id, idbg);
            edit.add(field);
        }
        // The extra memory module gives PC-8 a part only in the register.
        if (extraModule) f.addThrough(edit, Memory, number + QStringLiteral("-M"));
        edit.save();
        return edit.pcId();
    };
    QVERIFY(formFromFile(QStringLiteral("PC-7"), true, false) > 0);
    QVERIFY(formFromFile(QStringLiteral("PC-8"), false, true) > 0);
    const int ninth = formFromFile(QStringLiteral("PC-9"), true, false);
    // The board of PC-9 has the serial the file names, from an earlier comparison.
    f.db.exec(QStringLiteral("insert into PC_COMPONENT_SERIAL (KIND, ID, SERIAL) select 2, ID, '%1' from SPMB "
                             "where ID_PC = %2")
                  .arg(hp->boardSerial())
                  .arg(ninth));

    QTemporaryDir folder;
    // The date suffix and the lowercase name still lead to PC-7 and PC-8; the host name and the
    // garbage file do not name a PC.
    QVERIFY(QFile::copy(source, folder.filePath(QStringLiteral("PC-7_2026-12-13.json"))));
    QVERIFY(QFile::copy(source, folder.filePath(QStringLiteral("pc-8.json"))));
    QVERIFY(QFile::copy(source, folder.filePath(QStringLiteral("workshop-host.json"))));
    QVERIFY(QFile::copy(hardwareFile(QStringLiteral("11-garbage.bin")), folder.filePath(QStringLiteral("z.bin"))));
    const int serialsBefore = f.db.count(QStringLiteral("PC_COMPONENT_SERIAL"));
    const int archiveBefore = f.archiveRows();

    QString report;
    QTextStream out(&report);
    // The report has one line per file, the differences of a differing file indented beneath it,
    // and a summary at the end.
    const dbtool::HardwareComparison result = dbtool::compareHardware(f.db.database, folder.path(), out);
    QCOMPARE(result.files, 4);
    QCOMPARE(result.matching, 2);
    QCOMPARE(result.differing, 1);
    // The garbage file that could not be read is counted with the unmatched ones.
    QCOMPARE(result.unmatched, 1);
    QVERIFY(!result.allMatch());
    const QStringList lines = report.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("PC-7_2026-12-13.json: PC PC-7: matches"));
    // PC-8's two differences are its extra module and its missing disk.
    QCOMPARE(lines.value(1), QStringLiteral("pc-8.json: PC PC-8: 2 differences"));
    QVERIFY2(lines.value(2).startsWith(QStringLiteral("  only in the register:\t5\tPC-8-M\t")), qPrintable(report));
    QVERIFY2(lines.value(3).startsWith(QStringLiteral("  only in the machine:\t7\t")), qPrintable(report));
    QCOMPARE(lines.value(4), QStringLiteral("workshop-host.json: PC PC-9: matches"));
    QVERIFY(lines.value(5).startsWith(QStringLiteral("z.bin: not read: ")));
    QCOMPARE(lines.value(6), QStringLiteral("4 files: 2 match, 1 differ, 1 not matched to a PC or not read."));
    // Nothing changed.
    QCOMPARE(f.db.count(QStringLiteral("PC_COMPONENT_SERIAL")), serialsBefore);
    QCOMPARE(f.archiveRows(), archiveBefore);

    // A folder where every file matches.
    QTemporaryDir good;
    QVERIFY(QFile::copy(source, good.filePath(QStringLiteral("PC-7.json"))));
    QString quiet;
    QTextStream quietOut(&quiet);
    // allMatch holds once every file in the folder matches its PC.
    QVERIFY(dbtool::compareHardware(f.db.database, good.path(), quietOut).allMatch());
}

// No widgets are shown here, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(HardwareCheckTest)
#include "tst_hardware_check.moc"
