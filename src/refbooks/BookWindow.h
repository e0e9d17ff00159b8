#pragma once
// Entry of the reference books for ViewSpr.

namespace app {
struct Services;
}

namespace refbooks {

// Creates the list window of reference book referenceKind, runs it modally
// (selection mode shows "Выбрать  ") and destroys it. Returns the chosen key
// when the window was left by choosing a row, else 0; 0 at once for a kind
// that has no window here. The key argument is not used by the books.
int runBookWindow(app::Services& services, int key, bool selectionMode, int referenceKind);

} // namespace refbooks
