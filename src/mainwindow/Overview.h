#pragma once
// The overview in the middle of the main window, without its widgets: what
// the register holds (PCs, components by state, free components by kind),
// the newest events of the PC archive and what needs attention, read in one
// read-only snapshot, and which list each figure opens.

#include <QDateTime>
#include <QList>
#include <QString>

namespace app {
struct Services;
}

namespace mainwindow {

// A number of components of one kind.
struct KindCount {
    int kind = 0; // ComponentKind
    int count = 0;
    bool operator==(const KindCount&) const = default;
};

// The components in one state, by kind.
struct StateCount {
    int state = 0; // IDSTATE; 0: without a state STATUS knows
    QString name;
    int count = 0;
    QList<KindCount> kinds; // the kinds that have some, in code order
};

// One row of the PC archive.
struct OverviewEvent {
    int id = 0;      // ARHIVPK1.ID
    int pcFirst = 0; // IDFIRST: the PC's formation
    QString pc;      // SID: the PC's number
    QString action;  // SPACTION.ACT
    QString user;
    QDateTime when;
};

struct OverviewData {
    enum class Status {
        Empty,       // nobody has logged in yet: nothing is shown
        Shown,       // the figures below were read
        Unavailable, // the database could not be read; problem says why
    };
    Status status = Status::Empty;
    QString problem;

    int pcs = 0;
    QList<StateCount> states; // every state of STATUS by name, then "без состояния"
    QList<KindCount> free;    // every kind in code order, 0 included

    QList<OverviewEvent> events; // the newest first

    // Attention. A figure whose table the database lacks is not offered.
    bool purchases = false;              // PC_PURCHASE is there
    QList<KindCount> warrantyComponents; // kinds with warranties ending
    int warrantyPcs = 0;                 // PCs with warranties ending
    QString faultyName;                  // the state of faulty components
    int faultyState = -1;                // its IDSTATE; -1: STATUS has no such state
    QList<KindCount> faulty;             // kinds with components in it
    int withoutLocation = 0;             // PCs
    bool checks = false;                 // PC_HARDWARE_CHECK is there
    int neverChecked = 0;                // PCs
    bool stocktakes = false;             // the stocktakes' tables are there
    int notFoundPcs = 0;                 // PCs the last finished stocktake that listed them did not find
    QList<KindCount> notFoundComponents; // the same, kinds with some

    int warrantyComponentCount() const;
    int notFoundComponentCount() const;
    int faultyCount() const;
};

// What a figure opens.
struct OverviewLink {
    enum class List { None, Components, Pcs, PcEvents };
    List list = List::None;
    int kind = 0;   // Components: the ComponentKind
    int filter = 0; // catalogue::ComponentList::Filter or pcreg::PcList::FilterMode
    int state = 0;  // Components on the state filter: the IDSTATE
    int key = 0;    // PcEvents: the IDFIRST of the PC
    int count = 0;  // how many rows it shows, for the menu of a cross-kind figure
    bool operator==(const OverviewLink&) const = default;
};

// The state faulty components are in: [Overview] FaultyState in pc.INI of
// the current folder; "Неисправен" when not given.
QString faultyStateName();

class Overview {
public:
    explicit Overview(app::Services& services);

    // Reads every figure again. Never throws: a failure of the database
    // leaves the overview unavailable with a line saying so.
    void refresh();
    // Forgets the figures (before the login).
    void clear();
    const OverviewData& data() const { return m_data; }

    // What a click on each figure opens. Figures over several kinds give a
    // link per kind that has rows, for a menu; one link opens at once.
    OverviewLink pcsLink() const;
    QList<OverviewLink> stateLinks(int index) const; // index into data().states
    OverviewLink freeLink(int kind) const;
    QList<OverviewLink> warrantyComponentLinks() const;
    OverviewLink warrantyPcsLink() const;
    QList<OverviewLink> faultyLinks() const;
    OverviewLink withoutLocationLink() const;
    OverviewLink neverCheckedLink() const;
    OverviewLink notFoundPcsLink() const;
    QList<OverviewLink> notFoundComponentLinks() const;
    OverviewLink eventLink(int row) const; // row of data().events

    // Opens what the link names through services.windows.
    void open(const OverviewLink& link);

    // The statements refresh() runs, for the benchmark's reference tool.
    static QStringList statements(bool purchases, bool checks, bool stocktakes, int noticeDays);

private:
    void read();

    app::Services& m_services;
    OverviewData m_data;
};

// Texts of the overview's figures.
QString kindCaption(int kind);
// "12.03.2004 10:11", as the overview shows the time of an event.
QString eventTime(const QDateTime& when);

} // namespace mainwindow
