#include "PcList.h"

#include "CompositionArchive.h"
#include "Location.h"
#include "PcDataEdit.h"

#include "app/Messages.h"
#include "app/SessionState.h"
#include "app/Windows.h"
#include "catalogue/LastSeen.h"
#include "catalogue/Purchase.h"
#include "db/Schema.h"
#include "db/UnitOfWork.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

namespace {

// The location and the five main parts come from left outer joins, so a PC
// without a location or without a part is listed all the same; a PC with two
// memory modules is listed twice, once per combination of joined parts.
const QString kListColumns = u"SELECT SPPCID.ID, SPPCID.IDPC, SPPCID.IDPCTYPE, SPPCTYPE.NAMETYPE,\n  "_s +
                             location::columns(u"SPPC"_s) + uR"(, SPPC.PRIMECH,
  SPCPU.MODEL AS CPU_MODEL, SPCPU.FRC AS CPU_FRC, SPMB.MODEL AS MB_MODEL,
  SPMEMORY.MODEL AS MEM_MODEL, SPMEMORY.SIZEMEM AS MEM_SIZE,
  SPVIDEO.MODEL AS VIDEO_MODEL, SPVIDEO.SIZEMEM AS VIDEO_SIZE, SPMONITOR.MODEL AS MONITOR_MODEL)"_s;
const QString kListJoins = uR"(
  LEFT OUTER JOIN SPPCTYPE ON SPPCTYPE.IDTYPE = SPPCID.IDPCTYPE
)"_s + location::joins(u"SPPC"_s) +
                           uR"(
  LEFT OUTER JOIN SPCPU ON SPCPU.ID_PC = SPPCID.ID
  LEFT OUTER JOIN SPMB ON SPMB.ID_PC = SPPCID.ID
  LEFT OUTER JOIN SPMEMORY ON SPMEMORY.ID_PC = SPPCID.ID
  LEFT OUTER JOIN SPVIDEO ON SPVIDEO.ID_PC = SPPCID.ID
  LEFT OUTER JOIN SPMONITOR ON SPMONITOR.ID_PC = SPPCID.ID)"_s;
// The day of the PC's last comparison with its hardware, from the table a
// later schema adds; a database without it lists no day.
QString checkedColumn(bool checks) {
    return checks ? u",\n  CAST(PC_HARDWARE_CHECK.CHECKED AS DATE) AS HW_CHECKED\n"_s
                  : u",\n  CAST(NULL AS DATE) AS HW_CHECKED\n"_s;
}
QString checkedJoin(bool checks) {
    return checks ? u"\n  LEFT OUTER JOIN PC_HARDWARE_CHECK ON PC_HARDWARE_CHECK.PC_ID = SPPCID.ID"_s : QString();
}
// The day a stocktake last found the PC, likewise.
QString seenColumn(bool seen) {
    return seen ? u"  PC_LAST_SEEN.SEEN AS SEEN\n"_s : u"  CAST(NULL AS DATE) AS SEEN\n"_s;
}
QString seenJoin(bool seen) {
    return seen ? u"\n  LEFT OUTER JOIN PC_LAST_SEEN ON PC_LAST_SEEN.KIND = 0 AND PC_LAST_SEEN.ID = SPPCID.ID"_s
                : QString();
}
// Every PC, with its location where it has one.
QString listSelect(bool checks, bool seen) {
    return kListColumns + checkedColumn(checks).chopped(1) + u",\n"_s + seenColumn(seen) +
           u"FROM SPPCID\n  LEFT OUTER JOIN SPPC ON SPPC.ID = SPPCID.ID"_s + kListJoins + checkedJoin(checks) +
           seenJoin(seen);
}
// The PCs that have a location: the same rows for them, read from the location's side.
QString locatedSelect(bool checks, bool seen) {
    return kListColumns + checkedColumn(checks).chopped(1) + u",\n"_s + seenColumn(seen) +
           u"FROM SPPC\n  JOIN SPPCID ON SPPCID.ID = SPPC.ID"_s + kListJoins + checkedJoin(checks) + seenJoin(seen);
}

