#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

// A scratch folder for one test case's input and report files.
class TestFiles {
public:
    std::filesystem::path path(const QString &name) const {
        return std::filesystem::path(m_dir.filePath(name).toStdString());
    }
    std::filesystem::path write(const QString &name, const QByteArray &bytes) const {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write test file");
        return path(name);
    }
    QByteArray read(const QString &name) const {
        QFile f(m_dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString &name) const { return QFile::exists(m_dir.filePath(name)); }

private:
    QTemporaryDir m_dir;
};

inline QByteArray bytes(const std::string &s) { return QByteArray(s.data(), qsizetype(s.size())); }
