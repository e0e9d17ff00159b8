#pragma once
// A stocktake without its window: a place is chosen (a department, a section,
// a room or everywhere), then inventory numbers of PCs, components and
// network equipment come in one by one, from a barcode scanner or typed.
// Each code is set against the register at once and written at once, so a
// crash or a lost connection loses at most the code being entered, and
// several workstations can scan the same stocktake. Finishing it writes the
// act: the codes expected and not found, and the day every item found was
// last seen. Nothing in the register itself moves.

#include "app/Printing.h"
#include "app/Services.h"
#include "db/Database.h"
#include "pcreg/CompositionEdit.h"
#include "pcreg/PcDataEdit.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace stocktake {

enum class PlaceKind { All = 0, Department = 1, Section = 2, Room = 3 };

struct Place {
    PlaceKind kind = PlaceKind::All;
    int id = 0;   // the department, the section, or a room's building (0: none)
    QString room; // PlaceKind::Room
    QString text; // how the window and the act name it
};

// What a code came to.
enum class Mark {
    Missing = 0,   // expected here, not found (yet)
    Found = 1,     // expected here and found
    Elsewhere = 2, // found here, kept elsewhere by the register
    Unknown = 3,   // no PC, component or network device has the number
};

// The kind under which a PC is counted; components keep their catalogue kinds.
constexpr int kPcKind = 0;

struct Item {
    QString code;
    int kind = -1; // kPcKind, a catalogue kind, -1 for an unknown code
    int id = 0;
    QString what;     // "ПК", or the kind's caption and the model
    QString recorded; // where the register keeps it
    Mark mark = Mark::Missing;
    QDateTime scanned;
    QString scannedBy;
    bool moved = false; // put here through its editor during this stocktake
};

struct Counts {
    int expected = 0;
    int found = 0;
    int missing = 0;
    int elsewhere = 0;
    int unknown = 0;
};

struct Summary {
    int id = 0;
    QString place;
    QDateTime started;
    QString startedBy;
    int codes = 0;
};

// The stocktakes begun and not finished, newest first. Throws db::DbError.
QList<Summary> unfinished(db::Transaction& tx);

// What a place of the kind may be: the departments, the sections (with
// their department) or the buildings, by name. Throws db::DbError.
struct Choice {
    int id = 0;
    QString name;
};
QList<Choice> placeChoices(db::Transaction& tx, PlaceKind kind);
// How the window and the act name a place.
QString placeName(PlaceKind kind, const QString& choice, const QString& room);

// Texts of the marks, as the window and the act show them.
QString markText(Mark mark);

// What keeps a place from being begun: none chosen of its kind, or a room
// not typed (room: the room's field is to be filled). Empty text: none.
struct PlaceProblem {
    QString text;
    bool room = false;
};
PlaceProblem placeProblem(PlaceKind kind, bool chosen, const QString& room);

// The window's texts: the counts above the table, a stocktake to continue,
// the question before finishing, what a code came to, what a move came to
// (before: where the register kept the item before it).
QString countsText(const Counts& n);
QString summaryText(const Summary& s);
QString finishQuestion(const Counts& n);
QString scanText(const Item& item, bool repeated);
QString moveText(const Item& item, const QString& before, bool moved);

class Stocktake {
public:
    explicit Stocktake(const app::Services& services);
    ~Stocktake();

    // Begins a stocktake of the place and reads what is expected there.
    // Throws db::DbError.
    void start(const Place& place);
    // Continues one: its place, what is expected, the codes scanned so far
    // at every workstation. Throws db::DbError.
    void open(int id);

    int id() const { return m_id; }
    const Place& place() const { return m_place; }
    bool finished() const { return m_finished; }

    struct Scan {
        int row = -1;          // of items(); -1 for an empty code
        bool repeated = false; // scanned before, here or at another workstation
    };
    // One code: looked up, marked and written in a unit of its own. Throws
    // db::DbError; the code is then not taken and may be scanned again.
    Scan scan(const QString& code);
    // Takes the codes other workstations scanned meanwhile. Throws db::DbError.
    void refresh();

    // Expected items first, in the register's order, then every code found
    // that was not expected, in the order scanned.
    const QList<Item>& items() const { return m_items; }
    Counts counts() const;
    // The items found here that the register keeps elsewhere.
    QList<Item> elsewhere() const;

    // Whether the item of the row was found here while the register keeps
    // it elsewhere, and may be moved: a PC by moveHere(), a component of a
    // kind a PC holds by moveIntoPc(), when the place has a PC to take it.
    bool canMoveHere(int row) const;
    // The PC's location editor, the one the PC list opens, with its own save
    // and archive rows; for a room the building and room are put in, for the
    // user to confirm or change. Nothing moves unless the user saves. True
    // when the PC stands at the place afterwards. Throws db::DbError.
    bool moveHere(int row, const pcreg::PcDataEdit::Show& show);
    // The PCs the register keeps at the place, a component found here may go
    // into: those expected and those moved here, by number.
    QList<Choice> pcsHere() const;
    // A component goes into a PC only through compositions, each with its
    // own save and archive rows: the composition editor of the PC that holds
    // it opens with it taken out, then that of the chosen PC with it put in.
    // Nothing changes unless the user saves; a cancel stops there. True when
    // the chosen PC holds it afterwards. Throws db::DbError.
    bool moveIntoPc(int row, int pcId, const pcreg::CompositionEdit::Show& show);

    // The act as a table: its titles, then the items found, not found, kept
    // elsewhere and unknown, each group in the order of items(). The window
    // shows the same titles and texts.
    static QStringList actTitles();
    static QStringList rowTexts(const Item& item);
    QList<QStringList> actRows() const;
    // The act for print: the same groups under their titles with their
    // counts, the place, and when it was begun and finished.
    app::ActRequest act() const;

    // What the window offers before a stocktake is open, each read in a
    // transaction of its own. Throw db::DbError.
    QList<Choice> choices(PlaceKind kind) const;
    QList<Summary> unfinishedOnes() const;

    // The act: the missing items written as lines, the stocktake closed, and
    // the day each found item was last seen; one unit. Throws db::DbError.
    void finish();

private:
    void readExpected();
    void readLines();
    int addLine(const Item& item);
    Item lookUp(db::Transaction& tx, const QString& code) const;
    int holderOf(const Item& item) const;
    bool afterMove(int row);

    const app::Services& m_services;
    int m_id = 0;
    Place m_place;
    bool m_finished = false;
    QDateTime m_started;
    QString m_startedBy;
    QDateTime m_finishedAt;
    QString m_finishedBy;
    QList<Item> m_items;
    QHash<QString, int> m_byCode; // code -> row of m_items
};

// The SQL condition that a location row (alias) lies at the place, and its
// parameters' values by name.
QString placeCondition(const Place& place, const QString& holder);

} // namespace stocktake
