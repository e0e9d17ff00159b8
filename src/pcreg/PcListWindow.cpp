/*
 * Builds the PC register's window over a PcList presenter and keeps the widgets in step with it.
 * The constructor turns the presenter's commands into actions, menus and drop-down toolbar
 * buttons, moves the base grid onto the first of three tabs, and connects the presenter's signals
 * to refreshCommands, refreshParts and syncTab. It also gives the presenter modal runners for its
 * two editors. OpenList and OpenFiltered open the list through prepare, run the dialog modally,
 * then hide the list. The opener functions at the end share one presenter and window across all
 * calls and create them on first use.
 */
#include "PcListWindow.h"

#include "CompositionEditWindow.h"
#include "PcDataEditWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

namespace {

// Headings of the information strip, in the order of PcList::Parts.
const QStringList kPartHeadings = {u"Процессор ,Частота"_s, u"Материнская плата"_s, u"Оперативная память , Размер"_s,
                                   u"Видео карта , ОЗУ"_s, u"Монитор"_s};

// Both the main Return key and the keypad Enter count as Enter.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The command lambdas hold the list by reference, so the list must outlive the window; KeptPcList
// below destroys them in that order.
PcListWindow::PcListWindow(PcList& list, QWidget* parent) : core::ListWindow(list, parent), m_list(list) {
    setObjectName(u"TfmSpPC"_s);
    setWindowTitle(list.caption());
    using app::ToolBarIcon;
    m_add = command(u"Добавить"_s, ToolBarIcon::Add, {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::Key_F2)},
                    [&list] { list.addNew(); });
    m_location =
        command(u"Изм. место"_s, ToolBarIcon::Change, {QKeySequence(Qt::Key_F3)}, [&list] { list.editLocation(); });
    m_composition = command(u"Изм. компл."_s, ToolBarIcon::Create, {QKeySequence(Qt::SHIFT | Qt::Key_F3)},
                            [&list] { list.editComposition(); });
    m_writeOff = command(u"Списать"_s, ToolBarIcon::Cancel, {QKeySequence(Qt::SHIFT | Qt::Key_F8)},
                         [&list] { list.writeOff(); });
    m_delete = command(u"Удалить "_s, ToolBarIcon::Delete, {QKeySequence(Qt::Key_F8)}, [&list] { list.remove(); });
    m_filter = command(u"Выбрать"_s, ToolBarIcon::Select, {QKeySequence(Qt::Key_F6)}, [&list] { list.applyFilter(); });
    m_print = command(u"Печать"_s, ToolBarIcon::Print, {QKeySequence(Qt::SHIFT | Qt::Key_F6), QKeySequence(Qt::Key_F9)},
                      [&list] { list.printCheck(); });
    m_exit = command(u"Выход"_s, ToolBarIcon::Exit, {QKeySequence(Qt::Key_F10)}, [&list] { list.exit(); });
    build({{m_add, m_location, m_composition}, {m_writeOff, m_delete}, {m_filter, m_print}, {m_exit}},
          {m_add, m_location, m_composition, nullptr, m_writeOff, m_delete, nullptr, m_filter, m_print}, {m_exit});
    // The commands live in the window's "Сервис" menu, the reports in "Печать".
    if (QMenu* service = menu()->actions().value(0) ? menu()->actions().first()->menu() : nullptr)
        service->setTitle(u"&Сервис"_s);
    m_printMenu = new QMenu(u"&Печать"_s, this);
    // The Печать menu goes just before the menu bar's last entry.
    menu()->insertMenu(menu()->actions().last(), m_printMenu);
    const QList<PcReportItem>& reports = PcList::reportMenu();
    for (int i = 0; i < reports.size(); ++i) {
        QAction* report = m_printMenu->addAction(reports[i].caption);
        report->setObjectName(reports[i].name);
        report->setStatusTip(reports[i].hint);
        // i is captured by value, so each action prints the reportMenu() item at its own position.
        connect(report, &QAction::triggered, this, [this, i] { m_list.printReport(i); });
    }