// The orders by a part of the location are read a value at a time: the PCs
// without a value first, then for each value in order its PCs by number,
// found through the location's index. The server never sorts the whole list,
// only the PCs of one value, and the first screen comes with the first value.
struct PartedOrder {
    QString nullCheck;     // a count that is 0 when no PC lacks the value
    QString nullCondition; // on listSelect(): the PCs without the value
    QString values;        // the values in order: the value and, for books, the row's ID
    QString column;        // of SPPC, compared with the IDs (books) or the value
    bool byId = true;      // the value is a book's name, matched by the IDs of that name
};

const PartedOrder kPartedOrders[] = {
    {},
    {u"SELECT (SELECT COUNT(*) FROM SPPCID) - (SELECT COUNT(*) FROM SPPC JOIN SPCEH ON SPCEH.ID = SPPC.IDCEH "
     "WHERE SPCEH.NAME IS NOT NULL) FROM RDB$DATABASE"_s,
     u"SPCEH.NAME IS NULL"_s, u"SELECT NAME, ID FROM SPCEH WHERE NAME IS NOT NULL ORDER BY NAME"_s, u"IDCEH"_s},
    {u"SELECT (SELECT COUNT(*) FROM SPPCID) - (SELECT COUNT(*) FROM SPPC JOIN SPOTDEL ON SPOTDEL.ID = SPPC.IDUCH "
     "WHERE SPOTDEL.NAME IS NOT NULL) FROM RDB$DATABASE"_s,
     u"SPOTDEL.NAME IS NULL"_s, u"SELECT NAME, ID FROM SPOTDEL WHERE NAME IS NOT NULL ORDER BY NAME"_s, u"IDUCH"_s},
    {u"SELECT (SELECT COUNT(*) FROM SPPCID) - (SELECT COUNT(*) FROM SPPC JOIN SPBUILDING ON SPBUILDING.ID = "
     "SPPC.IDBUILDING WHERE SPBUILDING.NAMEBL IS NOT NULL) FROM RDB$DATABASE"_s,
     u"SPBUILDING.NAMEBL IS NULL"_s,
     u"SELECT NAMEBL, ID FROM SPBUILDING WHERE NAMEBL IS NOT NULL ORDER BY NAMEBL, ID"_s, u"IDBUILDING"_s},
    {u"SELECT (SELECT COUNT(*) FROM SPPCID) - (SELECT COUNT(*) FROM SPPC WHERE ROOM IS NOT NULL) FROM RDB$DATABASE"_s,
     u"SPPC.ROOM IS NULL"_s, u"SELECT DISTINCT ROOM FROM SPPC WHERE ROOM IS NOT NULL ORDER BY ROOM"_s, u"ROOM"_s,
     false},
};

// The column each filter mode compares, in the query and in the current row.
struct FilterColumn {
    QString condition;
    QString rowColumn;
};
const FilterColumn kFilterColumns[] = {
    {},
    {u"SPCEH.NAME = :NAME"_s, u"CEH"_s},
    {u"SPOTDEL.NAME = :NAME"_s, u"UCH"_s},
    {u"SPBUILDING.NAMEBL = :NAME"_s, u"NAMEBL"_s},
};

core::ListSetup listSetup() {
    return {
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = {{u"IDPC"_s, u"Номер ПК"_s},
                    {u"NAMETYPE"_s, u"Тип"_s},
                    {u"CEH"_s, u"Цех (отдел)"_s},
                    {u"UCH"_s, u"Участок (группа)"_s},
                    {u"NAMEBL"_s, u"Корпус"_s},
                    {u"ROOM"_s, u"Помещение "_s},
                    {u"PRIMECH"_s, u"Примечание"_s},
                    // After the list's own columns: the day of the last comparison
                    // with the machine's hardware, empty for a PC never compared.
                    {u"HW_CHECKED"_s, u"Сверка"_s, 0, app::ColumnFormat::Date},
                    // The day a stocktake last found it.
                    {u"SEEN"_s, u"Видели"_s, 0, app::ColumnFormat::Date}},
        // Rows of equal names keep the order of their numbers.
        .orders = {{u"Номер компьютера"_s, u"ORDER BY SPPCID.IDPC"_s, u"IDPC"_s},
                   {u"Цех"_s, u"ORDER BY SPCEH.NAME, SPPCID.IDPC"_s, u"CEH"_s},
                   {u"Участок"_s, u"ORDER BY SPOTDEL.NAME, SPPCID.IDPC"_s, u"UCH"_s},
                   {u"Корпус"_s, u"ORDER BY SPBUILDING.NAMEBL, SPPCID.IDPC"_s, u"NAMEBL"_s},
                   {u"Помещение"_s, u"ORDER BY SPPC.ROOM, SPPCID.IDPC"_s, u"ROOM"_s}},
        .keyColumn = u"ID"_s,
        .extraSearchCharacters = u"№"_s,
        .searchLabel = u" Поиск : "_s,
        // The refusal of this window has a text of its own.
        .checksRights = false,
        // A PC's label: its number, and its type where a component has its model.
        .labelNumberColumn = u"IDPC"_s,
        .labelModelColumn = u"NAMETYPE"_s,
    };
}

