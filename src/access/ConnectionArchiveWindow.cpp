/*
 * Puts the connection log presenter on the shared list window: the constructor binds three
 * commands to ConnectionArchive calls, and prepare() opens the log before the window is shown.
 * runConnectionArchive builds the presenter and the window on the stack, runs the window modally
 * and closes the archive afterwards. Esc goes through ConnectionArchive::exit() like the Exit
 * command.
 */
#include "ConnectionArchiveWindow.h"

#include "ConnectionArchive.h"

#include <QAction>
#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace users {

ConnectionArchiveWindow::ConnectionArchiveWindow(ConnectionArchive& archive, QWidget* parent)
    : core::ListWindow(archive, parent), m_archive(archive) {
    setObjectName(ConnectionArchive::windowName());
    setWindowTitle(ConnectionArchive::caption());
    using app::ToolBarIcon;
    // One command: "Очистить " on the tool bar, "Удалить" in the menu.
    m_clear =
        command(u"Удалить"_s, ToolBarIcon::Delete, {QKeySequence(Qt::Key_Delete)}, [&archive] { archive.clear(); });
    m_clear->setIconText(u"Очистить "_s);
    m_print = command(u"Печать"_s, ToolBarIcon::Print, {QKeySequence(u"Ctrl+P"_s)}, [&archive] { archive.print(); });
    m_exit = command(u"Выход"_s, ToolBarIcon::Exit, {QKeySequence(Qt::Key_Escape)}, [&archive] { archive.exit(); });
    build({{m_clear}, {m_exit}}, {m_clear, nullptr, m_print, m_exit}, {}, 1);
}

ConnectionArchiveWindow::~ConnectionArchiveWindow() = default;

bool ConnectionArchiveWindow::prepare() {
    if (!m_archive.open()) return false;
    grid()->setFocus();
    refreshState();
    return true;
}

void ConnectionArchiveWindow::reject() {
    m_archive.exit();
}

void runConnectionArchive(app::Services& services, QWidget* parent) {
    ConnectionArchive archive(services);
    ConnectionArchiveWindow window(archive, parent ? parent : QApplication::activeWindow());
    if (!window.prepare()) return;
    window.exec();
    // Reached only after a successful prepare(). A refused caller returns before the log was
    // opened.
    archive.close();
}

} // namespace users
