/*
 * Both checks pass when the session state allows it, and otherwise go through refuse, which warns
 * when a dialog service exists and returns false.
 */
#include "AccessRights.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "app/SessionState.h"

namespace users {

namespace {

bool refuse(const app::Services& services) {
    // Without dialogs the refusal is silent but still false.
    if (services.dialogs) app::showWarning(*services.dialogs, app::message(app::Msg::NoAccessRights));
    return false;
}

} // namespace

bool checkAdministrator(const app::Services& services) {
    if (services.session && app::isAdministrator(*services.session)) return true;
    return refuse(services);
}

bool checkMayChangePassword(const app::Services& services) {
    if (services.session && app::hasLoggedIn(*services.session) && !app::isGuest(*services.session)) return true;
    return refuse(services);
}

} // namespace users
