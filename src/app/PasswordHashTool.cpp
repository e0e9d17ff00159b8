// Run by the build when it is configured: turns the built-in administrator's
// password (in the environment variable PC_PASSWORD_TO_HASH, never on a
// command line) into the stored form the program keeps, printed on standard
// output. Only the hash goes into the program.

#include "PasswordHash.h"

#include <QString>

#include <cstdio>

namespace {

// What the login window lets anyone type into its password field.
bool typable(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'-' || u == u'_' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ||
           (u >= u'a' && u <= u'z') || (u >= 0x0410 && u <= 0x044F);
}

int fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

} // namespace

int main() {
    const QString password = qEnvironmentVariable("PC_PASSWORD_TO_HASH");
    if (password.isEmpty()) return fail("the password is empty");
    for (const QChar c : password)
        if (!typable(c))
            return fail("the password may hold Latin and Cyrillic letters, digits, blanks, "
                        "\"-\" and \"_\" only: the login window takes nothing else");
    // The login upper-cases what is typed before it checks.
    const QString upper = password.toUpper();
    const QString hash = app::hashPassword(upper);
    if (hash.isEmpty() || !app::verifyPassword(upper, hash)) return fail("the password could not be hashed");
    std::printf("%s\n", hash.toLatin1().constData());
    return 0;
}
