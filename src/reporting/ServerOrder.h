#pragma once
// Texts in the order the server sorts them: a column of WIN1251 with its
// default collation compares byte by byte, the shorter value padded with
// blanks (so "A" and "A " are equal), and NULL comes first. Lists added up or
// sorted here keep the order the server's GROUP BY or ORDER BY gave them.

#include "db/Cp1251.h"

#include <QByteArray>
#include <QVariant>

#include <algorithm>

namespace reporting {

class ServerText {
public:
    ServerText() = default; // NULL
    explicit ServerText(const QVariant& value) : m_null(value.isNull()) {
        if (m_null) return;
        m_bytes = db::toCp1251(value.toString());
        qsizetype n = m_bytes.size();
        while (n > 0 && m_bytes[n - 1] == ' ') --n;
        m_bytes.truncate(n);
    }

    // <0, 0, >0 as this value sorts before, with or after the other.
    int compare(const ServerText& other) const {
        if (m_null || other.m_null) return int(other.m_null) - int(m_null);
        const qsizetype n = std::max(m_bytes.size(), other.m_bytes.size());
        for (qsizetype i = 0; i < n; ++i) {
            const auto a = uchar(i < m_bytes.size() ? m_bytes[i] : ' ');
            const auto b = uchar(i < other.m_bytes.size() ? other.m_bytes[i] : ' ');
            if (a != b) return a < b ? -1 : 1;
        }
        return 0;
    }
    bool operator<(const ServerText& other) const { return compare(other) < 0; }

private:
    bool m_null = true;
    QByteArray m_bytes; // without trailing blanks
};

} // namespace reporting
