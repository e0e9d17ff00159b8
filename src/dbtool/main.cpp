// pcdb: creates the program's database, sets user passwords, fills demo data,
// takes, restores and checks backups, lists the parts of hardware descriptions.

#include "Backup.h"
#include "CommandLine.h"
#include "Demo.h"
#include "Hardware.h"
#include "HardwareCompare.h"
#include "Tool.h"

#include "app/RowSetModel.h"
#include "app/Settings.h"
#include "app/SessionState.h"
#include "catalogue/Import.h"
#include "catalogue/Kinds.h"
#include "catalogue/LastSeen.h"
#include "catalogue/Purchase.h"
#include "core/CsvExport.h"
#include "db/Database.h"
#include "db/Migration.h"
#include "db/RowSet.h"
#include "db/UnitOfWork.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

#ifndef PCDB_VERSION
#error "The version is passed by src/dbtool/CMakeLists.txt"
#endif

using namespace dbtool;
using namespace Qt::StringLiterals;

namespace {

// Both streams are function-local statics, built on first use and shared by every command,
// including printHardware and compareHardware, which write to them.
QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

// --user overrides the configured user; the password always comes from the settings, never from
// the command line.
db::ConnectParams accountFor(const CommandLine& cl) {
    const app::Settings settings = app::Settings::fromEnvironment();
    db::ConnectParams p;
    p.user = cl.user.isEmpty() ? settings.dbUser : cl.user;
    p.password = settings.dbPassword; // PC_DB_PASSWORD, else the installation's
    return p;
}

// One line of standard input; not echoed when it is a terminal.
QString readLine(bool hidden) {
    termios saved{};
    // Echo is turned off only when hiding is asked for and stdin has terminal attributes;
    // otherwise the line is read as it comes.
    const bool quiet = hidden && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (quiet) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::string line;
    std::getline(std::cin, line);
    if (quiet) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The Enter the user typed was not echoed, so a newline is written to err to end the
        // prompt line.
        err() << Qt::endl;
    }
    // A trailing carriage return from CRLF input is dropped; at end of input getline leaves the
    // line empty, which later counts as a request for a generated password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return QString::fromStdString(line);
}

// The new password from standard input; empty when one is to be generated.
QString askPassword(const QString& login) {
    // Piped input is read once, without hiding or a repeat, so a script can pass the password on
    // stdin.
    if (!isatty(STDIN_FILENO)) return readLine(false);
    err() << "New password for " << (login.isEmpty() ? u"the administrator"_s : login.toUpper())
          << " (empty: generate one): " << Qt::flush;
    const QString first = readLine(true);
    // An empty first answer asks for a generated password and skips the repeat.
    if (first.isEmpty()) return first;
    err() << "Repeat it: " << Qt::flush;
    // A mismatch is a Failure with exit status 1, and nothing is stored.
    if (readLine(true) != first) throw Failure{u"the two passwords differ"_s};
    return first;
}

int runCreate(const CommandLine& cl) {
    const Target target = parseTarget(cl.target);
    // cl.target is echoed as typed, so the printed commands can be copied as they stand.
    createDatabase(target, accountFor(cl));
    // ./run goes on with pcdb demo, which prints the administrator's password.
    out() << "Created " << target.name() << ".\n"
          << "The administrator ADMIN has no password yet. Give him one with\n"
          << "  pcdb password " << cl.target << "\n"
          << "or fill demo data with pcdb demo " << cl.target << ", which gives him one and prints it." << Qt::endl;
    return 0;
}

