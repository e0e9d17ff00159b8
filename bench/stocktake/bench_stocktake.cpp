// What a user waits for in a stocktake, on a copy of a demo register: from
// "Начать" to the table of what a department holds (and of everything), and
// from a code's Enter to its mark, written: codes expected there, PCs and
// components kept elsewhere, and numbers the register does not know; beside
// isql-fb running the same lookup and insert for the same codes.
//
//   bench_stocktake DATABASE     (bench/stocktake/run.sh makes it)

#include "app/Services.h"
#include "db/Database.h"
#include "db/Migration.h"
#include "stocktake/Stocktake.h"
#include "support/QuietDialogs.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: bench_stocktake DATABASE\n");
        return 2;
    }
    db::Database database;
    db::ConnectParams account;
    account.user = QStringLiteral("SYSDBA");
    database.connect(args[1], account);
    db::upgradeSchema(database);

    bench::QuietDialogs dialogs(1);
    app::Session session;
    session.CurrentUserName = QStringLiteral("BENCH");
    session.CurrentRights = 1;
    app::SystemClock clock;
    app::Services services{.database = &database, .dialogs = &dialogs, .session = &session, .clock = &clock};

    // The department with the most PCs.
    int department = 0;
    {
        db::Transaction tx(database);
        db::Query q(tx, QStringLiteral("SELECT FIRST 1 IDCEH FROM SPPC WHERE IDCEH IS NOT NULL GROUP BY IDCEH "
                                       "ORDER BY COUNT(*) DESC"));
        department = q.first().value(0).toInt();
    }
    stocktake::Stocktake all(services);
    const double everywhere = bench::elapsed([&] {
        all.start({stocktake::PlaceKind::All, 0, {}, QStringLiteral("все места")});
    });
    std::printf("%-58s %8.0f ms (%lld items)\n", "Начать: everywhere", everywhere, qlonglong(all.items().size()));

    stocktake::Stocktake s(services);
    const double begin = bench::elapsed([&] {
        s.start({stocktake::PlaceKind::Department, department, {}, QStringLiteral("цех")});
    });
    std::printf("%-58s %8.0f ms (%lld items)\n", "Начать: the largest department", begin, qlonglong(s.items().size()));

    // 300 codes: a third expected, a third from elsewhere (the everywhere list
    // past the department's), a third unknown.
    QStringList codes;
    const QList<stocktake::Item>& here = s.items();
    const QList<stocktake::Item>& every = all.items();
    for (int i = 0; i < 100; ++i) {
        codes << here[(i * 37) % here.size()].code;
        codes << every[(i * 7919) % every.size()].code;
        codes << QStringLiteral("NO-SUCH-%1").arg(i);
    }
    std::vector<double> times;
    for (const QString& code : codes) times.push_back(bench::elapsed([&] { s.scan(code); }));
    const bench::Figures scan = bench::figures(times);
    bench::print(58, "a scanned code marked and written (300 codes)", scan, bench::verdict(scan.median, 50));
    const stocktake::Counts n = s.counts();
    std::printf("  found %d, elsewhere %d, unknown %d\n", n.found, n.elsewhere, n.unknown);

    // isql-fb: the same lookup and insert per code, in a script.
    QTemporaryDir scratch;
    QFile script(scratch.filePath(QStringLiteral("scan.sql")));
    script.open(QIODevice::WriteOnly);
    QString lookup = QStringLiteral("SELECT 0, ID FROM SPPCID WHERE IDPC = '%1'");
    for (const char* table : {"SPCPU", "SPMB", "SPGDISK", "SPVIDEO", "SPMEMORY", "SPMONITOR", "SPHDISK", "SPNET",
                              "SPSOUND", "SPCD", "SPMOUSE", "SPKEYB", "SPMODEM", "SPKORP"})
        lookup += QStringLiteral(" UNION ALL SELECT 1, ID FROM %1 WHERE IDBG = '%2'").arg(QString::fromLatin1(table));
    int line = 0;
    for (const QString& code : codes) {
        QString l = lookup;
        l.replace(QStringLiteral("%1"), code).replace(QStringLiteral("%2"), code);
        script.write((l + QStringLiteral(";\nINSERT INTO PC_STOCKTAKE_LINE (STOCKTAKE_ID, CODE, RESULT, SCANNED) "
                                         "VALUES (%1, 'I%2', 3, CURRENT_TIMESTAMP);\nCOMMIT;\n")
                              .arg(s.id())
                              .arg(++line))
                         .toUtf8());
    }
    script.close();
    database.disconnect();
    const double isql =
        bench::runSeconds(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                                      QStringLiteral("-i"), script.fileName(), args[1]});
    std::printf("%-58s %8.1f ms a code (%.2f s for 300, start included)\n", "isql-fb: lookup, insert, commit",
                isql * 1000 / 300, isql);
    return 0;
}
