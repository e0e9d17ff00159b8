// What a user waits for after "Печать этикеток": 240 PCs chosen in the PC
// list of the demo register, from the command (the presenter's call, as the
// menu item makes it) through the codes, the pictures and the data file to
// the report file written by the real Report program. Beside it, in the same
// run, the qrencode program of Debian making the same 240 codes as PNG files,
// one call a code as a script would.
//
//   bench_labels DATABASE [--runs N] [--keep DIR]
//
// --keep DIR leaves the last sheet's report in DIR (labels.rtf, for looking
// at it; the pictures are inside).

#include "app/Services.h"
#include "app/SessionState.h"
#include "db/Database.h"
#include "pcreg/PcList.h"
#include "platform/Launcher.h"
#include "platform/RecordingLauncher.h"
#include "reporting/ReportPrinting.h"
#include "support/QuietDialogs.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kLabels = 240;
constexpr double kLimitMs = 3000;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_labels DATABASE [--runs N] [--keep DIR]\n");
        return 2;
    }
    const int runs = args.indexOf(QStringLiteral("--runs")) > 0
                         ? std::max(1, args.value(args.indexOf(QStringLiteral("--runs")) + 1).toInt())
                         : 5;

    db::Database database;
    database.connect(args[1], {QStringLiteral("SYSDBA"), QStringLiteral("1"), QStringLiteral("WIN1251")});
    bench::QuietDialogs dialogs{app::mrOk, 3};
    app::Session session{QStringLiteral("ADMIN"), 1, app::SessionDateText(QDate::currentDate())};
    platform::RecordingLauncher launcher;
    app::Services services;
    reporting::ReportPrinting printing{services};
    services.database = &database;
    services.dialogs = &dialogs;
    services.session = &session;
    services.launcher = &launcher;
    services.printing = &printing;
    printing.reportSettings().firmName = QStringLiteral("ЗАО Торвес");

    // pc's current folder: the Report folder with this build's Report and the template.
    QTemporaryDir work;
    const QString folder = work.path();
    QDir().mkpath(folder + u"/Report");
    QFile::link(QCoreApplication::applicationDirPath() + u"/Report", folder + u"/Report/Report");
    QFile::copy(QStringLiteral(PC_TEMPLATES_DIR "/labels.rtf"), folder + u"/Report/labels.rtf");
    QDir::setCurrent(folder);

    pcreg::PcList list(services);
    list.open(1);
    list.rows().fetchAll();
    const int shown = list.rows().fetchedCount();
    // 240 PCs spread over the whole list, as Ctrl+clicks far apart choose them:
    // the list reads on to the last of them.
    QList<int> chosen;
    for (int i = 0; i < kLabels; ++i) chosen.append(int(qint64(i) * (shown - 1) / (kLabels - 1)));

    std::vector<double> command, merge, total;
    qint64 reportBytes = 0;
    for (int run = 0; run < runs; ++run) {
        list.open(1); // a fresh list each time: nothing fetched beyond its first screen
        launcher = platform::RecordingLauncher();
        QElapsedTimer t;
        t.start();
        list.printLabels(list.caption(), chosen);
        const double c = bench::msSince(t);
        if (launcher.calls().size() != 1) {
            std::fprintf(stderr, "the command did not start Report\n");
            return 1;
        }
        bool reported = false;
        bench::runReport(platform::resolveProgram(launcher.calls().first().target), launcher.calls().first().arguments,
                         folder, &reported);
        if (!reported) {
            std::fprintf(stderr, "Report failed\n");
            return 1;
        }
        const double all = bench::msSince(t);
        command.push_back(c);
        merge.push_back(all - c);
        total.push_back(all);
        reportBytes = QFileInfo(folder + u"/PrnInfo.rtf").size();
    }

    // The rows alone: reading the list on to the last chosen row.
    std::vector<double> reading;
    for (int run = 0; run < runs; ++run) {
        list.open(1);
        QElapsedTimer t;
        t.start();
        if (list.labels(chosen).size() != kLabels) std::fprintf(stderr, "not every chosen row was read\n");
        reading.push_back(bench::msSince(t));
    }

    if (const qsizetype keep = args.indexOf(QStringLiteral("--keep")); keep > 0 && keep + 1 < args.size()) {
        QDir().mkpath(args[keep + 1]);
        QFile::remove(args[keep + 1] + u"/labels.rtf");
        QFile::copy(folder + u"/PrnInfo.rtf", args[keep + 1] + u"/labels.rtf");
    }

    // The reference: the qrencode program, one call a code.
    std::vector<double> reference;
    const QString qrencode = QStandardPaths::findExecutable(QStringLiteral("qrencode"));
    if (!qrencode.isEmpty()) {
        QStringList numbers;
        for (const int row : chosen) numbers << list.rows().value(row, u"IDPC").toString().trimmed();
        QDir().mkpath(folder + u"/qrencode");
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < numbers.size(); ++i) {
                QProcess p;
                p.start(qrencode,
                        {QStringLiteral("-s"), QStringLiteral("8"), QStringLiteral("-m"), QStringLiteral("4"),
                         QStringLiteral("-o"), folder + u"/qrencode/" + QString::number(i) + u".png", numbers[i]});
                p.waitForFinished(-1);
            }
            reference.push_back(bench::msSince(t));
        }
    }

    std::printf("%d PCs in the list, %d labels chosen, %d runs; report %.1f MB\n", shown, kLabels, runs,
                double(reportBytes) / 1e6);
    const bench::Figures whole = bench::figures(total);
    bench::print(44, "command to report file written", whole, bench::verdict(whole.worst, kLimitMs));
    bench::print(44, "  the command (rows, codes, data file)", bench::figures(command), "");
    bench::print(44, "  Report's merge", bench::figures(merge), "");
    bench::print(44, "  of the command: reading the chosen rows", bench::figures(reading), "");
    if (!reference.empty())
        bench::print(44, "qrencode, 240 PNG files", bench::figures(reference), "");
    else
        std::printf("qrencode is not installed (Debian package qrencode): no reference\n");
    return 0;
}
