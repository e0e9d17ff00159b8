#pragma once
// The schema's own version. What the program keeps beyond its first schema
// (indexes for the lists' orders, tables of new data) comes in numbered
// steps; a database gets the steps it lacks when a newer program opens it.
// Every step only adds, so an older program keeps working on an upgraded
// database.

#include <QString>
#include <QStringList>

namespace db {

class Database;

struct MigrationStep {
    int version = 0;
    QString purpose;
    QStringList statements; // CREATE INDEX / TABLE / SEQUENCE / PROCEDURE, skipped when the object exists
};

// The steps in version order.
const QList<MigrationStep>& migrationSteps();
int latestSchemaVersion();

// The version the database says it has: 0 before the first step.
int schemaVersion(Database& database);

// Brings the database up to the latest version, one committed transaction a
// step. Safe against a second workstation doing the same at the same time:
// an object that exists already is skipped. Returns the version reached.
// Throws DbError when a step fails (e.g. the account may not change the
// schema); the database stays at the last whole step.
int upgradeSchema(Database& database);

} // namespace db
