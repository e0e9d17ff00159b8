#pragma once
// Installation data: where the database server is and which account every
// workstation uses. Fixed at build time; an environment variable of the same
// name (PC_DB_HOST, PC_DB_USER, PC_DB_PASSWORD) overrides each value at run
// time, even when set to the empty text. The built-in administrator comes
// from the build alone: whoever starts the program must not be able to make
// himself one. A shared installation names its server in pc.INI
// ([Database] Server), which takes the build's place but not the variable's.

#include <QString>

namespace app {

struct Settings {
    QString dbHost; // empty: the embedded engine opens the file itself
    QString dbUser;
    QString dbPassword;
    // Seconds to wait for a server to answer; 0 leaves the client's default
    // (three minutes). PC_DB_CONNECT_TIMEOUT overrides it with a whole number
    // of seconds; other text keeps the build's value.
    int dbConnectTimeout = 0;
    QString builtinAdminLogin; // empty: no built-in administrator
    // hashPassword() of the password in capitals; the build never sees the
    // password itself. Empty: no built-in administrator.
    QString builtinAdminPasswordHash;
    bool dbHostFromEnvironment = false; // PC_DB_HOST was set for this run

    // The value of [Database] Server in pc.INI as the client wants it: "host"
    // or "host/port", blanks around either part dropped. Empty when the value
    // is empty or blank: the installation said nothing.
    static QString serverFromIni(const QString& value);

    static Settings built();           // the values given to the build
    static Settings fromEnvironment(); // the build's values with the overrides applied

    // The server pc.INI names, unless PC_DB_HOST named one for this run;
    // empty changes nothing.
    void useServer(const QString& server);

    // What the database client is given for a path from pc.INI.
    QString databaseName(const QString& path) const;
};

} // namespace app
