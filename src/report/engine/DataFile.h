#pragma once

#include "TemplateFormat.h"

#include <memory>
#include <string>
#include <string_view>

namespace report {

enum class LineKind { Empty, Comment, OemOn, OemOff, Field };

LineKind classifyLine(std::string_view line);

// The second character read as a decimal digit; 0 when it is not one.
int lineLevel(std::string_view line);

// One step through a field line.
struct NextField {
    int level = 0;
    std::string slot;      // the name between two slot delimiters; empty: no more fields
    std::string value;     // transformed for the template kind
    std::string_view raw;  // the value as the line has it
    std::string_view rest; // the line from the next field's prefix on, or empty
};

// Takes a field line, or the rest that the previous step returned.
NextField nextField(std::string_view line, TemplateKind kind);
// The same into f, whose strings keep their memory from line to line.
void nextField(std::string_view line, TemplateKind kind, NextField& f);

// RTF escaping, then line and page breaks of the kind.
std::string transformValue(std::string_view value, TemplateKind kind);
void appendTransformed(std::string& out, std::string_view value, TemplateKind kind);

// DOS (CP866) bytes to Windows-1251.
std::string oemToAnsi(std::string_view bytes);

// Reads the data file line by line as text. Like the C stream it mimics, it
// notices the end of the file only when a read finds nothing, so a file that
// ends with a line feed yields one more, empty line.
class DataReader {
public:
    // Raises Varnex_Error when the file cannot be opened for reading.
    explicit DataReader(const std::string& path);
    ~DataReader();
    DataReader(const DataReader&) = delete;
    DataReader& operator=(const DataReader&) = delete;

    bool atEnd() const { return m_atEnd; }
    // The next line without its line feed, converted when OEM conversion is on.
    void readLine(std::string& line);
    std::string readLine() {
        std::string line;
        readLine(line);
        return line;
    }
    void setOem(bool on) { m_oem = on; }

private:
    bool fill();

    int m_fd = -1;
    bool m_atEnd = false;
    bool m_oem = false;
    std::unique_ptr<char[]> m_buffer;
    size_t m_next = 0;
    size_t m_end = 0;
    size_t m_ctrlZ = 0; // the first Ctrl-Z of the buffer, or m_end
};

} // namespace report
