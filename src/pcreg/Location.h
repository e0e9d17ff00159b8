#pragma once
// Where a PC stands: its department (SPCEH), section (SPOTDEL), building
// (SPBUILDING) and room, held by key in a row of SPPC or of the archive's
// ARHIVPK2. The PC list, the PC reports, the location editor and the
// archive read the names the same way, under the same column names.

#include <QString>

namespace pcreg::location {

// CEH and UCH: the names of the department and the section.
QString names();

// CEH, UCH, NAMEBL and ROOM of the row holder (a table or its alias).
QString columns(const QString& holder);

// Left outer joins from the holder's IDCEH, IDUCH and IDBUILDING, so that a
// row without a place, or with a name row gone, is kept.
QString joins(const QString& holder);

// FROM a section with the department it belongs to, whatever the row of
// the PC says.
QString sectionWithDepartment();

} // namespace pcreg::location
