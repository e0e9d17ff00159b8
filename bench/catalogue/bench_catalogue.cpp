// How the processor list and editor behave on 100,000 processors, on the
// embedded engine, beside the same work done by isql-fb.
//
//   bench_catalogue [rows]      (default 100000)
//
// Prints one line per figure: median and worst of the runs, in milliseconds.

#include "app/Services.h"
#include "app/Windows.h"
#include "catalogue/Archive.h"
#include "catalogue/ComponentEdit.h"
#include "catalogue/ComponentList.h"
#include "db/Database.h"
#include "db/Setup.h"
#include "support/QuietDialogs.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace catalogue;
using bench::Figures;
using bench::measure;

namespace {

// Prints one figure under a label padded to 58 columns; the verdict is judged on the median alone,
// never on the worst run.
void report(const char* what, const Figures& f, double limit) {
    bench::print(58, what, f, bench::verdict(f.median, limit));
}

// The same account and WIN1251 character set serve the embedded connection, the isql-fb command
// line and the gfix calls, so all of them attach to the file the same way.
const db::ConnectParams params{QStringLiteral("SYSDBA"), QStringLiteral("1"), QStringLiteral("WIN1251")};

// Seconds isql-fb needs for a script, start and attachment included.
double isqlSeconds(const QString& isql, const QString& database, const QString& script) {
    // Merged channels put isql's error text in the same buffer that is searched for "Statement
    // failed" below.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    // The clock starts before the process does, so launch and attachment are inside every figure;
    // callers subtract the time of an empty script to take them off.
    t.start();
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), params.user, QStringLiteral("-password"),
                   params.password, QStringLiteral("-ch"), params.charset, database});
    p.waitForStarted();
    // Closing the write channel after the script gives isql an end of input, so it stops even if a
    // script lacked its quit.
    p.write(script.toLatin1());
    p.closeWriteChannel();
    // A timeout of -1 waits as long as the script runs.
    p.waitForFinished(-1);
    const double s = double(t.nsecsElapsed()) / 1e9;
    const QByteArray out = p.readAll();
    // Only the first 400 bytes of a failure are echoed, and the time is returned either way.
    if (out.contains("Statement failed")) std::fprintf(stderr, "isql: %s\n", out.left(400).constData());
    return s;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // A row count below 1, or text atoi cannot read (it gives 0), becomes 1 row.
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/bench.fdb");
    db::Database database;
    // The database lives in the temporary directory and is deleted with it when main returns.
    db::createProgramDatabase(database, path, params);
    {
        QElapsedTimer t;
        t.start();
        db::Transaction tx(database);
        // One server-side loop fills the table in a single statement. Row i gets ID i+1, number
        // 'N' plus i padded to six digits, and MODEL from i*7919 mod rows. With 100,000 rows, i=1
        // gives 'Model 007919' and i=2 'Model 015838', so model order does not follow ID order.
        // IDSTATUS cycles through 1 to 5, FRC through 1000 to 2999 and IDSOCKET through 1 to 20.
        db::execute(tx, QStringLiteral("execute block as declare i integer = 0; begin "
                                       "while (i < %1) do begin "
                                       "insert into SPCPU (ID, IDBG, MODEL, IDSTATUS, ID_PC, FRC, IDSOCKET) values "
                                       "(:i + 1, 'N' || lpad(:i, 6, '0'), "
                                       "'Model ' || lpad(mod(:i * 7919, %1), 6, '0'), "
                                       "mod(:i, 5) + 1, 0, 1000 + mod(:i, 2000), mod(:i, 20) + 1); "
                                       "i = i + 1; end end")
                            .arg(rows));
        // Moves SEQ_CPU up to the inserted IDs, which run from 1 to rows, so the saves below do
        // not draw a key the loop already used.
        db::execute(tx, QStringLiteral("alter sequence SEQ_CPU restart with %1").arg(rows));
        tx.commit();
        std::printf("%d processors inserted in %.0f ms\n\n", rows, double(t.elapsed()));
    }

    bench::QuietDialogs dialogs{app::mrYes};
    app::Session session{QStringLiteral("bench"), 1, {}};
    app::SystemClock clock;
    app::Services services;
    services.database = &database;
    services.dialogs = &dialogs;
    services.session = &session;
    services.clock = &clock;
    // Kind 1 supplies both the list and the editor; its tx field later picks the editor's
    // transaction mode.
    const ComponentKind& cpu = *findKind(1);

    // The first screen: OpenList up to the first page of rows in the grid's
    // model. The status line's count follows once the screen is drawn.
    auto listFigures = [&](const char* title) {
        std::printf("%s\n", title);
        ComponentList list(services, cpu);
        // Aborting on an empty grid keeps a broken open from passing as a fast one.
        const Figures f = measure(15, [&] {
            list.open(1, false);
            if (list.model()->rowCount() == 0) std::abort();
        });
        report("  open the processor list, first screen", f, 50);
        const Figures c = measure(
            15, [&] { list.rowCount(); }, [&] { list.open(1, false); });
        report("  then the count for the status line", c, 0);
        const Figures both = measure(15, [&] {
            list.open(1, false);
            if (list.statusText().isEmpty()) std::abort();
        });
        report("  first screen and status line together", both, 0);

        QElapsedTimer t;
        t.start();
        // All rows are fetched once, untimed by measure, so the keystroke figures below contain no
        // fetching; the printed time is this single run.
        list.rows().fetchAll();
        std::printf("  %-56s %8.0f ms\n", "fetch every row (once, before searching)", double(t.elapsed()));

        // No model begins with "mq9": the search passes over every row and stays.
        const Figures s = measure(
            15, [&] { list.typeKey(QLatin1Char('9')); },
            [&] {
                while (!list.searchText().isEmpty()) list.backspace();
                // Backspacing to empty and then typing "mq" puts every timed '9' on the same
                // starting prefix.
                list.typeKey(QLatin1Char('m'));
                list.typeKey(QLatin1Char('q'));
            });
        report("  search keystroke passing over the whole list", s, 100);
        list.hide();
    };
    // The same lambda runs before and after the index is created, so the two blocks differ only by
    // the index; the index then stays for the saves too.
    listFigures("Schema as it is (no index on SPCPU.MODEL):");
    {
        db::Transaction tx(database);
        db::execute(tx, QStringLiteral("create index IX_BENCH_SPCPU_MODEL on SPCPU (MODEL)"));
        tx.commit();
    }
    listFigures("With an index on SPCPU.MODEL:");

    // Saving a new processor with its archive row.
    auto saveFigures = [&](const char* title, int runs) {
        // Every save of one call shares this transaction and the archive writer built on it.
        db::Transaction tx(database, cpu.tx);
        ArchiveWriter archive(tx, session, clock);
        // The counter is static, so the numbers carry on across both calls: B1 to B100 with forced
        // writes, then B101 to B300, and none repeats.
        static int n = 0;
        std::unique_ptr<ComponentEdit> edit;
        const Figures f = measure(
            runs, [&] { edit->save(); },
            [&] {
                // A fresh editor for each run, built untimed, so every timed save stores a new
                // record.
                edit = std::make_unique<ComponentEdit>(services, cpu, tx, archive);
                edit->openNew({});
                edit->setText(QStringLiteral("IDBG"), QStringLiteral("B%1").arg(++n));
                edit->setText(QStringLiteral("MODEL"), QStringLiteral("Celeron"));
                edit->setText(QStringLiteral("FRC"), QStringLiteral("1200"));
                edit->setKey(QStringLiteral("IDSOCKET"), 3);
                edit->setKey(QStringLiteral("IDSTATUS"), 1);
            });
        report(title, f, 5);
    };
    saveFigures("save a new processor with its archive row (forced writes)", 100);
    database.disconnect();
    QProcess::execute(QStringLiteral("gfix"),
                      {QStringLiteral("-user"), params.user, QStringLiteral("-password"), params.password,
                       QStringLiteral("-write"), QStringLiteral("async"), path});
    database.connect(path, params);
    saveFigures("save a new processor with its archive row (async writes)", 200);
    // Disconnecting frees the file for the isql-fb attachments that follow.
    database.disconnect();

    // The same work through isql-fb, start and attachment included.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    // Without isql-fb the run ends successfully after the embedded figures.
    if (isql.isEmpty()) {
        std::printf("\nisql-fb not found: no comparison\n");
        return 0;
    }
    const QString empty = QStringLiteral("quit;\n");
    // An empty script measures only start and attachment, the baseline taken off every isql
    // figure.
    const double start = isqlSeconds(isql, path, empty);
    const QString firstScreen =
        QStringLiteral("set heading off;\nselect first 40 SPCPU.ID,IDBG,MODEL,FRC,idpc,STATE,SPCPU.IDSTATUS,"
                       "SPCPUSocket.Socket FROM SPCPU LEFT OUTER JOIN SPPCID ON spcpu.id_pc=sppcid.id "
                       "LEFT OUTER JOIN STATUS on SPCPU.IDSTATUS=IDSTATE LEFT OUTER JOIN SPCPUSocket on "
                       "SPCPU.IDSocket=SPCPUSocket.IDSOC ORDER BY Model;\nselect count(*) from SPCPU;\nquit;\n");
    const double screen = isqlSeconds(isql, path, firstScreen);
    const QString search =
        QStringLiteral("select first 1 ID from SPCPU order by MODEL;\n"
                       "select count(*) from SPCPU where upper(MODEL) starting with 'MQ9';\nquit;\n");
    const double searched = isqlSeconds(isql, path, search);
    QString saves;
    const int count = 200;
    // Each of the 200 saves takes its keys, inserts the processor and its archive row, and
    // commits. gen_id with step 0 reads the value the procedure just advanced, plus one, and the
    // loop index is the number in both rows.
    for (int i = 0; i < count; ++i)
        saves += QStringLiteral("execute procedure PR_GET_IDCPU;\n"
                                "insert into SPCPU (ID,IDBG,MODEL,FRC,IDSOCKET,IDSTATUS,ID_PC) "
                                "values (gen_id(SEQ_CPU, 0) + 1, 'I%1', 'Celeron', 1200, 3, 1, 0);\n"
                                "execute procedure PR_GET_IDARHIVKPK;\n"
                                "insert into ARHIVKPK (ID,IDOLD,IDARHIVPK,CODE,SID,MODELINFO,IDSTATUS,IDACTION,"
                                "DATAIN,USERNAME) values (gen_id(SEQ_ARHIVKPK, 0) + 1, 0, 0, 3, 'I%1', "
                                "'Celeron 1200', 1, 1, current_timestamp, 'bench');\ncommit;\n")
                     .arg(i);
    auto writes = [&](const char* mode) {
        QProcess::execute(QStringLiteral("gfix"),
                          {QStringLiteral("-user"), params.user, QStringLiteral("-password"), params.password,
                           QStringLiteral("-write"), QString::fromLatin1(mode), path});
    };
    // The first batch runs with forced writes; the second runs with async writes.
    writes("sync");
    const double savedForced = isqlSeconds(isql, path, saves + QStringLiteral("quit;\n"));
    writes("async");
    // Replacing 'I with 'J gives the second batch different numbers, 'J0' to 'J199', where the
    // first used 'I0' to 'I199'; the other strings in the script do not start with 'I.
    const double saved = isqlSeconds(
        isql, path, QString(saves).replace(QStringLiteral("'I"), QStringLiteral("'J")) + QStringLiteral("quit;\n"));
    std::printf("\nisql-fb (start and attachment, %.0f ms, taken off):\n", start * 1000);
    std::printf("%-58s %8.2f ms\n", "first 40 rows by model and the count", (screen - start) * 1000);
    std::printf("%-58s %8.2f ms\n", "server-side search over the whole table", (searched - start) * 1000);
    std::printf("%-58s %8.2f ms\n", "one save (forced writes): keys, row, archive row, commit",
                (savedForced - start) * 1000 / count);
    std::printf("%-58s %8.2f ms\n", "one save (async writes): keys, row, archive row, commit",
                (saved - start) * 1000 / count);
    return 0;
}
