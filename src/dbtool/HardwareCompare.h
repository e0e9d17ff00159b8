#pragma once
// pcdb hardware --compare: the hardware files of a folder, each matched to a
// PC of the register and compared with its composition. Nothing is changed.

#include "db/Database.h"

#include <QString>
#include <QTextStream>

namespace dbtool {

struct HardwareComparison {
    int files = 0;
    int matching = 0;  // files whose PC holds exactly what the file found
    int differing = 0; // files whose PC differs
    int unmatched = 0; // files no PC was found for, or that could not be read
    bool allMatch() const { return files > 0 && matching == files; }
};

// Writes a report of every difference to out. Throws db::DbError.
HardwareComparison compareHardware(db::Database& database, const QString& folder, QTextStream& out);

} // namespace dbtool
