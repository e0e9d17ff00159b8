#pragma once
// The save dialog of "Экспорт в CSV...", which the program's print port asks
// for the file's name.

#include <QString>

namespace reporting {

// Over the active window, starting at the suggested path (folder and name);
// empty when the user cancelled.
QString chooseCsvFile(const QString& suggested);

} // namespace reporting
