/*
 * Turns a component kind into the core::ImportTarget that a spreadsheet load runs against. Each
 * field becomes an import column carrying the titles a file header may use, its value type, any
 * reference lookup and any required message. List columns fed by no field, and the last-seen
 * column, are ignored. When purchases are kept, six columns not stored in the kind's table are
 * appended. afterInsert then writes them to PC_PURCHASE and, for archived kinds, an archive entry
 * for each inserted row.
 */
#include "Import.h"

#include "LastSeen.h"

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
        // A lookup field is matched by its reference's name column, the one the list shows, not by
        // its own key column; case is ignored and the first hit wins.
        const QString& shown = field.type == FieldType::Lookup ? field.lookup.name : field.column;
        if (c.column.compare(shown, Qt::CaseInsensitive) == 0) return &c;
    }
    return nullptr;
}

// The purchase group's fields, written into PC_PURCHASE beside the row.
QList<core::ImportColumn> purchaseColumns() {
    using core::ImportValue;
    auto side = [](const QString& column, const QString& label, ImportValue value, int length = 0) {
        return core::ImportColumn{.column = column,
                                  .label = label,
                                  .titles = {label, column},
                                  .value = value,
                                  .stored = false,
                                  .maxLength = length};
    };
    core::ImportColumn supplier = side(u"SUPPLIER"_s, u"Поставщик"_s, ImportValue::Integer);
    supplier.isLookup = true;
    supplier.lookup = {u"PC_SUPPLIER"_s, u"ID"_s, u"NAME"_s};
    return {side(u"PURCHASED"_s, u"Дата покупки"_s, ImportValue::Date),
            supplier,
            side(u"DOCUMENT"_s, u"Документ"_s, ImportValue::Text, 60),
            side(u"PRICE"_s, u"Цена"_s, ImportValue::Decimal),
            side(u"WARRANTY_END"_s, u"Гарантия до"_s, ImportValue::Date),
            side(u"NOTE"_s, u"Примечание к покупке"_s, ImportValue::Text, 255)};
}

void writePurchase(db::Transaction& tx, int kind, int key, const core::ImportedRow& row,
                   const QList<core::ImportColumn>& columns) {
    QVariantMap values;
    bool any = false;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].stored) continue;
        // Row values are taken by position, so columns must be the same list, in the same order,
        // that the import read the row with.
        const QVariant v = row.values.value(i);
        values.insert(columns[i].column, v);
        if (!v.isNull() && !v.toString().trimmed().isEmpty()) any = true;
    }
    // A row whose purchase cells are all null or blank writes no purchase.
    if (!any) return;
    db::Query q(tx, u"INSERT INTO PC_PURCHASE (KIND, ID, PURCHASED, SUPPLIER, DOCUMENT, PRICE, WARRANTY_END, NOTE) "
                    "VALUES (:KIND, :ID, :PURCHASED, :SUPPLIER, :DOCUMENT, :PRICE, :WARRANTY_END, :NOTE)"_s);
    q.bind(u"KIND"_s, kind);
    q.bind(u"ID"_s, key);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bind(it.key(), it.value().toString().trimmed().isEmpty() ? QVariant() : it.value());
    q.exec();
}

} // namespace

core::ImportTarget importTarget(const ComponentKind& kind, ArchiveWriter* archive, bool purchases) {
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
        // Titles are collected in this order: the list title when the field is shown, then the
        // label, then the column, and for lookups the reference's name column.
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
    // Nor the day a stocktake last found it: only a stocktake writes that.
    target.ignoredTitles << seenColumn().title;
    if (purchases) target.columns << purchaseColumns();
    // Every imported row of a kind that goes into PCs gets ID_PC 0.
    if (kind.goesIntoPc()) target.fixed << core::ColumnValue{u"ID_PC"_s, 0};
    // The copy is taken after the purchase columns are appended, so afterInsert reads each row at
    // the same positions the import used.
    const QList<core::ImportColumn> columns = target.columns;
    // An archive entry is written only when a writer is given and the kind's archiveCode is not
    // zero.
    const bool archived = archive && kind.archiveCode != 0;
    // The lambda holds the kind by reference, so the kind must outlive the returned target.
    target.afterInsert = [&kind, archive, archived, purchases, columns](db::Transaction& tx, int key,
                                                                        const core::ImportedRow& row) {
        // The purchase goes with the row, as the editor saves it.
        if (purchases) writePurchase(tx, kind.code, key, row, columns);
        if (!archived) return;
        const ValueOf value = [&](const QString& column) { return row.valueOf(columns, column); };
        // Each new row is archived as a new entry carrying its key, IDBG, IDSTATUS and a model
        // description composed from the row's own values.
        archive->WriteComponentArchive(kind, {.action = actionNew,
                                              .id = key,
                                              .idbg = value(u"IDBG"_s).toString(),
                                              .idStatus = value(u"IDSTATUS"_s),
                                              .modelInfo = composeModelInfo(kind.modelInfo, value)});
    };
    return target;
}

} // namespace catalogue
