#pragma once
// The window of every archive list, built from its row of the table of
// archive lists on the shared list window, and the entry points that open
// the formed PCs (ViewCurentPC) and the history of a component (OpenHistory).

#include "ArchiveList.h"

#include "core/ListWindow.h"

class QAction;
class QHideEvent;
class QLabel;

namespace app {
struct Services;
}

namespace pcreg {

class ArchiveListWindow final : public core::ListWindow {
    Q_OBJECT
public:
    explicit ArchiveListWindow(ArchiveList& list, QWidget* parent = nullptr);
    ~ArchiveListWindow() override;

    // Opens the list for the key (and element code) and shows the window
    // modally; the modal result.
    int OpenList(int key = 0, int code = 0, bool selectionMode = false);
    // Its first half: the list opened and the window set up, not yet shown.
    void prepare(int key = 0, int code = 0, bool selectionMode = false);

    ArchiveList& presenter() const { return m_list; }
    QAction* detailAction() const { return m_detail; } // nullptr for the history
    QAction* selectAction() const { return m_select; } // nullptr where Enter does nothing
    QAction* exitAction() const { return m_exit; }
    QLabel* elementLabel() const { return m_element; }   // nullptr but for the history
    QAction* compareAction() const { return m_compare; } // nullptr but for the events

public Q_SLOTS:
    void reject() override; // Escape and the close box leave through Exit

protected:
    void hideEvent(QHideEvent* event) override;

private:
    ArchiveList& m_list;
    QAction* m_detail = nullptr;
    QAction* m_select = nullptr;
    QAction* m_exit = nullptr;
    QAction* m_compare = nullptr;
    QLabel* m_element = nullptr;
};

// Runs one archive list modally over the active window and destroys it.
void runArchiveList(const app::Services& services, const ArchiveListDef& list, int key = 0, int code = 0);
// ViewCurentPC: the formed PCs.
void runPcArchive(const app::Services& services);
// The events of one PC (TfmSPChangePK), as "Состояния" of the archive opens
// them: pcFirst is the IDFIRST of its formation.
void runPcEvents(const app::Services& services, int pcFirst);
// OpenHistory: the history of one component under its element code.
void runHistory(const app::Services& services, int componentKey, int archiveCode);

} // namespace pcreg
