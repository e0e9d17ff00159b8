// Reading large lshw files with hardware::read: the largest fixture (the
// NUC, 92 KB) four times over in lshw's list form (some 370 KB), the same
// with the commas between the trees left out as older lshw does (the
// repaired path: a failed parse, the repair, a second parse), and each file
// named on the command line.
//
//   bench_hardware [--runs N] [FILE...]
//
// Times are milliseconds: the median and the slowest of N runs (default 51)
// after one untimed run. The limit is 50 ms for a file of some 300 KB.

#include "hardware/Hardware.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

using namespace Qt::StringLiterals;

constexpr double kLimitMs = 50;

QByteArray load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_hardware: cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    return f.readAll();
}

void run(const char* what, const QByteArray& bytes, int runs) {
    qsizetype items = -1;
    QString error;
    const auto work = [&] {
        const auto d = hardware::read(bytes, &error);
        items = d ? d->items.size() : -1;
    };
    work();
    if (items < 0) {
        std::fprintf(stderr, "bench_hardware: %s: %s\n", what, qPrintable(error));
        std::exit(1);
    }
    const bench::Figures f = bench::measure(runs, work);
    const QByteArray label = QByteArray(what) + " (" + QByteArray::number(bytes.size() / 1024) + " KB, " +
                             QByteArray::number(items) + " parts)";
    bench::print(60, label.constData(), f, bench::verdict(f.median, kLimitMs));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    int runs = 51;
    if (args.size() >= 2 && args.front() == u"--runs") {
        runs = qMax(1, args[1].toInt());
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        const QByteArray tree = load(QStringLiteral(HARDWARE_DATA) + u"/04-intel-nuc6cayh.json"_s).trimmed();
        run("lshw list of 4 trees", "[" + tree + "," + tree + "," + tree + "," + tree + "]", runs);
        run("the same without commas between them", "[" + tree + tree + tree + tree + "]", runs);
    }
    for (const QString& path : args) run(qPrintable(path), load(path), runs);
    return 0;
}
