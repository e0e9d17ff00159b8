/*
 * Tables of sample models for the demo inventory, one constant vector per component kind. Each
 * entry pairs a model name with the reference-row names it goes with (socket, memory type, slot,
 * interface, port, power connector) and, where they differ, with what it needs from its PC. A part
 * fits a PC when its need is among what the PC's board offers, so each need string here must be
 * spelt exactly as some board's socket, memory, power or offers value. A name the installation
 * data lack falls back to a random reference row, so misspelt names still load.
 */
#include "DemoModels.h"

namespace dbtool::models {

using namespace Qt::StringLiterals;

// The socket must equal a board's socket for the CPU to fit it. mhz lists the clock speeds the
// model is offered at, in MHz. The same model name may appear twice with different sockets, as the
// Pentium III does for Slot 1 and Socket 370.
const std::vector<Cpu> kCpus = {
    {u"Intel Pentium III"_s, u"Slot 1"_s, {450, 500, 550, 600, 650, 700, 733, 800}},
    {u"Intel Celeron"_s, u"Socket 370"_s, {566, 633, 700, 766, 850, 1000, 1200}},
    {u"Intel Pentium III"_s, u"Socket 370"_s, {733, 800, 866, 1000}},
    {u"AMD Duron"_s, u"Socket A"_s, {700, 800, 950, 1200}},
    {u"AMD Athlon"_s, u"Socket A"_s, {1000, 1133, 1200, 1333, 1400}},
    {u"Intel Pentium 4"_s, u"Socket 478"_s, {1700, 2000, 2400, 2800, 3000}},
    {u"AMD Athlon XP 2000+"_s, u"Socket A"_s, {1667}},
    {u"AMD Athlon 64 3000+"_s, u"Socket 754"_s, {2000}},
    {u"Intel Celeron D 331"_s, u"LGA 775"_s, {2667}},
    {u"Intel Core 2 Duo E8400"_s, u"LGA 775"_s, {3000}},
    {u"Intel Pentium E5300"_s, u"LGA 775"_s, {2600}},
    {u"Intel Core i3-2120"_s, u"LGA 1155"_s, {3300}},
    {u"Intel Core i5-3470"_s, u"LGA 1155"_s, {3200}},
    {u"Intel Core i5-4460"_s, u"LGA 1150"_s, {3200}},
    {u"Intel Core i5-7400"_s, u"LGA 1151"_s, {3000}},
    {u"Intel Core i3-10100"_s, u"LGA 1200"_s, {3600}},
    {u"Intel Core i5-12400"_s, u"LGA 1700"_s, {2500}},
    {u"AMD Ryzen 5 3600"_s, u"AM4"_s, {3600}},
    {u"AMD Athlon 200GE"_s, u"AM4"_s, {3200}},
};

namespace {
// What boards of one generation offer besides socket, memory and power.
const std::vector<QString> kLegacyPorts = {u"IDE"_s, u"FDD"_s, u"PS/2"_s, u"COM"_s, u"LPT"_s, u"USB"_s};
// Takes offers by value, so the shared kLegacyPorts is copied and never changed. It returns the
// copy with more appended: with(kLegacyPorts, {AGP, PCI}) gives eight entries, the six legacy ones
// first.
std::vector<QString> with(std::vector<QString> offers, const std::vector<QString>& more) {
    offers.insert(offers.end(), more.begin(), more.end());
    return offers;
}
} // namespace

// Fields in order are model, chip, power, socket, processors, memory, offers. Only the first two
// entries have processors 2; these are the server boards. Newer boards spell out their offers
// because they drop legacy ports. Their "Встроенный" entry lets onboard parts whose slot is
// "Встроенный" fit them, such as the Realtek RTL8111H NIC and the Realtek ALC662 sound chip.
const std::vector<Board> kBoards = {
    // The servers' boards, for two processors.
    {u"ASUS P2B-DS"_s, u"Intel 440BX"_s, u"ATX"_s, u"Slot 1"_s, 2, u"SDRAM"_s,
     with(kLegacyPorts, {u"AGP"_s, u"PCI"_s, u"ISA"_s})},
    {u"Tyan Thunder 100 S1836DLUAN"_s, u"Intel 440BX"_s, u"ATX"_s, u"Slot 1"_s, 2, u"SDRAM"_s,
     with(kLegacyPorts, {u"AGP"_s, u"PCI"_s, u"ISA"_s})},

    {u"ASUS A7V133"_s, u"VIA KT133"_s, u"ATX"_s, u"Socket A"_s, 1, u"SDRAM"_s,
     with(kLegacyPorts, {u"AGP"_s, u"PCI"_s})},
    {u"Intel D815EEA"_s, u"Intel 815"_s, u"ATX"_s, u"Socket 370"_s, 1, u"SDRAM"_s,
     with(kLegacyPorts, {u"AGP"_s, u"PCI"_s})},
    {u"Gigabyte GA-7VAX"_s, u"VIA KT400"_s, u"ATX"_s, u"Socket A"_s, 1, u"DDR"_s,
     with(kLegacyPorts, {u"AGP"_s, u"PCI"_s})},
    {u"ASUS P4P800"_s, u"Intel 865"_s, u"ATX12V"_s, u"Socket 478"_s, 1, u"DDR"_s,
     with(kLegacyPorts, {u"AGP"_s, u"PCI"_s, u"SATA"_s})},
    {u"Gigabyte GA-8IPE1000"_s, u"Intel 865"_s, u"ATX12V"_s, u"Socket 478"_s, 1, u"DDR"_s,
     with(kLegacyPorts, {u"AGP"_s, u"PCI"_s, u"SATA"_s})},
    {u"ASUS P5KPL-AM"_s,
     u"Intel G31"_s,
     u"ATX 24"_s,
     u"LGA 775"_s,
     1,
     u"DDR2"_s,
     {u"PCI-E x16"_s, u"PCI-E x1"_s, u"PCI"_s, u"IDE"_s, u"SATA"_s, u"FDD"_s, u"PS/2"_s, u"COM"_s, u"USB"_s,
      u"Встроенный"_s}},
    {u"Gigabyte GA-H61M-S2V"_s,
     u"Intel H61"_s,
     u"ATX 24"_s,
     u"LGA 1155"_s,
     1,
     u"DDR3"_s,
     {u"PCI-E x16"_s, u"PCI-E x1"_s, u"PCI"_s, u"SATA"_s, u"PS/2"_s, u"COM"_s, u"USB"_s, u"Встроенный"_s}},
    {u"ASUS H81M-K"_s,
     u"Intel H81"_s,
     u"ATX 24"_s,
     u"LGA 1150"_s,
     1,
     u"DDR3"_s,
     {u"PCI-E x16"_s, u"PCI-E x1"_s, u"SATA"_s, u"PS/2"_s, u"COM"_s, u"LPT"_s, u"USB"_s, u"Встроенный"_s}},
    {u"MSI B250M PRO-VD"_s,
     u"Intel B250"_s,
     u"ATX 24"_s,
     u"LGA 1151"_s,
     1,
     u"DDR4"_s,
     {u"PCI-E x16"_s, u"PCI-E x1"_s, u"SATA"_s, u"PS/2"_s, u"USB"_s, u"Встроенный"_s}},
    {u"ASRock H510M-HDV"_s,
     u"Intel H510"_s,
     u"ATX 24"_s,
     u"LGA 1200"_s,
     1,
     u"DDR4"_s,
     {u"PCI-E x16"_s, u"PCI-E x1"_s, u"SATA"_s, u"NVMe"_s, u"PS/2"_s, u"USB"_s, u"Встроенный"_s}},
    {u"MSI PRO H610M-E DDR4"_s,
     u"Intel H610"_s,
     u"ATX 24"_s,
     u"LGA 1700"_s,
     1,
     u"DDR4"_s,
     {u"PCI-E x16"_s, u"PCI-E x1"_s, u"SATA"_s, u"NVMe"_s, u"PS/2"_s, u"USB"_s, u"Встроенный"_s}},
    {u"ASUS PRIME A320M-K"_s,
     u"AMD A320"_s,
     u"ATX 24"_s,
     u"AM4"_s,
     1,
     u"DDR4"_s,
     {u"PCI-E x16"_s, u"PCI-E x1"_s, u"SATA"_s, u"NVMe"_s, u"PS/2"_s, u"USB"_s, u"Встроенный"_s}},
};

// mb is the card's memory in MB and type its memory type. slot must be among the board's offers.
// The AGP cards fit only the first seven boards, and the PCI-E x16 cards only the rest.
const std::vector<Video> kVideos = {
    {u"ATI Rage 128 Pro"_s, 16, u"SDRAM"_s, u"AGP"_s},
    {u"nVidia GeForce2 MX400"_s, 32, u"SDRAM"_s, u"AGP"_s},
    {u"nVidia GeForce FX 5200"_s, 128, u"DDR"_s, u"AGP"_s},
    {u"ATI Radeon 9600"_s, 128, u"DDR"_s, u"AGP"_s},
    {u"nVidia GeForce 8400 GS"_s, 256, u"DDR2"_s, u"PCI-E x16"_s},
    {u"ATI Radeon HD 5450"_s, 512, u"DDR3"_s, u"PCI-E x16"_s},
    {u"nVidia GeForce GT 710"_s, 1024, u"DDR3"_s, u"PCI-E x16"_s},
    {u"nVidia GeForce GT 1030"_s, 2048, u"GDDR5"_s, u"PCI-E x16"_s},
};

// type must equal a board's memory field for the module to fit. mb is the module size in MB, so
// 16384 is 16 GB. frequency names a memory-frequency reference row.
const std::vector<Memory> kMemories = {
    {u"Hynix HYM72V16636"_s, 128, u"SDRAM"_s, u"PC133"_s},
    {u"Kingston KVR133X64C3/256"_s, 256, u"SDRAM"_s, u"PC133"_s},
    {u"Kingston KVR400X64C3A/512"_s, 512, u"DDR"_s, u"DDR-400"_s},
    {u"Samsung M378T5663QZ3"_s, 2048, u"DDR2"_s, u"DDR2-800"_s},
    {u"Kingston KVR1333D3N9/2G"_s, 2048, u"DDR3"_s, u"DDR3-1333"_s},
    {u"Crucial CT51264BA160B"_s, 4096, u"DDR3"_s, u"DDR3-1600"_s},
    {u"Crucial CT4G4DFS8266"_s, 4096, u"DDR4"_s, u"DDR4-2666"_s},
    {u"Kingston KVR32N22S8/8"_s, 8192, u"DDR4"_s, u"DDR4-3200"_s},
    {u"Samsung M323R2GA3BB0"_s, 16384, u"DDR5"_s, u"DDR5-4800"_s},
};

// Each entry carries only a model and a number. ref, ref2 and needs stay empty, so a monitor needs
// nothing from the board.
const std::vector<WithNumber> kMonitors = {
    {u"Samsung SyncMaster 550s"_s, 15},
    {u"LG Flatron 795FT"_s, 17},
    {u"Samsung SyncMaster 753s"_s, 17},
    {u"LG Flatron L1718S"_s, 17},
    {u"Samsung SyncMaster 940N"_s, 19},
    {u"Philips 190S"_s, 19},
    {u"Acer V193"_s, 19},
    {u"LG 22MP48D"_s, 22},
    {u"Dell P2419H"_s, 24},
    {u"AOC 24B2XH"_s, 24},
    {u"Samsung S27F350"_s, 27},
};

// gb is a double so fractional capacities survive; decimalText turns 6.4 into "6,4". The interface
// must be offered by the PC. Only the LGA 1200, LGA 1700 and AM4 boards offer NVMe. No board
// offers SCSI, which comes only from a SCSI card.
const std::vector<Disk> kDisks = {
    {u"Quantum Fireball EX"_s, 6.4, u"IDE"_s},
    {u"Fujitsu MPG3204AT"_s, 20.4, u"IDE"_s},
    {u"Seagate ST340014A"_s, 40, u"IDE"_s},
    {u"WD Caterpillar WD400BB"_s, 40, u"IDE"_s},
    {u"Maxtor 6Y080L0"_s, 80, u"IDE"_s},
    {u"Samsung SP1203N"_s, 120, u"IDE"_s},
    {u"Seagate ST3250318AS"_s, 250, u"SATA"_s},
    {u"WD Blue WD5000AAKX"_s, 500, u"SATA"_s},
    {u"Toshiba DT01ACA100"_s, 1000, u"SATA"_s},
    {u"Kingston A400"_s, 240, u"SATA"_s},
    {u"Samsung 870 EVO"_s, 250, u"SATA"_s},
    {u"WD Blue SN570"_s, 500, u"NVMe"_s},
    {u"Seagate Cheetah ST373207LW"_s, 73.4, u"SCSI"_s},
};

// speed and connector name reference rows. slot is what the card needs. The ISA-only NE2000 fits
// just the two server boards, the only ones offering ISA.
const std::vector<Nic> kNics = {
    {u"NE2000"_s, u"10"_s, u"ISA"_s, u"RJ-45/BNC"_s},
    {u"3Com 3C905C-TX"_s, u"10/100"_s, u"PCI"_s, u"RJ-45"_s},
    {u"D-Link DFE-530TX"_s, u"10/100"_s, u"PCI"_s, u"RJ-45"_s},
    {u"Realtek RTL8139D"_s, u"10/100"_s, u"PCI"_s, u"RJ-45"_s},
    {u"Allied Telesyn AT-2700FX"_s, u"100"_s, u"PCI"_s, u"SC"_s},
    {u"Intel PRO/1000 GT"_s, u"10/100/1000"_s, u"PCI"_s, u"RJ-45"_s},
    {u"TP-Link TG-3468"_s, u"10/100/1000"_s, u"PCI-E x1"_s, u"RJ-45"_s},
    {u"Realtek RTL8111H"_s, u"10/100/1000"_s, u"Встроенный"_s, u"RJ-45"_s},
};

// needs is empty, so the ref, a slot, is itself what the card needs.
const std::vector<Named> kSoundCards = {
    {u"Creative Sound Blaster 16"_s, u"ISA"_s},
    {u"Creative Sound Blaster Live!"_s, u"PCI"_s},
    {u"Creative Audigy SE"_s, u"PCI"_s},
    {u"C-Media CMI8738"_s, u"PCI"_s},
    {u"ASUS Xonar DG"_s, u"PCI"_s},
    {u"Realtek ALC662"_s, u"Встроенный"_s},
};

// needs: the drive's interface.
const std::vector<WithNumber> kCdDrives = {
    {u"Teac CD-540E"_s, 40, u"CD-ROM"_s, {}, u"IDE"_s},      {u"Asus CD-S520"_s, 52, u"CD-ROM"_s, {}, u"IDE"_s},
    {u"LG GCR-8525B"_s, 52, u"CD-ROM"_s, {}, u"IDE"_s},      {u"LG GCE-8525B"_s, 52, u"CD-RW"_s, {}, u"IDE"_s},
    {u"Samsung SH-D162D"_s, 16, u"DVD-ROM"_s, {}, u"IDE"_s}, {u"LG GSA-H62N"_s, 18, u"DVD-RW"_s, {}, u"IDE"_s},
    {u"ASUS DRW-24F1ST"_s, 24, u"DVD-RW"_s, {}, u"SATA"_s},  {u"LG GH24NSD1"_s, 24, u"DVD-RW"_s, {}, u"SATA"_s},
};

// Fields are buttons, wheels, port and needs. The Logitech M185 has port "Радио" but needs "USB",
// so it fits by its receiver. COM mice fit only boards whose offers include COM.
const std::vector<Mouse> kMice = {
    {u"Genius Easy Mouse"_s, 2, 0, u"COM"_s},
    {u"Genius NetScroll"_s, 3, 1, u"PS/2"_s},
    {u"A4Tech OP-620D"_s, 3, 1, u"USB"_s},
    {u"Logitech M100"_s, 3, 1, u"USB"_s},
    {u"Logitech B100"_s, 3, 1, u"USB"_s},
    {u"Microsoft Basic Optical"_s, 3, 1, u"USB"_s},
    {u"Logitech M185"_s, 3, 1, u"Радио"_s, u"USB"_s}, // its receiver
};

// ref is the keyboard's port; the number is kept as given.
const std::vector<WithNumber> kKeyboards = {
    {u"Mitsumi KFK-EA4XT"_s, 104, u"AT"_s},
    {u"BTC 5107"_s, 104, u"PS/2"_s},
    {u"Genius KB-110"_s, 104, u"PS/2"_s},
    {u"A4Tech KR-85"_s, 105, u"PS/2"_s},
    {u"Logitech K120"_s, 104, u"USB"_s},
    {u"Defender Element HB-520"_s, 105, u"USB"_s},
    {u"Microsoft Wired Keyboard 600"_s, 106, u"USB"_s},
};

// needs carries the port or slot while ref tells external from internal. The external modems need
// COM and the internal ones need PCI.
const std::vector<WithNumber> kModems = {
    {u"ZyXEL U-336E"_s, 33, u"Внешний"_s, {}, u"COM"_s},
    {u"ZyXEL Omni 56K"_s, 56, u"Внешний"_s, {}, u"COM"_s},
    {u"US Robotics Courier 56K"_s, 56, u"Внешний"_s, {}, u"COM"_s},
    {u"Acorp 56SPM"_s, 56, u"Внутренний"_s, {}, u"PCI"_s},
    {u"Genius GM56PCI-L"_s, 56, u"Внутренний"_s, {}, u"PCI"_s},
};

// ref is the power connector and must equal a board's power field. The ASUS P4P800, needing
// ATX12V, pairs only with the Delux DLC-MV875.
const std::vector<WithNumber> kCases = {
    {u"FL-Tech Baby AT"_s, 200, u"AT"_s},          {u"InWin S508"_s, 300, u"ATX"_s},
    {u"Codegen Q3337-A11"_s, 300, u"ATX"_s},       {u"Delux DLC-MV875"_s, 350, u"ATX12V"_s},
    {u"Powerman IW-Q500A"_s, 350, u"ATX 24"_s},    {u"Aerocool CS-1101"_s, 400, u"ATX 24"_s},
    {u"Chieftec Mesh CG-01B"_s, 450, u"ATX 24"_s},
};

// ref is empty and needs is FDD, so a floppy fits only the boards built on kLegacyPorts and the
// ASUS P5KPL-AM.
const std::vector<Named> kFloppies = {
    {u"Teac FD-235HF"_s, {}, u"FDD"_s},
    {u"Mitsumi D359M3"_s, {}, u"FDD"_s},
    {u"Samsung SFD-321B"_s, {}, u"FDD"_s},
    {u"Sony MPF920"_s, {}, u"FDD"_s},
};

// Plain model names with no references or needs.
const std::vector<QString> kBackplanes = {u"Advantech PCA-6114P4"_s, u"IEI PX-10S"_s, u"Backplane BP-8 ISA"_s};

// Every board in kBoards offers USB, so each flash disk fits any PC.
const std::vector<Named> kFlashDisks = {
    {u"SanDisk Cruzer Blade 8Gb"_s, u"USB"_s},
    {u"Transcend JetFlash 700 16Gb"_s, u"USB"_s},
    {u"Kingston DataTraveler 100 G3 32Gb"_s, u"USB"_s},
    {u"Apacer AH325 64Gb"_s, u"USB"_s},
};

// The number is 0 for all entries. ref is the speed and ref2 the placement. Only the internal
// converter needs PCI; the external ones need nothing.
const std::vector<WithNumber> kConverters = {
    {u"D-Link DMC-300SC"_s, 0, u"10/100"_s, u"Внешний"_s},
    {u"Allied Telesyn AT-MC101XL"_s, 0, u"100"_s, u"Внешний"_s},
    {u"TP-Link MC100CM"_s, 0, u"100"_s, u"Внешний"_s},
    {u"Allied Telesyn AT-2701FX"_s, 0, u"10/100"_s, u"Внутренний"_s, u"PCI"_s},
};

// ref is the slot the card needs. The ISA card fits only the server boards, and the PCI-E x1 card
// only boards offering it.
const std::vector<Named> kMultiCards = {
    {u"Winbond W83787 Multi I/O"_s, u"ISA"_s},
    {u"NetMos NM9835 2S+1P"_s, u"PCI"_s},
    {u"ST-Lab I-390"_s, u"PCI-E x1"_s},
};

// Each card needs PCI. This kind offers SCSI to its PC, so SCSI disks and MO drives fit only where
// one is present.
const std::vector<WithNumber> kScsiCards = {
    {u"Adaptec AHA-2940UW"_s, 40, {}, {}, u"PCI"_s},
    {u"Tekram DC-390U3W"_s, 160, {}, {}, u"PCI"_s},
    {u"Adaptec 29160"_s, 160, {}, {}, u"PCI"_s},
    {u"LSI Logic LSI20320"_s, 320, {}, {}, u"PCI"_s},
};

// needs holds the interface: IDE for the ATAPI drives and USB for the external one.
const std::vector<Named> kZipDrives = {
    {u"Iomega Zip 100 ATAPI"_s, {}, u"IDE"_s},
    {u"Iomega Zip 250 ATAPI"_s, {}, u"IDE"_s},
    {u"Iomega Zip 100 USB"_s, {}, u"USB"_s},
};

// Only a model and a number, with no references or needs.
const std::vector<WithNumber> kUpses = {
    {u"APC Back-UPS CS 500"_s, 500}, {u"Powercom Raptor RPT-600A"_s, 600}, {u"Ippon Back Basic 650"_s, 650},
    {u"APC Back-UPS ES 700"_s, 700}, {u"APC Smart-UPS 1000"_s, 1000},      {u"Ippon Smart Power Pro 1000"_s, 1000},
};

// watts is a double; decimalText renders 1.5 as "1,5" and 2.25 as "2,25". type names the speaker
// type row.
const std::vector<Speaker> kSpeakers = {
    {u"Genius SP-S110"_s, 1.5, u"Активные"_s}, {u"Sven 312"_s, 4, u"Активные"_s},
    {u"Defender SPK-22"_s, 5, u"Активные"_s},  {u"Sven SPS-605"_s, 6, u"Активные"_s},
    {u"Microlab B-56"_s, 2.25, u"Активные"_s}, {u"Sven 215"_s, 2, u"Пассивные"_s},
};

// needs is SCSI for two drives and IDE for one, so the SCSI ones go only into a PC with a SCSI
// card.
const std::vector<Named> kMoDrives = {
    {u"Fujitsu DynaMO 640"_s, {}, u"SCSI"_s},
    {u"Fujitsu MCM3130AP"_s, {}, u"IDE"_s},
    {u"Olympus MO551E"_s, {}, u"SCSI"_s},
};

// ref names the printer-type row. No needs are set, so a printer fits any PC.
const std::vector<Named> kPrinters = {
    {u"Epson LX-300+II"_s, u"Матричный"_s}, {u"Epson FX-890"_s, u"Матричный"_s},
    {u"HP DeskJet 840C"_s, u"Струйный"_s},  {u"Canon PIXMA iP2700"_s, u"Струйный"_s},
    {u"HP LaserJet 1018"_s, u"Лазерный"_s}, {u"HP LaserJet P1102"_s, u"Лазерный"_s},
    {u"Canon LBP2900"_s, u"Лазерный"_s},    {u"Kyocera ECOSYS P2040dn"_s, u"Лазерный"_s},
    {u"OKI B412dn"_s, u"Светодиодный"_s},
};

// The number is 0 for all entries. ref names the scanner-type row and ref2 the port; needs stays
// empty.
const std::vector<WithNumber> kScanners = {
    {u"Mustek ScanExpress 6000P"_s, 0, u"Планшетный"_s, u"LPT"_s},
    {u"Mustek 1200 UB Plus"_s, 0, u"Планшетный"_s, u"USB"_s},
    {u"Epson Perfection 1250"_s, 0, u"Планшетный"_s, u"USB"_s},
    {u"Canon CanoScan LiDE 120"_s, 0, u"Планшетный"_s, u"USB"_s},
    {u"HP ScanJet Pro 3500 f1"_s, 0, u"Планшетный с АПД"_s, u"USB"_s},
    {u"Fujitsu fi-7160"_s, 0, u"Протяжный"_s, u"USB"_s},
};

// ref is the slot the card needs. The StarTech card fits only boards offering PCI-E x1, and the
// Moxa cards only boards offering PCI.
const std::vector<WithNumber> kComPortCards = {
    {u"StarTech PEX2S553"_s, 2, u"PCI-E x1"_s},
    {u"Moxa CP-104UL"_s, 4, u"PCI"_s},
    {u"Moxa C168H/PCI"_s, 8, u"PCI"_s},
};

} // namespace dbtool::models
