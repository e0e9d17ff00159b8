#pragma once
// Printing a list: the rows a window shows go into the data file behind the
// common header lines, and the report generator is started on it with the
// list's template. pc does not wait for the report.
//
// A list presenter on core::ListPresenter prints with one line in its
// print command (inside its guard, which reports a database failure):
//     reporting::printList(m_services, u"TfmRegAdmin", *this, caption());
// Any other list passes its rows itself:
//     reporting::printList(reporting::ReportContext::of(services),
//                          *reporting::printDefinition(u"TfmSpSwitch"), {caption, &rows});

#include "DataFile.h"
#include "PrintDefinitions.h"
#include "ReportSettings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace app {
class Dialogs;
struct Services;
struct Session;
} // namespace app
namespace catalogue {
class ComponentList;
}
namespace core {
class ListPresenter;
}
namespace db {
class RowSet;
}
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

    // The program's services and report settings, in the current folder.
    static ReportContext of(const app::Services& services);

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
struct ShownList {
    QString caption;            // the window's caption
    db::RowSet* rows = nullptr; // in the order shown; closed or none: no rows
    // Called with true before the rows are walked and with false after
    // (the window keeps its grid still and gives it the focus back).
    std::function<void(bool printing)> printing = {};
};

// The print command. True when the generator was started. The current row
// stays where it was. Throws db::DbError when the rows cannot be read; the
// data file is then left as it was.
bool printList(const ReportContext& context, const PrintDefinition& definition, const ShownList& list);
// For the lists on core::ListPresenter: the definition of the window, the
// list's rows and its grid.
bool printList(const app::Services& services, QStringView window, core::ListPresenter& list, const QString& caption);
// The print command of every component list, by its kind's window.
bool printComponentList(const app::Services& services, catalogue::ComponentList& list);

} // namespace reporting
