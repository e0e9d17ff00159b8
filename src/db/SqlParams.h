#pragma once
// Turns ":name" parameters into the "?" markers of the client, outside
// quotes and comments, remembering which name each marker stands for.

#include <QString>
#include <QStringList>

#include <vector>

namespace db {

struct ParsedSql {
    QString text;               // the statement with "?" markers
    QStringList names;          // distinct names, upper case, in order of first use
    std::vector<int> positions; // for each marker, the index of its name
    int indexOf(const QString& name) const { return names.indexOf(name.toUpper()); }
};

ParsedSql parseSql(const QString& sql);

} // namespace db
