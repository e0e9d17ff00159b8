/*
 * Runs a stocktake: a check of which PCs, components and network devices the register keeps at a
 * chosen place, kept in PC_STOCKTAKE with one PC_STOCKTAKE_LINE row per scanned code. start or
 * open loads the list: readExpected puts in what the register keeps at the place, and readLines
 * then lays over it the marks already scanned at any workstation. scan marks a listed code Found,
 * or classifies an unlisted one through lookUp, and stores a line; a key clash means another
 * workstation took that code first. The move methods open the register editors and then re-read
 * the item through afterMove. finish closes the header once and writes lines for the missing items
 * and last-seen dates. m_byCode maps each code to its index in m_items, so both are only cleared
 * together, and items are otherwise only appended or replaced in place.
 */
#include "Stocktake.h"

#include "catalogue/Kinds.h"
#include "db/UnitOfWork.h"
#include "pcreg/Composition.h"
#include "pcreg/Location.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace stocktake {

namespace {

// scan trims the typed text and cuts it to this many characters before it is used as a code.
constexpr int kCodeLength = 40;

// "ОГМ / Бюро, Корпус 2, комн. 101": what a location row names, the parts it has.
QString placeText(const db::Row& row) {
    // Department and section are joined with " / " into one part, then building and room follow
    // after ", ". Example: CEH "ОГМ", UCH blank, NAMEBL blank and ROOM "101" give "ОГМ, комн.
    // 101".
    QStringList parts;
    QStringList unit;
    for (const QString& name : {row.text(u"CEH").trimmed(), row.text(u"UCH").trimmed()})
        if (!name.isEmpty()) unit << name;
    if (!unit.isEmpty()) parts << unit.join(u" / "_s);
    if (const QString b = row.text(u"NAMEBL").trimmed(); !b.isEmpty()) parts << b;
    if (const QString r = row.text(u"ROOM").trimmed(); !r.isEmpty()) parts << u"комн. "_s + r;
    return parts.isEmpty() ? u"место не указано"_s : parts.join(u", "_s);
}

// Recorded place of every device whose kind does not go into a PC.
QString networkText() {
    return u"сетевое оборудование"_s;
}

// The PC kind has its own caption. Other kinds take it from the catalogue, and an unknown kind
// gives an empty string.
QString kindCaption(int kind) {
    if (kind == kPcKind) return u"ПК"_s;
    const catalogue::ComponentKind* k = catalogue::findKind(kind);
    return k ? k->caption.trimmed() : QString();
}

// Example: caption "X" and model " A1 " give "X: A1"; a blank model gives the caption alone.
QString whatOf(int kind, const QString& model) {
    const QString caption = kindCaption(kind);
    return model.trimmed().isEmpty() ? caption : caption + u": "_s + model.trimmed();
}

// Matches a PC location row in memory, the same way placeCondition does in SQL. An empty row, a PC
// with no location, matches only All. For department and section the null checks stop a missing
// column from matching by whatever value integer() reads for it. For rooms the building id must be
// equal and the room must match after trimming, ignoring case.
bool atPlace(const Place& place, const db::Row& location) {
    if (location.isEmpty()) return place.kind == PlaceKind::All;
    switch (place.kind) {
    case PlaceKind::All: return true;
    case PlaceKind::Department: return location.integer(u"IDCEH") == place.id && !location.isNull(u"IDCEH");
    case PlaceKind::Section: return location.integer(u"IDUCH") == place.id && !location.isNull(u"IDUCH");
    case PlaceKind::Room:
        return location.integer(u"IDBUILDING") == place.id &&
               location.text(u"ROOM").trimmed().compare(place.room.trimmed(), Qt::CaseInsensitive) == 0;
    }
    // Reached only for a kind value outside the enum.
    return false;
}

// Location of one PC by id, bound as :pId. The outer join keeps the SPPCID row even when the PC
// has no SPPC row.
QString pcLocationSql() {
    return u"SELECT P.IDPC, L.IDCEH, L.IDUCH, L.IDBUILDING, "_s + pcreg::location::columns(u"L"_s) +
           u" FROM SPPCID P LEFT OUTER JOIN SPPC L ON L.ID = P.ID\n"_s + pcreg::location::joins(u"L"_s) +
           u"\nWHERE P.ID = :pId"_s;
}

} // namespace

// Builds a condition on the location alias holder. Ids are put in as integers. The room goes in as
// :pRoom, which the caller must bind, as bindRoom in readExpected does. Example: Department 7 with
// holder "L" gives "L.IDCEH = 7". coalesce turns a null building into 0, so building id 0 (the
// "без корпуса" entry) picks rooms with no building.
QString placeCondition(const Place& place, const QString& holder) {
    switch (place.kind) {
    case PlaceKind::All: return u"1 = 1"_s;
    case PlaceKind::Department: return u"%1.IDCEH = %2"_s.arg(holder).arg(place.id);
    case PlaceKind::Section: return u"%1.IDUCH = %2"_s.arg(holder).arg(place.id);
    case PlaceKind::Room:
        return u"coalesce(%1.IDBUILDING, 0) = %2 AND upper(trim(%1.ROOM)) = upper(trim(cast(:pRoom as varchar(30))))"_s
            .arg(holder)
            .arg(place.id);
    }
    // An unknown kind matches nothing.
    return u"1 = 0"_s;
}

