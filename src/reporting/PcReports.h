#pragma once
// The five reports of the PC list's print menu: a PC's card, the PCs of the
// list's filter, the placement of all PCs, and all PCs with their components
// in full or in short. Components come from each PC's current snapshot.
// Independent of the PC list itself: it passes its transaction, the
// remembered PC and its filter.
//
// Wiring in the PC list (after taking the current row as the remembered PC
// when the first tab is shown):
//     reporting::printPcReport(m_services, transaction(), item.report, rememberedPc, filter);

#include "ListPrinting.h"

#include <QList>
#include <QString>

namespace app {
struct Services;
}
namespace db {
class Transaction;
}

namespace reporting {

enum class PcReport { Card, Selection, Placement, FullList, ShortList };

// An item of the PC list's menu "Печать".
struct PcReportMenuItem {
    QString name; // mmPKKPK, ...
    QString caption;
    QString hint; // may be empty
    QString templateName;
    PcReport report;
};
const QList<PcReportMenuItem>& pcReportMenu();

// The PC list's filter: the checked mode and the name the last filter
// command took from the list's current row.
struct PcFilter {
    enum Mode { All = 0, Department = 1, Section = 2, Building = 3 };
    int mode = All;
    QString value;
};

// Runs one report: reads the PCs and their snapshots in tx, writes the data
// file and starts the generator. rememberedPc is the PC of the card. True
// when the generator was started.
bool printPcReport(const ReportContext& context, db::Transaction& tx, PcReport report, int rememberedPc,
                   const PcFilter& filter = {});
bool printPcReport(const app::Services& services, db::Transaction& tx, PcReport report, int rememberedPc,
                   const PcFilter& filter = {});

} // namespace reporting
