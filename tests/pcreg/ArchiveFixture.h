#pragma once
// A fresh database with the services the archive lists take, and archive
// rows written straight into the tables, shaped as the PC register writes
// them: headers with their action, the location of a move, the snapshot
// rows of a header and the catalogue's own rows of a component.

#include "app/RecordingWindows.h"
#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/SessionState.h"
#include "pcreg/ArchiveList.h"
#include "support/DbFixture.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace archive_test {

using app::testing::Message;
using pcreg::ArchiveList;
using pcreg::ArchiveListId;

// Codes as the archive writes them.
enum Action {
    Entered = 1,
    Changed = 2,
    Formed = 4,
    Recomposed = 5,
    WrittenOff = 6,
    Moved = 7,
    Disbanded = 8,
    TakenOut = 9
};
enum Element { Case = 1, Board = 2, Cpu = 3, Memory = 4, Disk = 5, Monitor = 100, Keyboard = 101, Mouse = 102 };

struct ArchiveFixture {
    ArchiveFixture() {
        app::setCurrentUser(session, QStringLiteral("ТЕСТ"), app::rightsUser);
        // A department with a section, a building: where the PCs move to.
        db.exec("insert into SPCEH (ID, NAME) values (901, 'ОГМ')");
        db.exec("insert into SPCEH (ID, NAME) values (902, 'АСУ')");
        db.exec("insert into SPOTDEL (ID, COD_CEH, NAME) values (911, 901, 'ОГМ-РМГ')");
        db.exec("insert into SPOTDEL (ID, COD_CEH, NAME) values (912, 902, 'АСУ-ОП')");
        db.exec("insert into SPBUILDING (ID, NAMEBL) values (921, 'К-2')");
    }

    testing::DbFixture db;
    app::testing::ScriptedDialogs dialogs;
    app::Session session;
    app::testing::RecordingWindows windows;
    app::Services services{.database = &db.database, .dialogs = &dialogs, .session = &session, .windows = &windows};

    // A header of PC pc (its SPPCID.ID) numbered sid; when as 'YYYY-MM-DD HH:MM:SS'.
    void header(int id, int pc, const QString& sid, int action, const QString& when) {
        db.exec(QStringLiteral("insert into ARHIVPK1 (ID, IDFIRST, SID, IDACTION, IDPCTYPE, USERNAME, DATAIN) "
                               "values (%1, %2, '%3', %4, 1, 'ИВАНОВ', '%5')")
                    .arg(id)
                    .arg(pc)
                    .arg(sid)
                    .arg(action)
                    .arg(when));
    }
    // A location change: its header and the location saved with it
    // (department 901 or 902, section 911 or 912).
    void move(int id, int pc, const QString& sid, const QString& when, int ceh, const QString& room) {
        header(id, pc, sid, Moved, when);
        db.exec(QStringLiteral("insert into ARHIVPK2 (ID, IDCEH, IDUCH, IDBUILDING, ROOM) values "
                               "(%1, %2, %3, 921, '%4')")
                    .arg(id)
                    .arg(ceh)
                    .arg(ceh + 10)
                    .arg(room));
    }
    // A row of the change archive: component idold of element code, under
    // header (0: none), in state 1 ("Исправен" of the installation).
    void row(int id, int header, int idold, int code, const QString& sid, const QString& model, int action,
             const QString& when, int state = 1) {
        db.exec(QStringLiteral("insert into ARHIVKPK (ID, IDOLD, IDARHIVPK, CODE, SID, MODELINFO, IDSTATUS, "
                               "IDACTION, DATAIN, USERNAME) values (%1, %2, %3, %4, '%5', '%6', %7, %8, '%9', "
                               "'ИВАНОВ')")
                    .arg(id)
                    .arg(idold)
                    .arg(header)
                    .arg(code)
                    .arg(sid, model)
                    .arg(state)
                    .arg(action)
                    .arg(when));
    }

    // What a list shows in one column, row by row, every row fetched.
    static QStringList column(ArchiveList& list, const QString& name) {
        QStringList values;
        if (!list.rows().isOpen()) return values;
        list.rows().fetchAll();
        for (int i = 0; i < list.rows().fetchedCount(); ++i) values << list.rows().at(i).text(name);
        return values;
    }
    static QString current(ArchiveList& list, const QString& name) {
        const db::Row* r = list.rows().currentRow();
        return r ? r->text(name) : QStringLiteral("<none>");
    }
    // Moves to the first row whose column holds value.
    static bool go(ArchiveList& list, const QString& name, const QVariant& value) {
        const int row = list.rows().locate(name, value);
        if (row < 0) return false;
        list.setCurrentRow(row);
        return true;
    }
};