    // The sort box's label, navy while the box has the focus.
    m_sortLabel = new QLabel(u"  Сортировать по  :  "_s, this);
    // indexOf returns -1 for every layout that does not hold the sort box, so the label lands only
    // just before the box.
    for (QHBoxLayout* band : findChildren<QHBoxLayout*>())
        if (const int at = band->indexOf(sortBox()); at >= 0) band->insertWidget(at, m_sortLabel);

    // The filter button drops down the modes the list offers (the four by
    // place, the two by warranty, then without a location and never
    // checked); the mode in use is checked.
    m_filterMenu = new QMenu(this);
    m_filterModes = new QActionGroup(this);
    // Each item's position is passed as the filter mode, so this order must match
    // PcList::FilterMode 0 to 7; refreshCommands hides the items that filterModes() does not
    // offer.
    const QStringList modes = {u"все записи"_s,          u"по цеху"_s,           u"по участку"_s,
                               u"по корпусу"_s,          u"гарантия истекает"_s, u"гарантия истекла"_s,
                               u"без места установки"_s, u"не сверялись"_s};
    for (int i = 0; i < modes.size(); ++i) {
        QAction* mode = m_filterMenu->addAction(modes[i]);
        mode->setCheckable(true);
        m_filterModes->addAction(mode);
        connect(mode, &QAction::triggered, this, [this, i] { m_list.setFilterMode(i); });
    }
    // With MenuButtonPopup, a click on the button still runs the action (applyFilter, or
    // printCheck below) while its arrow opens the menu.
    if (auto* button = qobject_cast<QToolButton*>(tools()->widgetForAction(m_filter))) {
        button->setMenu(m_filterMenu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    if (auto* button = qobject_cast<QToolButton*>(tools()->widgetForAction(m_print))) {
        button->setMenu(m_printMenu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }

    // The grid of the base goes onto the first of three tabs.
    m_tabs = new QTabWidget(this);
    // The tab bar never takes the focus, so the focus stays in a grid and Left and Right reach
    // eventFilter from there.
    m_tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    // replaceWidget hands back the layout item that held the grid; deleting it frees only the
    // item, and listPage then places the grid on the first page.
    delete layout()->replaceWidget(grid(), m_tabs);
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) box->setStretchFactor(m_tabs, 1);
    // The tabs are added in PcList::Tab order, because currentChanged passes the widget's index
    // straight to showTab.
    m_tabs->addTab(listPage(), list.tabTitle(PcList::tabList));
    m_inner = snapshotPage(PcList::tabInner);
    m_attached = snapshotPage(PcList::tabAttached);
    m_tabs->addTab(m_inner, list.tabTitle(PcList::tabInner));
    m_tabs->addTab(m_attached, list.tabTitle(PcList::tabAttached));
    resize(std::max(width(), 900), 560);

    // The pop-up menu of the list.
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu popup(this);
        popup.addActions({m_add, m_location, m_composition, m_writeOff, m_delete});
        popup.addSeparator();
        popup.addActions({m_filter, m_print});
        popup.addSeparator();
        popup.addAction(m_exit);
        popup.exec(grid()->viewport()->mapToGlobal(at));
    });
    connect(grid(), &QAbstractItemView::doubleClicked, &list, &PcList::editComposition);

    // syncTab calls setCurrentIndex, which emits currentChanged again; m_syncingTab stops that
    // echo. showTab may leave the presenter on a different tab, so syncTab then puts the widget on
    // whichever tab the presenter holds.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_syncingTab) return;
        m_list.showTab(index);
        syncTab(m_list.tab());
    });
    connect(&list, &PcList::tabChanged, this, &PcListWindow::syncTab);
    connect(&list, &PcList::commandsChanged, this, &PcListWindow::refreshCommands);
    connect(&list, &core::ListPresenter::stateChanged, this, [this] {
        refreshCommands();
        refreshParts();
    });
    connect(&list, &core::ListPresenter::rowsReset, this, &PcListWindow::refreshParts);

    // Left and right switch the tabs wherever the focus is; Enter acts on the row.
    for (QWidget* w : std::initializer_list<QWidget*>{m_inner, m_attached, m_tabs->tabBar()})
        w->installEventFilter(this);

    // Each runner builds the editor window on the stack and blocks in exec, so it returns only
    // after the editor has closed, as the presenter's runners require.
    list.setCompositionRunner([this](CompositionEdit& edit) {
        CompositionEditWindow editor(edit, this);
        editor.exec();
    });
    list.setLocationRunner([this](PcDataEdit& edit) {
        PcDataEditWindow editor(edit, this);
        editor.exec();
    });
    refreshCommands();
    refreshParts();
}

