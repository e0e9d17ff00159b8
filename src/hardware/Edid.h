#pragma once
// A monitor's EDID, as the kernel shows it in /sys/class/drm/*/edid.

#include "Hardware.h"

#include <QByteArray>

#include <optional>

namespace hardware::edid {

// The monitor of a base block of 128 bytes or more (extensions are not
// read): the maker from the three-letter PNP code, the name from the
// monitor name descriptor (else the product code), the serial from the
// serial descriptor, else the serial number field. Nothing for a block with
// a wrong header or checksum.
std::optional<Item> read(const QByteArray& bytes);

} // namespace hardware::edid