int runPassword(const CommandLine& cl) {
    const Target target = parseTarget(cl.target);
    db::Database database;
    // Connecting before the prompt makes a bad target fail before anything is typed.
    connect(database, target, accountFor(cl));
    QString password = askPassword(cl.login);
    const bool generated = password.isEmpty();
    // Generated passwords skip isTypablePassword because their alphabet lies within the allowed
    // characters.
    if (generated)
        password = generatePassword();
    else if (!isTypablePassword(password))
        throw Failure{u"the password may hold letters, digits, \"-\" and \"_\" only"_s};
    const QString name = setPassword(database, cl.login, password);
    database.disconnect();
    if (generated)
        out() << "Password of " << name << ": " << password
              << "\n(shown only now; any letter case is accepted at login)" << Qt::endl;
    else
        out() << "Password of " << name << " set." << Qt::endl;
    return 0;
}

int runDemo(const CommandLine& cl) {
    const Target target = parseTarget(cl.target);
    DemoOptions options;
    options.pcs = cl.pcs;
    options.processors = cl.processors;
    options.adminPassword = qEnvironmentVariable("PC_DEMO_ADMIN_PASSWORD");
    // The variable is checked before connecting, and a bad value is a usage error with exit status
    // 2.
    if (!options.adminPassword.isEmpty() && !isTypablePassword(options.adminPassword))
        throw UsageError{u"PC_DEMO_ADMIN_PASSWORD may hold letters, digits, \"-\" and \"_\" only"_s};
    options.progress = [](qint64 done, qint64 total) {
        // Progress is shown only for runs of 50000 rows or more; for example, 25000 of 100000
        // prints 25%, computed in whole numbers.
        if (total >= 50000) err() << "demo: " << done * 100 / total << "% of " << total << " rows written" << Qt::endl;
    };
    db::Database database;
    connect(database, target, accountFor(cl));
    const DemoSummary s = fillDemo(database, options);
    database.disconnect();

    const NetworkCounts& n = s.network;
    // Hub and converter totals add the housed and standalone counts, and the housings add both
    // kinds.
    out() << "Demo data: " << s.pcs << " PCs, " << s.components << " components, " << s.archiveRows << " archive rows, "
          << n.housedHubs + n.standaloneHubs << " hubs and " << n.housedConverters + n.standaloneConverters
          << " media converters, " << n.hubHousings + n.converterHousings << " housings.\n";
    if (!s.logins.empty()) {
        out() << "Logins (the passwords are shown only now; any letter case is accepted):\n";
        for (const DemoLogin& l : s.logins) {
            out() << "  " << l.name.leftJustified(10) << " rights " << l.rights << "  "
                  << (l.generated ? l.password : u"(from PC_DEMO_ADMIN_PASSWORD)"_s) << '\n';
        }
    }
    out() << Qt::flush;
    return 0;
}

int reportDifferences(const QStringList& differences) {
    for (const QString& d : differences) err() << "  " << d << '\n';
    err() << Qt::flush;
    // Exit status 1 when any difference is listed, else 0.
    return differences.isEmpty() ? 0 : 1;
}

int runBackup(const CommandLine& cl) {
    const Target source = parseTarget(cl.target);
    const QStringList differences = backupDatabase(source, cl.file, accountFor(cl), cl.verify);
    if (!differences.isEmpty()) {
        err() << "pcdb: the backup of " << source.name()
              << " does not restore to the data it was taken from; it is kept as " << cl.file << ".unverified and "
              << cl.file << " was left as it was:\n";
        return reportDifferences(differences);
    }
    out() << "Backup of " << source.name() << " written to " << cl.file
          << (cl.verify ? u"; restored and compared: every table holds the same values."_s : u"."_s) << Qt::endl;
    return 0;
}

int runVerify(const CommandLine& cl) {
    const Target source = parseTarget(cl.target);
    const QStringList differences = verifyBackup(source, cl.file, accountFor(cl));
    if (!differences.isEmpty()) {
        err() << "pcdb: " << cl.file << " does not restore to the data of " << source.name() << ":\n";
        return reportDifferences(differences);
    }
    out() << cl.file << " restores to the data of " << source.name() << ": every table holds the same values."
          << Qt::endl;
    return 0;
}

int runRestore(const CommandLine& cl) {
    const Target target = parseTarget(cl.target);
    restoreDatabase(cl.file, target, accountFor(cl));
    out() << "Restored " << cl.file << " into " << target.name() << '.' << Qt::endl;
    return 0;
}

