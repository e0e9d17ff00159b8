#pragma once
// Sample models of the demo inventory. Each model names the reference rows it
// goes with; a name the installation data lack falls back to a random row.
// A part in a PC fits its board: what it needs (a socket, a memory type, a
// slot, a drive interface, a port, a power connector) is among what the board
// offers. Parts in stock need not fit anything.

#include <QString>

#include <vector>

namespace dbtool::models {

struct Named {
    QString model;
    QString ref;
    QString needs = {}; // where the kind does not need its ref itself
};

struct WithNumber {
    QString model;
    int number;
    QString ref = {};
    QString ref2 = {};
    QString needs = {};
};

struct Cpu {
    QString model;
    QString socket;
    std::vector<int> mhz;
};

struct Board {
    QString model;
    QString chip;
    QString power; // the connector its case's power supply needs
    QString socket;
    int processors;              // sockets on the board
    QString memory;              // the type its memory slots take
    std::vector<QString> offers; // slots, drive interfaces, ports, "FDD"
};

struct Video {
    QString model;
    int mb;
    QString type;
    QString slot;
};

struct Memory {
    QString model;
    int mb;
    QString type;
    QString frequency;
};

struct Disk {
    QString model;
    double gb;
    QString interface;
};

struct Nic {
    QString model;
    QString speed;
    QString slot;
    QString connector;
};

struct Mouse {
    QString model;
    int buttons;
    int wheels;
    QString port;
    QString needs = {}; // where it is not the port itself
};

struct Speaker {
    QString model;
    double watts;
    QString type;
};

extern const std::vector<Cpu> kCpus;
extern const std::vector<Board> kBoards;
extern const std::vector<Video> kVideos;
extern const std::vector<Memory> kMemories;
extern const std::vector<WithNumber> kMonitors;
extern const std::vector<Disk> kDisks;
extern const std::vector<Nic> kNics;
extern const std::vector<Named> kSoundCards;
extern const std::vector<WithNumber> kCdDrives;
extern const std::vector<Mouse> kMice;
extern const std::vector<WithNumber> kKeyboards;
extern const std::vector<WithNumber> kModems;
extern const std::vector<WithNumber> kCases;
extern const std::vector<Named> kFloppies;
extern const std::vector<QString> kBackplanes;
extern const std::vector<Named> kFlashDisks;
extern const std::vector<WithNumber> kConverters;
extern const std::vector<Named> kMultiCards;
extern const std::vector<WithNumber> kScsiCards;
extern const std::vector<Named> kZipDrives;
extern const std::vector<WithNumber> kUpses;
extern const std::vector<Speaker> kSpeakers;
extern const std::vector<Named> kMoDrives;
extern const std::vector<Named> kPrinters;
extern const std::vector<WithNumber> kScanners;
extern const std::vector<WithNumber> kComPortCards;

} // namespace dbtool::models
