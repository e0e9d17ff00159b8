/*
 * Picks the reader by content: a UTF-8 BOM is dropped, and text starting with "{" or "[" goes to
 * lshw::parseJson. That JSON goes to probe::read if probe::isProbe accepts it, else to lshw::read
 * if lshw::isTree accepts it. Other text goes to dmidecode::read if dmidecode::looksLike accepts
 * it and it has no NUL byte. The lshw and dmidecode paths name the format and sort the items with
 * text::sortItems. readFile bounds the size and hands the bytes to read. Every error path goes
 * through failed, which fills the message only when the caller passed a pointer.
 */
#include "Hardware.h"

#include "Dmidecode.h"
#include "Lshw.h"
#include "Probe.h"
#include "Text.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace hardware {

using namespace Qt::StringLiterals;

namespace {

std::optional<Description> failed(QString* error, const QString& message) {
    if (error) *error = message;
    return std::nullopt;
}

const QString kNotDescription = u"not a hardware description (lshw -json, dmidecode or pc-probe)"_s;

} // namespace

// Returns the first Motherboard item's serial, even when it is empty and a later board item has
// one.
QString Description::boardSerial() const {
    for (const Item& i : items)
        if (i.kind == Motherboard) return i.serial;
    return {};
}

std::optional<Description> read(const QByteArray& bytes, QString* error) {
    QByteArray data = bytes;
    // Without this, a BOM would hide the leading "{" or "[" from the test below.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    const QByteArray trimmed = data.trimmed();
    if (trimmed.isEmpty()) return failed(error, u"empty file"_s);

    if (trimmed.front() == '{' || trimmed.front() == '[') {
        QString why;
        // The untrimmed bytes are parsed; on failure, why holds the message from lshw::parseJson.
        const auto doc = lshw::parseJson(data, &why);
        if (!doc) return failed(error, why);
        if (doc->isObject() && probe::isProbe(doc->object())) return probe::read(doc->object(), error);
        // lshw writes a single object or an array of them; both are wrapped as one QJsonValue for
        // isTree and read.
        const QJsonValue tree = doc->isArray() ? QJsonValue(doc->array()) : QJsonValue(doc->object());
        if (!lshw::isTree(tree)) return failed(error, kNotDescription);
        const lshw::Result r = lshw::read(tree);
        Description d;
        d.format = u"lshw"_s;
        d.host = r.host;
        d.items = r.items;
        text::sortItems(d.items);
        return d;
    }

    // Bytes containing a NUL are refused as a description before any text match is tried.
    if (data.contains('\0') || !dmidecode::looksLike(data)) return failed(error, kNotDescription);
    const dmidecode::Result r = dmidecode::read(data);
    // What dmidecode prints where the machine has no SMBIOS table (a
    // container): its header and "No SMBIOS nor DMI entry point found".
    if (!r.tables) return failed(error, u"dmidecode found no SMBIOS table on that machine"_s);
    Description d;
    d.format = u"dmidecode"_s;
    d.items = r.items;
    text::sortItems(d.items);
    return d;
}

std::optional<Description> readFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failed(error, u"cannot read the file: "_s + file.errorString());
    // Descriptions are tens of kilobytes; anything far larger is no description.
    constexpr qint64 kLimit = 64 * 1024 * 1024;
    // The size is checked before reading, and read(kLimit) still caps the buffer if the file grows
    // in between.
    if (file.size() > kLimit) return failed(error, u"the file is too large for a hardware description"_s);
    const QByteArray bytes = file.read(kLimit);
    if (file.error() != QFileDevice::NoError) return failed(error, u"cannot read the file: "_s + file.errorString());
    return read(bytes, error);
}

QString line(const Item& item) {
    // Example: kind Memory, model "DDR4 DIMM", size "8192" and no serial give "5\tDDR4
    // DIMM\t8192\t".
    return QString::number(item.kind) + u'\t' + item.model + u'\t' + item.size + u'\t' + item.serial;
}

} // namespace hardware
