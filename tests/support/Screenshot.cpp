/*
 * Saves a picture of a widget into the screenshot directory, creating that directory first.
 */
#include "Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

namespace testing {

bool saveScreenshot(QWidget& window, const QString& name) {
    // Handles pending events first so the grab shows queued repaints and layout changes.
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    const QString path = QStringLiteral(SCREENSHOT_DIR "/") + name;
    // The image format comes from the suffix of name.
    if (window.grab().save(path)) return true;
    qWarning("screenshot not saved: %s", qPrintable(path));
    return false;
}

} // namespace testing
