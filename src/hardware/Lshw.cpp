#include "Lshw.h"

#include "Text.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace hardware::lshw {

using namespace Qt::StringLiterals;

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The next byte after i that is not a blank, or 0 at the end.
char nextSolid(const QByteArray& bytes, qsizetype i) {
    for (++i; i < bytes.size(); ++i)
        if (!isBlank(bytes[i])) return bytes[i];
    return 0;
}

// Inserts the commas lshw forgot between sibling objects and drops those it
// left before a closing bracket; strings are copied as they are.
QByteArray repaired(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size() + 64);
    bool inString = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < bytes.size())
                out += bytes[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '}' && nextSolid(bytes, i) == '{') {
            out += "},";
            continue;
        } else if (c == ',') {
            const char next = nextSolid(bytes, i);
            if (next == '}' || next == ']') continue;
        }
        out += c;
    }
    return out;
}

QString describe(const QJsonParseError& e, qsizetype size) {
    switch (e.error) {
    case QJsonParseError::UnterminatedObject:
    case QJsonParseError::UnterminatedArray:
    case QJsonParseError::UnterminatedString: return u"truncated JSON"_s;
    default: break;
    }
    if (e.offset >= size) return u"truncated JSON"_s;
    return u"damaged JSON ("_s + e.errorString() + u" at byte "_s + QString::number(e.offset) + u')';
}

// A number of lshw, which older versions write as a string.
double number(const QJsonValue& v) {
    if (v.isDouble()) return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok) return d;
    }
    return 0;
}

QString str(const QJsonObject& node, QStringView key) {
    const QJsonValue v = node.value(key);
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 16);
    return {};
}

QString configuration(const QJsonObject& node, QStringView key) {
    return str(node.value(u"configuration").toObject(), key);
}

bool hasCapability(const QJsonObject& node, QStringView key) {
    return node.value(u"capabilities").toObject().contains(key);
}

QStringList logicalNames(const QJsonObject& node) {
    const QJsonValue v = node.value(u"logicalname");
    if (v.isString()) return {v.toString()};
    QStringList names;
    for (const QJsonValue& n : v.toArray()) names << n.toString();
    return names;
}

// "pci@0000:00:02.1" -> "0000:00:02": the functions of one device share it.
QString pciSlot(const QString& businfo) {
    if (!businfo.startsWith(u"pci@")) return {};
    const qsizetype dot = businfo.lastIndexOf(u'.');
    return dot > 4 ? businfo.mid(4, dot - 4) : businfo.mid(4);
}

// A size in the unit the catalogue keeps, rounded; empty when there is none.
QString scaled(double value, double unit) {
    if (!(value > 0) || !std::isfinite(value) || value > 1e20) return {};
    const double n = std::round(value / unit);
    return n >= 1 ? QString::number(qint64(n)) : QString();
}

// The description with lshw's "(1.2 ns)" timing and "[empty]" left out:
// "DIMM DDR2 Synchronous 800 MHz".
QString bankDescription(const QString& description) {
    static const QRegularExpression extra(u"\\([^)]*\\)|\\[[^\\]]*\\]"_s);
    QString s = description;
    return text::real(s.remove(extra));
}

// The address is no card's own when it was made up by the system (the
// locally administered bit, as Wi-Fi and virtual cards use): a serial number
// of nothing.
QString macSerial(const QString& serial) {
    static const QRegularExpression mac(u"^([0-9A-Fa-f]{2})(?:[:-][0-9A-Fa-f]{2}){5}$"_s);
    const QString s = text::real(serial);
    const auto m = mac.match(s);
    if (m.hasMatch() && (m.captured(1).toInt(nullptr, 16) & 0x02)) return {};
    return s;
}

