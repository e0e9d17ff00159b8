/*
 * Reads the figures of the main window's overview and turns each one into a link to a filtered
 * list. refresh() checks the session and the connection, then read() runs the statements built
 * below in one read-only transaction and fills a fresh OverviewData. That data replaces m_data
 * only after every query has succeeded; a DbError leaves an Unavailable status with a line of text
 * instead. The link methods only look at m_data and return no link unless the status is Shown, and
 * open() passes a link to services.windows. statements() exposes the SQL that read() runs.
 */
#include "Overview.h"

#include "app/IniFile.h"
#include "app/Services.h"
#include "app/SessionState.h"
#include "app/Windows.h"
#include "catalogue/ComponentList.h"
#include "catalogue/Kinds.h"
#include "catalogue/LastSeen.h"
#include "catalogue/Purchase.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "pcreg/PcList.h"

#include <QHash>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace mainwindow {

namespace {

using catalogue::ComponentList;
using pcreg::PcList;

// The kinds' rows by state, with how many of them name a PC (or a housing):
// one branch per kind, each a plain pass over its table. Looking every
// component's PC up instead costs more than everything else together. A
// component naming a PC row that is gone would count as placed here and as
// free in its list; the PC windows unlink the components in the transaction
// that deletes the PC, so none is left so.
QString componentsSql() {
    // One UNION ALL branch per kind, each grouping its own table by IDSTATUS, so read() gets one
    // row per kind and state.
    QStringList branches;
    for (const catalogue::ComponentKind& k : catalogue::allKinds()) {
        // A kind with a housing counts as placed by its housing column, any other kind by ID_PC.
        // COUNT(NULLIF(column, 0)) counts only rows whose column is neither NULL nor 0, so PLACED
        // leaves out both forms of "not linked".
        const QString place = k.housing ? k.housing->column : u"ID_PC"_s;
        branches << u"SELECT "_s + QString::number(k.code) +
                        u" AS KIND, T.IDSTATUS, COUNT(*) AS ITEMS, COUNT(NULLIF(T."_s + place +
                        u", 0)) AS PLACED FROM "_s + k.table + u" T GROUP BY T.IDSTATUS"_s;
    }
    return branches.join(u"\nUNION ALL\n"_s);
}

// The components that name a PC without a number: the list shows no PC for
// them, so they are free (ComponentList's filter). Such PCs are few and
// found through the index of the numbers.
QString numberlessSql() {
    QStringList branches;
    for (const catalogue::ComponentKind& k : catalogue::allKinds()) {
        // Only kinds that go into a PC can name one, so the other kinds add no branch.
        if (!k.goesIntoPc()) continue;
        // The join starts from the SPPCID rows whose IDPC is empty or NULL, leaving out ID 0, and
        // counts the components pointing at them; read() adds these counts to the free figures.
        branches << u"SELECT "_s + QString::number(k.code) + u" AS KIND, COUNT(*) AS ITEMS FROM SPPCID P JOIN "_s +
                        k.table + u" T ON T.ID_PC = P.ID WHERE (P.IDPC = '' OR P.IDPC IS NULL) AND P.ID <> 0"_s;
    }
    return branches.join(u"\nUNION ALL\n"_s);
}

// The PCs, those without a location and those never compared with their
// hardware: the PC list's filters, counted from the smaller side (a row of
// SPPC belongs to an existing PC; a comparison may outlive its PC).
QString pcsSql(bool checks) {
    // Both derived columns are the total minus the rows that do have the property; for example,
    // 120 PCs with 95 located rows give 25. Without the checks table the column is the constant 0,
    // so the statement never names a relation that is not there.
    return u"SELECT N.PCS,\nN.PCS - (SELECT COUNT(*) FROM SPPC PLACE WHERE "_s +
           pcreg::placeNamedCondition(u"PLACE"_s) + u") AS WITHOUT_LOCATION,\n"_s +
           (checks ? u"N.PCS - (SELECT COUNT(*) FROM PC_HARDWARE_CHECK C JOIN SPPCID P ON P.ID = C.PC_ID)"_s : u"0"_s) +
           u" AS NEVER_CHECKED\nFROM (SELECT COUNT(*) AS PCS FROM SPPCID) N"_s;
}

// The components and PCs whose warranty ends soon, read from the purchases'
// side (their index on the end) and kept only where the row still exists.
QString warrantySql(int noticeDays) {
    QStringList branches;
    // BETWEEN includes both ends: with noticeDays = 30, a warranty ending today and one ending 30
    // days from today both count.
    const QString ending = u"P.WARRANTY_END BETWEEN CURRENT_DATE AND DATEADD("_s + QString::number(noticeDays) +
                           u" DAY TO CURRENT_DATE)"_s;
    // Each branch counts the purchase rows of one KIND whose ID still exists in the given table;
    // the join drops purchases of deleted rows.
    const auto branch = [&](int kind, const QString& table) -> QString {
        const QString code = QString::number(kind);
        return u"SELECT "_s + code + u" AS KIND, COUNT(*) AS ITEMS FROM PC_PURCHASE P JOIN "_s + table +
               u" T ON T.ID = P.ID WHERE P.KIND = "_s + code + u" AND "_s + ending;
    };
    // The PC branch carries kPcPurchaseKind as its KIND, which read() uses to tell its row apart
    // from the component rows.
    branches << branch(catalogue::kPcPurchaseKind, u"SPPCID"_s);
    for (const catalogue::ComponentKind& k : catalogue::allKinds())
        if (k.goesIntoPc()) branches << branch(k.code, k.table);
    return branches.join(u"\nUNION ALL\n"_s);
}

// The PCs and components the last finished stocktake that listed them did
// not find (the lists' filter), read from the stocktakes' side: only the
// rows some stocktake missed are looked at, and only those that still exist
// count.
QString notFoundSql() {
    const auto branch = [](int kind, const QString& table) -> QString {
        const QString code = QString::number(kind);
        // DISTINCT keeps one row per missed item, so an item missed by several stocktakes is
        // counted once before notFoundCondition filters the rows that still exist.
        return u"SELECT "_s + code + u" AS KIND, COUNT(*) AS ITEMS FROM (SELECT DISTINCT M.ITEM_ID FROM "_s +
               u"PC_STOCKTAKE_LINE M WHERE M.KIND = "_s + code + u" AND M.RESULT = 0) MISSED JOIN "_s + table +
               u" T ON T.ID = MISSED.ITEM_ID WHERE "_s + catalogue::notFoundCondition(kind, u"T.ID"_s);
    };
    QStringList branches{branch(catalogue::kPcStocktakeKind, u"SPPCID"_s)};
    // Unlike the warranty statement, every kind gets a branch here, not only the kinds that go
    // into a PC.
    for (const catalogue::ComponentKind& k : catalogue::allKinds()) branches << branch(k.code, k.table);
    return branches.join(u"\nUNION ALL\n"_s);
}

// The newest events. The archive's keys come from SEQ_ARHIVPK, so they are
// looked for among the last keys given out first, through the primary key;
// only when those hold too few the whole archive is sorted.
const QString kEventsSql = u"SELECT FIRST 20 A.ID, A.IDFIRST, A.SID, S.ACT, A.USERNAME, A.DATAIN FROM ARHIVPK1 A\n"
                           "LEFT OUTER JOIN SPACTION S ON S.IDACT = A.IDACTION\n"_s;
// GEN_ID(SEQ_ARHIVPK, 0) reads the generator's current value without advancing it, so only keys
// above that value minus 500 are searched.
const QString kNewestEventsSql = kEventsSql + u"WHERE A.ID > GEN_ID(SEQ_ARHIVPK, 0) - 500\nORDER BY A.ID DESC"_s;
// This is the fallback that read() runs when the first statement returns fewer than 20 rows.
const QString kAllEventsSql = kEventsSql + u"ORDER BY A.ID DESC"_s;

// Because the states are sorted by name, d.states keeps that order, and the no-state row appended
// after them comes last.
const QString kStatesSql = u"SELECT IDSTATE, STATE FROM STATUS ORDER BY STATE, IDSTATE"_s;

// Kinds with a count of 0 give no link, so a figure whose kinds are all 0 yields an empty list and
// a click on it does nothing.
QList<OverviewLink> componentLinks(const QList<KindCount>& kinds, int filter, int state = 0) {
    QList<OverviewLink> links;
    for (const KindCount& k : kinds)
        if (k.count > 0)
            links.append({.list = OverviewLink::List::Components,
                          .kind = k.kind,
                          .filter = filter,
                          .state = state,
                          .count = k.count});
    return links;
}

int sum(const QList<KindCount>& kinds) {
    int total = 0;
    for (const KindCount& k : kinds) total += k.count;
    return total;
}

} // namespace

