#include "Text.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace hardware::text {

using namespace Qt::StringLiterals;

QString simple(const QString& s) {
    return s.simplified();
}

bool isPlaceholder(const QString& raw) {
    const QString s = raw.simplified();
    if (s.isEmpty()) return true;
    // Compared without case, blanks and dots, so "To be filled by O.E.M" and
    // "TO BE FILLED BY OEM." are the same.
    QString key;
    for (QChar c : s)
        if (c != u' ' && c != u'.') key += c.toLower();
    static const std::array<QStringView, 40> known = {
        u"tobefilledbyoem",
        u"tobefilled",
        u"fillbyoem",
        u"oem",
        u"notspecified",
        u"notavailable",
        u"notapplicable",
        u"notprovided",
        u"notpresent",
        u"notset",
        u"n/a",
        u"na",
        u"defaultstring",
        u"default",
        u"0123456789",
        u"123456789",
        u"1234567890",
        u"none",
        u"unknown",
        u"invalid",
        u"empty",
        u"[empty]",
        u"nomoduleinstalled",
        u"systemserialnumber",
        u"chassisserialnumber",
        u"baseboardserialnumber",
        u"type2-boardserialnumber",
        u"serialnumber",
        u"sernum0",
        u"sernum",
        u"systemmanufacturer",
        u"systemproductname",
        u"systemversion",
        u"chassismanufacturer",
        u"chassismanufacture", // sic, as AMI BIOSes write it
        u"chassisversion",
        u"baseboardmanufacturer",
        u"baseboardproductname",
        u"48spaces", // Acer's BIOS writes this instead of forty-eight blanks
        u"jedecid:",
    };
    if (std::find(known.begin(), known.end(), QStringView(key)) != known.end()) return true;
    // "--" (hw-probe's mask), "00000000", "0000-0000", "FFFFFFFF", "xxxxxxxx":
    // one character again and again, separators aside.
    QString bare;
    for (QChar c : key)
        if (c != u'-' && c != u'_' && c != u':' && c != u'/') bare += c;
    if (bare.isEmpty()) return true;
    if (bare.count(bare.front()) == bare.size()) {
        if (bare.front() == u'0') return true;
        if (bare.size() >= 4 && (bare.front() == u'f' || bare.front() == u'x' || bare.front() == u'*' ||
                                 bare.front() == u'?' || bare.front() == u'#'))
            return true;
    }
    return false;
}

QString real(const QString& s) {
    return isPlaceholder(s) ? QString() : simple(s);
}

QString joinMaker(const QString& makerText, const QString& modelText) {
    const QString maker = real(makerText);
    const QString model = real(modelText);
    if (maker.isEmpty()) return model;
    if (model.isEmpty()) return maker;
    if (model.startsWith(maker, Qt::CaseInsensitive)) return model;
    const QString first = maker.section(u' ', 0, 0).remove(u',').remove(u'.');
    if (first.size() >= 2 && model.startsWith(first, Qt::CaseInsensitive)) return model;
    static const QRegularExpression bracket(u"\\[([^\\]]+)\\]"_s);
    const auto m = bracket.match(maker);
    if (m.hasMatch() && model.startsWith(m.captured(1), Qt::CaseInsensitive)) return model;
    // Makers whose processors and boards carry their short name.
    static const std::array<std::pair<QStringView, QStringView>, 3> shortNames = {{
        {u"Advanced Micro Devices", u"AMD"},
        {u"Hewlett-Packard", u"HP"},
        {u"International Business Machines", u"IBM"},
    }};
    for (const auto& [longName, shortName] : shortNames)
        if (maker.startsWith(longName, Qt::CaseInsensitive) && model.startsWith(shortName, Qt::CaseInsensitive))
            return model;
    return maker + u' ' + model;
}

namespace {

// JEP106: the bank (1 + the number of 0x7F continuation codes) and the code
// without its parity bit.
struct Jedec {
    int bank;
    int code;
    const char16_t* name;
};

constexpr std::array<Jedec, 16> kJedec = {{
    {1, 0x2C, u"Micron"},
    {1, 0x4E, u"Samsung"}, // 0xCE with parity
    {1, 0x2D, u"Hynix"},   // 0xAD
    {1, 0x7E, u"Elpida"},  // 0xFE
    {1, 0x45, u"SanDisk"},
    {1, 0x04, u"Fujitsu"},
    {1, 0x10, u"NEC"},
    {1, 0x41, u"Infineon"}, // 0xC1
    {1, 0x4F, u"Transcend"},
    {2, 0x18, u"Kingston"}, // 0x98
    {3, 0x1E, u"Corsair"},  // 0x9E
    {4, 0x0B, u"Nanya"},
    {5, 0x4B, u"A-DATA"},     // 0xCB
    {5, 0x4D, u"G.Skill"},    // 0xCD
    {5, 0x6F, u"Team Group"}, // 0xEF
    {6, 0x1B, u"Crucial"},    // 0x9B
}};

QString jedecName(int bank, int code) {
    for (const Jedec& j : kJedec)
        if (j.bank == bank && j.code == (code & 0x7F)) return QString::fromUtf16(j.name);
    return {};
}

} // namespace

QString memoryMaker(const QString& raw) {
    const QString s = simple(raw);
    // lshw: "JEDEC ID:7F 98 00 ..." — continuation codes, then the code.
    static const QRegularExpression lshwId(u"^JEDEC ID:\\s*((?:[0-9A-Fa-f]{2}\\s*)+)$"_s);
    if (const auto m = lshwId.match(s); m.hasMatch()) {
        const QStringList bytes = m.captured(1).split(u' ', Qt::SkipEmptyParts);
        int bank = 1;
        for (const QString& b : bytes) {
            const int v = b.toInt(nullptr, 16);
            if (v == 0x7F) {
                ++bank;
                continue;
            }
            return v == 0 ? QString() : jedecName(bank, v);
        }
        return {};
    }
    // dmidecode 3.x: "Unknown - [0x9B85]", the code before the bank.
    static const QRegularExpression unknown(u"^Unknown\\s*-\\s*\\[0x([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})\\]$"_s);
    if (const auto m = unknown.match(s); m.hasMatch())
        return jedecName((m.captured(2).toInt(nullptr, 16) & 0x7F) + 1, m.captured(1).toInt(nullptr, 16));
    // The raw SPD bytes some BIOSes give: "80AD000080AD", "859B0000802C" — the
    // bank (its continuation count with parity) and the module maker's code.
    static const QRegularExpression raw16(u"^([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})(?:[0-9A-Fa-f]{2}){0,6}$"_s);
    // Some write the code first: "CE00000000000000".
    if (const auto m = raw16.match(s); m.hasMatch()) {
        const int first = m.captured(1).toInt(nullptr, 16);
        const int second = m.captured(2).toInt(nullptr, 16);
        const QString name = jedecName((first & 0x7F) + 1, second);
        if (name.isEmpty() && second == 0) return jedecName(1, first);
        return name;
    }
    return real(s);
}

void sortItems(QList<Item>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.kind < b.kind; });
}

} // namespace hardware::text
