#pragma once
// A fresh database with places, PCs, parts and snapshots made to order,
// scripted dialogs, a fixed clock, a window opener that records what the PC
// windows open, a recording print port, and a trAlternate of its own: the
// services of the PC list and its data editor.

#include "app/Messages.h"
#include "app/RecordingPrinting.h"
#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/Windows.h"
#include "db/Database.h"
#include "support/DbFixture.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace pcreg::testing {

using app::testing::Message;

class PcClock final : public app::Clock {
public:
    QDateTime at = QDateTime(QDate(2004, 3, 5), QTime(10, 11, 12, 345));
    QDateTime now() const override { return at; }
};

// Records the lists and books opened; books answer from a queue, or from
// the hook, which may also change the database while the book is open.
class PcWindows final : public app::Windows {
public:
    QList<QList<int>> componentLists; // key, selection mode, kind
    QList<int> booksOpened;           // reference kinds
    QList<int> bookAnswers;
    std::function<int(int referenceKind)> whileBookOpen;

    app::TSelect ViewSprS(int key, bool selectionMode, int kind) override {
        componentLists.append({key, selectionMode ? 1 : 0, kind});
        return {};
    }
    int ViewSpr(int, bool, int kind) override {
        booksOpened.append(kind);
        if (whileBookOpen) return whileBookOpen(kind);
        return bookAnswers.isEmpty() ? 0 : bookAnswers.takeFirst();
    }
    int ViewSprPC(int) override { return 0; }
    void ViewRegUser() override {}
    void ViwChangePwl() override {}
    void ViwRegAdmin() override {}
    void ViewCurentPC() override {}
    void ViwInfoReg() override {}
    void OpenHistory(int, int) override {}
    void OpenStatistics(int) override {}
};

struct Place {
    int department = 0;
    int section = 0;
    int building = 0;
};

// One row of a snapshot written by the fixture.
struct Archived {
    int code = 0;
    QString sid;
    QString modelInfo;
    int idOld = 0;
    int status = 1;
};

struct PcFixture {
    ::testing::DbFixture db;
    app::testing::ScriptedDialogs dialogs;
    app::Session session{QStringLiteral("tester"), 2, {}};
    PcClock clock;
    PcWindows windows;
    app::testing::RecordingPrinting printing;
    db::Transaction alternate{db.database};
    app::Services services;

    PcFixture() {
        services.database = &db.database;
        services.dialogs = &dialogs;
        services.session = &session;
        services.clock = &clock;
        services.windows = &windows;
        services.printing = &printing;
        services.alternate = &alternate;
    }

    // Runs a statement as it is and commits.
    void exec(const QString& sql) { db.exec(sql); }
    // The same for PSQL, whose ":name" are its own variables.
    void execRaw(const QString& sql) {
        db::Transaction tx(db.database);
        db::execute(tx, sql);
        tx.commit();
    }
    int count(const QString& table, const QString& where = {}) { return db.count(table, where); }
    QVariant scalar(const QString& sql) { return db.scalar(sql); }

    int nextKey(const QString& procedure) {
        db::Transaction tx(db.database);
        const int key = db::GetNewId(tx, procedure);
        tx.commit();
        return key;
    }

    int addDepartment(const QString& name) {
        const int id = nextKey(QStringLiteral("PR_GET_IDCEH"));
        exec(QStringLiteral("insert into SPCEH (ID, NAME) values (%1, '%2')").arg(id).arg(name));
        return id;
    }
    // department 0: a section that belongs to no department.
    int addSection(const QString& name, int department) {
        const int id = nextKey(QStringLiteral("PR_GET_IDUCH"));
        exec(QStringLiteral("insert into SPOTDEL (ID, COD_CEH, NAME) values (%1, %2, '%3')")
                 .arg(id)
                 .arg(department ? QString::number(department) : QStringLiteral("NULL"), name));
        return id;
    }
    int addBuilding(const QString& name) {
        const int id = nextKey(QStringLiteral("PR_GET_IDBUILDING"));
        exec(QStringLiteral("insert into SPBUILDING (ID, NAMEBL) values (%1, '%2')").arg(id).arg(name));
        return id;
    }
    Place addPlace(const QString& department, const QString& section, const QString& building) {
        const int d = addDepartment(department);
        return {d, addSection(section, d), addBuilding(building)};
    }

    // A PC of type 1 (key drawn as the composition editor would, unless given).
    int addPc(const QString& number, int id = 0) {
        if (id == 0) id = nextKey(QStringLiteral("PR_GET_IDPC"));
        exec(QStringLiteral("insert into SPPCID (ID, IDPC, IDPCTYPE) values (%1, '%2', 1)").arg(id).arg(number));
        return id;
    }
    void locate(int pc, const Place& p, const QString& room, const QString& note = {}) {
        exec(QStringLiteral("insert into SPPC (ID, IDCEH, IDUCH, IDBUILDING, ROOM, PRIMECH) "
                            "values (%1, %2, %3, %4, '%5', '%6')")
                 .arg(pc)
                 .arg(p.department)
                 .arg(p.section)
                 .arg(p.building)
                 .arg(room, note));
    }

