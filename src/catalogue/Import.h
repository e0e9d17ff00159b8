#pragma once
// What a component list loads from a spreadsheet: the kind's fields, named
// in a file by the list's column titles (or the editor's labels, or the
// column names), reference fields by their books' names; each new row gets
// its archive row as the editor would write it. The list window and pcdb
// load through the same target.

#include "Archive.h"
#include "Kinds.h"

#include "core/TableImport.h"

namespace catalogue {

// archive: where each row's "new" entry goes; nullptr writes none.
// purchases: the database keeps purchases, and a file may give them in the
// columns the editor's purchase group names ("Дата покупки", "Поставщик",
// "Документ", "Цена", "Гарантия до", "Примечание к покупке").
core::ImportTarget importTarget(const ComponentKind& kind, ArchiveWriter* archive, bool purchases);

} // namespace catalogue
