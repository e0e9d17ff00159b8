// What a user waits for after Ctrl+P: the print command of the processor list
// and the full PC list report on the large demo database, from the command to
// the finished report file written by the real Report program, beside isql-fb
// reading the same rows; the peak memory each command takes above what the
// program held before it; and the statistics window of the processor list,
// its one statement beside the five it ran before and a plain count(*).
//
//   bench_print DATABASE [--runs N] [--keep DIR] [--only statistics|list|pcs]
//
// isql-fb runs with "set stats on": its figures are the engine's own elapsed
// times of the statements, start and attachment left out.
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
#include "reporting/Statistics.h"
#include "support/QuietDialogs.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const db::ConnectParams params{QStringLiteral("SYSDBA"), QStringLiteral("1"), QStringLiteral("WIN1251")};

// A PC report as its item of the PC list's menu asks for it.
app::PcReportRequest pcReport(app::PcReport report, int pc) {
    for (const pcreg::PcReportItem& item : pcreg::PcList::reportMenu())
        if (item.report == report) return {report, item.templateName, pc, 0, {}};
    return {report, {}, pc, 0, {}};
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
    const double ms = bench::msSince(t);
    const QByteArray errors = p.readAllStandardError();
    if (p.exitCode() != 0 || !errors.isEmpty()) std::fprintf(stderr, "isql-fb: %s\n", errors.constData());
    return ms;
}

// The engine's elapsed time of every statement of the script (isql-fb with
// "set stats on"), summed up; -1 without isql-fb.
double isqlStatements(const QString& database, const QString& script) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (program.isEmpty()) return -1;
    QProcess p;
    p.start(program, {QStringLiteral("-q"), QStringLiteral("-user"), params.user, QStringLiteral("-password"),
                      params.password, QStringLiteral("-ch"), params.charset, database});
    p.waitForStarted();
    p.write("set stats on;\n" + script.toLatin1());
    p.closeWriteChannel();
    QByteArray out;
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(-1);
        // Only the figures are kept: the rows themselves can be hundreds of MB.
        const QByteArray chunk = p.readAllStandardOutput();
        for (const QByteArray& line : chunk.split('\n'))
            if (line.contains("Elapsed time")) out += line + '\n';
    }
    p.waitForFinished(-1);
    out += p.readAllStandardOutput();
    const QByteArray errors = p.readAllStandardError();
    if (p.exitCode() != 0 || !errors.isEmpty()) std::fprintf(stderr, "isql-fb: %s\n", errors.constData());
    double ms = 0;
    static const QRegularExpression elapsed(QStringLiteral("Elapsed time\\s*=\\s*([0-9.]+) sec"));
    auto it = elapsed.globalMatch(QString::fromLatin1(out));
    while (it.hasNext()) ms += it.next().captured(1).toDouble() * 1000;
    return ms;
}

// Each statement of the script as "select count(*) from (statement)": the
// engine reads and sorts every row, isql-fb prints none of them.
QString counted(const QString& script) {
    QString out;
    for (QString sql : script.split(u';', Qt::SkipEmptyParts)) {
        sql = sql.trimmed();
        if (!sql.isEmpty()) out += u"select count(*) from (\n"_qs + sql + u"\n);\n"_qs;
    }
    return out;
}

// The best of a few isql-fb runs: the embedded engine starts cold in each.
double isqlBest(const QString& database, const QString& script, int runs) {
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        const double ms = isqlStatements(database, script);
        if (ms >= 0 && (best < 0 || ms < best)) best = ms;
    }
    return best;
}

