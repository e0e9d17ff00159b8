/*
 * Prints the items of one hardware description, one line each through hardware::line; a file that
 * readFile rejects gives a single line on err and exit status 1.
 */
#include "Hardware.h"

#include "hardware/Hardware.h"

namespace dbtool {

int printHardware(const QString& path, QTextStream& out, QTextStream& err) {
    QString error;
    const auto description = hardware::readFile(path, &error);
    if (!description) {
        err << "pcdb: " << path << ": " << error << Qt::endl;
        return 1;
    }
    for (const hardware::Item& item : description->items) out << hardware::line(item) << '\n';
    out << Qt::flush;
    return 0;
}

} // namespace dbtool
