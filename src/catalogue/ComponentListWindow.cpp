#include "ComponentListWindow.h"

#include "ComponentEditWindow.h"
#include "FieldWidgets.h"
#include "app/ToolBarIcons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace catalogue {

ComponentListWindow::ComponentListWindow(ComponentList& list, QWidget* parent) : QDialog(parent), m_list(list) {
    setObjectName(list.kind().listClass);
    setWindowTitle(list.caption());
    resize(820, 500);
    auto* layout = new QVBoxLayout(this);

    // One action per command: its button, its menu item and its key.
    auto action = [this](const QString& text, app::ToolBarIcon icon, const QList<QKeySequence>& keys,
                         void (ComponentList::*command)()) {
        auto* a = new QAction(app::toolBarIcon(icon), text, this);
        a->setShortcuts(keys);
        connect(a, &QAction::triggered, this, [this, command] { (m_list.*command)(); });
        addAction(a);
        return a;
    };
    m_new = action(u"Д&обавить"_s, app::ToolBarIcon::Add, {QKeySequence(Qt::Key_Insert)},
                   &ComponentList::addNew);
    m_change = action(u"&Изменить"_s, app::ToolBarIcon::Change,
                      {QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)},
                      &ComponentList::change);
    m_delete = action(u"Удалить"_s, app::ToolBarIcon::Delete, {QKeySequence(Qt::Key_Delete)}, &ComponentList::remove);
    m_history = action(u"История"_s, app::ToolBarIcon::History, {QKeySequence(Qt::Key_F1)},
                       &ComponentList::history);
    m_statistics = action(u"Статистика"_s, app::ToolBarIcon::Statistics, {QKeySequence(Qt::Key_F2)},
                          &ComponentList::statistics);
    m_print = action(u"Печать"_s, app::ToolBarIcon::Print, {QKeySequence(u"Ctrl+P"_s)}, &ComponentList::print);
    m_select = action(u"Выбрать  "_s, app::ToolBarIcon::Select,
                      {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, &ComponentList::select);
    m_exit = action(u"Выход"_s, app::ToolBarIcon::Exit, {}, &ComponentList::exit);

    m_menu = new QMenuBar(this);
    QMenu* edit = m_menu->addMenu(u"&Правка"_s);
    edit->addActions({m_new, m_change, m_delete});
    addMenuBarCommand(m_menu, m_print);
    addMenuBarCommand(m_menu, m_exit);
    layout->setMenuBar(m_menu);

    m_tools = new QToolBar(this);
    m_tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_tools->setIconSize(QSize(24, 24));
    m_tools->addActions({m_new, m_change, m_delete});
    m_tools->addSeparator();
    m_tools->addActions({m_history, m_statistics});
    m_tools->addSeparator();
    m_tools->addActions({m_select, m_exit});
    layout->addWidget(m_tools);

    auto* band = new QHBoxLayout;
    m_sortBox = new QComboBox(this);
    m_sortBox->addItems(list.sortItems());
    m_sortBox->setToolTip(u"Выбрать вид сортировки"_s);
    m_sortBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    band->addWidget(m_sortBox);
    band->addSpacing(16);
    band->addWidget(new QLabel(u"    Поиск   "_s, this));
    m_searchDisplay = new QLineEdit(this);
    m_searchDisplay->setReadOnly(true);
    m_searchDisplay->setFocusPolicy(Qt::NoFocus);
    band->addWidget(m_searchDisplay, 1);
    layout->addLayout(band);

    m_grid = new ListGrid(this);
    m_grid->setModel(list.model());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    layout->addWidget(m_grid, 1);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);

    connect(m_sortBox, &QComboBox::activated, &list, &ComponentList::setSortOrder);
    connect(m_grid, &QAbstractItemView::doubleClicked, &list, &ComponentList::select);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_list.setCurrentRow(current.row()); });
    connect(list.model(), &QAbstractItemModel::modelReset, this, [this] {
        // Columns fit the first rows the list shows; later the user's widths stay.
        if (!m_columnsFitted && m_list.model()->rowCount() > 0) {
            m_grid->resizeColumnsToContents();
            m_columnsFitted = true;
        }
        showCurrent(m_list.currentRow());
    });
    connect(&list, &ComponentList::currentChanged, this, &ComponentListWindow::showCurrent);
    connect(&list, &ComponentList::searchChanged, m_searchDisplay, &QLineEdit::setText);
    connect(&list, &ComponentList::sortOrderChanged, m_sortBox, &QComboBox::setCurrentIndex);
    // The status line follows once the screen is drawn: counting a long
    // list must not hold up its first rows.
    connect(&list, &ComponentList::statusChanged, this, &ComponentListWindow::scheduleStatus);
    connect(&list, &ComponentList::focusGrid, m_grid, [this] { m_grid->setFocus(); });
    connect(&list, &ComponentList::busy, this, [](bool on) {
        if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    });
    connect(&list, &ComponentList::closed, this, [this](int result) { done(result); });

    // The window sees typed keys before its controls; they go on to them.
    m_grid->installEventFilter(this);
    m_sortBox->installEventFilter(this);

    list.setEditorRunner([this](ComponentEdit& e) {
        ComponentEditWindow editor(e, this);
        editor.exec();
    });
}

ComponentListWindow::~ComponentListWindow() = default;

void ComponentListWindow::prepare(int key, bool selectionMode) {
    m_select->setVisible(selectionMode);
    m_list.open(key, selectionMode);
    scheduleStatus();
}

void ComponentListWindow::scheduleStatus() {
    if (m_statusPending) return;
    m_statusPending = true;
    QTimer::singleShot(0, this, [this] {
        m_statusPending = false;
        m_status->showMessage(m_list.statusText());
    });
}

int ComponentListWindow::OpenList(int key, bool selectionMode) {
    prepare(key, selectionMode);
    const int result = exec();
    m_list.hide();
    return result;
}

void ComponentListWindow::showCurrent(int row) {
    if (row < 0 || row >= m_list.model()->rowCount()) return;
    const QModelIndex current = m_grid->currentIndex();
    const QModelIndex index = m_list.model()->index(row, current.isValid() ? current.column() : 0);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

void ComponentListWindow::reject() {
    if (!m_list.isClosed()) m_list.exit();
    else QDialog::reject();
}

bool ComponentListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace) m_list.backspace();
        else if (key->text().size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            m_list.typeKey(key->text().at(0));
    }
    return QDialog::eventFilter(watched, event);
}

app::TSelect runComponentList(app::Services& services, int key, bool selectionMode, int componentKind) {
    const ComponentKind* kind = findKind(componentKind);
    if (!kind || !kind->hasWindows()) return {};
    ComponentList list(services, *kind);
    ComponentListWindow window(list, QApplication::activeWindow());
    return window.OpenList(key, selectionMode) == ComponentList::resultChosen ? list.chosen() : app::TSelect{};
}

} // namespace catalogue
