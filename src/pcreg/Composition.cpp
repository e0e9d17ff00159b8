/*
 * Builds the fixed table of 26 composition kinds once, on first use, and answers lookups over it
 * by field number or by archive element code. Each row names a catalogue kind and borrows its
 * table, code and description from it, optionally replacing the description for snapshots. The two
 * order arrays give the field sequences the archive writer walks. keyList and componentsSql build
 * the parameterised select that reads one chunk of a kind's components: ID, IDBG, IDSTATUS and
 * every column the kind's description names, with reference names pulled in through aliased left
 * outer joins.
 */
#include "Composition.h"

#include "core/RowEditing.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

// The componentKind must name a kind the catalogue has, because the result of findKind is
// dereferenced as it comes.
const catalogue::ComponentKind& CompositionKind::kind() const {
    return *catalogue::findKind(componentKind);
}

namespace {

using catalogue::InfoPart;

// Shorthands for the pieces of a snapshot description: literal text kept as is, a column of kind
// Text and a column of kind Int.
InfoPart lit(const QString& text) {
    return {InfoPart::Literal, text};
}
InfoPart col(const QString& column) {
    return {InfoPart::Text, column};
}
InfoPart integer(const QString& column) {
    return {InfoPart::Int, column};
}

// Rows are listed in field order 1..26, which compositionField relies on when it indexes by field
// - 1. componentKind does not follow the field number: for example, field 3 is kind 15 and field
// 22 is kind 14. oneOnly and attached stay false unless set.
std::vector<CompositionKind> buildKinds() {
    return {
        {.field = 1,
         .label = u"Процессор............."_s,
         .componentKind = 1,
         .hint = u"Перечень процессоров"_s,
         // The snapshot puts a blank before the unit, the catalogue does not.
         .snapshotInfo = {col(u"MODEL"_s), lit(u" "_s), integer(u"FRC"_s), lit(u" Мгц"_s), lit(u" ["_s),
                          col(u"SOCKET"_s), lit(u"]"_s)}},
        {.field = 2, .label = u"Материнская пл. "_s, .componentKind = 2, .hint = u"Перечень материнских плат"_s},
        {.field = 3, .label = u"Кросс пл................. "_s, .componentKind = 15, .hint = u"Перечень кросс плат"_s},
        {.field = 4, .label = u"Дисковвод ............"_s, .componentKind = 3, .hint = u"Перечень дисководов"_s},
        {.field = 5,
         .label = u"Видео карта  ............"_s,
         .componentKind = 4,
         .hint = u"Перечень видео карт"_s,
         // The snapshot names the card's memory size too.
         .snapshotInfo = {col(u"MODEL"_s), lit(u" "_s), integer(u"SIZEMEM"_s), lit(u"Mb "_s), col(u"MEMTYPE"_s),
                          lit(u" ["_s), col(u"SLOT"_s), lit(u"]"_s)}},
        {.field = 6, .label = u"Память ................."_s, .componentKind = 5, .hint = u"Перечень модулей памяти"_s},
        {.field = 7,
         .label = u"Монитор."_s,
         .componentKind = 6,
         .oneOnly = true,
         .attached = true,
         .hint = u"Перечень мониторов"_s},
        {.field = 8, .label = u"Жесткий диск ........"_s, .componentKind = 7, .hint = u"Перечень жестких дисков"_s},
        {.field = 9,
         .label = u"Сетевая карта ......."_s,
         .componentKind = 8,
         .hint = u"Перечень сетевых карт"_s,
         // No connector, and the unit starts with a Latin M.
         .snapshotInfo = {col(u"MODEL"_s), lit(u" "_s), col(u"SPEED"_s), lit(u"Mб/с "_s), lit(u" ["_s), col(u"SLOT"_s),
                          lit(u"]"_s)}},
        {.field = 10, .label = u"Звуковая карта ......."_s, .componentKind = 9, .hint = u"Перечень звуковых карт"_s},
        {.field = 11, .label = u"CD привод .............."_s, .componentKind = 10, .hint = u"Перечень CD приводов"_s},
        {.field = 12,
         .label = u"Мышь."_s,
         .componentKind = 11,
         .oneOnly = true,
         .attached = true,
         .hint = u"Перечень манипуляторов мышь"_s},
        {.field = 13,
         .label = u"Клавиатура."_s,
         .componentKind = 12,
         .oneOnly = true,
         .attached = true,
         .hint = u"Перечень клавиатур"_s},
        {.field = 14, .label = u"Модем ...................."_s, .componentKind = 13, .hint = u"Перечень модемов"_s},
        {.field = 15, .label = u"Флэш диск..............."_s, .componentKind = 16, .hint = u"Перечень флэш дисков"_s},
        {.field = 16, .label = u"Медиа конвертор...."_s, .componentKind = 17, .hint = u"Перечень медиа конверторов"_s},
        {.field = 17, .label = u"Мульти карта............"_s, .componentKind = 18, .hint = u"Перечень мульти карт"_s},
        {.field = 18,
         .label = u"SCSI........................."_s,
         .componentKind = 19,
         .hint = u"Перечень SCSI карт"_s},
        {.field = 19,
         .label = u"Zip............."_s,
         .componentKind = 20,
         .attached = true,
         .hint = u"Перечень Zip устройств"_s},
        {.field = 20,
         .label = u"UPS .."_s,
         .componentKind = 21,
         .oneOnly = true,
         .attached = true,
         .hint = u"Перечень UPS"_s},
        {.field = 21,
         .label = u"Колонки........."_s,
         .componentKind = 22,
         .oneOnly = true,
         .attached = true,
         .hint = u"Перечень колонок"_s},
        {.field = 22,
         .label = u"Корпус ...................."_s,
         .componentKind = 14,
         .hint = u"Перечень корпусов ПК"_s},
        {.field = 23,
         .label = u"MG Optic."_s,
         .componentKind = 23,
         .attached = true,
         .hint = u"Перечень MG Optic устройств"_s},
        {.field = 24,
         .label = u"Принтер"_s,
         .componentKind = 24,
         .oneOnly = true,
         .attached = true,
         .hint = u"Перечень принтеров"_s},
        {.field = 25,
         .label = u"Сканер..........."_s,
         .componentKind = 25,
         .attached = true,
         .hint = u"Перечень сканеров"_s},
        {.field = 26, .label = u"Плата COM портов."_s, .componentKind = 26, .hint = u"Перечень плат COM портов"_s},
    };
}

} // namespace

