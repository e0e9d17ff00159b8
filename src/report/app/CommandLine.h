#pragma once
// Report's command line and the file names it derives from one another.

#include <QString>
#include <QStringList>

namespace reportapp {

// Splits a whole command line (without the program name): blanks separate,
// a double-quoted stretch keeps its blanks and loses its quotes, an empty pair
// of quotes is skipped and does not count. An argument that comes out empty
// ends the list.
QStringList splitCommandLine(const QString& line);

// The arguments as they arrive already split (argv without the program name),
// read by the same rules: quotes are removed, and an argument left empty is
// skipped as an empty pair of quotes would be.
QStringList argumentsFromArgv(const QStringList& argv);

// Drops leading and trailing blanks and control characters.
QString trimBlanks(const QString& text);

// Drops the last seven characters of `path` ("dat.txt", "pic.rtf", ...) and
// appends kind, "." and extension. A path of seven characters or fewer gives
// kind and extension alone.
QString derivedName(const QString& path, const QString& kind, const QString& extension);

// A path as the progress window shows it: 30 characters or more become the
// first 3, "..." and the last 25.
QString shortenedPath(const QString& path);

// An open-dialog filter of description|pattern pairs as Qt's file dialog takes
// it: one "description (patterns)" entry per pair.
QStringList nameFilters(const QString& filter);

} // namespace reportapp
