// How the archive windows open on a large database (10,000 PCs with their
// whole history), through the presenters the windows use, beside isql-fb
// running the same statements on the same file.
//
//   bench_pcreg_archive [database]
//
// Without a database, a new one is made and filled by the demo generator
// (pcdb demo --pcs 10000). A given database is copied first: the benchmark
// drops an index on its copy to show what the index is for.
//
// Prints one line per figure: median and worst of the runs, in milliseconds.

#include "app/Services.h"
#include "db/Database.h"
#include "db/Setup.h"
#include "dbtool/Demo.h"
#include "pcreg/ArchiveList.h"
#include "support/QuietDialogs.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace pcreg;
using bench::elapsed;
using bench::Figures;
using bench::figures;

namespace {

// Every run must keep within the limit, the worst as well.
void report(const char* what, const Figures& f, double limit = 0) {
    // The verdict goes on the worst run, so one slow opening fails the figure even when the median
    // is well within the limit.
    bench::print(56, what, f, bench::verdict(f.worst, limit));
}

// The same user, password and character set serve both the program's attachment and isql-fb.
const db::ConnectParams params{QStringLiteral("SYSDBA"), QStringLiteral("1"), QStringLiteral("WIN1251")};

// Milliseconds isql-fb needs for a script, start and attachment included;
// the median of three runs.
double isqlMs(const QString& isql, const QString& database, const QString& script) {
    // Each of the three runs uses a new QProcess, so each pays the full start and attachment.
    std::vector<double> runs;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        runs.push_back(elapsed([&] {
            p.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), params.user, QStringLiteral("-password"),
                           params.password, QStringLiteral("-ch"), params.charset, database});
            p.waitForStarted();
            // "quit;\n" is appended so isql-fb exits after the script. An empty script therefore
            // times only start and attachment; main uses this as the cost it subtracts.
            p.write(script.toLatin1() + "quit;\n");
            p.closeWriteChannel();
            p.waitForFinished(-1);
        }));
        const QByteArray out = p.readAll();
        // Any "error" in the output is reported, but the run's time is still counted.
        if (out.contains("Statement failed") || out.contains("error"))
            std::fprintf(stderr, "isql: %s\n", out.left(400).constData());
    }
    return bench::median(runs);
}

// The list's query with its parameters written in, as isql-fb takes it.
QString literalSql(const ArchiveListDef& list, const QString& orderBy, QList<int> arguments) {
    // The select, a space, then the order: the same text the list runs.
    QString sql = list.select + u' ' + orderBy;
    // Each ":name" is replaced in parameter order, and a missing argument becomes 0. With
    // parameters {IDOLD, CODE} and arguments {17, 3}, ":IDOLD" becomes 17 and ":CODE" becomes 3.
    for (int i = 0; i < list.parameters.size(); ++i)
        sql.replace(u':' + list.parameters[i], QString::number(arguments.value(i)));
    return sql;
}

// Reads the first two columns of every row as integers, in a transaction of its own that is
// committed before returning.
std::vector<std::pair<int, int>> pairs(db::Database& database, const QString& sql) {
    db::Transaction tx(database);
    db::Query q(tx, sql);
    q.exec();
    std::vector<std::pair<int, int>> out;
    while (q.next()) out.emplace_back(q.row().value(0).toInt(), q.row().value(1).toInt());
    tx.commit();
    return out;
}

