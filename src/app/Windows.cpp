#include "Windows.h"

namespace app {

QString DropLastListItem(const QString& text) {
    const qsizetype n = text.size();
    // Backwards from the character before the last one.
    const qsizetype found = n >= 2 ? text.lastIndexOf(u';', n - 2) : -1;
    if (found < 0) return {};
    // A one-character last item without its ";" stays.
    if (found == n - 2 && text.back() != u';') return text;
    return text.left(found + 1);
}

bool ListHasItem(const QString& text, const QString& item) {
    if (text.isEmpty() || item.isEmpty()) return false;
    const QString wanted = item + u';';
    if (text == wanted) return true;
    // Items from the end; whatever follows the last ";" is no item.
    qsizetype end = text.lastIndexOf(u';');
    while (end >= 0) {
        const qsizetype start = end > 0 ? text.lastIndexOf(u';', end - 1) + 1 : 0;
        if (QStringView(text).mid(start, end - start + 1) == wanted) return true;
        end = start - 1;
    }
    return false;
}

} // namespace app
