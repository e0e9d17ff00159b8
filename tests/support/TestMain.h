#pragma once
// main() of a test program whose tests have the server end attachments. The
// engine keeps a thread for each such attachment, and the client library's
// own teardown at process exit can run into it and crash a run whose tests
// all passed. So the engine is stopped, the output flushed, and the process
// ends without that teardown.

#include "db/Database.h"

#include <QCoreApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>

#define PC_TEST_MAIN_ENDING_ATTACHMENTS(TestObject)                                                                    \
    int main(int argc, char* argv[]) {                                                                                 \
        /* Never destroyed: its destruction is part of the teardown left out. */                                       \
        new QCoreApplication(argc, argv);                                                                              \
        int status = 0;                                                                                                \
        {                                                                                                              \
            TestObject test;                                                                                           \
            status = QTest::qExec(&test, argc, argv);                                                                  \
        }                                                                                                              \
        db::shutdownEngine();                                                                                          \
        std::fflush(stdout);                                                                                           \
        std::fflush(stderr);                                                                                           \
        std::_Exit(status);                                                                                            \
    }
