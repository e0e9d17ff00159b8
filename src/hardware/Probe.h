#pragma once
// The files of pc-probe (packaging/pc-probe): lshw's JSON, dmidecode's text
// and the monitors' EDID of one PC in one JSON object.

#include "Hardware.h"

#include <QJsonObject>

#include <optional>

namespace hardware::probe {

// Whether the object says it is a pc-probe file.
bool isProbe(const QJsonObject& file);

// The parts of the three sources merged (see read() in Probe.cpp).
std::optional<Description> read(const QJsonObject& file, QString* error);

} // namespace hardware::probe