bool isOptical(const QJsonObject& node) {
    if (node.value(u"id").toString().startsWith(u"cdrom")) return true;
    for (QStringView cap : {u"cd-r", u"cd-rw", u"dvd", u"dvd-r", u"bd", u"audio"})
        if (hasCapability(node, cap)) return true;
    for (const QString& name : logicalNames(node))
        if (name.startsWith(u"/dev/sr") || name.startsWith(u"/dev/cdrom")) return true;
    static const QRegularExpression words(u"\\b(CD-ROM|CD-RW|DVD|Blu-ray|BD-R)"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    return words.match(node.value(u"description").toString()).hasMatch();
}

// A disk's maker: lshw names the interface ("ATA") where it knows no maker.
QString diskMaker(const QString& vendor) {
    const QString v = text::real(vendor);
    return v == u"ATA" || v == u"ATAPI" ? QString() : v;
}

// Interfaces that are no card: the kernel's own and those a USB device
// (a phone, a board in gadget mode) offers over its cable.
bool isVirtualInterface(const QJsonObject& node) {
    const QString bus = node.value(u"businfo").toString();
    if (bus.isEmpty()) return true; // bridges, tunnels, veth, loop-back: on no bus
    if (logicalNames(node).contains(u"lo"_s)) return true;
    static const QSet<QString> virtualDrivers = {
        u"bridge"_s,     u"veth"_s,    u"tun"_s,         u"tap"_s,        u"dummy"_s,  u"bonding"_s, u"macvlan"_s,
        u"ipvlan"_s,     u"vxlan"_s,   u"openvswitch"_s, u"wireguard"_s,  u"vrf"_s,    u"team"_s,    u"cdc_ether"_s,
        u"rndis_host"_s, u"cdc_ncm"_s, u"cdc_eem"_s,     u"cdc_subset"_s, u"ipheth"_s, u"g_ether"_s};
    const QString driver = configuration(node, u"driver");
    return virtualDrivers.contains(driver) || driver.startsWith(u"usb_f_");
}

class Walker {
public:
    Result result;

    void walkRoot(const QJsonObject& root) {
        if (result.host.isEmpty() && root.value(u"class").toString() == u"system")
            result.host = text::real(root.value(u"id").toString());
        walk(root, {});
    }

    void finish() {
        // The audio function of a graphics card is the card's, not a sound card.
        QList<Item> kept;
        for (qsizetype i = 0; i < result.items.size(); ++i) {
            const QString slot = audioSlots.value(i);
            if (slot.isEmpty() || !displaySlots.contains(slot)) kept << result.items[i];
        }
        result.items = kept;
        if (!banksFound) {
            result.memoryWithoutModules = true;
            result.items << totals;
        }
        // A board node with a product beats one without (Acer: the "core"
        // is empty, a separate "board" has the model).
        for (const QJsonObject& b : boards)
            if (!text::real(str(b, u"product")).isEmpty()) {
                add(Motherboard, text::joinMaker(str(b, u"vendor"), str(b, u"product")), {},
                    text::real(str(b, u"serial")));
                break;
            }
    }

private:
    struct Context {
        bool usb = false;       // reached through USB
        bool processor = false; // under a processor: its logical cpus and caches
        bool disk = false;      // under a disk: its media and volumes
        bool network = false;   // under a network card: its interface
    };

    QList<QJsonObject> boards;
    QSet<QString> displaySlots;
    QHash<qsizetype, QString> audioSlots; // item index -> PCI slot
    // Memory totals of "System Memory" nodes without banks: the memory when
    // no node anywhere has banks.
    QList<Item> totals;
    bool banksFound = false;
    bool caseFound = false;

    void add(int kind, const QString& model, const QString& size, const QString& serial) {
        result.items << Item{kind, model, size, serial};
    }

    void walk(const QJsonObject& node, Context context) {
        const QString cls = node.value(u"class").toString();
        const QString bus = node.value(u"businfo").toString();
        if (bus.startsWith(u"usb@")) context.usb = true;
        const QString description = node.value(u"description").toString();
        const QString vendor = str(node, u"vendor");
        const QString product = str(node, u"product");

        if (cls == u"system") {
            readCase(node);
        } else if (cls == u"bus" && description.compare(u"Motherboard", Qt::CaseInsensitive) == 0) {
            boards << node;
        } else if (cls == u"processor") {
            if (context.processor) return;
            context.processor = true;
            // Co-processors of a chipset sit on PCI; real ones on "cpu@N" or
            // no bus. A cpu node without a product is a phantom (an empty
            // socket or a core of the same processor).
            if (bus.startsWith(u"pci@") || bus.startsWith(u"usb@") || text::real(product).isEmpty()) return;
            // lshw's "serial" of a processor is its CPUID signature, the
            // same for every processor of the type: no serial number.
            const QString units = node.value(u"units").toString();
            const double unit = units.isEmpty() || units == u"Hz" ? 1e6 : 1;
            double clock = number(node.value(u"capacity"));
            if (!(clock > 0)) clock = number(node.value(u"size"));
            add(Processor, text::joinMaker(vendor, product), scaled(clock, unit), {});
            return;
        } else if (cls == u"memory") {
            if (description.compare(u"System Memory", Qt::CaseInsensitive) == 0 && !bus.startsWith(u"pci@"))
                readSystemMemory(node);
            return; // BIOS, caches, flash and the chipset's memory controllers hold no modules
        } else if (cls == u"display") {
            if (!context.usb) {
                const QString slot = pciSlot(bus);
                if (slot.isEmpty() || !displaySlots.contains(slot)) {
                    if (!slot.isEmpty()) displaySlots.insert(slot);
                    add(VideoCard, model(vendor, product, description), {}, {});
                }
            }
        } else if (cls == u"multimedia") {
            static const QRegularExpression audio(u"audio|sound"_s, QRegularExpression::CaseInsensitiveOption);
            if (!context.usb && (audio.match(description).hasMatch() || audio.match(product).hasMatch())) {
                audioSlots.insert(result.items.size(), pciSlot(bus));
                add(SoundCard, model(vendor, product, description), {}, {});
            }
        } else if (cls == u"network") {
            if (context.network) return;
            context.network = true;
            if (!isVirtualInterface(node)) {
                QString serial = macSerial(str(node, u"serial"));
                // virtio and some others: the interface is a child of the card.
                if (str(node, u"serial").isEmpty())
                    for (const QJsonValue& child : node.value(u"children").toArray())
                        if (child.toObject().value(u"class").toString() == u"network") {
                            serial = macSerial(str(child.toObject(), u"serial"));
                            break;
                        }
                add(NetworkCard, model(vendor, product, description), {}, serial);
            }
            return;
        } else if (cls == u"disk") {
            if (context.disk) return;
            context.disk = true;
            readDisk(node, context);
        }
        const QJsonArray children = node.value(u"children").toArray();
        parentStack << &node;
        for (const QJsonValue& child : children)
            if (child.isObject()) walk(child.toObject(), context);
        parentStack.removeLast();
    }

    QList<const QJsonObject*> parentStack;

    static QString model(const QString& vendor, const QString& product, const QString& description) {
        const QString m = text::joinMaker(vendor, product);
        return m.isEmpty() ? text::real(description) : m;
    }

    void readCase(const QJsonObject& node) {
        if (caseFound) return;
        const QString chassis = configuration(node, u"chassis");
        if (text::real(chassis).isEmpty()) return;
        caseFound = true;
        // "Low Profile Desktop Computer" says the chassis in words; the
        // configuration has it as "low-profile".
        QString type = text::real(node.value(u"description").toString());
        if (type.endsWith(u" Computer")) type.chop(9);
        if (type.isEmpty() || type == u"Computer") {
            type = chassis;
            type.replace(u'-', u' ');
            type[0] = type[0].toUpper();
        }
        // lshw names no chassis serial: the system's serial, which brand PCs
        // print on the case, stands for it.
        add(Case, text::joinMaker(str(node, u"vendor"), type), {}, text::real(str(node, u"serial")));
    }

    void readSystemMemory(const QJsonObject& node) {
        bool anyBank = false;
        for (const QJsonValue& value : node.value(u"children").toArray()) {
            const QJsonObject bank = value.toObject();
            if (bank.value(u"class").toString() != u"memory") continue;
            anyBank = true;
            const QString description = bank.value(u"description").toString();
            const QString size = scaled(number(bank.value(u"size")), 1024.0 * 1024.0);
            // Empty slots: "[empty]", "DIMM DDR2 Synchronous [empty]", no size.
            if (size.isEmpty() || description.contains(u"[empty]", Qt::CaseInsensitive)) continue;
            QString m = text::joinMaker(text::memoryMaker(str(bank, u"vendor")), str(bank, u"product"));
            if (m.isEmpty()) m = bankDescription(description);
            add(Memory, m, size, text::real(str(bank, u"serial")));
        }
        if (anyBank) {
            banksFound = true;
        } else {
            const QString size = scaled(number(node.value(u"size")), 1024.0 * 1024.0);
            if (!size.isEmpty()) totals << Item{Memory, text::real(node.value(u"description").toString()), size, {}};
        }
    }

    void readDisk(const QJsonObject& node, const Context& context) {
        // Whatever hangs on USB is not part of the PC: the live stick the
        // description was taken from, a memory stick, an external drive.
        if (context.usb) return;
        QString vendor = str(node, u"vendor");
        QString product = str(node, u"product");
        QString serial = str(node, u"serial");
        // An NVMe namespace has no product; its controller has.
        if (text::real(product).isEmpty() && !parentStack.isEmpty()) {
            const QJsonObject& parent = *parentStack.last();
            if (parent.value(u"class").toString() == u"storage" && !text::real(str(parent, u"product")).isEmpty()) {
                vendor = str(parent, u"vendor");
                product = str(parent, u"product");
                if (text::real(serial).isEmpty()) serial = str(parent, u"serial");
            }
        }
        const QString description = node.value(u"description").toString();
        const QString m = model(diskMaker(vendor), product, description);
        if (isOptical(node)) {
            add(OpticalDrive, m, {}, text::real(serial));
            return;
        }
        // Card readers and other slots for removable media.
        if (hasCapability(node, u"removable")) return;
        const QString units = node.value(u"units").toString();
        const QString size =
            units.isEmpty() || units == u"bytes" ? scaled(number(node.value(u"size")), 1e9) : QString();
        add(HardDisk, m, size, text::real(serial));
    }
};

} // namespace

