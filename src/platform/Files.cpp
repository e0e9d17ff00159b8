/*
 * Decides whether two path names reach the same file: on Unix by comparing device and inode from
 * stat, elsewhere by comparing canonical paths. When that check cannot be made, cleaned absolute
 * paths are compared instead.
 */
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace platform {

namespace {

QString cleanAbsolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

bool sameFile(const QString& first, const QString& second) {
#ifdef Q_OS_UNIX
    // Only the device and the inode tell hard links apart from two files.
    struct stat a {};
    struct stat b {};
    // If either stat fails, for instance for a missing file, the code falls through to the path
    // comparison below.
    if (::stat(QFile::encodeName(first).constData(), &a) == 0 && ::stat(QFile::encodeName(second).constData(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
#else
    const QString canonicalFirst = QFileInfo(first).canonicalFilePath();
    const QString canonicalSecond = QFileInfo(second).canonicalFilePath();
    if (!canonicalFirst.isEmpty() && !canonicalSecond.isEmpty()) return canonicalFirst == canonicalSecond;
#endif
    return cleanAbsolute(first) == cleanAbsolute(second);
}

} // namespace platform
