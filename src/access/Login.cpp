#include "Login.h"

#include "app/Messages.h"
#include "app/PasswordHash.h"
#include "app/Services.h"
#include "app/SessionState.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "db/Database.h"

using namespace Qt::Literals::StringLiterals;

namespace users {

bool isLoginCharacter(QChar c) {
    const char16_t u = c.unicode();
    if (u == u'\b' || u == u' ' || u == u'-' || u == u'_') return true;
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')) return true;
    // Windows-1251 192..255 are exactly А..я; Ё and ё lie outside.
    return u >= u'\u0410' && u <= u'\u044F';
}

BuiltinAccount BuiltinAccount::fromSettings(const app::Settings& settings) {
    // Typed logins are upper-cased before the comparison, so the configured
    // one is too: a login set as "admin" still works. The hash is of the
    // password in capitals already.
    return {settings.builtinAdminLogin.toUpper(), settings.builtinAdminPasswordHash};
}

QString builtinUserName() {
    return u"Admin"_s;
}

Login::Login(app::Services& services, BuiltinAccount builtin, PasswordCheck check)
    : m_services(services), m_builtin(std::move(builtin)),
      m_check(check ? std::move(check) : PasswordCheck(app::verifyPassword)) {
    // Made now, while the window opens, so that the first refusal takes no
    // longer than the others.
    app::refusalHash();
}

QString Login::title() {
    return u"Аутоинтефикация пользователя"_s;
}
QString Login::loginCaption() {
    return u"Логин:"_s;
}
QString Login::passwordCaption() {
    return u"Пароль:"_s;
}
QString Login::applyCaption() {
    return u"Применить"_s;
}
QString Login::cancelCaption() {
    return u"Отменить"_s;
}
QString Login::wrongCombinationText() {
    return u"Не верная комбинация Логин/Пароль"_s;
}

bool Login::apply(const QString& login, const QString& password) {
    // QString::toUpper follows Unicode, so Cyrillic letters are upper-cased too.
    const QString name = login.toUpper();
    const QString secret = password.toUpper();

    // Whether the built-in login was typed must not show in the time taken:
    // any other name is checked against a hash of the same cost.
    if (m_builtin.enabled()) {
        const bool builtinName = name == m_builtin.login;
        const bool matches = m_check(secret, builtinName ? m_builtin.passwordHash : app::refusalHash());
        if (builtinName && matches && !secret.isEmpty()) {
            if (!m_services.alternate) {
                // The account that works without the database: nothing to log into.
                app::setCurrentUser(*m_services.session, builtinUserName(), app::rightsAdministrator);
                m_accepted = m_finished = true;
                return true;
            }
            return logIn(builtinUserName(), app::rightsAdministrator, QVariant(int(app::rightsAdministrator)));
        }
    }
    return checkDatabase(name, secret);
}

bool Login::checkDatabase(const QString& name, const QString& password) {
    app::Dialogs& dialogs = *m_services.dialogs;
    if (!m_services.alternate) {
        app::showError(dialogs, app::ServerErrorText());
        return false;
    }
    db::Transaction& tx = *m_services.alternate;
    QString user;
    QString stored;
    QVariant rights;
    try {
        // A longer name is in no row and would only make the server refuse
        // the parameter.
        if (name.size() <= kMaxLoginLength) {
            db::Query query(tx, u"Select ID,Name,Passworda,TypeA from AuthInfo\n"
                                u"where Name=:name"_s);
            query.bind(u"name"_s, name);
            query.exec();
            if (query.next()) {
                user = query.row().text(u"NAME");
                stored = query.row().text(u"PASSWORDA");
                rights = query.row().value(u"TYPEA");
            }
            query.close();
        }
    } catch (const db::DbError& e) {
        try {
            tx.rollback();
        } catch (const db::DbError&) {
            // The attachment is gone; the message below says why.
        }
        app::showError(dialogs, e.message());
        return false;
    }

    // An unknown name and a user without a password are checked against a
    // hash of the same cost, so they take as long to refuse as a wrong password.
    const bool hasPassword = !user.isEmpty() && !stored.isEmpty();
    const bool matches = m_check(password, hasPassword ? stored : app::refusalHash());
    if (!hasPassword || !matches) {
        dialogs.ShowMessageDialog(app::mkInformation, app::message(app::Msg::Attention), wrongCombinationText());
        return false;
    }
    return logIn(user, rights.isNull() ? app::rightsOther : rights.toInt(), rights);
}

bool Login::logIn(const QString& user, int rights, const QVariant& storedRights) {
    db::Transaction& tx = *m_services.alternate;
    try {
        // The session changes before the log row is written: a failed insert
        // still leaves this user logged in.
        app::Session& session = *m_services.session;
        app::setCurrentUser(session, user, rights);
        tx.commit();
        tx.start();

        // The log keeps the level as stored, NULL included.
        db::Query log(tx, u"Insert into GR_Aut (Auth_rec,date_aut,ID_GR)\n"
                          u"values (:Auth_rec,:date_aut,:ID_GR)"_s);
        log.bind(u"Auth_rec"_s, session.CurrentUserName);
        log.bind(u"date_aut"_s, m_services.clock->now());
        log.bind(u"ID_GR"_s, storedRights);
        log.exec();
        tx.commit();
        m_accepted = m_finished = true;
        return true;
    } catch (const db::DbError& e) {
        try {
            tx.rollback();
        } catch (const db::DbError&) {
            // The attachment is gone; the message below says why.
        }
        app::showError(*m_services.dialogs, e.message());
        return false;
    }
}

void Login::cancel() {
    m_accepted = false;
    m_finished = true;
}

LoginOutcome Login::outcome() const {
    if (m_accepted) return LoginOutcome::LoggedIn;
    return app::hasLoggedIn(*m_services.session) ? LoginOutcome::Cancelled : LoginOutcome::EndProgram;
}

} // namespace users
