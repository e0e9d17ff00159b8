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

// Characters kept in memory before they go to a file begin() opened.
constexpr qsizetype kChunk = 1 << 16;

QString failure(const QString& path, const QString& why) {
    return QDir::toNativeSeparators(path) + u": "_s + why;
}

// A new file of its own beside path (created exclusively, so nothing planted
// under its name is followed).
std::unique_ptr<QTemporaryFile> newFileBeside(const QString& path) {
    return std::make_unique<QTemporaryFile>(QFileInfo(path).absolutePath() + u"/.temp-XXXXXX"_s);
}

// Gives the complete file the name; rename() replaces a link at path itself
// instead of writing through it.
bool takeName(QTemporaryFile& file, const QString& path, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error) *error = failure(path, why);
        return false;
    };
    if (!file.flush()) return fail(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError) return fail(file.errorString());
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
    return true;
}

QString oneLine(QStringView value) {
    QString line = value.toString();
    line.replace(u"\r\n"_s, u" "_s);
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

} // namespace

DataFile::DataFile() = default;
DataFile::~DataFile() = default;

void DataFile::header(QStringView name, QStringView value) {
    m_text += u"|0:"_s + name + u':' + oneLine(value) + u"\r\n"_s;
    spill();
}

void DataFile::comment(QStringView text) {
    m_text += u'#' + text + u"\r\n"_s;
    spill();
}

void DataFile::emptyLine() {
    m_text += u"\r\n"_s;
    spill();
}

void DataFile::beginLine(int level) {
    m_prefix = u'|' + QString::number(level) + u':';
}

void DataFile::field(QStringView name, QStringView value) {
    m_text += m_prefix + name + u':';
    // Most values hold no line break: they go in as they are.
    if (value.contains(u'\r') || value.contains(u'\n'))
        m_text += oneLine(value);
    else
        m_text += value;
}

void DataFile::endLine() {
    m_text += u"\r\n"_s;
    spill();
}

QByteArray DataFile::bytes() const {
    return db::toCp1251(m_text);
}

bool DataFile::save(const QString& path, QString* error) const {
    const std::unique_ptr<QTemporaryFile> file = newFileBeside(path);
    if (!file->open() || file->write(bytes()) < 0) {
        if (error) *error = failure(path, file->errorString());
        return false;
    }
    return takeName(*file, path, error);
}

bool DataFile::begin(const QString& path, QString* error) {
    m_file = newFileBeside(path);
    m_path = path;
    m_failed = false;
    if (m_file->open()) return writeOut();
    if (error) *error = failure(path, m_file->errorString());
    m_file.reset();
    return false;
}

void DataFile::spill() {
    // Every call ends a whole line or value: a character is never cut in two.
    if (m_file && m_text.size() >= kChunk) writeOut();
}

bool DataFile::writeOut() {
    if (!m_failed && !m_text.isEmpty() && m_file->write(bytes()) < 0) m_failed = true;
    m_text.clear();
    return !m_failed;
}

bool DataFile::commit(QString* error) {
    if (!m_file) return false;
    const bool written = writeOut();
    const std::unique_ptr<QTemporaryFile> file = std::move(m_file);
    if (!written) {
        if (error) *error = failure(m_path, file->errorString());
        return false;
    }
    return takeName(*file, m_path, error);
}

} // namespace reporting
