// Kinds 15 to 28: their lists run in transactions with the server's default
// parameters; from the flash disk on the editors follow the processor's.

#include "KindTable.h"

#include "app/Messages.h"
#include "app/Services.h"

using namespace Qt::Literals::StringLiterals;

namespace catalogue::table {

namespace {

// Builds the save-error messages for kinds 18 to 24 and 26 by passing processorErrors a
// duplicate-number text and a number-cannot-change text that speak of a device. Internal linkage
// keeps it private to this file.
SaveErrors deviceErrors() {
    return processorErrors(u"Устройство с таким номером уже введен."_s, u"Нельзя изменять номер."_s);
}

// Same shape as deviceErrors, but both texts name the processor. Kinds 16, 17 and 25 use it. Kinds
// 27 and 28 call processorErrors directly with their own duplicate text.
SaveErrors processorWording() {
    return processorErrors(u"Процессор с таким номером уже введен."_s, u"Нельзя изменять номер процессора."_s);
}

// Required check on IDSTATUS with the device wording. It is shared by kinds 18 to 24 and 26. Kinds
// 16, 17 and the network modules pass their own state message instead.
RequiredCheck deviceState() {
    return {u"IDSTATUS"_s, u"Введите состояние устройства."_s};
}

// Kinds 27 and 28: network modules in housings instead of PCs.
ComponentKind networkModule(int code, const QString& caption, const QString& name, const QString& table,
                            const QString& procedure, const QString& boxTable, const Lookup& box) {
    // A module in no housing stores 0, which the statistics count as not in use.
    Field housing = lookup(u"IDBOX"_s, u"Номер  корпуса"_s, box);
    // The flag is set on this local copy before it is placed last in .fields. The Housing block
    // below names the same IDBOX column, so the edit field and the housing bookkeeping refer to
    // one column.
    housing.zeroForNone = true;
    // listSql is assembled from the table and boxTable arguments. For SPSWITCH/SPSWITCHBOX it
    // selects SPSWITCH.ID, IDBG, MODEL and NPORT, the speed and state texts, IDSTATUS,
    // SPSWITCHBOX.IDBGBOX and SPSWITCH.IDBOX. Each join is LEFT OUTER, so a module with no
    // housing, status or speed row still appears, with nulls in those columns. The list and edit
    // class names are the name argument with a fixed prefix: "Switch" gives TfmSpSwitch and
    // TfmEdSpSwitch.
    return {
        .code = code,
        .caption = caption,
        .listClass = u"TfmSp"_s + name,
        .editClass = u"TfmEdSp"_s + name,
        .table = table,
        .keyProcedure = procedure,
        .archiveCode = 0,
        .tx = db::TxMode::ServerDefault,
        .listSql = u"SELECT "_s + table + u".ID,"_s + table + u".IDBG,"_s + table + u".MODEL,"_s + table +
                   u".NPORT,SPNETSPEED.SPEED,STATUS.STATE,"_s + table + u".IDSTATUS,"_s + boxTable + u".IDBGBOX,"_s +
                   table + u".IDBOX FROM "_s + table + u"\nLEFT OUTER JOIN "_s + boxTable + u" ON "_s + table +
                   u".IDBOX="_s + boxTable + u".ID\nLEFT OUTER JOIN STATUS ON "_s + table +
                   u".IDSTATUS=STATUS.IDSTATE\nLEFT OUTER JOIN SPNETSPEED ON "_s + table +
                   u".IDSPEED=SPNETSPEED.IDSPEED"_s,
        .columns = {{u"IDBG"_s, u"Номер "_s},
                    {u"MODEL"_s, u"Модель"_s},
                    {u"NPORT"_s, u"Кол. портов"_s},
                    {u"SPEED"_s, u"Скорость"_s},
                    {u"IDBGBOX"_s, u"Номер корпуса"_s},
                    {u"STATE"_s, u"Состояние"_s}},
        .sortOrders = {sortBy(u"по номеру учета"_s, u"IDBG"_s), sortBy(u"по наименованию модели"_s, u"MODEL"_s),
                       sortBy(u"по количеству портов"_s, u"NPORT"_s), sortBy(u"по скорости"_s, u"SPEED"_s),
                       sortBy(u"по номеру  корпуса"_s, u"IDBGBOX"_s), sortBy(u"по состоянию"_s, u"STATE"_s)},
        .list = {.firstSortOrder = -1,
                 .changeInPcMessage = {},
                 .deleteInPc = DeleteInPc::Allowed,
                 .deleteInPcMessage = {},
                 .deleteFailed = deleteFailed()},
        .fields = {number(u"Номер модуля"_s), model(),
                   suggestions(u"NPORT"_s, u"Количество портов"_s, ValueType::Integer,
                               {u"2"_s, u"4"_s, u"6"_s, u"8"_s, u"10"_s, u"12"_s, u"24"_s}),
                   lookup(u"IDSPEED"_s, u"Скорость передачи данных"_s, netSpeed()), stateField(), housing},
        .required = {numberCheck(),
                     modelCheck(modelMessageWithBlank()),
                     {u"NPORT"_s, u"Введите количество портов."_s},
                     {u"IDSPEED"_s, u"Введите скорость передачи данных."_s},
                     {u"IDSTATUS"_s, u"Введите состояние оборудования."_s}},
        .requiredStyle = style(app::mkInformation, attention()),
        .errors = processorErrors(u"Элимент с таким номером уже введен."_s, u"Нельзя изменять номер процессора."_s),
        .edit = standardEdit(),
        .modelInfo = {},
        .housing = Housing{.column = u"IDBOX"_s,
                           .table = boxTable,
                           .places = u"NMODUL"_s,
                           .full = message(app::mkWarning, attention(), u"В корпусе все модули установленны"_s)},
    };
}

} // namespace

// Appends kinds 15 to 28 in ascending code order to the caller's vector without clearing it, so
// their positions depend on what was already pushed. Every entry here uses the server's default
// transaction mode. Codes 27 and 28 come from networkModule, and the rest are spelled out inline.
void addKinds15to28(std::vector<ComponentKind>& kinds) {
    // Kind 15 keeps the settings of the kinds 2 to 14 group rather than those of the kinds after
    // it. It sets firstSortOrder 1 and uses attention0 for the required style, modelMessage
    // without the blank variant, boardErrors from the other file, and olderEdit with the
    // save-changes text. Like kind 2, it passes sortOrders an extra state caption that ends in a
    // space.
    kinds.push_back({
        .code = 15,
        .caption = u"Кросс плата"_s,
        .listClass = u"TfmSpKross"_s,
        .editClass = u"TfmEdSpKross"_s,
        .table = u"SPKROSS"_s,
        .keyProcedure = u"PR_GET_IDKROSS"_s,
        .archiveCode = 35,
        .tx = db::TxMode::ServerDefault,
        .columns = columns({}),
        .sortOrders = sortOrders({}, u"по состоянию "_s),
        .list = {.firstSortOrder = 1,
                 .changeInPcMessage = {},
                 .deleteInPc = DeleteInPc::Allowed,
                 .deleteInPcMessage = {},
                 .deleteFailed = deleteFailed()},
        .fields = {number(u"Номер платы"_s), model(), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessage()),
                     {u"IDSTATUS"_s, u"Введите данные о состоянии платы."_s}},
        .requiredStyle = style(app::mkInformation, attention0()),
        .errors = boardErrors(),
        .edit = olderEdit(app::message(app::Msg::SaveChanges)),
        .modelInfo = {col(u"MODEL"_s)},
    });

