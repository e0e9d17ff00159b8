// How long the composition editor's save of a PC with 30 components takes:
// the clear-up, 30 links, the PC row, the archive header drawn in the shared
// transaction, 30 snapshot rows and the commit, through the presenter as a
// key press runs it; beside isql-fb running the same statements.
//
//   bench_pcreg_compose            embedded engine, database in a temporary folder
//   bench_pcreg_compose --server   the loopback server of tools/fbserver.sh
//                                  (needs the firebird3.0-server package and root)
//   bench_pcreg_compose --db PATH  the loopback server on the database PATH
//                                  instead of a new one, e.g. a copy of one made
//                                  by `pcdb demo --pcs 100000`. It is written
//                                  to (new components and PCs): give it a copy.
//   --others N                     N other workstations, each a process of its
//                                  own with its own attachment, save the
//                                  compositions of their own PCs in a loop
//                                  while the timed saves run
//   --runs N                       timed saves per figure (30)
//
// Prints one line per figure: median and worst of the runs, in milliseconds;
// with others, how many saves they made meanwhile.

#include "app/Services.h"
#include "app/Windows.h"
#include "catalogue/Kinds.h"
#include "db/Database.h"
#include "db/Setup.h"
#include "pcreg/Composition.h"
#include "pcreg/CompositionEdit.h"
#include "support/QuietDialogs.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace pcreg;
using bench::Figures;
using bench::measure;

namespace {

// Component lists that hand out the queued components in turn.
struct QueueWindows final : app::Windows {
    QList<app::TSelect> picks;
    app::TSelect ViewSprS(int, bool, int) override { return picks.isEmpty() ? app::TSelect{} : picks.takeFirst(); }
    int ViewSpr(int, bool, int) override { return 0; }
    int ViewSprPC(int) override { return 0; }
    void ViewRegUser() override {}
    void ViwChangePwl() override {}
    void ViwRegAdmin() override {}
    void ViewCurentPC() override {}
    void ViwInfoReg() override {}
    void OpenHistory(int, int) override {}
    void OpenStatistics(int) override {}
};

void report(const char* what, const Figures& f, double limit) {
    bench::print(58, what, f, bench::verdict(f.median, limit));
}

// 30 components: four memory modules, three hard disks and one of every
// other kind but the CD drive.
struct Part {
    int field;
    int id;
    QString idbg;
};

QList<Part> addParts(db::Database& database, const QString& prefix) {
    QList<Part> parts;
    db::Transaction tx(database);
    for (const CompositionKind& kind : compositionKinds()) {
        const int count = kind.field == 6 ? 4 : kind.field == 8 ? 3 : 1;
        if (kind.field == 11) continue; // no CD drive: 30 in all
        for (int i = 0; i < count; ++i) {
            const catalogue::ComponentKind& k = kind.kind();
            const int id = db::GetNewId(tx, k.keyProcedure);
            const QString idbg = QStringLiteral("%1-%2-%3").arg(prefix).arg(kind.field).arg(i);
            // Every reference of the kind names the first row of its table.
            QStringList columns{QStringLiteral("ID"), QStringLiteral("IDBG"), QStringLiteral("MODEL"),
                                QStringLiteral("IDSTATUS"), QStringLiteral("ID_PC")};
            QStringList values{QString::number(id), QLatin1Char('\'') + idbg + QLatin1Char('\''),
                               QStringLiteral("'Model'"), QStringLiteral("1"), QStringLiteral("0")};
            for (const catalogue::Field& f : k.fields) {
                if (columns.contains(f.column, Qt::CaseInsensitive)) continue;
                columns << f.column;
                values << (f.type == catalogue::FieldType::Lookup || f.value != catalogue::ValueType::Text
                               ? QStringLiteral("1")
                               : QStringLiteral("'x'"));
            }
            db::execute(
                tx,
                QStringLiteral("insert into %1 (%2) values (%3)").arg(k.table, columns.join(u','), values.join(u',')));
            parts.append({kind.field, id, idbg});
        }
    }
    tx.commit();
    if (parts.size() != 30) std::abort();
    return parts;
}

struct Target {
    QString name; // what the program connects to
    db::ConnectParams params;
    QString isqlName; // what isql-fb attaches to
};

// Seconds isql-fb needs for a script, start and attachment included.
double isqlSeconds(const QString& isql, const Target& target, const QString& script) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), target.params.user);
    env.insert(QStringLiteral("ISC_PASSWORD"), target.params.password);
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-ch"), target.params.charset, target.isqlName});
    p.waitForStarted();
    p.write(script.toLatin1());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const double s = double(t.nsecsElapsed()) / 1e9;
    const QByteArray out = p.readAll();
    if (out.contains("Statement failed") || out.contains("rror"))
        std::fprintf(stderr, "isql: %s\n", out.left(400).constData());
    return s;
}

