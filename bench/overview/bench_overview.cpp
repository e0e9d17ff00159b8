// What a user waits for when the main window's overview is read (after a
// window closes, on F5): Overview::refresh on a copy of a demo register,
// beside isql-fb running the same statements in the same run.
//
//   bench_overview DATABASE     (bench/overview/run.sh makes a copy of the demo)
//
// The copy is brought to the latest schema, as pc does when it opens it, and
// gets purchases for a tenth of the PCs and components, with ends of warranty
// spread over four months, and a comparison with the hardware for half of the
// PCs, so that every statement of the overview has rows. Each statement is
// also timed alone, to show where the time goes.

#include "app/Services.h"
#include "app/SessionState.h"
#include "catalogue/Kinds.h"
#include "catalogue/Purchase.h"
#include "db/Cp1251.h"
#include "db/Database.h"
#include "db/Migration.h"
#include "db/Schema.h"
#include "mainwindow/Overview.h"
#include "support/QuietDialogs.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>

using bench::Figures;

namespace {

const db::ConnectParams params{QStringLiteral("SYSDBA"), QStringLiteral("1"), QStringLiteral("WIN1251")};

double isqlMs(const QString& database, const QString& script) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), params.user,
                                        QStringLiteral("-ch"), params.charset, database});
    p.waitForStarted();
    p.write(db::toCp1251(script));
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const QByteArray out = p.readAll();
    if (out.contains("Statement failed") || out.contains("SQLSTATE"))
        std::fprintf(stderr, "isql: %s\n", out.left(600).constData());
    return ms;
}

