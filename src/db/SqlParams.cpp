/*
 * Scans the statement once, copying quoted text and comments unchanged and replacing each :name
 * outside them with '?'. Names are upper-cased, so :id and :ID share one entry. For example, 'a =
 * :x or b = :X and c = :y' gives names X, Y and positions 0, 0, 1.
 */
#include "SqlParams.h"

namespace db {

namespace {
// Digits cannot start a name, so ':1' stays as text.
bool identStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool identPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}
} // namespace

ParsedSql parseSql(const QString& sql) {
    ParsedSql out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // Quoted text or identifier; a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote takes the rest of the statement.
            j = std::min(j + 1, n);
            out.text += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            out.text += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.text += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && identStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && identPart(sql[j])) ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            // A repeated name reuses the index of its first use, so each marker points into names.
            int idx = int(out.names.indexOf(name));
            if (idx < 0) {
                idx = int(out.names.size());
                out.names << name;
            }
            out.positions.push_back(idx);
            out.text += u'?';
            i = j;
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

} // namespace db