const QList<app::GridColumn> kSnapshotColumns = {
    {u"ELEMENT"_s, u"Наименование"_s},
    {u"SID"_s, u"Идентификационный номер"_s},
    {u"MODELINFO"_s, u"Информация о модели"_s},
    {u"STATE"_s, u"Состояние"_s},
};

// Rows read per turn of the event loop: a few milliseconds, so that the
// window answers keys while the list comes in.
constexpr int kIdlePage = 500;

app::Message deleteFailed() {
    // The fourth letter of the second word is a Latin "a", as the users know it.
    return {app::mkError, app::message(app::Msg::Error), u"Ошибка уд"_s + QChar(u'a') + u"ления"_s};
}

QString joined(const QVariant& model, const QVariant& number) {
    const QString m = model.toString();
    if (number.isNull()) return m;
    return m + u", "_s + number.toString();
}

} // namespace

PcList::PcList(const app::Services& services, QObject* parent)
    : core::ListPresenter(services, listSetup(), parent),
      m_compositionTx(*services.database, db::TxMode::ReadCommittedRecVersionNoWait),
      m_inner(std::make_unique<db::RowSet>(transaction())), m_attached(std::make_unique<db::RowSet>(transaction())),
      m_innerModel(std::make_unique<app::RowSetModel>(*m_inner, kSnapshotColumns)),
      m_attachedModel(std::make_unique<app::RowSetModel>(*m_attached, kSnapshotColumns)) {
    setOrder(0);
}

PcList::~PcList() {
    m_inner->close();
    m_attached->close();
}

QString PcList::caption() const {
    return u"Перечень компьютеров"_s;
}

// ---------------------------------------------------------------- the query

QString placeNamedCondition(const QString& place) {
    return u"(%1.IDCEH IS NOT NULL OR %1.IDUCH IS NOT NULL OR %1.IDBUILDING IS NOT NULL OR %1.ROOM <> '')"_s.arg(place);
}

QString withoutLocationCondition(const QString& pcId) {
    return u"NOT EXISTS (SELECT 1 FROM SPPC PLACE WHERE PLACE.ID = "_s + pcId + u" AND "_s +
           placeNamedCondition(u"PLACE"_s) + u')';
}

QString neverCheckedCondition(const QString& pcId) {
    return u"NOT EXISTS (SELECT 1 FROM PC_HARDWARE_CHECK CHECKED WHERE CHECKED.PC_ID = "_s + pcId + u')';
}

QString PcList::filterCondition() const {
    switch (m_filter.mode) {
    case filterAll: return {};
    case filterWarrantyEnding:
    case filterWarrantyEnded:
        return catalogue::warrantyCondition(catalogue::kPcPurchaseKind, u"SPPCID.ID"_s,
                                            m_filter.mode == filterWarrantyEnded);
    case filterWithoutLocation: return withoutLocationCondition(u"SPPCID.ID"_s);
    case filterNeverChecked: return neverCheckedCondition(u"SPPCID.ID"_s);
    case filterNotFound: return catalogue::notFoundCondition(catalogue::kPcStocktakeKind, u"SPPCID.ID"_s);
    default: break;
    }
    return m_filter.name.isEmpty() ? u"SPPC.ID IS NULL"_s : kFilterColumns[m_filter.mode].condition;
}

bool PcList::modeServed(int mode) const {
    if (mode == filterWarrantyEnding || mode == filterWarrantyEnded) return m_purchases;
    if (mode == filterNeverChecked) return m_checks;
    if (mode == filterNotFound) return m_seen;
    return mode >= filterAll && mode <= filterNotFound;
}

