#include "Dmidecode.h"

#include "Text.h"

#include <QHash>
#include <QRegularExpression>

namespace hardware::dmidecode {

using namespace Qt::StringLiterals;

namespace {

const QRegularExpression& handleLine() {
    static const QRegularExpression re(u"^Handle 0x([0-9A-Fa-f]+), DMI type (\\d+)"_s);
    return re;
}

// One structure of the table: its handle, type and the fields of the first
// level ("\tKey: Value"). The lists under a field ("\t\t...") and the hash
// lines an anonymising probe leaves where it took a field out are skipped.
struct Record {
    QString handle;
    int type = -1;
    QHash<QString, QString> fields;
    QString field(const QString& key) const { return fields.value(key); }
};

QList<Record> records(const QByteArray& bytes) {
    QList<Record> out;
    const QString all = QString::fromUtf8(bytes);
    for (QStringView line : QStringView(all).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty()) continue;
        if (!line.front().isSpace()) {
            const auto m = handleLine().match(line.toString());
            if (m.hasMatch()) {
                Record r;
                r.handle = m.captured(1).toUpper();
                r.type = m.captured(2).toInt();
                out << r;
            }
            continue; // the structure's title, dmidecode's own lines
        }
        if (out.isEmpty() || line.startsWith(u"\t\t")) continue;
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0) continue;
        const QString key = line.left(colon).trimmed().toString();
        if (!out.last().fields.contains(key)) out.last().fields.insert(key, line.mid(colon + 1).trimmed().toString());
    }
    return out;
}

// "4096 MB", "8 GB", "512 kB" -> MB; empty for "No Module Installed",
// "Not Installed", "0 MB", "Unknown".
QString megabytes(const QString& size) {
    static const QRegularExpression re(u"^(\\d+)\\s*(bytes|kB|KB|MB|GB|TB)$"_s);
    const auto m = re.match(size.trimmed());
    if (!m.hasMatch()) return {};
    bool ok = false;
    const qint64 n = m.captured(1).toLongLong(&ok);
    // No module holds a petabyte; a larger figure is damage, and would overflow.
    if (!ok || n > (qint64(1) << 40)) return {};
    const QString unit = m.captured(2);
    qint64 mb = 0;
    if (unit == u"TB")
        mb = n * 1024 * 1024;
    else if (unit == u"GB")
        mb = n * 1024;
    else if (unit == u"MB")
        mb = n;
    else if (unit == u"kB" || unit == u"KB")
        mb = n / 1024;
    return mb > 0 ? QString::number(mb) : QString();
}

// "3600 MHz" -> "3600"; empty for "Unknown" and 0.
QString megahertz(const QString& speed) {
    static const QRegularExpression re(u"^(\\d+)\\s*MHz$"_s);
    const auto m = re.match(speed.trimmed());
    return m.hasMatch() && m.captured(1).toLongLong() > 0 ? QString::number(m.captured(1).toLongLong()) : QString();
}

} // namespace

bool looksLike(const QByteArray& bytes) {
    if (bytes.startsWith("# dmidecode")) return true;
    static const QRegularExpression anywhere(u"^Handle 0x[0-9A-Fa-f]+, DMI type \\d+"_s,
                                             QRegularExpression::MultilineOption);
    return anywhere.match(QString::fromUtf8(bytes)).hasMatch();
}

Result read(const QByteArray& bytes) {
    Result result;
    const QList<Record> all = records(bytes);
    result.tables = !all.isEmpty();

    // The arrays that hold the system's memory; other arrays (flash, cache)
    // have modules too, which are not RAM.
    QHash<QString, bool> systemArrays;
    QString systemSerial;
    for (const Record& r : all) {
        if (r.type == 16) systemArrays.insert(r.handle, r.field(u"Use"_s) == u"System Memory");
        if (r.type == 1 && systemSerial.isEmpty()) systemSerial = text::real(r.field(u"Serial Number"_s));
    }

    bool board = false;
    bool chassis = false;
    for (const Record& r : all) {
        switch (r.type) {
        case 2: { // Base Board Information: the first is the main board
            if (board) break;
            const QString model = text::joinMaker(r.field(u"Manufacturer"_s), r.field(u"Product Name"_s));
            if (model.isEmpty()) break;
            board = true;
            result.items << Item{Motherboard, model, {}, text::real(r.field(u"Serial Number"_s))};
            break;
        }
        case 3: { // Chassis Information
            if (chassis) break;
            const QString model = text::joinMaker(r.field(u"Manufacturer"_s), r.field(u"Type"_s));
            if (model.isEmpty()) break;
            chassis = true;
            QString serial = text::real(r.field(u"Serial Number"_s));
            if (serial.isEmpty()) serial = systemSerial; // brand PCs print the system's on the case
            result.items << Item{Case, model, {}, serial};
            break;
        }
        case 4: { // Processor Information, one per socket
            if (r.field(u"Status"_s).contains(u"Unpopulated")) break;
            QString model = text::joinMaker(r.field(u"Manufacturer"_s), r.field(u"Version"_s));
            if (text::real(r.field(u"Version"_s)).isEmpty())
                model = text::joinMaker(r.field(u"Manufacturer"_s), r.field(u"Family"_s));
            if (model.isEmpty()) break;
            // The highest clock, as lshw gives it: the current one changes
            // with the load on some machines.
            QString clock = megahertz(r.field(u"Max Speed"_s));
            if (clock.isEmpty()) clock = megahertz(r.field(u"Current Speed"_s));
            result.items << Item{Processor, model, clock, text::real(r.field(u"Serial Number"_s))};
            break;
        }
        case 17: { // Memory Device: a slot, filled or not
            const QString array = r.field(u"Array Handle"_s).remove(u"0x"_s).toUpper();
            if (systemArrays.contains(array) && !systemArrays.value(array)) break;
            const QString size = megabytes(r.field(u"Size"_s));
            if (size.isEmpty()) break;
            QString model = text::joinMaker(text::memoryMaker(r.field(u"Manufacturer"_s)), r.field(u"Part Number"_s));
            if (model.isEmpty())
                model = text::simple(text::real(r.field(u"Form Factor"_s)) + u' ' + text::real(r.field(u"Type"_s)));
            result.items << Item{Memory, model, size, text::real(r.field(u"Serial Number"_s))};
            break;
        }
        default: break;
        }
    }
    return result;
}

} // namespace hardware::dmidecode
