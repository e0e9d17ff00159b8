#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace app {

namespace {

// Upper half of Windows-1251; 0x98 is unassigned.
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

QString decodeCp1251(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b < 0x80 ? char16_t(b) : kCp1251High[b - 0x80]);
    }
    return text;
}

QString decode(QByteArrayView data) {
    static constexpr char bom[] = "\xEF\xBB\xBF";
    if (data.startsWith(QByteArrayView(bom, 3))) return QString::fromUtf8(data.sliced(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    return utf8.hasError() ? decodeCp1251(data) : text;
}

QString unquote(const QString& value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(const QString& fileName) : m_fileName(fileName) {
    QFile file(fileName);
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
    const QString text = decode(data);
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed(); // also drops the CR of CRLF
        if (line.isEmpty() || line.front() == u';') continue;
        if (line.front() == u'[') {
            const auto close = line.indexOf(u']');
            const QString name = line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed().toString();
            if (const Section* known = section(name))
                current = const_cast<Section*>(known);
            else
                current = &m_sections.emplace_back(Section{name, {}});
            continue;
        }
        const auto eq = line.indexOf(u'=');
        if (!current || eq <= 0) continue;
        const QString key = line.first(eq).trimmed().toString();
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
    return QDir::toNativeSeparators(exact);
}

QString iniFileName(const QString& baseName) {
    return findFileIgnoringCase(QDir::currentPath(), baseName % u".INI"_s);
}

QString ReadIniSetting(const QString& baseName, int mode) {
    if (mode != 2) return {};
    return IniFile(iniFileName(baseName)).readString(u"Database", u"Path");
}

} // namespace app
