/*
 * Holds the fixed table of the 21 reference books and the helpers that turn a book's messages into
 * the choices for failed saves and deletes. makeBooks builds every Book once from shared messages,
 * sort orders and field-list builders. books() keeps the result in a function-local static, and
 * findBook maps a book code to its entry by position. BookList and its windows hold references to
 * these entries, so the table is read-only and lives until the program exits. saveErrors and
 * deleteFailure pick which of a book's messages a failed save or delete shows.
 */
#include "books.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "db/Database.h"

using namespace Qt::Literals::StringLiterals;

namespace refbooks {

namespace {

// Short names are VARCHAR(50) in the schema; descriptions are cut at 55
// characters in the editor except in books 3 and 5, whose column holds 255.
constexpr int kNameLength = 50;
// This is also the note length that nameAndNote and housingFields give books 7 to 21, and the
// description length of books 1, 2, 4 and 6.
constexpr int kDescriptionLength = 55;
constexpr int kLongDescriptionLength = 255;

// Builds the books from the shared messages, sort orders and field builders defined first. Members
// a book leaves out take their defaults from Book. C++ requires designated initializers to follow
// Book's declaration order, so a member added to one entry must sit in that position. Some flags
// change BookList's behaviour. Books 1 and 2 set doubleClickChoosesInBrowse, so a double click
// chooses a row even in browse mode. Books 3, 4 and 5 set closeListBeforeAdd, so addNew closes the
// list's query before the editor opens.
QList<Book> makeBooks() {
    using app::mkError;
    using app::mkInformation;
    using app::mkWarning;

    // There are two titles for the warnings: attention comes from the shared message table, and
    // attentionPlain is written here. Books differ in which one they use; for example, book 1's
    // duplicate-number warning uses attentionPlain while book 2's uses attention.
    const QString attention = app::message(app::Msg::Attention); // "Внимание!"
    // It has no exclamation mark, unlike attention; books 1, 3, 5 and 6 to 21 use it through
    // duplicateValue or foreignKey.
    const QString attentionPlain = u"Внимание"_s;
    // This is the title of rowGone, of deleteError and of book 2's own delete messages.
    const QString error = app::message(app::Msg::Error);
    // The text shared by rowGoneBox and rowGone; only their titles differ.
    const QString cannotChange = u"Невозможно изменить данную запись."_s;

    // Books 1, 3, 4, 5 and 6 told it through the short message box (style 4).
    const Message rowGoneBox{mkError, u"Ошибка программы"_s, cannotChange};
    // Books 2 and 7 to 21 report a vanished row with this message, which uses the generic error
    // title rather than rowGoneBox's.
    const Message rowGone{mkError, error, cannotChange};
    // The duplicate-number warning of book 6 and of books 7 to 21.
    const Message duplicateId{mkWarning, attentionPlain, u"Запись с таким ID номером уже введена."_s};
    // Used as foreignKeyOnSave by every book except 2, which builds the same text under attention
    // instead of attentionPlain.
    const Message foreignKey{mkWarning, attentionPlain, u"Нельзя изменять номер ."_s};
    // The "a" after "уд" is Latin in these books: the text is kept as users know it.
    const Message deleteError{mkError, error, QString(u"Ошибка уд"_s % QLatin1Char('a') % u"ления"_s)};

    // Each order gives the caption of the choice, the clause that BookList appends after the
    // select, and the result column that clause sorts. The leading space keeps the clause apart
    // from the select text. Book 1 opens with initialOrder 1, so BookList::open sets m_orderBy to
    // the second clause and buildSql gives "Select ID,Name,FullName from SpCeh ORDER BY Name ".
    const QList<SortOrder> byCeh{
        {u"по номеру учета"_s, u" ORDER BY Id "_s, u"ID"_s},
        {u"по краткому наименованию"_s, u" ORDER BY Name "_s, u"NAME"_s},
        {u"по полному наименованию"_s, u" ORDER BY FullName "_s, u"FULLNAME"_s},
    };
    // Book 2's select joins SpOtdel and SpCeh, and both tables have Id and Name columns, so every
    // clause names its table; an unqualified Name would be ambiguous in SQL. Each clause follows
    // the select's where condition directly, which is why it starts with a space. The fourth order
    // sorts sections by the short name of their department, which the select returns as NameCeh.
    const QList<SortOrder> byOtdel{
        {u"по номеру учета"_s, u" ORDER BY SpOtdel.id"_s, u"ID"_s},
        {u"по краткому наименованию"_s, u" ORDER BY SpOtdel.Name"_s, u"NAMEOTDEL"_s},
        {u"по полному наименованию"_s, u" ORDER BY SpOtdel.FullName"_s, u"FNAMEOTDEL"_s},
        {u"по цеху"_s, u" ORDER BY SpCeh.Name"_s, u"NAMECEH"_s},
    };
    // Book 4 takes these with initialOrder -1 and shownOrder 1. BookList::open passes 1 to
    // setOrder when hasSortChoice() is true but leaves m_orderBy empty. The first query is
    // therefore "Select ID,NameBl,FullNameBl from SpBuilding" with no ORDER BY, until the user
    // picks an order through setSortOrder.
    const QList<SortOrder> byBuilding{
        {u"по номеру учета"_s, u" ORDER BY Id "_s, u"ID"_s},
        {u"по краткому наименованию"_s, u" ORDER BY NameBl "_s, u"NAMEBL"_s},
        {u"по полному наименованию"_s, u" ORDER BY FullNameBl "_s, u"FULLNAMEBL"_s},
    };

    // Books 7-19: a name that must be given and an optional note.
    auto nameAndNote = [](const QString& name, const QString& nameLabel, const QString& required, const QString& note) {
        // Each call returns a new two-field list for one of books 7 to 21. The name is cut at
        // kNameLength and carries the book's required-field message with warning kind. The note
        // sets no required message and is cut at kDescriptionLength. importTarget passes each
        // field's requiredText on as the import column's required text, so an import treats the
        // two fields the same way the editor does.
        return QList<EditField>{
            {.column = name,
             .label = nameLabel,
             .maxLength = kNameLength,
             .requiredText = required,
             .requiredKind = mkWarning},
            {.column = note, .label = u"Примечание"_s, .maxLength = kDescriptionLength},
        };
    };

    // Books 20 and 21, the housings of network modules.
    const QList<GridColumn> housingColumns{{u"IDBGBOX"_s, u"Номер"_s, 20},
                                           {u"NMODUL"_s, u"Кол. модулей"_s, 12},
                                           {u"NMOUNTED"_s, u"Установлено"_s, 12},
                                           {u"PRIMECH"_s, u"Примечание"_s, 55}};
    // Builds the three edit fields of books 20 and 21; the two books differ only in placesLabel,
    // the caption of the module count. NMOUNTED appears in housingColumns but has no field,
    // because the select computes it as a count of mounted modules. Number and module count set no
    // maxLength, so they keep EditField's default for it. Both books also set hasWindows to false,
    // so runBookWindow returns 0 for them and importTarget offers nothing.
    auto housingFields = [](const QString& placesLabel) {
        return QList<EditField>{
            {.column = u"IDBGBOX"_s,
             .label = u"Номер"_s,
             .requiredText = u"Введите номер."_s,
             .requiredKind = mkWarning},
            {.column = u"NMODUL"_s,
             .label = placesLabel,
             .requiredText = u"Введите возможное количество модулей в корпусе."_s,
             .requiredKind = mkWarning},
            {.column = u"PRIMECH"_s, .label = u"Примечание"_s, .maxLength = kDescriptionLength},
        };
    };

    // Position n - 1 must hold the book with code n, because findBook indexes by code - 1 and
    // never compares .code; the entries therefore run from 1 to 21 in this order. Book 3 has no
    // sort orders but a fixedOrderBy, which buildSql always appends, giving "Select * from Status
    // ORDER BY State ". setSortOrder rejects every index for it, since its orders list is empty.
    // Books 13 and 14 pass "/" as their extra search characters to the list setup.
    return {
        {
            .code = 1,
            .windowName = u"TfmSpCeh"_s,
            .editWindowName = u"TfmEdSpCeh"_s,
            .caption = u"Цех"_s,
            .table = u"SPCEH"_s,
            .key = u"ID"_s,
            .procedure = u"PR_GET_IDCEH"_s,
            .columns = {{u"NAME"_s, u"Абревиатура цехов"_s, 16}, {u"FULLNAME"_s, u"Полное наименование цехов"_s, 55}},
            .select = u"Select ID,Name,FullName from SpCeh"_s,
            .orders = byCeh,
            .initialOrder = 1,
            .shownOrder = 1,
            .listKey = u"ID"_s,
            .doubleClickChoosesInBrowse = true,
            .fields = {{.column = u"NAME"_s,
                        .label = u"Абревиатура цеха"_s,
                        .maxLength = kNameLength,
                        .requiredText = u"Введите краткое наименование цеха."_s,
                        .requiredKind = mkWarning},
                       {.column = u"FULLNAME"_s,
                        .label = u"Полное наименование цеха"_s,
                        .maxLength = kDescriptionLength,
                        .requiredText = u"Введите полное наименование цеха."_s,
                        .requiredKind = mkWarning}},
            .rowGone = rowGoneBox,
            .primaryViolation = Message{mkInformation, attention, u"Цех с такой абревиатурой уже введён ."_s},
            .duplicateValue = {mkWarning, attentionPlain, u"Такой номер уже введён."_s},
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 2,
            .windowName = u"TfmSpUch"_s,
            .editWindowName = u"TfmEdSpUch"_s,
            .caption = u"Участок(отдел)"_s,
            .table = u"SPOTDEL"_s,
            .key = u"ID"_s,
            .procedure = u"PR_GET_IDUCH"_s,
            .columns = {{u"ID"_s, u"Номер "_s, 7},
                        {u"NAMEOTDEL"_s, u"Абревиатура отделов"_s, 16},
                        {u"FNAMEOTDEL"_s, u"Полное наименование отделов"_s, 45},
                        {u"NAMECEH"_s, u"Цех"_s, 14}},
            // A section without its department is not listed.
            .select = u" Select  SpOtdel.id as id, SpOtdel.Name as NameOtdel,SpOtdel.Fullname as "
                      u"FNameOtdel,"
                      u" cod_ceh,SpCeh.id as idCeh,SpCeh.Name as NameCeh from SpOtdel,SpCeh"
                      u" where SpOtdel.cod_Ceh=SpCeh.id"_s,
            .orders = byOtdel,
            .initialOrder = 1,
            .shownOrder = 1,
            .listKey = u"ID"_s,
            .doubleClickChoosesInBrowse = true,
            .fields = {{.column = u"NAME"_s,
                        .label = u"Абревиатура отдела"_s,
                        .maxLength = kNameLength,
                        .requiredText = u"Введите краткое наименование отдела."_s,
                        .requiredKind = mkWarning},
                       {.column = u"FULLNAME"_s,
                        .label = u"Полное наименование отдела"_s,
                        .maxLength = kDescriptionLength,
                        .requiredText = u"Введите полное наименование отдела."_s,
                        .requiredKind = mkWarning},
                       {.column = u"COD_CEH"_s,
                        .label = u"Цех"_s,
                        .type = FieldType::Department,
                        .requiredText = u"Введите принадлежность отдела к цеху."_s,
                        .requiredKind = mkWarning}},
            .rowGone = rowGone,
            .primaryViolation = Message{mkInformation, attention, u"Отдел был введён ранее."_s},
            .duplicateValue = {mkWarning, attention, u"Участок с таким номером уже введён."_s},
            .foreignKeyOnSave = {mkWarning, attention, u"Нельзя изменять номер ."_s},
            .deleteForeignKey =
                Message{mkError, error, u"Отдел указан в размещении компьютеров, удалить его нельзя."_s},
            .deleteError = {mkError, error, app::message(app::Msg::DeleteError)},
        },
        {
            .code = 3,
            .windowName = u"TfmSpStatus"_s,
            .editWindowName = u"TfmEdSpStatus"_s,
            .caption = u"Справочник состояний"_s,
            .table = u"STATUS"_s,
            .key = u"IDSTATE"_s,
            .procedure = u"PR_GET_IDSTATUS"_s,
            .columns = {{u"STATE"_s, u"Состояние"_s, 20}, {u"FULLSTATE"_s, u"Описание состояния"_s, 55}},
            .select = u"Select * from Status"_s,
            .fixedOrderBy = u" ORDER BY State "_s,
            .listKey = u"IDSTATE"_s,
            .searchColumn = u"STATE"_s,
            .closeListBeforeAdd = true,
            .fields = {{.column = u"STATE"_s,
                        .label = u"Состояние"_s,
                        .maxLength = kNameLength,
                        .requiredText = u"Введите состояние."_s,
                        .requiredKind = mkInformation},
                       {.column = u"FULLSTATE"_s,
                        .label = u"Описание состояния"_s,
                        .maxLength = kLongDescriptionLength,
                        .requiredText = u"Введите полное описание состояния."_s,
                        .requiredKind = mkInformation}},
            .rowGone = rowGoneBox,
            .primaryViolation = Message{mkInformation, attention, u"Состояние уже введено ."_s},
            .duplicateValue = {mkWarning, attentionPlain, u"Такой номер уже введён."_s},
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 4,
            .windowName = u"TfmSpBuilding"_s,
            .editWindowName = u"TfmEdSpBuilding"_s,
            .caption = u"Корпус"_s,
            .table = u"SPBUILDING"_s,
            .key = u"ID"_s,
            .procedure = u"PR_GET_IDBUILDING"_s,
            .columns = {{u"NAMEBL"_s, u"Абревиатура корпуса"_s, 16},
                        {u"FULLNAMEBL"_s, u"Полное наименование корпуса"_s, 55}},
            .select = u"Select ID,NameBl,FullNameBl from SpBuilding"_s,
            .orders = byBuilding,
            .initialOrder = -1,
            .shownOrder = 1,
            .listKey = u"ID"_s,
            .closeListBeforeAdd = true,
            .fields = {{.column = u"NAMEBL"_s,
                        .label = u"Абревиатура корпуса"_s,
                        .maxLength = kNameLength,
                        .requiredText = u"Введите краткое наименование корпуса."_s,
                        .requiredKind = mkInformation},
                       {.column = u"FULLNAMEBL"_s,
                        .label = u"Полное наименование корпуса"_s,
                        .maxLength = kDescriptionLength,
                        .requiredText = u"Введите полное наименование корпуса."_s,
                        .requiredKind = mkInformation}},
            .rowGone = rowGoneBox,
            .duplicateValue = {mkWarning, attention, u"Такой номер уже введен."_s},
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 5,
            .windowName = u"TfmSpCpuSocket"_s,
            .editWindowName = u"TfmEdSpCpuSocket"_s,
            .caption = u"Справочник Socket (к процессору)"_s,
            .table = u"SPCPUSOCKET"_s,
            .key = u"IDSOC"_s,
            .procedure = u"PR_GET_IDCPUSOCKET"_s,
            .columns = {{u"SOCKET"_s, u"Соккет процессора"_s, 20}, {u"ABOUTSOCKET"_s, u"Описание соккета"_s, 55}},
            .select = u"Select * from SpCpuSocket"_s,
            .listKey = u"IDSOC"_s,
            .searchColumn = u"SOCKET"_s,
            .closeListBeforeAdd = true,
            .fields = {{.column = u"SOCKET"_s,
                        .label = u"Соккет процессора"_s,
                        .maxLength = kNameLength,
                        .requiredText = u"Введите наименование соккета."_s,
                        .requiredKind = mkInformation},
                       {.column = u"ABOUTSOCKET"_s,
                        .label = u"Описание соккета"_s,
                        .maxLength = kLongDescriptionLength,
                        .requiredText = u"Введите полное описание соккета ."_s,
                        .requiredKind = mkInformation}},
            .rowGone = rowGoneBox,
            .primaryViolation = Message{mkInformation, attention, u"Соккет уже введен ."_s},
            .duplicateValue = {mkWarning, attentionPlain, u"Такой номер ID уже введён."_s},
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 6,
            .windowName = u"TfmSpPCType"_s,
            .editWindowName = u"TfmEdSpPCType"_s,
            .caption = u"Тип компьютера"_s,
            .table = u"SPPCTYPE"_s,
            .key = u"IDTYPE"_s,
            .procedure = u"PR_GET_IDPCTYPE"_s,
            .columns = {{u"NAMETYPE"_s, u"Наименование типа"_s, 20}, {u"ABOUTTYPE"_s, u"Описание "_s, 55}},
            .select = u"Select * from SpPCType"_s,
            .listKey = u"IDTYPE"_s,
            .searchColumn = u"NAMETYPE"_s,
            .fields = {{.column = u"NAMETYPE"_s,
                        .label = u"Наименование типа"_s,
                        .maxLength = kNameLength,
                        .requiredText = u"Введите наименование компьютера."_s,
                        .requiredKind = mkWarning},
                       {.column = u"ABOUTTYPE"_s,
                        .label = u"Описание"_s,
                        .maxLength = kDescriptionLength,
                        .requiredText = u"Введите описание компьютера."_s,
                        .requiredKind = mkWarning}},
            .rowGone = rowGoneBox,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 7,
            .windowName = u"TfmSpMBChip"_s,
            .editWindowName = u"TfmEdSpMBChip"_s,
            .caption = u"Чип на материнской плате"_s,
            .table = u"SPMBCHIP"_s,
            .key = u"IDMBCHIP"_s,
            .procedure = u"PR_GET_IDMBCHIP"_s,
            .columns = {{u"MBCHIP"_s, u"Наименование чипа"_s, 20}, {u"ABOUTCHIP"_s, u"Примечание"_s, 55}},
            .select = u"Select * from SpMBChip"_s,
            .listKey = u"IDMBCHIP"_s,
            .searchColumn = u"MBCHIP"_s,
            .fields = nameAndNote(u"MBCHIP"_s, u"Наименование чипа"_s, u"Введите наименование чипа."_s, u"ABOUTCHIP"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 8,
            .windowName = u"TfmSpMBPower"_s,
            .editWindowName = u"TfmEdSpMBPower"_s,
            .caption = u"Питание"_s,
            .table = u"SPMBPOWER"_s,
            .key = u"IDPWR"_s,
            .procedure = u"PR_GET_IDMBPOWER"_s,
            .columns = {{u"MBPOWER"_s, u"Наименование питания"_s, 20}, {u"ABOUTPOWER"_s, u"Примечание"_s, 55}},
            .select = u"Select * from SpMBPower"_s,
            .listKey = u"IDPWR"_s,
            .searchColumn = u"MBPOWER"_s,
            .fields = nameAndNote(u"MBPOWER"_s, u"Наименование питания"_s, u"Введите наименование питания."_s,
                                  u"ABOUTPOWER"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 9,
            .windowName = u"TfmSpInterfHDD"_s,
            .editWindowName = u"TfmEdSpInterfHDD"_s,
            .caption = u"Интерфейс HDD"_s,
            .table = u"SPINTERFHDD"_s,
            .key = u"IDINTERF"_s,
            .procedure = u"PR_GET_IDINTERFHDD"_s,
            .columns = {{u"INTERF"_s, u"Наименование интерфейса"_s, 20}, {u"ABOUTINTERF"_s, u"Примечание"_s, 55}},
            .select = u"Select * from SpInterfHDD"_s,
            .listKey = u"IDINTERF"_s,
            .searchColumn = u"INTERF"_s,
            .fields = nameAndNote(u"INTERF"_s, u"Наименование интерфейса"_s, u"Введите наименование интерфейса."_s,
                                  u"ABOUTINTERF"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 10,
            .windowName = u"TfmSpTypeMem"_s,
            .editWindowName = u"TfmEdSpTypeMem"_s,
            .caption = u"Тип памяти"_s,
            .table = u"SPTYPEMEM"_s,
            .key = u"IDMEMTYPE"_s,
            .procedure = u"PR_GET_IDTYPEMEM"_s,
            .columns = {{u"MEMTYPE"_s, u"Наименование типа"_s, 20}, {u"ABOUTTYPEMEM"_s, u"Примечание"_s, 55}},
            .select = u"Select * from SpTypeMem"_s,
            .listKey = u"IDMEMTYPE"_s,
            .searchColumn = u"MEMTYPE"_s,
            .fields = nameAndNote(u"MEMTYPE"_s, u"Наименование типа"_s, u"Введите наименование типа памяти."_s,
                                  u"ABOUTTYPEMEM"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 11,
            .windowName = u"TfmSpFrcMem"_s,
            .editWindowName = u"TfmEdSpFrcMem"_s,
            .caption = u"Частота памяти"_s,
            .table = u"SPFRCMEM"_s,
            .key = u"IDMEMFRC"_s,
            .procedure = u"PR_GET_IDFRCMEM"_s,
            .columns = {{u"MEMFRC"_s, u"Наименование"_s, 20}, {u"ABOUTFRCMEM"_s, u"Примечание"_s, 55}},
            .select = u"Select * from SpFrcMem"_s,
            .listKey = u"IDMEMFRC"_s,
            .searchColumn = u"MEMFRC"_s,
            .fields = nameAndNote(u"MEMFRC"_s, u"Наименование"_s, u"Введите характеристику частоты памяти."_s,
                                  u"ABOUTFRCMEM"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 12,
            .windowName = u"TfmSpSlot"_s,
            .editWindowName = u"TfmEdSpSlot"_s,
            .caption = u"Слот подключения"_s,
            .table = u"SPSLOT"_s,
            .key = u"IDSLOT"_s,
            .procedure = u"PR_GET_IDSPSLOT"_s,
            .columns = {{u"SLOT"_s, u"Наименование"_s, 20}, {u"ABOUTSLOT"_s, u"Примечание"_s, 55}},
            .select = u"Select * from SpSlot"_s,
            .listKey = u"IDSLOT"_s,
            .searchColumn = u"SLOT"_s,
            .fields = nameAndNote(u"SLOT"_s, u"Наименование"_s, u"Введите наименование слота."_s, u"ABOUTSLOT"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 13,
            .windowName = u"TfmSpNetSpeed"_s,
            .editWindowName = u"TfmEdSpNetSpeed"_s,
            .caption = u"Скорость передачи данных (сетевая плата)"_s,
            .table = u"SPNETSPEED"_s,
            .key = u"IDSPEED"_s,
            .procedure = u"PR_GET_IDSPSPEED"_s,
            .columns = {{u"SPEED"_s, u"Скорость передачи"_s, 20}, {u"ABOUTSPEED"_s, u"Примечание"_s, 55}},
            .select = u"Select * from SpNetSpeed"_s,
            .listKey = u"IDSPEED"_s,
            .searchColumn = u"SPEED"_s,
            .extraSearchChars = u"/"_s,
            .fields = nameAndNote(u"SPEED"_s, u"Скорость передачи"_s, u"Введите скорость передачи данных."_s,
                                  u"ABOUTSPEED"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 14,
            .windowName = u"TfmSpNetConn"_s,
            .editWindowName = u"TfmEdSpNetConn"_s,
            .caption = u"Разъём подключения (сетевая плата)"_s,
            .table = u"SPNETCONN"_s,
            .key = u"IDCONNECT"_s,
            .procedure = u"PR_GET_IDSPNETCONNECT"_s,
            .columns = {{u"CONNECT"_s, u"Подключение"_s, 20}, {u"ABOUTCONNECT"_s, u"Примечание"_s, 55}},
            .select = u"Select * from SpNetConn"_s,
            .listKey = u"IDCONNECT"_s,
            .searchColumn = u"CONNECT"_s,
            .extraSearchChars = u"/"_s,
            .fields =
                nameAndNote(u"CONNECT"_s, u"Подключение"_s, u"Введите наименование разъёма."_s, u"ABOUTCONNECT"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 15,
            .windowName = u"TfmSpCDType"_s,
            .editWindowName = u"TfmEdSpCDType"_s,
            .caption = u"Тип CD привода"_s,
            .table = u"SPCDTYPE"_s,
            .key = u"IDTYPES"_s,
            .procedure = u"PR_GET_IDSPCDTYPE"_s,
            .columns = {{u"TYPES"_s, u"Наименование"_s, 20}, {u"ABOUTTYPES"_s, u"Примечание"_s, 55}},
            .select = u"Select * from SpCDType"_s,
            .listKey = u"IDTYPES"_s,
            .searchColumn = u"TYPES"_s,
            .fields = nameAndNote(u"TYPES"_s, u"Наименование"_s, u"Введите наименование типа"_s, u"ABOUTTYPES"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 16,
            .windowName = u"TfmSpTypeModem"_s,
            .editWindowName = u"TfmEdSpTypeModem"_s,
            .caption = u"Размещение элимента"_s,
            .table = u"SPTYPEMODEM"_s,
            .key = u"IDTYPEMODEM"_s,
            .procedure = u"PR_GET_IDSPTYPEMODEM"_s,
            .columns = {{u"TYPEMODEM"_s, u"Наименование "_s, 20}, {u"ABOUT"_s, u"Примечание"_s, 55}},
            .select = u"Select * from SpTypeModem"_s,
            .listKey = u"IDTYPEMODEM"_s,
            .searchColumn = u"TYPEMODEM"_s,
            .fields = nameAndNote(u"TYPEMODEM"_s, u"Наименование"_s, u"Введите наименование размещения."_s, u"ABOUT"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 17,
            .windowName = u"TfmSpPort"_s,
            .editWindowName = u"TfmEdSpPort"_s,
            .caption = u"Порт подкл. устройств"_s,
            .table = u"SPPORT"_s,
            .key = u"IDPORTS"_s,
            .procedure = u"PR_GET_IDSPPORT"_s,
            .columns = {{u"PORTS"_s, u"Наименование"_s, 20}, {u"ABOUTPORTS"_s, u"Примечание"_s, 55}},
            .select = u"Select * from SpPort"_s,
            .listKey = u"IDPORTS"_s,
            .searchColumn = u"PORTS"_s,
            .fields = nameAndNote(u"PORTS"_s, u"Наименование"_s, u"Введите наименование порта."_s, u"ABOUTPORTS"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 18,
            .windowName = u"TfmSpTypePrinter"_s,
            .editWindowName = u"TfmEdSpTypePrinter"_s,
            .caption = u"Тип принтера"_s,
            .table = u"SPTYPEPRINTER"_s,
            .key = u"IDTYPEPR"_s,
            .procedure = u"PR_GET_IDTYPEPRINTER"_s,
            .columns = {{u"TYPEPR"_s, u"Наименование"_s, 20}, {u"ABOUTPR"_s, u"Примечание"_s, 55}},
            .select = u"Select * from SpTypePrinter"_s,
            .listKey = u"IDTYPEPR"_s,
            .searchColumn = u"TYPEPR"_s,
            .fields = nameAndNote(u"TYPEPR"_s, u"Наименование"_s, u"Введите наименование типа."_s, u"ABOUTPR"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 19,
            .windowName = u"TfmSpTypeScaner"_s,
            .editWindowName = u"TfmEdSpTypeScaner"_s,
            .caption = u"Тип сканера"_s,
            .table = u"SPTYPESCANER"_s,
            .key = u"IDTYPESC"_s,
            .procedure = u"PR_GET_IDTYPESCANER"_s,
            .columns = {{u"TYPESC"_s, u"Наименование"_s, 20}, {u"ABOUTSC"_s, u"Примечание"_s, 55}},
            .select = u"Select * from SpTypeScaner"_s,
            .listKey = u"IDTYPESC"_s,
            .searchColumn = u"TYPESC"_s,
            .fields =
                nameAndNote(u"TYPESC"_s, u"Наименование"_s, u"Введите наименование типа сканера."_s, u"ABOUTSC"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
        },
        {
            .code = 20,
            .windowName = u"TfmSpSwitchBox"_s,
            .editWindowName = u"TfmEdSpSwitchBox"_s,
            .caption = u"Корпус модулей концентратора"_s,
            .table = u"SPSWITCHBOX"_s,
            .key = u"ID"_s,
            .procedure = u"PR_GET_IDSPSWITCHBOX"_s,
            .columns = housingColumns,
            // With the modules that sit in each housing, counted in the same
            // snapshot as the rows.
            .select = u"Select B.ID, B.IDBGBOX, B.NMODUL, B.PRIMECH, (Select Count(D.IDBG) from SPSWITCH D "
                      u"where D.IDBOX = B.ID) as NMOUNTED from SPSWITCHBOX B"_s,
            .listKey = u"ID"_s,
            .searchColumn = u"IDBGBOX"_s,
            .fields = housingFields(u"Количество модулей"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
            .hasWindows = false,
            .colonAfterLabels = false,
        },
        {
            .code = 21,
            .windowName = u"TfmSpNMConvertorBox"_s,
            .editWindowName = u"TfmEdSpNMConvertorBox"_s,
            .caption = u"Корпус модулей медиаконвертора"_s,
            .table = u"SPNMCONVERTORBOX"_s,
            .key = u"ID"_s,
            .procedure = u"PR_GET_IDSPNMCONVERTORBOX"_s,
            .columns = housingColumns,
            // With the modules that sit in each housing, counted in the same
            // snapshot as the rows.
            .select = u"Select B.ID, B.IDBGBOX, B.NMODUL, B.PRIMECH, (Select Count(D.IDBG) from SPNMCONVERTOR D "
                      u"where D.IDBOX = B.ID) as NMOUNTED from SPNMCONVERTORBOX B"_s,
            .listKey = u"ID"_s,
            .searchColumn = u"IDBGBOX"_s,
            .fields = housingFields(u"Кол. модулей"_s),
            .rowGone = rowGone,
            .duplicateValue = duplicateId,
            .foreignKeyOnSave = foreignKey,
            .deleteError = deleteError,
            .hasWindows = false,
            .colonAfterLabels = false,
        },
    };
}

} // namespace

// The table is built on the first call and never changed. C++ guarantees that a local static is
// initialized once, even if two threads make the first call together. BookList keeps a const Book&
// and findBook returns pointers into this list, so both stay valid until the program exits.
const QList<Book>& books() {
    static const QList<Book> table = makeBooks();
    return table;
}

// Codes run from 1, and code n is the entry at index n - 1. For example, findBook(2) returns the
// SPOTDEL book and findBook(21) the last housing book, while 0, negative codes or 22 give nullptr,
// which runBookWindow turns into a result of 0. Books 20 and 21 are found like any other; callers
// check hasWindows themselves.
const Book* findBook(int code) {
    const QList<Book>& all = books();
    if (code < 1 || code > all.size()) return nullptr;
    return &all[code - 1];
}

// One generic save failure serves every book as the other case of saveErrors. Its title is its own
// literal, not the shared error title.
Message saveErrorMessage() {
    return {app::mkError, u"Ошибка!"_s, app::message(app::Msg::SaveError)};
}

// Gathers a book's save messages under the names core::SaveErrors uses: duplicateValue becomes
// duplicate, foreignKeyOnSave becomes foreignKey and primaryViolation becomes primary. Books that
// set no primaryViolation (4, 6 and 7 to 21) pass its default value through. Which case applies to
// a failed save is decided where SaveErrors is used.
core::SaveErrors saveErrors(const Book& book) {
    return {.duplicate = book.duplicateValue,
            .foreignKey = book.foreignKeyOnSave,
            .other = saveErrorMessage(),
            .primary = book.primaryViolation};
}

// BookList::remove calls this after a failed delete has been rolled back. Only a book with
// deleteForeignKey set, which in this table is book 2 alone, singles out a foreign-key failure.
// Deleting a section that is still referenced shows that message. The same failure in book 1, or a
// failure of any other kind, shows the book's deleteError.
Message deleteFailure(const Book& book, const db::DbError& error) {
    if (book.deleteForeignKey && error.kind() == db::DbError::Kind::ForeignKey) return *book.deleteForeignKey;
    return book.deleteError;
}

} // namespace refbooks
