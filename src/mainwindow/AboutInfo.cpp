/*
 * Supplies the about box's texts: its two captions, a Windows name derived from version numbers,
 * and the physical memory read from /proc/meminfo and shown as grouped kilobytes.
 * operatingSystemName passes a default WindowsVersion, whose Other platform leads to "не
 * определена.".
 */
#include "AboutInfo.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace mainwindow {

QString operatingSystemCaption() {
    return u"Операционная система:                    "_s;
}
QString memoryCaption() {
    return u"Размер оперативной памяти:"_s;
}

QString windowsName(const WindowsVersion& v) {
    using P = WindowsVersion::Platform;
    if (v.platform == P::Win9x && v.major == 4) {
        switch (v.minor) {
        case 0: return u"Windows 95"_s;
        // A service pack whose second character is 'A' marks 98 SE, so " A" gives "Windows 98 SE".
        case 10: return v.servicePack.size() > 1 && v.servicePack[1] == u'A' ? u"Windows 98 SE"_s : u"Windows 98"_s;
        case 90: return u"Windows Me"_s;
        default: break;
        }
    }
    if (v.platform == P::NT) {
        if (v.major <= 4) return u"Windows NT"_s;
        if (v.major == 5 && v.minor == 0) return u"Windows 2000"_s;
        if (v.major == 5 && v.minor == 1) return u"Whistler"_s;
    }
    return u"не определена."_s;
}

QString operatingSystemName() {
    return windowsName({});
}

std::optional<qint64> memTotalKb(const QByteArray& meminfo) {
    for (const QByteArray& line : meminfo.split('\n')) {
        if (!line.startsWith("MemTotal:")) continue;
        // "MemTotal:       16314156 kB": the kernel's kB are 1024 bytes.
        const QList<QByteArray> parts = line.mid(9).simplified().split(' ');
        bool ok = false;
        const qint64 value = parts.value(0).toLongLong(&ok);
        if (!ok || value < 0) return std::nullopt;
        const QByteArray unit = parts.value(1).toLower();
        if (unit == "kb") return value;
        // A value with no unit counts as bytes, so 2048 gives 2; any other unit gives no result.
        if (unit.isEmpty()) // bytes
            return value / 1024;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<qint64> physicalMemoryKb() {
    QFile file(u"/proc/meminfo"_s);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return memTotalKb(file.readAll());
}

QString memorySizeText(qint64 kilobytes, const QLocale& locale) {
    if (kilobytes == 0) return u" KB"_s;
    QLocale grouped = locale;
    // Resetting the options brings back the group separators that the C locale omits, so 16314156
    // shows as "16,314,156 KB".
    grouped.setNumberOptions(QLocale::DefaultNumberOptions); // the C locale omits groups
    return grouped.toString(kilobytes) + u" KB"_s;
}

} // namespace mainwindow
