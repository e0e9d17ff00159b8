#pragma once
// Printing a list: the rows a window shows go into the data file behind the
// common header lines, and the report generator is started on it with the
// list's template. pc does not wait for the report.
//
// Presenters print through the print port of their services
// (app::Printing::printList); the port looks up the window's definition and
// runs printList below.

#include "DataFile.h"
#include "PrintDefinitions.h"
#include "ReportSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace app {
class Dialogs;
struct Session;
} // namespace app
namespace platform {
class Launcher;
}

namespace reporting {

// Everything a print command takes from the run.
struct ReportContext {
    app::Dialogs* dialogs = nullptr;
    platform::Launcher* launcher = nullptr; // none: the generator cannot be started
    const app::Session* session = nullptr;
    const ReportSettings* settings = nullptr;
    QString currentFolder; // the process's current folder

    // The current folder followed by "/Report/": the generator, the
    // templates and the data file are there.
    QString reportFolder() const;
    // Whether the folder holds the program (on Linux "X.exe" is also found as "X").
    bool hasProgram(const QString& program) const;
};

// The texts of one report's header lines.
struct ReportHeading {
    QString docName;
    QString notes;
    QString title;
    std::optional<QString> tema; // "|0:tema:"; the PC lists write none
};

// The eleven header lines (ten without tema), in their order; no empty line.
void writeHeader(DataFile& file, const ReportContext& context, const ReportHeading& heading);

// "В каталоге <folder> не найденна программа <program> !"
QString programMissingText(const QString& reportFolder, const QString& program,
                           const QString& ending = QStringLiteral(" !"));

// Starts the generator with the data file, the template and the report file
// name; the template must be in the report folder. False, after telling the
// user, when the template is missing or the program does not start.
bool StartReportGenerator(const ReportContext& context, const QString& reportFolder, const QString& templateName,
                          const QString& dataFileName, const QString& reportProgram, const QString& reportFileName);
// With the settings' program and report file and the standard data file.
bool startReportGenerator(const ReportContext& context, const QString& templateName);

// A list as its window shows it.
using ShownList = app::ShownList;

// The print command. True when the generator was started. The current row
// stays where it was. Throws db::DbError when the rows cannot be read; the
// data file is then left as it was.
bool printList(const ReportContext& context, const PrintDefinition& definition, const ShownList& list);

} // namespace reporting
