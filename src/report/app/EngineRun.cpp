/*
 * Connects the report engine to the window logic and turns the engine's byte texts into QString.
 * engineText first tries strict UTF-8 and falls back to Windows-1251. engineRun returns a closure
 * that converts the three file names to the local file-system encoding and passes font names
 * through the same decoding. A Varnex_Error thrown by BuildReport becomes the returned message.
 */
#include "EngineRun.h"

#include "Engine.h"

#include <QFile>
#include <QStringDecoder>

namespace reportapp {

namespace {

// Windows-1251 bytes 0x80..0xBF; 0xC0..0xFF are А..я in order.
constexpr char16_t cp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Decodes one byte at a time: bytes below 0x80 stay as they are, 0x80..0xBF go through the table,
// and 0xC0..0xFF are computed, so 0xC0 gives U+0410 and 0xFF gives U+044F.
QString fromCp1251(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80)
            text += QChar(char16_t(b));
        else if (b < 0xC0)
            text += QChar(cp1251High[b - 0x80]);
        else
            text += QChar(char16_t(0x0410 + (b - 0xC0)));
    }
    return text;
}

// QFile::encodeName gives the local 8-bit file-system form expected by the engine's std::string
// paths.
std::string path(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

} // namespace

QString engineText(const QByteArray& bytes) {
    // Stateless decoding treats a sequence cut off at the end as an error, and any error switches
    // the whole text to Windows-1251.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromCp1251(bytes) : text;
}

EngineRun engineRun(std::function<void(const QString& fontFile)> registerFont) {
    return [registerFont](const QString& dataFile, const QString& templateFile, const QString& reportFile, int& line,
                          const std::function<int(int)>& progress) -> std::optional<QString> {
        report::BuildOptions options;
        // The option is set only when a callback was given; otherwise options keeps its default.
        if (registerFont)
            options.registerFont = [registerFont](const std::string& font) {
                registerFont(engineText(QByteArray::fromStdString(font)));
            };
        try {
            report::BuildReport(path(dataFile), path(templateFile), path(reportFile), line, progress, options);
        } catch (const report::Varnex_Error& e) {
            return engineText(QByteArray(e.what()));
        }
        return std::nullopt;
    };
}

} // namespace reportapp
