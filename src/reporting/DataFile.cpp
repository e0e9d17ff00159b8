#include "DataFile.h"

#include "db/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace reporting {

namespace {

QString oneLine(QStringView value) {
    QString line = value.toString();
    line.replace(u"\r\n"_s, u" "_s);
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

} // namespace

void DataFile::header(QStringView name, QStringView value) {
    m_text += u"|0:"_s + name + u':' + oneLine(value) + u"\r\n"_s;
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
    m_text += m_prefix + name + u':' + oneLine(value);
}

void DataFile::endLine() {
    m_text += u"\r\n"_s;
}

QByteArray DataFile::bytes() const {
    return db::toCp1251(m_text);
}

bool DataFile::save(const QString& path, QString* error) const {
    const auto fail = [&](const QString& why) {
        if (error) *error = QDir::toNativeSeparators(path) + u": "_s + why;
        return false;
    };
    // A new file of its own (created exclusively, so nothing planted under
    // its name is followed), complete before it takes the name.
    QTemporaryFile file(QFileInfo(path).absolutePath() + u"/.temp-XXXXXX"_s);
    if (!file.open()) return fail(file.errorString());
    if (file.write(bytes()) < 0 || !file.flush()) return fail(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError) return fail(file.errorString());
    // rename() replaces a link at path itself instead of writing through it.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
    return true;
}

} // namespace reporting