PcListWindow::~PcListWindow() = default;

// The grid gets stretch 1, so the strip keeps its natural height; each of the five columns holds a
// heading in row 0 and a value label in row 1, appended to m_parts in the order of PcList::Parts.
QWidget* PcListWindow::listPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(grid(), 1);

    auto* strip = new QGridLayout;
    strip->setContentsMargins(6, 2, 6, 6);
    strip->setHorizontalSpacing(8);
    strip->setVerticalSpacing(2);
    for (int i = 0; i < kPartHeadings.size(); ++i) {
        strip->addWidget(new QLabel(kPartHeadings[i], page), 0, i);
        auto* value = new QLabel(page);
        value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        value->setMinimumWidth(120);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        strip->addWidget(value, 1, i);
        strip->setColumnStretch(i, 1);
        m_parts << value;
    }
    layout->addLayout(strip);
    return page;
}

// Builds a read-only grid over the presenter's snapshot model for tab 1 or 2 and keeps its current
// row in step with the presenter.
QTableView* PcListWindow::snapshotPage(int tab) {
    auto* view = new core::ListGrid(this);
    view->setModel(m_list.snapshotModel(tab));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setStretchLastSection(true);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, tab](const QModelIndex& current) {
                // An invalid index, as when no row is current, is reported as row -1.
                m_list.setSnapshotRow(tab, current.isValid() ? current.row() : -1);
            });
    // After a reset the columns are refitted and the row the presenter remembers is made current
    // again; with -1 no row is selected.
    connect(view->model(), &QAbstractItemModel::modelReset, view, [this, view, tab] {
        view->resizeColumnsToContents();
        const int row = m_list.snapshotRow(tab);
        if (row >= 0) view->setCurrentIndex(view->model()->index(row, 0));
    });
    connect(view, &QAbstractItemView::doubleClicked, &m_list, &PcList::openComponent);
    return view;
}

// Any other tab, including the list tab 0, gives the main grid.
QTableView* PcListWindow::snapshotGrid(int tab) const {
    if (tab == PcList::tabInner) return m_inner;
    if (tab == PcList::tabAttached) return m_attached;
    return grid();
}

// Tab visibility is set before the index, while the guard is up so no currentChanged reaches the
// presenter; the focus then moves to the grid of the chosen tab.
void PcListWindow::syncTab(int tab) {
    m_syncingTab = true;
    for (int t : {PcList::tabInner, PcList::tabAttached}) m_tabs->setTabVisible(t, m_list.tabVisible(t));
    m_tabs->setCurrentIndex(tab);
    m_syncingTab = false;
    snapshotGrid(tab)->setFocus();
    refreshCommands();
}

void PcListWindow::refreshCommands() {
    m_add->setEnabled(m_list.canAdd());
    // The four commands on the current row share one rule: the list tab must be shown and hold
    // rows.
    for (QAction* a : {m_location, m_composition, m_writeOff, m_delete}) a->setEnabled(m_list.canUseCurrent());
    m_filter->setEnabled(m_list.canFilter());
    m_printMenu->setEnabled(m_list.canUseCurrent());
    sortBox()->setEnabled(m_list.canSearchAndSort());
    searchDisplay()->setEnabled(m_list.canSearchAndSort());
    const QList<QAction*> modes = m_filterModes->actions();
    const QList<int> offered = m_list.filterModes();
    // A mode action is visible only when the presenter offers that mode and checked only when it
    // is the mode in use; e.g. with modes {0, 1, 2, 3}, the items for 4 to 7 are hidden.
    for (int i = 0; i < modes.size(); ++i) {
        modes[i]->setVisible(offered.contains(i));
        modes[i]->setChecked(i == m_list.filterMode());
    }
}

void PcListWindow::refreshParts() {
    const PcList::Parts parts = m_list.currentParts();
    const QStringList texts = {parts.processor, parts.board, parts.memory, parts.video, parts.monitor};
    // value(i) returns an empty string for any index past the five parts.
    for (int i = 0; i < m_parts.size(); ++i) m_parts[i]->setText(texts.value(i));
}

