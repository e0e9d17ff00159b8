#pragma once
// A small register for the stocktake's tests.

#include "app/RecordingPrinting.h"
#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/SessionState.h"
#include "stocktake/Stocktake.h"
#include "support/DbFixture.h"
#include "support/FixedClock.h"

namespace stocktake::testing {

// Two departments; room 101 of building 1 holds PC-1 with a processor and a
// monitor; PC-2 stands in room 102 of the same department, PC-3 in the
// other one; a processor lies free and a switch is in the network.
struct Register {
    Register() {
        db.exec("insert into SPCEH (ID, NAME, FULLNAME) values (900, 'ОГМ', 'Отдел главного механика')");
        db.exec("insert into SPCEH (ID, NAME, FULLNAME) values (901, 'ОТК', 'Отдел технического контроля')");
        db.exec("insert into SPOTDEL (ID, COD_CEH, NAME, FULLNAME) values (910, 900, 'Бюро', 'Бюро ремонта')");
        db.exec("insert into SPBUILDING (ID, NAMEBL, FULLNAMEBL) values (920, 'Корпус 1', 'Главный корпус')");
        db.exec("insert into SPPCTYPE (IDTYPE, NAMETYPE) values (930, 'Рабочая станция')");
        pc(1, "PC-1", "900, 910, 920, '101'");
        pc(2, "PC-2", "900, null, 920, '102'");
        pc(3, "PC-3", "901, null, null, '5'");
        db.exec("insert into SPCPU (ID, IDBG, MODEL, ID_PC) values (1, 'CPU-1', 'Celeron', 1)");
        db.exec("insert into SPMONITOR (ID, IDBG, MODEL, ID_PC) values (1, 'MON-1', 'LG Flatron', 1)");
        db.exec("insert into SPCPU (ID, IDBG, MODEL, ID_PC) values (2, 'CPU-3', 'Athlon', 3)");
        db.exec("insert into SPCPU (ID, IDBG, MODEL, ID_PC) values (3, 'CPU-F', 'Pentium', 0)");
        db.exec("insert into SPSWITCH (ID, IDBG, MODEL) values (1, 'SW-1', 'D-Link DES-1024')");
        app::setCurrentUser(session, "ИВАНОВ", 2);
    }
    void pc(int id, const QString& number, const QString& location) {
        db.exec(QString("insert into SPPCID (ID, IDPC, IDPCTYPE) values (%1, '%2', 930)").arg(id).arg(number));
        db.exec(QString("insert into SPPC (ID, IDCEH, IDUCH, IDBUILDING, ROOM) values (%1, %2)").arg(id).arg(location));
    }
    ::testing::DbFixture db;
    app::testing::ScriptedDialogs dialogs;
    app::Session session;
    ::testing::FixedClock clock;
    app::testing::RecordingPrinting printing;
    app::Services services{
        .database = &db.database, .dialogs = &dialogs, .session = &session, .clock = &clock, .printing = &printing};
};

} // namespace stocktake::testing
