// libFuzzer target for hardware::read: one input is the bytes of a file.
// A description or a failure with one line of message is an expected
// outcome; a crash, a sanitizer report, a hang, an exception, or a
// description whose lines would not print as four fields is a finding.
#include "hardware/Hardware.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void finding(const char* what, const QString& detail) {
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto d = hardware::read(bytes, &error);
    if (!d) {
        if (error.isEmpty()) finding("a failure without a message", {});
        if (error.contains(u'\n')) finding("a message of more than one line", error);
        return 0;
    }
    static constexpr std::array kinds = {1, 2, 4, 5, 6, 7, 8, 9, 10, 14};
    int last = 0;
    for (const hardware::Item& item : d->items) {
        if (std::find(kinds.begin(), kinds.end(), item.kind) == kinds.end())
            finding("an unknown kind", QString::number(item.kind));
        if (item.kind < last) finding("items out of order", QString::number(item.kind));
        last = item.kind;
        const QString line = hardware::line(item);
        if (line.count(u'\t') != 3 || line.contains(u'\n') || line.contains(u'\r')) finding("a broken line", line);
        for (QChar c : item.size)
            if (!c.isDigit()) finding("a size that is no number", item.size);
    }
    return 0;
}
