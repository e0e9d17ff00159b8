// What a user waits for after Ctrl+P: the print command of the processor list
// and the full PC list report on the large demo database, from the command to
// the finished report file written by the real Report program, beside isql-fb
// reading the same rows.
//
//   bench_print DATABASE [--runs N] [--keep DIR]
//
// The work happens in a scratch folder that plays pc's current folder: its
// Report folder holds the Report program of this build and the templates.
// --keep DIR prints the list of monitors, the card of the first PC, the full
// PC list and the placement there instead, and leaves the reports in DIR
// (for looking at them).

#include "app/Services.h"
#include "app/SessionState.h"
#include "catalogue/ComponentList.h"
#include "catalogue/Kinds.h"
#include "db/Database.h"
#include "platform/Launcher.h"
#include "pcreg/PcList.h"
#include "platform/RecordingLauncher.h"
#include "reporting/ReportPrinting.h"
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

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct QuietDialogs final : app::Dialogs {
    int ShowMessageDialog(int, const QString& caption, const QString& text, int, int, const QStringList&) override {
        ++messages;
        if (messages <= 3) std::fprintf(stderr, "message: %s: %s\n", qPrintable(caption), qPrintable(text));
        return app::mrOk;
    }
    void BeginWait(const QString&) override {}
    void SetWaitText(const QString&) override {}
    void EndWait() override {}
    int messages = 0;
};

const db::ConnectParams params{QStringLiteral("SYSDBA"), QStringLiteral("1"), QStringLiteral("WIN1251")};

// A PC report as its item of the PC list's menu asks for it.
app::PcReportRequest pcReport(app::PcReport report, int pc) {
    for (const pcreg::PcReportItem& item : pcreg::PcList::reportMenu())
        if (item.report == report) return {report, item.templateName, pc, 0, {}};
    return {report, {}, pc, 0, {}};
}

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Report as pc starts it; nothing is opened afterwards. Milliseconds to its end.
double runReport(const platform::RecordingLauncher::Call& call, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("REPORT_LAUNCHER"), QStringLiteral("record:") + folder + u"/opened.log");
    process.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    process.start(platform::resolveProgram(call.target), call.arguments);
    process.waitForFinished(-1);
    const double ms = msSince(t);
    if (process.exitCode() != 0) std::fprintf(stderr, "Report ended with %d\n", process.exitCode());
    return ms;
}

// isql-fb running a script on the database, start and attachment included.
double isql(const QString& database, const QString& script) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (program.isEmpty()) return -1;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, {QStringLiteral("-q"), QStringLiteral("-user"), params.user, QStringLiteral("-password"),
                      params.password, QStringLiteral("-ch"), params.charset, database});
    p.waitForStarted();
    p.write(script.toLatin1());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const double ms = msSince(t);
    const QByteArray errors = p.readAllStandardError();
    if (p.exitCode() != 0 || !errors.isEmpty()) std::fprintf(stderr, "isql-fb: %s\n", errors.constData());
    return ms;
}

struct Bench {
    db::Database database;
    QuietDialogs dialogs;
    app::Session session{QStringLiteral("ADMIN"), 1, app::SessionDateText(QDate::currentDate())};
    platform::RecordingLauncher launcher;
    app::Services services;
    reporting::ReportPrinting printing{services};
    QString folder;

    Bench(const QString& path, const QString& work) : folder(work) {
        database.connect(path, params);
        services.database = &database;
        services.dialogs = &dialogs;
        services.session = &session;
        services.launcher = &launcher;
        services.printing = &printing;
        QDir().mkpath(folder + u"/Report");
        QFile::remove(folder + u"/Report/Report");
        QFile::link(QCoreApplication::applicationDirPath() + u"/Report", folder + u"/Report/Report");
        for (const QString& name : QDir(QStringLiteral(PC_TEMPLATES_DIR)).entryList({QStringLiteral("*.rtf")})) {
            QFile::remove(folder + u"/Report/" + name);
            QFile::copy(QStringLiteral(PC_TEMPLATES_DIR "/") + name, folder + u"/Report/" + name);
        }
        QDir::setCurrent(folder);
    }

    // One print: the command itself, then Report on what it started.
    struct Times {
        double command = 0;
        double merge = 0;
        qint64 dataBytes = 0;
        qint64 reportBytes = 0;
    };
    Times once(const std::function<bool()>& command, const std::function<void()>& prepare = {}) {
        if (prepare) prepare();
        launcher = platform::RecordingLauncher();
        QElapsedTimer t;
        t.start();
        const bool started = command();
        Times times;
        times.command = msSince(t);
        if (!started || launcher.calls().isEmpty()) {
            std::fprintf(stderr, "the print command did not start Report\n");
            return times;
        }
        times.merge = runReport(launcher.calls().last(), folder);
        times.dataBytes = QFileInfo(folder + u"/Report/temp.txt").size();
        times.reportBytes = QFileInfo(folder + u"/PrnInfo.rtf").size();
        return times;
    }