// Open stocktakes, newest first. CODES counts all lines, but finish writes its RESULT 0 lines only
// after it sets FINISHED, so here the count is of scanned codes.
QList<Summary> unfinished(db::Transaction& tx) {
    db::Query q(tx, u"SELECT S.ID, S.PLACE_TEXT, S.STARTED, S.STARTED_BY, (SELECT COUNT(*) FROM PC_STOCKTAKE_LINE L "
                    "WHERE L.STOCKTAKE_ID = S.ID) AS CODES FROM PC_STOCKTAKE S WHERE S.FINISHED IS NULL "
                    "ORDER BY S.STARTED DESC, S.ID DESC"_s);
    q.exec();
    QList<Summary> all;
    while (q.next()) {
        const db::Row& r = q.row();
        all.append({r.integer(u"ID"), r.text(u"PLACE_TEXT"), r.value(u"STARTED").toDateTime(), r.text(u"STARTED_BY"),
                    r.integer(u"CODES")});
    }
    return all;
}

// Id and name pairs for the place picker; All has none. Section names read "department / section"
// and are ordered by that combined text. For rooms the list holds buildings, with a leading entry
// 0 that placeCondition matches to locations with no building.
QList<Choice> placeChoices(db::Transaction& tx, PlaceKind kind) {
    QString sql;
    switch (kind) {
    case PlaceKind::Department: sql = u"SELECT ID, NAME FROM SPCEH ORDER BY NAME"_s; break;
    case PlaceKind::Section:
        sql = u"SELECT SPOTDEL.ID, SPCEH.NAME || ' / ' || SPOTDEL.NAME FROM "_s +
              pcreg::location::sectionWithDepartment() + u" ORDER BY 2"_s;
        break;
    case PlaceKind::Room: sql = u"SELECT ID, NAMEBL FROM SPBUILDING ORDER BY NAMEBL"_s; break;
    case PlaceKind::All: return {};
    }
    db::Query q(tx, sql);
    q.exec();
    QList<Choice> all;
    if (kind == PlaceKind::Room) all.append({0, u"без корпуса"_s});
    while (q.next()) all.append({q.row().value(0).toInt(), q.row().value(1).toString().trimmed()});
    return all;
}

// Text stored as PLACE_TEXT. Example: choice "Корпус 2" and room " 101 " give "Корпус 2, комн.
// 101"; a blank choice or "без корпуса" gives just "комн. 101".
QString placeName(PlaceKind kind, const QString& choice, const QString& room) {
    switch (kind) {
    case PlaceKind::All: return u"все места"_s;
    case PlaceKind::Department: return u"цех "_s + choice;
    case PlaceKind::Section: return u"участок "_s + choice;
    case PlaceKind::Room:
        return (choice.isEmpty() || choice == u"без корпуса" ? QString() : choice + u", "_s) + u"комн. "_s +
               room.trimmed();
    }
    return {};
}

QString markText(Mark mark) {
    switch (mark) {
    case Mark::Missing: return u"не найден"_s;
    case Mark::Found: return u"найден"_s;
    case Mark::Elsewhere: return u"числится в другом месте"_s;
    case Mark::Unknown: return u"нет в учёте"_s;
    }
    return {};
}

// An empty result means the place can be used. A non-All kind needs a chosen entry, and a room
// also needs a number; only the room message sets the second member.
PlaceProblem placeProblem(PlaceKind kind, bool chosen, const QString& room) {
    if (kind != PlaceKind::All && !chosen) return {u"Выберите место."_s};
    if (kind == PlaceKind::Room && room.trimmed().isEmpty()) return {u"Введите номер комнаты."_s, true};
    return {};
}

QString countsText(const Counts& n) {
    return u"Ожидалось: %1    найдено: %2    не найдено: %3    числится в другом месте: %4    нет в учёте: %5"_s
        .arg(n.expected)
        .arg(n.found)
        .arg(n.missing)
        .arg(n.elsewhere)
        .arg(n.unknown);
}

QString summaryText(const Summary& s) {
    return u"%1 — начата %2 (%3), отмечено номеров: %4"_s
        .arg(s.place, s.started.toString(u"dd.MM.yyyy hh:mm"_s), s.startedBy)
        .arg(s.codes);
}

// After finish, scan returns an empty result for every code.
QString finishQuestion(const Counts& n) {
    return u"Завершить инвентаризацию? Не найдено: %1, числится в другом месте: %2. "
           "Отмечать номера после этого будет нельзя."_s.arg(n.missing)
               .arg(n.elsewhere);
}

