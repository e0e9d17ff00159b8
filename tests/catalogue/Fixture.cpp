/*
 * Builds a fixture whose services point at its own members, so presenters run against a fresh
 * database, scripted dialogs, a fixed clock and recording windows and printing. The helpers insert
 * component rows, move them into new PC records, make every archive insert fail, run raw SQL and
 * count archive rows. fill and fillAll drive a ComponentEdit the way its widgets would. The
 * services hold the addresses of the members, so a copied Fixture would still point into the
 * original.
 */
#include "Fixture.h"

#include <QTest>

namespace catalogue::testing {

Fixture::Fixture() {
    // Every presenter reads this user name and rights value 2 from the session.
    session.CurrentUserName = QStringLiteral("tester");
    session.CurrentRights = 2;
    services.database = &db.database;
    services.dialogs = &dialogs;
    services.session = &session;
    services.clock = &clock;
    services.windows = &windows;
    services.printing = &printing;
}

const ComponentKind& Fixture::kind(int code) const {
    // The code must name an existing kind, because the pointer from findKind is dereferenced as it
    // is.
    return *findKind(code);
}

int Fixture::addComponent(int code, const QString& idbg, const QString& model, const QString& extraColumns,
                          const QString& extraValues) {
    const ComponentKind& k = kind(code);
    db::Transaction tx(db.database);
    // The ID comes from the kind's key procedure, inside the same transaction as the insert.
    const int id = db::GetNewId(tx, k.keyProcedure);
    // Extra columns and values are spliced in as SQL text, not bound. For example, "FRC" and
    // "1200" give "... ID_PC, FRC) values (:ID, :IDBG, :MODEL, 1, 0, 1200)". Status 1 and ID_PC 0
    // are fixed.
    db::Query q(
        tx, QStringLiteral("insert into %1 (ID, IDBG, MODEL, IDSTATUS, ID_PC%2) values (:ID, :IDBG, :MODEL, 1, 0%3)")
                .arg(k.table, extraColumns.isEmpty() ? QString() : QStringLiteral(", ") + extraColumns,
                     extraValues.isEmpty() ? QString() : QStringLiteral(", ") + extraValues));
    q.bind(QStringLiteral("ID"), id);
    q.bind(QStringLiteral("IDBG"), idbg);
    q.bind(QStringLiteral("MODEL"), model);
    q.exec();
    tx.commit();
    return id;
}

void Fixture::putIntoPc(int code, int id, const QString& pcNumber) {
    // The new PC's ID is max+1, or 1 on an empty SPPCID. With no number given, the first PC is
    // named "PC-1".
    const int pc = db.scalar(QStringLiteral("select coalesce(max(ID), 0) + 1 from SPPCID")).toInt();
    const QString number = pcNumber.isEmpty() ? QStringLiteral("PC-%1").arg(pc) : pcNumber;
    db.exec(QStringLiteral("insert into SPPCID (ID, IDPC) values (%1, '%2')").arg(pc).arg(number));
    // Setting ID_PC on the component's row is what links it to the new PC.
    db.exec(QStringLiteral("update %1 set ID_PC = %2 where ID = %3").arg(kind(code).table).arg(pc).arg(id));
}

void Fixture::breakArchive() {
    // The exception and trigger stay in this database from now on, so each later insert into
    // ARHIVKPK raises.
    db.exec(QStringLiteral("create exception E_ARCHIVE_DOWN 'archive refused'"));
    db.exec(QStringLiteral("create trigger T_ARCHIVE_DOWN for ARHIVKPK before insert as begin "
                           "exception E_ARCHIVE_DOWN; end"));
}

void Fixture::execRaw(const QString& sql) {
    db::Transaction tx(db.database);
    // This uses execute rather than a Query, so ":name" is not taken as a bind parameter.
    db::execute(tx, sql);
    tx.commit();
}

int Fixture::archiveRows(const QString& where) {
    return db.count(QStringLiteral("ARHIVKPK"), where);
}

void fill(ComponentEdit& edit, const QString& column, const QString& value) {
    // An unknown column fails the test, and QVERIFY2 returns from fill.
    const Field* f = edit.kind().field(column);
    QVERIFY2(f, qPrintable(column));
    if (f->type != FieldType::Lookup) {
        // An empty value becomes column + "-1" for text fields (e.g. "MODEL-1") and "1" for the
        // rest.
        QVERIFY2(edit.setText(column, value.isEmpty() ? (f->value == ValueType::Text ? column + QStringLiteral("-1")
                                                                                     : QStringLiteral("1"))
                                                      : value),
                 qPrintable(column));
        return;
    }
    // The first entry wins for an empty name, and otherwise the first exact name match. If there
    // is no match, the test fails.
    const auto items = edit.items(column);
    for (const auto& item : items) {
        if (value.isEmpty() || item.name == value) {
            edit.setKey(column, item.key);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no entry %1 in %2").arg(value, column)));
}

void fillAll(ComponentEdit& edit) {
    // Each field gets the default value that fill chooses when no value is given.
    for (const Field& f : edit.kind().fields) fill(edit, f.column);
}

} // namespace catalogue::testing
