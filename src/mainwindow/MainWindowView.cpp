/*
 * Builds the Qt main window around the MainWindow presenter. The menus and drop-downs are made
 * from the MainMenu rows, and each action passes its command and kind to runCommand. runCommand
 * handles help, the about box and report settings itself and hands every other command to the
 * presenter, after which refresh() copies the login line, date and menu rights into the widgets
 * and redraws the overview. The first login waits until the window is on screen, and the overview
 * is read again when the window is reactivated after losing focus.
 */
#include "MainWindowView.h"

#include "AboutBox.h"
#include "EntryPoints.h"
#include "HelpWindow.h"
#include "Installation.h"
#include "OverviewPanel.h"
#include "ToolIcons.h"
#include "WidgetWindows.h"
#include "app/Services.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "reporting/ReportSettingsWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace mainwindow {

namespace {

// The banner over the overview: the program's name, the subsystem and the
// organisation on a blue band, with a faint monitor drawn on the right.
class Banner final : public QWidget {
public:
    explicit Banner(QWidget* parent) : QWidget(parent) {
        setMinimumWidth(560);
        // At least 84 pixels high, or five text lines: with a line spacing of 20 the band is 100
        // high.
        setFixedHeight(qMax(84, QFontMetrics(font()).lineSpacing() * 5));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(rect().topLeft(), rect().bottomRight());
        sky.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
        sky.setColorAt(1, QColor(0x5b, 0x8f, 0xc9));
        p.fillRect(rect(), sky);

        // A faint monitor outline on the right, drawn rather than shipped.
        const int h = height() * 7 / 10;
        // With a height of 100, h is 70: the screen outline is 93 wide and 52 high, placed 32
        // pixels from the right edge and 10 from the top, and its stand is 11 long with a foot
        // reaching 17 to each side.
        const QRect screen(width() - h * 4 / 3 - 32, height() / 10, h * 4 / 3, h * 3 / 4);
        p.setPen(QPen(QColor(255, 255, 255, 60), 4));
        p.setBrush(QColor(255, 255, 255, 20));
        p.drawRoundedRect(screen, 6, 6);
        p.drawLine(screen.center().x(), screen.bottom(), screen.center().x(), screen.bottom() + h / 6);
        p.drawLine(screen.center().x() - h / 4, screen.bottom() + h / 6, screen.center().x() + h / 4,
                   screen.bottom() + h / 6);

        const int left = 24;
        QFont title = font();
        title.setPointSizeF(title.pointSizeF() * 1.8);
        title.setBold(true);
        const QFontMetrics titleMetrics(title);
        QFont sub = font();
        sub.setPointSizeF(sub.pointSizeF() * 1.05);
        const QFontMetrics subMetrics(sub);
        const QString organisation = organisationName();
        // Without an organisation name only two lines are drawn, so the block is centred on two
        // lines instead of three.
        const int lines = organisation.isEmpty() ? 1 : 2;
        // The block of text in the middle of the band.
        const int block = titleMetrics.height() + lines * subMetrics.lineSpacing();
        int y = (height() - block) / 2 + titleMetrics.ascent();
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(left, y, app::ApplicationTitle());
        p.setFont(sub);
        p.setPen(QColor(0xe6, 0xee, 0xf8));
        // The next baseline sits below the title's descent plus the smaller font's ascent, with a
        // gap of two pixels.
        y += titleMetrics.descent() + subMetrics.ascent() + 2;
        p.drawText(left, y, subsystemName());
        if (!organisation.isEmpty()) p.drawText(left, y + subMetrics.lineSpacing(), organisation);
    }
};

} // namespace

MainWindowView::MainWindowView(app::Services& services, EntryPoints& windows, QWidget* parent)
    : QMainWindow(parent), m_presenter(services, windows) {
    setObjectName(u"fmMain"_s);
    setWindowTitle(app::ApplicationTitle());
    // Everything refresh() touches is built first: the menu actions it enables and, in
    // buildCentre, the labels and the overview panel.
    buildMenus();
    buildToolBar();
    setCentralWidget(buildCentre());
    statusBar(); // shows the hints of menus and buttons
    refresh();
}

MainWindowView::~MainWindowView() = default;

