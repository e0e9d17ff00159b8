/*
 * Builds the dialog every editor uses around an EditPresenter. One action per entry of kBand is
 * created, skipping commands the presenter lacks, and each runs presenter.run. The presenter's
 * changed signal calls refresh, and finished calls done, which ends the dialog with the
 * presenter's result. Esc reaches the presenter through reject and the close box through
 * closeEvent, so every way out passes through Exit or Cancel. Two free helpers put a
 * reference-book button beside a field.
 */
#include "EditWindow.h"

#include "app/ToolBarIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace core {

namespace {

// The band of every editor. Esc needs no shortcut of its own: it reaches
// reject(), which cancels while editing and exits otherwise.
struct BandCommand {
    EditCommand command;
    QString caption;
    app::ToolBarIcon picture;
    QKeySequence key;
    bool inEditMenu; // else an item of its own on the menu bar
};

// The order of this table is the band's order, and m_commands is indexed by int(command), which
// the four enumerators fill.
const BandCommand kBand[] = {
    {EditCommand::Save, u"Сохранить"_s, app::ToolBarIcon::Save, QKeySequence(Qt::CTRL | Qt::Key_S), true},
    {EditCommand::Cancel, u"Отменить"_s, app::ToolBarIcon::Cancel, {}, true},
    {EditCommand::Create, u"Создать"_s, app::ToolBarIcon::Create, QKeySequence(Qt::CTRL | Qt::Key_N), true},
    {EditCommand::Exit, u"Выход"_s, app::ToolBarIcon::Exit, {}, false},
};

} // namespace

EditWindow::EditWindow(EditPresenter& presenter, const QString& objectName, QWidget* parent)
    : QDialog(parent), m_presenter(presenter) {
    setObjectName(objectName);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_menu = new QMenuBar(this);
    QMenu* editMenu = m_menu->addMenu(u"&Правка"_s);
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setMovable(false);
    for (const BandCommand& c : kBand) {
        if (!presenter.hasCommand(c.command)) continue;
        auto* action = new QAction(app::toolBarIcon(c.picture), c.caption, this);
        if (!c.key.isEmpty()) action->setShortcut(c.key);
        const EditCommand command = c.command;
        connect(action, &QAction::triggered, this, [this, command] { m_presenter.run(command); });
        // Adding the action to the dialog makes its shortcut work wherever the focus is inside the
        // window.
        QWidget::addAction(action);
        // Commands the editor lacks stay nullptr, which command() and refresh rely on.
        m_commands[int(c.command)] = action;
        if (c.inEditMenu)
            editMenu->addAction(action);
        else
            app::addMenuBarCommand(m_menu, action);
        // The separator goes before Create, setting it apart from Save and Cancel on the tool bar.
        if (c.command == EditCommand::Create) m_toolBar->addSeparator();
        m_toolBar->addAction(action);
        if (QWidget* button = m_toolBar->widgetForAction(action)) button->setMinimumWidth(64);
    }

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setMenuBar(m_menu);
    layout->addWidget(m_toolBar);
    layout->addWidget(line);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(10, 6, 10, 0);
    layout->addLayout(m_body);
    layout->addStretch(1);

    connect(&presenter, &EditPresenter::changed, this, [this] { refresh(); });
    // done hides the dialog and ends exec with the presenter's result.
    connect(&presenter, &EditPresenter::finished, this, [this](int result) { done(result); });
}

EditWindow::~EditWindow() = default;

QAction* EditWindow::command(EditCommand which) const {
    return m_commands[int(which)];
}

void EditWindow::refresh() {
    setWindowTitle(m_presenter.caption());
    for (const BandCommand& c : kBand)
        if (QAction* action = command(c.command)) action->setEnabled(m_presenter.isEnabled(c.command));
}

void EditWindow::reject() {
    // QDialog calls reject on Esc, and the presenter decides between Cancel and Exit.
    m_presenter.escape();
}

// The close box, Alt+F4 and the like leave through Exit, with its question,
// so nothing typed is dropped without a word.
void EditWindow::closeEvent(QCloseEvent* event) {
    // A finished presenter closes at once. Otherwise requestClose runs Exit, which may ask a
    // question, and ignoring the event keeps the window open.
    if (m_presenter.isFinished() || m_presenter.requestClose())
        event->accept();
    else
        event->ignore();
}

QToolButton* bookButton(const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(u"…"_s);
    button->setIcon(app::toolBarIcon(app::ToolBarIcon::ChooseFromBook));
    button->setToolTip(hint);
    // With no focus, Tab moves between fields and skips the button.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QHBoxLayout* withBookButton(QWidget* field, QToolButton* button) {
    // The layout has no parent, so the caller adds it to its own layout. The field stretches and
    // the button keeps its size.
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(field, 1);
    row->addWidget(button);
    return row;
}

} // namespace core
