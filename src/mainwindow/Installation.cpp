/*
 * Supplies the organisation and maintainer texts, which the build passes as hex-encoded UTF-8
 * macros that are decoded on each call, along with the fixed subsystem name and version line. The
 * build stops at the #error if any of the three macros is missing.
 */
#include "Installation.h"

#include <QByteArray>

#if !defined(PC_ORGANISATION_HEX) || !defined(PC_MAINTAINER_CONTACTS_HEX) || !defined(PC_MAINTAINER_EMAIL_HEX)
#error "The installation texts are passed by src/mainwindow/CMakeLists.txt"
#endif

using namespace Qt::Literals::StringLiterals;

namespace mainwindow {

namespace {
QString fromHex(const char* hex) {
    return QString::fromUtf8(QByteArray::fromHex(hex));
}
} // namespace

QString organisationName() {
    return fromHex(PC_ORGANISATION_HEX);
}

QStringList maintainerContacts() {
    // Entries are separated by '|' and empty ones are dropped, so "a||b" gives two lines and an
    // empty text gives none.
    return fromHex(PC_MAINTAINER_CONTACTS_HEX).split(u'|', Qt::SkipEmptyParts);
}

QString maintainerEmail() {
    return fromHex(PC_MAINTAINER_EMAIL_HEX);
}

QString subsystemName() {
    return u"Учёт персональных компьютеров"_s;
}

QString versionLine() {
    return u" для Windows 9x/Me/NT/2000/XP    Версия 1.0"_s;
}

} // namespace mainwindow