// Milliseconds of CPU this process has used, user and system (the embedded
// engine runs in it): on a shared machine a steadier figure than the wall.
double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:").
double statusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// The peak of the resident memory starts again from what is resident now.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The five statements the statistics window of a component list ran one
// after the other before it read its counts in one pass.
const char* const kSeparateStatistics[] = {
    "SELECT Model, Count(Model) FROM SPCPU GROUP BY Model",
    "Select STATUS.STATE, Count(*) from SPCPU Left Join STATUS on IDSTATUS=STATUS.idState GROUP BY STATUS.STATE",
    "Select Count(id_pc) from SPCPU where id_pc<>0",
    "Select Count(id_pc) from SPCPU where id_pc=0",
    "Select Count(*) from SPCPU",
};

// The two statements the full PC list read before it read its PCs and their
// snapshots in one: the PCs, then every current snapshot sorted by PC and
// element.
const char* const kSeparatePcList =
    "select SPPCID.ID,IDPC,Nametype,SPCEH.Name as CEH,SPOtdel.Name as UCH,NameBl,ROOM,PRIMECH\n"
    "from SPPCID LEFT OUTER JOIN SPPC on SPPCID.ID=SPPC.ID\n"
    "LEFT OUTER JOIN SPPCType on IDPCType=IDType\n"
    "LEFT OUTER JOIN SPCEH on spPC.IDCEH=SPCEH.ID\n"
    "LEFT OUTER JOIN SPOtdel on spPC.IDUCH=SPOtdel.ID\n"
    "LEFT OUTER JOIN SPBuilding on spPC.IDBuilding=SPBuilding.ID Order by IDPC;\n"
    "select D.IDFIRST, SPELEMENT.ID, ELEMENT, ARHIVKPK.SID, MODELINFO from\n"
    "(select IDFIRST, max(ID) as HID from ARHIVPK1 where IDACTION=4 or IDACTION=5 "
    "group by IDFIRST) D\n"
    "join ARHIVKPK on IDARHIVPK=D.HID join SPELEMENT on CODE=SPELEMENT.ID\n"
    "order by D.IDFIRST, ELEMENT, ARHIVKPK.ID;\n";

// The statements of the full PC list now, as PcReports builds them: the
// PCs, and the rows of their current snapshots in the same order.
const char* const kOnePcList =
    "select SPPCID.ID,IDPC,Nametype,SPCEH.NAME AS CEH, SPOTDEL.NAME AS UCH, SPBUILDING.NAMEBL, SPPC.ROOM,PRIMECH\n"
    "from SPPCID\n"
    "LEFT OUTER JOIN SPPC on  SPPCID.ID=SPPC.ID\n"
    "LEFT OUTER JOIN SPPCType on  SPPCID.IDPCType=IDType\n"
    "LEFT OUTER JOIN SPCEH ON SPCEH.ID = SPPC.IDCEH\n"
    "LEFT OUTER JOIN SPOTDEL ON SPOTDEL.ID = SPPC.IDUCH\n"
    "LEFT OUTER JOIN SPBUILDING ON SPBUILDING.ID = SPPC.IDBUILDING\n"
    "Order by IDPC;\n"
    "select SPPCID.ID,ARHIVKPK.ID as ITEM,ARHIVKPK.CODE,ARHIVKPK.SID,ARHIVKPK.MODELINFO\n"
    "from SPPCID\n"
    "LEFT OUTER JOIN ARHIVPK1 HEAD on HEAD.ID=(select max(ID) from ARHIVPK1 where IDFIRST=SPPCID.ID "
    "and (IDACTION+0=4 or IDACTION+0=5))\n"
    "LEFT OUTER JOIN ARHIVKPK on ARHIVKPK.IDARHIVPK=HEAD.ID\n"
    "Order by IDPC;\n"
    "select ID, ELEMENT from SPELEMENT;\n";

