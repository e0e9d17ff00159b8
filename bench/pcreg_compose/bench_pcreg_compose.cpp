// How long the composition editor's save of a PC with 30 components takes:
// the clear-up, 30 links, the PC row, the archive header drawn in the shared
// transaction, 30 snapshot rows and the commit, through the presenter as a
// key press runs it; beside isql-fb running the same statements.
//
//   bench_pcreg_compose            embedded engine, database in a temporary folder
//   bench_pcreg_compose --server   the loopback server of tools/fbserver.sh
//                                  (needs the firebird3.0-server package and root)
//
// Prints one line per figure: median and worst of the runs, in milliseconds.

#include "app/Services.h"
#include "app/Windows.h"
#include "catalogue/Kinds.h"
#include "db/Database.h"
#include "db/Setup.h"
#include "pcreg/Composition.h"
#include "pcreg/CompositionEdit.h"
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

struct QuietDialogs final : app::Dialogs {
    int ShowMessageDialog(int, const QString& caption, const QString& text, int, int, const QStringList&) override {
        std::fprintf(stderr, "message: %s: %s\n", qPrintable(caption), qPrintable(text));
        return app::mrNo;
    }
    void BeginWait(const QString&) override {}
    void SetWaitText(const QString&) override {}
    void EndWait() override {}
};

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

// The statements of one save as the editor issues them, for isql-fb: the
// snapshot row of a component is read and inserted in one statement.
QString saveScript(int pc, const QList<Part>& parts, int run) {
    QString s = QStringLiteral("execute procedure PR_CLEARUP_PC(%1);\n").arg(pc);
    for (const Part& p : parts)
        s += QStringLiteral("update %1 set ID_PC=%2 where ID=%3;\n")
                 .arg(compositionField(p.field)->table())
                 .arg(pc)
                 .arg(p.id);
    s += QStringLiteral("update SPPCID set ID=%1, IDPC='I%2', IDPCTYPE=1 where ID=%1;\n").arg(pc).arg(run);
    s += QStringLiteral("execute procedure PR_GET_IDARHIVPK;\n"
                        "insert into ARHIVPK1 (ID,IDFIRST,SID,IDACTION,IDPCTYPE,USERNAME,DATAIN) values "
                        "(gen_id(SEQ_ARHIVPK,0),%1,'I%2',5,1,'bench',current_timestamp);\n")
             .arg(pc)
             .arg(run);
    for (const Part& p : parts)
        s += QStringLiteral("execute procedure PR_GET_IDARHIVKPK;\n"
                            "insert into ARHIVKPK (ID,IDOLD,IDARHIVPK,CODE,SID,MODELINFO,IDSTATUS,IDACTION,DATAIN,"
                            "USERNAME) select gen_id(SEQ_ARHIVKPK,0),ID,gen_id(SEQ_ARHIVPK,0),%1,IDBG,MODEL,"
                            "IDSTATUS,5,current_timestamp,'bench' from %2 where ID=%3;\n")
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const bool server = argc > 1 && QByteArray(argv[1]) == "--server";

    // BENCH_DIR puts the database elsewhere, e.g. /dev/shm to take the disk out.
    const QString base =
        qEnvironmentVariableIsEmpty("BENCH_DIR") ? QStringLiteral("/tmp") : qEnvironmentVariable("BENCH_DIR");
    QTemporaryDir dir(base + QStringLiteral("/pcreg-compose-XXXXXX"));
    const QString path = dir.path() + QStringLiteral("/bench.fdb");
    Target target{path, {QStringLiteral("SYSDBA"), QStringLiteral("1"), QStringLiteral("WIN1251")}, path};
    {
        db::Database d;
        db::createProgramDatabase(d, path,
                                  server ? db::ConnectParams{QStringLiteral("ADMIN"), {}, QStringLiteral("WIN1251")}
                                         : target.params);
    }
    if (server) {
        const int rc = runTool({QStringLiteral("start"), dir.path()});
        if (rc != 0) {
            std::printf("the loopback server did not start (%d)\n", rc);
            return 1;
        }
        const QString password = QString::number(QRandomGenerator::global()->generate64(), 36);
        if (runTool({QStringLiteral("adduser"), dir.path(), QStringLiteral("ADMIN"), path}, password) != 0) {
            runTool({QStringLiteral("stop"), dir.path()});
            return 1;
        }
        target = {QStringLiteral("localhost:") + path,
                  {QStringLiteral("ADMIN"), password, QStringLiteral("WIN1251")},
                  QStringLiteral("localhost:") + path};
    }

    QuietDialogs dialogs;
    QueueWindows windows;
    app::Session session{QStringLiteral("bench"), 1, {}};
    app::SystemClock clock;

    auto figures = [&](const char* title, const char* mode) {
        setWrites(target, mode);
        db::Database database;
        database.connect(target.name, target.params);
        db::Transaction alternate(database, db::TxMode::ConcurrencyNoWait);
        app::Services services{.database = &database,
                               .dialogs = &dialogs,
                               .session = &session,
                               .clock = &clock,
                               .windows = &windows,
                               .launcher = nullptr,
                               .alternate = &alternate};
        db::Transaction tx(database, db::TxMode::ReadCommittedRecVersionNoWait);
        std::printf("%s\n", title);

        // Forming a new PC of 30 components, each picked through its list.
        static int pcs = 0;
        std::unique_ptr<CompositionEdit> edit;
        const Figures formed = measure(
            15, [&] { edit->save(); },
            [&] {
                const QList<Part> parts = addParts(database, QStringLiteral("N%1").arg(++pcs));
                edit = std::make_unique<CompositionEdit>(services, tx);
                edit->openNew({});
                edit->setNumber(QStringLiteral("NEW-%1").arg(pcs));
                edit->setPcType(1);
                for (const Part& p : parts) {
                    windows.picks.append({p.id, p.idbg});
                    edit->add(p.field);
                }
            });
        report("  form a new PC of 30 components", formed, 50);

        // Saving the composition of that PC again, as after a change of number.
        const int pc = edit->pcId();
        CompositionEdit existing(services, tx);
        existing.openExisting(pc, {});
        static int run = 0;
        const Figures saved = measure(
            30, [&] { existing.save(); }, [&] { existing.setNumber(QStringLiteral("CHG-%1").arg(++run)); });
        report("  save the composition of a PC of 30 components", saved, server ? 150 : 50);
        if (existing.isEditing()) std::abort();

        const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        if (isql.isEmpty()) return;
        database.disconnect();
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
                    "isql-fb, the same statements, one save", (took - start) * 1000 / saves, start * 1000);
    };
    figures(server ? "Loopback server, forced writes:" : "Embedded engine, forced writes:", "sync");
    figures(server ? "Loopback server, asynchronous writes:" : "Embedded engine, asynchronous writes:", "async");

    if (server) runTool({QStringLiteral("stop"), dir.path()});
    return 0;
}
