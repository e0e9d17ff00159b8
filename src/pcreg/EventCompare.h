#pragma once
// What one event of a PC changed in its composition: the components of the
// composition in force after the event, set against the one in force after
// the event before it. It reads the snapshots of the PC archive only.

#include <QList>
#include <QString>

namespace app {
struct Services;
}
namespace db {
class Transaction;
}

namespace pcreg {

struct ComparedPart {
    int code = 0;      // element code
    int idOld = 0;     // the component's key in its own table
    QString element;   // SPELEMENT.ELEMENT
    QString number;    // SID at the time
    QString modelInfo; // MODELINFO at the time
    friend bool operator==(const ComparedPart&, const ComparedPart&) = default;
};

struct EventComparison {
    int event = 0;        // the ARHIVPK1 header compared
    int previous = 0;     // the PC's event before it; 0 for its first event
    QString number;       // the PC's number at the event
    QString eventText;    // action and time, as the events window shows them
    QString previousText; // empty without an event before
    // In the order of the element codes, then the numbers.
    QList<ComparedPart> added;
    QList<ComparedPart> takenOut;
    QList<ComparedPart> kept;
    bool isEmpty() const { return added.isEmpty() && takenOut.isEmpty() && kept.isEmpty(); }
};

// Compares the event with the PC's event before it in the order the events
// were written (the keys of the headers: a workstation's clock may be
// behind). After a formation or a recomposition the composition is the
// event's snapshot; a location change keeps the snapshot before it; a
// disbanding or a write-off ends the PC, so all it held is taken out, as the
// parts copied under the event recorded them. Throws db::DbError.
EventComparison compareEvent(db::Transaction& tx, int eventId);

// The dialog's presenter: the comparison of one event, read in a transaction
// of its own that writes nothing.
class EventCompare {
public:
    explicit EventCompare(const app::Services& services);

    // Reads the comparison; false when it could not be read (the user was
    // told) or the event is unknown.
    bool open(int eventId);

    const EventComparison& comparison() const { return m_comparison; }
    QString caption() const;
    // The event and, on a second line, the one before it.
    QString heading() const;
    static QStringList groupTitles();  // added, taken out, kept
    static QStringList columnTitles(); // element, number, description

private:
    const app::Services& m_services;
    EventComparison m_comparison;
};

} // namespace pcreg