struct Bench {
    db::Database database;
    bench::QuietDialogs dialogs{app::mrOk, 3};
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
        double peakMb = 0; // above what was resident before the command
        double cpu = 0;
        qint64 dataBytes = 0;
        qint64 reportBytes = 0;
    };
    Times once(const std::function<bool()>& command, const std::function<void()>& prepare = {}) {
        if (prepare) prepare();
        launcher = platform::RecordingLauncher();
        resetPeak();
        const double before = statusKb("VmRSS:");
        const double cpuBefore = cpuMs();
        QElapsedTimer t;
        t.start();
        const bool started = command();
        Times times;
        times.command = bench::msSince(t);
        times.cpu = cpuMs() - cpuBefore;
        times.peakMb = (statusKb("VmHWM:") - before) / 1024;
        if (!started || launcher.calls().isEmpty()) {
            std::fprintf(stderr, "the print command did not start Report\n");
            return times;
        }
        bool reported = false;
        times.merge = bench::runReport(platform::resolveProgram(launcher.calls().last().target),
                                       launcher.calls().last().arguments, folder, &reported);
        if (!reported) std::fprintf(stderr, "Report did not end well\n");
        times.dataBytes = QFileInfo(folder + u"/Report/temp.txt").size();
        times.reportBytes = QFileInfo(folder + u"/PrnInfo.rtf").size();
        return times;
    }

    void figures(const char* what, int runs, const std::function<void()>& prepare, const std::function<bool()>& command,
                 double isqlMs, double commandLimit, double mergeLimit, double totalLimit) {
        std::vector<double> c, m, total, peak, cpu;
        Times last;
        once(command, prepare); // warm-up
        for (int i = 0; i < runs; ++i) {
            last = once(command, prepare);
            c.push_back(last.command);
            m.push_back(last.merge);
            total.push_back(last.command + last.merge);
            peak.push_back(last.peakMb);
            cpu.push_back(last.cpu);
        }
        std::printf("%s (data file %.1f MB, report %.1f MB, %d runs)\n", what, double(last.dataBytes) / 1e6,
                    double(last.reportBytes) / 1e6, runs);
        auto line = [](const char* name, double ms, double limit) {
            std::printf("  %-34s %9.0f ms  %s\n", name, ms, bench::verdict(ms, limit));
        };
        line("print command to data file", bench::median(c), commandLimit);
        std::printf("  %-34s %9.0f ms\n", "  its CPU time (user + system)", bench::median(cpu));
        line("Report merge, whole process", bench::median(m), mergeLimit);
        line("total", bench::median(total), totalLimit);
        if (isqlMs >= 0) line("isql-fb, same rows to /dev/null", isqlMs, 0);
        std::printf("  %-34s %9.1f MB  %s\n", "peak memory of the command", *std::max_element(peak.begin(), peak.end()),
                    *std::max_element(peak.begin(), peak.end()) < 100 ? "(within limit)" : "(OVER LIMIT)");
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 5;
    QString keep, only;
    for (int i = args.size() - 2; i >= 0; --i) {
        if (args[i] == u"--runs") {
            runs = std::max(1, args[i + 1].toInt());
            args.remove(i, 2);
        } else if (args[i] == u"--keep") {
            keep = args[i + 1];
            args.remove(i, 2);
        } else if (args[i] == u"--only") {
            only = args[i + 1];
            args.remove(i, 2);
        }
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: bench_print DATABASE [--runs N] [--keep DIR] [--only statistics|list|pcs]\n");
        return 2;
    }
    const QString path = QFileInfo(args[0]).absoluteFilePath();
    // The embedded engine locks the database file for one process: isql-fb
    // runs first, twice, and the second run counts.
    const QString listSql = catalogue::findKind(1)->listSql + u"\nORDER BY Model;\n";
    // The rows of the full PC list as it read them before: the PCs with
    // their location, and the current snapshots of all of them.
    const QString pcSql = QString::fromLatin1(kSeparatePcList);
    QString separateStatistics;
    for (const char* sql : kSeparateStatistics) separateStatistics += QString::fromLatin1(sql) + u";\n";
    const QString oneStatistics =
        reporting::Statistics::countsSql(QStringLiteral("SPCPU"), reporting::StatisticsKind::Components) + u";\n";
    const QString countSql = QStringLiteral("select count(*) from SPCPU;\n");
    double isqlList = -1, isqlPcs = -1;
    struct {
        double count = -1, separate = -1, one = -1, pcSeparate = -1, pcOne = -1;
    } engine;
    const auto wants = [&](const char* part) { return only.isEmpty() || only == QLatin1String(part); };
    const int tries = std::min(runs, 3);
    if (keep.isEmpty() && wants("list")) {
        isql(path, listSql);
        isqlList = isql(path, listSql);
    }
    if (keep.isEmpty() && wants("pcs")) {
        isql(path, pcSql);
        isqlPcs = isql(path, pcSql);
        engine.pcSeparate = isqlBest(path, counted(pcSql), tries);
        engine.pcOne = isqlBest(path, counted(QString::fromLatin1(kOnePcList)), tries);
    }
    if (keep.isEmpty() && wants("statistics")) {
        engine.count = isqlBest(path, countSql, tries);
        engine.separate = isqlBest(path, separateStatistics, tries);
        engine.one = isqlBest(path, oneStatistics, tries);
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

    // The statistics window of the processor list: its one statement, the
    // five it ran before, and a plain count of the table, in this program.
    if (wants("statistics")) {
        reporting::Statistics statistics(bench.services, reporting::StatisticsKind::Components);
        db::Transaction tx(bench.database);
        const auto separate = [&] {
            tx.start();
            for (const char* sql : kSeparateStatistics) {
                db::Query query(tx, QString::fromLatin1(sql));
                query.exec();
                while (query.next()) {
                }
            }
            tx.commit();
        };
        const auto count = [&] {
            db::Query(tx, countSql.chopped(2)).first();
            tx.commit();
        };
        const auto fill = [&] {
            statistics.fill(QStringLiteral("SPCPU"), QStringLiteral("Процессор"));
            statistics.close();
        };
        const bench::Figures one = bench::measure(runs, fill, {});
        const bench::Figures five = bench::measure(runs, separate, {});
        const bench::Figures plain = bench::measure(runs, count, {});
        std::printf("statistics of the processor list (%d runs; isql-fb: engine's elapsed, best of %d)\n", runs,
                    std::min(runs, 3));
        std::printf("  %-34s %9.0f ms  isql-fb %6.0f ms\n", "select count(*)", plain.median, engine.count);
        std::printf("  %-34s %9.0f ms  isql-fb %6.0f ms\n", "the five statements of before", five.median,
                    engine.separate);
        std::printf("  %-34s %9.0f ms  isql-fb %6.0f ms\n", "Statistics::fill, one statement", one.median, engine.one);
        std::printf("  %-34s %9.2fx       isql-fb %6.2fx\n", "one statement / count(*)", one.median / plain.median,
                    engine.one / engine.count);
        std::printf("  %-34s %9.2fx       isql-fb %6.2fx\n", "one statement / the five", one.median / five.median,
                    engine.one / engine.separate);
    }

    if (wants("list")) {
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
    }

    if (wants("pcs")) {
        db::Transaction tx(bench.database);
        const int pcs = db::Query(tx, QStringLiteral("select count(*) from SPPCID")).first().value(0).toInt();
        bench.figures(
            qPrintable(QStringLiteral("full PC list with components, %1 PCs").arg(pcs)), runs, {},
            [&] { return bench.printing.printPcReport(tx, pcReport(app::PcReport::FullList, 0)); }, isqlPcs, 4000, 0,
            0);
        std::printf("  %-34s %9.0f ms\n", "isql-fb engine, the two of before", engine.pcSeparate);
        std::printf("  %-34s %9.0f ms\n", "isql-fb engine, the ones of now", engine.pcOne);
    }
    if (bench.dialogs.messages > 0) std::printf("(%d messages were answered)\n", bench.dialogs.messages);
    return 0;
}
