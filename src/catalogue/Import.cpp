#include "Import.h"

using namespace Qt::Literals::StringLiterals;

namespace catalogue {

namespace {

core::ImportValue importValue(ValueType type) {
    switch (type) {
    case ValueType::Integer: return core::ImportValue::Integer;
    case ValueType::Decimal: return core::ImportValue::Decimal;
    case ValueType::Text: break;
    }
    return core::ImportValue::Text;
}

// The list column that shows the field: its own column, or a reference's name.
const app::GridColumn* listColumn(const ComponentKind& kind, const Field& field) {
    for (const app::GridColumn& c : kind.columns) {
        const QString& shown = field.type == FieldType::Lookup ? field.lookup.name : field.column;
        if (c.column.compare(shown, Qt::CaseInsensitive) == 0) return &c;
    }
    return nullptr;
}

} // namespace

core::ImportTarget importTarget(const ComponentKind& kind, ArchiveWriter* archive) {
    core::ImportTarget target;
    target.table = kind.table;
    target.keyProcedure = kind.keyProcedure;
    QList<const app::GridColumn*> shown;
    for (const Field& f : kind.fields) {
        core::ImportColumn c{.column = f.column, .label = f.label.trimmed(), .value = importValue(f.value)};
        if (const app::GridColumn* g = listColumn(kind, f)) {
            c.titles << g->title;
            shown << g;
        }
        c.titles << f.label << f.column;
        if (f.type == FieldType::Lookup) {
            c.isLookup = true;
            c.lookup = {f.lookup.table, f.lookup.key, f.lookup.name};
            c.zeroForNone = f.zeroForNone;
            c.titles << f.lookup.name;
        }
        for (const RequiredCheck& r : kind.required)
            if (r.column.compare(f.column, Qt::CaseInsensitive) == 0) c.required = r.message;
        target.columns << c;
    }
    // The PC a part sits in is decided in the PC's composition, never by a file.
    for (const app::GridColumn& g : kind.columns)
        if (!shown.contains(&g)) target.ignoredTitles << g.title;
    if (kind.goesIntoPc()) target.fixed << core::ColumnValue{u"ID_PC"_s, 0};
    if (archive && kind.archiveCode != 0) {
        const QList<core::ImportColumn> columns = target.columns;
        target.afterInsert = [&kind, archive, columns](db::Transaction&, int key, const core::ImportedRow& row) {
            const ValueOf value = [&](const QString& column) { return row.valueOf(columns, column); };
            archive->WriteComponentArchive(kind, {.action = actionNew,
                                                  .id = key,
                                                  .idbg = value(u"IDBG"_s).toString(),
                                                  .idStatus = value(u"IDSTATUS"_s),
                                                  .modelInfo = composeModelInfo(kind.modelInfo, value)});
        };
    }
    return target;
}

} // namespace catalogue
