/*
 * Helpers for the engine tests. TestFiles owns a temporary folder that is removed together with
 * the object and hands out paths in it as local 8-bit std::string. bytes copies a std::string into
 * a QByteArray, and messageText turns an engine error message into a QString for comparison.
 */
#pragma once

#include "Engine.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

// A scratch folder for one test case's input and report files.
class TestFiles {
public:
    // encodeName converts the path to the local 8-bit file-name encoding before it is copied into
    // a std::string.
    std::string path(const QString& name) const { return QFile::encodeName(m_dir.filePath(name)).toStdString(); }
    std::string write(const QString& name, const QByteArray& bytes) const {
        QFile f(m_dir.filePath(name));
        // A failure to open the file, or a short write, aborts the whole test run; on success the
        // file's path is returned.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write test file");
        return path(name);
    }
    QByteArray read(const QString& name) const {
        QFile f(m_dir.filePath(name));
        // A missing or unreadable file reads as empty, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void makeFolder(const QString& name) const {
        if (!QDir(m_dir.path()).mkpath(name)) qFatal("cannot make test folder");
    }

private:
    QTemporaryDir m_dir;
};

inline QByteArray bytes(const std::string& s) {
    // Passing the explicit size keeps any embedded zero bytes.
    return QByteArray(s.data(), qsizetype(s.size()));
}

// The engine's messages are Windows-1251: ASCII and Russian letters.
inline QString messageText(const report::Varnex_Error& e) {
    QString text;
    for (const char c : std::string(e.what())) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 0xC0–0xFF map in order onto U+0410 upward, e.g. 0xC0 to U+0410 and 0xFF to U+044F.
        // 0xA8 and 0xB8 give Ё and ё, and any other byte from 0x80 to 0xBF becomes U+FFFD.
        if (b < 0x80)
            text += QChar(char16_t(b));
        else if (b >= 0xC0)
            text += QChar(char16_t(0x0410 + (b - 0xC0)));
        else
            text += QChar(b == 0xA8 ? u'Ё' : b == 0xB8 ? u'ё' : u'\uFFFD');
    }
    return text;
}
