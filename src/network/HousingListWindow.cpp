/*
 * Shows a housing list in a modal window and returns the chosen housing. The constructor turns the
 * presenter's commands into actions and colours full housings through a delegate. It maps a double
 * click to select and installs the editor runner through which the presenter shows the
 * reference-book editor modally. runHousingList builds the presenter and then the window, opens
 * the list before exec and closes it after, so the presenter's rows and transaction live only
 * while the window runs.
 */
#include "HousingListWindow.h"

#include "refbooks/BookEdit.h"
#include "refbooks/BookEditWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStyledItemDelegate>

using namespace Qt::Literals::StringLiterals;

namespace network {

namespace {

// Full housings stand out: tooltip colours, or navy and white when selected.
class FullHousingDelegate final : public QStyledItemDelegate {
public:
    FullHousingDelegate(const HousingList& list, QObject* parent) : QStyledItemDelegate(parent), m_list(list) {}

protected:
    // Full rows keep the tooltip colours. Both the Active and Inactive highlight colours are set,
    // so a selected full housing looks the same after the window loses focus.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!m_list.isFull(index.row())) return;
        option->backgroundBrush = option->palette.brush(QPalette::ToolTipBase);
        option->palette.setColor(QPalette::Text, Qt::black);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            option->palette.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
            option->palette.setColor(group, QPalette::HighlightedText, Qt::white);
        }
    }

private:
    const HousingList& m_list;
};

} // namespace

HousingListWindow::HousingListWindow(HousingList& list, QWidget* parent)
    : core::ListWindow(list, parent), m_list(list) {
    const refbooks::Book& book = list.book();
    setObjectName(book.windowName);
    setWindowTitle(book.caption);
    using app::ToolBarIcon;
    m_add = command(u"Д&обавить"_s, ToolBarIcon::Add, {QKeySequence(Qt::Key_Insert)}, [&list] { list.addNew(); });
    m_change = command(u"Изменить"_s, ToolBarIcon::Change,
                       {QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)},
                       [&list] { list.change(); });
    m_delete = command(u"Удалить"_s, ToolBarIcon::Delete, {QKeySequence(Qt::Key_Delete)}, [&list] { list.remove(); });
    m_select = command(u"Выбрать  "_s, ToolBarIcon::Select, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                       [&list] { list.select(); });
    m_exit = command(u"Выход"_s, ToolBarIcon::Exit, {QKeySequence(Qt::Key_Escape)}, [&list] { list.exit(); });
    build({{m_add, m_change, m_delete}, {m_select, m_exit}}, {m_add, m_change, m_delete, nullptr, m_exit}, {});

    grid()->setItemDelegate(new FullHousingDelegate(list, grid()));
    connect(grid(), &QAbstractItemView::doubleClicked, &list, &HousingList::select);
    // The runner captures this window, so the presenter must only run the editor while the window
    // exists; runHousingList destroys the window before the list.
    list.setEditorRunner([this](refbooks::BookEdit& editor) {
        refbooks::BookEditWindow window(editor, this);
        return window.exec();
    });
}

HousingListWindow::~HousingListWindow() = default;

void HousingListWindow::open(bool selectionMode) {
    m_list.open(selectionMode);
    // Visibility is read back after open, since open is what sets the selection mode.
    m_select->setVisible(m_list.selectionMode());
    grid()->setFocus();
    refreshState();
}

// Escape and the close box go through the presenter's exit instead of closing the dialog directly.
void HousingListWindow::reject() {
    m_list.exit();
}

int runHousingList(app::Services& services, int key, bool selectionMode, int referenceKind) {
    Q_UNUSED(key)
    const refbooks::Book* book = housingBook(referenceKind);
    // An unknown reference kind, or no database or dialogs, returns 0 without showing anything;
    // key is not used.
    if (!book || !services.database || !services.dialogs) return 0;
    HousingList list(services, *book);
    // The window is declared after the list, so it is destroyed first and never outlives the
    // presenter it refers to.
    HousingListWindow window(list, QApplication::activeWindow());
    window.open(selectionMode);
    window.exec();
    list.close();
    return list.chosenKey();
}

} // namespace network
