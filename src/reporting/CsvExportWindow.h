#pragma once
// The save dialog of "Экспорт в CSV...", which the program's print port asks
// for the file's name.

#include <QString>

namespace reporting {

// Over the active window; empty when the user cancelled.
QString chooseCsvFile();

} // namespace reporting
