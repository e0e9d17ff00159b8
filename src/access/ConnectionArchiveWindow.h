#pragma once
// TfmUsConnect: the login log on the shared list window.

#include "core/ListWindow.h"

class QAction;

namespace app {
struct Services;
}

namespace users {

class ConnectionArchive;

class ConnectionArchiveWindow final : public core::ListWindow {
    Q_OBJECT
public:
    explicit ConnectionArchiveWindow(ConnectionArchive& archive, QWidget* parent = nullptr);
    ~ConnectionArchiveWindow() override;

    // Opens the log (ConnectionArchive::open); false when the caller was
    // refused and the window is not to be shown. exec() follows.
    bool prepare();

    QAction* clearCommand() const { return m_clear; }
    QAction* printCommand() const { return m_print; }
    QAction* exitCommand() const { return m_exit; }

protected:
    void reject() override;

private:
    ConnectionArchive& m_archive;
    QAction* m_clear = nullptr;
    QAction* m_print = nullptr;
    QAction* m_exit = nullptr;
};

// ViwInfoReg without its one-instance rule: refuses anybody but an
// administrator, otherwise shows the window modally.
void runConnectionArchive(app::Services& services, QWidget* parent = nullptr);

} // namespace users
