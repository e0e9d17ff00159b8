/*
 * Provides the dialog every list shares: a menu bar, a toolbar of commands, a band with the sort
 * box and the search display, the grid on the presenter's model, and a status bar. The derived
 * window makes its actions through command and then calls build once. On the first show, the CSV
 * and label items move into a print menu if one exists. The presenter's signals drive the grid's
 * current row, the status text, the wait cursor and closing the dialog. An event filter on the
 * grid and the sort box sends typed keys to commands and to the search.
 */
#include "ListWindow.h"

#include "ImportPreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QFileDialog>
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

namespace core {

namespace {

// Etched line between the bands, as the classic forms had.
QFrame* line(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

} // namespace

ListWindow::ListWindow(ListPresenter& list, QWidget* parent) : QDialog(parent), m_list(list) {
    // Drops the title-bar help button and gives the dialog a size grip.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);

    m_menu = new QMenuBar(this);
    m_tools = new QToolBar(this);
    m_tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_tools->setIconSize(QSize(24, 24));
    m_tools->setMovable(false);

    m_sortBox = new QComboBox(this);
    m_sortBox->addItems(list.sortItems());
    m_sortBox->setToolTip(u"Выбрать вид сортировки"_s);
    m_sortBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The sort box takes focus only by a click, so Tab and typing stay with the grid; it is hidden
    // for lists without orders.
    m_sortBox->setFocusPolicy(Qt::ClickFocus);
    m_sortBox->setVisible(list.hasSortChoice());
    m_searchDisplay = new QLineEdit(this);
    m_searchDisplay->setReadOnly(true);
    // The search display is never focused or edited; it only mirrors the presenter's search text.
    m_searchDisplay->setFocusPolicy(Qt::NoFocus);
    m_searchDisplay->setMaximumWidth(260);

    m_grid = new ListGrid(this);
    m_grid->setModel(list.model());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A list that prints labels lets Ctrl and Shift choose the rows to label.
    m_grid->setSelectionMode(list.hasLabels() ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
    // Cells are never edited in place, and Tab leaves the grid instead of moving from cell to
    // cell.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    // Each row is the font height plus 6 pixels, with the row numbers hidden.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // Header clicks do nothing; the order is chosen only through the sort box.
    m_grid->horizontalHeader()->setSectionsClickable(false);

    m_status = new QLabel(this);
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_status->setMinimumWidth(180);

    connect(m_sortBox, &QComboBox::activated, this, [this](int index) {
        // After a choice, focus goes back to the grid so typing searches at once.
        m_list.setSortOrder(index);
        m_grid->setFocus();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // While syncCurrent moves the grid itself, m_syncing is set, so that move is not
                // sent back to the presenter. An invalid index sends -1.
                if (!m_syncing) m_list.setCurrentRow(current.isValid() ? current.row() : -1);
            });
    connect(list.model(), &QAbstractItemModel::modelReset, this, [this] {
        // On every reset the columns are fitted (this acts once, on the first reset with rows),
        // and the grid moves to the presenter's current row.
        fitColumns();
        syncCurrent(m_list.currentRow());
    });
    connect(&list, &ListPresenter::currentChanged, this, &ListWindow::syncCurrent);
    connect(&list, &ListPresenter::stateChanged, this, &ListWindow::refreshState);
    connect(&list, &ListPresenter::focusGrid, m_grid, [this] { m_grid->setFocus(); });
    connect(&list, &ListPresenter::busy, this, [](bool on) {
        // Override cursors stack, so each busy(true) is undone by one busy(false).
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    // A finish in the presenter closes the dialog, and its result becomes the value exec returns.
    connect(&list, &ListPresenter::finished, this, [this](int result) { done(result); });

    // The window sees typed keys before its controls; they go on to them.
    m_grid->installEventFilter(this);
    m_sortBox->installEventFilter(this);
}

ListWindow::~ListWindow() = default;

QAction* ListWindow::command(const QString& text, app::ToolBarIcon icon, const QList<QKeySequence>& keys,
                             std::function<void()> run) {
    // The run function is also kept in m_commands, so the event filter can call it by its key when
    // the shortcut did not fire.
    auto* a = new QAction(app::toolBarIcon(icon), text, this);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [run] { run(); });
    m_commands.insert(a, std::move(run));
    addAction(a); // keys work while the button is hidden
    return a;
}

void ListWindow::build(const QList<QList<QAction*>>& toolGroups, const QList<QAction*>& editMenu,
                       const QList<QAction*>& menuBarCommands, int stretchColumn) {
    // A negative stretch column makes the last section stretch instead.
    m_stretchColumn = stretchColumn;
    QMenu* edit = m_menu->addMenu(u"&Правка"_s);
    for (QAction* a : editMenu) {
        if (a)
            edit->addAction(a);
        else
            edit->addSeparator();
    }
    m_editMenu = edit;
    // The separator and the export item are kept so placeCsvExport can move them later.
    m_csvSeparator = edit->addSeparator();
    m_csvExport = edit->addAction(u"Экспорт в CSV..."_s);
    connect(m_csvExport, &QAction::triggered, this, [this] { m_list.exportCsv(windowTitle()); });
    // Import appears only for lists that give a target. chooseImportFile is read when the action
    // fires, so it can be replaced after build.
    if (m_list.importTarget()) {
        m_csvImport = edit->addAction(u"Импорт из CSV..."_s);
        connect(m_csvImport, &QAction::triggered, this, [this] {
            const QString file = chooseImportFile ? chooseImportFile() : QString();
            if (!file.isEmpty()) m_list.importCsv(file);
        });
        chooseImportFile = [this] {
            return QFileDialog::getOpenFileName(this, u"Импорт из CSV"_s, QString(),
                                                u"Файлы CSV (*.csv *.txt);;Все файлы (*)"_s);
        };
        m_list.setImportPreview([this](const ImportTarget& target, const ImportPlan& plan) {
            return ImportPreviewWindow::run(target, plan, windowTitle(), this);
        });
    }
    if (m_list.hasLabels()) {
        m_labels = edit->addAction(u"Печать этикеток"_s);
        m_labels->setObjectName(u"printLabels"_s);
        connect(m_labels, &QAction::triggered, this, [this] { m_list.printLabels(windowTitle(), selectedRows()); });
    }
    for (QAction* a : menuBarCommands) app::addMenuBarCommand(m_menu, a);

    for (int i = 0; i < toolGroups.size(); ++i) {
        if (i > 0) m_tools->addSeparator();
        m_tools->addActions(toolGroups[i]);
    }
    // Each toolbar button is at least 64 pixels wide, so short captions line up.
    for (QAction* a : m_tools->actions())
        if (QWidget* button = m_tools->widgetForAction(a)) button->setMinimumWidth(64);

    auto* band = new QHBoxLayout;
    band->setContentsMargins(6, 3, 6, 3);
    band->addWidget(m_sortBox);
    // The gap after the sort box is added only when the box is visible.
    if (m_list.hasSortChoice()) band->addSpacing(16);
    m_searchLabel = new QLabel(m_list.setup().searchLabel, this);
    band->addWidget(m_searchLabel);
    band->addWidget(m_searchDisplay, 1);
    band->addStretch();
    m_band = band;

    auto* statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    statusBar->addWidget(m_status);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menu);
    layout->addWidget(m_tools);
    layout->addWidget(line(this));
    layout->addLayout(band);
    layout->addWidget(line(this));
    layout->addWidget(m_grid, 1);
    layout->addWidget(statusBar);

    // Columns with a width of their own get it now; the others fit the first
    // rows the list shows.
    const int charWidth = fontMetrics().averageCharWidth();
    // The header font measures titles, since it may differ from the dialog's font used for the
    // character width.
    const QFontMetrics header(m_grid->horizontalHeader()->font());
    const QList<app::GridColumn>& columns = m_list.setup().columns;
    int width = 0;
    for (int i = 0; i < columns.size(); ++i) {
        // A column takes the larger of its width in average characters and its title, plus 16. For
        // example, width 10 at 7 pixels with a 50-pixel title gives max(70, 50) + 16 = 86. Columns
        // of width 0 still add their title width to the window's width.
        const int w = std::max(columns[i].width * charWidth, header.horizontalAdvance(columns[i].title)) + 16;
        if (columns[i].width > 0) m_grid->setColumnWidth(i, w);
        width += w;
    }
    if (stretchColumn < 0) m_grid->horizontalHeader()->setStretchLastSection(true);
    // The window is the columns' sum plus 60, held between 620 and 960; for example, columns
    // summing 400 give 620.
    resize(std::clamp(width + 60, 620, 960), 480);
    refreshState();
}

void ListWindow::fitColumns() {
    // Fitting happens once, on the first reset that brings rows, because widths fitted to contents
    // need data.
    if (m_columnsFitted || m_list.model()->rowCount() == 0) return;
    m_columnsFitted = true;
    const QList<app::GridColumn>& columns = m_list.setup().columns;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].width == 0) m_grid->resizeColumnToContents(i);
    if (m_stretchColumn >= 0 && m_stretchColumn < columns.size()) {
        // The spare width goes to the one column that can use it.
        int used = 0;
        for (int i = 0; i < columns.size(); ++i)
            if (i != m_stretchColumn) used += m_grid->columnWidth(i);
        // Spare is the viewport width the other columns leave over, and the stretch column only
        // grows. For example, a viewport of 800 with others at 500 gives 300, applied only if that
        // is wider than the column is now.
        const int spare = m_grid->viewport()->width() - used;
        if (spare > m_grid->columnWidth(m_stretchColumn)) m_grid->setColumnWidth(m_stretchColumn, spare);
    }
}

void ListWindow::syncCurrent(int row) {
    m_syncing = true;
    if (row >= 0 && row < m_list.model()->rowCount()) {
        const QModelIndex current = m_grid->currentIndex();
        // Keeps the grid's current column, so moving the row does not jump back to the first
        // column.
        const QModelIndex index = m_list.model()->index(row, current.isValid() ? current.column() : 0);
        m_grid->setCurrentIndex(index);
        m_grid->scrollTo(index);
    } else {
        // A row out of range, such as -1, clears the current index.
        m_grid->setCurrentIndex({});
    }
    m_syncing = false;
    scheduleStatus();
}

QList<int> ListWindow::selectedRows() const {
    QList<int> rows;
    // Fully selected rows come in no promised order; labels() sorts them.
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows()) rows.append(index.row());
    return rows;
}

