#pragma once
// The reference books as data: one row per ReferenceKind. The list and edit
// presenters and both windows are generated from these rows, so a book that
// differs only in data never needs code of its own.

#include "app/Messages.h"
#include "app/RowSetModel.h"
#include "core/ListPresenter.h"

#include <QList>
#include <QString>

#include <optional>

namespace db {
class DbError;
}

namespace refbooks {

using app::GridColumn;
using app::Message;
using core::SortOrder;

enum class FieldType {
    Text,       // typed by the user
    Department, // book 2: COD_CEH, shown by the department's name, chosen in book 1
};

struct EditField {
    QString column{};
    QString label{};
    FieldType type = FieldType::Text;
    int maxLength = 0;      // characters the user may enter
    QString requiredText{}; // warning when empty on saving; empty: optional
    int requiredKind = 0;   // app::MessageKind of that warning
    QString listColumn{};   // the list query's column showing it, where its name differs
};

struct Book {
    int code = 0;         // ReferenceKind
    QString windowName{}; // window identity, e.g. TfmSpCeh
    QString editWindowName{};
    QString caption{};
    QString table{};
    QString key{};       // integer key column
    QString procedure{}; // identifier procedure PR_GET_ID...
    QList<GridColumn> columns{};

    // The list query without ORDER BY. Books with order choices rebuild it
    // with the chosen ORDER BY; fixedOrderBy is always appended.
    QString select{};
    QString fixedOrderBy{};
    QList<SortOrder> orders{};
    int initialOrder = -1;  // order applied when the list opens; -1 keeps the stored order
    int shownOrder = -1;    // item the drop-down shows when the list opens
    QString listKey{};      // key column of the list query (book 2 aliases it)
    QString searchColumn{}; // books without order choices
    QString extraSearchChars{};

    bool doubleClickChoosesInBrowse = false;
    bool closeListBeforeAdd = false;

    QList<EditField> fields{}; // in the order they are checked on saving

    Message rowGone{};                         // the row to change cannot be read
    std::optional<Message> primaryViolation{}; // "violation of PRIMARY": the short name exists
    Message duplicateValue{};                  // "store duplicate value"
    Message foreignKeyOnSave{};                // "violation of FOREIGN KEY"
    std::optional<Message> deleteForeignKey{}; // a row still referenced (book 2)
    Message deleteError{};

    // Books 20 and 21 (the housings) have a list window of the network
    // equipment; their editor is the books' own, built from this row.
    bool hasWindows = true;
    // The editor's labels end in a colon; the housings' labels stand alone.
    bool colonAfterLabels = true;
};

const QList<Book>& books();
// nullptr outside 1..22.
const Book* findBook(int code);

// Kind 1, "Ошибка!", "Ошибка сохранения": every book's save error that has
// no text of its own.
Message saveErrorMessage();

// What a refused save tells the user, by what the server refused: the
// book's primary key (books that name it), a duplicate value, a reference,
// anything else.
core::SaveErrors saveErrors(const Book& book);
// What a refused delete tells the user.
Message deleteFailure(const Book& book, const db::DbError& error);

} // namespace refbooks