std::optional<QJsonDocument> parseJson(const QByteArray& bytes, QString* error) {
    QJsonParseError e;
    QJsonDocument doc = QJsonDocument::fromJson(bytes, &e);
    if (e.error == QJsonParseError::NoError) return doc;
    const QByteArray fixed = repaired(bytes);
    QJsonParseError second;
    doc = QJsonDocument::fromJson(fixed, &second);
    if (second.error == QJsonParseError::NoError) return doc;
    if (error) *error = describe(second, fixed.trimmed().size());
    return std::nullopt;
}

bool isTree(const QJsonValue& value) {
    if (value.isArray()) {
        const QJsonArray list = value.toArray();
        return !list.isEmpty() && std::all_of(list.begin(), list.end(), [](const QJsonValue& v) {
            return v.isObject() && v.toObject().contains(u"id") && v.toObject().contains(u"class");
        });
    }
    return value.isObject() && value.toObject().contains(u"id") && value.toObject().contains(u"class");
}

Result read(const QJsonValue& tree) {
    Walker walker;
    if (tree.isArray()) {
        for (const QJsonValue& v : tree.toArray())
            if (v.isObject()) walker.walkRoot(v.toObject());
    } else if (tree.isObject()) {
        walker.walkRoot(tree.toObject());
    }
    walker.finish();
    return walker.result;
}

} // namespace hardware::lshw
