/*
 * Splits Report's command line by the rules given in the header, and derives related file names
 * and file-dialog filters from the texts it receives. splitCommandLine walks the whole line once
 * with one index. argumentsFromArgv applies the same quote rule to arguments that arrive already
 * split. isBlank is the one blank test used by the splitter and by trimBlanks.
 */
#include "CommandLine.h"

namespace reportapp {

namespace {

// Every code unit up to U+0020 counts as blank, so tabs, newlines and other control characters
// separate arguments just as spaces do.
bool isBlank(QChar c) {
    return c.unicode() <= u' ';
}

// Removes every double quote wherever it stands, not only a surrounding pair: a"b"c becomes abc.
QString withoutQuotes(const QString& text) {
    QString result = text;
    result.remove(u'"');
    return result;
}

} // namespace

// Each round of the outer loop skips blanks and empty quote pairs, then gathers one argument.
// Example: the line a "b c" "" d gives a, b c and d.
QStringList splitCommandLine(const QString& line) {
    QStringList arguments;
    qsizetype p = 0;
    const qsizetype n = line.size();
    for (;;) {
        for (;;) {
            while (p < n && isBlank(line[p])) ++p;
            // The skip repeats because blanks may follow the empty pair, as in "" "" x.
            if (p + 1 < n && line[p] == u'"' && line[p + 1] == u'"')
                p += 2;
            else
                break;
        }
        QString argument;
        while (p < n && !isBlank(line[p])) {
            // A quote opens a stretch that keeps its blanks up to the closing quote. An unclosed
            // quote runs to the end of the line, and such stretches may sit mid-argument: ab"c d"e
            // gives abc de.
            if (line[p] == u'"') {
                ++p;
                while (p < n && line[p] != u'"') argument += line[p++];
                if (p < n) ++p;
            } else {
                argument += line[p++];
            }
        }
        // An argument comes out empty only at the end of the line or at a lone quote with nothing
        // after it. Either case ends the list.
        if (argument.isEmpty()) return arguments;
        arguments.append(argument);
    }
}

// Unlike splitCommandLine, an argument that comes out empty is skipped and the later ones still
// count.
QStringList argumentsFromArgv(const QStringList& argv) {
    QStringList arguments;
    for (const QString& raw : argv) {
        const QString argument = withoutQuotes(raw);
        if (!argument.isEmpty()) arguments.append(argument);
    }
    return arguments;
}

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// The qMax is needed because a negative count would make left() return the whole path. Example:
// testAdat.txt with kind rep and extension rtf gives testArep.rtf.
QString derivedName(const QString& path, const QString& kind, const QString& extension) {
    return path.left(qMax<qsizetype>(0, path.size() - 7)) + kind + u'.' + extension;
}

// Example: a 40-character path keeps characters 1–3 and 16–40 around "...", giving 31 characters.
// A 29-character path is returned unchanged.
QString shortenedPath(const QString& path) {
    if (path.size() < 30) return path;
    return path.left(3) + u"..." + path.right(25);
}

QStringList nameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(u'|');
    // Pairs are read two at a time, so a trailing description with no pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString pattern = parts[i + 1];
        // Qt's name filters separate patterns by blanks, not semicolons.
        pattern.replace(u';', u' ');
#ifndef Q_OS_WIN
        // "*.*" means every file on Windows; here it would miss names without a dot.
        if (pattern == u"*.*") pattern = QStringLiteral("*");
#endif
        // The description is compared with the raw pattern from before the replacements. "Файлы
        // данных (test?dat.txt)" therefore stays as it is, while "Все файлы" with *.* becomes "Все
        // файлы (*)" when not on Windows.
        if (description.endsWith(u'(' + parts[i + 1] + u')'))
            result.append(description);
        else
            result.append(description + u" (" + pattern + u')');
    }
    return result;
}

} // namespace reportapp