// A tag that keeps the inventory and PC numbers of this run apart from those
// of earlier runs on the same database.
QString runTag() {
    static const QString tag = QString::number(QRandomGenerator::global()->bounded(1u << 30), 36).toUpper();
    return tag;
}

// The statements of one save as the editor issued them one by one, for
// isql-fb. Keys come straight from the sequences (the procedures add one to
// what they return), kept for the rows in a context variable: the current
// value of a sequence is another workstation's key as soon as it draws one.
QString saveScript(int pc, const QList<Part>& parts, int run) {
    QString s = QStringLiteral("execute procedure PR_CLEARUP_PC(%1);\n").arg(pc);
    for (const Part& p : parts)
        s += QStringLiteral("update %1 set ID_PC=%2 where ID=%3;\n")
                 .arg(compositionField(p.field)->table())
                 .arg(pc)
                 .arg(p.id);
    s += QStringLiteral("update SPPCID set ID=%1, IDPC='I%2', IDPCTYPE=1 where ID=%1;\n")
             .arg(pc)
             .arg(runTag() + QString::number(run));
    s += QStringLiteral("select rdb$set_context('USER_TRANSACTION','H',gen_id(SEQ_ARHIVPK,1)) from rdb$database;\n"
                        "insert into ARHIVPK1 (ID,IDFIRST,SID,IDACTION,IDPCTYPE,USERNAME,DATAIN) values "
                        "(cast(rdb$get_context('USER_TRANSACTION','H') as integer),%1,'I%2',5,1,'bench',"
                        "current_timestamp);\n")
             .arg(pc)
             .arg(runTag() + QString::number(run));
    for (const Part& p : parts)
        s += QStringLiteral("insert into ARHIVKPK (ID,IDOLD,IDARHIVPK,CODE,SID,MODELINFO,IDSTATUS,IDACTION,DATAIN,"
                            "USERNAME) select gen_id(SEQ_ARHIVKPK,1),ID,cast(rdb$get_context('USER_TRANSACTION','H') "
                            "as integer),%1,IDBG,MODEL,IDSTATUS,5,current_timestamp,'bench' from %2 where ID=%3;\n")
                 .arg(compositionField(p.field)->code())
                 .arg(compositionField(p.field)->table())
                 .arg(p.id);
    return s + QStringLiteral("commit;\n");
}

int runTool(const QStringList& args, const QString& password = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!password.isEmpty()) env.insert(QStringLiteral("PC_DB_PASSWORD"), password);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(PC_SOURCE_DIR "/tools/fbserver.sh"), args);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void setWrites(const Target& target, const char* mode) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess p;
    env.insert(QStringLiteral("ISC_USER"), target.params.user);
    env.insert(QStringLiteral("ISC_PASSWORD"), target.params.password);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("gfix"), {QStringLiteral("-write"), QString::fromLatin1(mode), target.isqlName});
    p.waitForFinished(-1);
}

// What one workstation needs to run the composition editor.
struct Workstation {
    bench::QuietDialogs dialogs{app::mrNo};
    QueueWindows windows;
    app::Session session{QStringLiteral("bench"), 1, {}};
    app::SystemClock clock;
    db::Database database;
    std::unique_ptr<db::Transaction> alternate;
    std::unique_ptr<db::Transaction> tx;
    std::unique_ptr<app::Services> services;

    explicit Workstation(const Target& target) {
        database.connect(target.name, target.params);
        alternate = std::make_unique<db::Transaction>(database, db::TxMode::ConcurrencyNoWait);
        tx = std::make_unique<db::Transaction>(database, db::TxMode::ReadCommittedRecVersionNoWait);
        services.reset(new app::Services{.database = &database,
                                         .dialogs = &dialogs,
                                         .session = &session,
                                         .clock = &clock,
                                         .windows = &windows,
                                         .launcher = nullptr,
                                         .alternate = alternate.get()});
    }
    ~Workstation() {
        services.reset();
        tx.reset();
        alternate.reset();
    }