// A repeated scan is prefixed so the user sees that nothing new was stored.
QString scanText(const Item& item, bool repeated) {
    return (repeated ? u"Уже отмечен: %1 — %2"_s : u"%1 — %2"_s).arg(item.code, markText(item.mark));
}

// moved means the item now counts as found here. Otherwise, if recorded still equals the text
// before the editor ran, nothing changed; if not, the register now puts it at some other place.
QString moveText(const Item& item, const QString& before, bool moved) {
    if (moved) return u"%1 перемещён: %2"_s.arg(item.code, item.recorded);
    if (item.recorded == before) return u"%1 остался на прежнем месте"_s.arg(item.code);
    return u"%1: теперь %2"_s.arg(item.code, item.recorded);
}

Stocktake::Stocktake(const app::Services& services) : m_services(services) {}

Stocktake::~Stocktake() = default;

// Inserts the header in its own transaction and then loads the items. The id comes from the
// PR_GET_IDPC_STOCKTAKE procedure. PLACE_ID is null for All, ROOM is set only for rooms, and texts
// are cut to the column lengths of 255 and 31.
void Stocktake::start(const Place& place) {
    db::Transaction tx(*m_services.database, db::TxMode::ReadCommittedRecVersionNoWait);
    db::UnitOfWork work(tx);
    const int id = db::GetNewId(tx, u"PR_GET_IDPC_STOCKTAKE"_s);
    db::Query q(tx, u"INSERT INTO PC_STOCKTAKE (ID, STARTED, PLACE_KIND, PLACE_ID, ROOM, PLACE_TEXT, STARTED_BY) "
                    "VALUES (:ID, :STARTED, :KIND, :PLACE, :ROOM, :TEXT, :USERNAME)"_s);
    q.bind(u"ID"_s, id);
    q.bind(u"STARTED"_s, m_services.clock->now());
    q.bind(u"KIND"_s, int(place.kind));
    q.bind(u"PLACE"_s, place.kind == PlaceKind::All ? QVariant() : QVariant(place.id));
    q.bind(u"ROOM"_s, place.kind == PlaceKind::Room ? QVariant(place.room.trimmed()) : QVariant());
    q.bind(u"TEXT"_s, place.text.left(255));
    q.bind(u"USERNAME"_s, m_services.session->CurrentUserName.left(31));
    q.exec();
    work.commit();
    // Members are set only after the commit, so an exception from exec or commit leaves the object
    // in its previous state.
    m_id = id;
    m_place = place;
    m_finished = false;
    m_started = m_services.clock->now();
    m_startedBy = m_services.session->CurrentUserName;
    m_finishedAt = {};
    m_finishedBy.clear();
    readExpected();
}

// Reloads a saved stocktake and throws DbError for an unknown id. The header is only read, so its
// transaction is rolled back.
void Stocktake::open(int id) {
    db::Transaction tx(*m_services.database, db::TxMode::ReadCommittedRecVersionNoWait);
    db::Query q(tx, u"SELECT PLACE_KIND, PLACE_ID, ROOM, PLACE_TEXT, STARTED, STARTED_BY, FINISHED, FINISHED_BY "
                    "FROM PC_STOCKTAKE WHERE ID = :ID"_s);
    q.bind(u"ID"_s, id);
    const db::Row row = q.first();
    q.close();
    tx.rollbackQuietly();
    if (row.isEmpty()) throw db::DbError(u"Инвентаризация %1 не найдена."_s.arg(id));
    m_id = id;
    // PLACE_ID is null for All, and placeCondition and atPlace ignore the id for that kind.
    m_place = {PlaceKind(row.integer(u"PLACE_KIND")), row.integer(u"PLACE_ID"), row.text(u"ROOM"),
               row.text(u"PLACE_TEXT")};
    m_finished = !row.isNull(u"FINISHED");
    m_started = row.value(u"STARTED").toDateTime();
    m_startedBy = row.text(u"STARTED_BY");
    m_finishedAt = row.value(u"FINISHED").toDateTime();
    m_finishedBy = row.text(u"FINISHED_BY");
    readExpected();
    // What was found here and has been put here since, here or at another
    // workstation, is not offered again; the rest keeps where the register
    // had it when it was found.
    db::Transaction now(*m_services.database, db::TxMode::ReadCommittedRecVersionNoWait);
    // The mark stays Elsewhere, so counts still list the item there, but moved makes holdsHere
    // count it and canMoveHere refuse it. Items read back with a negative kind are unknown codes
    // and are skipped.
    for (Item& item : m_items) {
        if (item.mark != Mark::Elsewhere || item.kind < 0) continue;
        const Item there = lookUp(now, item.code);
        if (there.mark != Mark::Found) continue;
        item.moved = true;
        item.recorded = there.recorded;
    }
}

