#pragma once
// The command line of pcdb.

#include <QString>
#include <QStringList>

namespace dbtool {

struct CommandLine {
    enum class Command {
        Help,
        Version,
        Create,
        Password,
        Demo,
        Backup,
        Restore,
        Check,
        Verify,
        Hardware,
        HardwareCompare,
        Export,
        Import
    };
    Command command = Command::Help;
    QString target; // the database as given
    QString file; // backup, restore, verify: the backup file; hardware: the description; --compare: the folder; export:
                  // the CSV
    bool verify = false; // backup --verify
    QString user;        // --user: the database account; empty: the installation's
    QString login;       // password, import --login; empty: the administrator (ID 1)
    int pcs = 30;        // demo --pcs
    int processors = 0;  // demo --cpus
    int kind = 0;        // export, import --kind: the component kind, 1..26
};

// Arguments without the program name. Throws UsageError.
CommandLine parseCommandLine(const QStringList& arguments);

QString usage();

} // namespace dbtool