void ListWindow::refreshState() {
    m_searchDisplay->setText(m_list.searchText());
    // The index is set only when it differs. A programmatic change does not emit activated, so no
    // order is applied again.
    if (m_list.hasSortChoice() && m_sortBox->currentIndex() != m_list.sortOrder())
        m_sortBox->setCurrentIndex(m_list.sortOrder());
    scheduleStatus();
}

// The status line follows once the screen is drawn: counting a long list
// must not hold up its first rows.
void ListWindow::scheduleStatus() {
    // Several requests before the event loop runs collapse into one status update.
    if (m_statusPending) return;
    m_statusPending = true;
    QTimer::singleShot(0, this, [this] {
        m_statusPending = false;
        m_status->setText(m_list.statusText());
    });
}

void ListWindow::showEvent(QShowEvent* event) {
    // Runs before the base showEvent, so the menus are final when first seen; m_csvPlaced makes
    // later shows do nothing.
    placeCsvExport();
    QDialog::showEvent(event);
}

// A window may add its "Печать" menu after build(); the export joins it there
// once the window is complete.
void ListWindow::placeCsvExport() {
    if (m_csvPlaced || !m_csvExport) return;
    m_csvPlaced = true;
    for (QAction* item : m_menu->actions()) {
        QMenu* print = item->menu();
        // The title is compared with its accelerator ampersand removed and trimmed, so a title
        // with a mnemonic still matches.
        if (!print || print->title().remove(u'&').trimmed() != u"Печать") continue;
        m_editMenu->removeAction(m_csvSeparator);
        m_editMenu->removeAction(m_csvExport);
        if (m_csvImport) m_editMenu->removeAction(m_csvImport);
        // A separator is added only when the print menu already has items.
        if (!print->actions().isEmpty()) print->addSeparator();
        print->addAction(m_csvExport);
        if (m_csvImport) print->addAction(m_csvImport);
        if (m_labels) {
            m_editMenu->removeAction(m_labels);
            print->addAction(m_labels);
        }
        return;
    }
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == m_grid || watched == m_sortBox)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is dropped, so a keypad key matches the same shortcut as its
        // main-keyboard key.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // A command key the window did not take as a shortcut (its button is
        // hidden, or the window is not the active one) still runs it.
        const QKeySequence pressed(QKeyCombination(mods, Qt::Key(key->key())));
        for (auto it = m_commands.cbegin(); it != m_commands.cend(); ++it) {
            if (!it.key()->shortcuts().contains(pressed)) continue;
            // The first command found whose shortcuts contain the key runs, and the key goes no
            // further.
            it.value()();
            return true;
        }
        if (key->key() == Qt::Key_Backspace) {
            // Backspace always goes to the search, never to the grid or the sort box.
            m_list.backspace();
            return true;
        }
        const QString text = key->text();
        // Only a single printable character without Ctrl or Alt is offered to the search; typeKey
        // decides whether it counts.
        if (text.size() == 1 && text[0].isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            m_list.typeKey(text[0]);
            // In the grid a typed character only searches: the grid's own
            // type-ahead would move the row behind the search text's back.
            if (watched == m_grid) return true;
        }
    }
    // Keys typed in the sort box, and anything not consumed, go on to the watched control.
    return QDialog::eventFilter(watched, event);
}

} // namespace core
