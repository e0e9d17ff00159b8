/*
 * Reads INI text into sections of key-value entries, kept in file order, with lookups that ignore
 * case in section and key names. decodeText picks the encoding and parse fills m_sections.
 * section() and entry() are the linear searches every reader goes through. findFileIgnoringCase
 * and iniFileName find the file in the current directory, and ReadIniSetting reads the database
 * path from it.
 */
#include "IniFile.h"

#include "db/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace app {

namespace {

// Strips one pair of matching quotes, double or single: 'a b' gives a b, while 'a b" and a lone
// quote stay as they are.
QString unquote(const QString& value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// A UTF-8 byte order mark is dropped. Other data is first decoded as strict UTF-8, and any invalid
// sequence sends the whole buffer to CP1251 instead. So ASCII and valid UTF-8 files read as UTF-8.
QString IniFile::decodeText(QByteArrayView data) {
    static constexpr char bom[] = "\xEF\xBB\xBF";
    if (data.startsWith(QByteArrayView(bom, 3))) return QString::fromUtf8(data.sliced(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    return utf8.hasError() ? db::fromCp1251(data.constData(), data.size()) : text;
}

IniFile::IniFile(const QString& fileName) : m_fileName(fileName) {
    QFile file(fileName);
    // A file that cannot be opened is not marked loaded here and adds no sections, so every read
    // gives its fallback.
    if (!file.open(QIODevice::ReadOnly)) return;
    parse(file.readAll());
    m_loaded = true;
}

IniFile IniFile::fromData(const QByteArray& data) {
    IniFile ini;
    ini.parse(data);
    ini.m_loaded = true;
    return ini;
}

void IniFile::parse(const QByteArray& data) {
    Section* current = nullptr; // lines before the first section belong to none
    const QString text = decodeText(data);
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed(); // also drops the CR of CRLF
        if (line.isEmpty() || line.front() == u';') continue;
        if (line.front() == u'[') {
            const auto close = line.indexOf(u']');
            // The name runs to the first ] or, without one, to the end of the line: "[ Database ]"
            // and "[Database" both give Database.
            const QString name = line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed().toString();
            // A section named again, in any case, goes on filling the first one instead of adding
            // a second.
            if (const Section* known = section(name))
                current = const_cast<Section*>(known);
            else
                current = &m_sections.emplace_back(Section{name, {}});
            continue;
        }
        const auto eq = line.indexOf(u'=');
        // Lines before any section, lines without =, and lines starting with = are skipped.
        if (!current || eq <= 0) continue;
        const QString key = line.first(eq).trimmed().toString();
        // Of duplicate keys in a section, compared without case, the first one wins.
        if (key.isEmpty() || entry(current->name, key)) continue;
        current->entries.append({key, unquote(line.sliced(eq + 1).trimmed().toString())});
    }
}

const IniFile::Section* IniFile::section(QStringView name) const {
    for (const Section& s : m_sections)
        if (sameName(s.name, name)) return &s;
    return nullptr;
}

const IniFile::Entry* IniFile::entry(QStringView sectionName, QStringView key) const {
    if (const Section* s = section(sectionName))
        for (const Entry& e : s->entries)
            if (sameName(e.key, key)) return &e;
    return nullptr;
}

bool IniFile::contains(QStringView section, QStringView key) const {
    return entry(section, key) != nullptr;
}

QString IniFile::readString(QStringView section, QStringView key, const QString& fallback) const {
    const Entry* e = entry(section, key);
    return e ? e->value : fallback;
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const Section& s : m_sections) names.append(s.name);
    return names;
}

QStringList IniFile::keys(QStringView sectionName) const {
    QStringList names;
    if (const Section* s = section(sectionName))
        for (const Entry& e : s->entries) names.append(e.key);
    return names;
}

QString findFileIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo(exact).isFile()) return QDir::toNativeSeparators(exact);
    // Sorted, so that the choice among several spellings does not depend on
    // the order of the directory.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& candidate : files)
        if (sameName(candidate, name)) return QDir::toNativeSeparators(dir.filePath(candidate));
    // With no match the exact path is still returned, so a missing file shows up as an IniFile
    // that fails to open.
    return QDir::toNativeSeparators(exact);
}

QString iniFileName(const QString& baseName) {
    // Looked up in the current working directory, with the name matched without case, so "Config"
    // finds CONFIG.INI or config.ini.
    return findFileIgnoringCase(QDir::currentPath(), baseName % u".INI"_s);
}

QString ReadIniSetting(const QString& baseName, int mode) {
    // Only mode 2 reads the file; any other mode gives an empty string.
    if (mode != 2) return {};
    return IniFile(iniFileName(baseName)).readString(u"Database", u"Path");
}

} // namespace app
