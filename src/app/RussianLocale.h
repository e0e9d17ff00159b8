#pragma once
// pc is a Russian program: its dates, times and numbers are written the
// Russian way whatever locale the process was started in. A server, a
// container or a systemd unit starts it in the C locale, which wrote
// "13 Dec 2026 08:23:39" into a printout and "2.5" into a CSV file that a
// Russian spreadsheet then kept as text.

namespace app {

// Makes the Russian locale the default QLocale, which every date, time and
// number the program shows, prints or exports is formatted with.
void useRussianFormats();

// Qt's own texts (file dialogs, their buttons and questions) in Russian.
// False when Qt's Russian translation is not installed; the texts stay
// English then. Needs the application object.
bool loadQtTranslations();

} // namespace app
