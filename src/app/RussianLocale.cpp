/*
 * Makes Russia's Russian locale the default QLocale, and installs Qt's own qtbase Russian
 * translation from Qt's translations directory.
 */
#include "RussianLocale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace app {

void useRussianFormats() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

bool loadQtTranslations() {
    // Parented to the application object so it lasts the whole run. After a failed load it is
    // deleted, so nothing is installed.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace app
