#pragma once
// The register of PCs (TfmSpPC), without its widgets: the list of PCs with
// their location and main parts, the two tabs with the composition of the
// selected PC from its current snapshot, the sort box, the filter by the
// current row's department, section or building, and the commands that
// create, relocate, re-equip, disband and write off a PC.

#include "CompositionEdit.h"

#include "app/Printing.h"
#include "core/ListPresenter.h"

#include <functional>
#include <memory>

namespace pcreg {

class PcDataEdit;

// An item of the menu "Печать": the report it prints and its template.
struct PcReportItem {
    QString name; // mmPKKPK, ...
    QString caption;
    QString hint; // may be empty
    app::PcReport report;
    QString templateName;
};

class PcList : public core::ListPresenter {
    Q_OBJECT
public:
    enum Tab { tabList = 0, tabInner = 1, tabAttached = 2 };
    enum FilterMode {
        filterAll = 0,
        filterDepartment = 1,
        filterSection = 2,
        filterBuilding = 3,
        // After the modes by place, where the database keeps purchases.
        filterWarrantyEnding = 4,
        filterWarrantyEnded = 5,
        // The PCs with no place at all, and (where the database keeps the
        // comparisons) those never compared with their hardware.
        filterWithoutLocation = 6,
        filterNeverChecked = 7,
        filterNotFound = 8 // not found at the last finished stocktake that listed it
    };
    enum Result { resultExit = 2 };

    // Show the editors modally and return when they have closed. Without
    // one, the editor opens and closes at once and nothing is written.
    using LocationRunner = std::function<void(PcDataEdit&)>;

    explicit PcList(const app::Services& services, QObject* parent = nullptr);
    ~PcList() override;

    void setCompositionRunner(CompositionEdit::Show runner) { m_runComposition = std::move(runner); }
    void setLocationRunner(LocationRunner runner) { m_runLocation = std::move(runner); }

    // ViewSprPC: the window is shown with the caller's rights level, sorted
    // by number, unfiltered, on its first tab. The instance lives on between
    // calls; the filter mode is kept.
    void open(int rights);
    // The window is hidden: the list closes and its transaction rolls back.
    void hide();

    QString caption() const;
    int rights() const { return m_rights; }
    static const QList<PcReportItem>& reportMenu();

    // The rows read so far; the rest come in while the window is idle.
    int rowCount() override;
    bool hasRows() const;

    // Tabs: 0 the list, 1 the parts inside the case, 2 the attached devices.
    int tab() const { return m_tab; }
    bool tabVisible(int tab) const;
    QString tabTitle(int tab) const;
    void showTab(int tab);
    void tabLeft();
    void tabRight();
    app::RowSetModel* snapshotModel(int tab) const;
    int snapshotRow(int tab) const;
    void setSnapshotRow(int tab, int row);
    // Enter or a double click on a row of tab 1 or 2: the component's own list.
    void openComponent();

    // The strip under the grid: the current row's main parts.
    struct Parts {
        QString processor, board, memory, video, monitor;
    };
    Parts currentParts() const;

    // What the commands may do now (rights aside: a guest is told so when he tries).
    bool canAdd() const { return m_tab == tabList; }
    bool canUseCurrent() const {
        return m_tab == tabList && hasRows();
    } // location, composition, delete, write off, print
    bool canFilter() const { return m_tab == tabList; }
    bool canSearchAndSort() const { return m_tab == tabList; }
    // The filter drop-down offers "все записи" only while the list is empty.
    QStringList filterItems() const; // the texts of filterModes()
    QList<int> filterModes() const;  // the modes offered, in their order
    // ViewSprPC on a filter mode that needs no current row (all, warranty,
    // without location, never checked); a mode the database cannot serve
    // shows every PC.
    void openFiltered(int rights, int mode);
    int filterMode() const { return m_filterMode; }

    // Commands.
    void addNew();
    void editLocation();
    void editComposition();
    void remove();                // delete and disband
    void writeOff();              // delete and write off
    void setFilterMode(int mode); // a drop-down item: sets the mode and filters
    void applyFilter();           // the filter command
    void printCheck();
    // The item of reportMenu(), for the current PC and the filter in use.
    void printReport(int item);
    void exit();
    void setSortOrder(int index) override;
    // The statements an order reads, with the present filter. Throws db::DbError.
    QList<db::RowSet::Part> orderParts(int order);

signals:
    void tabChanged(int tab);
    void commandsChanged();

private:
    struct Filter {
        int mode = filterAll;
        QString name; // empty: PCs without a location
    };

    QString filterCondition() const;
    bool modeServed(int mode) const;      // the database has what the mode reads
    QString buildSql(int order) const;    // -1: unordered
    QList<db::RowSet::Part> buildParts(); // reads the values of a parted order
    void openList(int locateKey);
    void closeList();
    void scheduleFetch();
    void fetchOn();
    void rebuildDefault();
    bool refused();
    void end(int action);
    void runComposition(bool newPc);
    void openSnapshot(int tab);
    void closeSnapshots();
    db::RowSet* snapshot(int tab) const;

    int m_rights = 0;
    int m_tab = tabList;
    int m_filterMode = filterAll;
    Filter m_filter; // applied to the open query
    bool m_fetchScheduled = false;
    bool m_tabsVisible = false; // the list had rows when it was last opened
    bool m_checks = false;      // the database keeps comparisons with the hardware
    bool m_seen = false;        // the database keeps stocktakes
    bool m_checksKnown = false;
    bool m_purchases = false; // the database keeps purchases

    db::Transaction m_compositionTx; // the composition editor's own
    std::unique_ptr<db::RowSet> m_inner, m_attached;
    std::unique_ptr<app::RowSetModel> m_innerModel, m_attachedModel;

    CompositionEdit::Show m_runComposition;
    LocationRunner m_runLocation;
};

// The conditions of the filters without a location and never checked, for
// the PC whose ID is pcId (e.g. "SPPCID.ID"). A PC without a location has no
// department, section, building or room, or no row of SPPC at all.
QString withoutLocationCondition(const QString& pcId);
// The row of SPPC (or its alias) names some place.
QString placeNamedCondition(const QString& place);
QString neverCheckedCondition(const QString& pcId);

} // namespace pcreg
