#pragma once
// The list window of any reference book, built from its row of the table of
// books: tool bar with captions under the pictures, a second band with the
// sort box and the search display, the grid, the status line.

#include <QDialog>

class QAbstractItemModel;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;

namespace refbooks {

class BookList;

class BookListWindow final : public QDialog {
    Q_OBJECT
public:
    explicit BookListWindow(BookList& list, QWidget* parent = nullptr);
    ~BookListWindow() override;

    // OpenList without the modal loop: opens the list and shows "Выбрать  "
    // in selection mode. exec() follows.
    void open(bool selectionMode);

    QTableView* grid() const { return m_grid; }
    QComboBox* sortBox() const { return m_sortBox; }
    QLineEdit* searchField() const { return m_searchField; }
    QLabel* statusPanel() const { return m_status; }
    QToolBar* toolBar() const { return m_toolBar; }
    QAction* addCommand() const { return m_add; }
    QAction* changeCommand() const { return m_change; }
    QAction* deleteCommand() const { return m_delete; }
    QAction* selectCommand() const { return m_select; }
    QAction* exitCommand() const { return m_exit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void buildActions();
    void buildLayout();
    void syncCurrent(int row);
    void refreshState();

    BookList& m_list;
    QAbstractItemModel* m_model = nullptr;
    QToolBar* m_toolBar = nullptr;
    QComboBox* m_sortBox = nullptr;
    QLineEdit* m_searchField = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_status = nullptr;
    QAction* m_add = nullptr;
    QAction* m_change = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_select = nullptr;
    QAction* m_exit = nullptr;
    bool m_syncing = false;
};

} // namespace refbooks
