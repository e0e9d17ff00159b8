/*
 * Rebuilds a PC's composition before and after one of its events from the archive snapshots, and
 * sorts the parts into added, taken out and kept. compareEvent first reads all headers that share
 * the event's IDFIRST, ordered by key. It then finds the chosen header and asks compositionAfter
 * for the composition after it and after the header before it. For an ending event, the rows
 * copied under that event are laid over the earlier side. EventCompare runs this in a transaction
 * that is always rolled back, and gives the dialog its caption, heading and fixed titles.
 */
#include "EventCompare.h"

#include "CompositionArchive.h"

#include "app/Services.h"
#include "core/Failure.h"
#include "db/Database.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

namespace {

// One archive header of the PC: its key, its action code, the PC's number recorded then, and the
// text the heading shows for it.
struct Event {
    int id = 0;
    int action = 0;
    QString number;
    QString text;
};

using PartKey = QPair<int, int>; // element code, key in its own table: keys repeat across tables

// Parts are matched by element code and old key, not by number, so a part whose number changed
// between snapshots still counts as the same part.
PartKey keyOf(const ComparedPart& p) {
    return {p.code, p.idOld};
}

QString eventText(const db::Row& row) {
    const QDateTime when = row.value(u"DATAIN").toDateTime();
    const QString act = row.text(u"ACT").trimmed();
    // When DATAIN is null or invalid, only the action name is returned, with no trailing space.
    const QString time = when.isValid() ? QLocale().toString(when, u"dd.MM.yyyy hh:mm:ss"_s) : QString();
    return time.isEmpty() ? act : act + u' ' + time;
}

// The PC's events in the order they were written.
QList<Event> eventsOfPc(db::Transaction& tx, int eventId) {
    // The subquery looks up the IDFIRST of the given header, so every header sharing it is read.
    // ORDER BY A.ID follows the keys, not DATAIN. The outer join keeps headers whose action has no
    // SPACTION row; their text is then only the time.
    db::Query q(tx, u"SELECT A.ID, A.IDACTION, A.SID, A.DATAIN, S.ACT FROM ARHIVPK1 A "
                    "LEFT OUTER JOIN SPACTION S ON A.IDACTION = S.IDACT "
                    "WHERE A.IDFIRST = (SELECT IDFIRST FROM ARHIVPK1 WHERE ID = :ID) ORDER BY A.ID"_s);
    q.bind(u"ID"_s, eventId);
    q.exec();
    QList<Event> events;
    while (q.next())
        events.append({.id = q.row().integer(u"ID"),
                       .action = q.row().integer(u"IDACTION"),
                       .number = q.row().text(u"SID"),
                       .text = eventText(q.row())});
    return events;
}

// Returns the component rows copied under one header, grouped by element code and then in the
// order they were written.
QList<ComparedPart> rowsUnder(db::Transaction& tx, int header) {
    db::Query q(tx, u"SELECT K.CODE, K.IDOLD, K.SID, K.MODELINFO, E.ELEMENT FROM ARHIVKPK K "
                    "LEFT OUTER JOIN SPELEMENT E ON K.CODE = E.ID "
                    "WHERE K.IDARHIVPK = :H ORDER BY K.CODE, K.ID"_s);
    q.bind(u"H"_s, header);
    q.exec();
    QList<ComparedPart> parts;
    while (q.next())
        parts.append({.code = q.row().integer(u"CODE"),
                      .idOld = q.row().integer(u"IDOLD"),
                      .element = q.row().text(u"ELEMENT").trimmed(),
                      .number = q.row().text(u"SID"),
                      .modelInfo = q.row().text(u"MODELINFO")});
    return parts;
}

bool endsPc(int action) {
    return action == pcWrittenOff || action == pcDisbanded;
}
bool isSnapshot(int action) {
    return action == pcFormed || action == pcRecomposed;
}

// The composition in force once events[at] has happened.
QList<ComparedPart> compositionAfter(db::Transaction& tx, const QList<Event>& events, qsizetype at) {
    // Walks back from events[at] and returns the first decisive event it meets. A formation or
    // recomposition gives its rows, and an ending gives an empty composition. Any other action is
    // passed over. Example: formed, moved, moved with at = 2 reaches index 0 and returns its
    // snapshot. With no decisive event the composition is empty.
    for (qsizetype i = at; i >= 0; --i) {
        if (endsPc(events[i].action)) return {};
        if (isSnapshot(events[i].action)) return rowsUnder(tx, events[i].id);
    }
    return {};
}

void sortParts(QList<ComparedPart>& parts) {
    // Numbers compare as text, so "10" sorts before "9". The stable sort keeps the query order for
    // parts with equal code and number.
    std::stable_sort(parts.begin(), parts.end(), [](const ComparedPart& a, const ComparedPart& b) {
        return a.code != b.code ? a.code < b.code : a.number < b.number;
    });
}

} // namespace