QAction* MainWindowView::addItem(QMenu* menu, const MenuItem& item) {
    switch (item.type) {
    case MenuItem::Type::Separator: return menu->addSeparator();
    case MenuItem::Type::Heading: {
        QAction* heading = menu->addAction(item.caption);
        heading->setEnabled(false);
        return heading;
    }
    case MenuItem::Type::Submenu: {
        QMenu* sub = buildMenu(item.caption, item.items, menu);
        QAction* action = menu->addMenu(sub);
        action->setStatusTip(item.hint);
        action->setToolTip(item.hint);
        return action;
    }
    case MenuItem::Type::Command: break;
    }
    QAction* action = menu->addAction(item.caption);
    action->setStatusTip(item.hint);
    // The status tip is always set, but the tool tip only when there is a hint, so items without a
    // hint keep their default tool tip.
    if (!item.hint.isEmpty()) action->setToolTip(item.hint);
    const Command command = item.command;
    const int code = item.code;
    if (command == Command::RefreshOverview) {
        action->setShortcut(QKeySequence(Qt::Key_F5));
        action->setShortcutContext(Qt::WindowShortcut);
        // Also the window's own: F5 works wherever the focus is.
        addAction(action);
        m_refreshOverview = action;
    }
    // The command and kind are copied into the lambda because item belongs to a list that is
    // discarded once the menus are built.
    connect(action, &QAction::triggered, this, [this, command, code] { runCommand(command, code); });
    return action;
}

QMenu* MainWindowView::buildMenu(const QString& title, const QList<MenuItem>& items, QWidget* parent) {
    auto* menu = new QMenu(title, parent);
    menu->setToolTipsVisible(true);
    for (const MenuItem& item : items) {
        QAction* action = addItem(menu, item);
        // Any submenu row is taken as the administrator menu; among the mainMenu rows, the
        // administrator item is the only one.
        if (item.type == MenuItem::Type::Submenu) m_admin = action->menu();
        if (item.command == Command::ChangePassword) m_changePassword = action;
    }
    return menu;
}

void MainWindowView::buildMenus() {
    for (const Menu& menu : mainMenu()) {
        // A menu without rows, such as "&Выход", becomes a bare menu-bar action.
        if (menu.items.isEmpty()) {
            const Command command = menu.command;
            QAction* action = menuBar()->addAction(menu.caption);
            connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
            continue;
        }
        menuBar()->addMenu(buildMenu(menu.caption, menu.items, this));
    }
}

void MainWindowView::buildToolBar() {
    // Built before the buttons because dropDown() returns these members.
    m_components = buildMenu(QString(), componentsDropDown(), this);
    m_network = buildMenu(QString(), networkDropDown(), this);
    m_books = buildMenu(QString(), booksDropDown(), this);

    QToolBar* bar = addToolBar(u"Панель"_s);
    bar->setObjectName(u"ToolBar"_s);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(32, 32));
    // The tool bar cannot be hidden through its toggle action, and with the context menu turned
    // off there is no right-click menu offering that either.
    bar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    for (const ToolButton& button : toolBar()) {
        QAction* action = bar->addAction(toolIcon(button.command), button.caption);
        action->setToolTip(button.hint);
        action->setStatusTip(button.hint);
        // A drop-down button only opens its menu: InstantPopup shows the menu on the first click,
        // and no triggered handler is connected to it.
        if (QMenu* menu = dropDown(button.command)) {
            action->setMenu(menu);
            if (auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                tool->setPopupMode(QToolButton::InstantPopup);
            continue;
        }
        const Command command = button.command;
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    }
    // Room for the drop-down arrow beside the caption, and buttons of one size.
    for (QToolButton* tool : bar->findChildren<QToolButton*>())
        tool->setMinimumWidth(qMax(112, tool->sizeHint().width() + 24));
}

QWidget* MainWindowView::buildCentre() {
    auto* centre = new QWidget(this);
    auto* banner = new Banner(centre);

    auto* info = new QFrame(centre);
    info->setFrameShape(QFrame::StyledPanel);
    info->setFrameShadow(QFrame::Sunken);
    auto* caption = new QLabel(currentInfoCaption(), info);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    m_login = new QLabel(info);
    m_login->setObjectName(u"LabelUsName"_s);
    m_date = new QLabel(info);
    m_date->setObjectName(u"LabelData"_s);
    m_date->setFont(bold);
    auto* infoLayout = new QHBoxLayout(info);
    infoLayout->setContentsMargins(10, 6, 10, 6);
    infoLayout->addWidget(caption);
    // The login label takes the spare width and pushes the date to the right edge.
    infoLayout->addWidget(m_login, 1);
    infoLayout->addWidget(m_date);

    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    m_overview = new OverviewPanel(m_presenter.overview(), centre);
    // The presenter opens the chosen list and reads the overview again; refresh() then redraws the
    // panel.
    connect(m_overview, &OverviewPanel::linkChosen, this, [this](const OverviewLink& link) {
        m_presenter.openFromOverview(link);
        refresh();
    });

    layout->addWidget(banner);
    layout->addWidget(m_overview, 1);
    layout->addWidget(info);
    return centre;
}

