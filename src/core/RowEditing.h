#pragma once
// What every edit window does with its row, without its widgets: the key
// drawn for a new row before the checks, the required fields in their order,
// one INSERT/UPDATE for any table, the row and everything that goes with it
// written in one unit of work, and the round trip to a reference book.

#include "Failure.h"

#include "app/Messages.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace app {
class Dialogs;
struct Services;
} // namespace app
namespace db {
class Transaction;
}

namespace core {

// An identifier as generated statements write it: quoted, in upper case, so
// that a column named after a reserved word (CONNECT) needs nothing special.
QString quoted(const QString& identifier);

// The statements of one row; values bind as :p0, :p1, ... in column order and
// the update finds its row by :pOldKey.
QString insertSql(const QString& table, const QStringList& columns);
QString updateSql(const QString& table, const QStringList& columns, const QString& keyColumn);

struct ColumnValue {
    QString column;
    QVariant value;
};

// Inserts the row, or with a non-null oldKey updates the row stored under it.
// Returns the number of rows written. Throws db::DbError.
int writeRow(db::Transaction& tx, const QString& table, const QList<ColumnValue>& values,
             const QString& keyColumn = QStringLiteral("ID"), const QVariant& oldKey = {});

// Draws the key of a new row from its identifier procedure; a failure rolls
// back, is shown, and gives nothing.
std::optional<int> drawKey(db::Transaction& tx, app::Dialogs& dialogs, const QString& procedure);

// Whether typed or pasted text may go into a text column of this length (0:
// no limit): the database keeps Windows-1251, so anything else would come
// back as "?", and a longer value would be refused by the server.
bool fitsColumn(QStringView text, int length);

// What a single-line text field cannot take: line breaks, tabs and other
// control characters (a stored line break would cut the row of every printed
// list), and characters Windows-1251 cannot hold (they would come back as
// "?"). Empty when the text may be stored as it is.
struct RefusedText {
    bool control = false;
    QString unstorable; // each character once, as met
    bool isEmpty() const { return !control && unstorable.isEmpty(); }
};
RefusedText refusedCharacters(QStringView text);
// The message that says why the text was refused.
app::Message refusalMessage(const RefusedText& refused);

// A field that must not be empty on saving, and the warning shown when it is.
struct Required {
    QString column;
    app::Message warning;
};

// Shows the warning of the first empty required field and returns its column;
// empty when every one is given.
QString firstMissing(app::Dialogs& dialogs, const QList<Required>& required,
                     const std::function<bool(const QString& column)>& isEmpty);

// One step of a save. A step that returns false, or whose database call
// fails, ends the save with its own message when it has one.
struct SaveStep {
    std::function<bool()> run;
    std::optional<app::Message> failure{};
};

// Runs the steps and commits, all in one unit of work: any failure leaves
// nothing of them behind, shows its message and returns false.
bool saveInOneUnit(db::Transaction& tx, app::Dialogs& dialogs, const SaveErrors& errors, const QList<SaveStep>& steps);

// Runs an editor's command; a database error rolls back and is shown, and
// the editor stays usable. False when it failed.
bool attempt(db::Transaction& tx, app::Dialogs& dialogs, const std::function<void()>& command,
             const std::optional<app::Message>& own = {});

// The reference book a drop-down's button opens: the editor's transaction
// ends first so that the book's changes are seen afterwards, the book is
// shown in selection mode, and a new transaction starts. Returns the chosen
// key, 0 when none.
int chooseInBook(const app::Services& services, db::Transaction& tx, int referenceKind);

} // namespace core
