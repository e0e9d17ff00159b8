#pragma once
// The act of a stocktake through the report generator: the header block, the
// stocktake's place and period, then a group of rows per mark, each under its
// title with a heading row, and lines for the signatures at the end.
//
// Template stocktakepic.rtf; header fields tema (the place) and period;
// level 1 a group (group), level 2 its rows (idbg, what, recorded, who, when).

#include "DataFile.h"
#include "ListPrinting.h"

#include "app/Printing.h"

#include <QString>

namespace reporting {

QString ActTemplateName(); // "stocktakepic.rtf"

// The data lines after the header: a level-1 line per group that has rows,
// each followed by its rows at level 2.
void writeActLines(DataFile& file, const app::ActRequest& request);

// The command: the data file and Report with the act's template. True when
// the generator was started; what stops it is told.
bool printAct(const ReportContext& context, const app::ActRequest& request);

} // namespace reporting
