#pragma once
// The list window of every component kind, without its widgets: the kind's
// query and columns on the shared list core, and the catalogue's commands.

#include "Archive.h"
#include "ComponentEdit.h"
#include "Kinds.h"

#include "app/Windows.h"
#include "core/ListPresenter.h"

#include <functional>
#include <memory>

namespace catalogue {

class ComponentList : public core::ListPresenter {
    Q_OBJECT
public:
    enum Result { resultChosen = 1, resultExit = 2 };

    ComponentList(const app::Services& services, const ComponentKind& kind, QObject* parent = nullptr);
    ~ComponentList() override;

    // How the view shows an editor modally; without one, editors open and
    // close at once (nothing is written).
    void setEditorRunner(ComponentEdit::Show runner) { m_runEditor = std::move(runner); }

    // OpenList: remembers the key and the mode and shows the list. The view
    // then runs until finished() and reads result() and chosen().
    void open(int key, bool selectionMode);
    // The window is hidden: its transaction is rolled back.
    void hide();

    const ComponentKind& kind() const { return m_kind; }
    QString caption() const { return m_kind.caption; }
    app::TSelect chosen() const { return m_chosen; }

    // Every row of the list, fetched or not; counted when first asked for, so
    // the first screen does not wait for it.
    int rowCount() override;
    bool currentInUse() const;

    // Commands.
    void addNew();
    void change();
    void remove();
    void select();
    void history();
    void statistics();
    void print();
    void exit();
    void setSortOrder(int order) override;
    // The statements an order reads: parts for an order by a joined book's
    // column, else the one sorted statement. Throws db::DbError.
    QList<db::RowSet::Part> orderParts(int order);

    // "Импорт из CSV...": new rows of the kind, each with its archive row.
    std::optional<core::ImportTarget> importTarget() override;

    // The filter beside the sort box: all rows, those whose warranty ends
    // within warrantyNoticeDays() days, those whose warranty has ended (only
    // where the database keeps purchases), then the free ones (in no PC, in
    // no housing), those the last finished stocktake that listed them did
    // not find (where the database keeps stocktakes) and, once the list was
    // opened on a state, those of that state. A filter is known by its code,
    // whichever items are offered, not by its place.
    enum Filter {
        filterAll = 0,
        filterWarrantyEnding = 1,
        filterWarrantyEnded = 2,
        filterFree = 3,
        filterState = 4,
        filterNotFound = 5,
    };
    QStringList filterItems() const; // the texts of filterCodes()
    QList<int> filterCodes() const;  // the filters offered, in their order
    int filter() const { return m_filter; }
    void setFilter(int filter); // a code of filterCodes()
    // OpenList on a filter from the start: the state is an IDSTATE of STATUS,
    // 0 for the rows without a state (filterState only).
    void openFiltered(int filter, int state = 0);
    int filterStateKey() const { return m_state; }

protected:
    void reopenAfterImport(int key) override;

private:
    QString listQuery() const; // the kind's query with the day last seen
    QString querySql(int order) const;
    QString filterCondition() const;
    void openQuery();
    void closeQuery();
    void reopenAt(int key);
    void reopenList(int order);
    void start(int key, bool selectionMode, int filter, int state);
    void readFilterFacts(); // which filters the database can serve
    void runEditor(bool changeMode);
    // Closes the list, runs what another window does, and reopens at the key.
    void aside(const std::function<void()>& work);

    const ComponentKind& m_kind;
    std::unique_ptr<ArchiveWriter> m_archive;
    ComponentEdit::Show m_runEditor;

    int m_total = -1; // -1: not counted yet
    int m_filter = filterAll;
    int m_state = -1;          // the state filterState offers; -1: none offered
    QString m_stateName;       // read with the rows
    bool m_purchases = false;  // the database keeps purchases (known once the list opened)
    bool m_stocktakes = false; // the database keeps stocktakes (likewise)
    bool m_seen = false;       // and a stocktake has found a row of the kind
    app::TSelect m_chosen;
};

// The condition of the free rows of a kind, on its table's own name: in no
// PC with a number (the list's "Номер ПК" is empty), or for the network
// modules in no housing.
QString freeCondition(const ComponentKind& kind);
// The rows of a state (an IDSTATE); 0: without a state STATUS knows.
QString stateCondition(const ComponentKind& kind, int state);

} // namespace catalogue
