// Public interface of the Report merge engine: one report run merges a data
// file with a template into a report file. Plain C++ on Windows-1251 bytes.
#pragma once

#include <ctime>
#include <exception>
#include <functional>
#include <string>

namespace report {

// The one failure type of a report run. The message is Windows-1251 text.
struct Varnex_Error : std::exception {
    explicit Varnex_Error(std::string text) : message(std::move(text)) {}
    const char* what() const noexcept override { return message.c_str(); }

    std::string message;
};

// Called after each data line has been read and counted, with the line number.
// 0 lets the run go on; any other value cancels it.
using ProgressCallback = std::function<int(int line)>;

// Receives the font file named by a "FONT=" marker. The front end registers it
// for its own process; the engine itself never touches the system's fonts.
using FontRegistrar = std::function<void(const std::string& fontPath)>;

struct BuildOptions {
    FontRegistrar registerFont;   // empty: fonts are not registered
    std::function<std::tm()> now; // empty: the current local time (DATE, TIME)
};

// Process-wide font hook used when BuildOptions::registerFont is empty.
void SetFontRegistrar(FontRegistrar registrar);

// One report run. lineCounter is set to 0 at the start and counts every data
// line read; after a Varnex_Error it names the line the run stopped at.
// Paths are used unchanged. progress may be empty.
void BuildReport(const std::string& dataPath, const std::string& templatePath, const std::string& reportPath,
                 int& lineCounter, const ProgressCallback& progress, const BuildOptions& options = {});

} // namespace report
