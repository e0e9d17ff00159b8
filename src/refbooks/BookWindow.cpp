/*
 * Opens one reference book's list window modally and returns the key chosen in it.
 */
#include "BookWindow.h"

#include "BookList.h"
#include "BookListWindow.h"
#include "books.h"

#include "app/Services.h"

#include <QApplication>

namespace refbooks {

int runBookWindow(app::Services& services, int key, bool selectionMode, int referenceKind) {
    Q_UNUSED(key)
    const Book* book = findBook(referenceKind);
    // Books 20 and 21 have no windows, and an unknown kind finds no book; both give 0.
    if (!book || !book->hasWindows || !services.database || !services.dialogs) return 0;
    BookList list(services, *book);
    BookListWindow window(list, QApplication::activeWindow());
    window.open(selectionMode);
    window.exec();
    list.close();
    return list.chosenKey();
}

} // namespace refbooks
