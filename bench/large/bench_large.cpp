// What a user waits for in the PC list and the processor list on a large
// register, beside isql-fb running the statements the lists used to run.
//
//   bench_large DATABASE      (made by bench/large/run.sh)
//
// Every figure is the median and the worst of the runs, in milliseconds.

#include "app/Services.h"
#include "app/Windows.h"
#include "catalogue/Archive.h"
#include "catalogue/ComponentList.h"
#include "catalogue/LastSeen.h"
#include "db/Cp1251.h"
#include "db/Database.h"
#include "db/Migration.h"
#include "pcreg/PcList.h"
#include "support/QuietDialogs.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

using bench::Figures;
using bench::measure;

// Connection parameters shared by the program's own attachment and the isql-fb command line, so
// both attach as the same user with the same character set.
const db::ConnectParams params{QStringLiteral("SYSDBA"), QStringLiteral("1"), QStringLiteral("WIN1251")};

// Prints one figure in a column 66 characters wide; the verdict compares the median, not the worst
// run, with the limit in milliseconds.
void report(const QString& what, const Figures& f, double limit) {
    bench::print(66, qPrintable(what), f, bench::verdict(f.median, limit));
}

// Resident memory of this process, in MB.
double residentMb() {
    // The file exists only on Linux; where it cannot be opened the function gives 0 rather than
    // failing.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // A line such as "VmRSS:   123456 kB" loses its six-character label, and the first
    // space-separated field, 123456 kB, becomes 123456 / 1024 ≈ 120.6 MB; a status without that
    // line also gives 0.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Milliseconds isql-fb takes for the first 100 rows of a statement, its
// start and attachment taken off.
class Isql {
public:
    explicit Isql(QString database) : m_database(std::move(database)) {
        // Empty when isql-fb is not on the path, which is what available() tests.
        m_program = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    }
    bool available() const { return !m_program.isEmpty(); }
    // Call once the program has let the database go: the embedded engine
    // keeps the file to one process.
    double firstRows(const QString& sql) {
        // The cost of starting isql-fb and attaching is measured once, with a script that only
        // quits, and is cached in m_start; every later figure has it subtracted.
        if (m_start < 0) m_start = median(QStringLiteral("quit;\n"));
        // mid(7) drops the first seven characters, so sql must begin with "SELECT " or a
        // same-length word: "SELECT A FROM T" becomes "select first 100 A FROM T".
        return median(QStringLiteral("set heading off;\nselect first 100 ") + sql.mid(7) +
                      QStringLiteral(";\nquit;\n")) -
               m_start;
    }

private:
    // Wall-clock time of one isql-fb run, from starting the process to its exit, start and
    // attachment included.
    double once(const QString& script) {
        QProcess p;
        // Merged channels let the failure check below search error messages and normal output with
        // one readAll.
        p.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer t;
        t.start();
        p.start(m_program, {QStringLiteral("-q"), QStringLiteral("-user"), params.user, QStringLiteral("-password"),
                            params.password, QStringLiteral("-ch"), params.charset, m_database});
        p.waitForStarted();
        // The script is encoded in CP1251 to match the -ch argument. Closing the write channel
        // gives isql-fb end of input, so it exits even without a quit.
        p.write(db::toCp1251(script));
        p.closeWriteChannel();
        // -1 waits with no timeout, however long the statement runs.
        p.waitForFinished(-1);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // A failed statement is only reported; its time is still returned and counted.
        if (p.readAll().contains("Statement failed")) std::fprintf(stderr, "isql failed on: %s\n", qPrintable(script));
        return ms;
    }
    double median(const QString& script) {
        std::vector<double> v;
        // Three runs, and their median is returned.
        for (int i = 0; i < 3; ++i) v.push_back(once(script));
        return bench::median(v);
    }
    QString m_database, m_program;
    // -1 marks the start cost as not yet measured.
    double m_start = -1;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Anything formatted through the default QLocale is formatted as for Russia.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Without a database path the program prints its usage and exits with 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_large DATABASE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = 7;
    // Taken before the database is attached: the baseline of the memory line below.
    const double baseMb = residentMb();

    db::Database database;
    database.connect(path, params);
    // The block below reads and fills PC_LAST_SEEN on the upgraded schema.
    db::upgradeSchema(database); // as pc does on connecting
    {
        // Every PC and processor seen by a stocktake, so that the lists read
        // a day for each row, as after a stocktake of everything.
        db::Transaction tx(database);
        // Filled only while the table is empty, so a second run on the same file keeps the days
        // written by the first and skips this step.
        if (db::Query(tx, QStringLiteral("SELECT COUNT(*) FROM PC_LAST_SEEN")).first().value(0).toInt() == 0) {
            QElapsedTimer t;
            t.start();
            // KIND 0 marks PCs and KIND 1 processors. MOD(ID, 400) spreads the days over the last
            // 400: ID 1005 was seen 205 days ago.
            db::execute(tx, QStringLiteral("INSERT INTO PC_LAST_SEEN (KIND, ID, SEEN) SELECT 0, ID, CURRENT_DATE - "
                                           "MOD(ID, 400) FROM SPPCID"));
            db::execute(tx, QStringLiteral("INSERT INTO PC_LAST_SEEN (KIND, ID, SEEN) SELECT 1, ID, CURRENT_DATE - "
                                           "MOD(ID, 400) FROM SPCPU"));
            // One commit covers both inserts.
            tx.commit();
            std::printf("days last seen written for every PC and processor: %.1f s\n", double(t.elapsed()) / 1000);
        }
    }
    // Every question a list would ask is answered with app::mrNo.
    bench::QuietDialogs dialogs{app::mrNo};
    app::Session session{QStringLiteral("bench"), 1, {}};
    app::SystemClock clock;
    app::Services services;
    services.database = &database;
    services.dialogs = &dialogs;
    services.session = &session;
    services.clock = &clock;

    // This only looks the program up; isql-fb runs after the database is let go.
    Isql isql(path);
    std::printf("%s\n\n", qPrintable(path));

    // The PC list: the window shown, then each order of the sort box.
    std::vector<QString> pcOld;
    QStringList pcItems;
    {
        pcreg::PcList list(services);
        std::printf("PC list\n");
        // Each run opens the list and hides it again; the median of seven runs is held against 300
        // ms.
        report(QStringLiteral("  show the window, first screen"),
               measure(
                   runs, [&] { list.open(2); }, [&] { list.hide(); }),
               300);
        // The timing loop starts at 1, so order 0 is never timed, though its statement is still
        // collected for isql-fb below.
        const QStringList items = list.sortItems();
        pcItems = items;
        for (int order = 1; order < items.size(); ++order) {
            report(QStringLiteral("  \"%1\": first screen of the order's statements").arg(items[order]),
                   measure(
                       runs,
                       [&] {
                           // A row set of its own on the list's transaction opens just one order's
                           // statements, separating their time from the list's own work.
                           db::RowSet rows(list.transaction());
                           rows.setParts(list.orderParts(order));
                           rows.open();
                       },
                       [&] { list.hide(); }),
                   300);
            // The reset step hides and reopens the list, so each sort starts from a freshly opened
            // window.
            report(QStringLiteral("  sort \"%1\", keeping the current PC current").arg(items[order]),
                   measure(
                       runs, [&] { list.setSortOrder(order); },
                       [&] {
                           list.hide();
                           list.open(2);
                       }),
                   300);
        }
        // Reopened so that the memory read next holds only the first screen.
        list.hide();
        list.open(2);
        // The loop below spins the event loop, where the list reads its rows in idle time, until
        // every row has been fetched.
        const double before = residentMb();
        QElapsedTimer t;
        t.start();
        while (!list.rows().allFetched()) QCoreApplication::processEvents();
        std::printf("  every row read in idle time: %.0f ms, %d rows\n", double(t.elapsed()),
                    list.rows().fetchedCount());
        std::printf("  memory: %.0f MB at start, %.0f MB with the first screen, %.0f MB with every row "
                    "(rows held: %.1f MB)\n",
                    baseMb, before, residentMb(), double(list.rows().bytesHeld()) / 1048576.0);
        // The text after the last "\nORDER BY" is cut off, and each order's ORDER BY is appended
        // to the rest: one sorted statement per sort box item.
        const QString numberOrder = list.rows().sql();
        const QString unordered = numberOrder.left(numberOrder.lastIndexOf(QStringLiteral("\nORDER BY")));
        // Index 0 is included here, so pcOld lines up with pcItems for the isql-fb lines.
        for (int order = 0; order < items.size(); ++order)
            pcOld.push_back(unordered + u'\n' + list.setup().orders[order].orderBy);
        list.hide();
    }

    // The processor list: 1,000,000 rows.
    std::vector<QString> cpuOld;
    {
        // The kind with code 1 supplies both the sort orders and the statement text of the list
        // timed here.
        const catalogue::ComponentKind& kind = *catalogue::findKind(1);
        catalogue::ComponentList list(services, kind);
        std::printf("\nprocessor list\n");
        report(QStringLiteral("  show the window, first screen"),
               measure(
                   runs, [&] { list.open(0, false); }, [&] { list.hide(); }),
               300);
        // Unlike the PC list, every order from 0 up is timed here.
        for (int order = 0; order < kind.sortOrders.size(); ++order) {
            report(QStringLiteral("  \"%1\": first screen of the order's statements").arg(kind.sortOrders[order].item),
                   measure(
                       runs,
                       [&] {
                           db::RowSet rows(list.transaction());
                           rows.setParts(list.orderParts(order));
                           rows.open();
                       },
                       [&] { list.hide(); }),
                   300);
            report(QStringLiteral("  sort \"%1\", keeping the current row current").arg(kind.sortOrders[order].item),
                   measure(
                       runs, [&] { list.setSortOrder(order); },
                       [&] {
                           list.hide();
                           list.open(0, false);
                       }),
                   300);
            // One statement per order, built from listSql and that order's ORDER BY.
            cpuOld.push_back(catalogue::listSql(kind, true) + u'\n' + kind.sortOrders[order].orderBy);
        }
        list.hide();
    }
    // isql-fb runs only after this line, because firstRows needs the file released.
    database.disconnect();

    // Without isql-fb the comparison is skipped, and the run still succeeds.
    if (!isql.available()) return 0;
    std::printf("\nisql-fb, first 100 rows of the one sorted statement (median of 3)\n");
    // value() gives an empty name if there are fewer items than statements.
    for (size_t i = 0; i < pcOld.size(); ++i)
        std::printf("  PC list, %-40s %10.1f ms\n", qPrintable(pcItems.value(int(i))), isql.firstRows(pcOld[i]));
    for (size_t i = 0; i < cpuOld.size(); ++i)
        std::printf("  processor list, %-34s %10.1f ms\n", qPrintable(catalogue::findKind(1)->sortOrders[int(i)].item),
                    isql.firstRows(cpuOld[i]));
    return 0;
}
