// How the PC list behaves on the large demo database (10,000 PCs in use), on
// the embedded engine, beside isql-fb running the same statements.
//
//   bench_pclist [database]
//
// The database defaults to /tmp/pclist-bench/demo.fdb and is made (schema,
// installation data, pcdb's demo inventory of 10,000 PCs) when it is missing.
// Prints one line per figure: median and worst of the runs, in milliseconds.

#include "app/Services.h"
#include "db/Cp1251.h"
#include "db/Database.h"
#include "db/Setup.h"
#include "dbtool/Demo.h"
#include "pcreg/PcList.h"
#include "support/QuietDialogs.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::Figures;
using bench::figures;
using bench::measure;

// Prints the figure in a 62-wide label column, the same width the isql-fb lines at the end use in
// their printf format, with bench::verdict's judgement of its median against limit.
void report(const char* what, const Figures& f, double limit) {
    bench::print(62, what, f, bench::verdict(f.median, limit));
}

// The one set of credentials and character set used throughout: to create the database when it is
// missing, for the program's attachment, and on isql-fb's command line.
const db::ConnectParams params{QStringLiteral("SYSDBA"), QStringLiteral("1"), QStringLiteral("WIN1251")};

// Seconds isql-fb needs for a script, start and attachment included.
double isqlSeconds(const QString& isql, const QString& database, const QString& script) {
    // The clock starts before the process does and stops once it has finished, so the figure
    // includes starting isql-fb and attaching; the medians below subtract a run of a bare quit to
    // take that off.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), params.user, QStringLiteral("-password"),
                   params.password, QStringLiteral("-ch"), params.charset, database});
    p.waitForStarted();
    // The script is sent in CP1251 to match the WIN1251 character set isql-fb is told to use; a
    // Cyrillic department name in the script would otherwise reach the server in the wrong
    // encoding.
    p.write(db::toCp1251(script));
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const double s = double(t.nsecsElapsed()) / 1e9;
    const QByteArray out = p.readAll();
    // Only failures are shown; all other output, including the rows a query returns, is read and
    // thrown away.
    if (out.contains("Statement failed")) std::fprintf(stderr, "isql: %s\n", out.left(400).constData());
    return s;
}

// Each run starts a fresh isql-fb process, so every run pays the start and attachment again.
double isqlMedian(const QString& isql, const QString& database, const QString& script, int runs) {
    std::vector<double> s;
    for (int i = 0; i < runs; ++i) s.push_back(isqlSeconds(isql, database, script));
    return bench::median(s);
}

