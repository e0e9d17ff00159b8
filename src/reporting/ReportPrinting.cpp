#include "ReportPrinting.h"

#include "PcReports.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "core/CsvExport.h"
#include "db/Database.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace reporting {

ReportPrinting::ReportPrinting(const app::Services& services, std::function<QString()> chooseCsvFile)
    : m_services(services), m_chooseCsvFile(std::move(chooseCsvFile)) {}

ReportContext ReportPrinting::context() const {
    return {m_services.dialogs, m_services.launcher, m_services.session, &m_settings, QDir::currentPath()};
}

bool ReportPrinting::readReportSettings() {
    return ReadReportSettings(*m_services.dialogs, u"PCReport"_s, m_settings, QDir::currentPath());
}

bool ReportPrinting::printList(const QString& window, const app::ShownList& list) {
    const PrintDefinition* definition = printDefinition(window);
    if (!definition) return false;
    return reporting::printList(context(), *definition, list);
}

bool ReportPrinting::printPcReport(db::Transaction& tx, const app::PcReportRequest& request) {
    return reporting::printPcReport(context(), tx, request.report, request.templateName, request.pc,
                                    {request.filterMode, request.filterValue});
}

void ReportPrinting::exportCsv(QAbstractItemModel& model, const std::function<void(bool)>& busy) {
    QString name = m_chooseCsvFile ? m_chooseCsvFile() : QString();
    if (name.isEmpty()) return;
    if (QFileInfo(name).suffix().isEmpty()) name += u".csv"_s;
    QString error;
    if (busy) busy(true);
    try {
        error = core::exportCsv(model, name);
    } catch (const db::DbError& e) {
        error = e.message();
    }
    if (busy) busy(false);
    if (!error.isEmpty())
        app::showError(*m_services.dialogs,
                       u"Не удалось записать файл "_s + QDir::toNativeSeparators(name) + u"\n"_s + error);
}

} // namespace reporting
