/*
 * Builds a new program database from two scripts built in as Qt resources. It creates the
 * database, runs the schema script, then the installation data script, each committing, then runs
 * upgradeSchema on it.
 */
#include "Setup.h"

#include "Database.h"
#include "Migration.h"
#include "Script.h"

#include <QFile>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped here at file scope.
static void initScripts() {
    Q_INIT_RESOURCE(scripts);
}

namespace db {

namespace {
QString resource(const QString& path) {
    initScripts();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("Missing built-in script ") + path);
    return QString::fromUtf8(f.readAll());
}
} // namespace

QString schemaScript() {
    return resource(QStringLiteral(":/db/schema.sql"));
}
QString installDataScript() {
    return resource(QStringLiteral(":/db/install-data.sql"));
}

void createProgramDatabase(Database& database, const QString& name, const ConnectParams& params) {
    database.create(name, params);
    Transaction tx(database, TxMode::ConcurrencyNoWait);
    runScript(tx, schemaScript());
    runScript(tx, installDataScript());
    upgradeSchema(database);
}

} // namespace db
