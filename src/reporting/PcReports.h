#pragma once
// The five reports of the PC list's print menu: a PC's card, the PCs of the
// list's filter, the placement of all PCs, and all PCs with their components
// in full or in short. Components come from each PC's current snapshot.
// Independent of the PC list itself: it passes its transaction, the
// remembered PC, its filter and the template of the menu item, through the
// print port (app::Printing::printPcReport).

#include "ListPrinting.h"

#include <QString>

namespace db {
class Transaction;
}

namespace reporting {

using PcReport = app::PcReport;

// The PC list's filter: the checked mode and the name the last filter
// command took from the list's current row.
struct PcFilter {
    enum Mode { All = 0, Department = 1, Section = 2, Building = 3, WarrantyEnding = 4, WarrantyEnded = 5 };
    int mode = All;
    QString value;
};

// Runs one report: reads the PCs and their snapshots in tx, writes the data
// file and starts the generator on the template. rememberedPc is the PC of
// the card. True when the generator was started.
bool printPcReport(const ReportContext& context, db::Transaction& tx, PcReport report, const QString& templateName,
                   int rememberedPc, const PcFilter& filter = {});

} // namespace reporting
