/*
 * Builds SQL text for a PC's place, with the holder's name put in wherever its key columns are
 * referenced.
 */
#include "Location.h"

using namespace Qt::Literals::StringLiterals;

namespace pcreg::location {

QString names() {
    return u"SPCEH.NAME AS CEH, SPOTDEL.NAME AS UCH"_s;
}

QString columns(const QString& holder) {
    return names() + u", SPBUILDING.NAMEBL, %1.ROOM"_s.arg(holder);
}

QString joins(const QString& holder) {
    // QString::arg replaces every %1, so all three joins refer to the same holder.
    return u"LEFT OUTER JOIN SPCEH ON SPCEH.ID = %1.IDCEH\n"
           "LEFT OUTER JOIN SPOTDEL ON SPOTDEL.ID = %1.IDUCH\n"
           "LEFT OUTER JOIN SPBUILDING ON SPBUILDING.ID = %1.IDBUILDING"_s.arg(holder);
}

QString sectionWithDepartment() {
    return u"SPOTDEL LEFT OUTER JOIN SPCEH ON SPCEH.ID = SPOTDEL.COD_CEH"_s;
}

} // namespace pcreg::location
