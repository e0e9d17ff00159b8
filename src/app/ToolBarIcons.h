#pragma once
// The tool-bar pictures every list and edit window shares, so that a command
// looks the same in a reference book as in the component catalogue. Drawn
// rather than shipped: they stay sharp at any size and need no resources.

#include <QIcon>

class QAction;
class QMenuBar;

namespace app {

enum class ToolBarIcon {
    Add,
    Change,
    Delete,
    History,
    Statistics,
    Print,
    Select,
    Exit,
    Save,
    Cancel,
    Create,
    ChooseFromBook, // the small "..." button next to a drop-down
};

QIcon toolBarIcon(ToolBarIcon which);

// A command of its own on a menu bar: its text only, enabled with the command.
void addMenuBarCommand(QMenuBar* menuBar, QAction* command);

} // namespace app
