#pragma once
// A fresh database with the services the composition editor and its archive
// writer take: scripted dialogs, a clock that stands still, a shared
// transaction standing in for trAlternate, and component lists that answer
// with the components a test has queued.

#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/Windows.h"
#include "catalogue/Kinds.h"
#include "db/Database.h"
#include "pcreg/Composition.h"
#include "pcreg/CompositionArchive.h"
#include "pcreg/CompositionEdit.h"
#include "support/DbFixture.h"
#include "support/FixedClock.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

namespace composition_test {

using app::testing::Message;
using pcreg::CompositionEdit;

// Component lists answer from a queue (nothing chosen when it is empty);
// reference books from another.
class PickingWindows final : public app::Windows {
public:
    QList<app::TSelect> picks;
    QList<int> listsOpened; // ComponentKinds, in turn
    QList<int> bookAnswers;
    QList<int> booksOpened;

    app::TSelect ViewSprS(int, bool, int kind) override {
        listsOpened.append(kind);
        return picks.isEmpty() ? app::TSelect{} : picks.takeFirst();
    }
    int ViewSpr(int, bool, int kind) override {
        booksOpened.append(kind);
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

// Field numbers of the editor used by the tests.
enum FieldNo { Cpu = 1, Board = 2, Video = 5, Memory = 6, Monitor = 7, Disk = 8, Mouse = 12, Zip = 19, Case = 22 };

// Types of the installation data.
constexpr int officeType = 1;

struct CompositionFixture {
    CompositionFixture() {
        session.CurrentUserName = QStringLiteral("ТЕСТ");
        session.CurrentRights = 2;
        clock.at = QDateTime(QDate(2004, 3, 5), QTime(10, 11, 12, 345));
    }

    testing::DbFixture db;
    app::testing::ScriptedDialogs dialogs;
    app::Session session;
    testing::FixedClock clock;
    PickingWindows windows;
    db::Transaction alternate{db.database, db::TxMode::ConcurrencyNoWait};
    app::Services services{.database = &db.database,
                           .dialogs = &dialogs,
                           .session = &session,
                           .clock = &clock,
                           .windows = &windows,
                           .alternate = &alternate};
    // The editor's own transaction.
    db::Transaction tx{db.database, db::TxMode::ReadCommittedRecVersionNoWait};

    static const pcreg::CompositionKind& field(int no) { return *pcreg::compositionField(no); }

    // A component of the field's kind with only the common columns (and
    // what extra columns a test gives), in state 1, in no PC.
    int addComponent(int fieldNo, const QString& idbg, const QString& model = QStringLiteral("M"),
                     const QString& extraColumns = {}, const QString& extraValues = {}) {
        const catalogue::ComponentKind& k = field(fieldNo).kind();
        db::Transaction t(db.database);
        const int id = db::GetNewId(t, k.keyProcedure);
        db::Query q(t, QStringLiteral("insert into %1 (ID, IDBG, MODEL, IDSTATUS, ID_PC%2) values (:ID, :IDBG, "
                                      ":MODEL, 1, 0%3)")
                           .arg(k.table, extraColumns.isEmpty() ? QString() : QStringLiteral(", ") + extraColumns,
                                extraValues.isEmpty() ? QString() : QStringLiteral(", ") + extraValues));
        q.bind(QStringLiteral("ID"), id);
        q.bind(QStringLiteral("IDBG"), idbg);
        q.bind(QStringLiteral("MODEL"), model);
        q.exec();
        t.commit();
        return id;
    }

    // Queues the component as the answer of the next component list.
    void willPick(int id, const QString& idbg) { windows.picks.append({id, idbg}); }
    // Adds a new component to the editor's field through its list.
    int addThrough(CompositionEdit& edit, int fieldNo, const QString& idbg) {
        const int id = addComponent(fieldNo, idbg);
        willPick(id, idbg);
        edit.add(fieldNo);
        return id;
    }

    // A PC row; id 0 draws one from PR_GET_IDPC.
    int addPc(const QString& number, int id = 0, int type = officeType) {
        if (id == 0) {
            db::Transaction t(db.database);
            id = db::GetNewId(t, QStringLiteral("PR_GET_IDPC"));
            t.commit();
        }
        db.exec(QStringLiteral("insert into SPPCID (ID, IDPC, IDPCTYPE) values (%1, '%2', %3)")
                    .arg(id)
                    .arg(number)
                    .arg(type));
        return id;
    }

    // A PC formed in the editor with new components (one per entry: field
    // and number), saved once; returns its ID.
    int formPc(const QString& number, const QList<QPair<int, QString>>& parts) {
        CompositionEdit edit(services, tx);
        edit.openNew({});
        edit.setNumber(number);
        edit.setPcType(officeType);
        for (const auto& [no, idbg] : parts) addThrough(edit, no, idbg);
        edit.save();
        if (edit.isEditing()) qWarning() << "formPc failed:" << dialogs.last();
        return edit.pcId();
    }

    int idPc(int fieldNo, int id) {
        return db.scalar(QStringLiteral("select ID_PC from %1 where ID = %2").arg(field(fieldNo).table()).arg(id))
            .toInt();
    }
    int archiveRows(const QString& where = {}) { return db.count(QStringLiteral("ARHIVKPK"), where); }
    int headers(const QString& where = {}) { return db.count(QStringLiteral("ARHIVPK1"), where); }
    int newestHeader(int pc) {
        return db.scalar(QStringLiteral("select max(ID) from ARHIVPK1 where IDFIRST = %1").arg(pc)).toInt();
    }
    // The rows under a header as "CODE SID|MODELINFO|IDACTION", in the order written.
    QStringList rowsUnder(int header) { return rows(QStringLiteral("IDARHIVPK = %1").arg(header)); }
    QStringList rows(const QString& where) {
        QStringList out;
        db::Transaction t(db.database, db::TxMode::ReadCommittedRecVersionNoWait);
        db::Query q(t, QStringLiteral("select CODE, SID, MODELINFO, IDACTION from ARHIVKPK where ") + where +
                           QStringLiteral(" order by ID"));
        q.exec();
        while (q.next())
            out << QStringLiteral("%1 %2|%3|%4")
                       .arg(q.row().integer(u"CODE"))
                       .arg(q.row().text(u"SID"), q.row().text(u"MODELINFO"))
                       .arg(q.row().integer(u"IDACTION"));
        return out;
    }

    // Makes statements on a table fail from now on: kinds "insert",
    // "update" or "insert or update", optionally only where a condition on
    // the new row holds.
    void breakTable(const QString& table, const QString& events, const QString& when = {}) {
        static int n = 0;
        const QString name = QStringLiteral("E_BROKEN_%1").arg(++n);
        db.exec(QStringLiteral("create exception %1 'refused by the test'").arg(name));
        execRaw(QStringLiteral("create trigger T_%1 for %2 before %3 as begin %4 exception %1; end")
                    .arg(name, table, events,
                         when.isEmpty() ? QString() : QStringLiteral("if (") + when + QStringLiteral(") then")));
    }
    // Runs a statement as it is (":name" stays PSQL) and commits.
    void execRaw(const QString& sql) {
        db::Transaction t(db.database);
        db::execute(t, sql);
        t.commit();
    }
};

} // namespace composition_test
