/*
 * Registers a font file for this process through QFontDatabase; an empty name or a non-GUI
 * application is refused.
 */
#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace platform {

bool registerProcessFont(const QString& fontFile) {
    if (fontFile.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    return QFontDatabase::addApplicationFont(fontFile) >= 0;
}

} // namespace platform
