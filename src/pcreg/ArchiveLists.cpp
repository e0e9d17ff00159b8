/*
 * Holds the table of the four archive lists. Each def gives the window name, caption, transaction
 * mode, select with its named parameters, grid columns and sort orders, and the commands the
 * window offers. makeLists builds the table once, on the first call of archiveLists, and
 * archiveList finds a def by its id. The presenter appends the chosen ORDER BY to the select and
 * binds its key and code to the parameters in order. The window reads the command fields to decide
 * which actions exist.
 */
#include "ArchiveLists.h"

#include "Location.h"

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

namespace {

using app::GridColumn;
using core::SortOrder;

// The time of an archive row as the lists show it and the search compares
// it: 05.03.2004 10:11:12. The rows keep the workstation's clock.
QString timeText(const QString& column) {
    // The substrings take characters 9–10, 6–7, 1–4 and 12–19 of the cast text. A text laid out as
    // 2004-03-05 10:11:12 therefore becomes 05.03.2004 10:11:12.
    const QString text = u"cast("_s + column + u" as varchar(24))"_s;
    return u"substring("_s + text + u" from 9 for 2) || '.' || substring("_s + text +
           u" from 6 for 2) || '.' || substring("_s + text + u" from 1 for 4) || ' ' || substring("_s + text +
           u" from 12 for 8)"_s;
}

// The names of the codes come from the database; a missing name row leaves
// the name empty and the row in the list.
const QString kArchiveJoins = u"LEFT OUTER JOIN SPACTION S ON K.IDACTION = S.IDACT "
                              "LEFT OUTER JOIN STATUS T ON K.IDSTATUS = T.IDSTATE "_s;

// Each select carries ID, which the presenter uses as the key column for remembering and locating
// rows.
QList<ArchiveListDef> makeLists() {
    QList<ArchiveListDef> lists;

    // The list opens in order 1, by SID then ID. "Состояния" (F3) opens the events of the current
    // row's IDFIRST.
    lists.append({
        .id = ArchiveListId::Pcs,
        .windowName = u"TfmSpArhiv"_s,
        .caption = u"Перечень номеров ПК"_s,
        .tx = db::TxMode::ConcurrencyNoWait,
        .select = u"SELECT ID, IDFIRST, SID, IDACTION, IDPCTYPE, USERNAME, DATAIN FROM ARHIVPK1 "
                  "WHERE IDACTION = 4"_s,
        .columns = {GridColumn{.column = u"ID"_s, .title = u"№"_s, .width = 8},
                    GridColumn{.column = u"SID"_s, .title = u"Идентификационный номер компьютера "_s}},
        .orders = {SortOrder{.item = u"Порядковый №"_s, .orderBy = u"ORDER BY ID"_s, .searchColumn = u"ID"_s},
                   // Two formations under one number keep the order they happened in.
                   SortOrder{.item = u"Номер учета ПК"_s, .orderBy = u"ORDER BY SID, ID"_s, .searchColumn = u"SID"_s}},
        .shownOrder = 1,
        .command = DetailCommand::Events,
        .commandText = u"Состояния"_s,
        .commandMenuText = u"Состояния"_s,
        .commandHint = u"Движение компьютера за период времени"_s,
        .commandKeys = {u"F3"_s},
    });

    // The events take IDFIRST from the key. The ARHIVPK2 location row is joined on the same ID as
    // a left outer join, so an event without one still shows, with empty location columns.
    lists.append({
        .id = ArchiveListId::Events,
        .windowName = u"TfmSPChangePK"_s,
        .caption = u"Ахив дейстивий над ПК"_s,
        .tx = db::TxMode::ConcurrencyNoWait,
        .select = u"SELECT A.ID, A.SID, S.ACT, A.IDACTION, A.USERNAME, "_s + timeText(u"A.DATAIN"_s) +
                  u" AS DATAIN, "_s + location::columns(u"L"_s) +
                  u" FROM ARHIVPK1 A "
                  "LEFT OUTER JOIN ARHIVPK2 L ON A.ID = L.ID "
                  "LEFT OUTER JOIN SPACTION S ON A.IDACTION = S.IDACT\n"_s +
                  location::joins(u"L"_s) + u"\nWHERE A.IDFIRST = :IDFIRST"_s,
        .parameters = {u"IDFIRST"_s},
        .columns = {GridColumn{.column = u"ACT"_s, .title = u"Действие"_s, .width = 36},
                    GridColumn{.column = u"SID"_s, .title = u"Серийный номер "_s, .width = 12},
                    GridColumn{.column = u"USERNAME"_s, .title = u"Исполнитель"_s, .width = 14},
                    GridColumn{.column = u"DATAIN"_s, .title = u"Дата операции"_s, .width = 24},
                    GridColumn{.column = u"CEH"_s, .title = u"Цех"_s, .width = 10},
                    GridColumn{.column = u"UCH"_s, .title = u"Участок"_s, .width = 12},
                    GridColumn{.column = u"NAMEBL"_s, .title = u"Корпус"_s, .width = 8},
                    GridColumn{.column = u"ROOM"_s, .title = u"Помещ."_s, .width = 8}},
        // Events of equal keys follow in the order they happened.
        .orders =
            {SortOrder{.item = u"Номер учета ПК"_s, .orderBy = u"ORDER BY A.SID, A.ID"_s, .searchColumn = u"SID"_s},
             SortOrder{.item = u"Цех "_s, .orderBy = u"ORDER BY SPCEH.NAME, A.ID"_s, .searchColumn = u"CEH"_s},
             SortOrder{.item = u"Участок"_s, .orderBy = u"ORDER BY SPOTDEL.NAME, A.ID"_s, .searchColumn = u"UCH"_s},
             SortOrder{.item = u"Помещение"_s, .orderBy = u"ORDER BY L.ROOM, A.ID"_s, .searchColumn = u"ROOM"_s},
             SortOrder{
                 .item = u"Дата операции"_s, .orderBy = u"ORDER BY A.DATAIN, A.ID"_s, .searchColumn = u"DATAIN"_s}},
        .shownOrder = 0,
        .command = DetailCommand::Composition,
        .commandText = u" Комплект."_s,
        .commandMenuText = u"Комплектующие"_s,
        .commandHint = u"Комплектующие входящие в ПК"_s,
        .commandKeys = {u"F3"_s},
        .enterChooses = true,
        .comparesEvents = true,
    });

    // Bound to IDARHIVPK, the header that compositionHeader finds. IDOLD and CODE are selected
    // though not shown: "История" (F3 or Ins) uses both, and CODE also colours devices. "
    // Комплект." in the events def is the tool-button text, while the menu shows commandMenuText.
    lists.append({
        .id = ArchiveListId::Elements,
        .windowName = u"TfmSpElement"_s,
        .caption = u"Перечень комплектующих"_s,
        .tx = db::TxMode::ServerDefault,
        .select = u"SELECT K.ID, E.ELEMENT, K.SID, K.IDARHIVPK, K.DATAIN, K.MODELINFO, K.USERNAME, "
                  u"S.ACT, "
                  "T.STATE, K.IDOLD, K.CODE FROM ARHIVKPK K "_s +
                  kArchiveJoins +
                  u"LEFT OUTER JOIN SPELEMENT E ON K.CODE = E.ID "
                  "WHERE K.IDARHIVPK = :IDARHIVPK"_s,
        .parameters = {u"IDARHIVPK"_s},
        .columns = {GridColumn{.column = u"ID"_s, .title = u"№ п/п"_s, .width = 8},
                    GridColumn{.column = u"ELEMENT"_s, .title = u"Наименование"_s, .width = 22},
                    GridColumn{.column = u"SID"_s, .title = u"Номер"_s, .width = 10},
                    GridColumn{.column = u"MODELINFO"_s, .title = u"Модель"_s, .width = 34},
                    GridColumn{.column = u"STATE"_s, .title = u"Состояние"_s, .width = 12}},
        .orders = {SortOrder{.item = u"по номеру "_s, .orderBy = u"ORDER BY K.SID, K.ID"_s, .searchColumn = u"SID"_s},
                   SortOrder{.item = u"по элементу комплектации"_s,
                             .orderBy = u"ORDER BY E.ELEMENT, K.ID"_s,
                             .searchColumn = u"ELEMENT"_s},
                   SortOrder{.item = u"по наименованию модели"_s,
                             .orderBy = u"ORDER BY K.MODELINFO, K.ID"_s,
                             .searchColumn = u"MODELINFO"_s},
                   SortOrder{
                       .item = u"по состоянию"_s, .orderBy = u"ORDER BY T.STATE, K.ID"_s, .searchColumn = u"STATE"_s}},
        // Parts in the case first, in the order of their kinds, then the devices.
        .initialOrderBy = u"ORDER BY K.CODE, K.ID"_s,
        .shownOrder = 0,
        .command = DetailCommand::History,
        .commandText = u"История"_s,
        .commandMenuText = u"История"_s,
        .commandHint = u"История элимента комплектации"_s,
        .commandKeys = {u"F3"_s, u"Ins"_s},
        .marksDevices = true,
    });

    // The component key binds to IDOLD and the element code to CODE, in that order. PKSID names
    // the PC of each row through IDARHIVPK. With no detail command there is no detail action;
    // ELEMENT feeds the label beside the tool bar, and the list opens in date order.
    lists.append({
        .id = ArchiveListId::History,
        .windowName = u"TfmSpHistoryEl"_s,
        .caption = u"История элимента комплектации"_s,
        .tx = db::TxMode::ServerDefault,
        .select = u"SELECT E.ELEMENT, K.ID, K.SID, K.MODELINFO, T.STATE, S.ACT, K.USERNAME, "_s +
                  timeText(u"K.DATAIN"_s) + u" AS DATAIN, P.SID AS PKSID FROM ARHIVKPK K "_s + kArchiveJoins +
                  u"LEFT OUTER JOIN ARHIVPK1 P ON K.IDARHIVPK = P.ID "
                  "LEFT OUTER JOIN SPELEMENT E ON K.CODE = E.ID "
                  "WHERE K.IDOLD = :IDOLD AND K.CODE = :CODE"_s,
        .parameters = {u"IDOLD"_s, u"CODE"_s},
        .columns = {GridColumn{.column = u"ID"_s, .title = u"№ п/п"_s, .width = 8},
                    GridColumn{.column = u"SID"_s, .title = u"Номер"_s, .width = 10},
                    GridColumn{.column = u"MODELINFO"_s, .title = u"Информация по модели"_s, .width = 28},
                    GridColumn{.column = u"STATE"_s, .title = u"Состояние"_s, .width = 12},
                    GridColumn{.column = u"PKSID"_s, .title = u"Номер ПК"_s, .width = 10},
                    GridColumn{.column = u"ACT"_s, .title = u"Действие"_s, .width = 22},
                    GridColumn{.column = u"DATAIN"_s, .title = u"Дата и время"_s, .width = 24},
                    GridColumn{.column = u"USERNAME"_s, .title = u"       Исполнитель"_s, .width = 14}},
        .orders = {SortOrder{.item = u"по номеру"_s, .orderBy = u"ORDER BY K.SID, K.ID"_s, .searchColumn = u"SID"_s},
                   SortOrder{.item = u"по дате и времени"_s,
                             .orderBy = u"ORDER BY K.DATAIN, K.ID"_s,
                             .searchColumn = u"DATAIN"_s},
                   SortOrder{
                       .item = u"по состоянию"_s, .orderBy = u"ORDER BY T.STATE, K.ID"_s, .searchColumn = u"STATE"_s}},
        .shownOrder = 1,
        .toolBarColumn = u"ELEMENT"_s,
    });
    return lists;
}

} // namespace

const QList<ArchiveListDef>& archiveLists() {
    // A function-local static is built once, on first call, and lasts for the program's life. The
    // presenter and window keep references to its defs.
    static const QList<ArchiveListDef> lists = makeLists();
    return lists;
}

const ArchiveListDef& archiveList(ArchiveListId id) {
    for (const ArchiveListDef& list : archiveLists())
        if (list.id == id) return list;
    // Q_UNREACHABLE makes an id without a row undefined behaviour, so each id passed here needs an
    // entry in makeLists.
    Q_UNREACHABLE();
}

} // namespace pcreg
