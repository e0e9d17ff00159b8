// The hardware description readers: each fixture of data/ against the
// lines read off it by hand, the quirks of lshw and dmidecode, placeholders,
// pc-probe's merge of its three sources, the failures, and pcdb hardware.

#include "hardware/Hardware.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Joins the HARDWARE_DATA directory, fixed at build time, with a fixture name. Every fixture read
// below and every file handed to pcdb goes through this, so the error texts expected from pcdb
// carry the same full path.
QString data(const QString& name) {
    return QStringLiteral(HARDWARE_DATA) + u'/' + name;
}

// One expected line: kind, model, size, serial.
QString L(int kind, const QString& model, const QString& size = {}, const QString& serial = {}) {
    // Joins kind, model, size and serial with tabs, the layout of hardware::line. Empty defaults
    // still leave their tabs, so L(Processor, "X") gives "1\tX\t\t" with two trailing tabs. pcdb
    // prints the same layout plus a newline, as pcdbPrintsTheParts shows.
    return QString::number(kind) + u'\t' + model + u'\t' + size + u'\t' + serial;
}

// Renders the items in the order the reader stored them. The expected lists in the data functions
// therefore fix the order of the items as well as their content.
QStringList lines(const hardware::Description& d) {
    QStringList out;
    for (const hardware::Item& i : d.items) out << hardware::line(i);
    return out;
}

// Compares line by line, so a failure names the line that differs.
void compareLines(const QStringList& actual, const QStringList& expected) {
    // Checks the common prefix first, so the message names the first differing line with its
    // 1-based number. A missing or extra line is caught only by the size check after the loop. A
    // failed QVERIFY2 returns from this helper only; the calling slot goes on, but QtTest has
    // already marked it failed.
    for (qsizetype i = 0; i < qMin(actual.size(), expected.size()); ++i)
        QVERIFY2(actual[i] == expected[i],
                 qPrintable(QString("line %1:\n  got      %2\n  expected %3").arg(i + 1).arg(actual[i], expected[i])));
    // On a count mismatch, prints every actual line joined by newlines, so the whole output can be
    // read next to the expected list.
    QVERIFY2(actual.size() == expected.size(), qPrintable("got:\n" + actual.join('\n')));
}

// Wraps hardware::read so that a rejected input becomes the single line "error: " plus the reason.
// A row expecting items then fails in compareLines with the reason visible, instead of
// dereferencing an empty result. When error is given, it receives whatever read left in why, even
// on success.
QStringList read(const QByteArray& bytes, QString* error = nullptr) {
    QString why;
    const auto d = hardware::read(bytes, &why);
    if (error) *error = why;
    if (!d) return {u"error: "_qs + why};
    return lines(*d);
}

// A 128-byte EDID base block with a correct checksum. descriptors: tag and
// text for the descriptors at 72, 90 and 108 (54 is a detailed timing).
QByteArray edid(const char* code, quint16 product, quint32 number, const QList<QPair<int, QByteArray>>& descriptors) {
    // The block starts as 128 zero bytes, so every field not set below keeps the value zero,
    // including the timing data and byte 126.
    QByteArray e(128, '\0');
    // The fixed eight-byte EDID header; monitors_data zeroes byte 1 of it to check that a block
    // with a wrong header is dropped.
    const char header[] = {0, char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), 0};
    for (int i = 0; i < 8; ++i) e[i] = header[i];
    // Packs the three-letter maker code as EDID does: each letter minus 64 in five bits, first
    // letter highest, stored big-endian in bytes 8 and 9. For "DEL": 4<<10 | 5<<5 | 12 = 4096 +
    // 160 + 12 = 4268 = 0x10AC, so e[8] = 0x10 and e[9] = 0xAC. Only uppercase letters give values
    // in range.
    const int id = (code[0] - 64) << 10 | (code[1] - 64) << 5 | (code[2] - 64);
    e[8] = char(id >> 8);
    e[9] = char(id & 0xFF);
    // The product code is little-endian: 0xA0C4 puts 0xC4 in byte 10 and 0xA0 in byte 11. The
    // reader falls back to it as four hex digits when there is no name descriptor.
    e[10] = char(product & 0xFF);
    e[11] = char(product >> 8);
    // The numeric serial field in bytes 12 to 15 is little-endian too: 0x12345678 is stored as 78
    // 56 34 12. Rows pass 0 where this field should give no serial.
    for (int i = 0; i < 4; ++i) e[12 + i] = char((number >> (8 * i)) & 0xFF);
    // Bytes 18 and 19 are the EDID version and revision, here 1 and 4.
    e[18] = 1;
    e[19] = 4;
    // A nonzero pixel clock in the first two bytes at 54 marks that slot as a detailed timing.
    // Only the three slots at 72, 90 and 108 can therefore carry the descriptors passed in.
    e[54] = 0x02;
    e[55] = 0x3A;
    // In each slot the first three bytes stay zero, which marks it as a display descriptor rather
    // than a timing; byte o+3 holds the tag and the text starts at o+5.
    const int offsets[] = {72, 90, 108};
    for (int d = 0; d < 3; ++d) {
        const int o = offsets[d];
        // Slots past the end of the given list get tag 0x10, EDID's dummy descriptor, and no text,
        // so at most three descriptors can be set.
        e[o + 3] = char(d < descriptors.size() ? descriptors[d].first : 0x10);
        if (d < descriptors.size()) {
            // EDID text fields are 13 bytes. Longer text is cut to 13; shorter text ends with a
            // newline and is padded with spaces. "DELL P2419H" (11 bytes) becomes 11 bytes + '\n'
            // + one space = 13. Text of exactly 13 bytes gets no newline.
            QByteArray text = descriptors[d].second.left(13);
            if (text.size() < 13) text += '\n';
            text = text.leftJustified(13, ' ');
            for (int i = 0; i < 13; ++i) e[o + 5 + i] = text[i];
        }
    }
    // Sums bytes 0 to 126 and sets byte 127 so that the sum of all 128 bytes is a multiple of 256.
    // If sum % 256 is 200, the byte is 56. The outer % 256 turns 256 into 0 when the sum is
    // already a multiple. monitors_data adds one to this byte to build a block the reader must
    // reject.
    int sum = 0;
    for (int i = 0; i < 127; ++i) sum += quint8(e[i]);
    e[127] = char((256 - sum % 256) % 256);
    return e;
}

// Builds a version-1 pc-probe JSON file with host "pc-7" and a fixed time taken, which probeMerge
// checks. lshw is inserted as given (Null for none). Each EDID is base64 under connectors
// card0-DP-1, card0-DP-2 and so on, in list order.
QByteArray probe(const QJsonValue& lshw, const QByteArray& dmidecode, const QList<QByteArray>& edids = {}) {
    QJsonArray monitors;
    int n = 0;
    // The pre-increment numbers the connectors from 1.
    for (const QByteArray& e : edids)
        monitors.append(QJsonObject{{"connector", QString("card0-DP-" + QString::number(++n))},
                                    {"data", QString::fromLatin1(e.toBase64())}});
    QJsonObject file;
    file.insert("format", "pc-probe");
    file.insert("version", 1);
    file.insert("host", "pc-7");
    file.insert("taken", "2026-12-01T10:00:00Z");
    file.insert("lshw", lshw);
    file.insert("edid", monitors);
    // A null QByteArray (a default one, or {} as monitors passes) becomes JSON null. A non-null
    // text becomes base64, so dmidecode output that holds no table is still sent as text.
    file.insert("dmidecode", dmidecode.isNull() ? QJsonValue() : QJsonValue(QString::fromLatin1(dmidecode.toBase64())));
    return QJsonDocument(file).toJson();
}

// A small dmidecode text of one structure of the given type.
QByteArray dmi(int type, const QByteArray& title, const QByteArray& fields) {
    // Wraps the given fields in minimal dmidecode output: the version and SMBIOS header lines, one
    // Handle line with the type number, the title and the fields. The length "40 bytes" is fixed
    // whatever the type, so dmi(2, ...) gives "Handle 0x0010, DMI type 2, 40 bytes".
    return "# dmidecode 3.3\nSMBIOS 3.0 present.\n\nHandle 0x0010, DMI type " + QByteArray::number(type) +
           ", 40 bytes\n" + title + "\n" + fields + "\n";
}

} // namespace

