#include "DataFile.h"

#include "Messages.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace report {

namespace {

constexpr std::string_view lowestPrefix = "|0:";
constexpr std::string_view highestPrefix = "|9:";

// The upper half of CP866 in Windows-1251. Letters map one to one; box drawing
// has no counterpart and falls back to ASCII look-alikes.
constexpr std::array<unsigned char, 128> oemUpperHalf = [] {
    std::array<unsigned char, 128> t{};
    for (int i = 0; i < 48; ++i) // А..Я, а..п
        t[i] = static_cast<unsigned char>(0xC0 + i);
    for (int i = 0; i < 16; ++i) // р..я
        t[0x60 + i] = static_cast<unsigned char>(0xF0 + i);
    for (int i = 0x30; i < 0x60; ++i) // box drawing
        t[i] = '+';
    for (const int c : {0xB3, 0xBA}) t[c - 0x80] = '|';
    t[0xC4 - 0x80] = '-';
    t[0xCD - 0x80] = '=';
    for (const int c : {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF}) t[c - 0x80] = '#';
    constexpr std::array<std::pair<int, int>, 16> tail{{
        {0xF0, 0xA8},
        {0xF1, 0xB8},
        {0xF2, 0xAA},
        {0xF3, 0xBA},
        {0xF4, 0xAF},
        {0xF5, 0xBF},
        {0xF6, 0xA1},
        {0xF7, 0xA2},
        {0xF8, 0xB0},
        {0xF9, 0xB7},
        {0xFA, 0xB7},
        {0xFB, '?'},
        {0xFC, 0xB9},
        {0xFD, 0xA4},
        {0xFE, '?'},
        {0xFF, 0xA0},
    }};
    for (const auto& [oem, ansi] : tail) t[oem - 0x80] = static_cast<unsigned char>(ansi);
    return t;
}();

void convertOem(std::string& text) {
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80) c = static_cast<char>(oemUpperHalf[b - 0x80]);
    }
}

constexpr size_t readBlock = 64 * 1024;

// Appends bytes to a line; carriage returns vanish wherever they stand.
void appendText(std::string& line, const char* begin, size_t length) {
    const char* end = begin + length;
    while (begin < end) {
        const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', size_t(end - begin)));
        const char* stop = cr ? cr : end;
        line.append(begin, size_t(stop - begin));
        begin = cr ? cr + 1 : end;
    }
}

} // namespace

LineKind classifyLine(std::string_view line) {
    if (line.empty()) return LineKind::Empty;
    if (line.front() == '#') return LineKind::Comment;
    if (line.starts_with("|DOS:")) return LineKind::OemOn;
    if (line.starts_with("|WIN:")) return LineKind::OemOff;
    return LineKind::Field;
}

int lineLevel(std::string_view line) {
    return line.size() >= 2 && line[1] >= '0' && line[1] <= '9' ? line[1] - '0' : 0;
}

NextField nextField(std::string_view line, TemplateKind kind) {
    NextField f;
    nextField(line, kind, f);
    return f;
}

void nextField(std::string_view line, TemplateKind kind, NextField& f) {
    f.level = lineLevel(line);
    f.slot.clear();
    f.value.clear();
    f.rest = {};
    f.raw = {};
    const std::string_view prefix = line.substr(0, 3);
    // string_view compares bytes as unsigned values, a prefix first. The
    // usual "|n:" is checked by hand: this runs for every field of every line.
    const bool usual =
        prefix.size() == 3 && prefix[0] == '|' && prefix[1] >= '0' && prefix[1] <= '9' && prefix[2] == ':';
    if (!usual && (prefix < lowestPrefix || prefix > highestPrefix)) return;
    const std::string_view fields = line.substr(prefix.size());
    const size_t colon = fields.find(':');
    if (colon == 0 || colon == std::string_view::npos) return;
    f.slot += slotDelimiter;
    f.slot.append(fields.data(), colon);
    f.slot += slotDelimiter;
    // A field follows, so the prefix has its three characters.
    std::string_view value = fields.substr(colon + 1);
    for (size_t bar = value.find(prefix[0]); bar != std::string_view::npos; bar = value.find(prefix[0], bar + 1)) {
        if (bar + 3 <= value.size() && value[bar + 1] == prefix[1] && value[bar + 2] == prefix[2]) {
            f.rest = value.substr(bar);
            value = value.substr(0, bar);
            break;
        }
    }
    f.raw = value;
    appendTransformed(f.value, value, kind);
}

