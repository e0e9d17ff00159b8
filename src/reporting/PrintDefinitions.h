#pragma once
// What every printable list writes into the data file: its template, the
// texts of its header and, per row, one field for each column. A list is
// found by its window's name (TfmSpCPU, TfmRegAdmin, ...).

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

namespace reporting {

enum class PrintFormat {
    Text,     // as it comes; a number in its usual text form
    Integer,  // decimal digits
    Decimal,  // shortest general form, the workstation's decimal separator
    DateTime, // the workstation's short date and long time
};

struct PrintColumn {
    QString tag;    // field name in the data file
    QString column; // column of the list's rows, any letter case
    PrintFormat format = PrintFormat::Text;
};

// The texts of the header lines that differ between families of lists.
struct ListHeading {
    QString reportPrefix; // before the window's caption in "|0:DocName:"
    QString notesPrefix;  // before the session date in "|0:DocNotes:"
    QString title;        // "|0:zagolovok:"
};

struct PrintDefinition {
    QString window;
    QString templateName; // in the Report folder; letter case as written
    ListHeading heading;
    QList<PrintColumn> columns;
    // An empty list is refused with "Нет данных для вывода на печать"
    // instead of printing the header alone.
    bool refusesEmpty = false;
};

const QList<PrintDefinition>& printDefinitions();
// nullptr for a window that does not print.
const PrintDefinition* printDefinition(QStringView window);

// A value as the data file carries it; NULL gives the empty text.
QString printText(const QVariant& value, PrintFormat format);

} // namespace reporting