int runCheck(const CommandLine& cl) {
    const Target target = parseTarget(cl.target);
    const Soundness s = checkDatabase(target, accountFor(cl));
    out() << s.summary << '.' << Qt::endl;
    // The version is printed only for a sound database, and only if reading it works: any DbError
    // here is swallowed, and the exit status rests on s.sound alone.
    if (s.sound) {
        // The schema's version, when the database lets itself be read.
        try {
            db::Database database;
            database.connect(target.name(), accountFor(cl));
            out() << "Schema version " << db::schemaVersion(database) << " (this pcdb knows "
                  << db::latestSchemaVersion() << ")." << Qt::endl;
            database.disconnect();
        } catch (const db::DbError&) {
        }
    }
    return s.sound ? 0 : 1;
}

// The list of one kind as its window exports it: the same statement, the
// same columns and formats, the same writer.
int runExport(const CommandLine& cl) {
    const catalogue::ComponentKind* kind = catalogue::findKind(cl.kind);
    const Target target = parseTarget(cl.target);
    db::Database database;
    // Connects without dbtool::connect, so the schema is not upgraded and a missing local file
    // gets no message of its own.
    database.connect(target.name(), accountFor(cl));
    db::Transaction tx(database, db::TxMode::ConcurrencyNoWait);
    db::RowSet rows(tx);
    const QString sql = catalogue::listSql(*kind, catalogue::keepsStocktakes(tx));
    // The kind's first sort order, when it has one, is appended on a new line.
    rows.setSql(kind->sortOrders.isEmpty() ? sql : sql + u'\n' + kind->sortOrders[0].orderBy);
    rows.open();
    app::RowSetModel model(rows, catalogue::listColumns(*kind));
    const QString error = core::exportCsv(model, cl.file);
    rows.close();
    // The rows are closed and the transaction rolled back before any export error is reported.
    tx.rollbackQuietly();
    database.disconnect();
    if (!error.isEmpty()) {
        err() << "pcdb: " << cl.file << ": " << error << Qt::endl;
        return 1;
    }
    return 0;
}

// The pc user an import's archive rows name: --login, else the administrator.
// A guest changes nothing.
QString importingUser(db::Transaction& tx, const QString& login) {
    db::Query find(tx, login.isEmpty() ? u"select NAME, TYPEA from AUTHINFO where ID = 1"_s
                                       : u"select NAME, TYPEA from AUTHINFO where NAME = :NAME"_s);
    // Names are matched upper-cased, as in storePassword.
    if (!login.isEmpty()) find.bind(u"NAME"_s, login.toUpper());
    const db::Row row = find.first();
    find.close();
    if (row.isEmpty())
        throw Failure{login.isEmpty() ? u"there is no administrator (the user with ID 1)"_s
                                      : u"there is no user "_s + login.toUpper()};
    // TYPEA holds the rights; a guest is refused before anything is planned.
    if (row.value(u"TYPEA").toInt() == app::rightsGuest)
        throw Failure{u"the user "_s + row.text(u"NAME") + u" is a guest and may change nothing"_s};
    return row.text(u"NAME");
}

