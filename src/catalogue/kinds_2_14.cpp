// Kinds 2 to 14: their lists run in "concurrency nowait" transactions and
// their editors keep the older captions and message styles.

#include "KindTable.h"

#include "app/Messages.h"
#include "app/Services.h"

using namespace Qt::Literals::StringLiterals;

namespace catalogue::table {

// Builds the save-error set of the older kinds. The duplicate and foreign-key messages are used
// exactly as given. The other and noErrorObject messages are both errors that carry otherCaption
// and the shared save-error text, which is fetched once. It has external linkage, so the other
// kind file can reach it through boardErrors.
SaveErrors olderErrors(const app::Message& duplicate, const app::Message& foreignKey, const QString& otherCaption) {
    const QString text = app::message(app::Msg::SaveError);
    return {.duplicate = duplicate,
            .foreignKey = foreignKey,
            .other = {app::mkError, otherCaption, text},
            .noErrorObject = app::Message{app::mkError, otherCaption, text}};
}

// Serves the board kinds 2 and 15. It starts from olderErrors with warning-level duplicate and
// foreign-key texts and error() as the other caption. It then replaces only noErrorObject's
// caption with attention(), so the two fallback messages end up with different captions.
SaveErrors boardErrors() {
    SaveErrors e = olderErrors(message(app::mkWarning, attention(), u"Плата с таким номером уже введен."_s),
                               message(app::mkWarning, attention(), u"Нельзя изменять номер платы."_s), error());
    // olderErrors always fills noErrorObject, so this dereference always has a value to change.
    e.noErrorObject->caption = attention();
    return e;
}

namespace {

// Suggested memory sizes, shared by the SIZEMEM fields of kinds 4 and 5. Kind 4's caption labels
// them in Mb.
const QStringList memorySizes{u"8"_s, u"16"_s, u"32"_s, u"64"_s, u"128"_s, u"256"_s, u"512"_s};

// Takes the list behaviour by value and returns it with changeInPcMessage emptied. That is the
// same empty value kinds 3 and 15 set directly. Kinds 6, 7 and 11 use it.
ListBehaviour inPcChangeAllowed(ListBehaviour list) {
    list.changeInPcMessage.clear();
    return list;
}

} // namespace

// Appends kinds 2 to 14 in ascending code order without clearing the vector. Every kind here uses
// ConcurrencyNoWait transactions and the olderEdit family. Only kind 14 changes olderEdit's
// result.
void addKinds2to14(std::vector<ComponentKind>& kinds) {
    // Fetched once and used only by kind 2, for both its in-PC change message and its in-PC delete
    // message.
    const QString inPc = app::message(app::Msg::ComponentInPc);

    // Kind 2 is the only kind here to set a delete-in-PC mode of BeforeConfirmation and to fill
    // both in-PC messages. Only the chip has a sort order, although power is also a column. The
    // model line reads, for example, "M Чип:X Питание:AT".
    kinds.push_back({
        .code = 2,
        .caption = u"Материнская плата"_s,
        .listClass = u"TfmSpMb"_s,
        .editClass = u"TfmEdSpMb"_s,
        .table = u"SPMB"_s,
        .keyProcedure = u"PR_GET_IDMB"_s,
        .archiveCode = 2,
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = columns({{u"MBCHIP"_s, u"Чип"_s}, {u"MBPOWER"_s, u"Питание"_s}}),
        .sortOrders = sortOrders({sortBy(u"по чипу платы"_s, u"MBCHIP"_s)}, u"по состоянию "_s),
        .list = {.firstSortOrder = -1,
                 .changeInPcMessage = inPc,
                 .deleteInPc = DeleteInPc::BeforeConfirmation,
                 .deleteInPcMessage = inPc,
                 .deleteFailed = deleteFailed()},
        .fields = {number(u"Номер платы"_s), model(), lookup(u"IDCHIP"_s, u"Чип"_s, chip()),
                   lookup(u"IDPOWER"_s, u"Питание платы"_s, power()), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessage()),
                     {u"IDCHIP"_s, u"Введите данные чипа материнской платы."_s},
                     {u"IDSTATUS"_s, u"Введите данные о состоянии платы."_s}},
        .requiredStyle = style(app::mkInformation, attention0()),
        .errors = boardErrors(),
        .edit = olderEdit(app::message(app::Msg::SaveChanges)),
        .modelInfo = {col(u"MODEL"_s), lit(u" Чип:"_s), col(u"MBCHIP"_s), lit(u" Питание:"_s), col(u"MBPOWER"_s)},
    });