int OverviewData::warrantyComponentCount() const {
    return sum(warrantyComponents);
}

int OverviewData::notFoundComponentCount() const {
    return sum(notFoundComponents);
}

int OverviewData::faultyCount() const {
    return sum(faulty);
}

QString faultyStateName() {
    // The value is trimmed, so a value made only of spaces also falls back to the built-in name.
    const QString name = app::IniFile(u"pc.INI"_s).readString(u"Overview", u"FaultyState").trimmed();
    return name.isEmpty() ? u"Неисправен"_s : name;
}

QString kindCaption(int kind) {
    // An unknown kind code gives an empty caption instead of failing.
    const catalogue::ComponentKind* k = catalogue::findKind(kind);
    return k ? k->caption.trimmed() : QString();
}

QString eventTime(const QDateTime& when) {
    // A NULL or invalid DATAIN gives an empty text.
    return when.isValid() ? when.toString(u"dd.MM.yyyy HH:mm"_s) : QString();
}

Overview::Overview(app::Services& services) : m_services(services) {}

void Overview::clear() {
    m_data = {};
}

void Overview::refresh() {
    // With no session, or before the login, the overview goes back to Empty and nothing is shown.
    if (!m_services.session || !app::hasLoggedIn(*m_services.session)) {
        clear();
        return;
    }
    // The connection is checked before any query, so a connection known to be missing gives the
    // message without a database error.
    if (!m_services.database || !m_services.database->connected()) {
        m_data = {.status = OverviewData::Status::Unavailable,
                  .problem = u"Обзор недоступен: нет связи с базой данных."_s};
        return;
    }
    // Only a DbError is turned into Unavailable, and a lost connection gets a different line from
    // any other read failure.
    try {
        read();
    } catch (const db::DbError& e) {
        m_data = {.status = OverviewData::Status::Unavailable,
                  .problem = e.kind() == db::DbError::Kind::LostConnection
                                 ? u"Обзор недоступен: нет связи с базой данных."_s
                                 : u"Обзор недоступен: базу данных не удалось прочитать."_s};
    }
}