// What the register keeps at the place: its PCs and the components in them
// (everywhere: every PC and every component).
void Stocktake::readExpected() {
    // Cleared together because m_byCode holds indices into m_items.
    m_items.clear();
    m_byCode.clear();
    // A concurrency-mode transaction, so the PC query and every per-kind query below read the same
    // state.
    db::Transaction tx(*m_services.database, db::TxMode::ConcurrencyNoWait);
    const QString condition = placeCondition(m_place, u"L"_s);
    auto bindRoom = [this](db::Query& q) {
        if (m_place.kind == PlaceKind::Room) q.bind(u"pRoom"_s, m_place.room.trimmed());
    };
    const QString where = m_place.kind == PlaceKind::All ? u"1 = 1"_s : condition;
    // PCs come first, ordered by code. An empty code is skipped, and a code already seen keeps its
    // first item. Items enter with their default mark, and readLines later overwrites only items
    // still Missing.
    db::Query pcs(tx, u"SELECT P.ID, P.IDPC, L.IDCEH, "_s + pcreg::location::columns(u"L"_s) +
                          u" FROM SPPCID P LEFT OUTER JOIN SPPC L ON L.ID = P.ID\n"_s + pcreg::location::joins(u"L"_s) +
                          u"\nWHERE "_s + where + u" ORDER BY P.IDPC"_s);
    bindRoom(pcs);
    pcs.exec();
    while (pcs.next()) {
        const db::Row& r = pcs.row();
        const QString code = r.text(u"IDPC").trimmed();
        if (code.isEmpty() || m_byCode.contains(code)) continue;
        m_byCode.insert(code, int(m_items.size()));
        m_items.append({.code = code,
                        .kind = kPcKind,
                        .id = r.integer(u"ID"),
                        .what = kindCaption(kPcKind),
                        .recorded = placeText(r)});
    }
    for (const catalogue::ComponentKind& k : catalogue::allKinds()) {
        if (!k.goesIntoPc()) {
            // Network equipment has no place in the register: only a
            // stocktake of everything expects it.
            if (m_place.kind != PlaceKind::All) continue;
            // Every device of a network kind is expected, and its recorded place is the fixed
            // network text.
            db::Query q(tx, u"SELECT C.ID, C.IDBG, C.MODEL FROM "_s + k.table + u" C ORDER BY C.IDBG"_s);
            q.exec();
            while (q.next()) {
                const db::Row& r = q.row();
                const QString code = r.text(u"IDBG").trimmed();
                if (code.isEmpty() || m_byCode.contains(code)) continue;
                m_byCode.insert(code, int(m_items.size()));
                m_items.append({.code = code,
                                .kind = k.code,
                                .id = r.integer(u"ID"),
                                .what = whatOf(k.code, r.text(u"MODEL")),
                                .recorded = networkText()});
            }
            continue;
        }
        // For one place only components inside a PC there can match, so an inner join is used. For
        // All the outer join also keeps free components, whose recorded text then reads "не в
        // составе ПК".
        const QString join = m_place.kind == PlaceKind::All ? u"LEFT OUTER JOIN"_s : u"JOIN"_s;
        db::Query q(tx, u"SELECT C.ID, C.IDBG, C.MODEL, P.IDPC FROM "_s + k.table + u" C " + join +
                            u" SPPCID P ON P.ID = C.ID_PC LEFT OUTER JOIN SPPC L ON L.ID = P.ID WHERE "_s + where +
                            u" ORDER BY P.IDPC, C.IDBG"_s);
        bindRoom(q);
        q.exec();
        while (q.next()) {
            const db::Row& r = q.row();
            const QString code = r.text(u"IDBG").trimmed();
            // A code already taken by a PC or by an earlier kind keeps its first item.
            if (code.isEmpty() || m_byCode.contains(code)) continue;
            const QString pc = r.text(u"IDPC").trimmed();
            m_byCode.insert(code, int(m_items.size()));
            m_items.append({.code = code,
                            .kind = k.code,
                            .id = r.integer(u"ID"),
                            .what = whatOf(k.code, r.text(u"MODEL")),
                            .recorded = pc.isEmpty() ? u"не в составе ПК"_s : u"в ПК "_s + pc});
        }
    }
    tx.rollbackQuietly();
    readLines();
}