// Each name/name_data pair is a data-driven test: QtTest runs the _data slot to fill the rows,
// then the test slot once per row. The other slots run once each, in declaration order.
class HardwareTest : public QObject {
    Q_OBJECT
private slots:
    void fixtures_data();
    void fixtures();
    void failures_data();
    void failures();
    void unreadableFile();
    void quirks_data();
    void quirks();
    void placeholderSerials_data();
    void placeholderSerials();
    void memoryModules_data();
    void memoryModules();
    void monitors_data();
    void monitors();
    void probeMerge_data();
    void probeMerge();
    void probeScript_data();
    void probeScript();
    void pcdbPrintsTheParts();
    void pcdbRefusesWhatIsNoDescription_data();
    void pcdbRefusesWhatIsNoDescription();
};

// ------------------------------------------------------------- the fixtures

void HardwareTest::fixtures_data() {
    // A row names a fixture in data/ and what reading it from disk must yield: the format name,
    // host, time taken, board serial and lines in order. Rows from dmidecode text expect all three
    // of host, time and board serial to be empty. lshw rows expect an empty time.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("boardSerial");
    QTest::addColumn<QStringList>("expected");
    using namespace hardware;

    // lshw of a live stick (host "debian"): phantom cpu:1, empty banks with
    // vendor "JEDEC ID:", a flash "bank", two display functions of one
    // device, the Kingston stick the PC was booted from.
    QTest::newRow("lshw HP Compaq dc7900")
        << "01-hp-compaq-dc7900-sff.json"
        << "lshw"
        << "debian"
        << ""
        << "CZC901381R"
        << QStringList{
               L(Processor, "Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz", "3000"),
               L(Motherboard, "Hewlett-Packard 3031h", "", "CZC901381R"),
               L(VideoCard, "Intel Corporation 4 Series Chipset Integrated Graphics Controller"),
               L(Memory, "Hynix HYMP125U64CP8-S6", "2048", "01200000"),
               L(HardDisk, "Seagate ST3160815AS", "160", "6RX7AWEZ"),
               L(NetworkCard, "Intel Corporation 82567LM-3 Gigabit Network Connection", "", "00:23:7d:49:5e:31"),
               L(SoundCard, "Intel Corporation 82801JD/DO (ICH10 Family) HD Audio Controller"),
               L(OpticalDrive, "DVD A DH16A6L"),
               L(Case, "Hewlett-Packard Low Profile Desktop", "", "CZC901381R")};
    // One "cpu" node with no capacity: its size (turbo) is the clock. The
    // Wi-Fi card's address is locally administered: no serial.
    QTest::newRow("lshw HP ProBook 430 G4")
        << "02-hp-probook-430-g4.json"
        << "lshw"
        << "debian"
        << ""
        << "PGDZN018J887YS"
        << QStringList{L(Processor, "Intel(R) Core(TM) i5-7200U CPU @ 2.50GHz", "3100"),
                       L(Motherboard, "HP 822C", "", "PGDZN018J887YS"),
                       L(VideoCard, "Intel Corporation"),
                       L(Memory, "Samsung M471A1K43CB1-CRC", "8192", "362E4E84"),
                       L(HardDisk, "SAMSUNG MZNTY256", "256", "S2ZPNB0J121952"),
                       L(NetworkCard,
                         "Realtek Semiconductor Co., Ltd. RTL8111/8168/8411 PCI Express Gigabit Ethernet Controller",
                         "", "f4:30:b9:a8:6d:15"),
                       L(NetworkCard, "Intel Corporation Wireless 7265"),
                       L(SoundCard, "Intel Corporation"),
                       L(Case, "HP Notebook", "", "5CD7314HDY")};
    // Modules with placeholder data, an empty "core" beside the "board", a
    // disabled Wi-Fi card (still a card), two USB sticks and a webcam.
    QTest::newRow("lshw Acer Aspire 5737Z")
        << "03-acer-aspire-5737z.json"
        << "lshw"
        << "debian"
        << ""
        << "LXAZ70X0669112B8DB1601"
        << QStringList{L(Processor, "Intel(R) Core(TM)2 Duo CPU T6400 @ 2.00GHz", "2000"),
                       L(Motherboard, "Acer KALA0", "", "LXAZ70X0669112B8DB1601"),
                       L(VideoCard, "NVIDIA Corporation C79 [GeForce 9400M G]"),
                       L(Memory, "DIMM Synchronous 1066 MHz", "2048"),
                       L(Memory, "DIMM Synchronous 1066 MHz", "2048"),
                       L(HardDisk, "Western Digital WDC WD5000BEVT-2", "500", "WD-WXN209S36759"),
                       L(NetworkCard, "Broadcom Inc. and subsidiaries NetXtreme BCM5764M Gigabit Ethernet PCIe", "",
                         "00:23:5a:5f:6b:8d"),
                       L(NetworkCard, "Qualcomm Atheros AR928X Wireless Network Adapter (PCI-Express)", "",
                         "00:24:2b:d3:dd:19"),
                       L(SoundCard, "NVIDIA Corporation MCP79 High Definition Audio"),
                       L(OpticalDrive, "Optiarc DVD RW AD-7580S"),
                       L(Case, "Acer Notebook", "", "LXAZ70X0669112B8DB1601")};
    // Four cpu nodes of one processor, each with 32 logical cpus; the clock
    // is the capacity, not the changing size.
    QTest::newRow("lshw Intel NUC6CAYH")
        << "04-intel-nuc6cayh.json"
        << "lshw"
        << "debian"
        << ""
        << "GEAY80600ECM"
        << QStringList{
               L(Processor, "Intel(R) Celeron(R) CPU J3455 @ 1.50GHz", "2300"),
               L(Motherboard, "Intel Corporation NUC6CAYB", "", "GEAY80600ECM"),
               L(VideoCard, "Intel Corporation"),
               L(Memory, "Kingston 99U5469-070.A00LF", "4096", "181AFB16"),
               L(HardDisk, "KINGSTON SA400S3", "120", "50026B77821CF9DE"),
               L(NetworkCard, "Intel Corporation Dual Band Wireless-AC 3168NGW [Stone Peak]", "", "b8:08:cf:aa:11:f3"),
               L(NetworkCard,
                 "Realtek Semiconductor Co., Ltd. RTL8111/8168/8411 PCI Express Gigabit Ethernet Controller", "",
                 "94:c6:91:1b:7e:93"),
               L(SoundCard, "Intel Corporation Celeron N3350/Pentium N4200/Atom E3900 Series Audio Cluster"),
               L(Case, "Intel Corporation Desktop", "", "G6AY80800F4D")};
    // This build machine, a VM without SMBIOS: a memory total without
    // modules, a virtio disk named by its controller, no board, no case.
    QTest::newRow("lshw of a virtual machine")
        << "05-this-machine.lshw.json"
        << "lshw"
        << "vm"
        << ""
        << ""
        << QStringList{L(Processor, "AMD EPYC"), L(Memory, "System memory", "24576"),
                       L(HardDisk, "Red Hat, Inc. Virtio 1.0 block device"),
                       L(NetworkCard, "Red Hat, Inc. Virtio 1.0 network device")};
    // The one-element list of newer lshw: two sockets, logical cpus, a
    // phantom; an HDMI audio function of the graphics card; NVMe; a card
    // reader; USB: a network adapter (kept), a tethered phone, a headset
    // and an external DVD drive (not kept); a bridge and a veth.
    QTest::newRow("lshw list form")
        << "06-list-form.lshw.json"
        << "lshw"
        << "office-17"
        << ""
        << "/7DQ4XY1/CN1296131O0123/"
        << QStringList{L(Processor, "Intel(R) Xeon(R) CPU E5-2620 0 @ 2.00GHz", "2500"),
                       L(Processor, "Intel(R) Xeon(R) CPU E5-2620 0 @ 2.00GHz", "2000"),
                       L(Motherboard, "Dell Inc. 0YXT71", "", "/7DQ4XY1/CN1296131O0123/"),
                       L(VideoCard, "NVIDIA Corporation GK107 [GeForce GT 640]"),
                       L(Memory, "Samsung M393B1K70DH0-CH9", "8192", "8532D1A4"),
                       L(Memory, "Kingston KVR13N9S8/4", "4096"),
                       L(HardDisk, "Samsung SSD 970 EVO Plus 500GB", "500", "S4EVNX0N123456K"),
                       L(HardDisk, "Seagate ST1000DM003-1CH1", "1000", "Z1D5ABCD"),
                       L(NetworkCard, "Intel Corporation 82579LM Gigabit Network Connection (Lewisville)", "",
                         "90:b1:1c:2a:3b:4c"),
                       L(NetworkCard, "ASIX Electronics Corp. AX88179 Gigabit Ethernet", "", "00:11:22:33:44:55"),
                       L(SoundCard, "Intel Corporation 7 Series/C216 Chipset Family High Definition Audio Controller"),
                       L(OpticalDrive, "HL-DT-ST DVD+-RW GH50N", "", "[K1234567890]"),
                       L(Case, "Dell Inc. Tower")};
    // Older lshw: "}{" between siblings, commas before "]" and "}"; the
    // same characters inside a string stay.
    QTest::newRow("lshw with missing and extra commas")
        << "07-missing-commas.lshw.json"
        << "lshw"
        << "lab-pc"
        << ""
        << "M80-12345678901"
        << QStringList{L(Processor, "Intel(R) Pentium(R) CPU G630 @ 2.70GHz", "3800"),
                       L(Motherboard, "ASRock H61M-DGS", "", "M80-12345678901"),
                       L(Memory, "Kingston Part Number with }{ and , } inside", "4096"),
                       L(HardDisk, "Western Digital WDC WD5000AAKX-0", "500", "WD-WCC2EABC1234"), L(Case, "Desktop")};

    // dmidecode 3.3, anonymised: "--" serials, hash lines for part numbers,
    // a maker only as a JEDEC code (one known, one not).
    QTest::newRow("dmidecode HP EliteDesk 800 G2")
        << "01-hp-elitedesk-800-g2-sff.txt"
        << "dmidecode"
        << ""
        << ""
        << ""
        << QStringList{L(Processor, "Intel(R) Core(TM) i5-6500 CPU @ 3.20GHz", "3600"),
                       L(Motherboard, "HP 8054"),
                       L(Memory, "Samsung", "4096"),
                       L(Memory, "DIMM DDR4", "16384"),
                       L(Memory, "Samsung", "4096"),
                       L(Memory, "Crucial CT8G4DFS824A.C8FE", "8192"),
                       L(Case, "HP Low Profile Desktop")};
    // dmidecode 3.2: raw JEDEC makers, part numbers with trailing blanks.
    QTest::newRow("dmidecode Dell Latitude 5490")
        << "02-dell-latitude-5490.txt"
        << "dmidecode"
        << ""
        << ""
        << ""
        << QStringList{L(Processor, "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz", "3400"),
                       L(Motherboard, "Dell Inc. 0869T9"), L(Memory, "Hynix HMA81GS6AFR8N-UH", "8192"),
                       L(Memory, "Crucial CT8G4SFS8266.M8FD", "8192"), L(Case, "Dell Inc. Notebook")};
    // An empty slot, "Default string" for the case's maker, a blank part
    // number.
    QTest::newRow("dmidecode Gigabyte B550M DS3H")
        << "03-gigabyte-b550m-ds3h.txt"
        << "dmidecode"
        << ""
        << ""
        << ""
        << QStringList{L(Processor, "AMD Ryzen 5 5600G with Radeon Graphics", "4450"),
                       L(Motherboard, "Gigabyte Technology Co., Ltd. B550M DS3H"),
                       L(Memory, "Kingston HP24D4U7S1MBP-4", "4096"),
                       L(Memory, "Samsung M378A5244CB0-CTD", "4096"),
                       L(Memory, "A-DATA Technology", "8192"),
                       L(Case, "Desktop")};
    // dmidecode 2.12: sizes in MB.
    QTest::newRow("dmidecode ThinkPad T420")
        << "04-lenovo-thinkpad-t420.txt"
        << "dmidecode"
        << ""
        << ""
        << ""
        << QStringList{L(Processor, "Intel(R) Core(TM) i3-2330M CPU @ 2.20GHz", "2200"),
                       L(Motherboard, "LENOVO 4180NZ9"), L(Memory, "Samsung M471B5273DH0-CH9", "4096"),
                       L(Memory, "Samsung M471B5273DH0-CH9", "4096"), L(Case, "LENOVO Notebook")};
    // Placeholders everywhere, an unpopulated socket, an empty slot, a flash
    // chip in an array of its own, a maker as "0198".
    QTest::newRow("dmidecode with placeholders")
        << "14-placeholders.dmidecode.txt"
        << "dmidecode"
        << ""
        << ""
        << ""
        << QStringList{L(Processor, "Intel(R) Core(TM) i3-2120 CPU @ 3.30GHz", "3800"),
                       L(Motherboard, "ASUSTeK COMPUTER INC. P8H61-M LX3 R2.0"),
                       L(Memory, "Kingston 99U5471-012.A00LF", "4096"), L(Memory, "Kingston", "2048", "1F2E3D4C"),
                       L(Case, "Desktop")};

    // lshw run without root (no board, no modules, no case) merged with
    // dmidecode; two monitors and a connector with a broken EDID.
    QTest::newRow("pc-probe") << "15-probe.pc-probe.json"
                              << "pc-probe"
                              << "buh-3"
                              << "2026-12-10T09:15:00Z"
                              << "L1HF81Q00AB"
                              << QStringList{L(Processor, "Intel(R) Core(TM) i5-7400T CPU @ 2.40GHz", "3000"),
                                             L(Motherboard, "LENOVO 3102", "", "L1HF81Q00AB"),
                                             L(VideoCard, "Intel Corporation HD Graphics 630"),
                                             L(Memory, "Samsung M471A1K43BB1-CRC", "8192", "3A1B2C3D"),
                                             L(Memory, "Micron 4ATF51264HZ-2G3E1", "4096"),
                                             L(Monitor, "DELL P2419H", "", "CFV9N93ABC1L"),
                                             L(Monitor, "LG 5B7F"),
                                             L(HardDisk, "TOSHIBA MQ01ACF0", "500", "76FBP1ABC"),
                                             L(NetworkCard, "Intel Corporation Ethernet Connection (2) I219-V", "",
                                               "8c:16:45:aa:bb:cc"),
                                             L(SoundCard, "Intel Corporation 200 Series PCH HD Audio"),
                                             L(Case, "LENOVO Mini PC", "", "PC0XYZ12")};
    // A probe file holding only a monitor's EDID and no lshw or dmidecode data yields one Monitor
    // line and an empty board serial.
    QTest::newRow("pc-probe with monitors only") << "16-probe-monitors-only.pc-probe.json"
                                                 << "pc-probe"
                                                 << "kiosk"
                                                 << "2026-12-11T08:00:00Z"
                                                 << "" << QStringList{L(Monitor, "DELL P2419H", "", "CFV9N93ABC1L")};
}

