#pragma once
// Pictures in RTF reports. A template marks a field as a picture with
// "#PNG=name#"; the data file gives the PNG file's name as that field's
// value, and the report gets the picture itself in place of the name:
// "{\pict\pngblip\picwW\pichH\picwgoalX\pichgoalY <hex of the file>}".
// The picture's printed size comes from the file's resolution (its pHYs
// chunk; 96 dots per inch without one).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace report {

struct PngInfo {
    std::uint32_t width = 0;  // pixels
    std::uint32_t height = 0; // pixels
    std::uint32_t widthTwips = 0;
    std::uint32_t heightTwips = 0;
};

// Reads a PNG file's chunks: nullopt unless the bytes are a whole PNG (the
// signature, a valid IHDR first, image data, IEND, every chunk complete and
// its CRC right). Bytes after IEND are ignored.
std::optional<PngInfo> readPng(std::string_view bytes);

// The RTF picture group of a PNG file read by readPng.
void appendRtfPicture(std::string& out, std::string_view png, const PngInfo& info);

// The picture named by a field's value (Windows-1251, as the data file has
// it): a relative name is taken from the data file's folder. Raises
// Varnex_Error naming the file when it is missing, unreadable or no PNG.
void appendPictureFile(std::string& out, std::string_view name, std::string_view dataFolder);

// The folder part of a path ("." for a bare name).
std::string folderOf(std::string_view path);

} // namespace report
