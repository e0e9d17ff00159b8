/*
 * Edits one AUTHINFO row for an administrator. openNew() or openChange() fills the values and the
 * rights levels from USGROUP, and setText() or setRights() change them, field by field. saveRow()
 * draws a key for a new row, checks the required fields, hashes a typed password and writes the
 * row in a unit of work. m_values holds what is shown, while m_stored and m_storedKey hold what
 * was last read, and dropChanges() or afterFailure() go back to them. In the ADMIN row,
 * isEnabled() locks both the login and the rights.
 */
#include "UserEdit.h"

#include "AccessRights.h"
#include "Login.h"

#include "app/Messages.h"
#include "app/PasswordHash.h"
#include "app/Services.h"
#include "core/RowEditing.h"
#include "db/Database.h"
#include "db/UnitOfWork.h"

using namespace Qt::Literals::StringLiterals;

namespace users {

namespace {

// Longest password kept in m_password; setText cuts longer input.
constexpr int kMaxPassword = 64;

// The row the program cannot do without: its login and rights stay.
QString builtinLogin() {
    // Compared with NAME as read, so only a row whose name is exactly these capitals counts.
    return u"ADMIN"_s;
}

app::Message attention(int kind, const QString& text) {
    return {kind, app::message(app::Msg::Attention), text};
}

app::Message failure(const QString& text) {
    return {app::mkError, u"Ошибка!"_s, text};
}

const core::SaveErrors& saveErrors() {
    // Built once and shared by every save. .other also covers a row that vanished and a hash that
    // failed.
    static const core::SaveErrors errors{
        // The first letter is a Latin C, as the users know the message.
        .duplicate = failure(u"C таким номером уже введен пользователь."_s),
        .foreignKey = failure(u"Нельзя изменять номер ."_s),
        .other = failure(app::message(app::Msg::SaveError)),
        .primary = attention(app::mkInformation, u"Один из пользователей имеет такой ЛОГИН."_s),
    };
    return errors;
}

// Drops backspace and every character the check refuses, then upper-cases and cuts. For example,
// "ad min" through isPasswordCharacter gives "ADMIN", and a 40-character login keeps its first 31.
QString filtered(const QString& text, bool (*accepts)(QChar), int maxLength) {
    QString out;
    for (const QChar c : text)
        if (c != u'\b' && accepts(c)) out += c;
    return out.toUpper().left(maxLength);
}

} // namespace

bool isPasswordCharacter(QChar c) {
    // The login characters less the blank: a space is taken in a login but refused in a password.
    return c != u' ' && isLoginCharacter(c);
}

// As in the reference books, a save the database refuses on Exit has been told
// and the window closes; a missing field or a taken login keeps it open.
UserEdit::UserEdit(const app::Services& services, db::Transaction& transaction, QObject* parent)
    : core::EditPresenter(services,
                          {.refusedSaveOnExitCloses = true, .exitResult = app::mrOk, .newRowCancelResult = app::mrOk},
                          parent),
      m_tx(transaction) {}

UserEdit::~UserEdit() = default;

QString UserEdit::windowName() {
    return u"TfmEdRegAdmin"_s;
}

QString UserEdit::label(Field field) {
    switch (field) {
    case Login: return u"Логин"_s;
    case FullName: return u"Полное имя"_s;
    case Description: return u"Примечание"_s;
    case Rights: return u"Права"_s;
    case Password: return u"Пароль"_s;
    }
    return {};
}

bool UserEdit::openNew() {
    if (!checkAdministrator(m_services)) return false;
    beginRow();
    return true;
}

bool UserEdit::openChange(int key) {
    if (!checkAdministrator(m_services)) return false;
    bool found = false;
    try {
        found = fetchRow(key);
    } catch (const db::DbError&) {
        // A database failure counts as not found, and the window shows the same refusal.
        m_tx.rollbackQuietly();
    }
    if (!found) {
        app::show(*m_services.dialogs,
                  {app::mkError, app::message(app::Msg::Error), u"Невозможно изменить данную запись."_s});
        return false;
    }
    // fetchRow has already set the values and both keys; the row opens for viewing.
    m_newRow = false;
    setState(State::Browse);
    setCaption(u"Изменить запись"_s);
    emit changed();
    requestFocus(Login);
    return true;
}

void UserEdit::beginRow() {
    // The transaction is started first, so loadLevels reads USGROUP inside it.
    core::attempt(m_tx, *m_services.dialogs, [this] { m_tx.start(); });
    loadLevels();
    m_values = {};
    m_stored = {};
    m_password.clear();
    // Both keys are zeroed: a new row gets its real key only in saveRow, from PR_GET_IDADMIN.
    m_key = m_storedKey = 0;
    m_newRow = true;
    m_builtinRow = false;
    setState(State::Insert);
    setCaption(u"Ввод данных"_s);
    emit changed();
    requestFocus(Login);
}

bool UserEdit::fetchRow(int key) {
    // The stored password is not read: nothing here could show or keep it.
    db::Query q(m_tx, u"select ID, NAME, TYPEA, FULLNAME, DESCRIPTION from AuthInfo\n"
                      u"where id=:pCode"_s);
    q.bind(u"pCode"_s, key);
    const db::Row row = q.first();
    loadLevels();
    // Levels are loaded even when the row is missing, so the drop-down stays filled.
    if (row.isEmpty()) return false;
    m_values = {row.text(u"NAME"), row.text(u"FULLNAME"), row.text(u"DESCRIPTION"), row.value(u"TYPEA")};
    m_stored = m_values;
    m_password.clear();
    m_key = m_storedKey = row.integer(u"ID");
    // Decides isEnabled() for Login and Rights until the next fetch or new row.
    m_builtinRow = m_values.login == builtinLogin();
    return true;
}

void UserEdit::loadLevels() {
    m_levels.clear();
    try {
        db::Query q(m_tx, u"select ID, NAMEGR from USGROUP order by ID"_s);
        q.exec();
        while (q.next()) m_levels.append({q.row().integer(u"ID"), q.row().text(u"NAMEGR")});
    } catch (const db::DbError&) {
        // An empty drop-down: the rights count as missing, the save says so.
        m_levels.clear();
    }
}

bool UserEdit::rightsShown() const {
    // True only when the level is one of the loaded levels. A NULL, or a level missing from
    // USGROUP, counts as no rights, and saveRow refuses it.
    if (m_values.rights.isNull()) return false;
    const int level = m_values.rights.toInt();
    for (const RightsLevel& l : m_levels)
        if (l.id == level) return true;
    return false;
}

QString UserEdit::text(Field field) const {
    switch (field) {
    case Login: return m_values.login;
    case FullName: return m_values.fullName;
    case Description: return m_values.description;
    case Password: return m_password;
    case Rights:
        // Gives the name of the level whose id matches. It is empty for NULL or an unknown id, the
        // same cases rightsShown() rejects.
        if (!m_values.rights.isNull())
            for (const RightsLevel& l : m_levels)
                if (l.id == m_values.rights.toInt()) return l.name;
        return {};
    }
    return {};
}

bool UserEdit::isEnabled(Field field) const {
    return !(m_builtinRow && (field == Login || field == Rights));
}

int UserEdit::maxLength(Field field) const {
    switch (field) {
    case Login: return kMaxLoginLength;
    case FullName: return kMaxFullName;
    case Description: return kMaxDescription;
    case Password: return kMaxPassword;
    case Rights: return 0;
    }
    return 0;
}

void UserEdit::setText(Field field, const QString& text) {
    // Locked fields of the ADMIN row ignore input without any changed() signal.
    if (!isEnabled(field)) return;
    // The free-text fields reject a whole text that admitsText refuses, while Login and Password
    // are filtered character by character.
    if ((field == FullName || field == Description) && !admitsText(text)) {
        emit changed(); // the field shows what it had
        return;
    }
    switch (field) {
    case Login: m_values.login = filtered(text, isLoginCharacter, kMaxLoginLength); break;
    case Password: m_password = filtered(text, isPasswordCharacter, kMaxPassword); break;
    case FullName: m_values.fullName = text.left(kMaxFullName); break;
    case Description: m_values.description = text.left(kMaxDescription); break;
    case Rights: return;
    }
    startEditing();
    emit changed();
}

void UserEdit::setRights(int level) {
    if (!isEnabled(Rights)) return;
    // Only a level present in m_levels is taken; an unknown level changes nothing and emits
    // nothing.
    for (const RightsLevel& l : std::as_const(m_levels)) {
        if (l.id != level) continue;
        m_values.rights = level;
        startEditing();
        emit changed();
        return;
    }
}

void UserEdit::requestFocus(Field field) {
    m_focus = field;
    emit focusRequested(field);
}

UserEdit::SaveResult UserEdit::saveRow() {
    // Checked again at save time, not only when the window opened.
    if (!checkAdministrator(m_services)) return SaveResult::Failed;
    app::Dialogs& dialogs = *m_services.dialogs;
    if (state() == State::Insert) {
        // Drawn before the checks: a refused save has used up its key.
        const std::optional<int> key = core::drawKey(m_tx, dialogs, u"PR_GET_IDADMIN"_s);
        if (!key) return SaveResult::Failed;
        m_key = *key;
    }

    const QList<core::Required> required{
        {u"NAME"_s, attention(app::mkWarning, u"Введите логин."_s)},
        {u"FULLNAME"_s, attention(app::mkWarning, u"Введите полное имя пользователя."_s)},
        {u"TYPEA"_s, attention(app::mkWarning, u"Введите  права пользования ."_s)},
    };
    // Answers per column: NAME and FULLNAME count as missing when blank after trimming, and any
    // other column asks rightsShown().
    const QString missing = core::firstMissing(dialogs, required, [this](const QString& column) {
        if (column == u"NAME") return m_values.login.trimmed().isEmpty();
        if (column == u"FULLNAME") return m_values.fullName.trimmed().isEmpty();
        return !rightsShown();
    });
    if (!missing.isEmpty()) {
        requestFocus(missing == u"NAME" ? Login : missing == u"FULLNAME" ? FullName : Rights);
        return SaveResult::Incomplete;
    }

    const bool insert = state() == State::Insert;
    QList<core::ColumnValue> values{
        {u"ID"_s, m_key},
        {u"NAME"_s, m_values.login},
        {u"TYPEA"_s, m_values.rights},
    };
    // A blank password on a change leaves PASSWORDA out of the write, so the stored hash stays. On
    // a new row it is written NULL.
    if (!m_password.isEmpty()) {
        const QString hash = app::hashPassword(m_password);
        // An empty hash means hashing failed, and the save stops before anything is written.
        if (hash.isEmpty()) {
            app::show(dialogs, saveErrors().other);
            return SaveResult::Failed;
        }
        values.append({u"PASSWORDA"_s, hash});
    } else if (insert) {
        values.append({u"PASSWORDA"_s, QVariant()}); // no password yet: nobody logs in with it
    }
    values.append({u"FULLNAME"_s, m_values.fullName});
    values.append({u"DESCRIPTION"_s, m_values.description});

    try {
        db::UnitOfWork work(m_tx);
        const int written =
            core::writeRow(m_tx, u"AUTHINFO"_s, values, u"ID"_s, insert ? QVariant() : QVariant(m_storedKey));
        if (written == 0) {
            // The user was deleted meanwhile: nothing was stored.
            m_tx.rollbackQuietly();
            app::show(dialogs, saveErrors().other);
            afterFailure(false);
            return SaveResult::Failed;
        }
        work.commit();
    } catch (const db::DbError& e) {
        m_tx.rollbackQuietly();
        core::report(dialogs, e, saveErrors().forError(e));
        // A login that is taken is the user's to correct: the row stays.
        const bool taken = e.kind() == db::DbError::Kind::Primary;
        afterFailure(taken);
        return taken ? SaveResult::Kept : SaveResult::Failed;
    }

    // Recorded before the re-read, so the saved key stays known even if fetchRow fails.
    m_lastSavedKey = m_key;
    m_newRow = false;
    try {
        fetchRow(m_lastSavedKey); // the window shows the row as stored
    } catch (const db::DbError&) {
        m_tx.rollbackQuietly();
        // If the re-read fails, what was typed becomes the stored state, so dropChanges() keeps
        // the saved values.
        m_stored = m_values;
        m_storedKey = m_key;
        m_password.clear();
    }
    return SaveResult::Saved;
}

// After a refusal other than a taken login the window shows what is stored
// again. A new row has nothing stored yet and keeps what was typed; its next
// save draws a new key.
void UserEdit::afterFailure(bool keepRow) {
    // A refused change is read again from m_storedKey and shown for viewing. If that row is gone,
    // the typed values stay.
    if (!keepRow && !m_newRow) {
        try {
            if (fetchRow(m_storedKey)) setState(State::Browse);
        } catch (const db::DbError&) {
            m_tx.rollbackQuietly();
        }
    } else if (!keepRow) {
        loadLevels();
    }
    emit changed();
}

void UserEdit::dropChanges() {
    m_values = m_stored;
    m_password.clear();
    // The typed password is not restored: after a drop the field is empty.
    m_key = m_storedKey;
}

} // namespace users
