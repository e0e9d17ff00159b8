#include "DataFile.h"

#include "db/Cp1251.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace reporting {

void DataFile::header(QStringView name, QStringView value) {
    m_text += u"|0:"_s + name + u':' + value + u"\r\n"_s;
}

void DataFile::comment(QStringView text) {
    m_text += u'#' + text + u"\r\n"_s;
}

void DataFile::emptyLine() {
    m_text += u"\r\n"_s;
}

void DataFile::beginLine(int level) {
    m_prefix = u'|' + QString::number(level) + u':';
}

void DataFile::field(QStringView name, QStringView value) {
    m_text += m_prefix + name + u':' + value;
}

void DataFile::endLine() {
    m_text += u"\r\n"_s;
}

QByteArray DataFile::bytes() const {
    return db::toCp1251(m_text);
}

bool DataFile::save(const QString& path, QString* error) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes()) < 0) {
        if (error) *error = QDir::toNativeSeparators(path) + u": "_s + file.errorString();
        return false;
    }
    file.close();
    return file.error() == QFileDevice::NoError;
}

} // namespace reporting
