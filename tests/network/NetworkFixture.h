#pragma once
// A fresh database with the services the network windows take: scripted
// answers, a user's session, a fake of the other windows and the shared
// transaction; housings and modules are entered as another workstation would.

#include "app/RecordingWindows.h"
#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/SessionState.h"
#include "catalogue/Kinds.h"
#include "network/DeviceList.h"
#include "network/HousingList.h"
#include "refbooks/BookEdit.h"
#include "support/DbFixture.h"
#include "support/FixedClock.h"

#include <QString>
#include <QtTest>

namespace network_test {

using app::testing::Message;

// Hubs go into book 20, media converters into book 21.
constexpr int kHubs = 27;
constexpr int kConverters = 28;
inline int housingsOf(int kind) {
    return kind == kHubs ? 20 : 21;
}

inline const Message kFull(0, "Внимание!", "В корпусе все модули установленны");
inline const Message kNoRights(0, "Внимание!", "Нет прав доступа");

struct Fixture {
    Fixture() { app::setCurrentUser(session, "ТЕСТ", app::rightsUser); }

    testing::DbFixture db;
    app::testing::ScriptedDialogs dialogs;
    app::Session session;
    testing::FixedClock clock;
    app::testing::RecordingWindows windows;
    db::Transaction alternate{db.database};
    app::Services services{.database = &db.database,
                           .dialogs = &dialogs,
                           .session = &session,
                           .clock = &clock,
                           .windows = &windows,
                           .alternate = &alternate};

    static const catalogue::ComponentKind& kind(int code) { return *catalogue::findKind(code); }
    static const refbooks::Book& book(int code) { return *refbooks::findBook(code); }

    // A housing with its number and places; its key from the book's procedure.
    int addHousing(int bookCode, const QString& number, int places) {
        db::Transaction tx(db.database);
        const int id = db::GetNewId(tx, book(bookCode).procedure);
        db::Query q(tx,
                    "insert into " + book(bookCode).table + " (ID, IDBGBOX, NMODUL) values (:id, :number, :places)");
        q.bind("id", id);
        q.bind("number", number);
        q.bind("places", places);
        q.exec();
        tx.commit();
        return id;
    }

    // A module of a kind, working, 100 Mbit/s, in the housing box (0: none).
    int addModule(int kindCode, const QString& number, const QString& model, int box = 0) {
        db::Transaction tx(db.database);
        const int id = db::GetNewId(tx, kind(kindCode).keyProcedure);
        db::Query q(tx, "insert into " + kind(kindCode).table +
                            " (ID, IDBG, MODEL, NPORT, IDSPEED, IDSTATUS, IDBOX) "
                            "values (:id, :number, :model, 8, 2, 1, :box)");
        q.bind("id", id);
        q.bind("number", number);
        q.bind("model", model);
        q.bind("box", box);
        q.exec();
        tx.commit();
        return id;
    }

    QVariant boxOf(int kindCode, int id) {
        return db.scalar(QString("select IDBOX from %1 where ID = %2").arg(kind(kindCode).table).arg(id));
    }
};

// The row of a list whose column holds value; -1 when there is none.
inline int rowWhere(const core::ListPresenter& list, const QString& column, const QVariant& value) {
    for (int i = 0; i < list.rows().fetchedCount(); ++i)
        if (list.rows().at(i).value(column) == value) return i;
    return -1;
}

// Opens the housing list for choosing, moves to the housing and chooses it;
// the chosen key, 0 when the choice was refused.
inline int chooseHousing(Fixture& f, int bookCode, int housing) {
    network::HousingList list(f.services, f.book(bookCode));
    list.open(true);
    list.setCurrentRow(rowWhere(list, "ID", housing));
    list.select();
    const int chosen = list.isFinished() ? list.chosenKey() : 0;
    list.close();
    return chosen;
}

} // namespace network_test