// The codes scanned so far, at this workstation and the others.
void Stocktake::readLines() {
    // Lines with RESULT 0 are the missing lines that finish writes, and they are skipped. A listed
    // item takes a line's mark only while it is still Missing, so the earliest line by SCANNED
    // wins and a re-read does not change marks already held. Codes not in the list, which are
    // Elsewhere or Unknown scans, are appended from the line's stored text, and a null KIND
    // becomes -1.
    db::Transaction tx(*m_services.database, db::TxMode::ReadCommittedRecVersionNoWait);
    db::Query q(tx, u"SELECT CODE, KIND, ITEM_ID, WHAT, RESULT, RECORDED, SCANNED, USERNAME FROM PC_STOCKTAKE_LINE "
                    "WHERE STOCKTAKE_ID = :ID AND RESULT <> 0 ORDER BY SCANNED, CODE"_s);
    q.bind(u"ID"_s, m_id);
    q.exec();
    while (q.next()) {
        const db::Row& r = q.row();
        const QString code = r.text(u"CODE");
        const auto at = m_byCode.constFind(code);
        if (at != m_byCode.cend()) {
            Item& item = m_items[at.value()];
            if (item.mark != Mark::Missing) continue;
            item.mark = Mark(r.integer(u"RESULT"));
            item.scanned = r.value(u"SCANNED").toDateTime();
            item.scannedBy = r.text(u"USERNAME");
            continue;
        }
        m_byCode.insert(code, int(m_items.size()));
        m_items.append({.code = code,
                        .kind = r.isNull(u"KIND") ? -1 : r.integer(u"KIND"),
                        .id = r.integer(u"ITEM_ID"),
                        .what = r.text(u"WHAT"),
                        .recorded = r.text(u"RECORDED"),
                        .mark = Mark(r.integer(u"RESULT")),
                        .scanned = r.value(u"SCANNED").toDateTime(),
                        .scannedBy = r.text(u"USERNAME")});
    }
}

// Picks up lines from other workstations. The expected list is not re-read.
void Stocktake::refresh() {
    readLines();
}

// The PC, component or network device with the number, and where the
// register keeps it.
Item Stocktake::lookUp(db::Transaction& tx, const QString& code) const {
    // One UNION ALL query: a PC branch with KIND 0 and then one branch per kind. Each branch has
    // its own parameter :c<kind code>, for example :c3 for kind 3, and the loop below binds c0 up
    // to the number of kinds, all to the same code. Only the first row returned is used.
    QStringList parts{u"SELECT 0 AS KIND, P.ID, CAST(NULL AS VARCHAR(100)) AS MODEL, P.ID AS PC FROM SPPCID P "
                      "WHERE P.IDPC = :c0"_s};
    for (const catalogue::ComponentKind& k : catalogue::allKinds())
        parts << u"SELECT %1, C.ID, C.MODEL, %2 FROM %3 C WHERE C.IDBG = :c%1"_s.arg(k.code).arg(
            k.goesIntoPc() ? u"C.ID_PC"_s : u"CAST(NULL AS INTEGER)"_s, k.table);
    db::Query q(tx, parts.join(u"\nUNION ALL\n"_s));
    for (int i = 0; i <= int(catalogue::allKinds().size()); ++i) q.bind(u"c%1"_s.arg(i), code);
    const db::Row found = q.first();
    q.close();
    Item item{.code = code};
    // No table holds the code, so it is not in the register at all.
    if (found.isEmpty()) {
        item.mark = Mark::Unknown;
        return item;
    }
    item.kind = found.integer(u"KIND");
    item.id = found.integer(u"ID");
    item.what = whatOf(item.kind, found.text(u"MODEL"));
    // Starts as Elsewhere and is raised to Found only when the place matches.
    item.mark = Mark::Elsewhere;
    // PC holds the PC's own id for a PC, the holding PC for a component, and null for network
    // kinds.
    const int pc = found.isNull(u"PC") ? 0 : found.integer(u"PC");
    if (pc == 0) {
        item.recorded =
            item.kind > 0 && !catalogue::findKind(item.kind)->goesIntoPc() ? networkText() : u"не в составе ПК"_s;
        // Everywhere is where a free part or a device of no place is kept.
        if (m_place.kind == PlaceKind::All) item.mark = Mark::Found;
        return item;
    }
    db::Query where(tx, pcLocationSql());
    where.bind(u"pId"_s, pc);
    const db::Row location = where.first();
    where.close();
    // No SPPCID row for that PC id, so no place can be named.
    if (location.isEmpty()) {
        item.recorded = u"место не указано"_s;
        if (m_place.kind == PlaceKind::All) item.mark = Mark::Found;
        return item;
    }
    const QString place = placeText(location);
    // Example: a component in PC "000123" at "ОГМ, комн. 101" gives "в ПК 000123 (ОГМ, комн.
    // 101)".
    item.recorded =
        item.kind == kPcKind ? place : u"в ПК "_s + location.text(u"IDPC").trimmed() + u" ("_s + place + u")"_s;
    // A PC whose location lies at the place (or a part of one) is expected
    // there; it counts as found even if it came after the stocktake began.
    if (atPlace(m_place, location)) item.mark = Mark::Found;
    return item;
}

