/*
 * Generates single-row INSERT and UPDATE statements with quoted upper-case identifiers and
 * parameters numbered by column position, and runs them through writeRow. It also checks text
 * against what a Windows-1251 column can hold. Around database calls it rolls back on failure and
 * shows the message. saveInOneUnit runs a save's steps in one unit of work and commits only when
 * every step has returned true. chooseInBook ends the editor's transaction around the modal book
 * window and then starts a new one.
 */
#include "RowEditing.h"

#include "app/Services.h"
#include "app/Windows.h"
#include "db/Cp1251.h"
#include "db/Database.h"
#include "db/UnitOfWork.h"

using namespace Qt::Literals::StringLiterals;

namespace core {

// Upper-cases the name and doubles any inner quote, so Connect becomes "CONNECT" and a"b becomes
// "A""B".
QString quoted(const QString& identifier) {
    QString inner = identifier.toUpper();
    inner.replace(u'"', u"\"\""_s);
    return u'"' + inner + u'"';
}

namespace {

// The same :p<i> names that writeRow binds as "p" + i, so the statement text and the binding stay
// in step.
QString param(int i) {
    return u":p"_s + QString::number(i);
}

} // namespace

// For table t and columns a, b this gives: insert into "T" ("A", "B") values (:p0, :p1).
QString insertSql(const QString& table, const QStringList& columns) {
    QStringList names, params;
    for (int i = 0; i < columns.size(); ++i) {
        names << quoted(columns[i]);
        params << param(i);
    }
    return u"insert into "_s + quoted(table) + u" ("_s + names.join(u", "_s) + u") values ("_s + params.join(u", "_s) +
           u')';
}

// For columns a, b and key id this gives: update "T" set "A" = :p0, "B" = :p1 where "ID" =
// :pOldKey.
QString updateSql(const QString& table, const QStringList& columns, const QString& keyColumn) {
    QStringList sets;
    for (int i = 0; i < columns.size(); ++i) sets << quoted(columns[i]) + u" = "_s + param(i);
    return u"update "_s + quoted(table) + u" set "_s + sets.join(u", "_s) + u" where "_s + quoted(keyColumn) +
           u" = :pOldKey"_s;
}

// A null oldKey selects the insert, and any other value selects the update. After an update, 0
// means no row was stored under oldKey.
int writeRow(db::Transaction& tx, const QString& table, const QList<ColumnValue>& values, const QString& keyColumn,
             const QVariant& oldKey) {
    QStringList columns;
    for (const ColumnValue& v : values) columns << v.column;
    db::Query q(tx, oldKey.isNull() ? insertSql(table, columns) : updateSql(table, columns, keyColumn));
    for (int i = 0; i < values.size(); ++i) q.bind(u"p"_s + QString::number(i), values[i].value);
    if (!oldKey.isNull()) q.bind(u"pOldKey"_s, oldKey);
    q.exec();
    return q.rowsAffected();
}

// A length of 0 or less skips the length test. size() counts UTF-16 units, so a character outside
// the BMP counts as two.
bool fitsColumn(QStringView text, int length) {
    return (length <= 0 || text.size() <= length) && db::fitsCp1251(text);
}

// Walks code points, not UTF-16 units, so a surrogate pair is judged and reported as one
// character. Control characters only set the flag and never enter unstorable.
RefusedText refusedCharacters(QStringView text) {
    RefusedText refused;
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029) {
            // C0 and C1 controls and the Unicode line and paragraph separators.
            refused.control = true;
            continue;
        }
        const QString character = QString::fromUcs4(&c, 1);
        if (!db::fitsCp1251(character) && !refused.unstorable.contains(character)) refused.unstorable += character;
    }
    return refused;
}

// Control characters and unstorable ones each give one line. The unstorable characters are listed
// in «» and joined by commas.
app::Message refusalMessage(const RefusedText& refused) {
    QStringList texts;
    if (refused.control) texts << app::message(app::Msg::ControlCharacters);
    if (!refused.unstorable.isEmpty()) {
        QStringList quoted;
        for (const char32_t c : refused.unstorable.toUcs4()) quoted << u'«' + QString::fromUcs4(&c, 1) + u'»';
        texts << app::message(app::Msg::UnstorableCharacters).arg(quoted.join(u", "_s));
    }
    return {app::mkWarning, app::message(app::Msg::Attention), texts.join(u'\n')};
}

// On failure the transaction is rolled back before the error is shown, so the caller only needs to
// stop.
std::optional<int> drawKey(db::Transaction& tx, app::Dialogs& dialogs, const QString& procedure) {
    try {
        return db::GetNewId(tx, procedure);
    } catch (const db::DbError& e) {
        tx.rollbackQuietly();
        report(dialogs, e);
        return std::nullopt;
    }
}

// Stops at the first empty field, so the order of required decides which warning is shown when
// several are missing.
QString firstMissing(app::Dialogs& dialogs, const QList<Required>& required,
                     const std::function<bool(const QString& column)>& isEmpty) {
    for (const Required& r : required) {
        if (!isEmpty(r.column)) continue;
        app::show(dialogs, r.warning);
        return r.column;
    }
    return {};
}

// current follows the running step, so a step that throws gets its own failure message. If a step
// returns false, the function returns before commit().
bool saveInOneUnit(db::Transaction& tx, app::Dialogs& dialogs, const SaveErrors& errors, const QList<SaveStep>& steps) {
    const SaveStep* current = nullptr;
    try {
        db::UnitOfWork work(tx);
        for (const SaveStep& step : steps) {
            current = &step;
            if (!step.run()) {
                app::show(dialogs, step.failure ? *step.failure : errors.other);
                return false;
            }
        }
        // Cleared before commit, so a failing commit is reported through errors.forError and not
        // as the last step's failure.
        current = nullptr;
        work.commit();
        return true;
    } catch (const db::DbError& e) {
        tx.rollbackQuietly();
        report(dialogs, e, current && current->failure ? *current->failure : errors.forError(e));
        return false;
    } catch (const std::exception&) {
        tx.rollbackQuietly();
        app::show(dialogs,
                  current && current->failure ? *current->failure : errors.noErrorObject.value_or(errors.other));
        return false;
    }
}

// Only db::DbError is caught; any other exception thrown by the command reaches the caller.
bool attempt(db::Transaction& tx, app::Dialogs& dialogs, const std::function<void()>& command,
             const std::optional<app::Message>& own) {
    try {
        command();
        return true;
    } catch (const db::DbError& e) {
        tx.rollbackQuietly();
        report(dialogs, e, own);
        return false;
    }
}

// Without a windows service nothing happens to the transaction and 0 is returned.
int chooseInBook(const app::Services& services, db::Transaction& tx, int referenceKind) {
    if (!services.windows) return 0;
    try {
        // A failed commit is rolled back and shown, but the book still opens.
        tx.commit();
    } catch (const db::DbError& e) {
        tx.rollbackQuietly();
        report(*services.dialogs, e);
    }
    const int chosen = services.windows->ViewSpr(1, true, referenceKind);
    // The new transaction starts through attempt, so a failure to start is shown. The chosen key
    // is still returned.
    attempt(tx, *services.dialogs, [&] { tx.start(); });
    return chosen;
}

} // namespace core
