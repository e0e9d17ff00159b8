/*
 * Runs the six test groups in order under one QCoreApplication, adds up their results, and exits
 * with 1 if any group reports a non-zero count.
 */
#include <QCoreApplication>

int runListTests(int argc, char** argv);
int runEditTests(int argc, char** argv);
int runKindsListTests(int argc, char** argv);
int runKindsEditTests(int argc, char** argv);
int runPurchaseTests(int argc, char** argv);
int runImportTests(int argc, char** argv);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failed = 0;
    failed += runListTests(argc, argv);
    failed += runEditTests(argc, argv);
    failed += runKindsListTests(argc, argv);
    failed += runKindsEditTests(argc, argv);
    failed += runPurchaseTests(argc, argv);
    failed += runImportTests(argc, argv);
    return failed == 0 ? 0 : 1;
}
