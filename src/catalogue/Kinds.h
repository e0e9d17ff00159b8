#pragma once
// The table of component kinds. One list presenter and one edit presenter
// serve every kind; everything in which the kinds differ is a row here.

#include "app/Messages.h"
#include "app/RowSetModel.h"
#include "core/ListPresenter.h"
#include "core/RowEditing.h"
#include "db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace catalogue {

using app::ColumnFormat;
using core::SortOrder;

// What a field accepts when it is typed or taken over.
enum class ValueType { Text, Integer, Decimal };

enum class FieldType {
    Text,        // a plain text field
    Suggestions, // a text field with a drop-down of suggested values
    Lookup,      // a drop-down of a reference table, with a button opening its book
};

// A reference table offered in a drop-down.
struct Lookup {
    QString table;         // e.g. SPCPUSOCKET
    QString key;           // its key column, written into the component row
    QString name;          // its shown column; also the name the list query joins
    int referenceKind = 0; // the book the button opens through ViewSpr
    QString hint;          // hint of that button
};

struct Field {
    QString column; // column of the component table
    QString label;
    FieldType type = FieldType::Text;
    ValueType value = ValueType::Text;
    QStringList suggestions;
    Lookup lookup;            // FieldType::Lookup only
    bool zeroForNone = false; // Lookup: left empty, the row stores 0 rather than NULL
};

// Save refuses the row while this field is empty.
struct RequiredCheck {
    QString column;
    QString message;
};

// One part of the one-line description written into the change archive.
struct InfoPart {
    enum Kind {
        Literal,  // value is the text itself
        Text,     // value of a column (or the shown name of a reference), as text
        Int,      // integer in decimal digits
        Decimal2, // at most two decimals, no trailing zeros, zero gives nothing
        Float,    // shortest general form
    };
    Kind kind = Literal;
    QString value;
};

using core::SaveErrors;

// The housing a network module sits in, which has a fixed number of places.
struct Housing {
    QString column;    // column of the kind's table holding the housing's ID, 0 for none
    QString table;     // the housing table
    QString places;    // its column of module places
    app::Message full; // a housing chosen without a free place
};

// When Delete refuses a component that sits in a PC.
enum class DeleteInPc {
    AfterConfirmation,  // asked first, then refused
    BeforeConfirmation, // refused before anything is asked; the search text stays
    Allowed,            // deleted all the same
};

struct ListBehaviour {
    // Sort order the list is first built with through ReopenList; -1 opens the
    // query as designed (by model) at its first row.
    int firstSortOrder = -1;
    QString changeInPcMessage; // empty: a component in a PC may be changed
    DeleteInPc deleteInPc = DeleteInPc::AfterConfirmation;
    QString deleteInPcMessage;
    app::Message deleteFailed;
};

struct EditBehaviour {
    QString newCaption;                 // caption of a new row
    QString createCaption;              // caption after Create; empty keeps the caption
    app::Message missingRow;            // the row to change no longer exists
    QString exitQuestion;               // asked when an edited row is left
    bool editStartsTransaction = false; // editing a stored row starts the list's transaction
};

struct ComponentKind {
    int code = 0; // ComponentKind, 1..28
    QString caption;
    QString listClass;
    QString editClass;
    QString table;
    QString keyProcedure;
    int archiveCode = 0; // element code of the change archive; 0 writes none
    db::TxMode tx = db::TxMode::ServerDefault;

    // List window.
    QString listSql; // the list query without its ORDER BY phrase
    QList<app::GridColumn> columns;
    QList<SortOrder> sortOrders;
    ListBehaviour list;

    // Edit window: every field in screen order, the checks in their order.
    QList<Field> fields;
    QList<RequiredCheck> required;
    app::Message requiredStyle; // kind and caption of the required-field messages
    SaveErrors errors;
    EditBehaviour edit;

    // Change archive: the description of a saved row and, where it differs,
    // of a deleted one (empty: the same).
    QList<InfoPart> modelInfo;
    QList<InfoPart> modelInfoDeletion;

    // Network modules: the housing a row is put into must have a free place.
    std::optional<Housing> housing{};

    // Kinds whose windows are built by this catalogue (27 and 28 carry data only).
    bool hasWindows() const { return code >= 1 && code <= 26; }
    // Kinds put into PCs (ID_PC); the network modules sit in housings instead.
    bool goesIntoPc() const { return code >= 1 && code <= 26; }
    const Field* field(QStringView column) const;
    const QList<InfoPart>& deletionInfo() const { return modelInfoDeletion.isEmpty() ? modelInfo : modelInfoDeletion; }
};

// All 28 kinds in code order.
const std::vector<ComponentKind>& allKinds();
// The kind with this code, nullptr outside 1..28.
const ComponentKind* findKind(int code);

} // namespace catalogue
