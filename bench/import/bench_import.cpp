// What a user waits for in loading a spreadsheet, on copies of a demo
// register: "Импорт из CSV..." of 10,000 new processors from the command to
// the list shown again at the first of them (the file read, every row
// checked, the rows and their archive entries written in one unit), and
// pcdb import of the same file run as the program; beside isql-fb running
// the same inserts (each row, its key and its archive row) from a script.
//
//   bench_import DATABASE FOLDER PCDB     (bench/import/run.sh makes the database)

#include "app/Services.h"
#include "catalogue/ComponentList.h"
#include "catalogue/Kinds.h"
#include "db/Database.h"
#include "support/QuietDialogs.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace {

// The number of processors in the CSV file and in the matching SQL script.
constexpr int kRows = 10000;

// Any old copy is removed first because QFile::copy does not overwrite an existing file; each of
// the three runs gets its own fresh copy, so none sees another's rows.
QString copyOf(const QString& database, const QString& folder, const QString& name) {
    const QString copy = folder + QStringLiteral("/") + name;
    QFile::remove(copy);
    QFile::copy(database, copy);
    return copy;
}

// Returns the first column of every row as text; it serves for socket names, state names and a
// one-row count.
QStringList names(db::Database& database, const QString& sql) {
    db::Transaction tx(database);
    db::Query q(tx, sql);
    q.exec();
    QStringList all;
    while (q.next()) all << q.row().value(0).toString();
    return all;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: bench_import DATABASE FOLDER PCDB\n");
        return 2;
    }
    const QString folder = args[2];
    const QString pcdb = args[3];
    db::ConnectParams account;
    account.user = QStringLiteral("SYSDBA");

    const QString windowCopy = copyOf(args[1], folder, QStringLiteral("import-window.fdb"));
    db::Database database;
    database.connect(windowCopy, account);
    const QStringList sockets = names(database, QStringLiteral("select SOCKET from SPCPUSOCKET"));
    const QStringList states = names(database, QStringLiteral("select STATE from STATUS"));
    // The count comes back as one text value; value(0) and toInt give 0 if no row came back.
    const int before = names(database, QStringLiteral("select count(*) from SPCPU")).value(0).toInt();

    // The file: 10,000 processors a supplier's spreadsheet might list.
    QByteArray csv = "\xEF\xBB\xBFНомер ;Модель;Частота ;Подключение;Состояние\r\n";
    QByteArray sql;
    // Row i is numbered IMP-00001 to IMP-10000 (zero-padded to five digits). Its model is Core
    // i5-(2400 + i mod 700), so i=701 gives Core i5-2401. Frequency is 2000 + i mod 1500. Socket
    // and state cycle through the names read from the register, so every value names an existing
    // row; both lists must be non-empty.
    for (int i = 1; i <= kRows; ++i) {
        const QString number = QStringLiteral("IMP-%1").arg(i, 5, 10, QChar(u'0'));
        const QString model = QStringLiteral("Core i5-%1").arg(2400 + i % 700);
        const QString socket = sockets[i % sockets.size()];
        const QString state = states[i % states.size()];
        csv += QStringLiteral("%1;%2;%3;%4;%5\r\n").arg(number, model).arg(2000 + i % 1500).arg(socket, state).toUtf8();
        // The script looks up the socket and status keys by name, as the import must. The archive
        // row's IDOLD reads SEQ_CPU with step 0, which is the ID the insert just before it drew.
        sql += QStringLiteral("INSERT INTO SPCPU (ID, IDBG, MODEL, FRC, IDSOCKET, IDSTATUS, ID_PC) VALUES "
                              "(GEN_ID(SEQ_CPU, 1), '%1', '%2', %3, (SELECT FIRST 1 IDSOC FROM SPCPUSOCKET WHERE "
                              "SOCKET = '%4'), (SELECT FIRST 1 IDSTATE FROM STATUS WHERE STATE = '%5'), 0);\n"
                              "INSERT INTO ARHIVKPK (ID, IDOLD, IDARHIVPK, CODE, SID, MODELINFO, IDSTATUS, IDACTION, "
                              "DATAIN, USERNAME) VALUES (GEN_ID(SEQ_ARHIVKPK, 1), GEN_ID(SEQ_CPU, 0), 0, 1, '%1', "
                              "'%2', NULL, 1, CURRENT_TIMESTAMP, 'BENCH');\n")
                   .arg(number, model)
                   .arg(2000 + i % 1500)
                   .arg(socket, state)
                   .toUtf8();
    }
    // A single commit at the end makes all 20,000 inserts one unit, as the window writes them.
    sql += "COMMIT;\n";
    const QString file = folder + QStringLiteral("/processors.csv");
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(csv);
    out.close();

    std::printf("machine: %d cores; register %s, %d processors before\n", QThread::idealThreadCount(),
                qPrintable(args[1]), before);

    // The window's command, through its presenter; the preview is accepted at once.
    bench::QuietDialogs dialogs(1, 3);
    app::Session session;
    session.CurrentUserName = QStringLiteral("BENCH");
    session.CurrentRights = 1;
    app::SystemClock clock;
    app::Services services{.database = &database, .dialogs = &dialogs, .session = &session, .clock = &clock};
    catalogue::ComponentList list(services, *catalogue::findKind(1));
    // The preview callback accepts whenever the plan can be imported, so no dialog stops the timed
    // command.
    list.setImportPreview([](const core::ImportTarget&, const core::ImportPlan& plan) { return plan.canImport(); });
    list.open(1, false);
    int loaded = 0;
    // bench::elapsed's figure is divided by 1000 to print seconds, beside the number of rows the
    // import reports.
    const double window = bench::elapsed([&] { loaded = list.importCsv(file); });
    std::printf("%-60s %8.2f s (%d rows)\n", "Импорт из CSV...: 10,000 processors, read, checked, written",
                window / 1000, loaded);
    list.hide();
    // The window's copy is released before the tool and isql-fb run on their own copies.
    database.disconnect();

    const QString toolCopy = copyOf(args[1], folder, QStringLiteral("import-pcdb.fdb"));
    const double tool =
        bench::runSeconds(pcdb, {QStringLiteral("import"), toolCopy, file, QStringLiteral("--kind"),
                                 QStringLiteral("1"), QStringLiteral("--user"), QStringLiteral("SYSDBA")});
    std::printf("%-60s %8.2f s\n", "pcdb import, the same file", tool);

    const QString isqlCopy = copyOf(args[1], folder, QStringLiteral("import-isql.fdb"));
    const QString script = folder + QStringLiteral("/processors.sql");
    QFile s(script);
    s.open(QIODevice::WriteOnly);
    s.write(sql);
    s.close();
    // -ch UTF8 matches the script, which was written as UTF-8.
    const double isql = bench::runSeconds(QStringLiteral("isql-fb"),
                                          {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-ch"),
                                           QStringLiteral("UTF8"), QStringLiteral("-i"), script, isqlCopy});
    std::printf("%-60s %8.2f s\n", "isql-fb: the same 10,000 rows and archive rows", isql);
    // Copies, the CSV file and the script are removed; the folder itself stays.
    for (const QString& f : {windowCopy, toolCopy, isqlCopy, file, script}) QFile::remove(f);
    return 0;
}
