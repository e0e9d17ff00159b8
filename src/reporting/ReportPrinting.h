#pragma once
// The print port of the running program: list printouts and the PC reports
// through the report generator, the CSV export, and the report header
// settings of the run, which it owns. It reads the dialogs, the launcher and
// the session from the services it is part of when it is used, so it may be
// made before they are all set.

#include "ListPrinting.h"

#include "app/Printing.h"

#include <QDate>

#include <functional>

namespace app {
struct Services;
}

namespace reporting {

// The file "Экспорт в CSV..." offers: "<caption> <yyyy-MM-dd>.csv" in the
// documents folder, or in home when there is none. Characters a file name
// cannot hold here or on a Windows share become "_"; an empty caption leaves
// the date alone.
QString suggestedCsvPath(const QString& caption, QDate day, const QString& documents, const QString& home);
// The same in the user's folders.
QString suggestedCsvPath(const QString& caption, QDate day);

class ReportPrinting final : public app::Printing {
public:
    // The CSV export asks chooseCsvFile for the file, offering it the
    // suggested path (empty answer: the user cancelled); without one there
    // is nothing to export to.
    using ChooseCsvFile = std::function<QString(const QString& suggested)>;
    explicit ReportPrinting(const app::Services& services, ChooseCsvFile chooseCsvFile = {});

    app::ReportSettings& reportSettings() override { return m_settings; }
    // PCReport.INI in the process's current folder.
    bool readReportSettings() override;
    bool printList(const QString& window, const app::ShownList& list) override;
    bool printPcReport(db::Transaction& tx, const app::PcReportRequest& request) override;
    // With the sheet of pc.INI in the current folder.
    bool printLabels(const app::LabelRequest& request) override;
    bool printAct(const app::ActRequest& request) override;
    // A name without an extension gets ".csv".
    void exportCsv(QAbstractItemModel& model, const QString& caption,
                   const std::function<void(bool)>& busy = {}) override;

    // What a printout takes from the run now, in the current folder.
    ReportContext context() const;

private:
    const app::Services& m_services;
    ChooseCsvFile m_chooseCsvFile;
    app::ReportSettings m_settings = initialReportSettings();
};

} // namespace reporting
