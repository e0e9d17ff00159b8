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

    void newDatabaseIsAtTheLatestVersion() {
        testing::DbFixture f;
        QCOMPARE(db::schemaVersion(f.database), db::latestSchemaVersion());
        QVERIFY(db::latestSchemaVersion() >= 1);
    }
};

QTEST_GUILESS_MAIN(MigrationTest)
#include "tst_migration.moc"