EventComparison compareEvent(db::Transaction& tx, int eventId) {
    const QList<Event> events = eventsOfPc(tx, eventId);
    const auto it = std::find_if(events.cbegin(), events.cend(), [&](const Event& e) { return e.id == eventId; });
    // An unknown eventId yields a default comparison whose event is 0, which open() treats as not
    // found.
    if (it == events.cend()) return {};
    const qsizetype at = it - events.cbegin();

    EventComparison result{.event = eventId, .number = it->number, .eventText = it->text};
    QList<ComparedPart> before;
    // For the PC's first event, before stays empty and previous stays 0, so everything in force
    // afterwards is listed as added.
    if (at > 0) {
        result.previous = events[at - 1].id;
        result.previousText = events[at - 1].text;
        before = compositionAfter(tx, events, at - 1);
    }
    const QList<ComparedPart> after = compositionAfter(tx, events, at);

    QHash<PartKey, qsizetype> beforeAt;
    for (qsizetype i = 0; i < before.size(); ++i) beforeAt.insert(keyOf(before[i]), i);
    if (endsPc(it->action)) {
        // The parts copied under the end are what it took out, as they were
        // then; a part missing from the snapshot before still left with the PC.
        for (const ComparedPart& copied : rowsUnder(tx, eventId)) {
            if (const auto found = beforeAt.constFind(keyOf(copied)); found != beforeAt.cend()) {
                before[*found] = copied;
            } else {
                // The index is stored before the append, so it equals the position the copied part
                // gets.
                beforeAt.insert(keyOf(copied), before.size());
                before.append(copied);
            }
        }
    }

    QSet<PartKey> afterKeys;
    for (const ComparedPart& p : after) {
        afterKeys.insert(keyOf(p));
        (beforeAt.contains(keyOf(p)) ? result.kept : result.added).append(p);
    }
    for (const ComparedPart& p : before)
        if (!afterKeys.contains(keyOf(p))) result.takenOut.append(p);
    sortParts(result.added);
    sortParts(result.takenOut);
    sortParts(result.kept);
    return result;
}

EventCompare::EventCompare(const app::Services& services) : m_services(services) {}

bool EventCompare::open(int eventId) {
    m_comparison = {};
    if (!m_services.database) return false;
    // The transaction only reads: it is rolled back both after an error and after success.
    db::Transaction tx(*m_services.database, db::TxMode::ConcurrencyNoWait);
    try {
        tx.start();
        m_comparison = compareEvent(tx, eventId);
    } catch (const db::DbError& e) {
        tx.rollbackQuietly();
        if (m_services.dialogs) core::report(*m_services.dialogs, e);
        return false;
    }
    tx.rollbackQuietly();
    // A false return with no message means the event was not found among its PC's headers.
    return m_comparison.event != 0;
}

QString EventCompare::caption() const {
    return u"Изменения в составе ПК "_s + m_comparison.number;
}

QString EventCompare::heading() const {
    // Without an earlier event, the heading is a single line with a fixed suffix instead of the
    // second line.
    if (m_comparison.previous == 0) return m_comparison.eventText + u"  (первое действие над ПК)"_s;
    return m_comparison.eventText + u"\nв сравнении с:  "_s + m_comparison.previousText;
}

QStringList EventCompare::groupTitles() {
    return {u"Добавлено"_s, u"Изъято"_s, u"Без изменений"_s};
}

QStringList EventCompare::columnTitles() {
    return {u"Элемент"_s, u"Номер"_s, u"Описание"_s};
}

} // namespace pcreg
