// Merges a data file with a template through BuildReport and prints the time
// and the throughput, or writes the master/detail data file the benchmark uses.
//   bench_report_merge generate <lines> <data file>
//   bench_report_merge merge <data file> <template> <report file>
#include "Engine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Windows-1251 texts of the generated data (component kinds, states, offices).
const char* const kinds[] = {"\xcf\xf0\xee\xf6\xe5\xf1\xf1\xee\xf0",                              // Процессор
                             "\xcc\xe0\xf2\xe5\xf0\xe8\xed\xf1\xea\xe0\xff \xef\xeb\xe0\xf2\xe0", // Материнская плата
                             "\xc6\xe5\xf1\xf2\xea\xe8\xe9 \xe4\xe8\xf1\xea", // Жесткий диск
                             "\xcf\xe0\xec\xff\xf2\xfc",                      // Память
                             "\xcc\xee\xed\xe8\xf2\xee\xf0",                  // Монитор
                             "\xcf\xf0\xe8\xed\xf2\xe5\xf0"};                 // Принтер
const char* const models[] = {"Intel Pentium III 800 MHz", "ASUS P3B-F {rev 1.04}",    "Seagate ST320413A 20 GB",
                              "DIMM 128 MB PC133",         "Samsung SyncMaster 753DF", "HP LaserJet 1100\\A4"};
const char* const states[] = {"\xe2 \xf0\xe0\xe1\xee\xf2\xe5",     // в работе
                              "\xe2 \xf0\xe5\xec\xee\xed\xf2\xe5", // в ремонте
                              "\xf0\xe5\xe7\xe5\xf0\xe2"};         // резерв

// One header block, then PCs of one level-1 line and nine level-2 lines each,
// then a footer line: the shape of the PC lists that pc prints.
int generate(long lines, const char* path) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return 1;
    std::fprintf(f, "# inventory list\r\n|0:Title:\xd1\xef\xe8\xf1\xee\xea \xca\xce\r\n"
                    "|0:Firm:\xce\xce\xce \"\xc2\xe0\xf0\xed\xe5\xea\xf1\"\r\n");
    long written = 3, pc = 0;
    while (written < lines - 1) {
        if (written % 10 == 3) {
            ++pc;
            std::fprintf(f,
                         "|1:pc:%06ld|1:otdel:\xce\xf2\xe4\xe5\xeb "
                         "%ld|1:room:%ld|1:user:\xc8\xe2\xe0\xed\xee\xe2 \xc8.\xc8.\r\n",
                         pc, pc % 40, 100 + pc % 300);
        } else {
            const long i = written;
            std::fprintf(f, "|2:kind:%s|2:model:%s|2:serial:SN%08ld|2:state:%s|2:note:%s\r\n", kinds[i % 6],
                         models[i % 6], i * 7919 % 100000000, states[i % 3],
                         i % 5 == 0 ? "\xf1\xec. \xe0\xea\xf2|EOL:\xee\xf2 12.03" : "-");
        }
        ++written;
    }
    std::fprintf(f, "|0:total:%ld\r\n", pc);
    return std::fclose(f) == 0 ? 0 : 1;
}

int merge(const char* data, const char* templ, const char* reportPath) {
    int line = 0;
    const auto start = std::chrono::steady_clock::now();
    try {
        report::BuildReport(data, templ, reportPath, line, [](int) { return 0; });
    } catch (const report::Varnex_Error&) {
        std::fprintf(stderr, "failed at line %d\n", line);
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double in = static_cast<double>(std::filesystem::file_size(data)) / 1e6;
    std::error_code noSize; // a report sent to /dev/null has none
    const auto reportSize = std::filesystem::file_size(reportPath, noSize);
    const double out = noSize ? 0.0 : static_cast<double>(reportSize) / 1e6;
    std::printf("lines %d  data %.1f MB  report %.1f MB  time %.3f s  read %.1f MB/s\n", line, in, out, seconds,
                in / seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "generate") == 0) return generate(std::atol(argv[2]), argv[3]);
    if (argc == 5 && std::strcmp(argv[1], "merge") == 0) return merge(argv[2], argv[3], argv[4]);
    std::fprintf(stderr, "usage: %s generate <lines> <data> | merge <data> <template> <report>\n", argv[0]);
    return 2;
}