// Three PCs and their parts:
//  PC 10, "ПК-001": formed (1), moved (2), recomposed with a new processor,
//    the old one taken out (3), moved again (4), disbanded (5).
//  PC 11, "ПК-001" again: formed (6) with the processor taken out of PC 10.
//  PC 12, "ПК-002": formed (7), moved (8) by a workstation whose clock was
//    behind, so it is dated before the formation, recomposed (9).
//  PC 13, "ПК-003": a location saved (10) before the PC was formed (11).
inline void writeHistory(ArchiveFixture& f) {
    // The catalogue's own rows.
    f.row(101, 0, 50, Cpu, "CPU-50", "Celeron 1200Мгц [370]", Entered, "2004-02-01 08:00:00");
    f.row(102, 0, 51, Board, "MB-51", "P4P800 Чип:i865 Питание:ATX", Entered, "2004-02-01 08:01:00");
    f.row(103, 0, 60, Monitor, "MON-60", "LG 795 [Диагональ:17]", Entered, "2004-02-01 08:02:00");
    f.row(104, 0, 52, Cpu, "CPU-52", "Pentium 4 2400Мгц [478]", Entered, "2004-02-01 08:03:00");
    // A disk that happens to have the processor's key in its own table.
    f.row(105, 0, 50, Disk, "HDD-50", "Barracuda 40Gb [IDE]", Entered, "2004-02-01 08:04:00");

    f.header(1, 10, "ПК-001", Formed, "2004-03-01 09:00:00");
    f.row(111, 1, 50, Cpu, "CPU-50", "Celeron 1200Мгц [370]", Formed, "2004-03-01 09:00:00");
    f.row(112, 1, 51, Board, "MB-51", "P4P800 Чип:i865 Питание:ATX", Formed, "2004-03-01 09:00:00");
    f.row(113, 1, 60, Monitor, "MON-60", "LG 795 [Диагональ:17]", Formed, "2004-03-01 09:00:00");
    f.move(2, 10, "ПК-001", "2004-03-02 10:00:00", 901, "101");
    f.header(3, 10, "ПК-001", Recomposed, "2004-03-03 11:00:00");
    f.row(121, 3, 52, Cpu, "CPU-52", "Pentium 4 2400Мгц [478]", Recomposed, "2004-03-03 11:00:00");
    f.row(122, 3, 51, Board, "MB-51", "P4P800 Чип:i865 Питание:ATX", Recomposed, "2004-03-03 11:00:00");
    f.row(123, 3, 60, Monitor, "MON-60", "LG 795 [Диагональ:17]", Recomposed, "2004-03-03 11:00:00");
    f.row(124, 0, 50, Cpu, "CPU-50", "Celeron 1200Мгц [370]", TakenOut, "2004-03-03 11:00:01", 4);
    f.move(4, 10, "ПК-001", "2004-03-04 12:00:00", 902, "205");
    f.header(5, 10, "ПК-001", Disbanded, "2004-03-05 13:00:00");
    f.row(131, 5, 52, Cpu, "CPU-52", "Pentium 4 2400Мгц [478]", Disbanded, "2004-03-05 13:00:00");
    f.row(132, 5, 51, Board, "MB-51", "P4P800 Чип:i865 Питание:ATX", Disbanded, "2004-03-05 13:00:00");

    f.header(6, 11, "ПК-001", Formed, "2004-03-06 14:00:00");
    f.row(141, 6, 50, Cpu, "CPU-50", "Celeron 1200Мгц [370]", Formed, "2004-03-06 14:00:00");

    f.header(7, 12, "ПК-002", Formed, "2004-03-10 09:00:00");
    f.row(151, 7, 70, Memory, "DIMM-70", "Kingston DDR [400]", Formed, "2004-03-10 09:00:00");
    f.move(8, 12, "ПК-002", "2004-02-28 09:00:00", 901, "7");
    f.header(9, 12, "ПК-002", Recomposed, "2004-03-12 09:00:00");
    f.row(161, 9, 70, Memory, "DIMM-70", "Kingston DDR [400]", Recomposed, "2004-03-12 09:00:00");

    f.move(10, 13, "ПК-003", "2004-03-13 09:00:00", 902, "12");
    f.header(11, 13, "ПК-003", Formed, "2004-03-14 09:00:00");
}

} // namespace archive_test
