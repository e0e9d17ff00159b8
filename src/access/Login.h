#pragma once
// The login window Tfmpas without its widgets: who may log in, what a login
// writes, and what the caller has to do when the window was cancelled.

#include <QChar>
#include <QString>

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
    QString login;    // empty: there is no built-in account
    QString password;

    static BuiltinAccount fromSettings(const app::Settings& settings);
    bool enabled() const { return !login.isEmpty(); }
    // Both texts already upper-cased by the caller.
    bool matches(const QString& upperLogin, const QString& upperPassword) const;
};

// Session user name of the built-in account.
QString builtinUserName();

// What became of one run of the login window.
enum class LoginOutcome {
    LoggedIn,    // "Применить" succeeded: user and rights replaced
    Cancelled,   // "Отменить" with somebody logged in: the session goes on
    EndProgram,  // "Отменить" while nobody has logged in yet: the caller ends the program
    AlreadyOpen, // nothing was shown: a login window is open already
};

// Checks run in the shared transaction services.alternate.
class Login {
public:
    Login(app::Services& services, BuiltinAccount builtin);

    static QString title();          // "Аутоинтефикация пользователя"
    static QString loginCaption();   // "Логин:"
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

    app::Services& m_services;
    BuiltinAccount m_builtin;
    bool m_finished = false;
    bool m_accepted = false;
};

} // namespace users
