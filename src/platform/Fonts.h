#pragma once

#include <QString>

namespace platform {

// Makes the font in `fontFile` available to this process only; other programs
// and later runs do not see it. Needs a running QGuiApplication. Returns false
// when the file is missing or holds no font.
bool registerProcessFont(const QString& fontFile);

} // namespace platform