// Reads the first column of the first row as text, in a transaction of its own that ends when the
// function returns.
QString scalar(db::Database& database, const QString& sql) {
    db::Transaction tx(database);
    db::Query q(tx, sql);
    return q.first().value(0).toString();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/pclist-bench/demo.fdb");
    const int runs = 15;

    db::Database database;
    // The demo database is built only when the file is missing. Building it takes its own
    // connection, which is closed and reopened below, so every later run starts from the same
    // plain attachment.
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).path());
        QElapsedTimer t;
        t.start();
        db::createProgramDatabase(database, path, params);
        dbtool::DemoOptions options;
        options.pcs = 10000;
        options.adminPassword = QStringLiteral("bench");
        dbtool::fillDemo(database, options);
        database.disconnect();
        std::printf("demo database made in %.0f s\n", double(t.elapsed()) / 1000);
    }
    database.connect(path, params);
    // The second count is of the list's joins, so a PC with two memory modules and one of each
    // other joined kind is counted as two rows, not one.
    std::printf(
        "%s: %s PCs, %s rows in the list\n\n", qPrintable(path),
        qPrintable(scalar(database, QStringLiteral("select count(*) from SPPCID"))),
        qPrintable(scalar(database, QStringLiteral("select count(*) from SPPCID left join SPCPU on SPCPU.ID_PC = "
                                                   "SPPCID.ID left join SPMB on SPMB.ID_PC = SPPCID.ID left join "
                                                   "SPMEMORY on SPMEMORY.ID_PC = SPPCID.ID left join SPVIDEO on "
                                                   "SPVIDEO.ID_PC = SPPCID.ID left join SPMONITOR on "
                                                   "SPMONITOR.ID_PC = SPPCID.ID"))));
    // The highest PC number is the text typed in the search figures. The max is taken on text, so
    // it is the last number in sort order, not the largest by value.
    const QString last = scalar(database, QStringLiteral("select max(IDPC) from SPPCID"));
    // The ID of the 5001st PC in number order, which the tab and filter figures move the list to.
    const QString middle = scalar(database, QStringLiteral("select first 1 skip 5000 ID from SPPCID order by IDPC"));
    const QString lastDepartment = scalar(database, QStringLiteral("select max(NAME) from SPCEH"));

    bench::QuietDialogs dialogs{app::mrNo};
    app::Session session{QStringLiteral("bench"), 1, {}};
    app::SystemClock clock;
    // Only the four services the list uses here are filled in, and the dialogs answer No to any
    // question.
    app::Services services;
    services.database = &database;
    services.dialogs = &dialogs;
    services.session = &session;
    services.clock = &clock;
    pcreg::PcList list(services);

    // What the user waits for when the window is shown: the list query
    // opened, its first page in the grid's model.
    report("show the PC list, first screen",
           measure(
               runs,
               [&] {
                   list.open(2);
                   // Aborts rather than report the time taken to show an empty list.
                   if (list.model()->rowCount() == 0) std::abort();
               },
               [&] { list.hide(); }),
           100);
    // The rest of the rows come in while the window waits for the user.
    auto settle = [&] {
        while (!list.rows().allFetched()) QCoreApplication::processEvents();
    };
    // The timed part is the idle-time reading of the remaining rows; the second lambda closes and
    // reopens the list for each run, so every run starts again from the first screen.
    report("then every row read in idle time (the status line's count)",
           measure(runs, settle,
                   [&] {
                       list.hide();
                       list.open(2);
                   }),
           0);

    // Typing the last PC's number: each keystroke positions the list anew.
    // Settled: the user starts typing once the rows are in; cold: at once,
    // so the keystroke that jumps to the end reads the rest of the list.
    auto typing = [&](int order, const QString& text, bool settled) {
        // Each run reopens the list, so no run finds rows read in by an earlier one. Typing a
        // three-character number gives three entries in all but only one, the slowest, in slowest.
        std::vector<double> slowest, all;
        for (int r = 0; r < runs; ++r) {
            list.hide();
            list.open(2);
            if (order != 0) list.setSortOrder(order);
            if (settled) settle();
            double worst = 0;
            for (QChar c : text) {
                QElapsedTimer t;
                t.start();
                list.typeKey(c);
                const double ms = double(t.nsecsElapsed()) / 1e6;
                worst = std::max(worst, ms);
                all.push_back(ms);
            }
            const db::Row* row = list.rows().currentRow();
            // The typed text must have found a row whose number (or department, when sorted by
            // department) starts with it; otherwise the timings are of a failed search and the run
            // aborts.
            if (!row || !row->text(order == 0 ? u"IDPC" : u"CEH").startsWith(text, Qt::CaseInsensitive)) std::abort();
            slowest.push_back(worst);
        }
        return std::make_pair(figures(slowest), figures(all));
    };
    for (bool settled : {true, false}) {
        const auto [slowNumber, anyNumber] = typing(0, last, settled);
        std::printf("%s\n", settled ? "typing once the rows are in:" : "typing at once, before any idle time:");
        report(qPrintable(QStringLiteral("  search keystroke, typing \"%1\" (every keystroke)").arg(last)), anyNumber,
               100);
        report("  the slowest keystroke of each typing", slowNumber, 100);
        const auto [slowDepartment, anyDepartment] = typing(1, lastDepartment, settled);
        report(qPrintable(QStringLiteral("  by department, typing \"%1\" (every keystroke)").arg(lastDepartment)),
               anyDepartment, 100);
        report("  the slowest keystroke of each typing", slowDepartment, 100);
    }
    // With every row read, a keystroke that finds nothing passes them all.
    list.setSortOrder(0);
    settle();
    report("search keystroke passing over every row",
           measure(
               runs, [&] { list.typeKey(QLatin1Char('Z')); },
               [&] {
                   while (!list.searchText().isEmpty()) list.backspace();
               }),
           100);
    report("sort by department (the whole list sorted on the server)",
           measure(
               5, [&] { list.setSortOrder(1); }, [&] { list.setSortOrder(0); }),
           0);
    // The empty first entry lets the filter mode, 1 to 3, index the labels directly.
    const char* filters[] = {"", "filter by the department of a PC, first screen",
                             "filter by its section, first screen", "filter by its building, first screen"};
    for (int mode = 1; mode <= 3; ++mode)
        report(filters[mode],
               measure(
                   5, [&] { list.setFilterMode(mode); },
                   [&] {
                       list.hide();
                       list.open(2);
                       // The list is put back on the middle PC each run, so every filter keeps the
                       // department, section or building of the same PC.
                       list.rows().locate(u"ID", middle.toInt());
                   }),
               0);
    report("tab 2 of a PC in the middle of the list",
           measure(
               runs, [&] { list.showTab(pcreg::PcList::tabInner); },
               [&] {
                   list.hide();
                   list.open(2);
                   list.rows().locate(u"ID", middle.toInt());
               }),
           0);
    list.hide();
    // Takes the list query's text exactly as the program built it, so that isql-fb runs the same
    // statement.
    const QString sql = [&] {
        list.open(2);
        return list.rows().sql();
    }();
    list.hide();
    // The program's attachment is closed before isql-fb starts, so the figures that follow come
    // from isql-fb alone.
    database.disconnect();

    // The same statements through isql-fb, start and attachment taken off.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) {
        std::printf("\nisql-fb not found: no comparison\n");
        return 0;
    }
    const int isqlRuns = 7;
    const double start = isqlMedian(isql, path, QStringLiteral("quit;\n"), isqlRuns);
    QString unordered = sql;
    // The ORDER BY is cut off, since the count, search and position statements wrap the query or
    // add their own order.
    unordered.truncate(unordered.lastIndexOf(QStringLiteral("ORDER BY")));
    // mid(7) drops the seven characters of the leading "SELECT ", so "select first 100" takes its
    // place: "SELECT A FROM T ORDER BY A" becomes "select first 100 A FROM T ORDER BY A".
    const QString screen =
        QStringLiteral("set heading off;\nselect first 100 ") + sql.mid(7) + QStringLiteral(";\nquit;\n");
    const QString count =
        QStringLiteral("set heading off;\nselect count(*) from (") + unordered + QStringLiteral(");\nquit;\n");
    // The search the server would do in place of the list: the first row whose number starts with
    // the typed text, found in number order.
    const QString search = QStringLiteral("set heading off;\nselect first 1 ") + unordered.mid(7) +
                           QStringLiteral(" WHERE upper(SPPCID.IDPC) starting with upper('%1') ORDER BY SPPCID.IDPC;\n"
                                          "quit;\n")
                               .arg(last);
    // Counts how many rows come before the last number, which is where a server-side search would
    // place the list.
    const QString position = QStringLiteral("set heading off;\nselect count(*) from (") + unordered +
                             QStringLiteral(") where IDPC < '%1';\nquit;\n").arg(last);
    std::printf("\nisql-fb, median of %d runs (start and attachment, %.0f ms, taken off):\n", isqlRuns, start * 1000);
    // Each figure is the median of the script minus the median of a bare quit, in milliseconds.
    std::printf("%-62s %8.2f ms\n", "first 100 rows of the list query",
                (isqlMedian(isql, path, screen, isqlRuns) - start) * 1000);
    std::printf(
        "%-62s %8.2f ms\n", "every row of the list query (to /dev/null)",
        (isqlMedian(isql, path, QStringLiteral("set heading off;\n") + sql + QStringLiteral(";\nquit;\n"), isqlRuns) -
         start) *
            1000);
    std::printf("%-62s %8.2f ms\n", "the count of the list query",
                (isqlMedian(isql, path, count, isqlRuns) - start) * 1000);
    std::printf("%-62s %8.2f ms\n", "server-side search: first row starting with the last number",
                (isqlMedian(isql, path, search, isqlRuns) - start) * 1000);
    std::printf("%-62s %8.2f ms\n", "server-side position: rows before the last number",
                (isqlMedian(isql, path, position, isqlRuns) - start) * 1000);
    return 0;
}
