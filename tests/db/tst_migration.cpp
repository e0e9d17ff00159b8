// The schema's version: a database made by an older program gets the steps
// it lacks, once, whatever it already has; one made now is at the latest.

#include "db/Migration.h"
#include "db/Script.h"
#include "db/Setup.h"
#include "support/DbFixture.h"

#include <QtTest>

using testing::EmptyDatabase;

namespace {

// A database as the first version of the program made it: schema and
// installation data, nothing added since.
struct OldDatabase : EmptyDatabase {
    OldDatabase() {
        db::Transaction tx(database);
        db::runScript(tx, db::schemaScript());
        db::runScript(tx, db::installDataScript());
    }
    QVariant scalar(const QString& sql) {
        db::Transaction tx(database);
        db::Query q(tx, sql);
        return q.first().value(0);
    }
    // Every column, constraint and trigger of the tables the first schema
    // made: what an older program reads and writes.
    QString firstSchema(const QStringList& tables) {
        QStringList quoted;
        for (const QString& t : tables) quoted << "'" + t + "'";
        const QString in = quoted.join(',');
        return scalar(
                   "select list(x, ' ') from (select trim(RDB$RELATION_NAME) || '.' || trim(RDB$FIELD_NAME) || "
                   "':' || trim(RDB$FIELD_SOURCE) || ':' || coalesce(RDB$NULL_FLAG, 0) as x from RDB$RELATION_FIELDS "
                   "where RDB$RELATION_NAME in (" +
                   in +
                   ") "
                   "union all select 'c:' || trim(RDB$RELATION_NAME) || '.' || trim(RDB$CONSTRAINT_NAME) || ':' || "
                   "trim(RDB$CONSTRAINT_TYPE) from RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME in (" +
                   in +
                   ") "
                   "union all select 't:' || trim(RDB$TRIGGER_NAME) from RDB$TRIGGERS "
                   "where RDB$RELATION_NAME in (" +
                   in + ") order by 1)")
            .toString();
    }
    QStringList tables() {
        db::Transaction tx(database);
        db::Query q(tx, QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS where "
                                       "coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
        q.exec();
        QStringList names;
        while (q.next()) names << q.row().value(0).toString();
        return names;
    }
    int indexes() {
        return scalar(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME in ('IX_SPPC_ROOM', "
                                     "'IX_SPCPU_FRC', 'IX_SPNMCONVERTOR_NPORT')"))
            .toInt();
    }
};

} // namespace

class MigrationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oldDatabaseIsUpgradedOnce() {
        OldDatabase d;
        QCOMPARE(db::schemaVersion(d.database), 0);
        QCOMPARE(d.indexes(), 0);
        QCOMPARE(db::upgradeSchema(d.database), db::latestSchemaVersion());
        QCOMPARE(db::schemaVersion(d.database), db::latestSchemaVersion());
        QCOMPARE(d.indexes(), 3);
        // Again: nothing to do, one version row.
        QCOMPARE(db::upgradeSchema(d.database), db::latestSchemaVersion());
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from PC_SCHEMA_VERSION")).toInt(), 1);
    }

    // What another workstation (or an administrator) made already is kept:
    // the step goes on past it.
    void stepSkipsWhatIsThere() {
        OldDatabase d;
        {
            db::Transaction tx(d.database);
            db::execute(tx, QStringLiteral("CREATE INDEX IX_SPCPU_FRC ON SPCPU (FRC)"));
            tx.commit();
            // A sequence of a later step, made by hand and already counting.
            db::execute(tx, QStringLiteral("CREATE SEQUENCE SEQ_PC_SUPPLIER"));
            tx.commit();
            db::execute(tx, QStringLiteral("ALTER SEQUENCE SEQ_PC_SUPPLIER RESTART WITH 40"));
            tx.commit();
        }
        QCOMPARE(db::upgradeSchema(d.database), db::latestSchemaVersion());
        QCOMPARE(d.indexes(), 3);
        // The procedure a later step adds draws from the sequence that was there.
        db::Transaction tx(d.database);
        QCOMPARE(db::GetNewId(tx, QStringLiteral("PR_GET_IDPC_SUPPLIER")), 41);
    }

    // A step that fails leaves the version where it was; the next open tries again.
    void failedStepKeepsTheVersion() {
        OldDatabase d;
        {
            db::Transaction tx(d.database);
            // A column the step indexes is gone: its index cannot be made.
            db::execute(tx, QStringLiteral("ALTER TABLE SPCPU DROP FRC"));
            tx.commit();
        }
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::upgradeSchema(d.database));
        QCOMPARE(db::schemaVersion(d.database), 0);
    }

    // An older program keeps working on an upgraded database: every table it
    // knows has the same columns, constraints and triggers (none of the
    // upgrade's writes reach it), and the new data is in tables of their own.
    void upgradeLeavesTheFirstSchemaAsItWas() {
        OldDatabase d;
        const QStringList before = d.tables();
        const QString schema = d.firstSchema(before);
        QVERIFY(schema.contains("SPCPU.IDBG") && schema.contains("c:SPCPU."));
        db::upgradeSchema(d.database);
        QCOMPARE(d.firstSchema(before), schema);
        const QStringList after = d.tables();
        for (const QString& t : before) QVERIFY2(after.contains(t), qPrintable(t));
        QStringList added = after;
        for (const QString& t : before) added.removeAll(t);
        for (const QString& t : added) QVERIFY2(t.startsWith("PC_"), qPrintable(t));
        QVERIFY(added.contains("PC_PURCHASE") && added.contains("PC_HARDWARE_CHECK"));
    }

    // A database a newer program has taken further than this one knows is
    // used as it is: nothing is undone or redone.
    void newerDatabaseIsLeftAsItIs() {
        OldDatabase d;
        db::upgradeSchema(d.database);
        {
            db::Transaction tx(d.database);
            db::execute(tx, QStringLiteral("update PC_SCHEMA_VERSION set VERSION = VERSION + 5"));
            tx.commit();
        }
        QCOMPARE(db::upgradeSchema(d.database), db::latestSchemaVersion() + 5);
        QCOMPARE(db::schemaVersion(d.database), db::latestSchemaVersion() + 5);
    }

    void newDatabaseIsAtTheLatestVersion() {
        testing::DbFixture f;
        QCOMPARE(db::schemaVersion(f.database), db::latestSchemaVersion());
        QVERIFY(db::latestSchemaVersion() >= 1);
    }
};

QTEST_GUILESS_MAIN(MigrationTest)
#include "tst_migration.moc"