QString PcList::buildSql(int order) const {
    QString sql = listSelect(m_checks, m_seen);
    if (const QString filter = filterCondition(); !filter.isEmpty()) sql += u"\nWHERE "_s + filter;
    // A filtered list keeps the order of the sort box, so that the box and
    // the incremental search still tell the truth.
    if (order >= 0 && order < setup().orders.size()) sql += u'\n' + setup().orders[order].orderBy;
    return sql;
}

QList<db::RowSet::Part> PcList::buildParts() {
    return orderParts(sortOrder());
}

QList<db::RowSet::Part> PcList::orderParts(int order) {
    if (order < 1 || order >= int(std::size(kPartedOrders)) || order >= setup().orders.size())
        return {{buildSql(order)}};
    const PartedOrder& parted = kPartedOrders[order];
    const QString filter = filterCondition();
    // A filter for PCs without a location leaves nothing for the values.
    if (m_filter.mode != filterAll && m_filter.name.isEmpty()) return {{buildSql(order)}};
    const QString andFilter = filter.isEmpty() ? QString() : u" AND "_s + filter;
    const QString byNumber = u"\nORDER BY SPPCID.IDPC"_s;

    QList<db::RowSet::Part> parts;
    if (db::Query(transaction(), parted.nullCheck).first().value(0).toLongLong() != 0)
        parts.append({listSelect(m_checks, m_seen) + u"\nWHERE "_s + parted.nullCondition + andFilter + byNumber});
    db::Query values(transaction(), parted.values);
    values.exec();
    if (parted.byId) {
        // Rows of one name are one part, whichever of its IDs they point at.
        QString name;
        QStringList ids;
        const auto flush = [&] {
            if (ids.isEmpty()) return;
            parts.append({locatedSelect(m_checks, m_seen) + u"\nWHERE SPPC."_s + parted.column + u" IN ("_s +
                          ids.join(u',') + u')' + andFilter + byNumber});
            ids.clear();
        };
        while (values.next()) {
            // Trailing blanks do not part names, as they do not in the server's comparison.
            QString next = values.row().value(0).toString();
            while (next.endsWith(u' ')) next.chop(1);
            if (next != name) flush();
            name = next;
            ids << QString::number(values.row().value(1).toInt());
        }
        flush();
    } else {
        const QString sql = locatedSelect(m_checks, m_seen) + u"\nWHERE SPPC."_s + parted.column + u" = :SEGMENT"_s +
                            andFilter + byNumber;
        while (values.next()) parts.append({sql, {{u"SEGMENT"_s, values.row().value(0)}}});
    }
    if (parts.isEmpty()) parts.append({listSelect(m_checks, m_seen) + u"\nWHERE 1 = 0"_s});
    return parts;
}

void PcList::openList(int locateKey) {
    m_tabsVisible = false;
    if (!m_checksKnown) {
        m_checks = db::relationExists(transaction(), u"PC_HARDWARE_CHECK"_s);
        m_seen = catalogue::keepsStocktakes(transaction());
        m_purchases = catalogue::hasPurchaseTable(transaction());
        m_checksKnown = true;
    }
    if (!modeServed(m_filter.mode)) m_filter = {};
    if (!modeServed(m_filterMode)) m_filterMode = filterAll;
    db::RowSet& r = rows();
    r.setParts(buildParts());
    if (m_filter.mode != filterAll && !m_filter.name.isEmpty()) r.bind(u"NAME"_s, m_filter.name);
    r.open();
    if (locateKey != 0) r.locate(setup().keyColumn, locateKey);
    m_tabsVisible = r.fetchedCount() > 0;
    model()->reload();
    emit rowsReset();
    emit currentChanged(r.current());
    emit stateChanged();
    emit commandsChanged();
    scheduleFetch();
}

// Closing the list ends its read: what opens next sees the present database.
void PcList::closeList() {
    closeRows();
    endTransaction();
    emit commandsChanged();
}

// The rows come in while the window waits for the user, a page at a time:
// counting them on the server costs as much as reading them, and once they
// are all here a search never has to wait for the server.
int PcList::rowCount() {
    return rows().isOpen() ? rows().fetchedCount() : 0;
}

void PcList::scheduleFetch() {
    if (m_fetchScheduled || !rows().isOpen() || rows().allFetched()) return;
    m_fetchScheduled = true;
    QTimer::singleShot(0, this, &PcList::fetchOn);
}