// Purchases and comparisons where the demo has none.
void addLaterData(db::Database& database) {
    db::Transaction tx(database);
    const bool purchases = catalogue::hasPurchaseTable(tx);
    const bool checks = db::relationExists(tx, QStringLiteral("PC_HARDWARE_CHECK"));
    if (purchases && db::Query(tx, QStringLiteral("SELECT COUNT(*) FROM PC_PURCHASE")).first().value(0).toInt() == 0) {
        db::execute(tx, QStringLiteral("INSERT INTO PC_PURCHASE (KIND, ID, WARRANTY_END) SELECT 0, ID, "
                                       "DATEADD(MOD(ID, 120) - 60 DAY TO CURRENT_DATE) FROM SPPCID "
                                       "WHERE MOD(ID, 10) = 0"));
        for (const catalogue::ComponentKind& k : catalogue::allKinds()) {
            if (!k.goesIntoPc()) continue;
            db::execute(tx, QStringLiteral("INSERT INTO PC_PURCHASE (KIND, ID, WARRANTY_END) SELECT %1, ID, "
                                           "DATEADD(MOD(ID, 120) - 60 DAY TO CURRENT_DATE) FROM %2 "
                                           "WHERE MOD(ID, 10) = 0")
                                .arg(k.code)
                                .arg(k.table));
        }
    }
    if (checks && db::Query(tx, QStringLiteral("SELECT COUNT(*) FROM PC_HARDWARE_CHECK")).first().value(0).toInt() == 0)
        db::execute(tx, QStringLiteral("INSERT INTO PC_HARDWARE_CHECK (PC_ID, CHECKED) SELECT ID, CURRENT_TIMESTAMP "
                                       "FROM SPPCID WHERE MOD(ID, 2) = 0"));
    // A finished stocktake of everything that missed one item in twenty.
    if (db::relationExists(tx, QStringLiteral("PC_STOCKTAKE")) &&
        db::Query(tx, QStringLiteral("SELECT COUNT(*) FROM PC_STOCKTAKE")).first().value(0).toInt() == 0) {
        db::execute(tx, QStringLiteral("INSERT INTO PC_STOCKTAKE (ID, STARTED, FINISHED, PLACE_KIND, PLACE_TEXT) "
                                       "VALUES (1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 0, 'все места')"));
        const auto lines = [&](int kind, const QString& table) {
            db::execute(tx, QStringLiteral("INSERT INTO PC_STOCKTAKE_LINE (STOCKTAKE_ID, CODE, KIND, ITEM_ID, RESULT) "
                                           "SELECT 1, '%1:' || ID, %1, ID, IIF(MOD(ID, 20) = 7, 0, 1) FROM %2")
                                .arg(kind)
                                .arg(table));
        };
        lines(0, QStringLiteral("SPPCID"));
        for (const catalogue::ComponentKind& k : catalogue::allKinds()) lines(k.code, k.table);
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: bench_overview DATABASE\n");
        return 2;
    }
    const QString path = args[1];
    db::Database database;
    database.connect(path, params);
    // As pc does when it first opens the database: the purchases' table too.
    db::upgradeSchema(database);
    addLaterData(database);

    QFile load(QStringLiteral("/proc/loadavg"));
    load.open(QIODevice::ReadOnly);
    std::printf("machine: %d cores, load %s", QThread::idealThreadCount(),
                load.readAll().split(' ').mid(0, 3).join(' ').append('\n').constData());

    bench::QuietDialogs dialogs(1);
    app::Session session;
    app::setCurrentUser(session, QStringLiteral("BENCH"), app::rightsAdministrator);
    app::Services services{.database = &database, .dialogs = &dialogs, .session = &session};
    mainwindow::Overview overview(services);

    const double first = bench::elapsed([&] { overview.refresh(); });
    const mainwindow::OverviewData& d = overview.data();
    if (d.status != mainwindow::OverviewData::Status::Shown) {
        std::fprintf(stderr, "overview: %s\n", qPrintable(d.problem));
        return 1;
    }
    int components = 0, free = 0;
    for (const mainwindow::StateCount& s : d.states) components += s.count;
    for (const mainwindow::KindCount& k : d.free) free += k.count;
    std::printf("register: %d PCs, %d components (%d free), %d events shown; warranty ending: %d components, "
                "%d PCs; without location %d, never checked %d; not found at the stocktake: %d PCs, %d "
                "components\n",
                d.pcs, components, free, int(d.events.size()), d.warrantyComponentCount(), d.warrantyPcs,
                d.withoutLocation, d.neverChecked, d.notFoundPcs, d.notFoundComponentCount());
    std::printf("%-58s %8.1f ms\n", "Overview::refresh, first after the attachment", first);
    const Figures refresh = bench::measure(30, [&] { overview.refresh(); });
    bench::print(58, "Overview::refresh (F5, a window closed)", refresh, bench::verdict(refresh.median, 200));

    // Where the time goes: each statement alone, read to its end in a
    // snapshot of its own, in this process.
    const QStringList statements =
        mainwindow::Overview::statements(d.purchases, d.checks, d.stocktakes, catalogue::warrantyNoticeDays());
    const char* names[] = {"states",
                           "PCs: all, without location, never checked",
                           "components by kind and state",
                           "components in PCs without a number",
                           "the newest events",
                           "warranties ending",
                           "not found at the last stocktake"};
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const Figures f = bench::measure(15, [&] {
            db::Transaction tx(database, db::TxMode::ConcurrencyReadOnlyNoWait);
            db::Query q(tx, statements[i]);
            q.exec();
            while (q.next()) {
            }
        });
        const QByteArray what = QByteArray("  statement: ") + (i < 7 ? names[i] : "?");
        bench::print(58, what.constData(), f, "");
    }

    // The same statements through isql-fb, which needs the file to itself.
    database.disconnect();
    const QString script = QStringLiteral("SET TRANSACTION READ ONLY SNAPSHOT NO WAIT;\n") +
                           statements.join(QStringLiteral(";\n")) + QStringLiteral(";\nCOMMIT;\n");
    std::vector<double> isql, empty;
    for (int i = 0; i < 9; ++i) {
        isql.push_back(isqlMs(path, script));
        empty.push_back(isqlMs(path, QStringLiteral("SELECT 1 FROM RDB$DATABASE;\n")));
    }
    bench::print(58, "isql-fb: the same statements, start and attach included", bench::figures(isql), "");
    bench::print(58, "isql-fb: start, attach and one trivial select", bench::figures(empty), "");
    return 0;
}
