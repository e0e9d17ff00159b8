#include "Probe.h"

#include "Dmidecode.h"
#include "Edid.h"
#include "Lshw.h"
#include "Text.h"

#include <QJsonArray>

namespace hardware::probe {

using namespace Qt::StringLiterals;

namespace {

constexpr int kVersion = 1;

bool fail(QString* error, const QString& message) {
    if (error) *error = message;
    return false;
}

std::optional<QByteArray> base64(const QJsonValue& value) {
    const auto decoded =
        QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
}

bool has(const QList<Item>& items, int kind) {
    return std::any_of(items.begin(), items.end(), [kind](const Item& i) { return i.kind == kind; });
}

QList<Item> ofKind(const QList<Item>& items, int kind) {
    QList<Item> out;
    for (const Item& i : items)
        if (i.kind == kind) out << i;
    return out;
}

} // namespace

bool isProbe(const QJsonObject& file) {
    return file.value(u"format").toString() == u"pc-probe";
}

// lshw sees the buses and devices, dmidecode only the SMBIOS table; lshw
// reads that table too when it runs as root. So lshw's parts are taken, and
// dmidecode's:
// - processors, the board and the case when lshw has none of the kind
//   (lshw run without root, or too old for the machine's table);
// - the memory modules when lshw has only the total;
// - the serial of the board and of the case where lshw's is empty.
// The monitors come from the EDID alone.
std::optional<Description> read(const QJsonObject& file, QString* error) {
    Description d;
    d.format = u"pc-probe"_s;
    const QJsonValue version = file.value(u"version");
    if (!version.isDouble() || version.toDouble() < 1) {
        fail(error, u"pc-probe file without a version"_s);
        return std::nullopt;
    }
    if (version.toDouble() > kVersion) {
        fail(error, u"pc-probe file of version "_s + QString::number(version.toDouble()) +
                        u", newer than this program reads ("_s + QString::number(kVersion) + u')');
        return std::nullopt;
    }
    d.host = text::real(file.value(u"host").toString());
    d.taken = text::simple(file.value(u"taken").toString());

    QList<Item> items;
    bool memoryWithoutModules = true;
    const QJsonValue tree = file.value(u"lshw");
    if (!tree.isNull() && !tree.isUndefined()) {
        if (!lshw::isTree(tree)) {
            fail(error, u"the lshw part of the pc-probe file is not lshw's JSON"_s);
            return std::nullopt;
        }
        const lshw::Result r = lshw::read(tree);
        items = r.items;
        memoryWithoutModules = r.memoryWithoutModules || !has(items, Memory);
        if (d.host.isEmpty()) d.host = r.host;
    }

    const QJsonValue dmi = file.value(u"dmidecode");
    if (!dmi.isNull() && !dmi.isUndefined()) {
        const auto bytes = dmi.isString() ? base64(dmi) : std::nullopt;
        if (!bytes) {
            fail(error, u"the dmidecode part of the pc-probe file is not base64 text"_s);
            return std::nullopt;
        }
        const QList<Item> table = dmidecode::read(*bytes).items;
        for (int kind : {Processor, Motherboard, Case})
            if (!has(items, kind)) items << ofKind(table, kind);
        if (memoryWithoutModules && has(table, Memory)) {
            items.removeIf([](const Item& i) { return i.kind == Memory; });
            items << ofKind(table, Memory);
        }
        for (int kind : {Motherboard, Case}) {
            const QList<Item> theirs = ofKind(table, kind);
            if (theirs.isEmpty()) continue;
            for (Item& i : items)
                if (i.kind == kind && i.serial.isEmpty()) {
                    i.serial = theirs.front().serial;
                    break;
                }
        }
    }

    const QJsonValue monitors = file.value(u"edid");
    if (!monitors.isNull() && !monitors.isUndefined() && !monitors.isArray()) {
        fail(error, u"the edid part of the pc-probe file is not a list"_s);
        return std::nullopt;
    }
    for (const QJsonValue& m : monitors.toArray()) {
        const auto bytes = base64(m.toObject().value(u"data"));
        if (!bytes) {
            fail(error, u"the EDID of "_s + m.toObject().value(u"connector").toString() + u" is not base64 text"_s);
            return std::nullopt;
        }
        // A connector with a broken EDID names no monitor.
        if (const auto monitor = edid::read(*bytes)) items << *monitor;
    }
    d.items = items;
    text::sortItems(d.items);
    return d;
}

} // namespace hardware::probe
