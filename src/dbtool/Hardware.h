#pragma once
// pcdb hardware FILE: the parts a hardware description names.

#include <QString>
#include <QTextStream>

namespace dbtool {

// Prints one line per part ("kind<TAB>model<TAB>size<TAB>serial") to out;
// a file that is no description, or cannot be read, gets one line on err.
// Returns the exit status: 0, or 1 for such a file.
int printHardware(const QString& path, QTextStream& out, QTextStream& err);

} // namespace dbtool