QStringList Overview::statements(bool purchases, bool checks, bool stocktakes, int noticeDays) {
    // The optional statements are added only for the flags given, and the fallback event statement
    // kAllEventsSql is not among them.
    QStringList sql{kStatesSql, pcsSql(checks), componentsSql(), numberlessSql(), kNewestEventsSql};
    if (purchases) sql << warrantySql(noticeDays);
    if (stocktakes) sql << notFoundSql();
    return sql;
}

void Overview::read() {
    OverviewData d;
    d.status = OverviewData::Status::Shown;
    // The ini file is read before the transaction starts, so a missing file or key costs no
    // database time.
    d.faultyName = faultyStateName();
    const int noticeDays = catalogue::warrantyNoticeDays();

    // One snapshot: the figures agree with each other; nothing is locked.
    db::Transaction tx(*m_services.database, db::TxMode::ConcurrencyReadOnlyNoWait);
    // Which optional tables exist is checked inside the same snapshot. Each flag then decides
    // whether its statement runs, since querying a missing table would throw.
    d.purchases = catalogue::hasPurchaseTable(tx);
    d.checks = db::relationExists(tx, u"PC_HARDWARE_CHECK"_s);
    d.stocktakes = catalogue::keepsStocktakes(tx);

    QHash<int, int> stateIndex; // IDSTATE -> index in d.states
    {
        db::Query q(tx, kStatesSql);
        q.exec();
        while (q.next()) {
            const int id = q.row().integer(u"IDSTATE");
            const QString name = q.row().text(u"STATE").trimmed();
            // stateIndex records each state's position in d.states, so a component row can be
            // added to the right StateCount.
            stateIndex.insert(id, int(d.states.size()));
            d.states.append({.state = id, .name = name});
            // The first state whose trimmed name matches faultyName, ignoring case, wins; later
            // states with the same name are ignored.
            if (d.faultyState < 0 && name.compare(d.faultyName, Qt::CaseInsensitive) == 0) d.faultyState = id;
        }
        // The no-state row is appended after the loop, so it is always the last entry; components
        // with a NULL or unknown IDSTATUS are counted in it.
        d.states.append({.state = 0, .name = u"без состояния"_s});
    }
    {
        db::Query q(tx, pcsSql(d.checks));
        // pcsSql selects from a single COUNT row, so it always gives exactly one row and no loop
        // is needed.
        const db::Row row = q.first();
        d.pcs = row.integer(u"PCS");
        d.withoutLocation = row.integer(u"WITHOUT_LOCATION");
        d.neverChecked = row.integer(u"NEVER_CHECKED");
    }
    {
        std::map<int, int> free;                   // kind -> free rows
        std::map<int, std::map<int, int>> byState; // state index -> kind -> rows
        // Every kind starts at 0 so that d.free lists all kinds even when a table is empty, and
        // std::map keeps them in code order.
        for (const catalogue::ComponentKind& k : catalogue::allKinds()) free[k.code] = 0;
        db::Query q(tx, componentsSql());
        q.exec();
        while (q.next()) {
            const db::Row& r = q.row();
            const int kind = r.integer(u"KIND");
            const int items = r.integer(u"ITEMS");
            // Free is items minus placed, summed over the state groups of the kind; for example,
            // 10 items with 7 placed plus 4 items with 4 placed give 3 free.
            free[kind] += items - r.integer(u"PLACED");
            const QVariant state = r.value(u"IDSTATUS");
            // A NULL state, or a state STATUS does not know, goes to the last index, which is the
            // no-state row.
            const int index = !state.isNull() && stateIndex.contains(state.toInt()) ? stateIndex.value(state.toInt())
                                                                                    : int(d.states.size()) - 1;
            byState[index][kind] += items;
        }
        db::Query numberless(tx, numberlessSql());
        numberless.exec();
        while (numberless.next()) free[numberless.row().integer(u"KIND")] += numberless.row().integer(u"ITEMS");
        for (const auto& [kind, count] : free) d.free.append({kind, count});
        for (const auto& [index, kinds] : byState) {
            StateCount& s = d.states[index];
            for (const auto& [kind, count] : kinds) {
                if (count == 0) continue;
                s.kinds.append({kind, count});
                s.count += count;
            }
        }
        // The test faultyState > 0 leaves out -1, meaning no matching state was found. The faulty
        // kinds are copied from that state's row, which the loop just filled.
        if (d.faultyState > 0) d.faulty = d.states[stateIndex.value(d.faultyState)].kinds;
    }
    if (d.purchases) {
        db::Query q(tx, warrantySql(noticeDays));
        q.exec();
        while (q.next()) {
            const int kind = q.row().integer(u"KIND");
            const int count = q.row().integer(u"ITEMS");
            // The PC row sets warrantyPcs even when it is 0, while component kinds with 0 are left
            // out of the list so they give no link.
            if (kind == catalogue::kPcPurchaseKind)
                d.warrantyPcs = count;
            else if (count > 0)
                d.warrantyComponents.append({kind, count});
        }
    }
    if (d.stocktakes) {
        db::Query q(tx, notFoundSql());
        q.exec();
        while (q.next()) {
            const int kind = q.row().integer(u"KIND");
            const int count = q.row().integer(u"ITEMS");
            if (kind == catalogue::kPcStocktakeKind)
                d.notFoundPcs = count;
            else if (count > 0)
                d.notFoundComponents.append({kind, count});
        }
    }
    // The cheap statement runs first. Only if it returns fewer than 20 rows are the events cleared
    // and the whole archive sorted; for example, 12 rows among the recent keys leads to the second
    // statement.
    for (const QString& sql : {kNewestEventsSql, kAllEventsSql}) {
        d.events.clear();
        db::Query q(tx, sql);
        q.exec();
        while (q.next()) {
            const db::Row& r = q.row();
            d.events.append({.id = r.integer(u"ID"),
                             .pcFirst = r.integer(u"IDFIRST"),
                             .pc = r.text(u"SID").trimmed(),
                             .action = r.text(u"ACT").trimmed(),
                             .user = r.text(u"USERNAME").trimmed(),
                             .when = r.value(u"DATAIN").toDateTime()});
        }
        // Exactly 20 rows means the FIRST 20 limit was reached, so these are the newest events.
        if (d.events.size() == 20) break;
    }
    // Nothing was written; the rollback only ends the snapshot.
    tx.rollback();
    // m_data changes only here, after every query has succeeded.
    m_data = std::move(d);
}

