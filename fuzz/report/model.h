// A literal, slow model of one report run, for differential fuzzing of the
// engine: every step is written the plainest way (search again from the
// start, erase and insert in place), in memory, with no attention to speed.
// It makes the engine's own choices where the format leaves them open or
// where the engine departs from it on purpose: Cyrillic letters stay in
// marker names; a section marker of a level no data line can address leaves
// nothing; slots are found pair by pair and filled without searching the
// inserted values again.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace model {

struct Result {
    std::string report;     // the bytes of the report file
    std::string error;      // the failure message (Windows-1251), empty on success
    int lines = 0;          // the line counter after the run
    bool uncertain = false; // the run converted OEM bytes whose mapping is the engine's choice
};

// templ and data are the bytes of the two files; the run is cancelled when
// the progress callback sees line cancelAt.
Result Run(std::string_view templ, std::string_view data, const std::tm& now, int cancelAt);

} // namespace model