void PcList::fetchOn() {
    m_fetchScheduled = false;
    if (!rows().isOpen() || rows().allFetched()) return;
    guard([this] { rows().fetchMore(kIdlePage); });
    // The status line's count grows with the rows.
    emit stateChanged();
    scheduleFetch();
}

bool PcList::hasRows() const {
    return rows().isOpen() && rows().fetchedCount() > 0;
}

QList<int> PcList::filterModes() const {
    // A list emptied by a filter that needs no current row keeps its way back.
    if (!hasRows() && m_filter.mode < filterWarrantyEnding) return {filterAll};
    QList<int> modes{filterAll, filterDepartment, filterSection, filterBuilding};
    if (m_purchases) modes << filterWarrantyEnding << filterWarrantyEnded;
    modes << filterWithoutLocation;
    if (m_checks) modes << filterNeverChecked;
    if (m_seen) modes << filterNotFound;
    return modes;
}

QStringList PcList::filterItems() const {
    static const QStringList texts{
        u"все записи"_s,          u"по цеху"_s,           u"по участку"_s,
        u"по корпусу"_s,          u"гарантия истекает"_s, u"гарантия истекла"_s,
        u"без места установки"_s, u"не сверялись"_s,      u"не найдены при инвентаризации"_s};
    QStringList items;
    for (const int mode : filterModes()) items << texts.value(mode);
    return items;
}

PcList::Parts PcList::currentParts() const {
    const db::Row* r = rows().currentRow();
    if (!r) return {};
    return {joined(r->value(u"CPU_MODEL"), r->value(u"CPU_FRC")), r->text(u"MB_MODEL"),
            joined(r->value(u"MEM_MODEL"), r->value(u"MEM_SIZE")),
            joined(r->value(u"VIDEO_MODEL"), r->value(u"VIDEO_SIZE")), r->text(u"MONITOR_MODEL")};
}

// ---------------------------------------------------------------- showing

void PcList::open(int rights) {
    openFiltered(rights, -1);
}

void PcList::openFiltered(int rights, int mode) {
    m_rights = rights;
    startOver();
    closeSnapshots();
    m_tab = tabList;
    setOrder(0);
    m_filter = {};
    // -1: as ViewSprPC opens it, the mode of the drop-down kept.
    const bool filtered = mode == filterAll || mode == filterWarrantyEnding || mode == filterWarrantyEnded ||
                          mode == filterWithoutLocation || mode == filterNeverChecked || mode == filterNotFound;
    if (filtered) m_filter.mode = m_filterMode = mode;
    closeList();
    guard([this] { openList(0); });
    emit tabChanged(m_tab);
    emit commandsChanged();
    emit focusGrid();
}

void PcList::hide() {
    closeSnapshots();
    closeRows();
    rollback();
    m_compositionTx.rollbackQuietly();
}

// ---------------------------------------------------------------- rights

bool PcList::refused() {
    if (m_rights != app::rightsGuest) return false;
    app::showWarning(*m_services.dialogs, u"Вы не имеете прав для выполнения этого действия."_s);
    return true;
}

// ---------------------------------------------------------------- sort, filter

void PcList::setSortOrder(int index) {
    if (index < 0 || index >= setup().orders.size() || !canSearchAndSort()) return;
    clearSearch();
    setOrder(index);
    emit stateChanged();
    if (rows().isOpen() && rows().fetchedCount() == 0) return;
    if (rows().isOpen()) remember(currentKey());
    closeList();
    m_filter = {};
    guard([this] { openList(rememberedKey()); });
    clearSearch();
    emit focusGrid();
}

void PcList::setFilterMode(int mode) {
    if (!canFilter() || !filterModes().contains(mode)) return;
    m_filterMode = mode;
    emit commandsChanged();
    applyFilter();
}

void PcList::applyFilter() {
    if (!canFilter()) return;
    Filter filter{m_filterMode, {}};
    const db::Row* row = rows().currentRow();
    // The modes by place take the name from the current PC.
    if (filter.mode >= filterDepartment && filter.mode <= filterBuilding && row)
        filter.name = row->text(kFilterColumns[filter.mode].rowColumn);
    const int key = filter.mode == filterAll ? currentKey() : 0;
    closeList();
    clearSearch();
    m_filter = filter;
    guard([&] { openList(key); },
          app::Message{app::mkError, app::message(app::Msg::Error), u"Не могу использовать \"ФИЛЬТР\""_s});
    emit commandsChanged();
    emit focusGrid();
}

