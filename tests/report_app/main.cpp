/*
 * Runs each report front-end test suite under one QApplication, adding up the failures each
 * returns, and exits 1 if any failed, otherwise 0.
 */
#include <QApplication>

int runCommandLineTest(int argc, char** argv);
int runPlatformTest(int argc, char** argv);
int runVarnexTest(int argc, char** argv);
int runEngineRunTest(int argc, char** argv);
int runProcessTest(int argc, char** argv);
int runWindowsTest(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failures = 0;
    for (auto run :
         {runCommandLineTest, runPlatformTest, runVarnexTest, runEngineRunTest, runProcessTest, runWindowsTest})
        failures += run(argc, argv);
    return failures == 0 ? 0 : 1;
}
