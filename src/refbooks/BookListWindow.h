#pragma once
// The list window of any reference book, built from its row of the table of
// books on the shared list window.

#include "core/ListWindow.h"

class QAction;

namespace refbooks {

class BookList;

class BookListWindow final : public core::ListWindow {
    Q_OBJECT
public:
    explicit BookListWindow(BookList& list, QWidget* parent = nullptr);
    ~BookListWindow() override;

    // OpenList without the modal loop: opens the list and shows "Выбрать  "
    // in selection mode. exec() follows.
    void open(bool selectionMode);

    QAction* addCommand() const { return m_add; }
    QAction* changeCommand() const { return m_change; }
    QAction* deleteCommand() const { return m_delete; }
    QAction* selectCommand() const { return m_select; }
    QAction* exitCommand() const { return m_exit; }

protected:
    void reject() override;

private:
    BookList& m_list;
    QAction* m_add = nullptr;
    QAction* m_change = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_select = nullptr;
    QAction* m_exit = nullptr;
};

} // namespace refbooks
