#include "ArchiveCleanup.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "core/Failure.h"
#include "db/Database.h"

using namespace Qt::Literals::StringLiterals;

namespace mainwindow {

QString cleanUpQuestion() {
    return u"Вы действительно хотите очистить архив состояний компьютеров ?"_s;
}

// Both statements compare each row with the newest header of its own PC,
// found through the index on IDFIRST. Written as "not in (select max(id) ...
// group by idFirst)" the server regroups the whole archive for every row,
// which takes hours on an archive of a few thousand PCs.

// Keeps, per PC, the composition rows of its newest header other than a
// location change: that header is the PC's current snapshot.
QString cleanUpRowsStatement() {
    return u"Delete from ArhivKPK k\n"
           u"where not exists (Select 1 from ArhivPK1 h\n"
           u"  where h.id = k.idArhivPK and h.idAction<>7\n"
           u"  and h.id = (Select max(n.id) from ArhivPK1 n\n"
           u"              where n.idFirst is not distinct from h.idFirst and n.idAction<>7))"_s;
}

// Keeps, per PC, its newest header, every action-4 header, and the header
// whose rows the first statement kept. Without the last condition a PC whose
// newest event is a location change would lose its current snapshot.
QString cleanUpHeadersStatement() {
    return u"Delete from ArhivPK1 h\n"
           u"where h.idAction<>4\n"
           u"and h.id <> (Select max(n.id) from ArhivPK1 n\n"
           u"             where n.idFirst is not distinct from h.idFirst)\n"
           u"and h.id is distinct from (Select max(n.id) from ArhivPK1 n\n"
           u"             where n.idFirst is not distinct from h.idFirst and n.idAction<>7)"_s;
}

bool cleanUpPcArchive(app::Dialogs& dialogs, db::Transaction& alternate) {
    if (!app::confirm(dialogs, cleanUpQuestion())) return false;
    try {
        alternate.start();
        for (const QString& sql : {cleanUpRowsStatement(), cleanUpHeadersStatement()}) {
            db::Query query(alternate, sql);
            query.exec();
        }
        alternate.commit();
        return true;
    } catch (const db::DbError& e) {
        // Left open, the first deletion would be committed by whatever uses
        // the shared transaction next.
        try {
            alternate.rollback();
        } catch (const db::DbError&) {
            // The attachment is gone; nothing of this transaction survives.
        }
        core::report(dialogs, e);
        return false;
    }
}

} // namespace mainwindow