// Goes through readFile, not read, so these rows also cover reading from disk. In every row,
// boardSerial() equals the serial on the Motherboard line, even where the Case line carries a
// different serial. It is empty when there is no board line or the board has no serial.
void HardwareTest::fixtures() {
    QFETCH(QString, file);
    QFETCH(QString, format);
    QFETCH(QString, host);
    QFETCH(QString, taken);
    QFETCH(QString, boardSerial);
    QFETCH(QStringList, expected);
    QString error;
    const auto d = hardware::readFile(data(file), &error);
    // QVERIFY2 ends the slot when nothing was read, so the dereferences below never see an empty
    // result; the message is the reader's own reason.
    QVERIFY2(d, qPrintable(error));
    QCOMPARE(d->format, format);
    QCOMPARE(d->host, host);
    QCOMPARE(d->taken, taken);
    QCOMPARE(d->boardSerial(), boardSerial);
    compareLines(lines(*d), expected);
}

// ------------------------------------------------------------- failures

void HardwareTest::failures_data() {
    // Each row holds bytes that read must reject and the expected start of the reason. Only the
    // prefix is compared, so a reason may carry detail after it, such as the parser's message in
    // "damaged JSON (".
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    // Loads a fixture or stops the whole run with qFatal. Silently reading no bytes would instead
    // produce "empty file" and check the wrong case.
    const auto file = [](const char* name) {
        QFile f(data(name));
        if (!f.open(QIODevice::ReadOnly)) qFatal("no fixture %s", name);
        return f.readAll();
    };
    // The generic reason, shared by every row whose bytes fit none of the three formats.
    const QString none = "not a hardware description (lshw -json, dmidecode or pc-probe)";
    // A container has no SMBIOS table; dmidecode says so and prints no structure.
    QTest::newRow("dmidecode without a table")
        << file("05-this-machine.dmidecode.txt") << "dmidecode found no SMBIOS table on that machine";
    // JSON cut off in the middle of a value, a string or after a member name is reported as
    // truncated, not as damaged.
    QTest::newRow("lshw cut off") << file("08-truncated.lshw.json") << "truncated JSON";
    QTest::newRow("cut off in a string") << QByteArray(R"({"id":"pc","class":"system","product":"Opti)")
                                         << "truncated JSON";
    QTest::newRow("cut off after a name") << QByteArray(R"({"id":"pc","class")") << "truncated JSON";
    // No content, whitespace only and a UTF-8 byte-order mark only are all "empty file". The mark
    // and blanks are set aside before the emptiness check.
    QTest::newRow("empty file") << file("09-empty.txt") << "empty file";
    QTest::newRow("blanks only") << file("10-blank.txt") << "empty file";
    QTest::newRow("a byte-order mark only") << QByteArray("\xEF\xBB\xBF\n") << "empty file";
    QTest::newRow("binary") << file("11-garbage.bin") << none;
    QTest::newRow("other JSON") << file("12-not-lshw.json") << none;
    QTest::newRow("other text") << file("13-plain-text.txt") << none;
    // Well-formed JSON is still rejected when it holds no lshw node: an empty list, and a list of
    // numbers.
    QTest::newRow("empty list") << QByteArray("[]") << none;
    QTest::newRow("list of numbers") << QByteArray("[1, 2]") << none;
    // "tru" is a broken literal with the closing brace present, so it is damaged rather than
    // truncated; the reason goes on with detail inside the parenthesis.
    QTest::newRow("damaged JSON") << QByteArray(R"({"id": "pc", "class": tru})") << "damaged JSON (";
    // A version above 1 is refused with the version named in the reason. A missing version has a
    // reason of its own.
    QTest::newRow("pc-probe of a newer version")
        << QByteArray(R"({"format":"pc-probe","version":2,"lshw":null})") << "pc-probe file of version 2, newer";
    QTest::newRow("pc-probe without a version")
        << QByteArray(R"({"format":"pc-probe","lshw":null})") << "pc-probe file without a version";
    // The lshw member must be null or an lshw tree; a number is refused with a reason naming that
    // part.
    QTest::newRow("pc-probe with other JSON for lshw")
        << QByteArray(R"({"format":"pc-probe","version":1,"lshw":5})") << "the lshw part of the pc-probe file";
    // '#', spaces and the newline fall outside the base64 alphabet, so the dmidecode member is
    // refused rather than decoded to garbage.
    QTest::newRow("pc-probe with dmidecode not in base64")
        << QByteArray(R"({"format":"pc-probe","version":1,"dmidecode":"# dmidecode 3.4\n"})")
        << "the dmidecode part of the pc-probe file is not base64";
    // A bad EDID payload fails the whole file, and the reason names the connector whose data could
    // not be decoded.
    QTest::newRow("pc-probe with an EDID not in base64")
        << QByteArray(R"({"format":"pc-probe","version":1,"edid":[{"connector":"card0-DP-1","data":"%%"}]})")
        << "the EDID of card0-DP-1 is not base64";
}

// why starts as "untouched", so a reader that fails without writing a reason fails the prefix
// check. The reason must also be one line, because pcdb prints it as a single line of stderr.
void HardwareTest::failures() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QString why = "untouched";
    QVERIFY(!hardware::read(bytes, &why));
    QVERIFY2(why.startsWith(error), qPrintable(why));
    QVERIFY(!why.contains('\n'));
    // Repeats the read with a null error pointer, which the reader must accept on every failing
    // path.
    QVERIFY(!hardware::read(bytes, nullptr)); // no error wanted: no crash either
}

