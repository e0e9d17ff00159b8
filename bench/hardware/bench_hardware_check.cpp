// What a user waits for in the comparison with the machine's hardware, on a
// copy of a demo database:
//   - "Сверка с оборудованием": from the chosen file to the window shown, for
//     a PC of the register and a real lshw file;
//   - pcdb hardware --compare on a folder of 1,000 files, each named after a
//     PC of the register, run as the program an administrator runs;
// beside isql-fb reading the same compositions of the same 1,000 PCs.
//
//   bench_hardware_check DATABASE PCDB     (bench/hardware/run.sh makes both)

#include "app/Services.h"
#include "app/Windows.h"
#include "db/Database.h"
#include "pcreg/Composition.h"
#include "pcreg/CompositionEdit.h"
#include "pcreg/HardwareCheck.h"
#include "pcreg/HardwareCheckWindow.h"
#include "support/QuietDialogs.h"
#include "support/Timing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using bench::Figures;

namespace {

const char* const samples[] = {"01-hp-compaq-dc7900-sff.json",   "02-hp-probook-430-g4.json",
                               "03-acer-aspire-5737z.json",      "04-intel-nuc6cayh.json",
                               "01-hp-elitedesk-800-g2-sff.txt", "02-dell-latitude-5490.txt",
                               "03-gigabyte-b550m-ds3h.txt",     "04-lenovo-thinkpad-t420.txt"};

QString sample(int i) {
    return QStringLiteral(HARDWARE_DATA "/") + QString::fromLatin1(samples[i % 8]);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: bench_hardware_check DATABASE PCDB\n");
        return 2;
    }
    const QString path = args[1];
    const QString pcdb = args[2];
    db::Database database;
    db::ConnectParams account;
    account.user = QStringLiteral("SYSDBA");
    database.connect(path, account);

    // 1,000 PCs that have a composition, spread over the register.
    QList<std::pair<int, QString>> pcs;
    {
        db::Transaction tx(database);
        db::Query q(tx, QStringLiteral("SELECT P.ID, P.IDPC FROM SPPCID P WHERE EXISTS (SELECT 1 FROM SPCPU C "
                                       "WHERE C.ID_PC = P.ID) ORDER BY P.ID"));
        q.exec();
        QList<std::pair<int, QString>> all;
        while (q.next()) all.append({q.row().integer(u"ID"), q.row().text(u"IDPC").trimmed()});
        const qsizetype step = std::max<qsizetype>(1, all.size() / 1000);
        for (qsizetype i = 0; i < all.size() && pcs.size() < 1000; i += step) pcs.append(all[i]);
    }
    std::printf("machine: %d cores, load %s", QThread::idealThreadCount(),
                [] {
                    QFile f(QStringLiteral("/proc/loadavg"));
                    f.open(QIODevice::ReadOnly);
                    return f.readAll().split(' ').mid(0, 3).join(' ').append('\n').toStdString();
                }()
                    .c_str());
    std::printf("register: %s, %lld PCs taken\n", qPrintable(path), qlonglong(pcs.size()));

    // The window, from the chosen file to shown.
    bench::QuietDialogs dialogs(1);
    app::Session session;
    session.CurrentUserName = QStringLiteral("BENCH");
    session.CurrentRights = 1;
    app::Services services{.database = &database, .dialogs = &dialogs, .session = &session};
    db::Transaction tx(database, db::TxMode::ReadCommittedRecVersionNoWait);
    pcreg::CompositionEdit edit(services, tx);
    Figures window;
    edit.openExisting(pcs[pcs.size() / 2].first, [&](pcreg::CompositionEdit& e) {
        window = bench::measure(30, [&] {
            pcreg::HardwareCheck check(services, tx, e);
            check.open(sample(0));
            pcreg::HardwareCheckWindow shown(check);
            shown.show();
            QApplication::processEvents();
        });
    });
    bench::print(58, "comparison window: file read, PC read, window shown", window, bench::verdict(window.median, 200));

    // pcdb hardware --compare on 1,000 files.
    QTemporaryDir folder;
    for (qsizetype i = 0; i < pcs.size(); ++i) {
        QString name = pcs[i].second;
        name.replace(u'/', u'_');
        QFile::copy(sample(int(i)), folder.filePath(name + QStringLiteral("_2026-12-13") +
                                                    (i % 8 < 4 ? QStringLiteral(".json") : QStringLiteral(".txt"))));
    }
    database.disconnect();
    QByteArray report;
    const double compare = bench::runSeconds(pcdb,
                                             {QStringLiteral("hardware"), QStringLiteral("--compare"), path,
                                              folder.path(), QStringLiteral("--user"), QStringLiteral("SYSDBA")},
                                             &report);
    const QList<QByteArray> lines = report.trimmed().split('\n');
    std::printf("%-58s %8.2f s %s\n  %s\n", "pcdb hardware --compare, 1,000 files", compare,
                bench::verdict(compare * 1000, 10000), lines.isEmpty() ? "" : lines.last().constData());

    // isql-fb reading the compositions of the same PCs, the register's side of the work.
    QTemporaryDir scratch;
    QFile script(scratch.filePath(QStringLiteral("compositions.sql")));
    script.open(QIODevice::WriteOnly);
    script.write("SET LIST ON;\n");
    for (const auto& [id, number] : pcs) {
        for (const int kind : pcreg::checkedKinds()) {
            for (const pcreg::CompositionKind& k : pcreg::compositionKinds()) {
                if (k.componentKind != kind) continue;
                script.write(
                    QStringLiteral("SELECT T.ID, T.IDBG, T.MODEL, S.SERIAL FROM %1 T LEFT OUTER JOIN "
                                   "PC_COMPONENT_SERIAL S ON S.KIND = %2 AND S.ID = T.ID WHERE T.ID_PC = %3;\n")
                        .arg(k.table())
                        .arg(kind)
                        .arg(id)
                        .toUtf8());
            }
        }
    }
    script.close();
    const double isql = bench::runSeconds(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                                                      QStringLiteral("-i"), script.fileName(), path});
    std::printf("%-58s %8.2f s\n", "isql-fb: the same 1,000 compositions, 10 selects each", isql);
    return 0;
}
