#include "PasswordChange.h"

#include "AccessRights.h"
#include "Login.h"

#include "app/Messages.h"
#include "app/PasswordHash.h"
#include "app/Services.h"
#include "app/Startup.h"
#include "core/Failure.h"
#include "db/Database.h"

using namespace Qt::Literals::StringLiterals;

namespace users {

namespace {

// The shared transaction runs in "concurrency": a snapshot left open would
// hide changes made since, to this check and to the next login alike.
void endSnapshot(db::Transaction& tx) noexcept {
    try {
        tx.commit();
    } catch (const db::DbError&) {
        tx.rollbackQuietly();
    }
}

} // namespace

PasswordChange::PasswordChange(app::Services& services) : m_services(services) {}

QString PasswordChange::title() {
    return u"Смена пароля"_s;
}
QString PasswordChange::currentCaption() {
    return u"Текущий пароль:"_s;
}
QString PasswordChange::newCaption() {
    return u"Новый пароль:"_s;
}
QString PasswordChange::confirmationCaption() {
    return u"Подтвердить пароль:"_s;
}
QString PasswordChange::applyCaption() {
    return u"Применить"_s;
}
QString PasswordChange::cancelCaption() {
    return u"Отменить"_s;
}
QString PasswordChange::wrongCurrentText() {
    return u"Текущий пароль введён не верно !"_s;
}
QString PasswordChange::mismatchText() {
    return u"Новый пароль и подтверждение не совпадают !"_s;
}
QString PasswordChange::updateFailedText() {
    return u"Не возможно обновить данные !"_s;
}

bool PasswordChange::mayOpen() const {
    return checkMayChangePassword(m_services);
}

bool PasswordChange::apply(const QString& current, const QString& newPassword, const QString& confirmation) {
    if (!checkMayChangePassword(m_services)) return false;
    app::Dialogs& dialogs = *m_services.dialogs;
    if (!m_services.alternate) {
        app::showError(dialogs, app::ServerErrorText());
        return false;
    }
    if (!currentMatches(current.toUpper())) return false;
    // Compared as typed: a confirmation in the other case is a typing slip,
    // even though both would be stored alike.
    if (newPassword != confirmation) {
        endSnapshot(*m_services.alternate);
        app::showWarning(dialogs, mismatchText());
        return false;
    }
    bool told = false;
    m_changed = store(confirmation.toUpper(), told);
    if (!m_changed && !told) app::showWarning(dialogs, updateFailedText());
    m_finished = true;
    return true;
}

bool PasswordChange::currentMatches(const QString& current) {
    db::Transaction& tx = *m_services.alternate;
    const QString name = m_services.session->CurrentUserName;
    QString stored;
    endSnapshot(tx);
    try {
        // The built-in account's "Admin" is no stored name: it finds no row.
        if (name.size() <= kMaxLoginLength) {
            db::Query query(tx, u"Select Name,Passworda from AuthInfo\n"
                                u"where Name=:name"_s);
            query.bind(u"name"_s, name);
            stored = query.first().text(u"PASSWORDA");
        }
    } catch (const db::DbError& e) {
        tx.rollbackQuietly();
        core::report(*m_services.dialogs, e);
        return false;
    }
    // Without a stored password the check still costs what a real one does.
    const bool matches =
        app::verifyPassword(current, stored.isEmpty() ? app::refusalHash() : stored) && !stored.isEmpty();
    if (!matches) {
        endSnapshot(tx);
        app::showWarning(*m_services.dialogs, wrongCurrentText());
    }
    return matches;
}

bool PasswordChange::store(const QString& password, bool& told) {
    const QString hash = app::hashPassword(password);
    db::Transaction& tx = *m_services.alternate;
    if (hash.isEmpty()) {
        tx.rollbackQuietly();
        return false;
    }
    try {
        tx.start();
        db::Query update(tx, u"Update AuthInfo set passworda=:passworda where Name=:Name"_s);
        update.bind(u"passworda"_s, hash);
        update.bind(u"Name"_s, m_services.session->CurrentUserName);
        update.exec();
        // The user may have been deleted since the window opened.
        if (update.rowsAffected() != 1) {
            tx.rollback();
            return false;
        }
        tx.commit();
        return true;
    } catch (const db::DbError& e) {
        tx.rollbackQuietly();
        // A lost connection is told as every window tells it; any other
        // refusal is the caller's "cannot update".
        if (e.kind() == db::DbError::Kind::LostConnection) {
            core::report(*m_services.dialogs, e);
            told = true;
        }
        return false;
    }
}

} // namespace users