// A missing path inside an empty temporary folder, and the folder itself, both fail with "cannot
// read the file: " followed by a reason from the system that is not checked here.
void HardwareTest::unreadableFile() {
    QTemporaryDir dir;
    QString error;
    QVERIFY(!hardware::readFile(dir.filePath("missing.json"), &error));
    QVERIFY2(error.startsWith("cannot read the file: "), qPrintable(error));
    QVERIFY(!hardware::readFile(dir.path(), &error)); // a folder
    QVERIFY2(error.startsWith("cannot read the file: "), qPrintable(error));
}

// ------------------------------------------------------------- the formats' quirks

void HardwareTest::quirks_data() {
    // Each row is a small inline input showing one quirk of lshw or dmidecode, and the lines it
    // must give.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    using namespace hardware;
    // A cpu node on cpu@0 whose size is in Hz: 2600000000 Hz becomes "2600", in MHz.
    const QByteArray cpu = R"({"id":"cpu","class":"processor","product":"AMD Athlon 64 X2 Dual Core Processor 5000+",
                              "vendor":"Advanced Micro Devices [AMD]","businfo":"cpu@0","units":"Hz","size":2600000000})";
    // A disk whose size in bytes becomes decimal gigabytes: 500107862016 / 10^9 = 500.1, shown as
    // "500".
    const QByteArray disk = R"({"id":"disk","class":"disk","product":"ST500DM002-1BD14","vendor":"Seagate",
                               "businfo":"scsi@0:0.0.0","units":"bytes","size":500107862016})";
    const QStringList both = {L(Processor, "AMD Athlon 64 X2 Dual Core Processor 5000+", "2600"),
                              L(HardDisk, "Seagate ST500DM002-1BD14", "500")};
    // A system root holding both nodes. The next rows reuse it in other shapes and expect the same
    // two lines each time.
    const QByteArray object = R"({"id":"pc","class":"system","children":[)" + cpu + "," + disk + "]}";
    QTest::newRow("lshw object form") << object << both;
    QTest::newRow("lshw list form") << "[" + object + "]" << both;
    // Concatenating the two nodes leaves "}{" with no comma between siblings; the reader must
    // still read both.
    QTest::newRow("siblings without a comma")
        << R"({"id":"pc","class":"system","children":[)" + cpu + disk + "]}" << both;
    // The same missing comma with a blank line of spaces between the braces.
    QTest::newRow("siblings without a comma, a line apart")
        << R"({"id":"pc","class":"system","children":[)" + cpu + "\n   \n" + disk + "]}" << both;
    // Extra commas before "]" and "}" are dropped, as older lshw writes them.
    QTest::newRow("commas before closing brackets")
        << R"({"id":"pc","class":"system","children":[)" + cpu + "," + disk + ",],}" << both;
    // A UTF-8 byte-order mark before the JSON is skipped.
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + object << both;
    // A size given as a JSON string is read as a number: "1800000000" Hz gives "1800".
    QTest::newRow("sizes as strings")
        << QByteArray(R"({"id":"pc","class":"system","children":[{"id":"cpu","class":"processor","product":"Celeron",
                         "businfo":"cpu@0","units":"Hz","size":"1800000000"}]})")
        << QStringList{L(Processor, "Celeron", "1800")};
    // A chipset's co-processor is on PCI; a cpu node without product is none.
    QTest::newRow("no processor but cpus") << QByteArray(R"({"id":"pc","class":"system","children":[
                         {"id":"processor","class":"processor","product":"MCP79 Co-processor","businfo":"pci@0000:00:03.5"},
                         {"id":"cpu:1","class":"processor","businfo":"cpu@1","size":1000000000}]})")
                                           << QStringList{};
    // A total beside an array with modules is not memory of its own.
    QTest::newRow("memory total beside modules") << QByteArray(R"({"id":"pc","class":"system","children":[
                         {"id":"memory:0","class":"memory","description":"System Memory","size":8589934592},
                         {"id":"memory:1","class":"memory","description":"System Memory","children":[
                           {"id":"bank:0","class":"memory","description":"DIMM DDR4","vendor":"Samsung",
                            "product":"M378A1K43CB2","size":8589934592}]}]})")
                                                 << QStringList{L(Memory, "Samsung M378A1K43CB2", "8192")};
    // Disks as sold: decimal gigabytes, rounded.
    QTest::newRow("disk sizes") << QByteArray(R"({"id":"pc","class":"system","children":[
                         {"id":"disk:0","class":"disk","product":"A","units":"bytes","size":2000398934016},
                         {"id":"disk:1","class":"disk","product":"B","units":"bytes","size":79999999999},
                         {"id":"disk:2","class":"disk","product":"C"}]})")
                                << QStringList{L(HardDisk, "A", "2000"), L(HardDisk, "B", "80"), L(HardDisk, "C")};

    // A type 2 structure without dmidecode's header lines, reused by the rows below.
    const QByteArray board = "Handle 0x0002, DMI type 2, 15 bytes\nBase Board Information\n"
                             "\tManufacturer: MSI\n\tProduct Name: B450M PRO-VDH MAX (MS-7A38)\n"
                             "\tSerial Number: K716051234\n";
    // Every "\n", in the header and the structure alike, becomes "\r\n"; the carriage returns must
    // not end up in the model or serial.
    QTest::newRow("dmidecode with CRLF line ends")
        << QByteArray("# dmidecode 3.2\r\n\r\n" + QByteArray(board).replace("\n", "\r\n"))
        << QStringList{L(Motherboard, "MSI B450M PRO-VDH MAX (MS-7A38)", "", "K716051234")};
    // The structure alone, with no "# dmidecode" line, is still recognised as dmidecode output.
    QTest::newRow("dmidecode without its header")
        << board << QStringList{L(Motherboard, "MSI B450M PRO-VDH MAX (MS-7A38)", "", "K716051234")};
    // The serial line is replaced by a bare run of hex digits with no key, so the board comes out
    // with no serial.
    QTest::newRow("dmidecode with a hash line for the serial")
        << QByteArray(board).replace("\tSerial Number: K716051234\n", "\tA1B2C3D4E5F60718293A4B5C6D7E8F90\n")
        << QStringList{L(Motherboard, "MSI B450M PRO-VDH MAX (MS-7A38)")};
    // With Version "Not Specified" the model is built from Manufacturer and Family. With Max Speed
    // "Unknown", Current Speed gives the clock, 2800.
    QTest::newRow("dmidecode processor without a version")
        << dmi(4, "Processor Information",
               "\tFamily: Pentium 4\n\tManufacturer: Intel\n\tVersion: Not Specified\n"
               "\tMax Speed: Unknown\n\tCurrent Speed: 2800 MHz\n")
        << QStringList{L(Processor, "Intel Pentium 4", "2800")};
}

