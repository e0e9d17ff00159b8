#include "BookListWindow.h"

#include "BookEdit.h"
#include "BookEditWindow.h"
#include "app/ToolBarIcons.h"
#include "BookList.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace refbooks {

namespace {

// Etched line between the bands, as the classic forms had.
QFrame* line(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

} // namespace

BookListWindow::BookListWindow(BookList& list, QWidget* parent) : QDialog(parent), m_list(list) {
    const Book& book = list.book();
    setObjectName(book.windowName);
    setWindowTitle(book.caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);

    buildActions();
    buildLayout();

    connect(&list, &BookList::currentChanged, this, &BookListWindow::syncCurrent);
    connect(&list, &BookList::stateChanged, this, &BookListWindow::refreshState);
    connect(&list, &BookList::finished, this, [this](int result) { done(result); });
    list.setEditorRunner([this](BookEdit& editor) {
        BookEditWindow window(editor, this);
        return window.exec();
    });
    refreshState();
}

BookListWindow::~BookListWindow() = default;

void BookListWindow::buildActions() {
    auto make = [this](const QString& text, app::ToolBarIcon icon, const QList<QKeySequence>& keys,
                       void (BookList::*command)()) {
        auto* action = new QAction(app::toolBarIcon(icon), text, this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, &m_list, command);
        QDialog::addAction(action); // keys work while the button is hidden
        return action;
    };
    m_add = make(u"Д&обавить"_s, app::ToolBarIcon::Add, {QKeySequence(Qt::Key_Insert)}, &BookList::addNew);
    m_change =
        make(u"Изменить"_s, app::ToolBarIcon::Change,
             {QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)},
             &BookList::change);
    m_delete =
        make(u"Удалить"_s, app::ToolBarIcon::Delete, {QKeySequence(Qt::Key_Delete)}, &BookList::remove);
    // Enter is read by the grid itself (it chooses in browse mode as well).
    m_select = make(u"Выбрать"_s, app::ToolBarIcon::Select, {}, &BookList::select);
    m_select->setIconText(u"Выбрать  "_s);
    m_exit = make(u"Выход"_s, app::ToolBarIcon::Exit, {QKeySequence(Qt::Key_Escape)}, &BookList::exit);
}

void BookListWindow::buildLayout() {
    auto* menuBar = new QMenuBar(this);
    QMenu* edit = menuBar->addMenu(u"&Правка"_s);
    edit->addAction(m_add);
    edit->addAction(m_change);
    edit->addAction(m_delete);
    edit->addSeparator();
    edit->addAction(m_exit);

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setMovable(false);
    m_toolBar->addAction(m_add);
    m_toolBar->addAction(m_change);
    m_toolBar->addAction(m_delete);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_select);
    m_toolBar->addAction(m_exit);
    for (QAction* a : m_toolBar->actions())
        if (QWidget* button = m_toolBar->widgetForAction(a)) button->setMinimumWidth(64);

    auto* band = new QToolBar(this);
    band->setMovable(false);
    m_sortBox = new QComboBox(band);
    m_sortBox->setToolTip(u"Выбрать вид сортировки"_s);
    m_sortBox->addItems(m_list.sortItems());
    int longest = 0;
    for (const QString& item : m_list.sortItems()) longest = std::max(longest, int(item.size()));
    m_sortBox->setMinimumContentsLength(longest + 1);
    m_sortBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_sortBox->setFocusPolicy(Qt::ClickFocus);
    connect(m_sortBox, &QComboBox::activated, this, [this](int index) {
        m_list.setSortOrder(index);
        m_grid->setFocus();
    });
    QAction* sortAction = band->addWidget(m_sortBox);
    sortAction->setVisible(m_list.hasSortChoice());
    if (m_list.hasSortChoice()) band->addSeparator();
    auto* searchLabel = new QLabel(u" Поиск: "_s, band);
    band->addWidget(searchLabel);
    m_searchField = new QLineEdit(band);
    m_searchField->setReadOnly(true);
    m_searchField->setFocusPolicy(Qt::NoFocus);
    m_searchField->setMaximumWidth(220);
    band->addWidget(m_searchField);

    m_model = m_list.model();
    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->horizontalHeader()->setHighlightSections(false);
    const int charWidth = fontMetrics().averageCharWidth();
    const QFontMetrics header(m_grid->horizontalHeader()->font());
    int width = 0;
    for (int i = 0; i < m_list.book().columns.size(); ++i) {
        const GridColumn& c = m_list.book().columns[i];
        const int w = std::max(c.width * charWidth, header.horizontalAdvance(c.title)) + 16;
        m_grid->setColumnWidth(i, w);
        width += w;
    }
    m_grid->installEventFilter(this);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_syncing) m_list.setCurrentRow(current.isValid() ? current.row() : -1);
            });
    connect(m_grid, &QTableView::doubleClicked, &m_list, &BookList::activate);

    auto* statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    m_status = new QLabel(statusBar);
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_status->setMinimumWidth(180);
    statusBar->addWidget(m_status);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(m_toolBar);
    layout->addWidget(line(this));
    layout->addWidget(band);
    layout->addWidget(line(this));
    layout->addWidget(m_grid, 1);
    layout->addWidget(statusBar);

    resize(std::clamp(width + 40, 520, 900), 440);
}

void BookListWindow::open(bool selectionMode) {
    m_list.open(selectionMode);
    m_select->setVisible(m_list.selectionMode());
    m_grid->setFocus();
}

void BookListWindow::syncCurrent(int row) {
    m_syncing = true;
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex index = m_model->index(row, 0);
        m_grid->setCurrentIndex(index);
        m_grid->scrollTo(index);
    } else {
        m_grid->setCurrentIndex({});
    }
    m_syncing = false;
    refreshState();
}

void BookListWindow::refreshState() {
    m_status->setText(m_list.statusText());
    m_searchField->setText(m_list.searchText());
    if (m_list.hasSortChoice()) m_sortBox->setCurrentIndex(m_list.sortOrder());
}

bool BookListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_grid || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (mods == Qt::ShiftModifier)
            m_list.change();
        else if (mods == Qt::NoModifier)
            m_list.select();
        return true;
    }
    if (key->key() == Qt::Key_Backspace) {
        m_list.backspace();
        return true;
    }
    const QString text = key->text();
    if (!text.isEmpty() && text[0].isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        // Swallowed even when it does not search: the grid's own type-ahead
        // would move the row behind the search text's back.
        m_list.typeKey(text[0]);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void BookListWindow::reject() {
    m_list.exit();
}

} // namespace refbooks