// ---------------------------------------------------------------- tabs

bool PcList::tabVisible(int tab) const {
    if (tab == tabList) return true;
    return (tab == tabInner || tab == tabAttached) && m_tabsVisible;
}

QString PcList::tabTitle(int tab) const {
    switch (tab) {
    case tabList: return u"Перечень компьютеров"_s;
    case tabInner: return u"Перечень  комплектующих в компьютере"_s;
    case tabAttached: return u"Подключемые устройства"_s;
    }
    return {};
}

db::RowSet* PcList::snapshot(int tab) const {
    if (tab == tabInner) return m_inner.get();
    if (tab == tabAttached) return m_attached.get();
    return nullptr;
}

app::RowSetModel* PcList::snapshotModel(int tab) const {
    if (tab == tabInner) return m_innerModel.get();
    if (tab == tabAttached) return m_attachedModel.get();
    return nullptr;
}

int PcList::snapshotRow(int tab) const {
    const db::RowSet* r = snapshot(tab);
    return r ? r->current() : -1;
}

void PcList::setSnapshotRow(int tab, int row) {
    if (db::RowSet* r = snapshot(tab)) r->setCurrent(row);
}

void PcList::closeSnapshots() {
    m_inner->close();
    m_attached->close();
    m_innerModel->reload();
    m_attachedModel->reload();
}

void PcList::openSnapshot(int tab) {
    db::RowSet* r = snapshot(tab);
    try {
        r->setSql(currentSnapshotSql(tab == tabInner ? SnapshotPart::Inner : SnapshotPart::Attached));
        r->bind(u"PC"_s, rememberedKey());
        r->open();
        r->fetchAll(); // a few rows; nothing keeps a cursor open on the list's transaction
    } catch (const db::DbError& e) {
        r->close();
        rollback();
        report(e, app::Message{app::mkError, app::message(app::Msg::Error), u"Ошибка при открытии архива."_s});
    }
    snapshotModel(tab)->reload();
}

void PcList::showTab(int tab) {
    if (tab == m_tab || !tabVisible(tab)) return;
    emit busy(true);
    if (m_tab == tabList) {
        if (rows().currentRow()) remember(currentKey());
        clearSearch();
        closeList();
    }
    closeSnapshots();
    m_tab = tab;
    if (tab == tabList) {
        if (!rows().isOpen()) guard([this] { openList(rememberedKey()); });
        if (rows().currentRow()) remember(currentKey());
    } else {
        openSnapshot(tab);
    }
    emit tabChanged(m_tab);
    emit commandsChanged();
    emit stateChanged();
    emit busy(false);
}

void PcList::tabLeft() {
    showTab(m_tab == tabAttached ? tabInner : tabList);
}

void PcList::tabRight() {
    if (m_tab == tabList && tabVisible(tabInner))
        showTab(tabInner);
    else if (m_tab != tabList && tabVisible(tabAttached))
        showTab(tabAttached);
}

void PcList::openComponent() {
    const db::RowSet* r = snapshot(m_tab);
    const db::Row* row = r ? r->currentRow() : nullptr;
    if (!row || !m_services.windows) return;
    // The list opens at its first row whatever the key; its result is not used.
    m_services.windows->ViewSprS(row->integer(u"IDOLD"), false, row->integer(u"NUM_PROC"));
}

// ---------------------------------------------------------------- commands

void PcList::rebuildDefault() {
    setOrder(0);
    m_filter = {};
    clearSearch();
    guard([this] { openList(rememberedKey()); });
    emit tabChanged(m_tab);
    emit focusGrid();
}

void PcList::runComposition(bool newPc) {
    {
        CompositionEdit edit(m_services, m_compositionTx);
        const int result =
            newPc ? edit.openNew(m_runComposition) : edit.openExisting(rememberedKey(), m_runComposition);
        if (result == CompositionEdit::resultOk && edit.pcId() > 0) remember(edit.pcId());
    }
    m_compositionTx.rollbackQuietly();
}

void PcList::addNew() {
    if (refused() || !canAdd()) return;
    if (rows().currentRow()) remember(currentKey());
    closeList();
    runComposition(true);
    rebuildDefault();
}