// A rejected input shows as one "error: ..." line, so it fails here as a differing line and the
// reason is visible.
void HardwareTest::quirks() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    compareLines(read(bytes), expected);
}

// ------------------------------------------------------------- placeholders

void HardwareTest::placeholderSerials_data() {
    // Each row gives a serial as written and the serial the readers must report; every placeholder
    // must become empty.
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("expected");
    // addRow puts the placeholder into the row name, which keeps the names distinct; the empty one
    // is named `placeholder ""`.
    for (const char* placeholder : {"To Be Filled By O.E.M.",
                                    "To be filled by O.E.M",
                                    "TO BE FILLED BY OEM",
                                    "Not Specified",
                                    "Not Available",
                                    "Default string",
                                    "0123456789",
                                    "00000000",
                                    "0",
                                    "0000-0000-0000",
                                    "None",
                                    "Unknown",
                                    "--",
                                    "",
                                    "   ",
                                    "System Serial Number",
                                    "Chassis Serial Number",
                                    "Base Board Serial Number",
                                    "N/A",
                                    "FFFFFFFF",
                                    "xxxxxxxxxx",
                                    "SerNum0"})
        QTest::addRow("placeholder \"%s\"", placeholder) << placeholder << "";
    // Real serials pass through unchanged. Trailing blanks are trimmed, and "0000000A" is kept
    // although it is mostly zeros.
    QTest::newRow("real") << "CZC901381R"
                          << "CZC901381R";
    QTest::newRow("real, with trailing blanks") << "WD-WCC2EABC1234    "
                                                << "WD-WCC2EABC1234";
    QTest::newRow("real, mostly zeros") << "0000000A"
                                        << "0000000A";
    QTest::newRow("real, with slashes") << "/7DQ4XY1/CN1296131O0123/"
                                        << "/7DQ4XY1/CN1296131O0123/";
    // "12345" is kept although "0123456789" is a placeholder, so digits in order do not make a
    // placeholder by themselves.
    QTest::newRow("real, digits in order but short") << "12345"
                                                     << "12345";
}

// Checks one serial in three readers: a dmidecode board, an lshw disk and a dmidecode memory
// device. Each must drop or keep it the same way.
void HardwareTest::placeholderSerials() {
    QFETCH(QString, serial);
    QFETCH(QString, expected);
    using namespace hardware;
    // The same serial in the three places the readers take one from.
    compareLines(read(dmi(2, "Base Board Information",
                          "\tManufacturer: ASRock\n\tProduct Name: H81M\n\tSerial Number: " + serial.toUtf8() + "\n")),
                 {L(Motherboard, "ASRock H81M", "", expected)});
    // A disk of 1e9 bytes gives size "1", so only the serial field varies between rows.
    const QJsonObject node{{"id", "disk"},     {"class", "disk"},  {"product", "X"},
                           {"serial", serial}, {"units", "bytes"}, {"size", 1e9}};
    const QJsonObject tree{{"id", "pc"}, {"class", "system"}, {"children", QJsonArray{node}}};
    compareLines(read(QJsonDocument(tree).toJson()), {L(HardDisk, "X", "1", expected)});
    // A 2 GB module gives 2048, and the model joins Manufacturer and Part Number.
    compareLines(read(dmi(17, "Memory Device",
                          "\tSize: 2 GB\n\tManufacturer: Kingston\n\tPart Number: KVR\n"
                          "\tSerial Number: " +
                              serial.toUtf8() + "\n")),
                 {L(Memory, "Kingston KVR", "2048", expected)});
}

// ------------------------------------------------------------- memory

