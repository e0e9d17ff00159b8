/*
 * Checks that a file's bytes form a whole PNG and embeds it in an RTF report as a hex picture
 * group. appendPictureFile builds the path from the data folder, reads the whole file and raises
 * Varnex_Error through fail when it cannot. readPng walks the chunks, checking each length and
 * CRC, and turns the pixel size into twips using pHYs. appendRtfPicture then writes the control
 * words and the hex digits.
 */
#include "Picture.h"

#include "Messages.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace report {

namespace {

constexpr std::string_view pngSignature{"\x89PNG\r\n\x1a\n", 8};
// Larger files are no label or logo; reading them would only fill memory.
constexpr off_t largestPicture = 32 * 1024 * 1024;
constexpr double defaultDpi = 96;

// The standard CRC-32 table that PNG uses, built at compile time: entry n is n put through eight
// shift-and-xor steps.
constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}();

// The register starts and ends inverted, and each byte is handled by one table lookup.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes) c = crcTable[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The caller must make sure the four bytes from at exist.
std::uint32_t bigEndian(std::string_view bytes, size_t at) {
    std::uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// There are 1440 twips per inch, so 100 pixels at 96 dpi give round(100 * 1440 / 96) = 1500.
// Results are clamped to between 1 and 31680.
std::uint32_t twips(std::uint32_t pixels, double dpi) {
    const double t = std::round(pixels * 1440.0 / dpi);
    return t < 1 ? 1 : t > 31680 ? 31680 : static_cast<std::uint32_t>(t); // at most 22 inches
}

} // namespace

std::optional<PngInfo> readPng(std::string_view bytes) {
    if (!bytes.starts_with(pngSignature)) return std::nullopt;
    PngInfo info;
    double dpiX = defaultDpi;
    double dpiY = defaultDpi;
    bool header = false;
    bool data = false;
    for (size_t at = pngSignature.size();;) {
        // A chunk needs 12 bytes besides its body: length, type and CRC. Subtracting from the
        // size, never adding to at, keeps these checks from overflowing.
        if (bytes.size() - at < 12) return std::nullopt;
        const std::uint32_t length = bigEndian(bytes, at);
        if (length > 0x7FFFFFFFu || bytes.size() - at - 12 < length) return std::nullopt;
        const std::string_view type = bytes.substr(at + 4, 4);
        const std::string_view body = bytes.substr(at + 8, length);
        // The CRC covers the type and the body, not the length.
        if (crc32(bytes.substr(at + 4, 4 + length)) != bigEndian(bytes, at + 8 + length)) return std::nullopt;
        at += 12 + length;
        if (!header) {
            // The first chunk must be a 13-byte IHDR, whose first eight bytes are the width and
            // height.
            if (type != "IHDR" || length != 13) return std::nullopt;
            info.width = bigEndian(body, 0);
            info.height = bigEndian(body, 4);
            if (info.width == 0 || info.height == 0 || info.width > 0x7FFFFFFFu || info.height > 0x7FFFFFFFu)
                return std::nullopt;
            header = true;
        } else if (type == "pHYs" && length == 9 && body[8] == 1) {
            // Dots per metre; a resolution below one dot per inch is taken as none.
            const std::uint32_t x = bigEndian(body, 0);
            const std::uint32_t y = bigEndian(body, 4);
            if (x >= 40 && y >= 40) {
                // 3780 dots per metre gives 3780 * 0.0254 = 96.012 dpi.
                dpiX = x * 0.0254;
                dpiY = y * 0.0254;
            }
        } else if (type == "IDAT") {
            data = true;
        } else if (type == "IEND") {
            // An IEND with no IDAT before it is taken as no image.
            if (!data) return std::nullopt;
            info.widthTwips = twips(info.width, dpiX);
            info.heightTwips = twips(info.height, dpiY);
            return info;
        }
    }
}

void appendRtfPicture(std::string& out, std::string_view png, const PngInfo& info) {
    out += "{\\pict\\pngblip\\picw" + std::to_string(info.width) + "\\pich" + std::to_string(info.height) +
           "\\picwgoal" + std::to_string(info.widthTwips) + "\\pichgoal" + std::to_string(info.heightTwips) + "\n";
    static constexpr char digits[] = "0123456789abcdef";
    out.reserve(out.size() + png.size() * 2 + png.size() / 64 + 2);
    for (size_t i = 0; i < png.size(); ++i) {
        const auto b = static_cast<unsigned char>(png[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
        // After every 64 bytes (128 digits) a line feed keeps lines short.
        if (i % 64 == 63) out += '\n';
    }
    out += '}';
}

// "/a/b.png" gives "/a", "/b.png" gives "/" and "b.png" gives ".".
std::string folderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

void appendPictureFile(std::string& out, std::string_view name, std::string_view dataFolder) {
    std::string path;
    // A name starting with '/' is used as it is; any other name is joined to the data folder.
    if (!name.starts_with('/')) {
        path.assign(dataFolder);
        path += '/';
    }
    path += name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // ENOENT and ENOTDIR mean the file or a folder on its path does not exist; any other error
    // reports the file as unreadable.
    if (fd < 0)
        fail(errno == ENOENT || errno == ENOTDIR ? messages::pictureMissing : messages::pictureUnreadable, name);
    std::string bytes;
    struct stat st {};
    // Only a regular file of at most 32 MiB is read, in a buffer sized once from fstat.
    bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= largestPicture;
    if (read) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (read && done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // A read returning 0 before the expected size means the file shrank, and the file
            // counts as unreadable.
            if (n <= 0)
                read = false;
            else
                done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    // The descriptor is already closed here, so no failure path leaves it open.
    if (!read) fail(messages::pictureUnreadable, name);
    const std::optional<PngInfo> info = readPng(bytes);
    if (!info) fail(messages::pictureDamaged, name);
    appendRtfPicture(out, bytes, *info);
}

} // namespace report