// A function-local static is built on the first call and lives for the rest of the program, so the
// returned reference and the pointers compositionField hands out stay valid.
const std::vector<CompositionKind>& compositionKinds() {
    static const std::vector<CompositionKind> kinds = buildKinds();
    return kinds;
}

const CompositionKind* compositionField(int field) {
    const auto& kinds = compositionKinds();
    // For example, field 26 gives kinds[25], while field 0 or 27 gives nullptr.
    if (field < 1 || field > int(kinds.size())) return nullptr;
    return &kinds[size_t(field - 1)];
}

// This is a linear scan over the 26 kinds in which the first matching archive code wins. The value
// 0 can never be a real field, because fields start at 1.
int fieldOfCode(int code) {
    for (const CompositionKind& k : compositionKinds())
        if (k.code() == code) return k.field;
    return 0;
}

// Both arrays are permutations of 1..26, so a walk over either visits every field exactly once.
// This one differs from field order only in putting 8 before 7.
const std::array<int, 26>& removalOrder() {
    static const std::array<int, 26> order{1,  2,  3,  4,  5,  6,  8,  7,  9,  10, 11, 12, 13,
                                           14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
    return order;
}

const std::array<int, 26>& snapshotOrder() {
    static const std::array<int, 26> order{1,  2,  3,  4,  6,  5,  8,  7,  9,  10, 11, 12, 13,
                                           14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
    return order;
}

// For example, count 3 gives ":K0,:K1,:K2" and count 0 gives an empty text. The names match the
// K0, K1, ... that bindKeys binds.
QString keyList(int count) {
    QStringList params;
    for (int i = 0; i < count; ++i) params << u":K"_s + QString::number(i);
    return params.join(u',');
}

QString componentsSql(const CompositionKind& kind, int count) {
    const catalogue::ComponentKind& k = kind.kind();
    const QString& t = k.table;
    QStringList select{t + u".ID"_s, t + u".IDBG"_s, t + u".IDSTATUS"_s};
    QStringList joins;
    QStringList named{u"ID"_s, u"IDBG"_s, u"IDSTATUS"_s};
    // Literal parts add nothing to the select. A column already named, compared without case, is
    // skipped, so each column appears in the select only once.
    for (const InfoPart& part : kind.modelInfo()) {
        if (part.kind == InfoPart::Literal || named.contains(part.value, Qt::CaseInsensitive)) continue;
        named << part.value;
        const catalogue::Field* source = nullptr;
        // This looks for a Lookup field of the kind whose lookup name is the part's column; if
        // several match, the last one wins.
        for (const catalogue::Field& f : k.fields)
            if (f.type == catalogue::FieldType::Lookup && f.lookup.name.compare(part.value, Qt::CaseInsensitive) == 0)
                source = &f;
        // With no lookup, the part is a plain column of the kind's own table, selected quoted
        // under its own name.
        if (!source) {
            select << t + u'.' + core::quoted(part.value);
            continue;
        }
        // Aliased, so that two references to one table could not clash.
        const QString alias = u"R"_s + QString::number(joins.size() + 1);
        const catalogue::Lookup& l = source->lookup;
        // The reference name is selected under the part's own name, so the description reads it by
        // the same column name as a plain column.
        select << alias + u'.' + core::quoted(l.name) + u" AS "_s + core::quoted(part.value);
        // A left outer join keeps a component whose reference row is missing; its name then comes
        // back NULL.
        joins << u"LEFT OUTER JOIN "_s + l.table + u' ' + alias + u" ON "_s + t + u'.' + source->column + u'=' + alias +
                     u'.' + l.key;
    }
    QString sql = u"SELECT "_s + select.join(u',') + u" FROM "_s + t;
    for (const QString& j : joins) sql += u'\n' + j;
    // For example, with table T, count 2 and only plain columns, the result is "SELECT
    // T.ID,T.IDBG,T.IDSTATUS,T.<quoted col>,... FROM T" followed by a new line and "WHERE T.ID IN
    // (:K0,:K1)".
    return sql + u"\nWHERE "_s + t + u".ID IN ("_s + keyList(count) + u')';
}

} // namespace pcreg
