#pragma once
// Loading rows from a spreadsheet into a table: the file's columns are
// matched to the table's by their titles, reference values by their names,
// and every row is checked before anything is written. Rows go in only when
// no row has a problem, all in one unit of work, each with what its family
// writes beside it (the change archive of the catalogue), or none at all.

#include "CsvImport.h"
#include "RowEditing.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace db {
class Transaction;
}

namespace core {

enum class ImportValue { Text, Integer, Decimal, Date };

// A reference table whose rows are named in the file.
struct ImportLookup {
    QString table;
    QString key;  // integer key written into the row
    QString name; // the column the file names its rows by
};

// One column of the table a file may fill.
struct ImportColumn {
    QString column;     // of the table
    QString label;      // how messages name it
    QStringList titles; // titles of a file's column that fill it (compared without case or outer blanks)
    ImportValue value = ImportValue::Text;
    bool isLookup = false;
    ImportLookup lookup{};
    bool zeroForNone = false; // a lookup left empty stores 0 rather than NULL
    QString required{};       // non-empty: the row is refused while the value is empty, with this text
    // Not a column of the table: the value goes where afterInsert writes it,
    // in a text of at most maxLength characters (0: no limit).
    bool stored = true;
    int maxLength = 0;
};

// The values of one row as they will be written, by table column; a lookup
// is also known by its shown name.
struct ImportedRow {
    int line = 0;           // line of the file, the titles being line 1
    QStringList texts;      // the file's text for each target column, as read
    QList<QVariant> values; // the value written for each target column
    QStringList names;      // a lookup's name as its book has it; empty for other columns
    QStringList problems;   // why the row cannot go in; empty when it can
    QVariant valueOf(const QList<ImportColumn>& columns, const QString& name) const;
};

struct ImportTarget {
    QString table;
    QString keyColumn = QStringLiteral("ID");
    QString keyProcedure; // draws the key of each new row
    QList<ImportColumn> columns;
    QList<ColumnValue> fixed{};  // written into every row besides the file's values
    QStringList ignoredTitles{}; // titles of the list that are known but never loaded (e.g. the PC a part is in)
    // Runs after each row's insert, in the same unit (the archive row). Throws db::DbError.
    std::function<void(db::Transaction&, int key, const ImportedRow&)> afterInsert{};
};

struct ImportPlan {
    QString error;            // the file cannot be loaded at all; empty otherwise
    QList<int> fileColumn;    // for each target column the file's column filling it, -1 for none
    QStringList unusedTitles; // titles of the file that fill nothing
    QList<ImportedRow> rows;

    int problemRows() const;
    bool canImport() const { return error.isEmpty() && !rows.isEmpty() && problemRows() == 0; }
    // One line per problem, "Строка N: ...", for a command line or a message.
    QStringList problemLines() const;
    // What the preview says above its rows: the rows and the fields the file
    // fills, the titles it passes over, and whether it can be loaded.
    QString summary(const QList<ImportColumn>& columns) const;
};

// Reads the file's rows against the table: resolves reference names, checks
// required values, numbers, lengths, the code page, and the values every
// unique index of the table needs unique, in the database and within the
// file. Writes nothing. Throws db::DbError.
// progress, when given, hears (rows done, rows in all) every few hundred rows.
using ImportProgress = std::function<void(int done, int total)>;
ImportPlan planImport(db::Transaction& tx, const ImportTarget& target, const CsvTable& table,
                      const ImportProgress& progress = {});

// Inserts every row of a plan that can be imported: keys drawn from the
// target's procedure, the fixed values, afterInsert. The caller commits or
// rolls back. Returns the keys in the file's order. Throws db::DbError.
QList<int> writeImport(db::Transaction& tx, const ImportTarget& target, const ImportPlan& plan,
                       const ImportProgress& progress = {});

// Parses a number as a spreadsheet may write it: blanks between groups of
// digits, a decimal comma or point; a date as 25.12.2026 or 2026-12-25.
// False when the text is no value the column can hold (integers: whole and
// not negative, as the editors take them).
bool parseImportValue(const QString& text, ImportValue value, QVariant* result);

} // namespace core
