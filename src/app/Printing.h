#pragma once
// How a presenter prints, exports a list as CSV and reaches the report header
// settings. The program passes the report generator's implementation (see
// reporting/ReportPrinting.h); tests pass a recording double. Only plain data
// crosses here: the layers that know lists, kinds and reports sit above.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;

namespace db {
class RowSet;
class Transaction;
} // namespace db

namespace app {

// The report header settings: organisation, department, head and contact,
// and the names under which the report generator is called.
struct ReportSettings {
    QString firmName;   // FirmName
    QString otdel;      // Otdel
    QString boss;       // Boss
    QString tel;        // tel when read, Tel when written
    QString prnProgram; // PrnProgram: the report generator inside the Report folder
    QString prnReport;  // PrnReport: the report file the generator writes
    bool operator==(const ReportSettings&) const = default;
};

// A list as its window shows it.
struct ShownList {
    QString caption;            // the window's caption
    db::RowSet* rows = nullptr; // in the order shown; closed or none: no rows
    // Called with true before the rows are walked and with false after
    // (the window keeps its grid still and gives it the focus back).
    std::function<void(bool printing)> printing = {};
};

// The five reports of the PC list's menu "Печать".
enum class PcReport { Card, Selection, Placement, FullList, ShortList };

struct PcReportRequest {
    PcReport report = PcReport::Card;
    QString templateName;
    int pc = 0;         // the PC of the card
    int filterMode = 0; // the PC list's filter: 0 all, 1 department, 2 section, 3 building, 4/5 warranty ending/ended
    QString filterValue;
    bool operator==(const PcReportRequest&) const = default;
};

// One inventory label: the number, printed as text and as a QR code, and
// the model; the organisation comes from the report settings.
struct Label {
    QString number;
    QString model;
    bool operator==(const Label&) const = default;
};

// "Печать этикеток": the labels of a list's rows, in the order shown.
struct LabelRequest {
    QString caption; // the list window's caption
    QList<Label> labels;
    bool operator==(const LabelRequest&) const = default;
};

// A stocktake's act: its items in groups (found, not found, kept elsewhere,
// unknown), each under its title; a row is the number, what it is, where the
// register keeps it, who marked it and when.
struct ActGroup {
    QString title;
    QList<QStringList> rows;
    bool operator==(const ActGroup&) const = default;
};

struct ActRequest {
    QString title;  // "Акт инвентаризации № 7"
    QString place;  // how the stocktake names its place
    QString period; // when it was begun and finished, and by whom
    QList<ActGroup> groups;
    bool operator==(const ActRequest&) const = default;
};

class Printing {
public:
    virtual ~Printing() = default;

    // The settings of the run: one value of each, changed by the settings
    // window and read by every printout.
    virtual ReportSettings& reportSettings() = 0;
    // Reads them from the settings file; a missing file is told and leaves
    // them as they were (false then).
    virtual bool readReportSettings() = 0;

    // Prints a list with the print definition of its window (TfmSpCPU, ...).
    // True when the generator was started. Throws db::DbError when the rows
    // cannot be read.
    virtual bool printList(const QString& window, const ShownList& list) = 0;
    // Reads the PCs in tx and prints one of the PC reports.
    virtual bool printPcReport(db::Transaction& tx, const PcReportRequest& request) = 0;
    // Prints a sheet of labels with QR codes. True when the generator was
    // started; an empty request is refused with a message.
    virtual bool printLabels(const LabelRequest& request) = 0;
    // Prints a stocktake's act. True when the generator was started.
    virtual bool printAct(const ActRequest& request) = 0;

    // "Экспорт в CSV...": asks for a file, offering one named after the
    // list's caption (the window's), and writes every row of the model into
    // it, as the grid shows them; a failure is told. busy(true) and
    // busy(false) enclose the writing.
    virtual void exportCsv(QAbstractItemModel& model, const QString& caption,
                           const std::function<void(bool)>& busy = {}) = 0;
};

} // namespace app