// mode -1, the default, opens the list unfiltered; any other mode goes through openFiltered.
void PcListWindow::prepare(int rights, int mode) {
    if (mode < 0)
        m_list.open(rights);
    else
        m_list.openFiltered(rights, mode);
    syncTab(m_list.tab());
    refreshState();
    refreshParts();
}

void PcListWindow::OpenList(int rights) {
    prepare(rights);
    // exec blocks until the dialog closes; hide then closes the list and rolls back its
    // transaction.
    exec();
    m_list.hide();
}

void PcListWindow::OpenFiltered(int rights, int mode) {
    prepare(rights, mode);
    exec();
    m_list.hide();
}

// While the list is not finished, Escape and the close box run the presenter's exit; only a
// finished list lets the dialog close.
void PcListWindow::reject() {
    if (!m_list.isFinished())
        m_list.exit();
    else
        QDialog::reject();
}

bool PcListWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && watched == sortBox()) {
        QPalette palette = m_sortLabel->palette();
        palette.setColor(QPalette::WindowText,
                         event->type() == QEvent::FocusIn ? QColor(Qt::darkBlue) : QColor(Qt::black));
        m_sortLabel->setPalette(palette);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is stripped, so the keypad arrows and keypad Enter compare equal to
        // their plain keys.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool snapshotGridWatched = watched == m_inner || watched == m_attached;
        if (mods == Qt::NoModifier) {
            // Left and Right switch tabs from every watched widget, the sort box included.
            if (key->key() == Qt::Key_Left) {
                m_list.tabLeft();
                return true;
            }
            if (key->key() == Qt::Key_Right) {
                m_list.tabRight();
                return true;
            }
            if (isEnter(key->key()) && watched == grid()) {
                m_list.editComposition();
                return true;
            }
            if (isEnter(key->key()) && snapshotGridWatched) {
                m_list.openComponent();
                return true;
            }
        }
        // In the snapshot grids and on the tab bar, every other key gets the widget's own
        // handling.
        if (snapshotGridWatched || watched == m_tabs->tabBar()) return false;
        // The sort box only drops down: a typed character searches the list
        // and never picks an item of the box.
        const QString text = key->text();
        // A printable character without Ctrl or Alt is handed to the base filter so that it
        // searches the list; the event is then consumed whatever the base returns, so the box
        // never jumps to an item.
        if (watched == sortBox() && text.size() == 1 && text[0].isPrint() &&
            !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            core::ListWindow::eventFilter(watched, event);
            return true;
        }
    }
    return core::ListWindow::eventFilter(watched, event);
}

namespace {

// The one PC list of the run and its window; the window goes first.
struct KeptPcList {
    // The QPointer turns null if the window is deleted elsewhere; the next open then builds a
    // fresh list and window.
    std::unique_ptr<PcList> list;
    QPointer<PcListWindow> window;
    // The window holds a reference to the list, so it is deleted here in the body, before the list
    // member is destroyed.
    ~KeptPcList() { delete window.data(); }
};

} // namespace

std::function<int(int rights)> pcListOpener(app::Services& services, std::function<QWidget*()> parent) {
    // Only the open half is kept; each call makes its own kept list and window.
    return pcListOpeners(services, std::move(parent)).open;
}

PcListOpeners pcListOpeners(app::Services& services, std::function<QWidget*()> parent) {
    // Both returned openers share one KeptPcList, which is freed when the last copy of either
    // opener is destroyed.
    auto kept = std::make_shared<KeptPcList>();
    // services is captured by reference and must outlive the openers; parent() is asked only when
    // a window is created.
    const auto window = [&services, parent = std::move(parent), kept] {
        if (!kept->window) {
            kept->list = std::make_unique<PcList>(services);
            kept->window = new PcListWindow(*kept->list, parent ? parent() : nullptr);
        }
        return kept->window.data();
    };
    return {[window](int rights) {
                window()->OpenList(rights);
                return 0;
            },
            [window](int rights, int mode) { window()->OpenFiltered(rights, mode); }};
}

} // namespace pcreg
