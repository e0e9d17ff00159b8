// The table of kinds: shared building blocks, the processor, and the registry.
// The other kinds are in kinds_2_14.cpp and kinds_15_28.cpp.

#include "KindTable.h"

#include "app/Messages.h"
#include "app/Services.h"

using namespace Qt::Literals::StringLiterals;

namespace catalogue {

// The match ignores case, so "idstatus" finds IDSTATUS. The first match wins, and nullptr is
// returned when no field has that column.
const Field* ComponentKind::field(QStringView column) const {
    for (const Field& f : fields)
        if (f.column.compare(column, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

namespace table {

Lookup state() {
    // finish() joins a Lookup's first member (the table) on its second (the key) and selects its
    // third (the name) for the list.
    return {u"STATUS"_s, u"IDSTATE"_s, u"STATE"_s, 3, u"Справочник состояний"_s};
}
Lookup socket() {
    return {u"SPCPUSOCKET"_s, u"IDSOC"_s, u"SOCKET"_s, 5, u"Справочник соккетов"_s};
}
Lookup chip() {
    return {u"SPMBCHIP"_s, u"IDMBCHIP"_s, u"MBCHIP"_s, 7, u"Чип на материнской плате"_s};
}
Lookup power() {
    return {u"SPMBPOWER"_s, u"IDPWR"_s, u"MBPOWER"_s, 8, u"Питание"_s};
}
Lookup hddInterface() {
    return {u"SPINTERFHDD"_s, u"IDINTERF"_s, u"INTERF"_s, 9, u"Интерфейс HDD"_s};
}
Lookup memoryType() {
    return {u"SPTYPEMEM"_s, u"IDMEMTYPE"_s, u"MEMTYPE"_s, 10, u"Тип памяти"_s};
}
Lookup memoryFrequency() {
    return {u"SPFRCMEM"_s, u"IDMEMFRC"_s, u"MEMFRC"_s, 11, u"Частота памяти"_s};
}
Lookup slot() {
    return {u"SPSLOT"_s, u"IDSLOT"_s, u"SLOT"_s, 12, u"Слот подключения"_s};
}
Lookup netSpeed() {
    return {u"SPNETSPEED"_s, u"IDSPEED"_s, u"SPEED"_s, 13, u"Справочник скорости передачи данных"_s};
}
Lookup netConnector() {
    return {u"SPNETCONN"_s, u"IDCONNECT"_s, u"CONNECT"_s, 14, u"Разъём подключения (сетевая плата)"_s};
}
Lookup cdType() {
    return {u"SPCDTYPE"_s, u"IDTYPES"_s, u"TYPES"_s, 15, u"Тип CD привода"_s};
}
Lookup placement() {
    return {u"SPTYPEMODEM"_s, u"IDTYPEMODEM"_s, u"TYPEMODEM"_s, 16, u"Размещение элимента"_s};
}
Lookup port() {
    return {u"SPPORT"_s, u"IDPORTS"_s, u"PORTS"_s, 17, u"Порт подкл. устройств"_s};
}
Lookup printerType() {
    return {u"SPTYPEPRINTER"_s, u"IDTYPEPR"_s, u"TYPEPR"_s, 18, u"Тип принтера"_s};
}
Lookup scannerType() {
    return {u"SPTYPESCANER"_s, u"IDTYPESC"_s, u"TYPESC"_s, 19, u"Тип сканера"_s};
}
Lookup switchBox() {
    // These two books use ID as their key and IDBGBOX as the shown column, unlike the other books.
    return {u"SPSWITCHBOX"_s, u"ID"_s, u"IDBGBOX"_s, 20, u"Справочник номеров корпусов концентраторов"_s};
}
Lookup convertorBox() {
    return {u"SPNMCONVERTORBOX"_s, u"ID"_s, u"IDBGBOX"_s, 21, u"Справочник номеров корпусов концентраторов"_s};
}

Field number(const QString& label) {
    // Every kind keeps its number in IDBG and its model in MODEL; columns(), sortOrders(),
    // numberCheck() and finish() all depend on these names.
    return {.column = u"IDBG"_s, .label = label};
}
Field model() {
    return {.column = u"MODEL"_s, .label = u"Наименование модели"_s};
}
Field stateField() {
    // IDSTATUS is the column that finish() joins to STATUS.IDSTATE in every generated query.
    return lookup(u"IDSTATUS"_s, u"Состояние"_s, state());
}

Field text(const QString& column, const QString& label, ValueType value) {
    return {.column = column, .label = label, .type = FieldType::Text, .value = value};
}

Field suggestions(const QString& column, const QString& label, ValueType value, const QStringList& values) {
    return {.column = column, .label = label, .type = FieldType::Suggestions, .value = value, .suggestions = values};
}

Field lookup(const QString& column, const QString& label, const Lookup& table) {
    // A lookup field always holds an integer key into its book.
    return {.column = column, .label = label, .type = FieldType::Lookup, .value = ValueType::Integer, .lookup = table};
}

RequiredCheck numberCheck() {
    return {u"IDBG"_s, u"Введите номер."_s};
}
RequiredCheck modelCheck(const QString& message) {
    return {u"MODEL"_s, message};
}
QString modelMessageWithBlank() {
    return u"Введите наименование модели ."_s;
}
QString modelMessage() {
    return u"Введите наименование модели."_s;
}

QList<app::GridColumn> columns(const QList<app::GridColumn>& middle, const QString& pcTitle) {
    // The list always starts with number and model and ends with state and PC number; finish()
    // skips these four because it selects them itself.
    QList<app::GridColumn> all{{u"IDBG"_s, u"Номер "_s}, {u"MODEL"_s, u"Модель"_s}};
    all += middle;
    all += app::GridColumn{u"STATE"_s, u"Состояние"_s};
    all += app::GridColumn{u"IDPC"_s, pcTitle.isEmpty() ? u"Номер ПК"_s : pcTitle};
    return all;
}

// The fixed orders here put the PC number before the state, while columns() shows state before PC
// number.
QList<SortOrder> sortOrders(const QList<SortOrder>& middle, const QString& stateItem) {
    QList<SortOrder> all{{u"по номеру учета"_s, u"ORDER BY Idbg"_s, u"IDBG"_s},
                         {u"по наименованию модели"_s, u"ORDER BY Model"_s, u"MODEL"_s}};
    all += middle;
    all += SortOrder{u"по номеру ПК"_s, u"ORDER BY idpc"_s, u"IDPC"_s};
    all += SortOrder{stateItem.isEmpty() ? u"по состоянию"_s : stateItem, u"ORDER BY State"_s, u"STATE"_s};
    return all;
}

SortOrder sortBy(const QString& item, const QString& column) {
    // Unlike the fixed orders, the column is quoted with core::quoted.
    return {item, u"ORDER BY "_s + core::quoted(column), column};
}

// Each of these builders tags either a fixed text or a column with the way its value is formatted,
// for a kind's modelInfo.
InfoPart lit(const QString& text) {
    return {InfoPart::Literal, text};
}
InfoPart col(const QString& column) {
    return {InfoPart::Text, column};
}
InfoPart integer(const QString& column) {
    return {InfoPart::Int, column};
}
InfoPart decimal2(const QString& column) {
    return {InfoPart::Decimal2, column};
}
InfoPart general(const QString& column) {
    return {InfoPart::Float, column};
}

QString attention() {
    // attention() and error() take the shared texts from app::message, while attention0() and
    // errorMark() return fixed texts; each kind uses whichever its messages need.
    return app::message(app::Msg::Attention);
}
QString attention0() {
    return u"Внимание"_s;
}
QString error() {
    return app::message(app::Msg::Error);
}
QString errorMark() {
    return u"Ошибка!"_s;
}

ListBehaviour standardList() {
    return {.firstSortOrder = -1,
            .changeInPcMessage = u"Комплектующее исползуется в ПК"_s,
            .deleteInPc = DeleteInPc::AfterConfirmation,
            .deleteInPcMessage = u"Комплектующее исползуется в ПК"_s,
            .deleteFailed = deleteFailed()};
}

// standardEdit and olderEdit differ in the new-row caption (with and without a trailing space),
// the create caption, the missing-row texts and where the exit question comes from.
EditBehaviour standardEdit() {
    return {.newCaption = u"Ввод данных "_s,
            .createCaption = u"Новая запись"_s,
            .missingRow = {app::mkError, error(), app::message(app::Msg::CannotEditRecord)},
            .exitQuestion = app::message(app::Msg::SaveChanges)};
}

EditBehaviour olderEdit(const QString& exitQuestion) {
    return {.newCaption = u"Ввод данных"_s,
            .createCaption = {},
            .missingRow = {app::mkError, u"Ошибка программы"_s, u"Невозможно изменить данную запись."_s},
            .exitQuestion = exitQuestion};
}

QString saveRecordQuestion() {
    return u"Сохранить запись?"_s;
}

app::Message style(int kind, const QString& caption) {
    return {kind, caption, {}};
}
app::Message message(int kind, const QString& caption, const QString& text) {
    return {kind, caption, text};
}

SaveErrors processorErrors(const QString& duplicate, const QString& foreignKey) {
    // Duplicate and foreign-key failures are shown as information with the caller's texts; every
    // other save failure is shown as an error.
    return {.duplicate = {app::mkInformation, attention(), duplicate},
            .foreignKey = {app::mkInformation, attention(), foreignKey},
            .other = {app::mkError, error(), u"Запись редактируется другим пользователем ."_s},
            .noErrorObject = app::Message{app::mkError, error(), u"Ошибка сохранения."_s}};
}

app::Message deleteFailed(const QString& caption, const QString& text) {
    // The stock text has a Latin "a" in its second word.
    return {app::mkError, caption.isEmpty() ? error() : caption, text.isEmpty() ? u"Ошибка удaления"_s : text};
}

void finish(ComponentKind& kind) {
    // A kind that already has a hand-written listSql, such as the processor, keeps it; only the
    // others get a generated query.
    if (!kind.listSql.isEmpty()) return;
    // SELECT the key, the kind's columns, the PC number and the state, joining
    // every reference whose name the list shows.
    const QString& t = kind.table;
    QStringList select{t + u".ID"_s, t + u".IDBG"_s, t + u".MODEL"_s};
    QStringList joins{u"LEFT OUTER JOIN SPPCID ON "_s + t + u".ID_PC=SPPCID.ID"_s,
                      u"LEFT OUTER JOIN STATUS ON "_s + t + u".IDSTATUS=STATUS.IDSTATE"_s};
    for (const app::GridColumn& c : kind.columns) {
        // These four are already in the fixed select list and joins.
        if (c.column == u"IDBG" || c.column == u"MODEL" || c.column == u"STATE" || c.column == u"IDPC") continue;
        const Field* source = nullptr;
        for (const Field& f : kind.fields)
            if (f.type == FieldType::Lookup && f.lookup.name == c.column) source = &f;
        if (!source) {
            // A column with no lookup is read directly from the kind's own table.
            select << t + u'.' + core::quoted(c.column);
            continue;
        }
        const Lookup& l = source->lookup;
        select << l.table + u'.' + core::quoted(l.name);
        // For a field IDSOCKET using socket() on table T, this adds "LEFT OUTER JOIN SPCPUSOCKET
        // ON T.IDSOCKET=SPCPUSOCKET.IDSOC" and selects the quoted SOCKET from SPCPUSOCKET.
        joins << u"LEFT OUTER JOIN "_s + l.table + u" ON "_s + t + u'.' + source->column + u'=' + l.table + u'.' +
                     l.key;
    }
    select << u"SPPCID.IDPC"_s << u"STATUS.STATE"_s << t + u".IDSTATUS"_s;
    // The result has no ORDER BY. Its " FROM " followed by the table is the point where LastSeen's
    // listSql inserts the SEEN column.
    kind.listSql = u"SELECT "_s + select.join(u',') + u" FROM "_s + t + u'\n' + joins.join(u'\n');
}

namespace {

// The processor writes its list query and sort orders out in full instead of using columns() and
// sortOrders(), so finish() leaves its query unchanged.
ComponentKind processor() {
    return {
        .code = 1,
        .caption = u"Процессор"_s,
        .listClass = u"TfmSpCPU"_s,
        .editClass = u"TfmEdSpCPU"_s,
        .table = u"SPCPU"_s,
        .keyProcedure = u"PR_GET_IDCPU"_s,
        .archiveCode = 3,
        .tx = db::TxMode::ServerDefault,
        .listSql = u"SELECT SPCPU.ID,IDBG,MODEL,FRC,idpc,STATE,SPCPU.IDSTATUS,SPCPUSocket.Socket FROM SPCPU\n"
                   "LEFT OUTER JOIN SPPCID  ON  spcpu.id_pc=sppcid.id\n"
                   "LEFT OUTER JOIN STATUS on SPCPU.IDSTATUS=IDSTATE\n"
                   "LEFT OUTER JOIN SPCPUSocket on SPCPU.IDSocket=SPCPUSocket.IDSOC"_s,
        .columns = columns({{u"FRC"_s, u"Частота "_s}, {u"SOCKET"_s, u"Подключение"_s}}),
        .sortOrders = {{u"по номеру учета"_s, u"ORDER BY Idbg"_s, u"IDBG"_s},
                       {u"по наименованию модели"_s, u"ORDER BY Model"_s, u"MODEL"_s},
                       {u"по частоте процессора"_s, u"ORDER BY frc"_s, u"FRC"_s},
                       {u"по подключению"_s, u"ORDER BY Socket"_s, u"SOCKET"_s},
                       {u"по номеру ПК"_s, u"ORDER BY idpc"_s, u"IDPC"_s},
                       {u"по состоянию"_s, u"ORDER BY State"_s, u"STATE"_s}},
        .list = standardList(),
        .fields = {number(u"Номер процессора"_s), model(),
                   suggestions(u"FRC"_s, u"Частота процессора"_s, ValueType::Integer,
                               {u"266"_s, u"333"_s, u"433"_s, u"633"_s, u"850"_s, u"950"_s, u"1000"_s, u"1100"_s,
                                u"1200"_s, u"1333"_s, u"1400"_s, u"1700"_s, u"1800"_s, u"2000"_s, u"2400"_s,
                                u"3000"_s}),
                   lookup(u"IDSOCKET"_s, u"Разъём подключения"_s, socket()), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessageWithBlank()),
                     {u"FRC"_s, u"Введите частоту процессора."_s},
                     {u"IDSTATUS"_s, u"Введите состояние процессора."_s},
                     {u"IDSOCKET"_s, u"Введите разъём подключения."_s}},
        .requiredStyle = style(app::mkInformation, attention()),
        .errors = processorErrors(u"Процессор с таким номером уже введен."_s, u"Нельзя изменять номер процессора."_s),
        .edit = standardEdit(),
        .modelInfo = {col(u"MODEL"_s), lit(u" "_s), integer(u"FRC"_s), lit(u"Мгц"_s), lit(u" ["_s), col(u"SOCKET"_s),
                      lit(u"]"_s)},
    };
}

std::vector<ComponentKind> build() {
    std::vector<ComponentKind> kinds;
    kinds.push_back(processor());
    table::addKinds2to14(kinds);
    table::addKinds15to28(kinds);
    // finish() runs only after every kind has been added, so each kind's fields and columns are
    // complete when its query is built.
    for (ComponentKind& k : kinds) table::finish(k);
    return kinds;
}

} // namespace
} // namespace table

const std::vector<ComponentKind>& allKinds() {
    // The table is built once, on the first call, and lives until the program ends, so references
    // and the pointers findKind returns stay valid.
    static const std::vector<ComponentKind> kinds = table::build();
    return kinds;
}

const ComponentKind* findKind(int code) {
    // The search is linear and returns the first kind with the code, or nullptr for an unknown
    // code.
    const auto& kinds = allKinds();
    for (const ComponentKind& k : kinds)
        if (k.code == code) return &k;
    return nullptr;
}

} // namespace catalogue