    // Kind 3 sets firstSortOrder 0 and builds the delete failure from errorMark(). Unlike the
    // other kinds in this function, its duplicate and foreign-key texts are information-level
    // messages with attention0 captions.
    kinds.push_back({
        .code = 3,
        .caption = u"Дисковвод"_s,
        .listClass = u"TfmSpGDisk"_s,
        .editClass = u"TfmEdSpGDisk"_s,
        .table = u"SPGDISK"_s,
        .keyProcedure = u"PR_GET_IDGDISK"_s,
        .archiveCode = 6,
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = columns({}),
        .sortOrders = sortOrders({}),
        .list = {.firstSortOrder = 0,
                 .changeInPcMessage = {},
                 .deleteInPc = DeleteInPc::Allowed,
                 .deleteInPcMessage = {},
                 .deleteFailed = deleteFailed(errorMark())},
        .fields = {number(u"Номер"_s), model(), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessage()),
                     {u"IDSTATUS"_s, u"Введите данные о состоянии дисковвода."_s}},
        .requiredStyle = style(app::mkInformation, attention0()),
        .errors = olderErrors(message(app::mkInformation, attention0(), u"Дсковвод с таким номером уже введен."_s),
                              message(app::mkInformation, attention0(), u"Нельзя изменять номер ."_s), errorMark()),
        .edit = olderEdit(saveRecordQuestion()),
        .modelInfo = {col(u"MODEL"_s)},
    });

    // Kind 4 has three extra columns, each with its own sort order. The list behaviour is built by
    // a lambda invoked on the spot, so the change is made once, while the initializer is
    // evaluated.
    kinds.push_back({
        .code = 4,
        .caption = u"Видео карта"_s,
        .listClass = u"TfmSpVideo"_s,
        .editClass = u"TfmEdSpVideo"_s,
        .table = u"SPVIDEO"_s,
        .keyProcedure = u"PR_GET_IDVIDEO"_s,
        .archiveCode = 13,
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns =
            columns({{u"SIZEMEM"_s, u"Разм. пам."_s}, {u"MEMTYPE"_s, u"Тип пам."_s}, {u"SLOT"_s, u"Слот подключ."_s}}),
        .sortOrders = sortOrders({sortBy(u"по размеру оперативной памяти "_s, u"SIZEMEM"_s),
                                  sortBy(u"по типу оперативной памяти"_s, u"MEMTYPE"_s),
                                  sortBy(u"по разъёму подключения"_s, u"SLOT"_s)}),
        .list =
            [] {
                ListBehaviour l = standardList();
                // Replaces only the delete-failure message of standardList, passing attention()
                // and the delete-error text. Every other list setting stays standard.
                l.deleteFailed = deleteFailed(attention(), app::message(app::Msg::DeleteError));
                return l;
            }(),
        .fields = {number(u"Номер"_s), model(),
                   suggestions(u"SIZEMEM"_s, u"Размер ОП (Mb)"_s, ValueType::Integer, memorySizes),
                   lookup(u"IDTYPEMEM"_s, u"Тип оперативной  памяти"_s, memoryType()),
                   lookup(u"IDSLOT"_s, u"Слот подключения"_s, slot()), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessage()),
                     {u"SIZEMEM"_s, u"Введите размер памяти."_s},
                     {u"IDTYPEMEM"_s, u"Введите тип памяти."_s},
                     {u"IDSLOT"_s, u"Введите слот подключения карты."_s},
                     {u"IDSTATUS"_s, u"Введите данные о состоянии карты."_s}},
        .requiredStyle = style(app::mkWarning, attention0()),
        .errors = olderErrors(message(app::mkError, attention(), u"Карта с таким номером уже введена."_s),
                              message(app::mkError, attention(), u"Нельзя изменять номер ."_s), error()),
        .edit = olderEdit(saveRecordQuestion()),
        .modelInfo = {col(u"MODEL"_s), lit(u" "_s), col(u"MEMTYPE"_s), lit(u" ["_s), col(u"SLOT"_s), lit(u"]"_s)},
    });

    // Kind 5 differs from kind 4 in its frequency lookup and in a warning-level required style
    // with the attention caption.
    kinds.push_back({
        .code = 5,
        .caption = u"Оперативная память"_s,
        .listClass = u"TfmSpMemory"_s,
        .editClass = u"TfmEdSpMemory"_s,
        .table = u"SPMEMORY"_s,
        .keyProcedure = u"PR_GET_IDMEMORY"_s,
        .archiveCode = 4,
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = columns({{u"SIZEMEM"_s, u"Размер (Mb)"_s}, {u"MEMTYPE"_s, u"Тип"_s}, {u"MEMFRC"_s, u"Частота"_s}}),
        .sortOrders = sortOrders({sortBy(u"по размеру памяти"_s, u"SIZEMEM"_s), sortBy(u"по типу"_s, u"MEMTYPE"_s),
                                  sortBy(u"по частоте"_s, u"MEMFRC"_s)}),
        .list =
            [] {
                ListBehaviour l = standardList();
                // Same override as kind 4, but with an empty first argument where kind 4 passes
                // attention().
                l.deleteFailed = deleteFailed({}, app::message(app::Msg::DeleteError));
                return l;
            }(),
        .fields = {number(u"Номер"_s), model(),
                   suggestions(u"SIZEMEM"_s, u"Размер ОП"_s, ValueType::Integer, memorySizes),
                   lookup(u"IDTYPEMEM"_s, u"Тип"_s, memoryType()),
                   lookup(u"IDFRCMEM"_s, u"Частота"_s, memoryFrequency()), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessage()),
                     {u"SIZEMEM"_s, u"Введите размер оперативной пямяти."_s},
                     {u"IDTYPEMEM"_s, u"Введите тип оперативной пямяти."_s},
                     {u"IDFRCMEM"_s, u"Введите частоту оперативной пямяти."_s},
                     {u"IDSTATUS"_s, u"Введите данные о состоянии памяти."_s}},
        .requiredStyle = style(app::mkWarning, attention()),
        .errors = olderErrors(message(app::mkError, attention0(), u"ОП с таким номером уже введена."_s),
                              message(app::mkError, attention0(), u"Нельзя изменять номер ОП."_s), error()),
        .edit = olderEdit(saveRecordQuestion()),
        .modelInfo = {col(u"MODEL"_s), lit(u" "_s), col(u"MEMTYPE"_s), lit(u" ["_s), col(u"MEMFRC"_s), lit(u"]"_s)},
    });

    // Kind 6 suggests common diagonals but, as an integer field, still takes a typed value. The
    // model line reads, for example, "M [Диагональ:17]". The table name keeps its mixed case.
    kinds.push_back({
        .code = 6,
        .caption = u"Монитор"_s,
        .listClass = u"TfmSpMonitor"_s,
        .editClass = u"TfmEdSpMonitor"_s,
        .table = u"SPMonitor"_s,
        .keyProcedure = u"PR_GET_IDMONITOR"_s,
        .archiveCode = 100,
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = columns({{u"DGNL"_s, u"Диагональ"_s}}),
        .sortOrders = sortOrders({sortBy(u"по диагонали "_s, u"DGNL"_s)}),
        .list =
            [] {
                // Empties the in-PC change message first, then overrides the delete failure. This
                // order matters, because both changes work on the same copy.
                ListBehaviour l = inPcChangeAllowed(standardList());
                l.deleteFailed = deleteFailed({}, app::message(app::Msg::DeleteError));
                return l;
            }(),
        .fields = {number(u"Номер"_s), model(),
                   suggestions(u"DGNL"_s, u"Диагональ"_s, ValueType::Integer,
                               {u"14"_s, u"15"_s, u"17"_s, u"19"_s, u"21"_s, u"22"_s, u"24"_s, u"27"_s, u"29"_s}),
                   stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessage()),
                     {u"DGNL"_s, u"Введите размер диагонали монитора."_s},
                     {u"IDSTATUS"_s, u"Введите данные о состоянии монитора."_s}},
        .requiredStyle = style(app::mkWarning, attention()),
        .errors = olderErrors(message(app::mkWarning, attention(), u"Монитор с таким номером уже введен."_s),
                              message(app::mkWarning, attention(), u"Нельзя изменять номер монитора."_s), error()),
        .edit = olderEdit(saveRecordQuestion()),
        .modelInfo = {col(u"MODEL"_s), lit(u" [Диагональ:"_s), integer(u"DGNL"_s), lit(u"]"_s)},
    });

    // Kind 7's size suggestions are written with a comma as the decimal separator, e.g. "1,33",
    // for a Decimal field. modelInfo and modelInfoDeletion differ only in formatting SIZEH:
    // decimal2 versus general.
    kinds.push_back({
        .code = 7,
        .caption = u"Жесткий диск"_s,
        .listClass = u"TfmSpHDisk"_s,
        .editClass = u"TfmEdSpHDisk"_s,
        .table = u"SPHDISK"_s,
        .keyProcedure = u"PR_GET_IDHDISK"_s,
        .archiveCode = 5,
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = columns({{.column = u"SIZEH"_s, .title = u"Размер инф."_s, .format = ColumnFormat::Decimal2},
                            {u"INTERF"_s, u"Интерфейс"_s}}),
        .sortOrders = sortOrders(
            {sortBy(u"по размеру информации "_s, u"SIZEH"_s), sortBy(u"по интерфейсу подключения"_s, u"INTERF"_s)}),
        .list =
            [] {
                // Same pattern as kind 6. Here the delete failure is built from the save-error
                // text.
                ListBehaviour l = inPcChangeAllowed(standardList());
                l.deleteFailed = deleteFailed({}, app::message(app::Msg::SaveError));
                return l;
            }(),
        .fields = {number(u"Номер"_s), model(),
                   suggestions(u"SIZEH"_s, u"Размер  инф.  (Gb)"_s, ValueType::Decimal,
                               {u"1,2"_s, u"1,33"_s, u"1,6"_s, u"2"_s, u"3,2"_s, u"6,3"_s, u"10,2"_s, u"15"_s, u"20"_s,
                                u"30"_s, u"40"_s, u"60"_s, u"80"_s, u"120"_s}),
                   lookup(u"IDINTERFHDD"_s, u"Интерфейс подключения"_s, hddInterface()), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessage()),
                     {u"SIZEH"_s, u"Введите размер жесткого диска."_s},
                     {u"IDINTERFHDD"_s, u"Введите тип интерфейса."_s},
                     {u"IDSTATUS"_s, u"Введите данные о состоянии диска."_s}},
        .requiredStyle = style(app::mkWarning, attention()),
        .errors = olderErrors(message(app::mkWarning, attention(), u"HDD с таким номером уже введена."_s),
                              message(app::mkWarning, attention(), u"Нельзя изменять номер ОП."_s), error()),
        .edit = olderEdit(saveRecordQuestion()),
        .modelInfo = {col(u"MODEL"_s), lit(u" "_s), decimal2(u"SIZEH"_s), lit(u"Gb"_s), lit(u" ["_s), col(u"INTERF"_s),
                      lit(u"]"_s)},
        .modelInfoDeletion = {col(u"MODEL"_s), lit(u" "_s), general(u"SIZEH"_s), lit(u"Gb"_s), lit(u" ["_s),
                              col(u"INTERF"_s), lit(u"]"_s)},
    });

    // Kind 8 has three lookups: speed, slot and cable connector. Its two model lines differ only
    // in the blank before "Мб/с", e.g. "M 100 Мб/с RJ45 [PCI]" against "M 100Мб/с RJ45 [PCI]".
    kinds.push_back({
        .code = 8,
        .caption = u"Сетевая карта"_s,
        .listClass = u"TfmSpNet"_s,
        .editClass = u"TfmEdSpNet"_s,
        .table = u"SPNET"_s,
        .keyProcedure = u"PR_GET_IDNET"_s,
        .archiveCode = 12,
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = columns({{u"SPEED"_s, u"Скор.(Мб)"_s}, {u"SLOT"_s, u"Слот"_s}, {u"CONNECT"_s, u"Подкл."_s}}),
        .sortOrders = sortOrders({sortBy(u"по скорости"_s, u"SPEED"_s), sortBy(u"по слоту"_s, u"SLOT"_s),
                                  sortBy(u"по подключению"_s, u"CONNECT"_s)}),
        .list = standardList(),
        .fields = {number(u"Номер"_s), model(), lookup(u"IDSPEED"_s, u"Скорость передачи данных"_s, netSpeed()),
                   lookup(u"IDSLOT"_s, u"Слот подключения"_s, slot()),
                   lookup(u"IDCONNECT"_s, u"Подключение кабеля"_s, netConnector()), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessage()),
                     {u"IDSPEED"_s, u"Введите размер памяти."_s},
                     {u"IDSLOT"_s, u"Введите слот подкключения."_s},
                     {u"IDCONNECT"_s, u"Введите данные по подключению кабеля ."_s},
                     {u"IDSTATUS"_s, u"Введите данные о состоянии карты."_s}},
        .requiredStyle = style(app::mkWarning, attention0()),
        .errors = olderErrors(message(app::mkWarning, attention(), u"Карта с таким номером уже введена."_s),
                              message(app::mkWarning, attention0(), u"Нельзя изменять номер ."_s), errorMark()),
        .edit = olderEdit(saveRecordQuestion()),
        .modelInfo = {col(u"MODEL"_s), lit(u" "_s), col(u"SPEED"_s), lit(u" Мб/с"_s), lit(u" "_s), col(u"CONNECT"_s),
                      lit(u" ["_s), col(u"SLOT"_s), lit(u"]"_s)},
        .modelInfoDeletion = {col(u"MODEL"_s), lit(u" "_s), col(u"SPEED"_s), lit(u"Мб/с"_s), lit(u" "_s),
                              col(u"CONNECT"_s), lit(u" ["_s), col(u"SLOT"_s), lit(u"]"_s)},
    });

    // Kind 9 has a slot lookup only. Its model line is the model with the slot in brackets.
    kinds.push_back({
        .code = 9,
        .caption = u"Звуковая  карта"_s,
        .listClass = u"TfmSpSound"_s,
        .editClass = u"TfmEdSpSound"_s,
        .table = u"SPSOUND"_s,
        .keyProcedure = u"PR_GET_IDSOUND"_s,
        .archiveCode = 18,
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = columns({{u"SLOT"_s, u"Слот"_s}}),
        .sortOrders = sortOrders({sortBy(u"по слоту подключения"_s, u"SLOT"_s)}),
        .list = standardList(),
        .fields = {number(u"Номер"_s), model(), lookup(u"IDSLOT"_s, u"Слот подключения"_s, slot()), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessage()),
                     {u"IDSLOT"_s, u"Введите слот подключения."_s},
                     {u"IDSTATUS"_s, u"Введите данные о состоянии карты."_s}},
        .requiredStyle = style(app::mkWarning, attention()),
        .errors = olderErrors(message(app::mkWarning, attention0(), u"Карта с таким номером уже введена."_s),
                              message(app::mkWarning, attention0(), u"Нельзя изменять номер ."_s), errorMark()),
        .edit = olderEdit(saveRecordQuestion()),
        .modelInfo = {col(u"MODEL"_s), lit(u" ["_s), col(u"SLOT"_s), lit(u"]"_s)},
    });

    // Kind 10's model line shows speed as an integer followed by "x". Speed 52 and type "CD-RW"
    // give "M 52x [CD-RW]".
    kinds.push_back({
        .code = 10,
        .caption = u"CD привод"_s,
        .listClass = u"TfmSpCD"_s,
        .editClass = u"TfmEdSpCD"_s,
        .table = u"SPCD"_s,
        .keyProcedure = u"PR_GET_IDCD"_s,
        .archiveCode = 15,
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = columns({{u"SPEED"_s, u"Скорость"_s}, {u"TYPES"_s, u"Тип"_s}}),
        .sortOrders = sortOrders({sortBy(u"по скорости привода"_s, u"SPEED"_s), sortBy(u"по типу"_s, u"TYPES"_s)}),
        .list = standardList(),
        .fields = {number(u"Номер привода"_s), model(), text(u"SPEED"_s, u"Скорость привода"_s, ValueType::Integer),
                   lookup(u"IDTYPES"_s, u"Тип привода"_s, cdType()), stateField()},
        // Speed and state may stay empty.
        .required = {numberCheck(), modelCheck(modelMessage()), {u"IDTYPES"_s, u"Введите тип привода."_s}},
        .requiredStyle = style(app::mkWarning, attention()),
        // "C" of the duplicate message is a Latin letter.
        .errors = olderErrors(message(app::mkWarning, attention(), u"C таким номером уже введен."_s),
                              message(app::mkWarning, attention(), u"Нельзя изменять номер ."_s), errorMark()),
        .edit = olderEdit(saveRecordQuestion()),
        .modelInfo = {col(u"MODEL"_s), lit(u" "_s), integer(u"SPEED"_s), lit(u"x"_s), lit(u" ["_s), col(u"TYPES"_s),
                      lit(u"]"_s)},
    });

    // Kinds 11 and 13 pass columns a second caption. There is no sort order for scrolling,
    // although it is a column. The model line reads, for example, "M 3 Кн. 1 Скрол. [PS/2]".
    kinds.push_back({
        .code = 11,
        .caption = u"Мышь"_s,
        .listClass = u"TfmSpMouse"_s,
        .editClass = u"TfmEdSpMouse"_s,
        .table = u"SPMouse"_s,
        .keyProcedure = u"PR_GET_IDMOUSE"_s,
        .archiveCode = 102,
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = columns({{u"BUTTON"_s, u"Кол. кнопок"_s}, {u"SCROL"_s, u"Скроллинг"_s}, {u"PORTS"_s, u"Подкл."_s}},
                           u"Номер  ПК"_s),
        .sortOrders =
            sortOrders({sortBy(u"по количеству кнопок "_s, u"BUTTON"_s), sortBy(u"по подключению"_s, u"PORTS"_s)}),
        .list =
            [] {
                // Combines both list overrides: the in-PC change message is emptied, and the
                // delete failure is built from errorMark().
                ListBehaviour l = inPcChangeAllowed(standardList());
                l.deleteFailed = deleteFailed(errorMark());
                return l;
            }(),
        .fields = {number(u"Номер"_s), model(),
                   suggestions(u"BUTTON"_s, u"Количество кнопок"_s, ValueType::Integer, {u"2"_s, u"3"_s}),
                   suggestions(u"SCROL"_s, u"Скроллинг"_s, ValueType::Integer, {u"0"_s, u"1"_s, u"2"_s}),
                   lookup(u"IDPORTS"_s, u"Подключение"_s, port()), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessage()),
                     {u"BUTTON"_s, u"Введите количество кнопок."_s},
                     {u"SCROL"_s, u"Введите количество кнопок."_s},
                     {u"IDPORTS"_s, u"Введите подключение."_s},
                     {u"IDSTATUS"_s, u"Введите состояние модема."_s}},
        .requiredStyle = style(app::mkWarning, attention()),
        .errors = olderErrors(message(app::mkWarning, attention(), u"Модем с таким номером уже введен."_s),
                              message(app::mkWarning, attention(), u"Нельзя изменять номер модема."_s), error()),
        .edit = olderEdit(saveRecordQuestion()),
        .modelInfo = {col(u"MODEL"_s), lit(u" "_s), integer(u"BUTTON"_s), lit(u" Кн."_s), lit(u" "_s),
                      integer(u"SCROL"_s), lit(u" Скрол."_s), lit(u" ["_s), col(u"PORTS"_s), lit(u"]"_s)},
    });

    // Kind 12 suggests key counts from 101 to 106 and takes the connection from the port lookup,
    // as the mouse does. The model line reads, for example, "M 104 Кн. [USB]".
    kinds.push_back({
        .code = 12,
        .caption = u"Клавиатура"_s,
        .listClass = u"TfmSpKeyb"_s,
        .editClass = u"TfmEdSpKeyb"_s,
        .table = u"SPKEYB"_s,
        .keyProcedure = u"PR_GET_IDKEYB"_s,
        .archiveCode = 101,
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = columns({{u"KEYS"_s, u"Кол.кнопок"_s}, {u"PORTS"_s, u"Подкл."_s}}),
        .sortOrders =
            sortOrders({sortBy(u"по количеству кнопок "_s, u"KEYS"_s), sortBy(u"по подключению"_s, u"PORTS"_s)}),
        .list = standardList(),
        .fields = {number(u"Номер"_s), model(),
                   suggestions(u"KEYS"_s, u"Количество кнопок"_s, ValueType::Integer,
                               {u"101"_s, u"102"_s, u"103"_s, u"104"_s, u"105"_s, u"106"_s}),
                   lookup(u"IDPORTS"_s, u"Подключение"_s, port()), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessage()),
                     {u"KEYS"_s, u"Введите количество кнопок."_s},
                     {u"IDPORTS"_s, u"Введите данные о подключении."_s},
                     {u"IDSTATUS"_s, u"Введите данные о состоянии клавиатуры."_s}},
        .requiredStyle = style(app::mkWarning, attention()),
        .errors =
            olderErrors(message(app::mkWarning, attention(), u"Клавиатура с таким номером уже введена."_s),
                        message(app::mkWarning, attention0(), u"Нельзя изменять номерклавиатуры."_s), errorMark()),
        .edit = olderEdit(saveRecordQuestion()),
        .modelInfo = {col(u"MODEL"_s), lit(u" "_s), integer(u"KEYS"_s), lit(u" Кн."_s), lit(u" ["_s), col(u"PORTS"_s),
                      lit(u"]"_s)},
    });

    // Kind 13 takes its placement from the same lookup kind 17 uses. The speed is an integer shown
    // with " Кб." and is not required.
    kinds.push_back({
        .code = 13,
        .caption = u"Модем"_s,
        .listClass = u"TfmSpModem"_s,
        .editClass = u"TfmEdSpModem"_s,
        .table = u"SPModem"_s,
        .keyProcedure = u"PR_GET_IDMODEM"_s,
        .archiveCode = 16,
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = columns({{u"SPEED"_s, u"Скорость"_s}, {u"TYPEMODEM"_s, u"Тип"_s}}, u"Номер  ПК"_s),
        .sortOrders =
            sortOrders({sortBy(u"по скорости "_s, u"SPEED"_s), sortBy(u"по типу подключения"_s, u"TYPEMODEM"_s)}),
        .list =
            [] {
                // Only the delete failure changes. Unlike kind 11, the in-PC change message of
                // standardList is kept.
                ListBehaviour l = standardList();
                l.deleteFailed = deleteFailed(errorMark());
                return l;
            }(),
        .fields = {number(u"Номер"_s), model(), text(u"SPEED"_s, u"Скорость (kbd)"_s, ValueType::Integer),
                   lookup(u"IDTYPEMODEM"_s, u"Вид размещения"_s, placement()), stateField()},
        // The speed may stay empty.
        .required = {numberCheck(),
                     modelCheck(modelMessage()),
                     {u"IDTYPEMODEM"_s, u"Введите тип модема."_s},
                     {u"IDSTATUS"_s, u"Введите состояние модема."_s}},
        .requiredStyle = style(app::mkWarning, attention()),
        .errors = olderErrors(message(app::mkWarning, attention0(), u"Модем с таким номером уже введен."_s),
                              message(app::mkWarning, attention0(), u"Нельзя изменять номер модема."_s), errorMark()),
        .edit = olderEdit(saveRecordQuestion()),
        .modelInfo = {col(u"MODEL"_s), lit(u" "_s), integer(u"SPEED"_s), lit(u" Кб."_s), lit(u" ["_s),
                      col(u"TYPEMODEM"_s), lit(u"]"_s)},
    });

    // Kind 14's single sort order is written out as caption, explicit ORDER BY clause and column
    // instead of through sortBy, so rows sort by power and then voltage. Unlike the other kinds,
    // its sortOrders call gets no extra caption.
    kinds.push_back({
        .code = 14,
        .caption = u"Корпус ПК"_s,
        .listClass = u"TfmSpKorp"_s,
        .editClass = u"TfmEdSpKorp"_s,
        .table = u"SPKORP"_s,
        .keyProcedure = u"PR_GET_IDKORP"_s,
        .archiveCode = 1,
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = columns({{u"MBPOWER"_s, u"Питание"_s}, {u"VOLTAGE"_s, u"W"_s}}),
        .sortOrders = sortOrders({{u"по питанию "_s, u"ORDER BY MBPOWER,VOLTAGE"_s, u"MBPOWER"_s}}),
        .list = standardList(),
        .fields = {number(u"Номер"_s), model(), lookup(u"IDPWR"_s, u"Питание"_s, power()),
                   text(u"VOLTAGE"_s, u"Напряжение блока питания"_s, ValueType::Integer), stateField()},
        .required = {numberCheck(),
                     modelCheck(modelMessage()),
                     {u"IDPWR"_s, u"Введите питание блока."_s},
                     {u"VOLTAGE"_s, u"Введите напряжение блока питания."_s},
                     {u"IDSTATUS"_s, u"Введите данные о состоянии корпуса."_s}},
        .requiredStyle = style(app::mkWarning, attention()),
        .errors = olderErrors(message(app::mkWarning, attention(), u"Корпус с таким номером уже введен."_s),
                              message(app::mkWarning, attention(), u"Нельзя изменять номер ."_s), errorMark()),
        .edit =
            [] {
                EditBehaviour e = olderEdit(saveRecordQuestion());
                // Kind 14 is the only kind here whose edit behaviour sets editStartsTransaction.
                // Every other kind keeps olderEdit's value unchanged.
                e.editStartsTransaction = true;
                return e;
            }(),
        .modelInfo = {col(u"MODEL"_s), lit(u" ["_s), col(u"MBPOWER"_s), lit(u" "_s), integer(u"VOLTAGE"_s),
                      lit(u"]"_s)},
    });
}

} // namespace catalogue::table
