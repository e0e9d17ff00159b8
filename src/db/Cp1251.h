#pragma once
// Windows-1251, the code page of the database and of the report files.

#include <QByteArray>
#include <QString>

namespace db {

QString fromCp1251(const char* data, qsizetype size);
inline QString fromCp1251(const QByteArray& bytes) {
    return fromCp1251(bytes.constData(), bytes.size());
}
// Characters that have no place in the code page become '?'.
QByteArray toCp1251(QStringView text);
// True when every character of text has a place in the code page.
bool fitsCp1251(QStringView text);

} // namespace db
