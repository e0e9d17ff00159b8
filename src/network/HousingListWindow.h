#pragma once
// The list window of the housings of hubs or media converters, and the entry
// point that opens it for ViewSpr.

#include "HousingList.h"

#include "core/ListWindow.h"

class QAction;

namespace network {

class HousingListWindow final : public core::ListWindow {
    Q_OBJECT
public:
    explicit HousingListWindow(HousingList& list, QWidget* parent = nullptr);
    ~HousingListWindow() override;

    // OpenList without the modal loop; exec() follows.
    void open(bool selectionMode);

    HousingList& presenter() const { return m_list; }
    QAction* addCommand() const { return m_add; }
    QAction* changeCommand() const { return m_change; }
    QAction* deleteCommand() const { return m_delete; }
    QAction* selectCommand() const { return m_select; }
    QAction* exitCommand() const { return m_exit; }

protected:
    void reject() override;

private:
    HousingList& m_list;
    QAction* m_add = nullptr;
    QAction* m_change = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_select = nullptr;
    QAction* m_exit = nullptr;
};

// ViewSpr for books 20 and 21: the chosen housing's ID, or 0.
int runHousingList(app::Services& services, int key, bool selectionMode, int referenceKind);

} // namespace network
