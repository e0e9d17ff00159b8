/*
 * Fills the inherited opener table with lambdas that run the real windows on the shared services.
 * The component and reference-book openers branch on the kind code: kinds that network::deviceKind
 * or network::housingBook recognise go to the network lists, and all others go to catalogue and
 * refbooks. Every lambda captures this, so the object must outlive the table. Openers that need a
 * parent read m_parent when they are called, so setParentWindow may come after construction.
 */
#include "WidgetWindows.h"

#include "access/ConnectionArchiveWindow.h"
#include "access/LoginWindow.h"
#include "access/PasswordChangeWindow.h"
#include "access/UserListWindow.h"

#include "catalogue/ComponentListWindow.h"
#include "network/DeviceListWindow.h"
#include "network/HousingListWindow.h"
#include "pcreg/ArchiveListWindow.h"
#include "pcreg/PcListWindow.h"
#include "refbooks/BookWindow.h"
#include "reporting/StatisticsWindow.h"
#include "stocktake/StocktakeWindow.h"

namespace mainwindow {

WidgetWindows::WidgetWindows(app::Services& services, users::BuiltinAccount builtin)
    : m_services(services), m_builtin(std::move(builtin)) {
    WindowOpeners& open = openers();
    open.componentList = [this](int key, bool selectionMode, int kind) {
        // Only kinds that have a housing column take the device branch; selectionMode is passed
        // on, although the device list ignores it.
        if (network::deviceKind(kind)) return network::runDeviceList(m_services, key, selectionMode, kind);
        return catalogue::runComponentList(m_services, key, selectionMode, kind);
    };
    open.referenceBook = [this](int key, bool selectionMode, int kind) {
        if (network::housingBook(kind)) return network::runHousingList(m_services, key, selectionMode, kind);
        return refbooks::runBookWindow(m_services, key, selectionMode, kind);
    };
    open.statistics = [this](int kind) { reporting::runStatistics(m_services, kind); };
    open.login = [this] { return users::runLoginWindow(m_services, m_builtin, m_parent); };
    // Each refuses a caller without the rights for it, however it is reached.
    open.changePassword = [this] { users::runPasswordChange(m_services, m_parent); };
    open.userAdministration = [this] { users::runUserAdministration(m_services, m_parent); };
    open.connectionArchive = [this] { users::runConnectionArchive(m_services, m_parent); };
    open.pcArchive = [this] { pcreg::runPcArchive(m_services); };
    open.history = [this](int key, int code) { pcreg::runHistory(m_services, key, code); };
    open.filteredComponentList = [this](int kind, int filter, int state) {
        if (network::deviceKind(kind))
            network::runFilteredDeviceList(m_services, kind, filter, state);
        else
            catalogue::runFilteredComponentList(m_services, kind, filter, state);
    };
    open.pcEvents = [this](int pcFirst) { pcreg::runPcEvents(m_services, pcFirst); };
    open.stocktake = [this] { stocktake::runStocktake(m_services, m_parent); };
    // One PC list for the whole run, shown again on every call.
    pcreg::PcListOpeners pcLists = pcreg::pcListOpeners(m_services, [this] { return m_parent.data(); });
    // Moved out of the local struct, which ends with the constructor.
    open.pcList = std::move(pcLists.open);
    open.filteredPcList = std::move(pcLists.openFiltered);
}

} // namespace mainwindow
