#pragma once
// The list window of any component kind, and the entry point that opens it.

#include "ComponentList.h"

#include "app/Services.h"
#include "app/Windows.h"
#include "core/ListWindow.h"

class QAction;
class QComboBox;

namespace catalogue {

class ComponentListWindow : public core::ListWindow {
    Q_OBJECT
public:
    explicit ComponentListWindow(ComponentList& list, QWidget* parent = nullptr);
    ~ComponentListWindow() override;

    // OpenList: shows the list modally; 1 when a row was chosen, 2 on Exit.
    int OpenList(int key, bool selectionMode);
    // Its first half: the list opened and the window set up, not yet shown.
    void prepare(int key, bool selectionMode);
    // The list shown on a filter from the start (ComponentList::openFiltered).
    int OpenFiltered(int filter, int state = 0);
    void prepareFiltered(int filter, int state = 0);

    ComponentList& presenter() const { return m_list; }
    QAction* newAction() const { return m_new; }
    QAction* changeAction() const { return m_change; }
    QAction* deleteAction() const { return m_delete; }
    QAction* historyAction() const { return m_history; }
    QAction* statisticsAction() const { return m_statistics; }
    QAction* printAction() const { return m_print; }
    QAction* selectAction() const { return m_select; }
    QAction* exitAction() const { return m_exit; }
    QComboBox* filterBox() const { return m_filterBox; }

public Q_SLOTS:
    void reject() override; // Escape and the close box leave through Exit

private:
    void showFilters();

    ComponentList& m_list;
    QAction* m_new = nullptr;
    QAction* m_change = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_history = nullptr;
    QAction* m_statistics = nullptr;
    QAction* m_print = nullptr;
    QAction* m_select = nullptr;
    QAction* m_exit = nullptr;
    QComboBox* m_filterBox = nullptr;
};

// ViewSprS inside the program: the component list of a kind, run modally.
// The empty TSelect when nothing was chosen or the kind has no list here.
app::TSelect runComponentList(app::Services& services, int key, bool selectionMode, int componentKind);
// The component list of a kind shown on a filter (ComponentList::Filter).
void runFilteredComponentList(app::Services& services, int componentKind, int filter, int state = 0);

} // namespace catalogue