    // Picks the parts into a new editor; save() forms the PC.
    std::unique_ptr<CompositionEdit> newPc(const QList<Part>& parts, const QString& number) {
        auto edit = std::make_unique<CompositionEdit>(*services, *tx);
        edit->openNew({});
        edit->setNumber(number);
        edit->setPcType(1);
        for (const Part& p : parts) {
            windows.picks.append({p.id, p.idbg});
            edit->add(p.field);
        }
        return edit;
    }
};

Target serverTarget(const QString& path, const QString& password) {
    return {QStringLiteral("localhost:") + path,
            {QStringLiteral("ADMIN"), password, QStringLiteral("WIN1251")},
            QStringLiteral("localhost:") + path};
}

// Another workstation: forms a PC of its own, says "ready" and saves its
// composition again and again until the stop file appears (ten minutes at
// most), then prints how many saves it made and how many failed.
int otherWorkstation(const QString& path, const QString& name, const QString& stopFile) {
    const Target target = serverTarget(path, qEnvironmentVariable("PC_BENCH_PASSWORD"));
    Workstation w(target);
    const QString prefix = runTag() + name;
    const QList<Part> parts = addParts(w.database, prefix);
    std::unique_ptr<CompositionEdit> formed = w.newPc(parts, prefix);
    if (formed->save() != core::SaveResult::Saved) return 1;
    CompositionEdit edit(*w.services, *w.tx);
    edit.openExisting(formed->pcId(), {});
    formed.reset();
    std::printf("ready\n");
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    int saves = 0;
    int failed = 0;
    while (!QFile::exists(stopFile) && t.elapsed() < 600000) {
        edit.setNumber(prefix + QLatin1Char('-') + QString::number(++saves));
        if (edit.save() != core::SaveResult::Saved) ++failed;
    }
    std::printf("%d %d\n", saves, failed);
    return 0;
}

// The other workstations of one figure, started and stopped together.
class Others {
public:
    Others(int count, const QString& path, const QString& password, const QString& stopFile) : m_stopFile(stopFile) {
        QFile::remove(stopFile);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PC_BENCH_PASSWORD"), password);
        for (int i = 0; i < count; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--worker"), path, QStringLiteral("W%1").arg(i), stopFile});
            m_processes.push_back(std::move(p));
        }
        for (auto& p : m_processes) {
            while (!p->canReadLine() && p->state() != QProcess::NotRunning) p->waitForReadyRead(1000);
            if (p->readLine().trimmed() != "ready") std::fprintf(stderr, "a workstation did not start\n");
        }
    }
    // Stops them; the saves they made and those that failed.
    std::pair<int, int> stop() {
        QFile f(m_stopFile);
        f.open(QIODevice::WriteOnly);
        f.close();
        int saves = 0;
        int failed = 0;
        for (auto& p : m_processes) {
            p->waitForFinished(120000);
            const QList<QByteArray> counts = p->readAll().trimmed().split(' ');
            if (counts.size() == 2) {
                saves += counts[0].toInt();
                failed += counts[1].toInt();
            }
        }
        m_processes.clear();
        QFile::remove(m_stopFile);
        return {saves, failed};
    }
    ~Others() {
        if (!m_processes.empty()) stop();
    }

private:
    QString m_stopFile;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QStringList args = application.arguments().mid(1);
    if (args.value(0) == QStringLiteral("--worker") && args.size() == 4)
        return otherWorkstation(args[1], args[2], args[3]);
    const QString given =
        args.contains(QStringLiteral("--db")) ? args.value(args.indexOf(QStringLiteral("--db")) + 1) : QString();
    const int others = args.contains(QStringLiteral("--others"))
                           ? args.value(args.indexOf(QStringLiteral("--others")) + 1).toInt()
                           : 0;
    const int runs =
        args.contains(QStringLiteral("--runs")) ? args.value(args.indexOf(QStringLiteral("--runs")) + 1).toInt() : 30;
    const bool server = args.contains(QStringLiteral("--server")) || !given.isEmpty();
    if (runs < 1 || others < 0 || (others > 0 && !server) ||
        (args.contains(QStringLiteral("--db")) && !QFile::exists(given))) {
        std::printf("usage: bench_pcreg_compose [--server | --db PATH] [--others N (server only)] [--runs N]\n");
        return 2;
    }

