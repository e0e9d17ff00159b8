#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

QString findProgram(const QString& name) {
    if (name.contains(u'/') || name.contains(QChar(u'\\'))) {
        const QFileInfo info(name);
        return info.isFile() && info.isExecutable() ? name : QString();
    }
    return QStandardPaths::findExecutable(name);
}

// lp sends documents to the printer as they are, so it can only take types the
// print system renders itself; word-processor documents go through the office
// suite, which renders them first.
bool printSystemTakes(const QString& path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    const QString name = type.name();
    return name == u"text/plain" || name == u"application/pdf" || name == u"application/postscript" ||
           name.startsWith(u"image/");
}

} // namespace

QString resolveProgram(const QString& program) {
    if (program.isEmpty()) return {};
    QString found = findProgram(program);
#ifndef Q_OS_WIN
    if (found.isEmpty() && program.endsWith(u".exe", Qt::CaseInsensitive)) found = findProgram(program.chopped(4));
#endif
    return found;
}

bool SystemLauncher::startDetached(const QString& program, const QStringList& arguments) {
    const QString resolved = resolveProgram(program);
    return !resolved.isEmpty() && QProcess::startDetached(resolved, arguments);
}

bool SystemLauncher::openDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute(path)));
}

bool SystemLauncher::printDocument(const QString& path) {
    const QString file = absolute(path);
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (printSystemTakes(file) && !lp.isEmpty()) return QProcess::startDetached(lp, {file});
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) return false;
    return QProcess::startDetached(office, {QStringLiteral("--headless"), QStringLiteral("-p"), file});
}

bool SystemLauncher::editDocument(const QString& path) {
    // The desktop's default program for a document is also the one that edits it.
    return openDocument(path);
}

} // namespace platform