    // A component in a table with only the columns the PC list reads.
    int addPart(const QString& table, const QString& procedure, const QString& idbg, const QString& model, int pc,
                const QString& column = {}, int value = 0) {
        const int id = nextKey(procedure);
        exec(QStringLiteral("insert into %1 (ID, IDBG, MODEL, IDSTATUS, ID_PC%2) values (%3, '%4', "
                            "'%5', 1, %6%7)")
                 .arg(table, column.isEmpty() ? QString() : QStringLiteral(", ") + column)
                 .arg(id)
                 .arg(idbg, model)
                 .arg(pc)
                 .arg(column.isEmpty() ? QString() : QStringLiteral(", %1").arg(value)));
        return id;
    }

    // A header of the action with its rows, as a composition save writes them.
    int addSnapshot(int pc, const QString& number, int action, const QList<Archived>& rows) {
        const int header = nextKey(QStringLiteral("PR_GET_IDARHIVPK"));
        exec(QStringLiteral("insert into ARHIVPK1 (ID, IDFIRST, SID, IDACTION, IDPCTYPE, USERNAME, DATAIN) "
                            "values (%1, %2, '%3', %4, 1, 'former', '2003-01-02 03:04:05')")
                 .arg(header)
                 .arg(pc)
                 .arg(number)
                 .arg(action));
        for (const Archived& r : rows) {
            const int id = nextKey(QStringLiteral("PR_GET_IDARHIVKPK"));
            exec(QStringLiteral("insert into ARHIVKPK (ID, IDOLD, IDARHIVPK, CODE, SID, MODELINFO, IDSTATUS, "
                                "IDACTION, DATAIN, USERNAME) values (%1, %2, %3, %4, '%5', '%6', %7, %8, "
                                "'2003-01-02 03:04:05', 'former')")
                     .arg(id)
                     .arg(r.idOld)
                     .arg(header)
                     .arg(r.code)
                     .arg(r.sid, r.modelInfo)
                     .arg(r.status)
                     .arg(action));
        }
        return header;
    }

    // Values of one column, one per row, in the order of the query.
    QStringList column(const QString& sql) {
        db::Transaction tx(db.database, db::TxMode::ReadCommittedRecVersionNoWait);
        db::Query q(tx, sql);
        q.exec();
        QStringList out;
        while (q.next()) out << q.row().value(0).toString();
        return out;
    }

    // Makes every insert into the table fail, as a broken server would.
    void breakInserts(const QString& table) {
        exec(QStringLiteral("create exception E_%1_DOWN 'refused'").arg(table));
        exec(QStringLiteral("create trigger T_%1_DOWN for %1 before insert as begin exception E_%1_DOWN; end")
                 .arg(table));
    }

    static Message warning(const QString& text) { return {app::mkWarning, app::message(app::Msg::Attention), text}; }
    static Message error(const QString& text) { return {app::mkError, app::message(app::Msg::Error), text}; }
};

// Codes and list numbers of the installation's element kinds.
constexpr int kCodeCpu = 3, kCodeMemory = 4, kCodeMonitor = 100;

// Four PCs: ПК-001 with its main parts (two memory modules) and ПК-№7 in
// place A, ПК-002 in place B, ПК-003 nowhere yet.
struct SampleRegister {
    Place a, b;
    int pc1 = 0, pc2 = 0, pc3 = 0, pc7 = 0;
    int cpu = 0, memory1 = 0, memory2 = 0, monitor = 0;
};

inline SampleRegister sampleRegister(PcFixture& f) {
    SampleRegister w;
    w.a = f.addPlace("ЦЕХ-1", "УЧ-1", "К-1");
    w.b = f.addPlace("ЦЕХ-2", "УЧ-2", "К-2");
    w.pc1 = f.addPc("ПК-001");
    w.pc2 = f.addPc("ПК-002");
    w.pc3 = f.addPc("ПК-003");
    w.pc7 = f.addPc("ПК-№7");
    f.locate(w.pc1, w.a, "101", "мастер");
    f.locate(w.pc2, w.b, "205");
    f.locate(w.pc7, w.a, "099");
    w.cpu = f.addPart("SPCPU", "PR_GET_IDCPU", "C-1", "Celeron", w.pc1, "FRC", 1200);
    f.addPart("SPMB", "PR_GET_IDMB", "B-1", "P3V4X", w.pc1);
    w.memory1 = f.addPart("SPMEMORY", "PR_GET_IDMEMORY", "M-1", "DIMM", w.pc1, "SIZEMEM", 256);
    w.memory2 = f.addPart("SPMEMORY", "PR_GET_IDMEMORY", "M-2", "DIMM", w.pc1, "SIZEMEM", 128);
    f.addPart("SPVIDEO", "PR_GET_IDVIDEO", "V-1", "Riva", w.pc1, "SIZEMEM", 32);
    w.monitor = f.addPart("SPMONITOR", "PR_GET_IDMONITOR", "D-1", "Samsung", w.pc1);
    return w;
}

// An old composition, the current one (inner parts and a monitor), and a
// newer location change that must not hide it.
inline int archiveSampleHistory(PcFixture& f, const SampleRegister& w) {
    f.addSnapshot(w.pc1, "ПК-001", 4, {{kCodeCpu, "OLD-CPU", "Old", 9999}});
    const int current = f.addSnapshot(w.pc1, "ПК-001", 5,
                                      {{kCodeMemory, "M-1", "DIMM SDRAM [PC133]", w.memory1, 2},
                                       {kCodeMonitor, "D-1", "Samsung [Диагональ:17]", w.monitor},
                                       {kCodeCpu, "C-1", "Celeron 1200 Мгц [370]", w.cpu}});
    f.addSnapshot(w.pc1, "ПК-001", 7, {});
    return current;
}

} // namespace pcreg::testing