std::string transformValue(std::string_view value, TemplateKind kind) {
    std::string v;
    appendTransformed(v, value, kind);
    return v;
}

namespace {

// Bytes at which a value needs work: the three that RTF escapes and the start
// of "|EOL:" and "|EOP:".
constexpr std::array<bool, 256> valueSpecial = [] {
    std::array<bool, 256> t{};
    for (const unsigned char c : {'\\', '{', '}', '|'}) t[c] = true;
    return t;
}();

// Whether any of the eight bytes in w is c.
constexpr std::uint64_t holds(std::uint64_t w, unsigned char c) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    const std::uint64_t x = w ^ (ones * c);
    return (x - ones) & ~x & (ones << 7);
}

// The first byte of value at or after i that needs work, or its size. Most
// values have none, so they are passed over eight bytes at a time.
size_t nextSpecial(std::string_view value, size_t i) {
    for (std::uint64_t w; i + 8 <= value.size(); i += 8) {
        std::memcpy(&w, value.data() + i, 8);
        if (holds(w, '\\') | holds(w, '{') | holds(w, '}') | holds(w, '|')) break;
    }
    while (i < value.size() && !valueSpecial[static_cast<unsigned char>(value[i])]) ++i;
    return i;
}

} // namespace

// One pass does what the escaping and the two break replacements would do in
// turn: none of them inserts text that a later one would match.
void appendTransformed(std::string& v, std::string_view value, TemplateKind kind) {
    size_t done = 0;
    for (size_t i = nextSpecial(value, 0); i < value.size(); i = nextSpecial(value, i + 1)) {
        std::string_view with;
        size_t length = 1;
        switch (value[i]) {
        case '\\': with = "\\'5C"; break;
        case '{': with = "\\'7B"; break;
        case '}': with = "\\'7D"; break;
        default:
            if (value.substr(i, 5) == "|EOL:")
                with = lineBreak(kind);
            else if (value.substr(i, 5) == "|EOP:")
                with = pageBreak(kind);
            else
                continue;
            length = 5;
        }
        v.append(value, done, i - done);
        v += with;
        done = i + length;
        i += length - 1;
    }
    v.append(value, done);
}

std::string oemToAnsi(std::string_view bytes) {
    std::string out(bytes);
    convertOem(out);
    return out;
}

DataReader::DataReader(const std::string& path) : m_buffer(new char[readBlock]) {
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || S_ISDIR(st.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd < 0) fail(messages::dataNotOpened);
}

DataReader::~DataReader() {
    ::close(m_fd);
}

bool DataReader::fill() {
    ssize_t n;
    do n = ::read(m_fd, m_buffer.get(), readBlock);
    while (n < 0 && errno == EINTR);
    // A read error in the middle of the data must not pass for its end.
    if (n < 0) fail(messages::dataNotOpened);
    m_next = 0;
    m_end = static_cast<size_t>(n);
    const auto* eof = static_cast<const char*>(std::memchr(m_buffer.get(), '\x1a', m_end));
    m_ctrlZ = eof ? size_t(eof - m_buffer.get()) : m_end;
    return n > 0;
}

void DataReader::readLine(std::string& line) {
    line.clear();
    while (!m_atEnd) {
        if (m_next == m_end && !fill()) {
            m_atEnd = true;
            break;
        }
        const char* begin = m_buffer.get() + m_next;
        const size_t available = m_end - m_next;
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', available));
        const size_t span = lf ? size_t(lf - begin) : available;
        // Ctrl-Z ends the text: nothing after it is ever read.
        if (m_ctrlZ < m_next + span) {
            appendText(line, begin, m_ctrlZ - m_next);
            m_atEnd = true;
            break;
        }
        appendText(line, begin, span);
        m_next += span;
        if (lf) {
            ++m_next;
            break;
        }
    }
    if (m_oem) convertOem(line);
}

} // namespace report
