/*
 * Serves the application's print requests: each method builds a ReportContext from the services,
 * the settings and the current folder, then hands it to the list, PC report, label or act printer.
 * readReportSettings fills m_settings under the "PCReport" name, and context passes a pointer to
 * that member, so every report sees the settings as last read. exportCsv suggests a file name,
 * lets the caller's chooser confirm it and writes the model through the CSV exporter.
 */
#include "ReportPrinting.h"

#include "ActPrinting.h"
#include "Labels.h"
#include "PcReports.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "core/CsvExport.h"
#include "db/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace reporting {

// Builds "<caption> <yyyy-MM-dd>.csv" in the documents folder. For example, the caption "a/b. "
// becomes "a_b. ", then "a_b" once the trailing blank and dot are dropped, and the date follows
// it.
QString suggestedCsvPath(const QString& caption, QDate day, const QString& documents, const QString& home) {
    QString name;
    for (const QChar c : caption) {
        // Windows refuses these as well, and lists are shared with it.
        const bool refused = c.category() == QChar::Other_Control || u"/\\:*?\"<>|"_s.contains(c);
        name += refused ? u'_' : c;
    }
    // Windows drops trailing dots and blanks; leading ones hide or confuse.
    while (!name.isEmpty() && (name.back() == u'.' || name.back().isSpace())) name.chop(1);
    while (!name.isEmpty() && (name.front() == u'.' || name.front().isSpace())) name.remove(0, 1);
    const QString date = day.toString(u"yyyy-MM-dd"_s);
    // A caption made only of dots and blanks leaves no name, so the file is named by the date
    // alone.
    name = name.isEmpty() ? date : name + u' ' + date;
    // The home folder is used when no documents folder is given or it is not a directory.
    const QString folder = !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : home;
    return QDir(folder).filePath(name + u".csv"_s);
}

QString suggestedCsvPath(const QString& caption, QDate day) {
    return suggestedCsvPath(caption, day, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                            QDir::homePath());
}

ReportPrinting::ReportPrinting(const app::Services& services, ChooseCsvFile chooseCsvFile)
    : m_services(services), m_chooseCsvFile(std::move(chooseCsvFile)) {}

ReportContext ReportPrinting::context() const {
    // The context holds a pointer to m_settings, so it must not outlive this object.
    return {m_services.dialogs, m_services.launcher, m_services.session, &m_settings, QDir::currentPath()};
}

bool ReportPrinting::readReportSettings() {
    return ReadReportSettings(*m_services.dialogs, u"PCReport"_s, m_settings, QDir::currentPath());
}

bool ReportPrinting::printList(const QString& window, const app::ShownList& list) {
    const PrintDefinition* definition = printDefinition(window);
    // A window without a definition returns false without showing anything.
    if (!definition) return false;
    return reporting::printList(context(), *definition, list);
}

bool ReportPrinting::printPcReport(db::Transaction& tx, const app::PcReportRequest& request) {
    return reporting::printPcReport(context(), tx, request.report, request.templateName, request.pc,
                                    {request.filterMode, request.filterValue});
}

bool ReportPrinting::printLabels(const app::LabelRequest& request) {
    return reporting::printLabels(context(), readLabelSheet(), request);
}

bool ReportPrinting::printAct(const app::ActRequest& request) {
    return reporting::printAct(context(), request);
}

void ReportPrinting::exportCsv(QAbstractItemModel& model, const QString& caption,
                               const std::function<void(bool)>& busy) {
    if (!m_chooseCsvFile) return;
    // The services' clock decides the day when one is set, which lets the date be fixed from
    // outside; otherwise the system date is used.
    const QDate today = m_services.clock ? m_services.clock->today() : QDate::currentDate();
    QString name = m_chooseCsvFile(suggestedCsvPath(caption, today));
    // An empty name means the chooser was cancelled.
    if (name.isEmpty()) return;
    // A suffix is added only when the name has none; any suffix the user typed is kept.
    if (QFileInfo(name).suffix().isEmpty()) name += u".csv"_s;
    QString error;
    if (busy) busy(true);
    try {
        error = core::exportCsv(model, name);
    } catch (const db::DbError& e) {
        error = e.message();
    }
    // The busy state is cleared before any error is shown.
    if (busy) busy(false);
    if (!error.isEmpty())
        app::showError(*m_services.dialogs,
                       u"Не удалось записать файл "_s + QDir::toNativeSeparators(name) + u"\n"_s + error);
}

} // namespace reporting