// One statement in its own committed transaction. A DbError goes to the caller, which the index
// creation below relies on.
void execute(db::Database& database, const QString& sql) {
    db::Transaction tx(database);
    db::execute(tx, sql);
    tx.commit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    // The copy or the new database lives in a temporary directory that is removed at exit, so a
    // given database is never altered.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/bench.fdb");
    db::Database database;
    if (argc > 1) {
        if (!QFile::copy(QString::fromLocal8Bit(argv[1]), path)) {
            std::fprintf(stderr, "cannot copy %s\n", argv[1]);
            return 1;
        }
        database.connect(path, params);
    } else {
        // A new database is created at the temporary path, then filled with 10,000 demo PCs, and
        // the fill is timed.
        db::createProgramDatabase(database, path, params);
        const double ms = elapsed([&] {
            dbtool::DemoOptions options;
            options.pcs = 10000;
            dbtool::fillDemo(database, options);
        });
        std::printf("demo inventory of 10,000 PCs written in %.0f s\n", ms / 1000);
    }
    {
        // The demo's PCs have a few events each. A hundred of them get ten
        // years of service on top: a move or a new composition every few
        // weeks, so that the longest lists are long.
        const double ms = elapsed([&] {
            // For each of the first 100 formation headers (IDACTION 4, by ID), 120 new headers 30
            // days apart from 2000-01-01; the last, i = 119, is 3,570 days later. Even i get
            // action 7 and a location copied from the first ARHIVPK2 row. Odd i get action 5 and a
            // copy of the formation's component rows.
            execute(database,
                    QStringLiteral("execute block as "
                                   "declare pc integer; declare sid varchar(40); declare pctype integer; declare "
                                   "formed integer; "
                                   "declare i integer; declare h integer; "
                                   "begin "
                                   "  for select first 100 IDFIRST, SID, IDPCTYPE, ID from ARHIVPK1 where "
                                   "IDACTION = 4 order by ID "
                                   "      into :pc, :sid, :pctype, :formed do begin "
                                   "    i = 0; "
                                   "    while (i < 120) do begin "
                                   "      h = gen_id(SEQ_ARHIVPK, 1); "
                                   "      insert into ARHIVPK1 (ID, IDFIRST, SID, IDACTION, IDPCTYPE, USERNAME, "
                                   "DATAIN) values "
                                   "        (:h, :pc, :sid, iif(mod(:i, 2) = 0, 7, 5), :pctype, 'bench', "
                                   "         dateadd(:i * 30 day to timestamp '2000-01-01 10:00:00')); "
                                   "      if (mod(i, 2) = 0) then "
                                   "        insert into ARHIVPK2 (ID, IDCEH, IDUCH, IDBUILDING, ROOM) "
                                   "          select first 1 :h, IDCEH, IDUCH, IDBUILDING, ROOM from ARHIVPK2; "
                                   "      else "
                                   "        insert into ARHIVKPK (ID, IDOLD, IDARHIVPK, CODE, SID, MODELINFO, "
                                   "IDSTATUS, IDACTION, "
                                   "            DATAIN, USERNAME) "
                                   "          select gen_id(SEQ_ARHIVKPK, 1), IDOLD, :h, CODE, SID, MODELINFO, "
                                   "IDSTATUS, 5, "
                                   "            dateadd(:i * 30 day to timestamp '2000-01-01 10:00:00'), 'bench' "
                                   "          from ARHIVKPK where IDARHIVPK = :formed; "
                                   "      i = i + 1; "
                                   "    end "
                                   "  end "
                                   "end"));
        });
        std::printf("100 PCs given 120 more events each in %.0f ms\n", ms);
    }
    // The schema has the index; a database made before it may not.
    try {
        // On a database that has the index already, the create throws DbError, which is ignored;
        // the line is printed only when the index is new.
        execute(database, QStringLiteral("create index IX_ARHIVPK1_ACTION_SID on ARHIVPK1 (IDACTION, SID, ID)"));
        std::printf("index IX_ARHIVPK1_ACTION_SID added to the copy\n");
    } catch (const db::DbError&) {
    }
    {
        db::Transaction tx(database);
        // Each count runs in the one transaction opened above.
        auto count = [&](const char* sql) { return db::Query(tx, QString::fromLatin1(sql)).first().value(0).toInt(); };
        std::printf("ARHIVPK1 %d headers (%d formations), ARHIVPK2 %d locations, ARHIVKPK %d rows\n\n",
                    count("select count(*) from ARHIVPK1"), count("select count(*) from ARHIVPK1 where IDACTION = 4"),
                    count("select count(*) from ARHIVPK2"), count("select count(*) from ARHIVKPK"));
        tx.commit();
    }

    // Every question is answered with app::mrYes.
    bench::QuietDialogs dialogs{app::mrYes};
    app::Session session{QStringLiteral("bench"), 1, {}};
    app::Services services;
    services.database = &database;
    services.dialogs = &dialogs;
    services.session = &session;

    // The longest histories and event lists are the worst cases.
    const auto components = pairs(database, QStringLiteral("select first 50 IDOLD, CODE from ARHIVKPK "
                                                           "group by IDOLD, CODE order by count(*) desc, 1, 2"));
    // The samples are the 50 components with the most history rows, the 50 PCs with the most
    // headers and the 50 headers with the most rows. Ties are broken by key, so the samples repeat
    // from run to run.
    const auto pcs = pairs(database, QStringLiteral("select first 50 IDFIRST, count(*) from ARHIVPK1 "
                                                    "group by IDFIRST order by 2 desc, 1"));
    const auto headers = pairs(database, QStringLiteral("select first 50 IDARHIVPK, count(*) from ARHIVKPK "
                                                        "where IDARHIVPK > 0 group by IDARHIVPK order by 2 desc, 1"));
    // The longest history comes from a query of its own; its second column, 0, only fills the
    // pair.
    std::printf("samples: %zu components (longest history %d rows), %zu PCs (most events %d)\n\n", components.size(),
                int(pairs(database, QStringLiteral("select first 1 count(*), 0 from ARHIVKPK group by IDOLD, CODE "
                                                   "order by 1 desc"))[0]
                        .first),
                pcs.size(), pcs.front().second);

    // One opening as the entry point runs it: a new list, opened, its first
    // screen in the grid's model and the status line; then hidden.
    auto opening = [&](ArchiveListId id, int key, int code) {
        // A new ArchiveList each time, so nothing is carried between openings. An empty first
        // screen or status line aborts the program, so no timing counts a failed opening.
        return elapsed([&] {
            ArchiveList list(services, archiveList(id));
            list.open(key, code);
            if (list.model()->rowCount() == 0 || list.statusText().isEmpty()) std::abort();
            list.hide();
        });
    };
    // Three rounds over every key: 50 keys give 150 timings. Without a code, 0 is passed.
    auto openings = [&](ArchiveListId id, const std::vector<std::pair<int, int>>& keys, bool withCode) {
        std::vector<double> ms;
        for (int round = 0; round < 3; ++round)
            for (const auto& [key, code] : keys) ms.push_back(opening(id, key, withCode ? code : 0));
        return figures(ms);
    };

    std::printf("Through the presenters (the windows' work without drawing):\n");
    // Each opening must stay within 50 ms, the worst as well.
    report("  history of one component, opened with its status line",
           openings(ArchiveListId::History, components, true), 50);
    report("  events of one PC, opened with its status line", openings(ArchiveListId::Events, pcs, false), 50);
    report("  rows of one header, opened with its status line", openings(ArchiveListId::Elements, headers, false), 50);

    // Where an opening's time goes: the statement alone through the layer,
    // in one transaction as isql-fb runs it, and with a transaction of its own.
    auto layer = [&](ArchiveListId id, const std::vector<std::pair<int, int>>& keys, bool ownTransaction) {
        // The same select and shown order's ORDER BY that the window opens with.
        const ArchiveListDef& def = archiveList(id);
        const QString sql = def.select + u' ' + def.orders[def.shownOrder].orderBy;
        std::vector<double> ms;
        // The shared transaction is opened once for all timings. The own transaction is started
        // and rolled back in every timing either way, so the two figures differ only in where the
        // statement runs.
        db::Transaction shared(database, def.tx);
        for (int round = 0; round < 3; ++round)
            for (const auto& [key, code] : keys)
                ms.push_back(elapsed([&] {
                    db::Transaction own(database, def.tx);
                    db::Query q(ownTransaction ? own : shared, sql);
                    // The key goes to the first parameter; the code is bound only when the list
                    // has a second.
                    q.bind(def.parameters[0], key);
                    if (def.parameters.size() > 1) q.bind(def.parameters[1], code);
                    q.exec();
                    while (q.next()) {
                    }
                    // The reading changes nothing, so both transactions are rolled back.
                    own.rollback();
                }));
        shared.rollback();
        return figures(ms);
    };
    std::printf("The history statement alone, through the layer:\n");
    report("  prepared and read in one shared transaction", layer(ArchiveListId::History, components, false));
    report("  prepared and read in a transaction of its own", layer(ArchiveListId::History, components, true));

    // Runs twice, with the index and after it is dropped, to show what the index gives.
    auto formedPcs = [&](const char* title) {
        std::printf("%s\n", title);
        ArchiveList list(services, archiveList(ArchiveListId::Pcs));
        std::vector<double> screen, count, both;
        // In each of 15 rounds: the first screen alone, then the count on the list still open,
        // then a fresh opening checked for its status line, which needs that count.
        for (int i = 0; i < 15; ++i) {
            screen.push_back(elapsed([&] {
                list.open();
                if (list.model()->rowCount() == 0) std::abort();
            }));
            // The count's result is not used; only its time is.
            count.push_back(elapsed([&] { list.rowCount(); }));
            list.hide();
            both.push_back(elapsed([&] {
                list.open();
                if (list.statusText().isEmpty()) std::abort();
            }));
            list.hide();
        }
        report("  formed PCs by number, first screen", figures(screen), 100);
        report("  then the count for the status line", figures(count));
        report("  first screen and status line together", figures(both), 100);
        std::vector<double> byId;
        for (int i = 0; i < 15; ++i) {
            list.open();
            // Each sort starts from a freshly opened list.
            byId.push_back(elapsed([&] { list.setSortOrder(0); }));
            list.hide();
        }
        report("  sort box to the order by ID", figures(byId), 100);
    };
    formedPcs("Formed PCs, schema as it is:");
    // Dropped on the copy only; the second pass measures the list without it.
    execute(database, QStringLiteral("drop index IX_ARHIVPK1_ACTION_SID"));
    formedPcs("Formed PCs, without the index on ARHIVPK1 (IDACTION, SID, ID):");
    // Released so that isql-fb can attach to the file.
    database.disconnect();

    // The same statements through isql-fb, start and attachment taken off.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) {
        std::printf("\nisql-fb not found: no comparison\n");
        return 0;
    }
    // An empty script times start and attachment alone, subtracted from every figure below.
    const double start = isqlMs(isql, path, {});
    auto perStatement = [&](ArchiveListId id, const std::vector<std::pair<int, int>>& keys, bool withCode) {
        const ArchiveListDef& list = archiveList(id);
        // The list's initial order when it has one, otherwise the shown order's ORDER BY.
        const QString orderBy =
            list.initialOrderBy.isEmpty() ? list.orders[list.shownOrder].orderBy : list.initialOrderBy;
        QString script = QStringLiteral("set heading off;\n");
        // All keys run in one script and one isql-fb start. The difference is split across the
        // keys: with 50 keys, an 800 ms script and a 300 ms start, each statement takes 10 ms.
        for (const auto& [key, code] : keys) script += literalSql(list, orderBy, {key, withCode ? code : 0}) + u";\n";
        return (isqlMs(isql, path, script) - start) / double(keys.size());
    };
    const ArchiveListDef& formed = archiveList(ArchiveListId::Pcs);
    // Repeated, so that the noise of starting isql-fb does not swamp it.
    constexpr int repeats = 20;
    // FIRST 100 goes after "SELECT ", orders[1] sorts by number, and a count over the whole select
    // follows as the status line's statement.
    const QString once =
        QString(formed.select).replace(QStringLiteral("SELECT "), QStringLiteral("SELECT FIRST 100 ")) + u' ' +
        formed.orders[1].orderBy + QStringLiteral(";\nselect count(*) from (") + formed.select + QStringLiteral(");\n");
    // Twenty copies in one script; the start cost is subtracted and the rest divided by 20.
    const QString firstScreen = QStringLiteral("set heading off;\n") + once.repeated(repeats);
    std::printf("\nisql-fb, the same statements (start and attachment, %.0f ms, taken off):\n", start);
    std::printf("  %-54s %8.2f ms\n", "history of one component, each",
                perStatement(ArchiveListId::History, components, true));
    std::printf("  %-54s %8.2f ms\n", "events of one PC, each", perStatement(ArchiveListId::Events, pcs, false));
    std::printf("  %-54s %8.2f ms\n", "rows of one header, each",
                perStatement(ArchiveListId::Elements, headers, false));
    // The index was dropped above, so this line is the case without it.
    std::printf("  %-54s %8.2f ms\n", "formed PCs: first 100 by number and count, no index",
                (isqlMs(isql, path, firstScreen) - start) / repeats);
    // Attached again only to recreate the index, then released so that isql-fb can run the same
    // script with it.
    database.connect(path, params);
    execute(database, QStringLiteral("create index IX_ARHIVPK1_ACTION_SID on ARHIVPK1 (IDACTION, SID, ID)"));
    database.disconnect();
    std::printf("  %-54s %8.2f ms\n", "formed PCs: first 100 by number and count, index",
                (isqlMs(isql, path, firstScreen) - start) / repeats);
    return 0;
}
