/*
 * Drives a read-only archive list from its ArchiveListDef. open binds the key and element code to
 * the def's parameters in order, opens the rows on the def's ORDER BY and counts them only when
 * asked. Each detail command closes this list's rows, runs another list through the child runner,
 * then reopens this one located on the row it left, so the parent holds no open rows while the
 * child runs. hide closes the rows and rolls the transaction back.
 */
#include "ArchiveList.h"

#include "app/Services.h"
#include "app/Windows.h"

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

namespace {

core::ListSetup listSetup(const ArchiveListDef& list) {
    return {.tx = list.tx, .columns = list.columns, .orders = list.orders, .keyColumn = u"ID"_s, .checksRights = false};
}

// Formation and recomposition write a composition of their own; a location change (actionMoved)
// does not.
bool isSnapshotAction(int action) {
    return action == actionFormed || action == actionRecomposed;
}

} // namespace

ArchiveList::ArchiveList(const app::Services& services, const ArchiveListDef& list, QObject* parent)
    : core::ListPresenter(services, listSetup(list), parent), m_list(list) {}

ArchiveList::~ArchiveList() = default;

QString ArchiveList::sql(const QString& orderBy) const {
    return orderBy.isEmpty() ? m_list.select : m_list.select + u' ' + orderBy;
}

void ArchiveList::open(int key, int code, bool selectionMode) {
    startOver();
    setSelectionMode(selectionMode);
    remember(0);
    closeRows();
    // What the window shows starts from the database as it is now.
    endTransaction();
    // Key and code go to the def's parameters by position: IDFIRST for the events, IDARHIVPK for
    // the elements, IDOLD and CODE for the history. The formed PCs bind nothing.
    m_arguments = {key, code};
    setOrder(m_list.shownOrder);
    // For the elements the rows start as ORDER BY K.CODE, K.ID while the order index stays at
    // shownOrder 0; choosing an order later replaces it.
    m_orderBy =
        m_list.initialOrderBy.isEmpty() ? m_list.orders.value(m_list.shownOrder).orderBy : m_list.initialOrderBy;
    guard([this] { reopen(); });
    emit focusGrid();
}

void ArchiveList::hide() {
    closeRows();
    rollback();
}

void ArchiveList::reopen(const QString& column, int value) {
    m_total = -1;
    db::RowSet& r = rows();
    r.setSql(sql(m_orderBy));
    // QList::value gives 0 for a missing argument, so a parameter beyond the stored arguments is
    // bound to 0.
    for (int i = 0; i < m_list.parameters.size(); ++i) r.bind(m_list.parameters[i], m_arguments.value(i));
    r.open();
    if (value != 0) r.locate(column, value);
    model()->reload();
    emit rowsReset();
    emit currentChanged(r.current());
    emit stateChanged();
}

int ArchiveList::rowCount() {
    if (!rows().isOpen()) return 0;
    // Once every row is fetched, their number is the count and no query is needed.
    if (rows().allFetched()) m_total = rows().fetchedCount();
    if (m_total < 0) {
        guard([this] {
            // Same transaction, same snapshot: the count agrees with the rows.
            db::Query count(transaction(), u"SELECT COUNT(*) FROM ("_s + m_list.select + u")"_s);
            for (int i = 0; i < m_list.parameters.size(); ++i) count.bind(m_list.parameters[i], m_arguments.value(i));
            m_total = count.first().value(0).toInt();
        });
    }
    // If the count query fails, m_total stays -1, so 0 is shown and the next call tries again.
    return std::max(m_total, 0);
}

QString ArchiveList::toolBarText() const {
    if (m_list.toolBarColumn.isEmpty()) return {};
    const db::Row* row = rows().currentRow();
    return row ? row->text(m_list.toolBarColumn) : QString();
}

ArchiveList::RowColour ArchiveList::rowColour(int row) const {
    if (!m_list.marksDevices || row < 0 || row >= rows().fetchedCount()) return RowColour::Plain;
    return rows().at(row).integer(u"CODE") >= kFirstDeviceCode ? RowColour::Device : RowColour::Plain;
}