// Returns the row and whether the scan is a repeat. Both stay at their defaults for an empty code
// or a finished stocktake. A code already marked returns its row as a repeat without touching the
// database. A listed Missing item becomes Found with its loaded texts, and any other code is
// classified by lookUp.
Stocktake::Scan Stocktake::scan(const QString& typed) {
    const QString code = typed.trimmed().left(kCodeLength);
    if (code.isEmpty() || m_finished) return {};
    if (const auto at = m_byCode.constFind(code); at != m_byCode.cend() && m_items[at.value()].mark != Mark::Missing)
        return {at.value(), true};

    db::Transaction tx(*m_services.database, db::TxMode::ReadCommittedRecVersionNoWait);
    Item item;
    if (const auto at = m_byCode.constFind(code); at != m_byCode.cend()) {
        item = m_items[at.value()];
        item.mark = Mark::Found;
    } else {
        item = lookUp(tx, code);
    }
    item.scanned = m_services.clock->now();
    item.scannedBy = m_services.session->CurrentUserName;
    try {
        db::UnitOfWork work(tx);
        db::Query q(tx, u"INSERT INTO PC_STOCKTAKE_LINE (STOCKTAKE_ID, CODE, KIND, ITEM_ID, WHAT, RESULT, RECORDED, "
                        "SCANNED, USERNAME) VALUES (:ID, :CODE, :KIND, :ITEM, :WHAT, :RESULT, :RECORDED, :SCANNED, "
                        ":USERNAME)"_s);
        q.bind(u"ID"_s, m_id);
        q.bind(u"CODE"_s, code);
        q.bind(u"KIND"_s, item.kind < 0 ? QVariant() : QVariant(item.kind));
        q.bind(u"ITEM"_s, item.kind < 0 ? QVariant() : QVariant(item.id));
        q.bind(u"WHAT"_s, item.what.left(150));
        q.bind(u"RESULT"_s, int(item.mark));
        q.bind(u"RECORDED"_s, item.recorded.left(255));
        q.bind(u"SCANNED"_s, item.scanned);
        q.bind(u"USERNAME"_s, item.scannedBy.left(31));
        q.exec();
        work.commit();
    } catch (const db::DbError& e) {
        // Another workstation scanned it a moment ago: it is taken once.
        if (e.kind() != db::DbError::Kind::Primary && e.kind() != db::DbError::Kind::Duplicate) throw;
        readLines();
        const auto at = m_byCode.constFind(code);
        return {at == m_byCode.cend() ? -1 : at.value(), true};
    }
    // The line was committed, so the in-memory list is updated only now.
    return {addLine(item), false};
}

// A known code is replaced in place and keeps its index, for example Missing turned Found. A new
// code is appended. Returns the row index.
int Stocktake::addLine(const Item& item) {
    if (const auto at = m_byCode.constFind(item.code); at != m_byCode.cend()) {
        m_items[at.value()] = item;
        return at.value();
    }
    m_byCode.insert(item.code, int(m_items.size()));
    m_items.append(item);
    return int(m_items.size()) - 1;
}

// expected is found plus missing. Example: 10 listed, 7 of them scanned, 2 Elsewhere and 1 Unknown
// give expected 10, found 7, missing 3, elsewhere 2, unknown 1.
Counts Stocktake::counts() const {
    Counts c;
    for (const Item& i : m_items) {
        switch (i.mark) {
        case Mark::Missing:
            ++c.missing;
            ++c.expected;
            break;
        case Mark::Found:
            ++c.found;
            ++c.expected;
            break;
        case Mark::Elsewhere: ++c.elsewhere; break;
        case Mark::Unknown: ++c.unknown; break;
        }
    }
    return c;
}

QList<Item> Stocktake::elsewhere() const {
    QList<Item> all;
    for (const Item& i : m_items)
        if (i.mark == Mark::Elsewhere) all << i;
    return all;
}

namespace {

// Whether the item is a PC the register keeps at the place.
bool holdsHere(const Item& i) {
    // A PC item with any mark but Elsewhere, or an Elsewhere one already moved here.
    return i.kind == kPcKind && (i.mark != Mark::Elsewhere || i.moved);
}

// The composition field that holds components of the kind; 0 for none.
int compositionFieldOf(int kind) {
    // The first composition kind with this component kind wins.
    for (const pcreg::CompositionKind& k : pcreg::compositionKinds())
        if (k.componentKind == kind) return k.field;
    return 0;
}

} // namespace

// Only an Elsewhere row not yet moved qualifies. A PC always does; a component needs a composition
// field and at least one PC held here to go into.
bool Stocktake::canMoveHere(int row) const {
    if (row < 0 || row >= m_items.size()) return false;
    const Item& item = m_items[row];
    if (item.mark != Mark::Elsewhere || item.moved) return false;
    if (item.kind == kPcKind) return true;
    // A non-positive kind, such as -1 for an unknown code, has no composition field.
    if (item.kind <= 0 || compositionFieldOf(item.kind) == 0) return false;
    return std::any_of(m_items.cbegin(), m_items.cend(), [](const Item& i) { return holdsHere(i); });
}

// Where the register keeps the item now, after its editor had its say.
bool Stocktake::afterMove(int row) {
    Item& item = m_items[row];
    db::Transaction tx(*m_services.database, db::TxMode::ReadCommittedRecVersionNoWait);
    const Item now = lookUp(tx, item.code);
    item.moved = now.mark == Mark::Found;
    item.recorded = now.recorded;
    return item.moved;
}

