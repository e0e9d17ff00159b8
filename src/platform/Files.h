#pragma once

#include <QString>

namespace platform {

// Whether two names reach the same file, also through a hard link, a symbolic
// link or another spelling of the path. Where one of them names no file, the
// cleaned absolute paths are compared.
bool sameFile(const QString& first, const QString& second);

} // namespace platform