void HardwareTest::memoryModules_data() {
    // Each row varies a memory device's Size and Manufacturer text; an empty expected line means
    // the reader must give no item at all.
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<QByteArray>("maker");
    QTest::addColumn<QString>("expected"); // the line, or empty for no module
    using namespace hardware;
    // dmidecode 2 writes "4096 MB" and dmidecode 3 writes "8 GB"; both become binary megabytes, 8
    // × 1024 = 8192.
    QTest::newRow("MB, dmidecode 2") << QByteArray("4096 MB") << QByteArray("Samsung")
                                     << L(Memory, "Samsung PN", "4096");
    QTest::newRow("GB, dmidecode 3") << QByteArray("8 GB") << QByteArray("Samsung") << L(Memory, "Samsung PN", "8192");
    // Larger and smaller units scale too: 1 TB = 1024 × 1024 = 1048576 MB, and 2048 kB / 1024 = 2
    // MB.
    QTest::newRow("TB") << QByteArray("1 TB") << QByteArray("Samsung") << L(Memory, "Samsung PN", "1048576");
    QTest::newRow("kB") << QByteArray("2048 kB") << QByteArray("Samsung") << L(Memory, "Samsung PN", "2");
    // An empty slot, or a size that is zero or unknown, gives no line at all, whatever the maker
    // says.
    QTest::newRow("no module installed") << QByteArray("No Module Installed") << QByteArray("Unknown") << "";
    QTest::newRow("not installed") << QByteArray("Not Installed") << QByteArray("Samsung") << "";
    QTest::newRow("0 MB") << QByteArray("0 MB") << QByteArray("Samsung") << "";
    QTest::newRow("unknown size") << QByteArray("Unknown") << QByteArray("Samsung") << "";
    // JEDEC codes for makers: known ones named, unknown ones left out.
    QTest::newRow("SPD bytes, Samsung") << QByteArray("1 GB") << QByteArray("80CE000080CE")
                                        << L(Memory, "Samsung PN", "1024");
    QTest::newRow("SPD bytes, Micron") << QByteArray("1 GB") << QByteArray("802C0000802C")
                                       << L(Memory, "Micron PN", "1024");
    // The code byte can come first, followed by zeros.
    QTest::newRow("code first") << QByteArray("1 GB") << QByteArray("CE00000000000000")
                                << L(Memory, "Samsung PN", "1024");
    QTest::newRow("bank 2, Kingston") << QByteArray("1 GB") << QByteArray("0198") << L(Memory, "Kingston PN", "1024");
    // dmidecode 3's "Unknown - [0x....]" form: a code the reader knows gets its name; an unknown
    // code leaves the maker out, so the model is the part number alone.
    QTest::newRow("dmidecode 3's unknown, Crucial")
        << QByteArray("1 GB") << QByteArray("Unknown - [0x9B85]") << L(Memory, "Crucial PN", "1024");
    QTest::newRow("dmidecode 3's unknown, unknown")
        << QByteArray("1 GB") << QByteArray("Unknown - [0xC289]") << L(Memory, "PN", "1024");
    // A maker written out as a name is used as it stands.
    QTest::newRow("a name") << QByteArray("1 GB") << QByteArray("G.Skill") << L(Memory, "G.Skill PN", "1024");
}

// Builds one type 17 structure from the row. Serial "Not Specified" keeps the serial field empty,
// and the part number "PN" ends every model.
void HardwareTest::memoryModules() {
    QFETCH(QByteArray, size);
    QFETCH(QByteArray, maker);
    QFETCH(QString, expected);
    const QStringList got =
        read(dmi(17, "Memory Device",
                 "\tSize: " + size + "\n\tForm Factor: DIMM\n\tType: DDR3\n\tManufacturer: " + maker +
                     "\n\tSerial Number: Not Specified\n\tPart Number: PN\n"));
    // An empty expected line becomes an empty list, so a module that should vanish fails here if
    // it yields any line.
    compareLines(got, expected.isEmpty() ? QStringList{} : QStringList{expected});
}

// ------------------------------------------------------------- monitors

void HardwareTest::monitors_data() {
    // Each row is one EDID block and the Monitor line it must give, or empty when the block must
    // be dropped.
    QTest::addColumn<QByteArray>("edid");
    QTest::addColumn<QString>("expected"); // the line, or empty for none
    using namespace hardware;
    // The 0xFC descriptor gives the model and the 0xFF descriptor gives the serial. The name
    // already starts with the maker, so nothing is put before it.
    QTest::newRow("name and serial descriptors")
        << edid("DEL", 0xA0C4, 0x12345678, {{0xFF, "CFV9N93ABC1L"}, {0xFC, "DELL P2419H"}})
        << L(Monitor, "DELL P2419H", "", "CFV9N93ABC1L");
    // When the name lacks the maker, the reader's name for the three-letter code is put before it.
    QTest::newRow("maker not in the name") << edid("GSM", 0x5B7F, 0, {{0xFC, "22MP55"}}) << L(Monitor, "LG 22MP55");
    // With no 0xFF descriptor, the numeric field gives the serial in decimal: 1234567. The name
    // starts with the letter code, not the maker's name, so the maker's name is still added.
    QTest::newRow("serial number field") << edid("PHL", 0xC0C2, 1234567, {{0xFC, "PHL 223V5"}})
                                         << L(Monitor, "Philips PHL 223V5", "", "1234567");
    // The numeric field 0x01010101 counts as no serial.
    QTest::newRow("serial number field of 0x01010101")
        << edid("SAM", 0x0E0F, 0x01010101, {{0xFC, "S24F350"}}) << L(Monitor, "Samsung S24F350");
    // Without a 0xFC name, the model is the product code as four hex digits, 213D. The 0xFE text
    // is not used.
    QTest::newRow("no name: the product code")
        << edid("AUO", 0x213D, 0, {{0xFE, "B140HAN01.3"}}) << L(Monitor, "AU Optronics 213D");
    // A code the reader has no name for stays as its three letters before the model.
    QTest::newRow("an unknown maker stays three letters")
        << edid("ZZY", 1, 0, {{0xFC, "Panel"}}) << L(Monitor, "ZZY Panel");
    // A block followed by a 128-byte extension block still gives the monitor.
    QTest::newRow("with an extension block")
        << edid("DEL", 1, 0, {{0xFC, "U2412M"}}) + QByteArray(128, '\x02') << L(Monitor, "Dell U2412M");
    // Adding one to the checksum byte makes the sum 1 mod 256, so the block must be dropped.
    QByteArray badSum = edid("DEL", 1, 0, {{0xFC, "U2412M"}});
    badSum[127] = char(badSum[127] + 1);
    QTest::newRow("wrong checksum") << badSum << "";
    // Zeroing byte 1 breaks the fixed header.
    QByteArray badHeader = edid("DEL", 1, 0, {{0xFC, "U2412M"}});
    badHeader[1] = 0;
    QTest::newRow("wrong header") << badHeader << "";
    // A block one byte short of 128, and an empty one, give no monitor.
    QTest::newRow("short") << edid("DEL", 1, 0, {{0xFC, "U2412M"}}).left(127) << "";
    QTest::newRow("empty") << QByteArray() << "";
}

// Sends the EDID alone in a probe file with lshw and dmidecode null. A rejected block must give no
// line while the read itself succeeds; a failed read would show as an "error:" line.
void HardwareTest::monitors() {
    QFETCH(QByteArray, edid);
    QFETCH(QString, expected);
    compareLines(read(probe(QJsonValue::Null, {}, {edid})), expected.isEmpty() ? QStringList{} : QStringList{expected});
}

// ------------------------------------------------------------- pc-probe