// PCs only. The editor runs in its own scoped transaction, which ends before afterMove reads the
// result. For rooms the building and room are filled in beforehand. show may be empty.
bool Stocktake::moveHere(int row, const pcreg::PcDataEdit::Show& show) {
    if (!canMoveHere(row) || m_items[row].kind != kPcKind) return false;
    {
        db::Transaction tx(*m_services.database, db::TxMode::ConcurrencyNoWait);
        pcreg::PcDataEdit edit(m_services, tx);
        edit.open(m_items[row].id, [&](pcreg::PcDataEdit& e) {
            if (m_place.kind == PlaceKind::Room) {
                e.setBuilding(m_place.id);
                e.setRoom(m_place.room.trimmed());
            }
            if (show) show(e);
        });
    }
    return afterMove(row);
}

// The PCs held here, sorted by code, to choose from as the target of moveIntoPc.
QList<Choice> Stocktake::pcsHere() const {
    QList<Choice> all;
    for (const Item& i : m_items)
        if (holdsHere(i)) all.append({i.id, i.code});
    std::sort(all.begin(), all.end(), [](const Choice& a, const Choice& b) { return a.name < b.name; });
    return all;
}

// The PC whose composition holds the component; 0 when none does.
int Stocktake::holderOf(const Item& item) const {
    const catalogue::ComponentKind* kind = catalogue::findKind(item.kind);
    if (!kind || !kind->goesIntoPc()) return 0;
    db::Transaction tx(*m_services.database, db::TxMode::ReadCommittedRecVersionNoWait);
    db::Query q(tx, u"SELECT P.ID FROM "_s + kind->table +
                        u" C JOIN SPPCID P ON P.ID = C.ID_PC WHERE C.ID = :ID AND P.IDPC <> ''"_s);
    q.bind(u"ID"_s, item.id);
    const db::Row row = q.first();
    return row.isEmpty() ? 0 : row.integer(u"ID");
}

// Each editor call runs in its own transaction, and success is judged by re-reading the holder
// rather than by the editor. Example: a component in PC 5 moved to PC 9 is first taken out through
// PC 5's editor. If it is still held, the move stops with false. Otherwise it is put in through PC
// 9's editor, and the result is true only if the holder is then 9.
bool Stocktake::moveIntoPc(int row, int pcId, const pcreg::CompositionEdit::Show& show) {
    if (!canMoveHere(row) || m_items[row].kind == kPcKind) return false;
    const Item item = m_items[row];
    const int field = compositionFieldOf(item.kind);
    const auto compose = [&](int pc, const std::function<void(pcreg::CompositionEdit&)>& change) {
        db::Transaction tx(*m_services.database, db::TxMode::ReadCommittedRecVersionNoWait);
        pcreg::CompositionEdit edit(m_services, tx);
        edit.openExisting(pc, [&](pcreg::CompositionEdit& e) {
            change(e);
            if (show) show(e);
        });
    };
    // Taken out first only when another PC holds it.
    if (const int from = holderOf(item); from != 0 && from != pcId) {
        compose(from, [&](pcreg::CompositionEdit& e) { e.takeOut(field, item.id); });
        if (holderOf(item) != 0) {
            afterMove(row);
            return false;
        }
    }
    // Skipped when the component already sits in the target PC.
    if (holderOf(item) != pcId) compose(pcId, [&](pcreg::CompositionEdit& e) { e.putIn(field, {item.id, item.code}); });
    afterMove(row);
    return holderOf(item) == pcId;
}

QStringList Stocktake::actTitles() {
    return {u"Отметка"_s, u"Номер"_s, u"Что"_s, u"Где по учёту"_s, u"Отметил"_s, u"Когда"_s};
}

// Cells follow actTitles. A never-scanned item has empty "Отметил" and "Когда" cells.
QStringList Stocktake::rowTexts(const Item& i) {
    return {markText(i.mark), i.code,
            i.what,           i.moved ? i.recorded + u" (перемещён сюда)"_s : i.recorded,
            i.scannedBy,      i.scanned.isValid() ? i.scanned.toString(u"dd.MM.yyyy hh:mm:ss"_s) : QString()};
}

// Grouped by mark in the order Found, Missing, Elsewhere, Unknown, and in list order within a
// group.
QList<QStringList> Stocktake::actRows() const {
    QList<QStringList> rows;
    for (const Mark mark : {Mark::Found, Mark::Missing, Mark::Elsewhere, Mark::Unknown})
        for (const Item& i : m_items)
            if (i.mark == mark) rows.append(rowTexts(i));
    return rows;
}

