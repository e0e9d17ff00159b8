/*
 * Turns the engine's UTF-8 message constants into Windows-1251 bytes and raises them as
 * Varnex_Error, optionally followed by data bytes already in that encoding.
 */
#include "Messages.h"

#include "Engine.h"

namespace report {

std::string toCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // A truncated sequence or a four-byte lead keeps cp at 0 and length at 1, so each of its
        // bytes becomes its own '?'.
        char32_t cp = 0;
        size_t length = 1;
        if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            cp = char32_t(b & 0x1F) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            length = 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            cp = char32_t(b & 0x0F) << 12 | char32_t(static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6 |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            length = 3;
        }
        // U+0410 to U+044F are the 64 letters in one run, matching 0xC0 to 0xFF: U+0414 gives 0xC0
        // + 4 = 0xC4.
        if (cp >= 0x0410 && cp <= 0x044F)
            out += static_cast<char>(0xC0 + (cp - 0x0410));
        else if (cp == 0x0401)
            out += '\xA8';
        else if (cp == 0x0451)
            out += '\xB8';
        else if (cp == 0x2116)
            out += '\xB9';
        else
            out += '?';
        i += length;
    }
    return out;
}

void fail(std::string_view message) {
    throw Varnex_Error(toCp1251(message));
}

void fail(std::string_view message, std::string_view cp1251) {
    throw Varnex_Error(toCp1251(message).append(cp1251));
}

} // namespace report
