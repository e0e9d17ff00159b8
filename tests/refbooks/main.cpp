/*
 * Runs the book-list and book-editor test objects in turn and exits nonzero if either reports
 * failures.
 */
#include "BookEditTest.h"
#include "BookListTest.h"

#include <QCoreApplication>
#include <QTest>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        BookListTest test;
        // OR-ing keeps any nonzero failure result, so status is nonzero when either object failed,
        // though it is not a count.
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        BookEditTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}
