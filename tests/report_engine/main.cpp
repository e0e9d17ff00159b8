/*
 * Runs the four engine test suites in turn under one QCoreApplication, each with the same
 * arguments, and exits with 1 if any of them returns nonzero.
 */
#include <QCoreApplication>

int runTemplateFormatTests(int argc, char** argv);
int runDataFileTests(int argc, char** argv);
int runReportRunTests(int argc, char** argv);
int runPictureTests(int argc, char** argv);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Results are summed, so every suite still runs after an earlier suite fails.
    int failed = 0;
    failed += runTemplateFormatTests(argc, argv);
    failed += runDataFileTests(argc, argv);
    failed += runReportRunTests(argc, argv);
    failed += runPictureTests(argc, argv);
    return failed == 0 ? 0 : 1;
}
