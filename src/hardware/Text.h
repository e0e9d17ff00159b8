#pragma once
// What the readers share: cleaning the texts a BIOS or a driver wrote,
// telling placeholders from real values, and naming makers.

#include "Hardware.h"

#include <QString>

namespace hardware::text {

// Blanks trimmed and runs of blanks made one.
QString simple(const QString& s);

// True for what a BIOS or a probe writes where it knows nothing: "To Be
// Filled By O.E.M.", "Not Specified", "Default string", "0123456789", all
// zeros, "--" and the like (docs/hardware-files.md has the list).
bool isPlaceholder(const QString& s);

// simple(s), or empty for a placeholder.
QString real(const QString& s);

// "maker model": the maker is left out when it is empty, when the model
// already begins with it (or with its first word, or with the short name in
// brackets: "Advanced Micro Devices [AMD]"), or when both are the same.
QString joinMaker(const QString& maker, const QString& model);

// The maker of a memory module where the file gives a JEDEC code instead of
// a name ("JEDEC ID:AD 00 ...", "80AD000080AD", "Unknown - [0x9B85]"): the
// name for the makers we know, empty for other codes; other text as it is.
QString memoryMaker(const QString& s);

// Sorts the items by kind, keeping the file's order within a kind.
void sortItems(QList<Item>& items);

} // namespace hardware::text