    void figures(const char* what, int runs, const std::function<void()>& prepare, const std::function<bool()>& command,
                 double isqlMs, double commandLimit, double mergeLimit, double totalLimit) {
        std::vector<double> c, m, total;
        Times last;
        once(command, prepare); // warm-up
        for (int i = 0; i < runs; ++i) {
            last = once(command, prepare);
            c.push_back(last.command);
            m.push_back(last.merge);
            total.push_back(last.command + last.merge);
        }
        std::printf("%s (data file %.1f MB, report %.1f MB, %d runs)\n", what, double(last.dataBytes) / 1e6,
                    double(last.reportBytes) / 1e6, runs);
        auto line = [](const char* name, double ms, double limit) {
            std::printf("  %-34s %9.0f ms  %s\n", name, ms, bench::verdict(ms, limit));
        };
        line("print command to data file", bench::median(c), commandLimit);
        line("Report merge, whole process", bench::median(m), mergeLimit);
        line("total", bench::median(total), totalLimit);
        if (isqlMs >= 0) line("isql-fb, same rows to /dev/null", isqlMs, 0);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 5;
    QString keep;
    for (int i = args.size() - 2; i >= 0; --i) {
        if (args[i] == u"--runs") {
            runs = std::max(1, args[i + 1].toInt());
            args.remove(i, 2);
        } else if (args[i] == u"--keep") {
            keep = args[i + 1];
            args.remove(i, 2);
        }
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: bench_print DATABASE [--runs N] [--keep DIR]\n");
        return 2;
    }
    const QString path = QFileInfo(args[0]).absoluteFilePath();
    // The embedded engine locks the database file for one process: isql-fb
    // runs first, twice, and the second run counts.
    const QString listSql = catalogue::findKind(1)->listSql + u"\nORDER BY Model;\n";
    // The rows of the full PC list: the PCs with their location, and the
    // current snapshots of all of them.
    const QString pcSql =
        QStringLiteral("select SPPCID.ID,IDPC,Nametype,SPCEH.Name as CEH,SPOtdel.Name as UCH,NameBl,ROOM,PRIMECH\n"
                       "from SPPCID LEFT OUTER JOIN SPPC on SPPCID.ID=SPPC.ID\n"
                       "LEFT OUTER JOIN SPPCType on IDPCType=IDType\n"
                       "LEFT OUTER JOIN SPCEH on spPC.IDCEH=SPCEH.ID\n"
                       "LEFT OUTER JOIN SPOtdel on spPC.IDUCH=SPOtdel.ID\n"
                       "LEFT OUTER JOIN SPBuilding on spPC.IDBuilding=SPBuilding.ID Order by IDPC;\n"
                       "select D.IDFIRST, SPELEMENT.ID, ELEMENT, ARHIVKPK.SID, MODELINFO from\n"
                       "(select IDFIRST, max(ID) as HID from ARHIVPK1 where IDACTION=4 or IDACTION=5 "
                       "group by IDFIRST) D\n"
                       "join ARHIVKPK on IDARHIVPK=D.HID join SPELEMENT on CODE=SPELEMENT.ID\n"
                       "order by D.IDFIRST, ELEMENT, ARHIVKPK.ID;\n");
    double isqlList = -1, isqlPcs = -1;
    if (keep.isEmpty()) {
        isql(path, listSql);
        isqlList = isql(path, listSql);
        isql(path, pcSql);
        isqlPcs = isql(path, pcSql);
    }

    QTemporaryDir scratch;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    Bench bench(path, keep.isEmpty() ? scratch.path() : QFileInfo(keep).absoluteFilePath());

    if (!keep.isEmpty()) {
        // Something to look at: the monitors and the card of the first PC,
        // with the header of the folder's PCReport.INI when it has one.
        if (QFile::exists(bench.folder + u"/PCReport.INI")) bench.printing.readReportSettings();
        catalogue::ComponentList monitors(bench.services, *catalogue::findKind(6));
        monitors.open(1, false);
        bench.once([&] {
            monitors.print();
            return true;
        });
        QFile::remove(bench.folder + u"/print-list.rtf");
        QFile::rename(bench.folder + u"/PrnInfo.rtf", bench.folder + u"/print-list.rtf");
        db::Transaction tx(bench.database);
        db::Query first(tx, QStringLiteral("select min(ID) from SPPCID"));
        const int pc = first.first().value(0).toInt();
        bench.once([&] { return bench.printing.printPcReport(tx, pcReport(app::PcReport::Card, pc)); });
        QFile::remove(bench.folder + u"/print-pccard.rtf");
        QFile::rename(bench.folder + u"/PrnInfo.rtf", bench.folder + u"/print-pccard.rtf");
        const std::pair<app::PcReport, QString> lists[] = {
            {app::PcReport::FullList, QStringLiteral("/print-pclist.rtf")},
            {app::PcReport::Placement, QStringLiteral("/print-placement.rtf")}};
        for (const auto& [report, name] : lists) {
            bench.once([&] { return bench.printing.printPcReport(tx, pcReport(report, pc)); });
            QFile::remove(bench.folder + name);
            QFile::rename(bench.folder + u"/PrnInfo.rtf", bench.folder + name);
        }
        std::printf("reports left in %s\n", qPrintable(bench.folder));
        return 0;
    }

    // The list as the user sees it before Ctrl+P: open, its first screen read.
    catalogue::ComponentList processors(bench.services, *catalogue::findKind(1));
    const int rows = [&] {
        db::Transaction tx(bench.database);
        return db::Query(tx, QStringLiteral("select count(*) from SPCPU")).first().value(0).toInt();
    }();
    bench.figures(
        qPrintable(QStringLiteral("processor list, %1 rows").arg(rows)), runs, [&] { processors.open(1, false); },
        [&] {
            processors.print();
            return true;
        },
        isqlList, 0, 0, 0);

    db::Transaction tx(bench.database);
    const int pcs = db::Query(tx, QStringLiteral("select count(*) from SPPCID")).first().value(0).toInt();
    bench.figures(
        qPrintable(QStringLiteral("full PC list with components, %1 PCs").arg(pcs)), runs, {},
        [&] { return bench.printing.printPcReport(tx, pcReport(app::PcReport::FullList, 0)); }, isqlPcs, 3000, 1000,
        5000);
    if (bench.dialogs.messages > 0) std::printf("(%d messages were answered)\n", bench.dialogs.messages);
    return 0;
}
