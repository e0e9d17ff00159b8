#pragma once
// Installation data: where the database server is and which account every
// workstation uses. Fixed at build time; an environment variable of the same
// name (PC_DB_HOST, PC_DB_USER, PC_DB_PASSWORD, PC_BUILTIN_ADMIN_LOGIN,
// PC_BUILTIN_ADMIN_PASSWORD) overrides each value at run time, even when set
// to the empty text.

#include <QString>

namespace app {

struct Settings {
    QString dbHost; // empty: the embedded engine opens the file itself
    QString dbUser;
    QString dbPassword;
    QString builtinAdminLogin; // empty: no built-in administrator
    QString builtinAdminPassword;

    static Settings built();           // the values given to the build
    static Settings fromEnvironment(); // the build's values with the overrides applied

    // What the database client is given for a path from pc.INI.
    QString databaseName(const QString &path) const;
};

} // namespace app
