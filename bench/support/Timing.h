#pragma once
// Timing of the benchmark programs. Times are milliseconds.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace bench {

// The middle one of the values; of an even count, the upper of the two.
double median(std::vector<double> values);

// The typical and the slowest of a series of runs.
struct Figures {
    double median = 0;
    double worst = 0;
};
Figures figures(std::vector<double> ms);

double elapsed(const std::function<void()>& work);
// Milliseconds since t started.
double msSince(const QElapsedTimer& t);

// Times work runs times; between, when given, runs before each run untimed.
Figures measure(int runs, const std::function<void()>& work, const std::function<void()>& between = {});

// "(within limit)" or "(OVER LIMIT)"; nothing without a limit (0).
const char* verdict(double ms, double limit);

// One line: what, in a column this wide, the median and the worst, and the
// verdict.
void print(int width, const char* what, const Figures& f, const char* verdict);

// Runs a program to its end, as a user starts it; seconds from start to end.
// Its output (standard output and errors together) goes to output when given.
double runSeconds(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);

// Report as pc starts it (the program and arguments pc's launcher was given),
// in folder and off screen; what it would open afterwards is written to
// folder/opened.log instead. Milliseconds to its end; ok says whether it
// ended well.
double runReport(const QString& program, const QStringList& arguments, const QString& folder, bool* ok = nullptr);

} // namespace bench
