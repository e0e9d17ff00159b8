/*
 * Replays one report run in memory. asText reads each file as text mode would. prepare turns
 * template markers into section marks, which are bytes 1 up to limit, and into slots bracketed by
 * vertical tabs. Run passes each data line through nextField to Merge::header or Merge::section.
 * Merge holds the unused template in remaining, text waiting to be written in pending, and the
 * written bytes in report. flush strips leftover marks and slots and writes line feeds as CRLF. A
 * Failure ends the run and keeps whatever report was already flushed.
 */
#include "model.h"

#include <cstdio>
#include <vector>

namespace model {

namespace {

// Thrown for an unclosed marker or a line level at or above the limit; compared byte for byte with
// the engine's message.
const std::string structureError =
    "\xce\xf8\xe8\xe1\xea\xe0 \xe2 \xf1\xf2\xf0\xf3\xea\xf2\xf3\xf0\xe5 \xf4\xe0\xe9\xeb\xe0 "
    "\xf8\xe0\xe1\xeb\xee\xed\xe0 \xe8/\xe8\xeb\xe8 \xe4\xe0\xed\xed\xfb\xf5";
// Thrown when the line counter reaches cancelAt.
const std::string cancelError =
    "\xd1\xee\xe7\xe4\xe0\xed\xe8\xe5 \xee\xf2\xf7\xe5\xf2\xe0 \xef\xf0\xe5\xf0\xe2\xe0\xed\xee";

struct Failure {
    std::string message;
};

// Every slot in the prepared text reads VT name VT.
constexpr char VT = '\x0b';

// Text mode: CR vanishes, Ctrl-Z ends the file.
std::string asText(std::string_view bytes) {
    // Everything from the first Ctrl-Z on is dropped before the CRs are removed.
    std::string s(bytes.substr(0, bytes.find('\x1a')));
    for (std::size_t p; (p = s.find('\r')) != std::string::npos;) s.erase(p, 1);
    return s;
}

void replaceForward(std::string& s, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains from, such as a
    // backslash turned into \'5C, is not replaced again.
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

bool keptInName(unsigned char c) {
    // Besides ASCII letters, digits and underscore, the bytes 0xC0 and up, 0xA8 and 0xB8 are kept.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c >= 0xC0 ||
           c == 0xA8 || c == 0xB8;
}

std::string clean(std::string s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (keptInName(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '{' || c == '\\') {
            // The space and the brace are searched from the start of s, not from i. The character
            // is dropped through the first space, else through the first '}', else alone.
            const std::size_t space = s.find(' ');
            const std::size_t brace = s.find('}');
            if (space != std::string::npos)
                s.erase(i, space - i + 1);
            else if (brace != std::string::npos)
                s.erase(i, brace - i + 1);
            else
                s.erase(i, 1);
        } else {
            // Any other byte is dropped.
            s.erase(i, 1);
        }
    }
    return s;
}

std::string twoDigits(int v) {
    char b[8];
    // v % 100 keeps two digits, so 7 prints 07 and 123 prints 23.
    std::snprintf(b, sizeof b, "%02d", v % 100);
    return b;
}

struct Prepared {
    std::string text;
    bool rtf = false;
    // limit is the first level byte that is not a section mark: 9 for RTF templates, 8 otherwise.
    int limit = 8;
};

Prepared prepare(std::string text, const std::tm& now) {
    // Every \fcharset0 becomes \fcharset204 before any marker is read.
    for (std::size_t p; (p = text.find("\\fcharset0")) != std::string::npos;) text.replace(p, 10, "\\fcharset204");
    Prepared out;
    out.rtf = text.rfind("{\\rtf", 0) == 0;
    out.limit = out.rtf ? 9 : 8;
    // mc is the marker character; a marker @x switches it to x for the rest of the text.
    char mc = '#';
    std::size_t pos = 0;
    for (std::size_t open; (open = text.find(mc, pos)) != std::string::npos;) {
        const std::size_t close = text.find(mc, open + 1);
        if (close == std::string::npos) throw Failure{structureError};
        const std::size_t length = close - open + 1;
        std::string content = text.substr(open + 1, close - open - 1);
        // A FONT= prefix is dropped, so FONT=DATE is read as DATE.
        if (content.rfind("FONT=", 0) == 0) content.erase(0, 5);
        // The next search starts where this marker began, so the replacement is scanned again; a
        // slot needs the step further down when mc is VT.
        pos = open;
        if (content.size() == 2 && content[0] == '@') {
            mc = content[1];
            text.erase(open, length);
            continue;
        }
        if (content.empty()) {
            // An empty marker becomes the RTF escape \'23 and is not dropped.
            text.replace(open, length, "\\'23");
            continue;
        }
        // Names that already hold a \' escape are compared raw; all others are cleaned first.
        if (content.find("\\'") == std::string::npos) content = clean(content);
        // The comparisons are on strings. "D3" gives level 3. "12" and "3D" both lie between "0D"
        // and "9D", so they read their leading digits as 12 and 3.
        if ((content > "D0" && content <= "D9") || (content > "0D" && content <= "9D")) {
            long level = 0;
            if (content[0] == 'D')
                level = content[1] - '0';
            else
                for (std::size_t i = 0; i < content.size() && content[i] >= '0' && content[i] <= '9'; ++i)
                    level = std::min(level * 10 + (content[i] - '0'), 1000L);
            // A level from 1 to limit-1 leaves one byte of that value as the mark; any other level
            // leaves nothing.
            const std::string section = level >= 1 && level < out.limit ? std::string(1, char(level)) : std::string();
            text.replace(open, length, section);
            const std::size_t after = open + section.size();
            // One '}' directly after the mark is removed.
            if (after < text.size() && text[after] == '}') text.erase(after, 1);
            const std::size_t brace = text.find('}', after);
            if (brace != std::string::npos) {
                const std::size_t marker = text.find(mc, after);
                // Text after the mark is then erased up to the next '}' or the next marker,
                // whichever comes first. Nothing is erased when no '}' follows.
                text.erase(after, (marker < brace ? marker : brace) - after);
            }
        } else if (content == "DATE") {
            // tm_mon counts from 0 and tm_year from 1900, so day 3 with tm_mon 0 prints 03.01
            // followed by the full year.
            text.replace(open, length,
                         twoDigits(now.tm_mday) + "." + twoDigits(now.tm_mon + 1) + "." +
                             std::to_string(now.tm_year + 1900));
        } else if (content == "TIME") {
            text.replace(open, length, twoDigits(now.tm_hour) + ":" + twoDigits(now.tm_min));
        } else if (content == "EOP") {
            // A page marker becomes an RTF page group, or a form feed in plain text.
            text.replace(open, length, out.rtf ? "{\\page}" : "\f");
        } else {
            const std::string slot = VT + content + VT;
            text.replace(open, length, slot);
            if (mc == VT) // the slot would be found again for ever
                pos = open + slot.size();
        }
    }
    out.text = std::move(text);
    return out;
}

// One field of a data line: its level digit, the slot it fills, its escaped value, and the line
// from the next field with the same prefix on.
struct Field {
    int level = 0;
    std::string slot; // empty: no (more) fields
    std::string value;
    std::string rest;
};

Field nextField(const std::string& s, bool rtf) {
    Field f;
    // The level is read from the second byte even when the prefix check then fails, so Run can
    // still reject the line by its level.
    f.level = s.size() >= 2 && s[1] >= '0' && s[1] <= '9' ? s[1] - '0' : 0;
    const std::string prefix = s.substr(0, 3);
    // Only lines that start with |0: through |9: hold fields; any other line returns an empty
    // slot.
    if (!(prefix >= "|0:" && prefix <= "|9:")) return f;
    std::string rest = s.substr(prefix.size());
    const std::size_t colon = rest.find(':');
    // An empty name or a missing second colon also returns no slot.
    if (colon == 0 || colon == std::string::npos) return f;
    f.slot = VT + rest.substr(0, colon) + VT;
    rest.erase(0, colon + 1);
    // The value runs to the next copy of the same three-byte prefix: in |1:A:x|1:B:y the value of
    // A is x and rest is |1:B:y.
    const std::size_t next = rest.find(prefix);
    f.value = rest.substr(0, next);
    f.rest = next == std::string::npos ? std::string() : rest.substr(next);
    // The backslash is escaped first, so the escapes added for the braces are not escaped again.
    replaceForward(f.value, "\\", "\\'5C");
    replaceForward(f.value, "{", "\\'7B");
    replaceForward(f.value, "}", "\\'7D");
    // The breaks are inserted after the escaping, so their own braces and backslashes stay as they
    // are.
    replaceForward(f.value, "|EOL:", rtf ? "{\\par}" : "\n");
    replaceForward(f.value, "|EOP:", rtf ? "{\\page}" : "\f");
    return f;
}

// Bytes in the listed OEM ranges are shifted by fixed offsets. Any other high byte is kept and
// marks the run uncertain.
unsigned char oemLetter(unsigned char c, bool& uncertain) {
    if (c < 0x80) return c;
    if (c < 0xB0) return static_cast<unsigned char>(c + 0x40);
    if (c >= 0xE0 && c < 0xF0) return static_cast<unsigned char>(c + 0x10);
    if (c == 0xF0) return 0xA8;
    if (c == 0xF1) return 0xB8;
    uncertain = true; // box drawing and signs: the engine's own look-alikes
    return c;
}

// Slots are taken pair by pair: the text between two neighbouring slots is
// never read as a slot, even when a field is named like it. This is the
// engine's chosen departure from searching for "\v name \v" anywhere.
std::size_t findSlot(const std::string& text, const std::string& slot) {
    for (std::size_t open = text.find(VT); open != std::string::npos;) {
        const std::size_t close = text.find(VT, open + 1);
        if (close == std::string::npos) break;
        if (text.compare(open, close - open + 1, slot) == 0) return open;
        // The search resumes after the closing VT, so the closing VT of one pair never opens the
        // next.
        open = text.find(VT, close + 1);
    }
    return std::string::npos;
}

// Each slot takes the value of the first field of its name; inserted values
// are not searched again.
void fill(std::string& text, const std::vector<Field>& fields) {
    for (std::size_t open = text.find(VT); open != std::string::npos;) {
        const std::size_t close = text.find(VT, open + 1);
        if (close == std::string::npos) break;
        // A slot that matches no field stays in place, and the search goes on after it.
        std::size_t next = close + 1;
        for (const Field& f : fields)
            if (!f.slot.empty() && text.compare(open, close - open + 1, f.slot) == 0) {
                text.replace(open, close - open + 1, f.value);
                // next skips the inserted value, so a value that contains VT cannot form a new
                // slot.
                next = open + f.value.size();
                break;
            }
        open = text.find(VT, next);
    }
}

// previous is the level of the last section line, or 0 after a header.
struct Merge {
    const Prepared& t;
    std::string remaining;
    std::string pending;
    std::string report;
    int previous = 0;

    // The special bytes are VT and the section marks 1 to limit-1; NUL is not one.
    bool isSpecial(char c) const { return c == VT || (c >= 1 && c < t.limit); }

    void flush() {
        std::size_t i = 0;
        while (i < pending.size()) {
            const char c = pending[i];
            if (!isSpecial(c)) {
                ++i;
                continue;
            }
            const std::size_t twin = pending.find(c, i + 1);
            // A special byte is dropped together with everything up to its next twin, so "a\vX\vb"
            // becomes "ab"; a byte with no twin is dropped alone.
            pending.erase(i, twin == std::string::npos ? 1 : twin - i + 1);
        }
        // Line feeds become CRLF, as a text-mode write would produce.
        for (const char c : pending) report += c == '\n' ? std::string("\r\n") : std::string(1, c);
        pending.clear();
    }

    void header(const Field& f) {
        // When the header's slot is not yet in pending, template text up to the next section mark
        // is moved from remaining into pending; then the slot is filled.
        if (!f.slot.empty() && findSlot(pending, f.slot) == std::string::npos) {
            const std::size_t at = findSlot(remaining, f.slot);
            if (at != std::string::npos) {
                std::size_t end = at;
                while (end < remaining.size() && !(remaining[end] >= 1 && remaining[end] < t.limit)) ++end;
                pending += remaining.substr(0, end);
                remaining.erase(0, end);
            }
        }
        fill(pending, {f});
        // previous goes back to 0, so the next section line again moves the template text before
        // its mark into pending.
        previous = 0;
    }

    void section(const Field& f) {
        const char mark = char(f.level);
        const std::size_t first = remaining.find(mark);
        // A level whose mark pair is missing from remaining is ignored.
        if (first == std::string::npos) return;
        const std::size_t second = remaining.find(mark, first + 1);
        if (second == std::string::npos) return;
        // remaining keeps the body, so each later line of the same level repeats it.
        const std::string body = remaining.substr(first + 1, second - first - 1);
        if (previous == 0) {
            // After a header, text up to the mark (level 1) or up to the first byte 1 (other
            // levels) is moved to pending: with remaining "ab\1x\1" at level 1, ab moves.
            const std::size_t cut = f.level == 1 ? first : remaining.find('\x01');
            if (cut != std::string::npos && cut > 0) {
                pending += remaining.substr(0, cut);
                remaining.erase(0, cut);
            }
        }
        pending += body;
        std::vector<Field> fields{f};
        // The following fields of the line are parsed into the same list, so one line can fill
        // several slots of one body.
        while (!fields.back().slot.empty() && !fields.back().rest.empty())
            fields.push_back(nextField(fields.back().rest, t.rtf));
        fill(pending, fields);
        // Each section line is flushed at once, which writes its filled body to report.
        flush();
        previous = f.level;
    }
};

} // namespace

Result Run(std::string_view templ, std::string_view data, const std::tm& now, int cancelAt) {
    Result r;
    Prepared t;
    try {
        // A structure error in the template ends the run with an empty report and a counter of 0.
        t = prepare(asText(templ), now);
    } catch (const Failure& f) {
        r.error = f.message;
        return r;
    }
    // The whole prepared text starts as remaining.
    Merge m{t, t.text, {}, {}, 0};

    // Every line feed ends a line, and what follows the last one is a line too.
    std::vector<std::string> lines;
    const std::string text = asText(data);
    for (std::size_t from = 0;;) {
        const std::size_t lf = text.find('\n', from);
        lines.push_back(text.substr(from, lf == std::string::npos ? std::string::npos : lf - from));
        if (lf == std::string::npos) break;
        from = lf + 1;
    }

    // The lines after |DOS: are converted by oemLetter until a |WIN: line.
    bool oem = false;
    try {
        for (std::string line : lines) {
            if (oem)
                for (char& c : line) c = static_cast<char>(oemLetter(static_cast<unsigned char>(c), r.uncertain));
            // The counter rises before the cancel check and before comment lines are skipped, so
            // cancelling at line n leaves r.lines at n.
            ++r.lines;
            if (r.lines == cancelAt) throw Failure{cancelError};
            if (line.empty() || line[0] == '#') continue;
            if (line.rfind("|DOS:", 0) == 0) {
                oem = true;
                continue;
            }
            if (line.rfind("|WIN:", 0) == 0) {
                oem = false;
                continue;
            }
            const Field f = nextField(line, t.rtf);
            // A level of limit or more fails the run, for example |8: with a plain-text template.
            if (f.level >= t.limit) throw Failure{structureError};
            if (f.level == 0)
                m.header(f);
            else
                m.section(f);
        }
        // At the end the unused template is appended and flushed, which strips its unfilled slots
        // and section marks.
        m.pending += m.remaining;
        m.flush();
    } catch (const Failure& f) {
        // On failure report keeps only what was flushed before it.
        r.error = f.message;
    }
    r.report = m.report;
    return r;
}

} // namespace model
