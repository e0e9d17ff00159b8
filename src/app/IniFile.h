#pragma once
// Reader of Windows INI files: [sections], key=value lines, ';' comments.
// Section and key names match without regard to case; blanks around names
// and values do not count; a value in matching quotes loses them. The first
// occurrence of a section or key wins, as with the Windows profile functions.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace app {

class IniFile {
public:
    IniFile() = default;
    // A missing or unreadable file reads as an empty one.
    explicit IniFile(const QString& fileName);
    // Text is UTF-8 when it is valid UTF-8, otherwise Windows-1251 (files
    // written on the Windows workstations).
    static IniFile fromData(const QByteArray& data);
    // The text of such a file, by the same rule.
    static QString decodeText(QByteArrayView data);

    bool loaded() const { return m_loaded; }
    const QString& fileName() const { return m_fileName; }

    bool contains(QStringView section, QStringView key) const;
    QString readString(QStringView section, QStringView key, const QString& fallback = {}) const;
    QStringList sections() const;
    QStringList keys(QStringView section) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    void parse(const QByteArray& data);
    const Section* section(QStringView name) const;
    const Entry* entry(QStringView section, QStringView key) const;

    QString m_fileName;
    QList<Section> m_sections;
    bool m_loaded = false;
};

// The file "name" in folder, also when it is stored with other letter case
// (pc.INI is found as PC.INI or pc.ini). Returns the path to open; when no
// file matches, the path of the name as given.
QString findFileIgnoringCase(const QString& folder, const QString& name);

// The file base name + ".INI" in the process's current folder.
QString iniFileName(const QString& baseName);

// Mode 2: the value of [Database] Path, trimmed, as written; empty when the
// file or the key is missing. Other modes are not defined and give "".
QString ReadIniSetting(const QString& baseName, int mode);

} // namespace app
