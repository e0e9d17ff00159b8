/*
 * Times work in this process or as a child program and turns a series of milliseconds into a
 * median and a worst case. measure calls elapsed once per run, figures takes the maximum and hands
 * a sorted copy to median, and print writes one line with a verdict. runReport and runSeconds
 * instead time a whole child process from its start to its end.
 */
#include "Timing.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace bench {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // values must not be empty; with four values index 2 is taken, the upper of the two middle
    // ones.
    return values[values.size() / 2];
}

Figures figures(std::vector<double> ms) {
    // The worst is read before ms is moved into median, which sorts it.
    const double worst = *std::max_element(ms.begin(), ms.end());
    return {median(std::move(ms)), worst};
}

double elapsed(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    // nsecsElapsed gives nanoseconds, so sub-millisecond precision is kept: 1 500 000 ns becomes
    // 1.5 ms.
    return double(t.nsecsElapsed()) / 1e6;
}

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

double runReport(const QString& program, const QStringList& arguments, const QString& folder, bool* ok) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("REPORT_LAUNCHER"), QStringLiteral("record:") + folder + QStringLiteral("/opened.log"));
    process.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    process.start(program, arguments);
    // -1 waits with no time limit.
    process.waitForFinished(-1);
    const double ms = msSince(t);
    // ok is true only for a normal exit with code 0; the time is returned either way.
    if (ok) *ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return ms;
}

Figures measure(int runs, const std::function<void()>& work, const std::function<void()>& between) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        // between runs outside elapsed, so its cost never enters the figures.
        if (between) between();
        ms.push_back(elapsed(work));
    }
    return figures(ms);
}

const char* verdict(double ms, double limit) {
    // A time equal to the limit counts as over; a limit of zero or below gives an empty verdict.
    return limit <= 0 ? "" : ms < limit ? "(within limit)" : "(OVER LIMIT)";
}

void print(int width, const char* what, const Figures& f, const char* verdict) {
    std::printf("%-*s median %8.2f ms  worst %8.2f ms  %s\n", width, what, f.median, f.worst, verdict);
}

double runSeconds(const QString& program, const QStringList& arguments, QByteArray* output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, arguments);
    p.waitForFinished(-1);
    // elapsed() gives whole milliseconds, so the seconds have millisecond resolution.
    const double s = double(t.elapsed()) / 1000.0;
    // The channels were merged, so readAll returns standard output and errors interleaved.
    if (output) *output = p.readAll();
    return s;
}

} // namespace bench
