#pragma once
// Texts that name the organisation and the maintainers; installation data
// given to the build (see CMakeLists.txt of this folder).

#include <QString>
#include <QStringList>

namespace mainwindow {

QString organisationName();       // empty when not given
QStringList maintainerContacts(); // lines of the about box
QString maintainerEmail();        // empty: no e-mail line

QString subsystemName(); // what the banner and the about box call the program
QString versionLine();   // " для Windows 9x/Me/NT/2000/XP    Версия 1.0"

} // namespace mainwindow
