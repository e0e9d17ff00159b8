/*
 * Drives the list window of a component kind. It builds the kind's SQL with an optional filter
 * condition and sort order, opens it through the shared list core, and runs the catalogue commands
 * on the current row. Commands that go to another window close the query, run their work and
 * reopen at the remembered key, so no rows stay open across that window's changes. A deletion and
 * its archive entry are written in one unit of work on the list's transaction. The filters offered
 * depend on facts read from the database each time the query opens.
 */
#include "ComponentList.h"

#include "Import.h"
#include "LastSeen.h"

#include "core/OrderParts.h"

#include "app/Messages.h"
#include "db/UnitOfWork.h"

using namespace Qt::Literals::StringLiterals;

namespace catalogue {

namespace {

core::ListSetup listSetup(const ComponentKind& kind) {
    // Every kind's list shows its inventory number (IDBG) and its model.
    return {.tx = kind.tx,
            .columns = listColumns(kind),
            .orders = kind.sortOrders,
            .keyColumn = u"ID"_s,
            .labelNumberColumn = u"IDBG"_s,
            .labelModelColumn = u"MODEL"_s};
}

} // namespace

QString freeCondition(const ComponentKind& kind) {
    const QString& t = kind.table;
    // A kind with a housing column counts a row as free when that column is null or 0. Any other
    // kind counts a row as free when no SPPCID row with its ID_PC has a non-empty IDPC; this
    // includes rows whose ID_PC matches no PC at all.
    if (kind.housing) return u"COALESCE("_s + t + u'.' + kind.housing->column + u", 0) = 0"_s;
    return u"NOT EXISTS (SELECT 1 FROM SPPCID FREE_PC WHERE FREE_PC.ID = "_s + t + u".ID_PC AND FREE_PC.IDPC <> '')"_s;
}

QString stateCondition(const ComponentKind& kind, int state) {
    const QString column = kind.table + u".IDSTATUS"_s;
    if (state > 0) return column + u" = "_s + QString::number(state);
    // State 0 or below selects rows whose IDSTATUS names no STATUS row; a null IDSTATUS is
    // included, since the equality is then never true.
    return u"NOT EXISTS (SELECT 1 FROM STATUS KNOWN_STATE WHERE KNOWN_STATE.IDSTATE = "_s + column + u')';
}

ComponentList::ComponentList(const app::Services& services, const ComponentKind& kind, QObject* parent)
    : core::ListPresenter(services, listSetup(kind), parent), m_kind(kind),
      m_archive(std::make_unique<ArchiveWriter>(transaction(), *services.session, *services.clock)) {
    // Sort order 1 is also the one start falls back to when the kind names no first order.
    setOrder(1);
}

ComponentList::~ComponentList() = default;

QString ComponentList::listQuery() const {
    return listSql(m_kind, m_seen);
}

QString ComponentList::querySql(int order) const {
    QString sql = listQuery();
    if (const QString condition = filterCondition(); !condition.isEmpty()) sql += u"\nWHERE "_s + condition;
    // An order out of range gives the statement unsorted instead of failing; for example, order -1
    // gives just the query and its WHERE.
    if (order < 0 || order >= m_kind.sortOrders.size()) return sql;
    return sql + u'\n' + m_kind.sortOrders[order].orderBy;
}

QString ComponentList::filterCondition() const {
    switch (m_filter) {
    case filterWarrantyEnding:
    case filterWarrantyEnded:
        // Both warranty filters share one condition builder; the flag chooses ended over ending.
        return warrantyCondition(m_kind.code, m_kind.table + u".ID"_s, m_filter == filterWarrantyEnded);
    case filterFree: return freeCondition(m_kind);
    case filterState: return stateCondition(m_kind, m_state);
    case filterNotFound: return notFoundCondition(m_kind.code, m_kind.table + u".ID"_s);
    default: return {};
    }
}

// filterAll and filterFree are always offered; the other codes appear only when the database or
// the opening call allows them, so an item's place in the box is not its code.
QList<int> ComponentList::filterCodes() const {
    QList<int> codes{filterAll};
    if (m_purchases) codes << filterWarrantyEnding << filterWarrantyEnded;
    codes << filterFree;
    if (m_stocktakes) codes << filterNotFound;
    // The state the list was opened on comes last, where it is seen.
    if (m_state >= 0) codes << filterState;
    return codes;
}

QStringList ComponentList::filterItems() const {
    QStringList items;
    for (const int code : filterCodes()) {
        switch (code) {
        case filterAll: items << u"все записи"_s; break;
        case filterWarrantyEnding: items << u"гарантия истекает"_s; break;
        case filterWarrantyEnded: items << u"гарантия истекла"_s; break;
        case filterFree: items << u"свободные"_s; break;
        case filterState:
            // State 0 means rows without a state; a positive state shows the STATUS name that
            // readFilterFacts read, trimmed.
            items << (m_state == 0 ? u"без состояния"_s : u"состояние: "_s + m_stateName.trimmed());
            break;
        case filterNotFound: items << u"не найдены при инвентаризации"_s; break;
        default: break;
        }
    }
    return items;
}

void ComponentList::readFilterFacts() {
    m_purchases = hasPurchaseTable(transaction());
    m_stocktakes = keepsStocktakes(transaction());
    // A kind no stocktake has found yet reads no day for its rows.
    m_seen = m_stocktakes && anySeen(transaction(), m_kind.code);
    // A filter the database cannot serve shows every row instead.
    if (!m_purchases && (m_filter == filterWarrantyEnding || m_filter == filterWarrantyEnded)) m_filter = filterAll;
    // A filter chosen at opening that this database cannot serve falls back to filterAll, so no
    // condition is built for it.
    if (!m_stocktakes && m_filter == filterNotFound) m_filter = filterAll;
    if (m_state > 0) {
        db::Query name(transaction(), u"SELECT STATE FROM STATUS WHERE IDSTATE = :STATE"_s);
        name.bind(u"STATE"_s, m_state);
        m_stateName = name.first().value(0).toString();
    }
}

void ComponentList::setFilter(int filter) {
    // Codes not offered, and the code already set, are ignored. Otherwise the current key is taken
    // before the rows close, so the list reopens at that key.
    if (!filterCodes().contains(filter) || filter == m_filter) return;
    const int key = currentKey();
    m_filter = filter;
    closeQuery();
    clearSearch();
    guard([&] { reopenAt(key); });
    emit focusGrid();
}

QList<db::RowSet::Part> ComponentList::orderParts(int order) {
    // A filtered list is short: the one sorted statement reads it.
    if (m_filter != filterAll) return {{querySql(order)}};
    if (order >= 0 && order < m_kind.sortOrders.size()) {
        QList<db::RowSet::Part> parts =
            core::partsByJoinedColumn(transaction(), listQuery(), m_kind.table, m_kind.sortOrders[order].orderBy);
        if (!parts.isEmpty()) return parts;
    }
    return {{querySql(order)}};
}

void ComponentList::openQuery() {
    // The count is reset on every open, since the filter facts and the rows may have changed.
    m_total = -1;
    readFilterFacts();
    openRows(orderParts(sortOrder()));
}

int ComponentList::rowCount() {
    if (!rows().isOpen()) return 0;
    // Once every row is fetched, the fetched count is exact and replaces any earlier COUNT(*).
    if (rows().allFetched()) m_total = rows().fetchedCount();
    // Otherwise COUNT(*) runs at most once per opening. If it does not complete, m_total stays -1,
    // the next call tries again, and the max reports 0 meanwhile.
    if (m_total < 0) {
        guard([this] {
            // Same transaction, same snapshot: the count agrees with the rows.
            const QString condition = filterCondition();
            // The filter conditions name columns through the table's own name, so they also work
            // here, without the list query's joins.
            db::Query count(transaction(), u"SELECT COUNT(*) FROM "_s + m_kind.table +
                                               (condition.isEmpty() ? QString() : u" WHERE "_s + condition));
            m_total = count.first().value(0).toInt();
        });
    }
    return std::max(m_total, 0);
}

void ComponentList::closeQuery() {
    m_total = -1;
    closeRows();
}

void ComponentList::reopenAt(int key) {
    m_total = -1;
    readFilterFacts();
    openRows(orderParts(sortOrder()), key);
}

void ComponentList::open(int key, bool selectionMode) {
    start(key, selectionMode, filterAll, -1);
}

void ComponentList::openFiltered(int filter, int state) {
    // An out-of-range code opens the full list. A state is kept only for filterState, with
    // negatives becoming 0 (rows without a state); -1 means no state item is offered.
    if (filter < filterAll || filter > filterNotFound) filter = filterAll;
    start(0, false, filter, filter == filterState ? std::max(state, 0) : -1);
}

// The chosen row, filter and state are reset, and any open rows and the current transaction are
// ended before the list reopens.
void ComponentList::start(int key, bool selectionMode, int filter, int state) {
    remember(key);
    setSelectionMode(selectionMode);
    startOver();
    m_chosen = {};
    m_filter = filter;
    m_state = state;
    m_stateName.clear();
    closeQuery();
    endTransaction();
    guard([this] {
        // A kind with a first sort order reopens through reopenList, which restores the remembered
        // key; otherwise order 1 opens at the first row.
        if (m_kind.list.firstSortOrder >= 0) {
            reopenList(m_kind.list.firstSortOrder);
            return;
        }
        // Shown as designed: by model, at the first row whatever the key.
        setOrder(1);
        openQuery();
        emit focusGrid();
    });
}

void ComponentList::hide() {
    closeQuery();
    // Hiding rolls back whatever the list's transaction holds uncommitted.
    rollback();
}

void ComponentList::reopenList(int order) {
    // An open list that fetched no rows is left as it is and only takes focus.
    if (rows().isOpen() && rows().fetchedCount() == 0) {
        emit focusGrid();
        return;
    }
    // The current key is taken only from an open list; a closed list keeps the key remembered
    // earlier, such as the one passed to open.
    if (rows().isOpen()) remember(currentKey());
    closeQuery();
    setOrder(order);
    reopenAt(rememberedKey());
    clearSearch();
    emit focusGrid();
}

void ComponentList::setSortOrder(int order) {
    if (order < 0 || order >= m_kind.sortOrders.size()) return;
    clearSearch();
    setOrder(order);
    emit stateChanged();
    guard([&] { reopenList(order); });
}

bool ComponentList::currentInUse() const {
    const db::Row* row = rows().currentRow();
    return row && !row->text(u"IDPC").isEmpty();
}

// ---------------------------------------------------------------- commands

void ComponentList::aside(const std::function<void()>& work) {
    // The key is remembered before closing so the list reopens on the same row, unless the work
    // remembers another key, as runEditor does after a save.
    remember(currentKey());
    closeQuery();
    work();
    guard([this] { reopenAt(rememberedKey()); });
}

void ComponentList::runEditor(bool changeMode) {
    ComponentEdit edit(m_services, m_kind, transaction(), *m_archive);
    const int result = changeMode ? edit.openChange(rememberedKey(), m_runEditor) : edit.openNew(m_runEditor);
    // The remembered key moves only when the window was left and a row was written, so aside
    // reopens on the new or changed row; a result of -1, or no save, keeps the old key.
    if (result == 1 && edit.savedKey() > 0) remember(edit.savedKey());
}

std::optional<core::ImportTarget> ComponentList::importTarget() {
    return catalogue::importTarget(m_kind, m_archive.get(), m_purchases);
}

void ComponentList::reopenAfterImport(int key) {
    remember(key);
    reopenAt(key);
}

void ComponentList::addNew() {
    if (!mayChange()) return;
    aside([this] { runEditor(false); });
}

void ComponentList::change() {
    if (!mayChange()) return;
    // The in-PC warning for changes applies only to kinds that define its message.
    if (!m_kind.list.changeInPcMessage.isEmpty() && currentInUse()) {
        app::showWarning(*m_services.dialogs, m_kind.list.changeInPcMessage);
        return;
    }
    if (!rows().currentRow()) return;
    aside([this] { runEditor(true); });
}

void ComponentList::remove() {
    if (!mayChange()) return;
    const ListBehaviour& list = m_kind.list;
    // deleteInPc decides whether a row in a PC is refused before or after the confirmation; any
    // other value lets the deletion go ahead.
    if (list.deleteInPc == DeleteInPc::BeforeConfirmation && currentInUse()) {
        app::showWarning(*m_services.dialogs, list.deleteInPcMessage);
        return;
    }
    // An empty list has nothing to delete and nothing to archive.
    if (!rows().currentRow()) {
        clearSearch();
        return;
    }
    if (!app::confirm(*m_services.dialogs, app::message(app::Msg::ConfirmDelete))) {
        clearSearch();
        return;
    }
    if (list.deleteInPc == DeleteInPc::AfterConfirmation && currentInUse()) {
        app::showWarning(*m_services.dialogs, list.deleteInPcMessage);
        clearSearch();
        return;
    }

    emit busy(true);
    // The row is copied out before closeQuery so that its values can still be read for the archive
    // entry after the rows close.
    const db::Row row = *rows().currentRow();
    remember(row.integer(u"ID"));
    closeQuery();
    // The deletion and its archive row are one unit: neither survives alone.
    guard(
        [&] {
            const ArchiveEntry entry{.action = actionDeleted,
                                     .id = rememberedKey(),
                                     .idbg = row.text(u"IDBG"),
                                     .idStatus = row.value(u"IDSTATUS"),
                                     .modelInfo = composeModelInfo(m_kind.deletionInfo(),
                                                                   [&row](const QString& c) { return row.value(c); })};
            db::UnitOfWork work(transaction());
            db::Query del(transaction(), u"Delete from "_s + m_kind.table + u" where id=:pCode"_s);
            del.bind(u"pCode"_s, rememberedKey());
            del.exec();
            // Kinds with archiveCode 0 are deleted without an archive row, although the entry is
            // built either way.
            if (m_kind.archiveCode != 0) m_archive->WriteComponentArchive(m_kind, entry);
            // If the delete or the archive write throws, commit is never reached; guard is given
            // list.deleteFailed for that case.
            work.commit();
        },
        list.deleteFailed);
    // The list reopens in a separate guard, so it comes back even when the deletion failed; it
    // reopens without a key.
    guard([this] { openQuery(); });
    emit busy(false);
    clearSearch();
}

void ComponentList::select() {
    if (!selectionMode()) return;
    if (currentInUse()) {
        app::showWarning(*m_services.dialogs, app::message(app::Msg::ComponentInPc));
        return;
    }
    const db::Row* row = rows().currentRow();
    // With no current row the result is an empty selection, yet the list still finishes as chosen.
    m_chosen = row ? app::TSelect{row->integer(u"ID"), row->text(u"IDBG")} : app::TSelect{};
    closeQuery();
    finish(resultChosen);
}

void ComponentList::history() {
    if (!rows().currentRow()) return;
    aside([this] {
        // Without a windows service, the list only closes and reopens.
        if (m_services.windows) m_services.windows->OpenHistory(rememberedKey(), m_kind.archiveCode);
    });
}

void ComponentList::statistics() {
    if (!rows().currentRow()) return;
    aside([this] {
        if (m_services.windows) m_services.windows->OpenStatistics(m_kind.code);
    });
}

void ComponentList::print() {
    guard([this] { printList(m_kind.listClass, caption()); });
}

void ComponentList::exit() {
    finish(resultExit);
}

} // namespace catalogue
