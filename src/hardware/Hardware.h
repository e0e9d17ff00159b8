#pragma once
// What a hardware description file says about a PC: its parts as a clerk
// records them. Reads the JSON of lshw -json, the text of dmidecode and the
// files written by pc-probe (docs/hardware-files.md).

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace hardware {

// Kind numbers of the catalogue.
enum Kind {
    Processor = 1,
    Motherboard = 2,
    VideoCard = 4,
    Memory = 5,
    Monitor = 6,
    HardDisk = 7,
    NetworkCard = 8,
    SoundCard = 9,
    OpticalDrive = 10,
    Case = 14
};

struct Item {
    int kind = 0;
    QString model;  // what a clerk records: maker and model where the file has both
    QString size;   // processors: MHz; memory: MB; disks: GB (decimal, as sold, e.g. 160); else empty
    QString serial; // empty when the file has none or only a placeholder
    bool operator==(const Item&) const = default;
};

struct Description {
    QString format;              // "lshw", "dmidecode" or "pc-probe"
    QString host;                // the host name where the file names one
    QString taken;               // the date/time the file names, ISO text, where known
    QList<Item> items;           // in the order: kind, then as found in the file
    QString boardSerial() const; // the motherboard's serial, empty if none
};

// Reads a description from the bytes of a file. On failure returns
// std::nullopt and sets *error (when given) to one English line.
std::optional<Description> read(const QByteArray& bytes, QString* error);
std::optional<Description> readFile(const QString& path, QString* error);

// "kind<TAB>model<TAB>size<TAB>serial"
QString line(const Item& item);

} // namespace hardware
