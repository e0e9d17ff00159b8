#pragma once
// Creating a database of the program: the schema and the installation data,
// both built into the library.

#include <QString>

namespace db {

class Database;
struct ConnectParams;

QString schemaScript();      // db/schema.sql
QString installDataScript(); // db/install-data.sql

// Creates the database at name (a file path, or host:path on a server), loads
// the schema and the installation data and stays attached.
void createProgramDatabase(Database& database, const QString& name, const ConnectParams& params);

} // namespace db
