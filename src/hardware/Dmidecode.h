#pragma once
// The text of dmidecode, versions 2.12 to 3.x: the processors, the board,
// the memory modules and the case of the SMBIOS table.

#include "Hardware.h"

#include <QByteArray>

namespace hardware::dmidecode {

// Whether the text is dmidecode's: a "Handle 0x..., DMI type N" line, or its
// "# dmidecode" header.
bool looksLike(const QByteArray& bytes);

struct Result {
    QList<Item> items;   // in the file's order, not sorted by kind
    bool tables = false; // false: dmidecode found no SMBIOS table (a container, a VM without one)
};

Result read(const QByteArray& bytes);

} // namespace hardware::dmidecode