    // BENCH_DIR puts the database elsewhere, e.g. /dev/shm to take the disk out.
    const QString base =
        qEnvironmentVariableIsEmpty("BENCH_DIR") ? QStringLiteral("/tmp") : qEnvironmentVariable("BENCH_DIR");
    QTemporaryDir dir(base + QStringLiteral("/pcreg-compose-XXXXXX"));
    const QString path = given.isEmpty() ? dir.path() + QStringLiteral("/bench.fdb") : given;
    Target target{path, {QStringLiteral("SYSDBA"), QStringLiteral("1"), QStringLiteral("WIN1251")}, path};
    if (given.isEmpty()) {
        db::Database d;
        db::createProgramDatabase(d, path,
                                  server ? db::ConnectParams{QStringLiteral("ADMIN"), {}, QStringLiteral("WIN1251")}
                                         : target.params);
    }
    QString password;
    if (server) {
        const int rc = runTool({QStringLiteral("start"), dir.path()});
        if (rc != 0) {
            std::printf("the loopback server did not start (%d)\n", rc);
            return 1;
        }
        password = QString::number(QRandomGenerator::global()->generate64(), 36);
        if (runTool({QStringLiteral("adduser"), dir.path(), QStringLiteral("ADMIN"), path}, password) != 0) {
            runTool({QStringLiteral("stop"), dir.path()});
            return 1;
        }
        target = serverTarget(path, password);
    }
    std::printf("%s; %d other workstations\n", given.isEmpty() ? "a new database" : qPrintable(given), others);

    auto figures = [&](const char* title, const char* mode) {
        setWrites(target, mode);
        std::unique_ptr<Others> running;
        if (others > 0)
            running = std::make_unique<Others>(others, path, password, dir.path() + QStringLiteral("/stop"));
        Workstation w(target);
        std::printf("%s\n", title);

        // Forming a new PC of 30 components, each picked through its list.
        static int pcs = 0;
        std::unique_ptr<CompositionEdit> edit;
        const Figures formed = measure(
            15, [&] { edit->save(); },
            [&] {
                const QString number = QStringLiteral("N%1-%2").arg(runTag()).arg(++pcs);
                edit = w.newPc(addParts(w.database, number), number);
            });
        report("  form a new PC of 30 components", formed, 50);

        // Saving the composition of that PC again, as after a change of number.
        const int pc = edit->pcId();
        CompositionEdit existing(*w.services, *w.tx);
        existing.openExisting(pc, {});
        static int run = 0;
        const Figures saved = measure(
            runs, [&] { existing.save(); },
            [&] { existing.setNumber(QStringLiteral("C%1-%2").arg(runTag()).arg(++run)); });
        report("  save the composition of a PC of 30 components", saved, 50);
        if (existing.isEditing()) std::abort();

        const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        if (!isql.isEmpty()) {
            w.database.disconnect();
            const double start = isqlSeconds(isql, target, QStringLiteral("quit;\n"));
            QString script;
            const int saves = 30;
            QList<Part> parts;
            {
                db::Database again;
                again.connect(target.name, target.params);
                db::Transaction t(again);
                db::Query q(t, QStringLiteral("select ID, IDBG from %1 where ID_PC = :PC"));
                for (const CompositionKind& kind : compositionKinds()) {
                    q.setSql(QStringLiteral("select ID, IDBG from %1 where ID_PC = :PC").arg(kind.table()));
                    q.bind(QStringLiteral("PC"), pc);
                    q.exec();
                    while (q.next()) parts.append({kind.field, q.row().integer(u"ID"), q.row().text(u"IDBG")});
                }
                t.commit();
                again.disconnect();
            }
            for (int i = 0; i < saves; ++i) script += saveScript(pc, parts, ++run);
            const double took = isqlSeconds(isql, target, script + QStringLiteral("quit;\n"));
            std::printf("  %-56s %8.2f ms  (start and attachment, %.0f ms, taken off)\n",
                        "isql-fb, the statements one by one, one save", (took - start) * 1000 / saves, start * 1000);
        }
        if (running) {
            const auto [saves, failed] = running->stop();
            std::printf("  %-56s %8d  (%d failed)\n", "saves of the other workstations meanwhile", saves, failed);
        }
    };
    figures(server ? "Loopback server, forced writes:" : "Embedded engine, forced writes:", "sync");
    figures(server ? "Loopback server, asynchronous writes:" : "Embedded engine, asynchronous writes:", "async");
    if (!given.isEmpty()) setWrites(target, "sync");

    if (server) runTool({QStringLiteral("stop"), dir.path()});
    return 0;
}