int runImport(const CommandLine& cl) {
    const catalogue::ComponentKind* kind = catalogue::findKind(cl.kind);
    QFile file(cl.file);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << "pcdb: " << cl.file << ": " << file.errorString() << Qt::endl;
        return 1;
    }
    // The whole file is read and parsed before the database is opened.
    const core::CsvTable table = core::readCsv(file.readAll());
    const Target target = parseTarget(cl.target);
    db::Database database;
    database.connect(target.name(), accountFor(cl));
    // Purchases live in a table of the schema's later versions.
    try {
        // A failing upgrade is ignored and the import goes on with the schema as it is;
        // hasPurchaseTable then tells which tables exist.
        db::upgradeSchema(database);
    } catch (const db::DbError&) {
    }
    db::Transaction tx(database, db::TxMode::ConcurrencyNoWait);
    app::Session session;
    session.CurrentUserName = importingUser(tx, cl.login);
    // The session names the importing user for the archive rows and gives ordinary user rights.
    session.CurrentRights = app::rightsUser;
    const app::SystemClock clock;
    catalogue::ArchiveWriter archive(tx, session, clock);
    const core::ImportTarget importing = catalogue::importTarget(*kind, &archive, catalogue::hasPurchaseTable(tx));
    const core::ImportPlan plan = core::planImport(tx, importing, table);
    // Every problem is listed and the transaction rolled back, so a file with any bad row loads
    // nothing.
    if (!plan.canImport()) {
        tx.rollbackQuietly();
        for (const QString& line : plan.problemLines()) err() << cl.file << ": " << line << Qt::endl;
        err() << "pcdb: nothing was loaded" << Qt::endl;
        return 1;
    }
    // The rows are written inside a unit of work and committed together.
    db::UnitOfWork work(tx);
    const QList<int> keys = core::writeImport(tx, importing, plan);
    work.commit();
    database.disconnect();
    out() << "Loaded " << keys.size() << " rows into " << kind->table << '.' << Qt::endl;
    return 0;
}

int runHardwareCompare(const CommandLine& cl) {
    // The folder is checked before any connection is made.
    if (!QFileInfo(cl.file).isDir()) {
        err() << "pcdb: " << cl.file << ": not a folder" << Qt::endl;
        return 1;
    }
    const Target target = parseTarget(cl.target);
    db::Database database;
    database.connect(target.name(), accountFor(cl));
    // The serial numbers live in tables of the schema's later versions.
    try {
        // As in runImport, a failing upgrade is ignored; compareHardware checks for the serials
        // table itself.
        db::upgradeSchema(database);
    } catch (const db::DbError&) {
    }
    const HardwareComparison result = compareHardware(database, cl.file, out());
    database.disconnect();
    // Exit status 0 only when at least one file was compared and every file matched, so an empty
    // folder gives 1.
    return result.allMatch() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // With no arguments the usage goes to err with exit status 2, the same status as a usage
    // error.
    if (arguments.isEmpty()) {
        err() << usage() << Qt::flush;
        return 2;
    }
    // Exit statuses: 0 on success, 2 for a UsageError, and 1 for a Failure, a DbError or a command
    // that reports failure.
    try {
        const CommandLine cl = parseCommandLine(arguments);
        switch (cl.command) {
        case CommandLine::Command::Help: out() << usage() << Qt::flush; return 0;
        case CommandLine::Command::Version: out() << "pcdb " << PCDB_VERSION << Qt::endl; return 0;
        case CommandLine::Command::Create: return runCreate(cl);
        case CommandLine::Command::Password: return runPassword(cl);
        case CommandLine::Command::Demo: return runDemo(cl);
        case CommandLine::Command::Backup: return runBackup(cl);
        case CommandLine::Command::Restore: return runRestore(cl);
        case CommandLine::Command::Verify: return runVerify(cl);
        case CommandLine::Command::Check: return runCheck(cl);
        case CommandLine::Command::Hardware: return printHardware(cl.file, out(), err());
        case CommandLine::Command::HardwareCompare: return runHardwareCompare(cl);
        case CommandLine::Command::Export: return runExport(cl);
        case CommandLine::Command::Import: return runImport(cl);
        }
    } catch (const UsageError& e) {
        err() << "pcdb: " << e.message << "\nRun \"pcdb help\" for the usage." << Qt::endl;
        return 2;
    } catch (const Failure& e) {
        err() << "pcdb: " << e.message << Qt::endl;
        return 1;
    } catch (const db::DbError& e) {
        err() << "pcdb: " << e.message() << Qt::endl;
        return 1;
    }
    // Reached only for a command value that the switch does not handle.
    return 1;
}
