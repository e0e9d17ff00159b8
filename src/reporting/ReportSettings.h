#pragma once
// The report header settings: organisation, department, head and contact,
// and the names under which the report generator is called. They live in
// PCReport.INI beside pc.INI, are read once after the first login and can be
// changed in the settings window. The program's print port keeps them for
// the run (ReportPrinting.h).

#include "app/Printing.h"

#include <QString>

namespace app {
class Dialogs;
}

namespace reporting {

using ReportSettings = app::ReportSettings;

// The values the program starts with, before the file is read.
ReportSettings initialReportSettings();

// The data file every print command writes into the Report folder.
QString ReportDataFileName();
// The value of the header line "|0:DocTheme:".
QString ReportTheme();
// What saving writes back whatever the file said.
QString standardReportProgram();
QString standardReportFile();

// baseName + ".INI" in folder (any letter case of an existing file counts).
QString reportSettingsPath(const QString& folder, const QString& baseName);

// Reads section [Report] of the settings file in folder. A missing key gives
// its default. A missing file is told ("Не найден файл ...") and leaves the
// settings as they were; false then.
bool ReadReportSettings(app::Dialogs& dialogs, const QString& baseName, ReportSettings& settings,
                        const QString& folder);

// Writes FirmName, Otdel, Boss and Tel from the settings and the standard
// program and report names into section [Report], keeping every other line
// of the file. Creates the file when it is missing. On failure the error
// text is returned through error.
bool WriteReportSettings(const QString& baseName, const ReportSettings& settings, const QString& folder,
                         QString* error = nullptr);

} // namespace reporting
