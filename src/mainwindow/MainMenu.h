#pragma once
// The main window's menus, tool bar and drop-down menus as data: the view
// builds its widgets from these rows, the tests read them.

#include <QList>
#include <QString>

namespace mainwindow {

enum class Command {
    None,
    Registration, // the login window again
    ChangePassword,
    ConnectionArchive,
    UsersAndRights,
    CleanUpArchive,
    PcList,
    ComponentList, // code: ComponentKind
    ReferenceBook, // code: ReferenceKind
    ReportSettings,
    PcArchive,
    Help,
    About,
    Exit,
    ComponentsMenu, // tool-bar drop-downs
    NetworkMenu,
    BooksMenu,
    RefreshOverview, // F5: the overview read again
    Stocktake,       // "Инвентаризация"
};

struct MenuItem {
    enum class Type { Command, Separator, Submenu, Heading };

    Type type = Type::Command;
    QString caption;
    Command command = Command::None;
    int code = 0; // ComponentKind or ReferenceKind
    QString hint;
    QList<MenuItem> items; // of a submenu

    static MenuItem separator() { return {Type::Separator, {}, Command::None, 0, {}, {}}; }
};

// A menu of the menu bar. One without items is a command of its own ("&Выход").
struct Menu {
    QString caption;
    QList<MenuItem> items;
    Command command = Command::None;
};

struct ToolButton {
    QString caption;
    QString hint;
    Command command = Command::None;
};

QList<Menu> mainMenu();
QList<ToolButton> toolBar();
QList<MenuItem> componentsDropDown();
QList<MenuItem> networkDropDown();
QList<MenuItem> booksDropDown();

// The fixed text before the login line.
QString currentInfoCaption();

} // namespace mainwindow