// Returns null for any other command, which makes buildToolBar connect the button to runCommand
// instead.
QMenu* MainWindowView::dropDown(Command command) const {
    switch (command) {
    case Command::ComponentsMenu: return m_components;
    case Command::NetworkMenu: return m_network;
    case Command::BooksMenu: return m_books;
    default: return nullptr;
    }
}

void MainWindowView::refresh() {
    m_login->setText(m_presenter.loginLine());
    m_date->setText(m_presenter.dateText());
    // m_admin and m_changePassword stay null when no menu row is a submenu or a ChangePassword
    // command.
    if (m_admin) m_admin->menuAction()->setEnabled(m_presenter.administratorEnabled());
    if (m_changePassword) m_changePassword->setEnabled(m_presenter.changePasswordEnabled());
    // The presenter has just read the overview (after a command).
    m_overview->redraw();
    // The overview now on show is current, so a later reactivation does not need to read it again.
    m_overviewStale = false;
}

void MainWindowView::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    // Back from another window (a list closed, another program left): the
    // register may have changed meanwhile.
    if (!isActiveWindow()) {
        // Losing activation only marks the overview as stale; it is read again when the window
        // becomes active.
        m_overviewStale = true;
        return;
    }
    // Reads the overview only if activation was lost since the last refresh() and the first show
    // has already happened.
    if (!m_overviewStale || !m_shown) return;
    m_overviewStale = false;
    m_presenter.refreshOverview();
    m_overview->redraw();
}

void MainWindowView::runCommand(Command command, int code) {
    switch (command) {
    // Help, the about box and report settings are windows of the view itself: they return without
    // calling the presenter or refresh().
    case Command::Help: HelpWindow::showContents(this); return;
    case Command::About: {
        AboutBox box(this);
        box.exec();
        return;
    }
    case Command::ReportSettings: reporting::runReportSettingsWindow(m_presenter.services(), this); return;
    default: break;
    }
    // A login or a new password can change the rights and the login line, so refresh() follows
    // every presenter command.
    const Next next = m_presenter.run(command, code);
    refresh();
    if (next == Next::EndProgram) endProgram();
}

void MainWindowView::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shown) return;
    // Set before the deferred call so that a later show event does not queue a second login.
    m_shown = true;
    // Once the window is on the screen, so that the login appears over it.
    QTimer::singleShot(0, this, &MainWindowView::onFirstShow);
}

void MainWindowView::onFirstShow() {
    // EndProgram means the first login was cancelled; refresh() runs either way, and firstShowDone
    // is emitted even then.
    const Next next = m_presenter.firstShow();
    refresh();
    if (next == Next::EndProgram) endProgram();
    emit firstShowDone();
}

void MainWindowView::endProgram() {
    // The program disconnects once its event loop has ended.
    QApplication::closeAllWindows();
    close();
    QCoreApplication::quit();
}

std::unique_ptr<QMainWindow> createMainWindow(app::Services& services, const app::Settings& settings) {
    // Shared so the view can hold the entry points while the destroyed lambda keeps only a raw
    // pointer.
    auto windows = std::make_shared<WidgetWindows>(services, users::BuiltinAccount::fromSettings(settings));
    auto view = std::make_unique<MainWindowView>(services, *windows);
    windows->setParentWindow(view.get());
    services.windows = windows.get();
    // The entry points go with the window; so does the services' pointer to them.
    QObject::connect(view.get(), &QObject::destroyed, [&services, raw = windows.get()] {
        // Cleared only if the pointer still refers to these entry points, so a newer set is left
        // in place.
        if (services.windows == raw) services.windows = nullptr;
    });
    // Moved last, after the lambda has taken the raw pointer, because the move leaves windows
    // empty.
    view->adopt(std::move(windows));
    // Wide enough for the whole menu bar, the login line and the overview
    // from the start.
    view->resize(view->sizeHint().expandedTo(QSize(1000, 720)));
    return view;
}

} // namespace mainwindow
