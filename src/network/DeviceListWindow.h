#pragma once
// The list window of hubs and external media converters, and the entry
// point that opens it for ViewSprS.

#include "DeviceList.h"

#include "core/ListWindow.h"

class QAction;

namespace network {

class DeviceListWindow final : public core::ListWindow {
    Q_OBJECT
public:
    explicit DeviceListWindow(DeviceList& list, QWidget* parent = nullptr);
    ~DeviceListWindow() override;

    // OpenList: shows the list modally until "Выход".
    int OpenList(int key);
    // The list shown on a filter of ComponentList from the start.
    int OpenFiltered(int filter, int state = 0);
    // Its first half: the list opened and the window set up, not yet shown.
    void prepare(int key);

    DeviceList& presenter() const { return m_list; }
    QAction* newAction() const { return m_new; }
    QAction* changeAction() const { return m_change; }
    QAction* deleteAction() const { return m_delete; }
    QAction* disbandAction() const { return m_disband; }
    QAction* historyAction() const { return m_history; }
    QAction* statisticsAction() const { return m_statistics; }
    QAction* printAction() const { return m_print; }
    QAction* exitAction() const { return m_exit; }

public Q_SLOTS:
    void reject() override; // Escape and the close box leave through "Выход"

private:
    DeviceList& m_list;
    QAction* m_new = nullptr;
    QAction* m_change = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_disband = nullptr;
    QAction* m_history = nullptr;
    QAction* m_statistics = nullptr;
    QAction* m_print = nullptr;
    QAction* m_exit = nullptr;
};

// ViewSprS for kinds 27 and 28: the list runs modally; nothing is ever
// chosen in it, so the result is the empty TSelect.
app::TSelect runDeviceList(app::Services& services, int key, bool selectionMode, int componentKind);
// The same list shown on a filter (catalogue::ComponentList::Filter).
void runFilteredDeviceList(app::Services& services, int componentKind, int filter, int state = 0);

} // namespace network
