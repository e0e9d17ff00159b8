/*
 * Turns a database refusal into what the user sees. report shows the command's own message, the
 * lost-connection message or the server's text. SaveErrors maps the kind of refusal to one of a
 * save's messages.
 */
#include "Failure.h"

#include "app/Services.h"
#include "db/Database.h"

using namespace Qt::Literals::StringLiterals;

namespace core {

app::Message lostConnection() {
    return {app::mkError, app::message(app::Msg::Error),
            u"Нет связи с базой данных. Закройте окно и запустите программу заново."_s};
}

void report(app::Dialogs& dialogs, const db::DbError& error, const std::optional<app::Message>& own) {
    const bool lost = error.kind() == db::DbError::Kind::LostConnection;
    const QStringList details = lost ? QStringList{error.message()} : QStringList{};
    if (own)
        app::show(dialogs, *own, details);
    else if (lost)
        app::show(dialogs, lostConnection(), details);
    else
        app::showError(dialogs, error.message());
}

const app::Message& SaveErrors::forError(const db::DbError& error) const {
    switch (error.kind()) {
    case db::DbError::Kind::Duplicate: return duplicate;
    case db::DbError::Kind::ForeignKey: return foreignKey;
    // A primary-key refusal falls back to other when the save gave no primary message.
    case db::DbError::Kind::Primary: return primary ? *primary : other;
    default: return other;
    }
}

} // namespace core
