#pragma once
// The report header settings: organisation, department, head and contact,
// and the names under which the report generator is called. They live in
// PCReport.INI beside pc.INI, are read once after the first login and can be
// changed in the settings window; every print command reads them from here.

#include <QString>

namespace app {
class Dialogs;
}

namespace reporting {

struct ReportSettings {
    QString firmName;   // FirmName
    QString otdel;      // Otdel
    QString boss;       // Boss
    QString tel;        // tel when read, Tel when written
    QString prnProgram; // PrnProgram: the report generator inside the Report folder
    QString prnReport;  // PrnReport: the report file the generator writes

    // The values the program starts with, before the file is read.
    static ReportSettings initial();
    bool operator==(const ReportSettings&) const = default;
};

// The settings of the running program: one value of each for the whole run.
ReportSettings& sessionReportSettings();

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
// The program's settings from the process's current folder.
bool ReadReportSettings(app::Dialogs& dialogs, const QString& baseName);

// Writes FirmName, Otdel, Boss and Tel from the settings and the standard
// program and report names into section [Report], keeping every other line
// of the file. Creates the file when it is missing. On failure the error
// text is returned through error.
bool WriteReportSettings(const QString& baseName, const ReportSettings& settings, const QString& folder,
                         QString* error = nullptr);

} // namespace reporting
