#pragma once
// Who may use the user windows. The main window hides what a user may not
// reach, but the windows check again themselves: an entry point can be called
// from anywhere, and a menu that was enabled a moment ago proves nothing.

namespace app {
struct Services;
}

namespace users {

// The user administration and the connection archive: administrators only.
// Anybody else (nobody logged in, user, guest, a level of no meaning) gets
// "Нет прав доступа" and false.
bool checkAdministrator(const app::Services& services);

// The password change: anybody logged in except a guest.
bool checkMayChangePassword(const app::Services& services);

} // namespace users
