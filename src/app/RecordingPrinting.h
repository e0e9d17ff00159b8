/*
 * Every Printing call appends its arguments to a public list, in call order, and the print calls
 * return `started`, so tests can make them fail. Reading the report settings only counts calls and
 * leaves `settings` untouched. The QDebug operators let list comparisons print the values when a
 * test fails.
 */
#pragma once
// Test double of Printing: writes down what a presenter asked to print or
// export, and keeps report settings of its own.

#include "Printing.h"

#include <QDebug>
#include <QList>
#include <QStringList>

namespace app::testing {

class RecordingPrinting final : public Printing {
public:
    // The row set is kept as a pointer, so two entries are equal only for the same row set object,
    // not for equal contents.
    struct PrintedList {
        QString window;
        QString caption;
        const db::RowSet* rows = nullptr;
        bool operator==(const PrintedList&) const = default;
    };

    QList<PrintedList> lists;
    QList<PcReportRequest> pcReports;
    QList<LabelRequest> labelSheets;
    QList<ActRequest> acts;
    // Pointers to the passed models; the test must check them while the models still exist.
    QList<const QAbstractItemModel*> csvExports;
    QStringList csvCaptions; // one per export
    int settingsReads = 0;
    ReportSettings settings;
    // What the print commands answer: whether the generator was started.
    bool started = true;

    ReportSettings& reportSettings() override { return settings; }
    // Always succeeds and leaves `settings` as the test set it.
    bool readReportSettings() override {
        ++settingsReads;
        return true;
    }
    bool printList(const QString& window, const ShownList& list) override {
        lists.append({window, list.caption, list.rows});
        return started;
    }
    // The transaction is ignored: only the request is recorded.
    bool printPcReport(db::Transaction&, const PcReportRequest& request) override {
        pcReports.append(request);
        return started;
    }
    bool printLabels(const LabelRequest& request) override {
        labelSheets.append(request);
        return started;
    }
    bool printAct(const ActRequest& request) override {
        acts.append(request);
        return started;
    }
    // The busy callback is never called, so a presenter's busy handling is not exercised through
    // this double.
    void exportCsv(QAbstractItemModel& model, const QString& caption, const std::function<void(bool)>&) override {
        csvExports.append(&model);
        csvCaptions.append(caption);
    }
};

// The state saver restores the stream's spacing after nospace, so the caller's later output is
// unaffected.
inline QDebug operator<<(QDebug debug, const RecordingPrinting::PrintedList& list) {
    QDebugStateSaver saver(debug);
    debug.nospace() << "PrintedList(" << list.window << ", " << list.caption << ", " << list.rows << ')';
    return debug;
}

} // namespace app::testing

namespace app {

// The report kind is written as its enum number, 0 for Card to 4 for ShortList.
inline QDebug operator<<(QDebug debug, const PcReportRequest& r) {
    QDebugStateSaver saver(debug);
    debug.nospace() << "PcReportRequest(" << int(r.report) << ", " << r.templateName << ", pc " << r.pc << ", filter "
                    << r.filterMode << ' ' << r.filterValue << ')';
    return debug;
}

inline QDebug operator<<(QDebug debug, const Label& l) {
    QDebugStateSaver saver(debug);
    debug.nospace() << "Label(" << l.number << ", " << l.model << ')';
    return debug;
}

} // namespace app
