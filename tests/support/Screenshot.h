#pragma once
// Pictures of the windows for people to look at, in <build>/screenshots.

#include <QString>

class QWidget;

namespace testing {

// Saves window, as it looks once the events still pending are handled, under
// name; false, with a warning, when the file could not be written.
[[nodiscard]] bool saveScreenshot(QWidget& window, const QString& name);

} // namespace testing