void HardwareTest::probeMerge_data() {
    // Each row is a whole probe file, so the merge of lshw, dmidecode and EDID is checked through
    // read alone.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");
    using namespace hardware;
    // Builds an lshw root with id pc-7 whose given system members are copied over it. The parts go
    // under one "core" bus.
    const auto tree = [](const QJsonArray& parts, const QJsonObject& system = {}) {
        QJsonObject root{{"id", "pc-7"}, {"class", "system"}, {"description", "Computer"}};
        for (auto i = system.begin(); i != system.end(); ++i) root.insert(i.key(), i.value());
        root.insert("children",
                    QJsonArray{QJsonObject{
                        {"id", "core"}, {"class", "bus"}, {"description", "Motherboard"}, {"children", parts}}});
        return root;
    };
    // Memory with a size and no banks: an 8 GiB total.
    const QJsonObject total{{"id", "memory"},
                            {"class", "memory"},
                            {"description", "System memory"},
                            {"units", "bytes"},
                            {"size", 8589934592.0}};
    // Memory holding one bank of 8 GiB with vendor and product, so lshw knows the modules.
    const QJsonObject banks{{"id", "memory"},
                            {"class", "memory"},
                            {"description", "System Memory"},
                            {"children", QJsonArray{QJsonObject{{"id", "bank:0"},
                                                                {"class", "memory"},
                                                                {"description", "DIMM DDR4"},
                                                                {"vendor", "Kingston"},
                                                                {"product", "KF432C16"},
                                                                {"units", "bytes"},
                                                                {"size", 8589934592.0}}}}};
    // lshw's cpu names the processor without the "CPU @" part that dmidecode's Version has, which
    // shows which source a Processor line came from.
    const QJsonObject cpu{{"id", "cpu"},        {"class", "processor"}, {"product", "Intel(R) Core(TM) i3-10100"},
                          {"businfo", "cpu@0"}, {"units", "Hz"},        {"size", 4300000000.0}};
    // dmidecode text with a system serial, a board, a chassis whose maker and serial are "Default
    // string", a processor and two 4 GB modules.
    const QByteArray table =
        "# dmidecode 3.4\n\nHandle 0x0001, DMI type 1, 27 bytes\nSystem Information\n\tSerial Number: SYS-1\n\n"
        "Handle 0x0002, DMI type 2, 15 bytes\nBase Board Information\n\tManufacturer: ASUSTeK COMPUTER INC.\n"
        "\tProduct Name: PRIME H410M-E\n\tSerial Number: 200812345678\n\n"
        "Handle 0x0003, DMI type 3, 22 bytes\nChassis Information\n\tManufacturer: Default string\n"
        "\tType: Tower\n\tSerial Number: Default string\n\n"
        "Handle 0x0004, DMI type 4, 48 bytes\nProcessor Information\n\tManufacturer: Intel(R) Corporation\n"
        "\tVersion: Intel(R) Core(TM) i3-10100 CPU @ 3.60GHz\n\tMax Speed: 4300 MHz\n\n"
        "Handle 0x0005, DMI type 17, 40 bytes\nMemory Device\n\tSize: 4 GB\n\tManufacturer: Samsung\n"
        "\tPart Number: M378A5244CB0\n\n"
        "Handle 0x0006, DMI type 17, 40 bytes\nMemory Device\n\tSize: 4 GB\n\tManufacturer: Samsung\n"
        "\tPart Number: M378A5244CB0\n";
    // What the table alone gives. The chassis serial is a placeholder, so the case takes SYS-1
    // from System Information. The case's maker is a placeholder too, so the model is just
    // "Tower".
    const QStringList fromTable = {
        L(Processor, "Intel(R) Core(TM) i3-10100 CPU @ 3.60GHz", "4300"),
        L(Motherboard, "ASUSTeK COMPUTER INC. PRIME H410M-E", "", "200812345678"),
        L(Memory, "Samsung M378A5244CB0", "4096"),
        L(Memory, "Samsung M378A5244CB0", "4096"),
        L(Case, "Tower", "", "SYS-1"),
    };

    // dmidecode alone gives exactly the table's lines.
    QTest::newRow("dmidecode alone") << probe(QJsonValue::Null, table) << fromTable;
    // lshw without root: a processor and a memory total; the rest from the table.
    QTest::newRow("lshw without root") << probe(tree({cpu, total}), table)
                                       << QStringList{L(Processor, "Intel(R) Core(TM) i3-10100", "4300"), fromTable[1],
                                                      fromTable[2], fromTable[3], fromTable[4]};
    // lshw as root knows the modules: its own stay.
    QTest::newRow("lshw with modules") << probe(tree({cpu, banks}), table)
                                       << QStringList{L(Processor, "Intel(R) Core(TM) i3-10100", "4300"), fromTable[1],
                                                      L(Memory, "Kingston KF432C16", "8192"), fromTable[4]};
    // lshw's board and case without serials get dmidecode's.
    QJsonObject board{{"id", "core"},
                      {"class", "bus"},
                      {"description", "Motherboard"},
                      {"vendor", "ASUS"},
                      {"product", "PRIME H410M-E"}};
    // tree() puts cpu and banks under core, but the next line replaces the root's children with
    // the board alone. Processor and memory therefore come from the table, while the root's vendor
    // and chassis member give "ASUS Desktop".
    QJsonObject withBoard =
        tree({cpu, banks}, {{"vendor", "ASUS"}, {"configuration", QJsonObject{{"chassis", "desktop"}}}});
    withBoard.insert("children", QJsonArray{board});
    QTest::newRow("serials from dmidecode")
        << probe(withBoard, table)
        << QStringList{L(Processor, "Intel(R) Core(TM) i3-10100 CPU @ 3.60GHz", "4300"),
                       L(Motherboard, "ASUS PRIME H410M-E", "", "200812345678"), fromTable[2], fromTable[3],
                       L(Case, "ASUS Desktop", "", "SYS-1")};
    // With dmidecode null, nothing fills the board or case, so only lshw's processor and bank
    // remain.
    QTest::newRow("lshw alone") << probe(tree({cpu, banks}), QByteArray())
                                << QStringList{L(Processor, "Intel(R) Core(TM) i3-10100", "4300"),
                                               L(Memory, "Kingston KF432C16", "8192")};
    // dmidecode in a container: nothing to add, no failure.
    QTest::newRow("dmidecode without a table")
        << probe(tree({cpu}), "# dmidecode 3.4\nScanning /dev/mem for entry point.\n")
        << QStringList{L(Processor, "Intel(R) Core(TM) i3-10100", "4300")};
}

// probe() always writes host "pc-7" and the same time taken, so those fields are checked here once
// for every row.
void HardwareTest::probeMerge() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    QString error;
    const auto d = hardware::read(file, &error);
    QVERIFY2(d, qPrintable(error));
    QCOMPARE(d->format, "pc-probe");
    QCOMPARE(d->host, "pc-7");
    QCOMPARE(d->taken, "2026-12-01T10:00:00Z");
    compareLines(lines(*d), expected);
}

// ------------------------------------------------------------- the pc-probe script

void HardwareTest::probeScript_data() {
    // Each column is the body of a shell script that the probe runs as lshw or dmidecode;
    // withTable says whether dmidecode's text is expected in the file.
    QTest::addColumn<QByteArray>("lshw");      // the stand-in's script
    QTest::addColumn<QByteArray>("dmidecode"); // ditto
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("withTable"); // dmidecode's text is in the file (when run as root)
    using namespace hardware;
    // The scripts print a fixture with cat. The single quotes around the path assume it contains
    // no single quote.
    const QByteArray lshw = "cat '" + data("06-list-form.lshw.json").toUtf8() + "'\n";
    const QByteArray dmidecode = "cat '" + data("14-placeholders.dmidecode.txt").toUtf8() + "'\n";
    QTest::newRow("both tools")
        << lshw << dmidecode
        << QStringList{L(Processor, "Intel(R) Xeon(R) CPU E5-2620 0 @ 2.00GHz", "2500"),
                       L(Processor, "Intel(R) Xeon(R) CPU E5-2620 0 @ 2.00GHz", "2000"),
                       L(Motherboard, "Dell Inc. 0YXT71", "", "/7DQ4XY1/CN1296131O0123/"),
                       L(VideoCard, "NVIDIA Corporation GK107 [GeForce GT 640]"),
                       L(Memory, "Samsung M393B1K70DH0-CH9", "8192", "8532D1A4"),
                       L(Memory, "Kingston KVR13N9S8/4", "4096"),
                       L(HardDisk, "Samsung SSD 970 EVO Plus 500GB", "500", "S4EVNX0N123456K"),
                       L(HardDisk, "Seagate ST1000DM003-1CH1", "1000", "Z1D5ABCD"),
                       L(NetworkCard, "Intel Corporation 82579LM Gigabit Network Connection (Lewisville)", "",
                         "90:b1:1c:2a:3b:4c"),
                       L(NetworkCard, "ASIX Electronics Corp. AX88179 Gigabit Ethernet", "", "00:11:22:33:44:55"),
                       L(SoundCard, "Intel Corporation 7 Series/C216 Chipset Family High Definition Audio Controller"),
                       L(OpticalDrive, "HL-DT-ST DVD+-RW GH50N", "", "[K1234567890]"),
                       L(Case, "Dell Inc. Tower")}
        << true;
    // lshw that prints no JSON, dmidecode that fails: a file all the same.
    QTest::newRow("both tools fail") << QByteArray("echo 'lshw: cannot open /proc'\n")
                                     << QByteArray("echo '/dev/mem: Permission denied' >&2; exit 1\n") << QStringList{}
                                     << false;
}

