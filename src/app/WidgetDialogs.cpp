/*
 * Implements Dialogs with the message dialog and one owned wait window; BeginWait, SetWaitText and
 * EndWait all forward to that window.
 */
#include "WidgetDialogs.h"

#include "WaitWindow.h"

namespace app {

WidgetDialogs::WidgetDialogs() = default;
WidgetDialogs::~WidgetDialogs() = default;

int WidgetDialogs::ShowMessageDialog(int kind, const QString& caption, const QString& message, int helpContext,
                                     int buttons, const QStringList& details) {
    return MessageDialog::execute(kind, caption, message, helpContext, buttons, details, m_help);
}

// The window is made only once; a later call only changes its anchor, so the message stack
// survives.
WaitWindow& WidgetDialogs::createWaitWindow(QWidget* mainWindow) {
    if (!m_wait)
        m_wait = std::make_unique<WaitWindow>(mainWindow);
    else
        m_wait->setAnchor(mainWindow);
    return *m_wait;
}

// A wait call that comes before any creation gets a window with no anchor, which is centred on the
// screen.
WaitWindow& WidgetDialogs::waitWindow() {
    return m_wait ? *m_wait : createWaitWindow(nullptr);
}

void WidgetDialogs::BeginWait(const QString& text) {
    waitWindow().beginWait(text);
}

void WidgetDialogs::SetWaitText(const QString& text) {
    waitWindow().setWaitText(text);
}

void WidgetDialogs::EndWait() {
    waitWindow().endWait();
}

} // namespace app
