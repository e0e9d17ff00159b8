#pragma once
// The JSON of lshw -json (B.02.14 to B.02.20 and on): the object tree of
// older versions, the one-element list of newer ones.

#include "Hardware.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <optional>

namespace hardware::lshw {

// Parses JSON, repairing what older lshw versions break: a missing comma
// between sibling objects ("}{") and a comma before a closing bracket. Sets
// *error to "truncated JSON" or "damaged JSON (...)" when it cannot.
std::optional<QJsonDocument> parseJson(const QByteArray& bytes, QString* error);

// Whether the value looks like lshw's tree: an object with "id" and "class",
// or a list of such objects.
bool isTree(const QJsonValue& value);

struct Result {
    QList<Item> items; // in the file's order, not sorted by kind
    QString host;      // the root node's id, which lshw takes from the host name
    // The memory is a total without modules (no SMBIOS table, or lshw run
    // without root): another source may know the modules.
    bool memoryWithoutModules = false;
};

Result read(const QJsonValue& tree);

} // namespace hardware::lshw
