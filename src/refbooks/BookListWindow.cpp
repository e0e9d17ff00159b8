/*
 * Builds a book's list window on core::ListWindow. Each tool-bar command calls the matching
 * BookList command, a double click goes to BookList::activate, and the list gets an editor runner
 * that shows BookEditWindow modally. open() opens the list first, then shows Выбрать only in
 * selection mode and refreshes the window state.
 */
#include "BookListWindow.h"

#include "BookEdit.h"
#include "BookEditWindow.h"
#include "BookList.h"

#include <QAction>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace refbooks {

BookListWindow::BookListWindow(BookList& list, QWidget* parent) : core::ListWindow(list, parent), m_list(list) {
    const Book& book = list.book();
    setObjectName(book.windowName);
    setWindowTitle(book.caption);
    using app::ToolBarIcon;
    m_add = command(u"Д&обавить"_s, ToolBarIcon::Add, {QKeySequence(Qt::Key_Insert)}, [&list] { list.addNew(); });
    m_change = command(u"Изменить"_s, ToolBarIcon::Change,
                       {QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)},
                       [&list] { list.change(); });
    m_delete = command(u"Удалить"_s, ToolBarIcon::Delete, {QKeySequence(Qt::Key_Delete)}, [&list] { list.remove(); });
    // Enter chooses in browse mode as well.
    m_select = command(u"Выбрать"_s, ToolBarIcon::Select, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                       [&list] { list.select(); });
    m_select->setIconText(u"Выбрать  "_s);
    m_exit = command(u"Выход"_s, ToolBarIcon::Exit, {QKeySequence(Qt::Key_Escape)}, [&list] { list.exit(); });
    build({{m_add, m_change, m_delete}, {m_select, m_exit}}, {m_add, m_change, m_delete, nullptr, m_exit}, {});

    connect(grid(), &QAbstractItemView::doubleClicked, &list, &BookList::activate);
    // The edit window is a child of this window and lives only for the modal loop; the result of
    // exec is what BookList compares with mrOk.
    list.setEditorRunner([this](BookEdit& editor) {
        BookEditWindow window(editor, this);
        return window.exec();
    });
}

BookListWindow::~BookListWindow() = default;

void BookListWindow::open(bool selectionMode) {
    m_list.open(selectionMode);
    m_select->setVisible(m_list.selectionMode());
    grid()->setFocus();
    refreshState();
}

// Escape or closing the window goes through BookList::exit, which finishes with mrCancel, instead
// of the base class reject.
void BookListWindow::reject() {
    m_list.exit();
}

} // namespace refbooks