// ---------------------------------------------------------------- links

OverviewLink Overview::pcsLink() const {
    // Each link method returns an empty link (List::None) unless the figures were read, so a click
    // on an Empty or Unavailable overview opens nothing.
    if (m_data.status != OverviewData::Status::Shown) return {};
    return {.list = OverviewLink::List::Pcs, .filter = PcList::filterAll, .count = m_data.pcs};
}

QList<OverviewLink> Overview::stateLinks(int index) const {
    // An index outside data().states gives no links.
    if (m_data.status != OverviewData::Status::Shown || index < 0 || index >= m_data.states.size()) return {};
    const StateCount& s = m_data.states[index];
    return componentLinks(s.kinds, ComponentList::filterState, s.state);
}

OverviewLink Overview::freeLink(int kind) const {
    if (m_data.status != OverviewData::Status::Shown) return {};
    // A linear search over d.free; a kind that is not there gives List::None.
    for (const KindCount& k : m_data.free)
        if (k.kind == kind)
            return {.list = OverviewLink::List::Components,
                    .kind = kind,
                    .filter = ComponentList::filterFree,
                    .count = k.count};
    return {};
}

QList<OverviewLink> Overview::warrantyComponentLinks() const {
    // Also empty when the purchases table is missing, as are the PC warranty link, the
    // never-checked link and the not-found links when their own tables are missing.
    if (m_data.status != OverviewData::Status::Shown || !m_data.purchases) return {};
    return componentLinks(m_data.warrantyComponents, ComponentList::filterWarrantyEnding);
}

