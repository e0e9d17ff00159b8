#pragma once
// How a command tells the user that the database refused it. A command never
// lets a database error out: it rolls back, says what went wrong, and leaves
// its window usable.

#include "app/Messages.h"

#include <optional>

namespace app {
class Dialogs;
}
namespace db {
class DbError;
}

namespace core {

// The text shown when the connection to the database is gone; the server's
// own text goes into the details.
app::Message lostConnection();

// Shows the failure: the command's own message when it has one, otherwise the
// server's text as an error. A lost connection always carries the server's
// text in the details.
void report(app::Dialogs& dialogs, const db::DbError& error, const std::optional<app::Message>& own = {});

// The messages of a refused save, chosen by what the server refused.
struct SaveErrors {
    app::Message duplicate;                      // a unique index refused a second value
    app::Message foreignKey;                     // a reference refused the change
    app::Message other;                          // any other refusal
    std::optional<app::Message> primary{};       // a primary or unique key; without it: other
    std::optional<app::Message> noErrorObject{}; // a failure that is not the database's; without it: other
    const app::Message& forError(const db::DbError& error) const;
};

} // namespace core
