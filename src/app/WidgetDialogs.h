#pragma once
// Dialogs for the running program: the message window and the wait window.

#include "MessageDialog.h"
#include "Services.h"

#include <memory>

class QWidget;

namespace app {

class WaitWindow;

class WidgetDialogs final : public Dialogs {
public:
    WidgetDialogs();
    ~WidgetDialogs() override;

    int ShowMessageDialog(int kind, const QString& caption, const QString& message, int helpContext = 0,
                          int buttons = 0, const QStringList& details = {}) override;
    void BeginWait(const QString& text) override;
    void SetWaitText(const QString& text) override;
    void EndWait() override;

    // The wait window lives for the whole run, centred on the main window.
    // Made on first use when the start has not made it yet.
    WaitWindow& createWaitWindow(QWidget* mainWindow);
    WaitWindow& waitWindow();

    // What "Помо&щь" does; without one the button does nothing.
    void setHelpHandler(MessageDialog::HelpHandler help) { m_help = std::move(help); }

private:
    std::unique_ptr<WaitWindow> m_wait;
    MessageDialog::HelpHandler m_help;
};

} // namespace app