OverviewLink Overview::warrantyPcsLink() const {
    if (m_data.status != OverviewData::Status::Shown || !m_data.purchases) return {};
    return {.list = OverviewLink::List::Pcs, .filter = PcList::filterWarrantyEnding, .count = m_data.warrantyPcs};
}

QList<OverviewLink> Overview::faultyLinks() const {
    // A faultyState of 0 or below means there is no faulty state to filter on, so there are no
    // links.
    if (m_data.status != OverviewData::Status::Shown || m_data.faultyState <= 0) return {};
    return componentLinks(m_data.faulty, ComponentList::filterState, m_data.faultyState);
}

OverviewLink Overview::withoutLocationLink() const {
    if (m_data.status != OverviewData::Status::Shown) return {};
    return {.list = OverviewLink::List::Pcs, .filter = PcList::filterWithoutLocation, .count = m_data.withoutLocation};
}

OverviewLink Overview::neverCheckedLink() const {
    if (m_data.status != OverviewData::Status::Shown || !m_data.checks) return {};
    return {.list = OverviewLink::List::Pcs, .filter = PcList::filterNeverChecked, .count = m_data.neverChecked};
}

OverviewLink Overview::notFoundPcsLink() const {
    if (m_data.status != OverviewData::Status::Shown || !m_data.stocktakes) return {};
    return {.list = OverviewLink::List::Pcs, .filter = PcList::filterNotFound, .count = m_data.notFoundPcs};
}

QList<OverviewLink> Overview::notFoundComponentLinks() const {
    if (m_data.status != OverviewData::Status::Shown || !m_data.stocktakes) return {};
    return componentLinks(m_data.notFoundComponents, ComponentList::filterNotFound);
}

OverviewLink Overview::eventLink(int row) const {
    if (m_data.status != OverviewData::Status::Shown || row < 0 || row >= m_data.events.size()) return {};
    const OverviewEvent& e = m_data.events[row];
    // An event without an IDFIRST names no PC and opens nothing.
    if (e.pcFirst == 0) return {};
    return {.list = OverviewLink::List::PcEvents, .key = e.pcFirst, .count = 1};
}

void Overview::open(const OverviewLink& link) {
    app::Windows* windows = m_services.windows;
    // Without the entry windows or a session nothing opens; the PC lists also take the current
    // rights from the session.
    if (!windows || !m_services.session) return;
    switch (link.list) {
    case OverviewLink::List::None: return;
    case OverviewLink::List::Components: windows->OpenFilteredComponents(link.kind, link.filter, link.state); return;
    case OverviewLink::List::Pcs: windows->OpenFilteredPcs(m_services.session->CurrentRights, link.filter); return;
    case OverviewLink::List::PcEvents: windows->OpenPcEvents(link.key); return;
    }
}

} // namespace mainwindow
