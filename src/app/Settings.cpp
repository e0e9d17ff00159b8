#include "Settings.h"

#include <QByteArray>
#include <QStringBuilder>
#include <QtGlobal>

// The build passes each value hex-encoded (UTF-8), so that any character of a
// password survives the compiler's command line.
#if !defined(PC_DB_HOST_HEX) || !defined(PC_DB_USER_HEX) || !defined(PC_DB_PASSWORD_HEX) ||        \
    !defined(PC_BUILTIN_ADMIN_LOGIN_HEX) || !defined(PC_BUILTIN_ADMIN_PASSWORD_HEX)
#error "The installation settings are passed by src/app/CMakeLists.txt"
#endif

namespace app {

namespace {

QString fromHex(const char *hex) {
    return QString::fromUtf8(QByteArray::fromHex(hex));
}

void override(QString &value, const char *variable) {
    if (qEnvironmentVariableIsSet(variable))
        value = qEnvironmentVariable(variable);
}

} // namespace

Settings Settings::built() {
    Settings s;
    s.dbHost = fromHex(PC_DB_HOST_HEX);
    s.dbUser = fromHex(PC_DB_USER_HEX);
    s.dbPassword = fromHex(PC_DB_PASSWORD_HEX);
    s.builtinAdminLogin = fromHex(PC_BUILTIN_ADMIN_LOGIN_HEX);
    s.builtinAdminPassword = fromHex(PC_BUILTIN_ADMIN_PASSWORD_HEX);
    return s;
}

Settings Settings::fromEnvironment() {
    Settings s = built();
    override(s.dbHost, "PC_DB_HOST");
    override(s.dbUser, "PC_DB_USER");
    override(s.dbPassword, "PC_DB_PASSWORD");
    override(s.builtinAdminLogin, "PC_BUILTIN_ADMIN_LOGIN");
    override(s.builtinAdminPassword, "PC_BUILTIN_ADMIN_PASSWORD");
    return s;
}

QString Settings::databaseName(const QString &path) const {
    return dbHost.isEmpty() ? path : dbHost % u':' % path;
}

} // namespace app
