// libFuzzer target for Report's merge engine: one input is a template and a
// data file, separated by the first NUL byte (a template without a NUL gets an
// empty data file). Every run goes through BuildReport and real files, so the
// reading of both inputs, the template preparation, the merge and the writing
// of the report are all exercised. Varnex_Error is an expected outcome; a
// crash, a sanitizer report, a hang or a leak is a finding, and so is any
// difference from the literal model of the run (model.h): the report's bytes,
// the failure message or the line counter.
#include "Engine.h"
#include "Picture.h"
#include "model.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::string g_dir;

std::string readFile(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char block[4096];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.append(block, n);
        std::fclose(f);
    }
    return bytes;
}

[[noreturn]] void differs(const char* what, std::string_view engine, std::string_view expected) {
    std::fprintf(stderr, "engine and model differ in %s\n", what);
    std::size_t at = 0;
    while (at < engine.size() && at < expected.size() && engine[at] == expected[at]) ++at;
    std::fprintf(stderr, "first difference at byte %zu of %zu (engine) / %zu (model)\n", at, engine.size(),
                 expected.size());
    std::abort();
}

bool writeFile(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // tmpfs keeps the file round trip cheap; one folder per process so that
    // parallel jobs (-jobs=N) do not share files.
    char dir[] = "/dev/shm/report-fuzz-XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_dir = dir;
    std::atexit([] {
        for (const char* name : {"/pic.rtf", "/dat.txt", "/rep.rtf"}) std::remove((g_dir + name).c_str());
        std::remove(g_dir.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view templ = input.substr(0, split);
    const std::string_view lines = split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);

    const std::string templatePath = g_dir + "/pic.rtf";
    const std::string dataPath = g_dir + "/dat.txt";
    const std::string reportPath = g_dir + "/rep.rtf";
    if (!writeFile(templatePath, templ) || !writeFile(dataPath, lines)) std::abort();

    std::tm now{};
    now.tm_year = 126, now.tm_mon = 11, now.tm_mday = 13, now.tm_hour = 9, now.tm_min = 5;
    report::BuildOptions options;
    options.registerFont = [](const std::string&) {};
    options.now = [now] { return now; };
    // Cancel on a line chosen by the input's length, so the cancel path runs too.
    const int cancelAt = static_cast<int>(size % 64) + 1;
    int line = -1;
    std::string error;
    try {
        report::BuildReport(
            dataPath, templatePath, reportPath, line, [cancelAt](int n) { return n == cancelAt ? 9 : 0; }, options);
    } catch (const report::Varnex_Error& e) {
        error = e.what();
    }

    // The picture reader takes the whole input as a file, so a PNG the
    // fuzzer builds from the dictionary's chunk names is read to its end.
    if (const auto info = report::readPng(input)) {
        std::string rtf;
        report::appendRtfPicture(rtf, input, *info);
    }
    // The model knows no pictures: a run with a picture field is checked
    // for crashes, hangs and sanitizer reports only.
    if (templ.find("PNG=") != std::string_view::npos) return 0;

    const model::Result expected = model::Run(templ, lines, now, cancelAt);
    if (expected.uncertain) return 0;
    if (error != expected.error) differs("the failure message", error, expected.error);
    if (line != expected.lines) differs("the line counter", std::to_string(line), std::to_string(expected.lines));
    const std::string report = readFile(reportPath);
    if (report != expected.report) differs("the report", report, expected.report);
    return 0;
}