void ArchiveList::setSortOrder(int index) {
    if (index < 0 || index >= m_list.orders.size()) return;
    clearSearch();
    setOrder(index);
    m_orderBy = m_list.orders[index].orderBy;
    emit stateChanged();
    // An open list with no rows keeps the new order for its next opening, without a reopen.
    if (rows().isOpen() && rows().fetchedCount() == 0) return;
    if (rows().currentRow()) remember(currentKey());
    closeRows();
    guard([this] { reopen(u"ID"_s, rememberedKey()); });
    clearSearch();
    emit focusGrid();
}

void ArchiveList::choose() {
    // Enter does nothing in lists whose def leaves enterChooses off. Elsewhere the current key is
    // remembered before the window ends with mrOk.
    if (!m_list.enterChooses) return;
    if (rows().currentRow()) remember(currentKey());
    finish(app::mrOk);
}

void ArchiveList::exit() {
    finish(app::mrCancel);
}

void ArchiveList::compareEvent() {
    if (!m_list.comparesEvents || !rows().currentRow()) return;
    if (m_runCompare) m_runCompare(currentKey());
}

// ---------------------------------------------------------------- details

void ArchiveList::openDetail() {
    if (!rows().currentRow()) return;
    switch (m_list.command) {
    case DetailCommand::None: return;
    case DetailCommand::Events: showEvents(); return;
    case DetailCommand::Composition: showComposition(); return;
    case DetailCommand::History: showHistory(); return;
    }
}

void ArchiveList::showEvents() {
    // A PC formed twice has a formation row per ID; the return goes to this one.
    const int pc = rows().currentRow()->integer(u"IDFIRST");
    remember(currentKey());
    closeRows();
    if (m_runChild) m_runChild(archiveList(ArchiveListId::Events), pc);
    // The list returns located by IDFIRST, on the first row holding this PC's IDFIRST in the order
    // shown.
    guard([&] { reopen(u"IDFIRST"_s, pc); });
}

int ArchiveList::compositionHeader(int row) {
    if (row < 0 || !rows().ensure(row)) return 0;
    const db::Row& event = rows().at(row);
    // For example, with a snapshot ID 10 at row 3 and a move ID 12 at row 4, the upward scan from
    // row 3 returns 10.
    if (event.integer(u"IDACTION") != actionMoved) return event.integer(u"ID");
    // A location change has no rows of its own: the composition in force is
    // the snapshot above it in the order shown.
    for (int i = row - 1; i >= 0; --i)
        if (isSnapshotAction(rows().at(i).integer(u"IDACTION"))) return rows().at(i).integer(u"ID");
    // None above (a date order, say): the newest snapshot written before it.
    const int moved = event.integer(u"ID");
    int header = 0;
    // Every row is fetched so that the scan sees all snapshots. With snapshots 10 and 15 and a
    // move 12 the result is 10; with no snapshot below 12 it is 0, and nothing opens.
    rows().fetchAll();
    for (int i = 0; i < rows().fetchedCount(); ++i) {
        const db::Row& r = rows().at(i);
        const int id = r.integer(u"ID");
        if (isSnapshotAction(r.integer(u"IDACTION")) && id < moved && id > header) header = id;
    }
    return header;
}

void ArchiveList::showComposition() {
    const int event = currentKey();
    int header = 0;
    if (!guard([&] { header = compositionHeader(currentRow()); }) || header == 0) return;
    remember(event);
    closeRows();
    if (m_runChild) m_runChild(archiveList(ArchiveListId::Elements), header);
    guard([&] { reopen(u"ID"_s, event); });
}

void ArchiveList::showHistory() {
    // The row is copied before closeRows, so ID, IDOLD and CODE are read from the copy after the
    // rows close.
    const db::Row row = *rows().currentRow();
    remember(row.integer(u"ID"));
    closeRows();
    if (m_services.windows) m_services.windows->OpenHistory(row.integer(u"IDOLD"), row.integer(u"CODE"));
    guard([&] { reopen(u"ID"_s, rememberedKey()); });
}

} // namespace pcreg
