#pragma once
// The window every list is shown in: a menu, a tool bar with captions under
// the pictures, a second band with the sort box and the search display, the
// grid and the status line. A family's window adds its commands; everything
// else looks and behaves alike in every list.

#include "ListPresenter.h"

#include "app/ToolBarIcons.h"

#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QTableView>

#include <functional>

class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QToolBar;

namespace core {

// The grid leaves typed characters to the window's incremental search.
class ListGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void keyboardSearch(const QString&) override {}
};

class ListWindow : public QDialog {
    Q_OBJECT
public:
    ListWindow(ListPresenter& list, QWidget* parent = nullptr);
    ~ListWindow() override;

    QMenuBar* menu() const { return m_menu; }
    QToolBar* tools() const { return m_tools; }
    ListGrid* grid() const { return m_grid; }
    QComboBox* sortBox() const { return m_sortBox; }
    QLineEdit* searchDisplay() const { return m_searchDisplay; }
    QLabel* statusPanel() const { return m_status; }
    QLabel* searchLabel() const { return m_searchLabel; }
    // "Экспорт в CSV...": at the end of the window's "Печать" menu when it has
    // one, otherwise at the end of "Правка".
    QAction* csvExportAction() const { return m_csvExport; }
    // "Импорт из CSV...", after the export, in lists that load rows; nullptr in others.
    QAction* csvImportAction() const { return m_csvImport; }
    // Asks for the file to load; tests put their own answer here.
    std::function<QString()> chooseImportFile;
    // "Печать этикеток", after the export, for lists that print labels;
    // nullptr otherwise.
    QAction* labelsAction() const { return m_labels; }
    // The rows selected in the grid, in any order.
    QList<int> selectedRows() const;

protected:
    // One action per command: its button, its menu item and its key.
    QAction* command(const QString& text, app::ToolBarIcon icon, const QList<QKeySequence>& keys,
                     std::function<void()> run);
    // Lays the window out: the tool bar in groups with separators between,
    // the "Правка" menu (nullptr: a separator), and commands of their own on
    // the menu bar. The grid
    // gives the spare width to stretchColumn (-1: the last column).
    void build(const QList<QList<QAction*>>& toolGroups, const QList<QAction*>& editMenu,
               const QList<QAction*>& menuBarCommands, int stretchColumn = -1);
    void refreshState();
    // The band of the sort box and the search display, for a list's own
    // controls after them (the layout exists once build() has run).
    QHBoxLayout* band() const { return m_band; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void syncCurrent(int row);
    void scheduleStatus();
    void fitColumns();
    void placeCsvExport();

    ListPresenter& m_list;
    QHash<QAction*, std::function<void()>> m_commands;
    QMenuBar* m_menu = nullptr;
    QToolBar* m_tools = nullptr;
    ListGrid* m_grid = nullptr;
    QComboBox* m_sortBox = nullptr;
    QHBoxLayout* m_band = nullptr;
    QLineEdit* m_searchDisplay = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_searchLabel = nullptr;
    QMenu* m_editMenu = nullptr;
    QAction* m_csvExport = nullptr;
    QAction* m_csvImport = nullptr;
    QAction* m_csvSeparator = nullptr;
    QAction* m_labels = nullptr;
    bool m_csvPlaced = false;
    int m_stretchColumn = -1;
    bool m_columnsFitted = false;
    bool m_statusPending = false;
    bool m_syncing = false;
};

} // namespace core
