#pragma once
// The two lines of the about box that describe the workstation.

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <optional>

namespace mainwindow {

QString operatingSystemCaption(); // "Операционная система:" with its blanks
QString memoryCaption();          // "Размер оперативной памяти:"

// What the Windows version query reports.
struct WindowsVersion {
    enum class Platform { Win9x, NT, Other };
    Platform platform = Platform::Other;
    int major = 0;
    int minor = 0;
    QString servicePack; // the query's service-pack text
};

// "Windows 95" ... "Whistler"; "не определена." for anything else.
QString windowsName(const WindowsVersion& version);
// The name for this system; there is no Windows version to ask elsewhere.
QString operatingSystemName();

// Total physical memory in kilobytes from the text of /proc/meminfo.
std::optional<qint64> memTotalKb(const QByteArray& meminfo);
std::optional<qint64> physicalMemoryKb();
// Pattern #,##" KB": grouped digits, then " KB"; zero shows no digits.
QString memorySizeText(qint64 kilobytes, const QLocale& locale = QLocale());

} // namespace mainwindow
