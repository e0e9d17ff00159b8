/*
 * Splits a script into statements on the current terminator, outside quotes and comments, and runs
 * them in one transaction. A SET TERM statement only changes the terminator and is not emitted. A
 * COMMIT statement commits instead of executing. A failing statement rethrows its error with up to
 * 400 characters of the statement appended.
 */
#include "Script.h"

#include "Database.h"

#include <QRegularExpression>

namespace db {

QStringList splitScript(const QString& script) {
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto flush = [&] {
        const QString s = current.trimmed();
        current.clear();
        // Blank statements, as between two terminators in a row, are dropped.
        if (s.isEmpty()) return;
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = setTerm.match(s);
        if (m.hasMatch())
            term = m.captured(1);
        else
            out << s;
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            // A doubled quote stays inside the string; an unclosed quote runs to the end of the
            // script.
            qsizetype j = i + 1;
            while (j < n && !(script[j] == c && !(j + 1 < n && script[j + 1] == c))) j += script[j] == c ? 2 : 1;
            j = std::min(j + 1, n);
            current += QStringView(script).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            qsizetype j = script.indexOf(u'\n', i);
            // Line comments are dropped, but the newline itself stays.
            i = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            // Block comments are kept in the statement text.
            current += QStringView(script).mid(i, j - i);
            i = j;
        } else if (QStringView(script).mid(i, term.size()) == term) {
            i += term.size();
            flush();
        } else if (current.trimmed().isEmpty() && (c == u'S' || c == u's') &&
                   QStringView(script).mid(i, 8).compare(u"SET TERM", Qt::CaseInsensitive) == 0) {
            // "SET TERM ^ ;" ends with the old terminator, which may be the new one's text.
            qsizetype j = script.indexOf(u'\n', i);
            if (j < 0) j = n;
            QString line = script.mid(i, j - i).trimmed();
            // With ';' as terminator, 'SET TERM ^ ;' becomes 'SET TERM ^', and flush then makes
            // '^' the terminator.
            if (line.endsWith(term)) line.chop(term.size());
            current = line;
            flush();
            i = j;
        } else {
            current += c;
            ++i;
        }
    }
    flush();
    return out;
}

void runScript(Transaction& tx, const QString& script) {
    for (const QString& stmt : splitScript(script)) {
        if (stmt.compare(u"COMMIT", Qt::CaseInsensitive) == 0 ||
            stmt.compare(u"COMMIT WORK", Qt::CaseInsensitive) == 0) {
            // Only a statement that is exactly COMMIT or COMMIT WORK, in any case, commits here.
            tx.commit();
            continue;
        }
        try {
            execute(tx, stmt);
        } catch (const DbError& e) {
            throw DbError(e.message() + QStringLiteral("\nin statement:\n") + stmt.left(400), e.codes());
        }
    }
    tx.commit();
}

} // namespace db
