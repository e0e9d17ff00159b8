// Reading the processor list through the database layer: all rows, and the
// first screen. Run by run.sh, which also times isql on the same query.
//
//   bench_db rowset DATABASE [--runs N] [--sorted]  every row into a RowSet, as a grid holds them
//   bench_db query DATABASE [--runs N] [--sorted]   every row through Query::next, kept nowhere
//   bench_db first DATABASE [--runs N] [--sorted]   the first 100 rows through RowSet
//   bench_db sql [--sorted]                         print the query
//
// The database account is PC_DB_USER (default ADMIN, the owner pcdb gives a
// new database). Times are milliseconds; with several runs the median.

#include "db/Database.h"
#include "db/RowSet.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// The processor list as the catalogue window opens it.
QString listQuery(bool sorted) {
    QString sql = u"SELECT SPCPU.ID,IDBG,MODEL,FRC,idpc,STATE,SPCPU.IDSTATUS,SPCPUSocket.Socket FROM SPCPU\n"
                  "LEFT OUTER JOIN SPPCID  ON  spcpu.id_pc=sppcid.id\n"
                  "LEFT OUTER JOIN STATUS on SPCPU.IDSTATUS=IDSTATE\n"
                  "LEFT OUTER JOIN SPCPUSocket on SPCPU.IDSocket=SPCPUSocket.IDSOC"_s;
    if (sorted) sql += u"\nORDER BY MODEL"_s;
    return sql;
}

// Runs f runs times, each in a fresh transaction; returns the median in ms.
double timed(db::Database& database, int runs, const std::function<qint64(db::Transaction&)>& f, qint64& rows) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        db::Transaction tx(database, db::TxMode::ReadCommittedRecVersionNoWait);
        QElapsedTimer t;
        t.start();
        rows = f(tx);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        tx.commit();
    }
    return bench::median(ms);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString mode = args.value(0);
    const bool sorted = args.contains(u"--sorted"_s);
    int runs = 1;
    if (const qsizetype i = args.indexOf(u"--runs"_s); i >= 0) runs = std::max(1, args.value(i + 1).toInt());

    if (mode == u"sql") {
        out << listQuery(sorted) << ";\n";
        return 0;
    }
    if ((mode != u"rowset" && mode != u"query" && mode != u"first") || args.size() < 2) {
        err << "usage: bench_db rowset|query|first DATABASE [--runs N] [--sorted] | bench_db sql "
               "[--sorted]\n";
        return 2;
    }
    try {
        QElapsedTimer attach;
        attach.start();
        db::Database database;
        const QString user = qEnvironmentVariableIsSet("PC_DB_USER") ? qEnvironmentVariable("PC_DB_USER") : u"ADMIN"_s;
        database.connect(args[1], {user, qEnvironmentVariable("PC_DB_PASSWORD"), u"WIN1251"_s});
        out << "attach_ms=" << double(attach.nsecsElapsed()) / 1e6 << '\n';
        // BENCH_SQL times another statement the same way.
        const QString sql =
            qEnvironmentVariableIsSet("BENCH_SQL") ? qEnvironmentVariable("BENCH_SQL") : listQuery(sorted);
        qint64 rows = 0;
        if (mode == u"rowset") {
            const double ms = timed(
                database, runs,
                [&](db::Transaction& tx) {
                    db::RowSet set(tx, sql);
                    set.open();
                    set.fetchAll();
                    return qint64(set.fetchedCount());
                },
                rows);
            out << "rows=" << rows << "\nrowset_ms=" << ms << '\n';
        } else if (mode == u"query") {
            const double ms = timed(
                database, runs,
                [&](db::Transaction& tx) {
                    db::Query q(tx, sql);
                    q.exec();
                    qint64 n = 0;
                    while (q.next()) ++n;
                    return n;
                },
                rows);
            out << "rows=" << rows << "\nquery_ms=" << ms << '\n';
        } else {
            const double first = timed(
                database, runs,
                [&](db::Transaction& tx) {
                    db::RowSet set(tx, sql);
                    set.setPageSize(100);
                    set.open(); // executes and reads the first page, as a grid does
                    return qint64(set.fetchedCount());
                },
                rows);
            out << "rows=" << rows << "\nfirst_ms=" << first << '\n';
        }
        database.disconnect();
    } catch (const db::DbError& e) {
        err << "bench_db: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
