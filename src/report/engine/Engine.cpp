#include "Engine.h"

#include "DataFile.h"
#include "Merge.h"
#include "Messages.h"
#include "Picture.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <unistd.h>
#include <vector>

namespace report {

namespace {

constexpr size_t blockSize = 4096;
constexpr size_t outputBuffer = 64 * 1024;

class FileHandle {
public:
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return m_fd; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closing can be where a write finally fails, so its result matters.
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string readTemplate(const std::string& path) {
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (file.fd() < 0 || ::fstat(file.fd(), &st) != 0 || S_ISDIR(st.st_mode)) fail(messages::templateNotOpened);
    std::string bytes;
    std::string block(blockSize, '\0');
    for (;;) {
        const ssize_t n = ::read(file.fd(), block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(messages::templateNotOpened);
        if (n == 0) break;
        bytes.append(block, 0, static_cast<size_t>(n));
    }
    return textFromBytes(bytes);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool isReserved(unsigned char c, TemplateKind kind) {
    return c == static_cast<unsigned char>(slotDelimiter) || (c >= 1 && c < sectionLimit(kind));
}

// Appends text without unfilled slots and section bodies; with crlf, each line
// feed as the two bytes a text file on the original platform has.
void appendStripped(std::string& out, std::string_view text, TemplateKind kind, bool crlf) {
    size_t i = 0;
    while (i < text.size()) {
        size_t plain = i;
        // Eight bytes at a time while none of them is a control byte.
        for (std::uint64_t w; plain + 8 <= text.size(); plain += 8) {
            std::memcpy(&w, text.data() + plain, 8);
            if ((w - 0x2020202020202020u) & ~w & 0x8080808080808080u) break;
        }
        while (plain < text.size() && static_cast<unsigned char>(text[plain]) >= 32) ++plain;
        out.append(text, i, plain - i);
        if (plain == text.size()) break;
        const char c = text[plain];
        if (isReserved(static_cast<unsigned char>(c), kind)) {
            const size_t partner = text.find(c, plain + 1);
            i = partner == std::string_view::npos ? plain + 1 : partner + 1;
            continue;
        }
        if (c == '\n' && crlf) out += '\r';
        out += c;
        i = plain + 1;
    }
}

class Run {
public:
    Run(PreparedTemplate prepared, int reportFd)
        : m_kind(prepared.kind), m_template(std::move(prepared.text)), m_report(reportFd) {}

    TemplateKind kind() const { return m_kind; }
    void headerLine(const NextField& field);
    void sectionLine(std::span<const NextField> fields);
    void finish();
    // On a failure the report keeps every completed copy.
    void writeOut();
    // A picture that cannot be had leaves no report: a document with a hole
    // where a label's code should be is worse than none.
    void discard() {
        m_out.clear();
        m_report.close();
    }

private:
    size_t findInRemaining(char c) const {
        const size_t pos = m_template.find(c, m_start);
        return pos == std::string::npos ? pos : pos - m_start;
    }
    void moveToPending(size_t length) {
        m_pending.append(m_template, m_start, length);
        m_start += length;
    }
    void flush();

    const TemplateKind m_kind;
    // The remaining template is m_template from m_start on; bodies are copied
    // out of it, so it only ever loses its front.
    const std::string m_template;
    size_t m_start = 0;
    std::string m_pending;
    // Flushed text not yet in the file: one write per section line would
    // cost more than the merge itself. Bounded, so memory stays flat.
    std::string m_out;
    std::string m_scratch; // fillSlots' working copy, kept for its capacity
    int m_previousLevel = 0;
    bool m_writeFailed = false;
    FileHandle m_report;
};

void Run::headerLine(const NextField& field) {
    // A line without a field has nothing to look for.
    if (field.slot.empty()) {
        m_previousLevel = 0;
        return;
    }
    if (findSlot(m_pending, 0, field.slot) == std::string::npos) {
        if (const size_t slot = findSlot(m_template, m_start, field.slot); slot != std::string::npos) {
            size_t end = m_template.size();
            for (size_t i = slot; i < m_template.size(); ++i) {
                const auto c = static_cast<unsigned char>(m_template[i]);
                if (c >= 1 && c < sectionLimit(m_kind)) {
                    end = i;
                    break;
                }
            }
            moveToPending(end - m_start);
        }
    }
    fillSlots(m_pending, {&field, 1}, m_scratch);
    m_previousLevel = 0;
}

void Run::sectionLine(std::span<const NextField> fields) {
    const int level = fields.front().level;
    const char mark = static_cast<char>(level);
    const size_t open = findInRemaining(mark);
    if (open == std::string::npos) return;
    const size_t close = m_template.find(mark, m_start + open + 1);
    if (close == std::string::npos) return;
    const size_t body = m_start + open + 1;

    if (m_previousLevel == 0) {
        // The text before the sections goes out with the first copy.
        const size_t cut = level == 1 ? open : findInRemaining('\x01');
        if (cut != std::string::npos && cut > 0) moveToPending(cut);
    }
    // Moving the front only advances m_start, so the body's place still holds.
    m_pending.append(m_template, body, close - body);
    fillSlots(m_pending, fields, m_scratch);
    flush();
    if (m_writeFailed) fail(messages::writeFailed);
    m_previousLevel = level;
}

void Run::finish() {
    moveToPending(m_template.size() - m_start);
    flush();
    writeOut();
    if (!m_report.close()) m_writeFailed = true;
    if (m_writeFailed) fail(messages::writeFailed);
}

void Run::flush() {
    appendStripped(m_out, m_pending, m_kind, true);
    m_pending.clear();
    if (m_out.size() >= outputBuffer) writeOut();
}

void Run::writeOut() {
    if (!m_writeFailed && !writeAll(m_report.fd(), m_out)) m_writeFailed = true;
    m_out.clear();
}

} // namespace

std::string stripReserved(std::string_view text, TemplateKind kind) {
    std::string out;
    out.reserve(text.size());
    appendStripped(out, text, kind, false);
    return out;
}

size_t findSlot(std::string_view text, size_t from, std::string_view slot) {
    size_t open = text.find(slotDelimiter, from);
    while (open != std::string_view::npos) {
        const size_t close = text.find(slotDelimiter, open + 1);
        if (close == std::string_view::npos) break;
        if (text.substr(open, close - open + 1) == slot) return open;
        open = text.find(slotDelimiter, close + 1);
    }
    return std::string_view::npos;
}

void fillSlots(std::string& text, std::span<const NextField> fields, std::string& filled) {
    filled.clear();
    size_t copied = 0;
    size_t open = text.find(slotDelimiter);
    while (open != std::string::npos) {
        const size_t close = text.find(slotDelimiter, open + 1);
        if (close == std::string::npos) break;
        const std::string_view slot = std::string_view(text).substr(open, close - open + 1);
        for (const NextField& f : fields) {
            // Names mostly differ in length or first letter: no call to compare them.
            if (f.slot.size() == slot.size() && f.slot[1] == slot[1] && f.slot == slot) {
                filled.append(text, copied, open - copied);
                filled += f.value;
                copied = close + 1;
                break;
            }
        }
        open = text.find(slotDelimiter, close + 1);
    }
    if (copied == 0) return;
    filled.append(text, copied);
    text.swap(filled);
}

void BuildReport(const std::string& dataPath, const std::string& templatePath, const std::string& reportPath,
                 int& lineCounter, const ProgressCallback& progress, const BuildOptions& options) {
    lineCounter = 0;
    std::string templateText = readTemplate(templatePath);
    DataReader data(dataPath);
    FileHandle report(::open(reportPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (report.fd() < 0) fail(messages::reportNotOpened);
    // The report is created (and emptied) before the template can fail.
    PreparedTemplate prepared = prepareTemplate(std::move(templateText), options);
    const std::vector<std::string> pictures = std::move(prepared.pictures);
    Run run(std::move(prepared), report.release());
    const TemplateKind kind = run.kind();
    const std::string dataFolder = folderOf(dataPath);
    bool pictureFailed = false;

    std::string line;
    // Reused from line to line, so that fields cost no allocation once warm.
    std::vector<NextField> fields;
    size_t count = 0;
    auto next = [&](std::string_view text) {
        if (count == fields.size()) fields.emplace_back();
        nextField(text, kind, fields[count++]);
    };
    // A plain report keeps a picture field's value, the file's name, as text.
    auto insertPictures = [&] {
        if (pictures.empty() || kind != TemplateKind::Rtf) return;
        for (size_t i = 0; i < count; ++i) {
            NextField& f = fields[i];
            if (f.raw.empty() || std::find(pictures.begin(), pictures.end(), f.slot) == pictures.end()) continue;
            f.value.clear();
            pictureFailed = true;
            appendPictureFile(f.value, f.raw, dataFolder);
            pictureFailed = false;
        }
    };
    try {
        while (!data.atEnd()) {
            data.readLine(line);
            ++lineCounter;
            if (progress && progress(lineCounter) != 0) fail(messages::cancelled);
            switch (classifyLine(line)) {
            case LineKind::Empty:
            case LineKind::Comment: continue;
            case LineKind::OemOn: data.setOem(true); continue;
            case LineKind::OemOff: data.setOem(false); continue;
            case LineKind::Field: break;
            }
            count = 0;
            next(line);
            if (fields[0].level >= sectionLimit(kind)) fail(messages::badStructure);
            if (fields[0].level == 0) {
                insertPictures();
                run.headerLine(fields[0]);
                continue;
            }
            while (!fields[count - 1].slot.empty() && !fields[count - 1].rest.empty()) next(fields[count - 1].rest);
            insertPictures();
            run.sectionLine({fields.data(), count});
        }
    } catch (const Varnex_Error&) {
        if (pictureFailed) {
            run.discard();
            ::unlink(reportPath.c_str());
        } else {
            run.writeOut();
        }
        throw;
    }
    run.finish();
}

} // namespace report
