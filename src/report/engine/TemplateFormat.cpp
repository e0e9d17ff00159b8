#include "TemplateFormat.h"

#include "Messages.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <utility>

namespace report {

namespace {

// Word processors declare fonts with the Western character set; Cyrillic text
// in them only shows right when they are taken as Cyrillic.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> charsetPatch{{
    {"\\fcharset0", "\\fcharset204"},
}};

// Neither replacement can form a new match with its surroundings, so one pass
// gives the same text as searching again from the start after each change.
void applyCharsetPatch(std::string& text) {
    for (const auto& [from, to] : charsetPatch) {
        if (from == to || from.empty()) continue;
        for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
            text.replace(pos, from.size(), to);
    }
}

bool isAsciiNameChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Windows-1251 letters, so that plain templates may name fields in Russian.
bool isCyrillicLetter(unsigned char c) {
    return c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

// Strips the control words and groups that a word processor puts inside a marker.
std::string cleanMarkerContent(std::string content) {
    size_t i = 0;
    while (i < content.size()) {
        const unsigned char c = static_cast<unsigned char>(content[i]);
        if (isAsciiNameChar(c) || isCyrillicLetter(c)) {
            ++i;
            continue;
        }
        size_t end = i; // last byte to remove
        if (c == '{' || c == '\\') {
            if (const size_t space = content.find(' ', i); space != std::string::npos)
                end = space;
            else if (const size_t brace = content.find('}', i); brace != std::string::npos)
                end = brace;
        }
        content.erase(i, end - i + 1);
    }
    return content;
}

// string_view compares bytes as unsigned values, a prefix first.
bool inRange(std::string_view s, std::string_view above, std::string_view upTo) {
    return s > above && s <= upTo;
}

// Returns the section level of a marker, or -1 when the marker is no section marker.
long sectionLevel(std::string_view content) {
    if (inRange(content, "D0", "D9")) return content[1] - '0';
    if (inRange(content, "0D", "9D")) {
        long level = 0;
        for (size_t i = 0; i < content.size() && content[i] >= '0' && content[i] <= '9'; ++i)
            level = std::min(level * 10 + (content[i] - '0'), 1000L);
        return level;
    }
    return -1;
}

std::tm systemNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string formatDate(const std::tm& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
    return buf;
}

std::string formatTime(const std::tm& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", t.tm_hour, t.tm_min);
    return buf;
}

FontRegistrar& processFontRegistrar() {
    static FontRegistrar registrar;
    return registrar;
}

// A section marker that a word processor wrapped in a group, as in
// "{#D1#}{\par }", also takes the paragraph mark after it, keeping groups balanced.
void dropAfterSectionMarker(std::string& text, size_t from, char marker) {
    if (from < text.size() && text[from] == '}') text.erase(from, 1);
    const size_t brace = text.find('}', from);
    if (brace == std::string::npos) return;
    const size_t stop = std::min(brace, text.find(marker, from));
    text.erase(from, stop - from);
}

} // namespace

std::string_view lineBreak(TemplateKind kind) {
    return kind == TemplateKind::Rtf ? "{\\par}" : "\n";
}

std::string_view pageBreak(TemplateKind kind) {
    return kind == TemplateKind::Rtf ? "{\\page}" : "\f";
}

std::string textFromBytes(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        if (c == '\x1a') break;
        if (c != '\r') text.push_back(c);
    }
    return text;
}

void SetFontRegistrar(FontRegistrar registrar) {
    processFontRegistrar() = std::move(registrar);
}

PreparedTemplate prepareTemplate(std::string text, const BuildOptions& options) {
    const FontRegistrar& registerFont = options.registerFont ? options.registerFont : processFontRegistrar();
    applyCharsetPatch(text);
    PreparedTemplate result;
    result.kind = text.starts_with("{\\rtf") ? TemplateKind::Rtf : TemplateKind::Plain;
    const int limit = sectionLimit(result.kind);

    char marker = '#';
    size_t pos = 0;
    while ((pos = text.find(marker, pos)) != std::string::npos) {
        const size_t open = pos;
        const size_t close = text.find(marker, open + 1);
        if (close == std::string::npos) fail(messages::badStructure);
        std::string content = text.substr(open + 1, close - open - 1);
        const size_t markerLength = close - open + 1;

        if (content.starts_with("FONT=")) {
            content.erase(0, 5);
            if (registerFont) registerFont(content);
        }
        if (content.size() == 2 && content[0] == '@') {
            marker = content[1];
            text.erase(open, markerLength);
            continue;
        }
        if (content.empty()) {
            text.replace(open, markerLength, "\\'23");
            continue;
        }
        const bool picture = content.starts_with("PNG=");
        if (picture) content.erase(0, 4);
        if (content.find("\\'") == std::string::npos) content = cleanMarkerContent(std::move(content));

        if (const long level = picture ? -1 : sectionLevel(content); level >= 0) {
            // Levels that no data line can address leave nothing behind: a byte
            // of their code would be a tab, a line feed or a NUL in the report.
            std::string section;
            if (level >= 1 && level < limit) section.assign(1, static_cast<char>(level));
            text.replace(open, markerLength, section);
            dropAfterSectionMarker(text, open + section.size(), marker);
        } else if (!picture && (content == "DATE" || content == "TIME")) {
            const std::tm now = options.now ? options.now() : systemNow();
            text.replace(open, markerLength, content == "DATE" ? formatDate(now) : formatTime(now));
        } else if (!picture && content == "EOP") {
            text.replace(open, markerLength, pageBreak(result.kind));
        } else {
            const std::string slot = slotDelimiter + content + slotDelimiter;
            text.replace(open, markerLength, slot);
            if (picture && !content.empty()) result.pictures.push_back(slot);
            // Scanning resumes inside the replacement; only a slot can contain
            // the marker character again (when it is the slot delimiter itself),
            // and rescanning it would never end.
            if (marker == slotDelimiter) pos = open + slot.size();
        }
    }
    result.text = std::move(text);
    return result;
}

} // namespace report
