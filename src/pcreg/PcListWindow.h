#pragma once
// The PC register's window: the list of PCs with its information strip on
// the first tab, the current snapshot of the selected PC on the other two.

#include "PcList.h"

#include "app/Services.h"
#include "core/ListWindow.h"

#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTabWidget;
class QTableView;

namespace pcreg {

class PcListWindow : public core::ListWindow {
    Q_OBJECT
public:
    explicit PcListWindow(PcList& list, QWidget* parent = nullptr);
    ~PcListWindow() override;

    // The open operation of ViewSprPC: shows the window modally with the
    // rights level and hides it afterwards.
    void OpenList(int rights);
    // Its first half: the list opened and the window set up, not yet shown.
    // A filter mode other than -1 opens the list on it (PcList::openFiltered).
    void prepare(int rights, int mode = -1);
    void OpenFiltered(int rights, int mode);

    PcList& presenter() const { return m_list; }
    QTabWidget* tabs() const { return m_tabs; }
    QTableView* snapshotGrid(int tab) const;
    QLabel* partLabel(int part) const { return m_parts.value(part); } // 0 processor .. 4 monitor
    // The reports of the selected PC go here.
    QMenu* printMenu() const { return m_printMenu; }
    QMenu* filterMenu() const { return m_filterMenu; }
    QAction* newAction() const { return m_add; }
    QAction* locationAction() const { return m_location; }
    QAction* compositionAction() const { return m_composition; }
    QAction* writeOffAction() const { return m_writeOff; }
    QAction* deleteAction() const { return m_delete; }
    QAction* filterAction() const { return m_filter; }
    QAction* printAction() const { return m_print; }
    QAction* exitAction() const { return m_exit; }

public Q_SLOTS:
    void reject() override; // Escape and the close box leave through Exit

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* listPage();
    QTableView* snapshotPage(int tab);
    void refreshCommands();
    void refreshParts();
    void syncTab(int tab);

    PcList& m_list;
    QLabel* m_sortLabel = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableView* m_inner = nullptr;
    QTableView* m_attached = nullptr;
    QList<QLabel*> m_parts;
    QMenu* m_printMenu = nullptr;
    QMenu* m_filterMenu = nullptr;
    QActionGroup* m_filterModes = nullptr;
    QAction* m_add = nullptr;
    QAction* m_location = nullptr;
    QAction* m_composition = nullptr;
    QAction* m_writeOff = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_filter = nullptr;
    QAction* m_print = nullptr;
    QAction* m_exit = nullptr;
    bool m_syncingTab = false;
};

// ViewSprPC inside the program. The returned opener keeps one PC list for
// all its calls, made on the first one over the window parent() gives, and
// frees it when the opener goes. The result is always 0.
std::function<int(int rights)> pcListOpener(app::Services& services, std::function<QWidget*()> parent);
// Both openers of ViewSprPC over one kept PC list: as it opens, and on a
// filter mode (PcList::openFiltered).
struct PcListOpeners {
    std::function<int(int rights)> open;
    std::function<void(int rights, int mode)> openFiltered;
};
PcListOpeners pcListOpeners(app::Services& services, std::function<QWidget*()> parent);

} // namespace pcreg
