#pragma once
// A fresh database for the statistics windows, with the shared transaction
// they read in, and rows put straight into a kind's table as other
// workstations would have entered them.

#include "app/RecordingWindows.h"
#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/SessionState.h"
#include "catalogue/Kinds.h"
#include "reporting/Statistics.h"
#include "support/DbFixture.h"

#include <QString>
#include <QVariant>

namespace statistics_test {

using app::testing::Message;

struct StatisticsFixture {
    StatisticsFixture() { app::setCurrentUser(session, "ТЕСТ", app::rightsUser); }

    testing::DbFixture db;
    app::testing::ScriptedDialogs dialogs;
    app::Session session;
    app::testing::RecordingWindows windows;
    db::Transaction alternate{db.database};
    app::Services services{.database = &db.database,
                           .dialogs = &dialogs,
                           .session = &session,
                           .windows = &windows,
                           .alternate = &alternate};

    // A row of kind with its model and state (a null state: none). Where it
    // sits is a PC (ID_PC) or a housing (IDBOX), by the kind: a positive
    // number is a PC or housing made for it, 0 none, a null QVariant NULL.
    int add(int kind, const QString& model, const QVariant& state, const QVariant& place) {
        const catalogue::ComponentKind& k = *catalogue::findKind(kind);
        const QString column = k.housing ? k.housing->column : QString("ID_PC");
        QVariant stored = place;
        if (place.isValid() && place.toInt() > 0) stored = k.housing ? housing(k) : pc();
        db::Transaction tx(db.database);
        const int id = db::GetNewId(tx, k.keyProcedure);
        db::Query q(tx, "insert into " + k.table + " (ID, IDBG, MODEL, IDSTATUS, " + column +
                            ") values (:id, :idbg, :model, :state, :place)");
        q.bind("id", id);
        q.bind("idbg", QString("N-%1").arg(id));
        q.bind("model", model);
        q.bind("state", state);
        q.bind("place", stored);
        q.exec();
        tx.commit();
        return id;
    }

private:
    int pc() {
        const int id = db.scalar("select coalesce(max(ID), 0) + 1 from SPPCID").toInt();
        db.exec(QString("insert into SPPCID (ID, IDPC) values (%1, 'PC-%1')").arg(id));
        return id;
    }
    int housing(const catalogue::ComponentKind& k) {
        const int id = db.scalar("select coalesce(max(ID), 0) + 1 from " + k.housing->table).toInt();
        db.exec(QString("insert into %1 (ID, IDBGBOX, NMODUL) values (%2, 'B-%2', 8)").arg(k.housing->table).arg(id));
        return id;
    }
};

} // namespace statistics_test
