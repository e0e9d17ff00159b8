#pragma once
// Tool-bar pictures of the book windows, drawn rather than shipped so that
// they stay sharp at any size and need no resource files.

#include <QIcon>

namespace refbooks {

enum class BookIcon { Add, Change, Delete, Select, Exit, Save, Cancel, Create };

QIcon bookIcon(BookIcon which);

} // namespace refbooks