// Runs the PC_PROBE shell script with scripts named lshw, dmidecode and hostname found first on
// PATH, then reads the file it writes as a pc-probe description.
void HardwareTest::probeScript() {
    QFETCH(QByteArray, lshw);
    QFETCH(QByteArray, dmidecode);
    QFETCH(QStringList, expected);
    QFETCH(bool, withTable);
    QTemporaryDir dir;
    // bin holds the scripts; out is the folder passed to the probe, so anything it writes there is
    // visible to the checks below.
    QDir(dir.path()).mkdir("bin");
    QDir(dir.path()).mkdir("out");
    // Writes "#!/bin/sh" plus the body and adds owner execute permission. A failed QVERIFY here
    // returns from the lambda only.
    const auto tool = [&](const char* name, const QByteArray& body) {
        QFile f(dir.filePath(QString("bin/") + name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    };
    tool("lshw", lshw);
    tool("dmidecode", dmidecode);
    // A host name with the characters JSON must escape.
    tool("hostname", "printf '%s\\n' 'we\"ird\\host'\n");

    // PATH gets bin prepended, so these scripts shadow any installed tools. The probe runs under
    // /bin/sh with the out folder as its one argument.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", dir.filePath("bin") + ":" + env.value("PATH"));
    p.setProcessEnvironment(env);
    p.start("/bin/sh", {QStringLiteral(PC_PROBE), dir.filePath("out")});
    // waitForFinished returns false after 60 seconds, which fails the row instead of hanging it.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // Exactly one file must remain in out. The host we"ird\host becomes we_ird_host in the name,
    // '"' and '\' each turning into '_', followed by a date of the form YYYY-MM-DD and ".json".
    const QStringList written = QDir(dir.filePath("out")).entryList(QDir::Files);
    QCOMPARE(written.size(), 1); // no ".part" left beside
    QVERIFY2(QRegularExpression("^we_ird_host-\\d{4}-\\d{2}-\\d{2}\\.json$").match(written.front()).hasMatch(),
             qPrintable(written.front()));
    // The probe prints the full path of the file it wrote on stdout.
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), dir.filePath("out/" + written.front()));

    QFile file(dir.filePath("out/" + written.front()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QString error;
    // The host in the file must read back as we"ird\host, so the script must have escaped '"' and
    // '\' in the JSON.
    const auto d = hardware::read(bytes, &error);
    QVERIFY2(d, qPrintable(error));
    QCOMPARE(d->format, "pc-probe");
    QCOMPARE(d->host, "we\"ird\\host");
    // Only the time's form is checked, since it is the time of the run.
    QVERIFY2(QDateTime::fromString(d->taken, Qt::ISODate).isValid(), qPrintable(d->taken));
    compareLines(lines(*d), expected);

    // dmidecode's text goes in whole, as root only.
    const QJsonObject json = QJsonDocument::fromJson(bytes).object();
    QFile table(data("14-placeholders.dmidecode.txt"));
    QVERIFY(table.open(QIODevice::ReadOnly));
    if (withTable && ::geteuid() == 0)
        QCOMPARE(QByteArray::fromBase64(json.value("dmidecode").toString().toLatin1()), table.readAll());
    else
        QVERIFY(json.value("dmidecode").isNull());
}

// ------------------------------------------------------------- pcdb hardware

struct Run {
    // Stays -1 when pcdb did not start, timed out or did not exit normally.
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Runs PCDB_PROGRAM with the arguments. If it fails to start or takes over 60 seconds, it is
// killed and a default Run is returned, with code -1 and no output.
Run pcdb(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(PCDB_PROGRAM), args);
    if (!p.waitForStarted() || !p.waitForFinished(60000)) {
        p.kill();
        return {};
    }
    // A crash counts as -1, so no test can mistake it for a real exit code.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// pcdb prints one line per item, kind number then model, size and serial separated by tabs. Here
// the kinds are 1, 2, 5 and 14, and stderr stays empty.
void HardwareTest::pcdbPrintsTheParts() {
    const Run r = pcdb({"hardware", data("04-lenovo-thinkpad-t420.txt")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.out, QByteArray("1\tIntel(R) Core(TM) i3-2330M CPU @ 2.20GHz\t2200\t\n"
                               "2\tLENOVO 4180NZ9\t\t\n"
                               "5\tSamsung M471B5273DH0-CH9\t4096\t\n"
                               "5\tSamsung M471B5273DH0-CH9\t4096\t\n"
                               "14\tLENOVO Notebook\t\t\n"));

    // Text that is not ASCII leaves as UTF-8.
    QTemporaryDir dir;
    // The JSON is written from the source's literal, so the Cyrillic text is stored as UTF-8. The
    // disk size 250059350016 bytes becomes "250", and kind 7 is the disk.
    QFile file(dir.filePath("cyrillic.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"id":"бух-1","class":"system","children":[{"id":"disk","class":"disk",)"
               R"("product":"Диск №1","units":"bytes","size":250059350016}]})");
    file.close();
    const Run cyrillic = pcdb({"hardware", file.fileName()});
    QCOMPARE(cyrillic.code, 0);
    QCOMPARE(QString::fromUtf8(cyrillic.out), "7\tДиск №1\t250\t\n");

    // The help text must list the hardware command on a line of its own, indented by two spaces.
    const Run help = pcdb({"help"});
    QVERIFY(help.out.contains("\n  pcdb hardware FILE\n"));
}

// Each row gives arguments, an exit code and the expected start of stderr. Code 1 is for a file
// that cannot be read or described; code 2 is for wrong arguments.
void HardwareTest::pcdbRefusesWhatIsNoDescription_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("err");
    QTest::newRow("truncated") << QStringList{"hardware", data("08-truncated.lshw.json")} << 1
                               << "pcdb: " + data("08-truncated.lshw.json") + ": truncated JSON\n";
    QTest::newRow("empty") << QStringList{"hardware", data("09-empty.txt")} << 1
                           << "pcdb: " + data("09-empty.txt") + ": empty file\n";
    QTest::newRow("binary") << QStringList{"hardware", data("11-garbage.bin")} << 1
                            << "pcdb: " + data("11-garbage.bin") +
                                   ": not a hardware description (lshw -json, dmidecode or pc-probe)\n";
    // The message ends with the system's reason, which is not compared, hence only a prefix.
    QTest::newRow("missing") << QStringList{"hardware", data("missing.json")} << 1
                             << "pcdb: " + data("missing.json") + ": cannot read the file: ";
    QTest::newRow("no file") << QStringList{"hardware"} << 2 << "pcdb: hardware takes one file";
    QTest::newRow("two files") << QStringList{"hardware", "a.json", "b.json"} << 2 << "pcdb: hardware takes one file";
    QTest::newRow("an option") << QStringList{"hardware", "--all", "a.json"} << 2 << "pcdb: hardware takes one file";
    // --compare needs a database and a folder; given a file where the folder should be, pcdb fails
    // with 1 and "not a folder".
    QTest::newRow("compare without a folder") << QStringList{"hardware", "--compare", "pc.fdb"} << 2
                                              << "pcdb: hardware --compare takes a database and a folder";
    QTest::newRow("compare with a file for the folder")
        << QStringList{"hardware", "--compare", "pc.fdb", data("missing.json")} << 1
        << "pcdb: " + data("missing.json") + ": not a folder";
}

// stdout must be empty on every refusal. For code 1, stderr must be exactly one line, so reasons
// with newlines would fail here.
void HardwareTest::pcdbRefusesWhatIsNoDescription() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, err);
    const Run r = pcdb(args);
    QCOMPARE(r.code, code);
    QCOMPARE(r.out, QByteArray());
    const QString text = QString::fromUtf8(r.err);
    QVERIFY2(text.startsWith(err), qPrintable(text));
    if (code == 1) QCOMPARE(text.count('\n'), 1);
}

// Supplies main with a QCoreApplication, since nothing here needs a GUI. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(HardwareTest)
#include "tst_hardware.moc"
