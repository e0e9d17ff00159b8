/*
 * Lists network modules as a catalogue component list, limited to the kinds that have a housing
 * column, and adds the command that clears that column for the current module. deviceKind picks
 * the kinds. disband checks the user's rights, the current row and a confirmation, then writes in
 * its own unit of work and rebuilds the list.
 */
#include "DeviceList.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "db/UnitOfWork.h"

using namespace Qt::Literals::StringLiterals;

namespace network {

const catalogue::ComponentKind* deviceKind(int componentKind) {
    const catalogue::ComponentKind* kind = catalogue::findKind(componentKind);
    // An unknown code gives null from findKind and stays null; a known kind without housing data
    // is rejected as well.
    return kind && kind->housing ? kind : nullptr;
}

DeviceList::DeviceList(const app::Services& services, const catalogue::ComponentKind& kind, QObject* parent)
    : catalogue::ComponentList(services, kind, parent) {}

DeviceList::~DeviceList() = default;

void DeviceList::open(int key) {
    // Always opened with selection mode off.
    catalogue::ComponentList::open(key, false);
}

bool DeviceList::currentInHousing() const {
    const db::Row* row = rows().currentRow();
    // A housing ID above 0 counts as mounted; 0, which disband writes, or a negative value does
    // not.
    return row && row->integer(kind().housing->column) > 0;
}

void DeviceList::disband() {
    // It changes the module's row, so a guest may not do it either.
    if (!mayChange()) return;
    app::Dialogs& dialogs = *m_services.dialogs;
    if (!currentInHousing()) {
        app::show(dialogs,
                  {app::mkInformation, app::message(app::Msg::Attention), u"Устройство не укомплектованно."_s});
        clearSearch();
        return;
    }
    if (!app::confirm(dialogs, u"Вы действительно хотите расформировать?"_s)) {
        clearSearch();
        return;
    }

    // busy brackets the whole operation, including a failed write, since guard catches the error
    // and reports the given message.
    emit busy(true);
    // The key is kept before the rows close, so the update and the rebuilt list can still use it.
    remember(currentKey());
    closeRows();
    guard(
        [this] {
            db::UnitOfWork work(transaction());
            db::Query q(transaction(), u"update "_s + kind().table + u" set "_s + kind().housing->column +
                                           u" = 0 where ID = :pCode"_s);
            q.bind(u"pCode"_s, rememberedKey());
            q.exec();
            work.commit();
        },
        app::Message{app::mkError, app::message(app::Msg::Error), u"Ошибка расформирования"_s});
    // Rebuilt in the order shown, on the remembered module, the search cleared.
    setSortOrder(sortOrder());
    emit busy(false);
}

} // namespace network