    // Kind 16 is the first kind to use standardList and standardEdit. The slot is a lookup stored
    // in IDSLOT, while the list shows the joined SLOT text. The model line joins model and slot,
    // so model "X" on slot "USB" reads "X [USB]". The state check comes before the slot check.
    kinds.push_back({
        .code = 16,
        .caption = u"Флэш диск"_s,
        .listClass = u"TfmSpFlash"_s,
        .editClass = u"TfmEdSpFlash"_s,
        .table = u"SPFLASH"_s,
        .keyProcedure = u"PR_GET_IDFLASH"_s,
        .archiveCode = 22,
        .tx = db::TxMode::ServerDefault,
        .columns = columns({{u"SLOT"_s, u"Подключение"_s}}),
        .sortOrders = sortOrders({sortBy(u"по подключению"_s, u"SLOT"_s)}),
        .list = standardList(),
        .fields = {number(u"Номер процессора"_s), model(), lookup(u"IDSLOT"_s, u"Разъём подключения"_s, slot()),
                   stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessageWithBlank()),
                     {u"IDSTATUS"_s, u"Введите состояние процессора."_s},
                     {u"IDSLOT"_s, u"Введите разъём подключения."_s}},
        .requiredStyle = style(app::mkInformation, attention()),
        .errors = processorWording(),
        .edit = standardEdit(),
        .modelInfo = {col(u"MODEL"_s), lit(u" ["_s), col(u"SLOT"_s), lit(u"]"_s)},
    });

    // Kind 17 takes its connection type from the placement lookup, the same lookup the modem (kind
    // 13) uses, and stores it in IDTYPEMODEM. The model line is model, speed, then type in
    // brackets, e.g. "M 100 [ext]".
    kinds.push_back({
        .code = 17,
        .caption = u"Медиа конвертор"_s,
        .listClass = u"TfmSpMConvertor"_s,
        .editClass = u"TfmEdSpMConvertor"_s,
        .table = u"SPMCONVERTOR"_s,
        .keyProcedure = u"PR_GET_IDMCONVERTOR"_s,
        .archiveCode = 11,
        .tx = db::TxMode::ServerDefault,
        .columns = columns({{u"SPEED"_s, u"Скорость"_s}, {u"TYPEMODEM"_s, u"Тип"_s}}),
        .sortOrders = sortOrders({sortBy(u"по скорости"_s, u"SPEED"_s), sortBy(u"по типу"_s, u"TYPEMODEM"_s)}),
        .list = standardList(),
        .fields = {number(u"Номер устройства"_s), model(), lookup(u"IDSPEED"_s, u"Скорость"_s, netSpeed()),
                   lookup(u"IDTYPEMODEM"_s, u"Тип подключения"_s, placement()), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessageWithBlank()),
                     {u"IDSPEED"_s, u"Введите скорость передачи данных."_s},
                     {u"IDTYPEMODEM"_s, u"Введите типа подключения."_s},
                     {u"IDSTATUS"_s, u"Введите состояние процессора."_s}},
        .requiredStyle = style(app::mkInformation, attention()),
        .errors = processorWording(),
        .edit = standardEdit(),
        .modelInfo = {col(u"MODEL"_s), lit(u" "_s), col(u"SPEED"_s), lit(u" ["_s), col(u"TYPEMODEM"_s), lit(u"]"_s)},
    });

    // Kind 18 has the same field set and model line as kind 16, but uses the device wording for
    // the state check and the save errors.
    kinds.push_back({
        .code = 18,
        .caption = u"Мульти карта"_s,
        .listClass = u"TfmSpMCard"_s,
        .editClass = u"TfmEdSpMCard"_s,
        .table = u"SPMCARD"_s,
        .keyProcedure = u"PR_GET_IDMCARD"_s,
        .archiveCode = 34,
        .tx = db::TxMode::ServerDefault,
        .columns = columns({{u"SLOT"_s, u"Подключение"_s}}),
        .sortOrders = sortOrders({sortBy(u"по подключению"_s, u"SLOT"_s)}),
        .list = standardList(),
        .fields = {number(u"Номер"_s), model(), lookup(u"IDSLOT"_s, u"Разъём подключения"_s, slot()), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessageWithBlank()),
                     deviceState(),
                     {u"IDSLOT"_s, u"Введите разъём подключения."_s}},
        .requiredStyle = style(app::mkInformation, attention()),
        .errors = deviceErrors(),
        .edit = standardEdit(),
        .modelInfo = {col(u"MODEL"_s), lit(u" ["_s), col(u"SLOT"_s), lit(u"]"_s)},
    });

    // For kind 19, the SCSI speed is typed as a plain integer into SPEED rather than chosen from a
    // lookup. For that reason the model line formats it with integer() instead of col().
    kinds.push_back({
        .code = 19,
        .caption = u"SCSI"_s,
        .listClass = u"TfmSpSCSI"_s,
        .editClass = u"TfmEdSpSCSI"_s,
        .table = u"SPSCSI"_s,
        .keyProcedure = u"PR_GET_IDSCSI"_s,
        .archiveCode = 20,
        .tx = db::TxMode::ServerDefault,
        .columns = columns({{u"SPEED"_s, u"Скорость"_s}}),
        .sortOrders = sortOrders({sortBy(u"по скорости"_s, u"SPEED"_s)}),
        .list = standardList(),
        .fields = {number(u"Номер устройства"_s), model(),
                   text(u"SPEED"_s, u"Скорость передачи данных"_s, ValueType::Integer), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessageWithBlank()),
                     {u"SPEED"_s, u"Введите скорость передачи данных."_s},
                     deviceState()},
        .requiredStyle = style(app::mkInformation, attention()),
        .errors = deviceErrors(),
        .edit = standardEdit(),
        .modelInfo = {col(u"MODEL"_s), lit(u" ["_s), integer(u"SPEED"_s), lit(u"]"_s)},
    });

    // Kind 20 adds no columns, sort orders or fields beyond number, model and state. Its model
    // line is the model alone.
    kinds.push_back({
        .code = 20,
        .caption = u"Zip дисковвод"_s,
        .listClass = u"TfmSpZip"_s,
        .editClass = u"TfmEdSpZip"_s,
        .table = u"SPZIP"_s,
        .keyProcedure = u"PR_GET_IDZIP"_s,
        .archiveCode = 103,
        .tx = db::TxMode::ServerDefault,
        .columns = columns({}),
        .sortOrders = sortOrders({}),
        .list = standardList(),
        .fields = {number(u"Номер устройства"_s), model(), stateField()},
        .required = {numberCheck(), modelCheck(modelMessageWithBlank()), deviceState()},
        .requiredStyle = style(app::mkInformation, attention()),
        .errors = deviceErrors(),
        .edit = standardEdit(),
        .modelInfo = {col(u"MODEL"_s)},
    });

    // Kind 21 stores UPS capacity as an integer in EMKOST. It is shown after the model with a "
    // VA" suffix, so model "B" with 600 reads "B 600 VA".
    kinds.push_back({
        .code = 21,
        .caption = u"UPS"_s,
        .listClass = u"TfmSpUps"_s,
        .editClass = u"TfmEdSpUps"_s,
        .table = u"SPUPS"_s,
        .keyProcedure = u"PR_GET_IDUPS"_s,
        .archiveCode = 104,
        .tx = db::TxMode::ServerDefault,
        .columns = columns({{u"EMKOST"_s, u"Ёмкость (VA)"_s}}),
        .sortOrders = sortOrders({sortBy(u"по ёмкости"_s, u"EMKOST"_s)}),
        .list = standardList(),
        .fields = {number(u"Номер устройства"_s), model(), text(u"EMKOST"_s, u"Емкость ( VA)"_s, ValueType::Integer),
                   stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessageWithBlank()),
                     {u"EMKOST"_s, u"Введите ёмкость в VA."_s},
                     deviceState()},
        .requiredStyle = style(app::mkInformation, attention()),
        .errors = deviceErrors(),
        .edit = standardEdit(),
        .modelInfo = {col(u"MODEL"_s), lit(u" "_s), integer(u"EMKOST"_s), lit(u" VA"_s)},
    });

    // Kind 22 stores speaker power as a decimal, which the list column and the model line both
    // format with two decimals. "Вт." follows the number with no blank, so power 5 gives "Model
    // 5.00Вт. [type]", the separator depending on decimal2. TYPES is free text.
    kinds.push_back({
        .code = 22,
        .caption = u"Звуковые колонки"_s,
        .listClass = u"TfmSpSpeaker"_s,
        .editClass = u"TfmEdSpSpeaker"_s,
        .table = u"SPSPEAKER"_s,
        .keyProcedure = u"PR_GET_IDSPEAKER"_s,
        .archiveCode = 105,
        .tx = db::TxMode::ServerDefault,
        .columns = columns(
            {{.column = u"POWER"_s, .title = u"Мощность"_s, .format = ColumnFormat::Decimal2}, {u"TYPES"_s, u"Тип"_s}}),
        .sortOrders = sortOrders({sortBy(u"по мощности"_s, u"POWER"_s), sortBy(u"по типу"_s, u"TYPES"_s)}),
        .list = standardList(),
        .fields = {number(u"Номер устройства"_s), model(), text(u"POWER"_s, u"Мощность"_s, ValueType::Decimal),
                   text(u"TYPES"_s, u"Тип"_s), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessageWithBlank()),
                     {u"POWER"_s, u"Введите мощность колонок."_s},
                     {u"TYPES"_s, u"Введите тип колонок (Пример: Активные или Пассивные) ."_s},
                     deviceState()},
        .requiredStyle = style(app::mkInformation, attention()),
        .errors = deviceErrors(),
        .edit = standardEdit(),
        .modelInfo = {col(u"MODEL"_s), lit(u" "_s), decimal2(u"POWER"_s), lit(u"Вт."_s), lit(u" ["_s), col(u"TYPES"_s),
                      lit(u"]"_s)},
    });

    // Kind 23 has the same minimal layout as kind 20: number, model and state only.
    kinds.push_back({
        .code = 23,
        .caption = u"Магнито оптика"_s,
        .listClass = u"TfmSpMGOptic"_s,
        .editClass = u"TfmEdSpMGOptic"_s,
        .table = u"SPMGOPTIC"_s,
        .keyProcedure = u"PR_GET_IDMGOPTIC"_s,
        .archiveCode = 106,
        .tx = db::TxMode::ServerDefault,
        .columns = columns({}),
        .sortOrders = sortOrders({}),
        .list = standardList(),
        .fields = {number(u"Номер устройства"_s), model(), stateField()},
        .required = {numberCheck(), modelCheck(modelMessageWithBlank()), deviceState()},
        .requiredStyle = style(app::mkInformation, attention()),
        .errors = deviceErrors(),
        .edit = standardEdit(),
        .modelInfo = {col(u"MODEL"_s)},
    });

    // In kind 24, the print type is chosen from the printerType lookup into IDTYPEPR. The state
    // check precedes the print-type check, as in kind 18.
    kinds.push_back({
        .code = 24,
        .caption = u"Принтер"_s,
        .listClass = u"TfmSpPrinter"_s,
        .editClass = u"TfmEdSpPrinter"_s,
        .table = u"SPPRINTER"_s,
        .keyProcedure = u"PR_GET_IDPRINTER"_s,
        .archiveCode = 107,
        .tx = db::TxMode::ServerDefault,
        .columns = columns({{u"TYPEPR"_s, u"Тип печати"_s}}),
        .sortOrders = sortOrders({sortBy(u"по типу печати"_s, u"TYPEPR"_s)}),
        .list = standardList(),
        .fields = {number(u"Номер"_s), model(), lookup(u"IDTYPEPR"_s, u"Тип печати"_s, printerType()), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessageWithBlank()),
                     deviceState(),
                     {u"IDTYPEPR"_s, u"Введите тип печати."_s}},
        .requiredStyle = style(app::mkInformation, attention()),
        .errors = deviceErrors(),
        .edit = standardEdit(),
        .modelInfo = {col(u"MODEL"_s), lit(u" ["_s), col(u"TYPEPR"_s), lit(u"]"_s)},
    });

    // Kind 25 gives two lookups, type and port, shown in the model line as "[type,port]" with no
    // blank after the comma. The class and procedure names are used exactly as written here.
    kinds.push_back({
        .code = 25,
        .caption = u"Сканер"_s,
        .listClass = u"TfmSpscaner"_s,
        .editClass = u"TfmEdSpScaner"_s,
        .table = u"SPSCANER"_s,
        .keyProcedure = u"PR_GET_IDTYPESCANER"_s,
        .archiveCode = 108,
        .tx = db::TxMode::ServerDefault,
        .columns = columns({{u"TYPESC"_s, u"Тип"_s}, {u"PORTS"_s, u"Подключение"_s}}),
        .sortOrders = sortOrders({sortBy(u"по типу"_s, u"TYPESC"_s), sortBy(u"по подключению"_s, u"PORTS"_s)}),
        .list = standardList(),
        .fields = {number(u"Номер процессора"_s), model(), lookup(u"IDTYPESC"_s, u"Тип"_s, scannerType()),
                   lookup(u"IDPORTS"_s, u"Порт подключения"_s, port()), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessageWithBlank()),
                     {u"IDTYPESC"_s, u"Введите тип устройства."_s},
                     {u"IDPORTS"_s, u"Введите port подключения."_s},
                     deviceState()},
        .requiredStyle = style(app::mkInformation, attention()),
        .errors = processorWording(),
        .edit = standardEdit(),
        .modelInfo = {col(u"MODEL"_s), lit(u" ["_s), col(u"TYPESC"_s), lit(u","_s), col(u"PORTS"_s), lit(u"]"_s)},
    });

    // Kind 26's port count is a free integer field. The network modules instead offer a suggestion
    // list for NPORT. The model line reads, for example, "Model Портов:4[ISA]".
    kinds.push_back({
        .code = 26,
        .caption = u"Плата Com портов"_s,
        .listClass = u"TfmSpComPort"_s,
        .editClass = u"TfmEdSpComPort"_s,
        .table = u"SPCOMPORT"_s,
        .keyProcedure = u"PR_GET_IDCOMPORT"_s,
        .archiveCode = 36,
        .tx = db::TxMode::ServerDefault,
        .columns = columns({{u"NPORT"_s, u"Портов"_s}, {u"SLOT"_s, u"Слот"_s}}),
        .sortOrders =
            sortOrders({sortBy(u"по количетсву портов"_s, u"NPORT"_s), sortBy(u"по слоту подключения"_s, u"SLOT"_s)}),
        .list = standardList(),
        .fields = {number(u"Номер устройства"_s), model(), text(u"NPORT"_s, u"Количество портов"_s, ValueType::Integer),
                   lookup(u"IDSLOT"_s, u"Слот подключения"_s, slot()), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessageWithBlank()),
                     {u"NPORT"_s, u"Введите количество портов."_s},
                     {u"IDSLOT"_s, u"Введите слот подключения."_s},
                     deviceState()},
        .requiredStyle = style(app::mkInformation, attention()),
        .errors = deviceErrors(),
        .edit = standardEdit(),
        // No blank before the opening bracket of the slot.
        .modelInfo = {col(u"MODEL"_s), lit(u" Портов:"_s), integer(u"NPORT"_s), lit(u"["_s), col(u"SLOT"_s),
                      lit(u"]"_s)},
    });

    // Kind 27 stores switches in SPSWITCH, places them in housings listed in SPSWITCHBOX, and
    // resolves housing numbers through switchBox().
    kinds.push_back(networkModule(27, u"Концентратор"_s, u"Switch"_s, u"SPSWITCH"_s, u"PR_GET_IDSPSWITCH"_s,
                                  u"SPSWITCHBOX"_s, switchBox()));
    // Kind 28 is built the same way from SPNMCONVERTOR and SPNMCONVERTORBOX. Its key procedure
    // name is passed exactly as written.
    kinds.push_back(networkModule(28, u"Медиаконвертор (внешний)"_s, u"NMConvertor"_s, u"SPNMCONVERTOR"_s,
                                  u"PR_GET_IDSPNMCONVERTORBOX"_s, u"SPNMCONVERTORBOX"_s, convertorBox()));
}

} // namespace catalogue::table
