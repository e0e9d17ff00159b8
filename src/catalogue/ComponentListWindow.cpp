/*
 * Builds the modal list window for one component kind over a ComponentList presenter. The
 * constructor turns each toolbar command into a call on the presenter, adds the filter box to the
 * band and gives the presenter a way to run the edit window. prepare or prepareFiltered opens the
 * presenter's data and refills the filter box, and OpenList or OpenFiltered then runs exec and
 * hides the presenter once the dialog returns. The two run functions look up the kind and keep the
 * presenter and the window on the stack for one modal run.
 */
#include "ComponentListWindow.h"

#include "ComponentEditWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

using namespace Qt::Literals::StringLiterals;

namespace catalogue {

ComponentListWindow::ComponentListWindow(ComponentList& list, QWidget* parent)
    : core::ListWindow(list, parent), m_list(list) {
    setObjectName(list.kind().listClass);
    setWindowTitle(list.caption());
    using app::ToolBarIcon;
    m_new = command(u"Д&обавить"_s, ToolBarIcon::Add, {QKeySequence(Qt::Key_Insert)}, [&list] { list.addNew(); });
    m_change = command(u"&Изменить"_s, ToolBarIcon::Change,
                       {QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)},
                       [&list] { list.change(); });
    m_delete = command(u"Удалить"_s, ToolBarIcon::Delete, {QKeySequence(Qt::Key_Delete)}, [&list] { list.remove(); });
    m_history = command(u"История"_s, ToolBarIcon::History, {QKeySequence(Qt::Key_F1)}, [&list] { list.history(); });
    m_statistics =
        command(u"Статистика"_s, ToolBarIcon::Statistics, {QKeySequence(Qt::Key_F2)}, [&list] { list.statistics(); });
    m_print = command(u"Печать"_s, ToolBarIcon::Print, {QKeySequence(u"Ctrl+P"_s)}, [&list] { list.print(); });
    m_select = command(u"Выбрать  "_s, ToolBarIcon::Select, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                       [&list] { list.select(); });
    m_exit = command(u"Выход"_s, ToolBarIcon::Exit, {}, [&list] { list.exit(); });
    // The model column takes the spare width.
    build({{m_new, m_change, m_delete}, {m_history, m_statistics}, {m_select, m_exit}}, {m_new, m_change, m_delete},
          {m_print, m_exit}, 1);

    // The filter by warranty after the search; offered where the database
    // keeps purchases, so its items are set each time the list opens.
    m_filterBox = new QComboBox(this);
    m_filterBox->setObjectName(u"filter"_s);
    m_filterBox->setToolTip(u"Какие записи показать: все, по гарантии, свободные, не найденные при инвентаризации"_s);
    m_filterBox->setFocusPolicy(Qt::ClickFocus);
    m_filterBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Both inserts land before the band's last item, the spacing first: for [a, b, last] the
    // spacing gives [a, b, 16px, last], then the box goes at 4 - 1 = 3, giving [a, b, 16px, box,
    // last].
    band()->insertSpacing(band()->count() - 1, 16);
    band()->insertWidget(band()->count() - 1, m_filterBox);
    connect(m_filterBox, &QComboBox::activated, &list,
            [&list](int index) { list.setFilter(list.filterCodes().value(index, ComponentList::filterAll)); });

    // Double-click calls the presenter's select directly rather than going through m_select, so
    // hiding that action does not turn double-click off.
    connect(grid(), &QAbstractItemView::doubleClicked, &list, &ComponentList::select);
    // Each edit runs in its own modal edit window on the stack, parented to this list window, and
    // ends when exec returns.
    list.setEditorRunner([this](ComponentEdit& e) {
        ComponentEditWindow editor(e, this);
        editor.exec();
    });
}

ComponentListWindow::~ComponentListWindow() = default;

void ComponentListWindow::prepare(int key, bool selectionMode) {
    m_select->setVisible(selectionMode);
    m_list.open(key, selectionMode);
    showFilters();
}

void ComponentListWindow::prepareFiltered(int filter, int state) {
    // A filtered list is never opened to pick a row, so Select is hidden.
    m_select->setVisible(false);
    m_list.openFiltered(filter, state);
    showFilters();
}

void ComponentListWindow::showFilters() {
    {
        // The blocker keeps the box's signals quiet while it is cleared and refilled, so no slot
        // sees the half-built box. It is released before refreshState runs.
        const QSignalBlocker block(m_filterBox);
        m_filterBox->clear();
        m_filterBox->addItems(m_list.filterItems());
        // A filter missing from filterCodes gives indexOf -1, which leaves no item current.
        m_filterBox->setCurrentIndex(int(m_list.filterCodes().indexOf(m_list.filter())));
        // With one filter item or none there is nothing to choose, so the box is hidden.
        m_filterBox->setVisible(m_list.filterItems().size() > 1);
    }
    refreshState();
}

int ComponentListWindow::OpenList(int key, bool selectionMode) {
    prepare(key, selectionMode);
    const int result = exec();
    m_list.hide();
    return result;
}

int ComponentListWindow::OpenFiltered(int filter, int state) {
    prepareFiltered(filter, state);
    const int result = exec();
    m_list.hide();
    return result;
}

void ComponentListWindow::reject() {
    // While the presenter is not finished, Escape and the close box go to its exit and the dialog
    // stays open. Only a finished presenter lets the base reject close the window.
    if (!m_list.isFinished())
        m_list.exit();
    else
        QDialog::reject();
}

app::TSelect runComponentList(app::Services& services, int key, bool selectionMode, int componentKind) {
    const ComponentKind* kind = findKind(componentKind);
    if (!kind || !kind->hasWindows()) return {};
    ComponentList list(services, *kind);
    ComponentListWindow window(list, QApplication::activeWindow());
    // Only resultChosen yields the presenter's chosen row; any other exec result gives an empty
    // TSelect.
    return window.OpenList(key, selectionMode) == ComponentList::resultChosen ? list.chosen() : app::TSelect{};
}

} // namespace catalogue

namespace catalogue {

void runFilteredComponentList(app::Services& services, int componentKind, int filter, int state) {
    const ComponentKind* kind = findKind(componentKind);
    if (!kind || !kind->hasWindows()) return;
    ComponentList list(services, *kind);
    ComponentListWindow window(list, QApplication::activeWindow());
    window.OpenFiltered(filter, state);
}

} // namespace catalogue
