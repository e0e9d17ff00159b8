/*
 * Turns the 128-byte EDID base block into one Monitor item. read checks the length, the fixed
 * header and the checksum, then unpacks the three-letter maker code. It scans the four 18-byte
 * descriptor slots, using descriptorText for the name and serial text. makerName swaps the code
 * for a maker's name through kMakers. Where the descriptors give no name or serial, the product
 * code and the numeric serial field fill in.
 */
#include "Edid.h"

#include "Text.h"

#include <array>

namespace hardware::edid {

using namespace Qt::StringLiterals;

namespace {

// The makers of monitors and laptop panels seen most; other codes stay as
// the three letters.
struct Maker {
    const char16_t* code;
    const char16_t* name;
};

// makerName searches this table in order. Several codes share one name (ACI and AUS both give
// ASUS), so the name alone does not say which code the file had.
constexpr std::array<Maker, 34> kMakers = {{
    {u"ACI", u"ASUS"},
    {u"ACR", u"Acer"},
    {u"AOC", u"AOC"},
    {u"APP", u"Apple"},
    {u"AUO", u"AU Optronics"},
    {u"AUS", u"ASUS"},
    {u"BNQ", u"BenQ"},
    {u"BOE", u"BOE"},
    {u"CMN", u"Chimei Innolux"},
    {u"CMO", u"Chi Mei"},
    {u"DEL", u"Dell"},
    {u"ENC", u"EIZO"},
    {u"FUS", u"Fujitsu Siemens"},
    {u"GSM", u"LG"},
    {u"HPN", u"HP"},
    {u"HSD", u"HannStar"},
    {u"HWP", u"HP"},
    {u"IVM", u"Iiyama"},
    {u"LEN", u"Lenovo"},
    {u"LGD", u"LG Display"},
    {u"LPL", u"LG Philips"},
    {u"MEI", u"Panasonic"},
    {u"MSI", u"MSI"},
    {u"NEC", u"NEC"},
    {u"PHL", u"Philips"},
    {u"SAM", u"Samsung"},
    {u"SDC", u"Samsung Display"},
    {u"SEC", u"Samsung"},
    {u"SHP", u"Sharp"},
    {u"SNY", u"Sony"},
    {u"TSB", u"Toshiba"},
    {u"VSC", u"ViewSonic"},
    {u"HKC", u"HKC"},
    {u"XMI", u"Xiaomi"},
}};

QString makerName(const QString& code) {
    for (const Maker& m : kMakers)
        if (code == QStringView(m.code)) return QString::fromUtf16(m.name);
    return code;
}

// The text of a descriptor: up to 13 bytes, ended by a line feed, padded
// with blanks.
QString descriptorText(const unsigned char* d) {
    QByteArray s;
    // Reads at most bytes 5 to 17 and stops early at a line feed or NUL. Any byte outside
    // printable ASCII becomes a blank, so the Latin-1 decode below sees only plain characters.
    for (int i = 5; i < 18 && d[i] != 0x0A && d[i] != 0; ++i) s += char(d[i] >= 0x20 && d[i] < 0x7F ? d[i] : ' ');
    return text::simple(QString::fromLatin1(s));
}

} // namespace

std::optional<Item> read(const QByteArray& bytes) {
    if (bytes.size() < 128) return std::nullopt;
    const auto* e = reinterpret_cast<const unsigned char*>(bytes.constData());
    static constexpr unsigned char header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (int i = 0; i < 8; ++i)
        if (e[i] != header[i]) return std::nullopt;
    unsigned sum = 0;
    for (int i = 0; i < 128; ++i) sum += e[i];
    // The EDID checksum rule: the 128 bytes must sum to a multiple of 256. A torn or edited block
    // fails here.
    if (sum % 256 != 0) return std::nullopt;

    // Three letters of five bits each, 1 = "A", big-endian.
    const unsigned id = unsigned(e[8]) << 8 | e[9];
    QString code;
    // Example: id 0x10AC gives (id>>10)&31 = 4 "D", (id>>5)&31 = 5 "E" and id&31 = 12 "L", so
    // "DEL". A letter value of 0 or above 26 rejects the whole block.
    for (int shift : {10, 5, 0}) {
        const unsigned letter = (id >> shift) & 0x1F;
        if (letter < 1 || letter > 26) return std::nullopt;
        code += QChar(u'A' + char16_t(letter - 1));
    }
    // Unlike the maker id, the product code and the serial number are little-endian.
    const unsigned product = unsigned(e[10]) | unsigned(e[11]) << 8;
    const quint32 number = quint32(e[12]) | quint32(e[13]) << 8 | quint32(e[14]) << 16 | quint32(e[15]) << 24;

    QString name;
    QString serial;
    for (int offset : {54, 72, 90, 108}) {
        const unsigned char* d = e + offset;
        // A display descriptor starts with two zero bytes and has its tag in byte 3; a nonzero
        // start is timing data and is skipped. The first name and the first serial found win.
        if (d[0] != 0 || d[1] != 0) continue; // a detailed timing
        if (d[3] == 0xFC && name.isEmpty()) name = descriptorText(d);
        if (d[3] == 0xFF && serial.isEmpty()) serial = text::real(descriptorText(d));
    }
    // 0x01010101 is what many makers write when they give no number.
    if (serial.isEmpty() && number != 0 && number != 0x01010101) serial = QString::number(number);
    // Example: product 0x1A2 becomes "01A2", padded to four upper-case hex digits.
    if (name.isEmpty()) name = QString::number(product, 16).toUpper().rightJustified(4, u'0');
    return Item{Monitor, text::joinMaker(makerName(code), name), {}, serial};
}

} // namespace hardware::edid
