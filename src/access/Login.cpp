#include "Login.h"

#include "app/Messages.h"
#include "app/PasswordHash.h"
#include "app/Services.h"
#include "app/SessionState.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "db/Database.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace users {

bool isLoginCharacter(QChar c) {
    const char16_t u = c.unicode();
    if (u == u'\b' || u == u' ' || u == u'-' || u == u'_')
        return true;
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    // Windows-1251 192..255 are exactly А..я; Ё and ё lie outside.
    return u >= u'\u0410' && u <= u'\u044F';
}

BuiltinAccount BuiltinAccount::fromSettings(const app::Settings& settings) {
    // Typed texts are upper-cased before the comparison, so the configured
    // ones are too: a login set as "admin" still works.
    return {settings.builtinAdminLogin.toUpper(), settings.builtinAdminPassword.toUpper()};
}

bool BuiltinAccount::matches(const QString& upperLogin, const QString& upperPassword) const {
    return enabled() && upperLogin == login && upperPassword == password;
}

QString builtinUserName() { return u"Admin"_s; }

Login::Login(app::Services& services, BuiltinAccount builtin)
    : m_services(services), m_builtin(std::move(builtin)) {}

QString Login::title() { return u"Аутоинтефикация пользователя"_s; }
QString Login::loginCaption() { return u"Логин:"_s; }
QString Login::passwordCaption() { return u"Пароль:"_s; }
QString Login::applyCaption() { return u"Применить"_s; }
QString Login::cancelCaption() { return u"Отменить"_s; }
QString Login::wrongCombinationText() { return u"Не верная комбинация Логин/Пароль"_s; }

bool Login::apply(const QString& login, const QString& password) {
    // QString::toUpper follows Unicode, so Cyrillic letters are upper-cased too.
    const QString name = login.toUpper();
    const QString secret = password.toUpper();

    if (m_builtin.matches(name, secret)) {
        app::setCurrentUser(*m_services.session, builtinUserName(), app::rightsAdministrator);
        m_accepted = m_finished = true;
        return true;
    }
    if (checkDatabase(name, secret)) {
        m_accepted = m_finished = true;
        return true;
    }
    return false;
}

bool Login::checkDatabase(const QString& name, const QString& password) {
    app::Dialogs& dialogs = *m_services.dialogs;
    if (!m_services.alternate) {
        app::showError(dialogs, app::ServerErrorText());
        return false;
    }
    db::Transaction& tx = *m_services.alternate;
    try {
        struct User {
            QString name;
            int rights = 0;
        };
        std::optional<User> user;
        // A longer name is in no row and would only make the server refuse
        // the parameter.
        if (name.size() <= kMaxLoginLength) {
            db::Query query(tx, u"Select ID,Name,Passworda,TypeA from AuthInfo\n"
                                u"where Name=:name"_s);
            query.bind(u"name"_s, name);
            query.exec();
            if (query.next() && app::verifyPassword(password, query.row().text(u"PASSWORDA")))
                user = User{query.row().text(u"NAME"), query.row().integer(u"TYPEA")};
            query.close();
        }
        if (!user) {
            dialogs.ShowMessageDialog(app::mkInformation, app::message(app::Msg::Attention),
                                      wrongCombinationText());
            return false;
        }

        // The session changes before the log row is written: a failed insert
        // still leaves this user logged in.
        app::Session& session = *m_services.session;
        app::setCurrentUser(session, user->name, user->rights);
        tx.commit();
        tx.start();

        db::Query log(tx, u"Insert into GR_Aut (Auth_rec,date_aut,ID_GR)\n"
                          u"values (:Auth_rec,:date_aut,:ID_GR)"_s);
        log.bind(u"Auth_rec"_s, session.CurrentUserName);
        log.bind(u"date_aut"_s, m_services.clock->now());
        log.bind(u"ID_GR"_s, session.CurrentRights);
        log.exec();
        tx.commit();
        return true;
    } catch (const db::DbError& e) {
        try {
            tx.rollback();
        } catch (const db::DbError&) {
            // The attachment is gone; the message below says why.
        }
        app::showError(dialogs, e.message());
        return false;
    }
}

void Login::cancel() {
    m_accepted = false;
    m_finished = true;
}

LoginOutcome Login::outcome() const {
    if (m_accepted)
        return LoginOutcome::LoggedIn;
    return m_services.session->CurrentRights == app::rightsNobody ? LoginOutcome::EndProgram
                                                                  : LoginOutcome::Cancelled;
}

} // namespace users