void PcList::editLocation() {
    if (refused() || !canUseCurrent() || !rows().currentRow()) return;
    remember(currentKey());
    closeList();
    {
        PcDataEdit edit(m_services, transaction());
        edit.open(rememberedKey(), m_runLocation);
    }
    rebuildDefault();
}

void PcList::editComposition() {
    if (refused() || !canUseCurrent() || !rows().currentRow()) return;
    remember(currentKey());
    closeList();
    runComposition(false);
    if (!rows().isOpen()) guard([this] { openList(rememberedKey()); });
    emit tabChanged(m_tab);
    emit focusGrid();
}

void PcList::remove() {
    end(pcDisbanded);
}

void PcList::writeOff() {
    end(pcWrittenOff);
}

// Deleting the PC row, releasing its components and archiving its end are
// one unit: a failure anywhere leaves the PC as it was.
void PcList::end(int action) {
    if (refused() || !canUseCurrent() || !rows().currentRow()) return;
    const QString question = action == pcDisbanded ? app::message(app::Msg::ConfirmDeleteAndDisbandPc)
                                                   : u"Вы действительно хотите удалить запись и списать ПК?"_s;
    if (!app::confirm(*m_services.dialogs, question)) return;

    emit busy(true);
    const db::Row row = *rows().currentRow();
    const PcHeader header{
        .pcId = row.integer(u"ID"), .number = row.text(u"IDPC"), .pcType = row.value(u"IDPCTYPE"), .action = action};
    closeList();
    db::Transaction& tx = transaction();
    try {
        db::UnitOfWork work(tx);
        db::Query del(tx, u"DELETE FROM SPPCID WHERE ID = :ID"_s);
        del.bind(u"ID"_s, header.pcId);
        del.exec();
        db::callProcedure(tx, action == pcDisbanded ? u"PR_CLEARUP_PC"_s : u"PR_DEL_PC"_s, {header.pcId});
        writePcEnd(m_services, tx, header);
        work.commit();
    } catch (const db::DbError& e) {
        report(e, deleteFailed());
    } catch (const std::exception&) {
        app::show(*m_services.dialogs, deleteFailed());
    }
    clearSearch();
    guard([this] { openList(0); });
    emit tabChanged(m_tab);
    emit busy(false);
}

void PcList::printCheck() {
    if (hasRows()) return;
    m_services.dialogs->ShowMessageDialog(app::mkInformation, app::message(app::Msg::Attention),
                                          u"Нет данных для печати ."_s);
}

const QList<PcReportItem>& PcList::reportMenu() {
    using app::PcReport;
    static const QList<PcReportItem> items = {
        {u"mmPKKPK"_s, u"Выбранный компьютер и комплектующие"_s,
         u"Печать ваыбранного компьютера с данными о расположении и характеристикой"_s, PcReport::Card, u"pcpic.rtf"_s},
        {u"mmtekpc"_s, u"Выбранные компьютеры и комплектующие"_s, {}, PcReport::Selection, u"allpcpic.rtf"_s},
        {u"mmPerPK"_s, u"Размещение компьютеров"_s, u"Печать всех компьютеров с данными о расположении"_s,
         PcReport::Placement, u"perpcpic.rtf"_s},
        {u"mmPerPKKPK"_s, u"Перечень всех компьютеров и комплектующих"_s,
         u"Печать всех ПК с данными о расположении и характеристикой"_s, PcReport::FullList, u"allpcpic.rtf"_s},
        {u"mmKrPerPK"_s, u"Краткий перечень всех компьютеров"_s,
         u"Перечень всех компьютеров с кратким освещением комплектующих"_s, PcReport::ShortList, u"allpcpic.rtf"_s},
    };
    return items;
}

void PcList::printReport(int item) {
    if (item < 0 || item >= reportMenu().size()) return;
    if (!canUseCurrent()) {
        printCheck();
        return;
    }
    remember(currentKey());
    if (!m_services.printing) return;
    const PcReportItem& report = reportMenu()[item];
    guard([&] {
        m_services.printing->printPcReport(
            transaction(), {report.report, report.templateName, rememberedKey(), m_filter.mode, m_filter.name});
    });
}

void PcList::exit() {
    finish(resultExit);
}

} // namespace pcreg
