#pragma once
// The login window Tfmpas without its widgets: who may log in, what a login
// writes, and what the caller has to do when the window was cancelled.

#include <QChar>
#include <QString>
#include <QVariant>

#include <functional>

namespace app {
struct Services;
struct Settings;
} // namespace app

namespace users {

// The characters the two fields take: backspace, blank, "-", "_", digits,
// Latin letters and the Cyrillic letters of Windows-1251 codes 192..255.
bool isLoginCharacter(QChar c);
// Longest login name (AUTHINFO.NAME, GR_AUT.AUTH_REC).
constexpr int kMaxLoginLength = 31;

// The account compiled into the program; it works without the database.
struct BuiltinAccount {
    QString login;        // in capitals; empty: there is no built-in account
    QString passwordHash; // app::hashPassword() of the password in capitals

    static BuiltinAccount fromSettings(const app::Settings& settings);
    // Without a password hash there is no account, whatever its login.
    bool enabled() const { return !login.isEmpty() && !passwordHash.isEmpty(); }
};

// Checks a typed password against a stored form (app::verifyPassword).
using PasswordCheck = std::function<bool(const QString& password, const QString& stored)>;

// Session user name of the built-in account.
QString builtinUserName();

// What became of one run of the login window.
enum class LoginOutcome {
    LoggedIn,    // "Применить" succeeded: user and rights replaced
    Cancelled,   // "Отменить" with somebody logged in: the session goes on
    EndProgram,  // "Отменить" while nobody has logged in yet: the caller ends the program
    AlreadyOpen, // nothing was shown: a login window is open already
};

// Checks run in the shared transaction services.alternate. Every refusal
// costs the same password checks, whichever name was typed, so the time it
// takes tells nothing about which names exist.
class Login {
public:
    // An empty check stands for app::verifyPassword.
    Login(app::Services& services, BuiltinAccount builtin, PasswordCheck check = {});

    static QString title();        // "Аутоинтефикация пользователя"
    static QString loginCaption(); // "Логин:"
    static QString passwordCaption();
    static QString applyCaption();
    static QString cancelCaption();
    static QString wrongCombinationText();

    // "Применить". True when the user is logged in and the window closes with
    // OK; false keeps the window open with the typed texts.
    bool apply(const QString& login, const QString& password);
    // "Отменить": closes the window; the session stays as it is.
    void cancel();

    bool finished() const { return m_finished; }
    // Valid once the window has closed (a window closed otherwise counts as cancelled).
    LoginOutcome outcome() const;

private:
    bool checkDatabase(const QString& name, const QString& password);
    // Makes the user the session's and writes the login log row.
    bool logIn(const QString& user, int rights, const QVariant& storedRights);

    app::Services& m_services;
    BuiltinAccount m_builtin;
    PasswordCheck m_check;
    bool m_finished = false;
    bool m_accepted = false;
};

} // namespace users