// The period names who started and who finished, with times as dd.MM.yyyy hh:mm. Groups follow the
// same mark order, each titled with its count. Rows drop the mark column, since the group title
// already says it.
app::ActRequest Stocktake::act() const {
    const auto when = [](const QDateTime& at, const QString& by) -> QString {
        return at.toString(u"dd.MM.yyyy hh:mm"_s) +
               (by.trimmed().isEmpty() ? QString() : u" ("_s + by.trimmed() + u')');
    };
    app::ActRequest act{.title = u"Акт инвентаризации № %1"_s.arg(m_id), .place = m_place.text};
    act.period = u"Начата "_s + when(m_started, m_startedBy) +
                 (m_finished ? u", завершена "_s + when(m_finishedAt, m_finishedBy) : u", не завершена"_s);
    const Counts n = counts();
    const QList<QPair<Mark, QString>> groups{{Mark::Found, u"Найдено: %1"_s.arg(n.found)},
                                             {Mark::Missing, u"Не найдено: %1"_s.arg(n.missing)},
                                             {Mark::Elsewhere, u"Числится в другом месте: %1"_s.arg(n.elsewhere)},
                                             {Mark::Unknown, u"Нет в учёте: %1"_s.arg(n.unknown)}};
    for (const auto& [mark, title] : groups) {
        app::ActGroup group{.title = title};
        for (const Item& i : m_items)
            if (i.mark == mark) group.rows.append(rowTexts(i).mid(1));
        act.groups.append(group);
    }
    return act;
}

// A short read-only transaction for the picker.
QList<Choice> Stocktake::choices(PlaceKind kind) const {
    db::Transaction tx(*m_services.database, db::TxMode::ReadCommittedRecVersionNoWait);
    return placeChoices(tx, kind);
}

QList<Summary> Stocktake::unfinishedOnes() const {
    db::Transaction tx(*m_services.database, db::TxMode::ReadCommittedRecVersionNoWait);
    return unfinished(tx);
}

// Lines are re-read first so that marks from other workstations count before the missing lines are
// written. The guarded UPDATE lets only one finish succeed.
void Stocktake::finish() {
    if (m_finished) return;
    readLines();
    db::Transaction tx(*m_services.database, db::TxMode::ReadCommittedRecVersionNoWait);
    db::UnitOfWork work(tx);
    // Closed first: a second workstation finishing at the same moment waits
    // on the row, and then finds it closed.
    db::Query close(tx, u"UPDATE PC_STOCKTAKE SET FINISHED = :NOW, FINISHED_BY = :USERNAME "
                        "WHERE ID = :ID AND FINISHED IS NULL"_s);
    const QDateTime now = m_services.clock->now();
    close.bind(u"NOW"_s, now);
    close.bind(u"USERNAME"_s, m_services.session->CurrentUserName.left(31));
    close.bind(u"ID"_s, m_id);
    close.exec();
    if (close.rowsAffected() == 0) {
        // Another workstation finished it a moment ago: its act stands.
        db::Query by(tx, u"SELECT FINISHED, FINISHED_BY FROM PC_STOCKTAKE WHERE ID = :ID"_s);
        by.bind(u"ID"_s, m_id);
        const db::Row row = by.first();
        by.close();
        // Nothing else is written here; the first finish's lines and times stand.
        work.commit();
        m_finished = true;
        m_finishedAt = row.value(u"FINISHED").toDateTime();
        m_finishedBy = row.text(u"FINISHED_BY");
        return;
    }
    // Missing items are written with RESULT 0, which readLines skips.
    db::Query missing(tx, u"INSERT INTO PC_STOCKTAKE_LINE (STOCKTAKE_ID, CODE, KIND, ITEM_ID, WHAT, RESULT, RECORDED) "
                          "VALUES (:ID, :CODE, :KIND, :ITEM, :WHAT, 0, :RECORDED)"_s);
    db::Query seen(tx, u"UPDATE OR INSERT INTO PC_LAST_SEEN (KIND, ID, SEEN, STOCKTAKE_ID) "
                       "VALUES (:KIND, :ITEM, :SEEN, :ID) MATCHING (KIND, ID)"_s);
    for (const Item& i : m_items) {
        if (i.mark == Mark::Missing) {
            missing.bind(u"ID"_s, m_id);
            missing.bind(u"CODE"_s, i.code);
            missing.bind(u"KIND"_s, i.kind);
            missing.bind(u"ITEM"_s, i.id);
            missing.bind(u"WHAT"_s, i.what.left(150));
            missing.bind(u"RECORDED"_s, i.recorded.left(255));
            missing.exec();
        } else if (i.kind >= 0) {
            seen.bind(u"KIND"_s, i.kind);
            seen.bind(u"ITEM"_s, i.id);
            // Uses the scan date, or the current date when no scan time is held.
            seen.bind(u"SEEN"_s, (i.scanned.isValid() ? i.scanned : m_services.clock->now()).date());
            seen.bind(u"ID"_s, m_id);
            seen.exec();
        }
    }
    work.commit();
    m_finished = true;
    m_finishedAt = now;
    m_finishedBy = m_services.session->CurrentUserName;
}

} // namespace stocktake
