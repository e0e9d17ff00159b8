/*
 * Assembles the installation settings. built() decodes the hex-encoded compile-time values, and
 * fromEnvironment() starts from them and applies the PC_DB_* variables. The pc.INI server is
 * applied later through useServer, which respects the flag that fromEnvironment records, so that
 * call has to come after fromEnvironment. databaseName() then joins the host and the path for the
 * client.
 */
#include "Settings.h"

#include <QByteArray>
#include <QStringBuilder>
#include <QtGlobal>

#include <optional>

// The build passes each value hex-encoded (UTF-8), so that any character of a
// password survives the compiler's command line.
#if !defined(PC_DB_HOST_HEX) || !defined(PC_DB_USER_HEX) || !defined(PC_DB_PASSWORD_HEX) ||                            \
    !defined(PC_DB_CONNECT_TIMEOUT_HEX) || !defined(PC_BUILTIN_ADMIN_LOGIN_HEX) ||                                     \
    !defined(PC_BUILTIN_ADMIN_PASSWORD_HASH_HEX)
#error "The installation settings are passed by src/app/CMakeLists.txt"
#endif

namespace app {

namespace {

// Hex to bytes, then the bytes read as UTF-8.
QString fromHex(const char* hex) {
    return QString::fromUtf8(QByteArray::fromHex(hex));
}

void override(QString& value, const char* variable) {
    // A variable that is set but empty still replaces the value.
    if (qEnvironmentVariableIsSet(variable)) value = qEnvironmentVariable(variable);
}

// A number of seconds, or nothing when the text is not one: a mistyped value
// must not turn the timeout off.
std::optional<int> seconds(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // For example, " 30 " gives 30, while "-5" and "abc" give nothing.
    return ok && n >= 0 ? std::optional(n) : std::nullopt;
}

} // namespace

Settings Settings::built() {
    Settings s;
    s.dbHost = fromHex(PC_DB_HOST_HEX);
    s.dbUser = fromHex(PC_DB_USER_HEX);
    s.dbPassword = fromHex(PC_DB_PASSWORD_HEX);
    // A build value that is not a number falls back to 0, the client's default.
    s.dbConnectTimeout = seconds(fromHex(PC_DB_CONNECT_TIMEOUT_HEX)).value_or(0);
    s.builtinAdminLogin = fromHex(PC_BUILTIN_ADMIN_LOGIN_HEX);
    s.builtinAdminPasswordHash = fromHex(PC_BUILTIN_ADMIN_PASSWORD_HASH_HEX);
    return s;
}

Settings Settings::fromEnvironment() {
    Settings s = built();
    override(s.dbHost, "PC_DB_HOST");
    // Recorded even when the variable is empty, so an empty PC_DB_HOST still blocks the pc.INI
    // server.
    s.dbHostFromEnvironment = qEnvironmentVariableIsSet("PC_DB_HOST");
    override(s.dbUser, "PC_DB_USER");
    override(s.dbPassword, "PC_DB_PASSWORD");
    // An unset variable reads as empty text, which toInt rejects, so the build's timeout stays.
    if (const auto timeout = seconds(qEnvironmentVariable("PC_DB_CONNECT_TIMEOUT"))) s.dbConnectTimeout = *timeout;
    return s;
}

QString Settings::serverFromIni(const QString& value) {
    const QString text = value.trimmed();
    const qsizetype slash = text.indexOf(u'/');
    // Without a slash the whole trimmed text is the host.
    if (slash < 0) return text;
    const QString host = text.first(slash).trimmed();
    const QString port = text.sliced(slash + 1).trimmed();
    // For example, " srv / 3050 " gives "srv/3050", and "srv /" gives "srv".
    return port.isEmpty() ? host : host % u'/' % port;
}

void Settings::useServer(const QString& server) {
    if (!server.isEmpty() && !dbHostFromEnvironment) dbHost = server;
}

QString Settings::databaseName(const QString& path) const {
    // For example, host "srv/3050" and path "D:/db/pc.fdb" give "srv/3050:D:/db/pc.fdb". An empty
    // host passes the path alone.
    return dbHost.isEmpty() ? path : dbHost % u':' % path;
}

} // namespace app
