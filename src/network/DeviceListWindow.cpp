/*
 * Builds the modal window of a network module list on top of a DeviceList presenter; each tool-bar
 * command calls the matching presenter method. OpenList and OpenFiltered open the presenter's
 * rows, run the dialog and hide the list afterwards. reject sends Escape and the close box through
 * the presenter's exit until it reports finished. The run functions create a presenter and a
 * window on the stack for a single modal run.
 */
#include "DeviceListWindow.h"

#include "catalogue/ComponentEditWindow.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace network {

namespace {

// A housing with a module sliding out of it, drawn like the shared tool-bar
// pictures on a 32 x 32 grid.
QIcon disbandIcon() {
    QIcon icon;
    // Three sizes, scaled from the 32-unit grid: for example 48 / 32 = 1.5, so the housing's
    // 17-unit width becomes 25.5 pixels.
    for (int size : {24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        p.setPen(QPen(QColor(90, 90, 90), 1.2));
        p.setBrush(QColor(200, 205, 215));
        p.drawRoundedRect(QRectF(3, 6, 17, 22), 1.5, 1.5);
        p.setBrush(QColor(120, 130, 150));
        // Three slots at y 9, 15 and 21; the green module at (14, 21) overlaps the lowest slot and
        // sticks out past the housing's right edge at 20.
        for (int y = 9; y <= 21; y += 6) p.drawRect(QRectF(6, y, 11, 3.5));
        p.setBrush(QColor(70, 150, 90));
        p.drawRect(QRectF(14, 21, 10, 4));
        p.setPen(QPen(QColor(200, 60, 40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A shaft from 20 to 29 at y 13, then a chevron whose two arms meet at its tip (29, 13).
        QPainterPath arrow;
        arrow.moveTo(20, 13);
        arrow.lineTo(29, 13);
        arrow.moveTo(25.5, 9.5);
        arrow.lineTo(29, 13);
        arrow.lineTo(25.5, 16.5);
        // No brush, so the open path is not filled between the arms of the chevron.
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);
        // Painting ends before addPixmap, so the icon receives the finished image.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

DeviceListWindow::DeviceListWindow(DeviceList& list, QWidget* parent) : core::ListWindow(list, parent), m_list(list) {
    // The object name comes from the kind, so each module kind's window has its own name.
    setObjectName(list.kind().listClass);
    setWindowTitle(list.caption());
    using app::ToolBarIcon;
    // The lambdas hold the presenter by reference; the run functions below declare the list before
    // the window, so the list outlives it.
    m_new = command(u"Д&обавить"_s, ToolBarIcon::Add, {QKeySequence(Qt::Key_Insert)}, [&list] { list.addNew(); });
    m_change = command(u"&Изменить"_s, ToolBarIcon::Change,
                       {QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)},
                       [&list] { list.change(); });
    m_delete = command(u"Удалить"_s, ToolBarIcon::Delete, {QKeySequence(Qt::Key_Delete)}, [&list] { list.remove(); });
    // The Delete picture is replaced straight away by the drawn one.
    m_disband = command(u"Расформ."_s, ToolBarIcon::Delete, {}, [&list] { list.disband(); });
    m_disband->setIcon(disbandIcon());
    m_disband->setToolTip(u"Расформировать"_s);
    // The modules keep no history; F1 does nothing here.
    m_history = command(u"История"_s, ToolBarIcon::History, {QKeySequence(Qt::Key_F1)}, [] {});
    m_history->setEnabled(false);
    m_statistics =
        command(u"Статистика"_s, ToolBarIcon::Statistics, {QKeySequence(Qt::Key_F2)}, [&list] { list.statistics(); });
    m_print = command(u"Печать"_s, ToolBarIcon::Print, {QKeySequence(u"Ctrl+P"_s)}, [&list] { list.print(); });
    m_exit = command(u"Выход"_s, ToolBarIcon::Exit, {}, [&list] { list.exit(); });
    // The model column takes the spare width.
    build({{m_new, m_change, m_delete}, {m_disband}, {m_history, m_statistics}, {m_exit}},
          {m_new, m_change, m_delete, nullptr, m_disband}, {m_print, m_exit}, 1);
    // One group more than the component lists: wide enough for every button.
    resize(std::max(width(), tools()->sizeHint().width() + 16), height());

    // Each edit the presenter asks for runs in a modal ComponentEditWindow over this window, which
    // is destroyed when exec returns.
    list.setEditorRunner([this](catalogue::ComponentEdit& e) {
        catalogue::ComponentEditWindow editor(e, this);
        editor.exec();
    });
}

DeviceListWindow::~DeviceListWindow() = default;

void DeviceListWindow::prepare(int key) {
    m_list.open(key);
    refreshState();
}

int DeviceListWindow::OpenList(int key) {
    prepare(key);
    const int result = exec();
    // The rows are hidden once the dialog closes, whatever the result.
    m_list.hide();
    return result;
}

int DeviceListWindow::OpenFiltered(int filter, int state) {
    m_list.openFiltered(filter, state);
    // No filter box here: the caption tells which rows are shown.
    const int at = int(m_list.filterCodes().indexOf(m_list.filter()));
    if (m_list.filter() != catalogue::ComponentList::filterAll && at >= 0)
        setWindowTitle(m_list.caption() + u" — "_s + m_list.filterItems().at(at));
    refreshState();
    const int result = exec();
    m_list.hide();
    // The plain caption comes back, so a later run starts without the filter suffix.
    setWindowTitle(m_list.caption());
    return result;
}

void DeviceListWindow::reject() {
    // While the presenter is not finished, closing goes through its exit; only after that does the
    // ordinary dialog reject close the window.
    if (!m_list.isFinished())
        m_list.exit();
    else
        QDialog::reject();
}

app::TSelect runDeviceList(app::Services& services, int key, bool selectionMode, int componentKind) {
    Q_UNUSED(selectionMode)
    const catalogue::ComponentKind* kind = deviceKind(componentKind);
    // Without a device kind, a database or dialogs, nothing is shown and the empty TSelect comes
    // back.
    if (!kind || !services.database || !services.dialogs) return {};
    DeviceList list(services, *kind);
    // The parent is whichever window is active at the call, which may be none.
    DeviceListWindow window(list, QApplication::activeWindow());
    window.OpenList(key);
    return {};
}

void runFilteredDeviceList(app::Services& services, int componentKind, int filter, int state) {
    const catalogue::ComponentKind* kind = deviceKind(componentKind);
    if (!kind || !services.database || !services.dialogs) return;
    DeviceList list(services, *kind);
    DeviceListWindow window(list, QApplication::activeWindow());
    window.OpenFiltered(filter, state);
}

} // namespace network
