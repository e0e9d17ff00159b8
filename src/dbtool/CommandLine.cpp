/*
 * Turns pcdb's arguments (without the program name) into a CommandLine and holds the help text.
 * parseCommandLine picks the command from the first argument: help, version and both hardware
 * forms are parsed on their own and return at once, while every other command names the options it
 * allows and shares one loop that separates positional arguments from options. An option is
 * written "--name value" or "--name=value", may appear once, and --verify is the only one without
 * a value. Every input it refuses throws UsageError with a message meant for the user, and a
 * command that reaches the end always has a non-empty target.
 */
#include "CommandLine.h"

#include "Tool.h"

namespace dbtool {

using namespace Qt::StringLiterals;

// The whole help text is one raw string literal, so its line breaks and quotes are printed exactly
// as written; the _s suffix makes it a QString.
QString usage() {
    return uR"(usage: pcdb COMMAND DATABASE [options]

DATABASE is a file for the embedded engine, or host:path on a server.

  pcdb create DATABASE [--user NAME]
      Create a database with the schema and the installation data. A file
      that exists is refused. NAME is the database account, by default
      PC_DB_USER; with the embedded engine it becomes the owner, the account
      the program and a server use later. The administrator ADMIN has no
      password yet: pcdb password or pcdb demo gives him one.

  pcdb password DATABASE [--login NAME] [--user NAME]
      Set the password of the administrator (the user with ID 1) or of the
      login NAME. The program stores a salted hash of the password in
      capitals, as its login compares it. The password is asked for twice on
      a terminal (not echoed), else read as one line of standard input; when
      it is empty, one is generated and printed once. Passwords hold Latin
      and Cyrillic letters, digits, "-" and "_", as the login window accepts
      them.

  pcdb demo DATABASE [--pcs N] [--cpus N] [--user NAME]
      Fill a new database with a demo inventory: N PCs in use (default 30)
      with their parts, stock, archive and a few later changes, and at least
      --cpus processors in all. Adds demo users and prints their passwords
      once; the administrator gets one too when he has none, taken from
      PC_DEMO_ADMIN_PASSWORD or generated.

  pcdb backup DATABASE FILE [--verify] [--user NAME]
      Take a backup of the database with Firebird's gbak; on a server users
      may go on working meanwhile. FILE takes the new backup's place only once
      it is complete. With --verify the database file is first copied as it
      stands at one moment (users go on working), the backup is taken from
      that copy, restored into a scratch database beside FILE, and every value
      of every row of every table and every sequence is compared with the
      copy; when anything differs, pcdb names the table and the key of the
      first row that differs, keeps the backup as FILE.unverified and leaves
      FILE as it was. --verify runs on the database's own machine, as a user
      who may read the database file, with an account that owns the
      database (or SYSDBA).

  pcdb restore FILE DATABASE [--user NAME]
      Restore a backup into a new database; a database that exists is never
      replaced. NAME becomes the owner of the restored database.

  pcdb verify DATABASE FILE [--user NAME]
      Restore an existing backup into a scratch database beside FILE and
      compare it with the database as it is now, value by value, as backup
      --verify does.

  pcdb check DATABASE [--user NAME]
      Validate every page of the database (gfix -v -full) and say in one line
      whether it is sound, naming each kind of error and warning gfix counted
      ("1 index page warning"); Firebird's log names the pages. An embedded
      file is checked while no one has it open.

  pcdb hardware FILE
      List the parts of a PC that a hardware description names, one a line:
      the kind number, the model, the size (processors MHz, memory MB, disks
      GB) and the serial number, separated by tabs. FILE is the JSON of
      lshw -json, the text of dmidecode, or a file written by pc-probe.

  pcdb hardware --compare DATABASE FOLDER [--user NAME]
      Read every hardware description in FOLDER, find its PC (by the PC
      number written in the file's name, else by the motherboard's serial
      number kept at an earlier comparison) and print every difference
      between the PC's composition and the file. Nothing is changed. Exit
      status 0 when every file matches its PC, 1 when any differs, names no
      PC or cannot be read.

  pcdb export DATABASE FILE --kind N [--user NAME]
      Write the list of components of kind N (1 processors, 2 motherboards,
      ... 26, as the menu "Комплектующие" numbers them) into FILE as CSV,
      the same file "Экспорт в CSV..." writes from the list's window, in the
      order of its first sort order.

  pcdb import DATABASE FILE --kind N [--login NAME] [--user NAME]
      Load the components of kind N from the CSV file FILE, as "Импорт из
      CSV..." does in the list's window: columns are matched by their titles
      (those "Экспорт в CSV..." writes, or the editor's labels), reference
      values by their names. Every row is checked first; each problem is
      printed as "Строка N: ..." and nothing is loaded. Otherwise all rows
      go in at once, each with its entry in the change archive under the
      pc user NAME (a user or administrator; by default the administrator).

  pcdb help
      Show this text.

  pcdb --version
      Print "pcdb" and the version of the program.

The database account is PC_DB_USER (or --user) with the password in the
environment variable PC_DB_PASSWORD, else the installation's. No password is
taken from the command line, where every user of the machine can read it.
gbak and gfix get the account and its password through their environment
(ISC_USER, ISC_PASSWORD), never through their arguments.
Exit status: 0 done (the backup verified, the database sound), 1 failed
(or differs, or is damaged), 2 bad arguments.
)"_s;
}

namespace {

// Parses a whole number and refuses text that is not one or lies outside low..high, naming the
// option and the range; for example number("--kind", "27", 1, 26) throws "--kind takes a whole
// number from 1 to 26, not "27"". Empty text fails toInt and is refused as well.
int number(const QString& option, const QString& text, int low, int high) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < low || n > high)
        throw UsageError{option + u" takes a whole number from "_s + QString::number(low) + u" to "_s +
                         QString::number(high) + u", not \""_s + text + u'"'};
    return n;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine cl;
    // No arguments at all is an error rather than a request for help.
    if (arguments.isEmpty()) throw UsageError{u"no command given"_s};
    const QString& command = arguments.front();
    QStringList allowed;
    // Help returns the default record, whose command is already Help and whose target stays empty.
    if (command == u"help" || command == u"--help" || command == u"-h") {
        if (arguments.size() > 1) throw UsageError{u"help takes no arguments"_s};
        return cl;
    } else if (command == u"--version" || command == u"-V") {
        if (arguments.size() > 1) throw UsageError{command + u" takes no arguments"_s};
        cl.command = CommandLine::Command::Version;
        return cl;
    } else if (command == u"hardware" && arguments.value(1) == u"--compare") {
        // pcdb hardware --compare DATABASE FOLDER [--user NAME]
        cl.command = CommandLine::Command::HardwareCompare;
        QStringList rest = arguments.mid(2);
        // Takes out only the first "--user NAME" pair. A second --user, or the "--user=NAME" form,
        // stays in rest and makes the size check below fail.
        for (qsizetype i = 0; i < rest.size(); ++i) {
            if (rest[i] != u"--user") continue;
            if (i + 1 >= rest.size() || rest[i + 1].isEmpty()) throw UsageError{u"--user takes a name"_s};
            cl.user = rest[i + 1];
            rest.remove(i, 2);
            break;
        }
        // Exactly two arguments must remain, the database and the folder, and neither may be empty
        // or start with '-'.
        if (rest.size() != 2 || rest[0].startsWith(u'-') || rest[1].startsWith(u'-') || rest[0].isEmpty() ||
            rest[1].isEmpty())
            throw UsageError{u"hardware --compare takes a database and a folder: "
                             u"pcdb hardware --compare DATABASE FOLDER [--user NAME]"_s};
        cl.target = rest[0];
        cl.file = rest[1];
        return cl;
    } else if (command == u"hardware") {
        // Exactly one argument after the command, which must not look like an option.
        if (arguments.size() != 2 || arguments[1].startsWith(u'-') || arguments[1].isEmpty())
            throw UsageError{u"hardware takes one file: pcdb hardware FILE"_s};
        cl.command = CommandLine::Command::Hardware;
        cl.file = arguments[1];
        return cl;
    } else if (command == u"create") {
        cl.command = CommandLine::Command::Create;
        // allowed lists the options the shared loop accepts for the chosen command; commands that
        // returned above never get that far.
        allowed = {u"--user"_s};
    } else if (command == u"password") {
        cl.command = CommandLine::Command::Password;
        allowed = {u"--login"_s, u"--user"_s};
    } else if (command == u"demo") {
        cl.command = CommandLine::Command::Demo;
        allowed = {u"--pcs"_s, u"--cpus"_s, u"--user"_s};
    } else if (command == u"backup") {
        cl.command = CommandLine::Command::Backup;
        allowed = {u"--verify"_s, u"--user"_s};
    } else if (command == u"restore") {
        cl.command = CommandLine::Command::Restore;
        allowed = {u"--user"_s};
    } else if (command == u"verify") {
        cl.command = CommandLine::Command::Verify;
        allowed = {u"--user"_s};
    } else if (command == u"check") {
        cl.command = CommandLine::Command::Check;
        allowed = {u"--user"_s};
    } else if (command == u"export") {
        cl.command = CommandLine::Command::Export;
        allowed = {u"--kind"_s, u"--user"_s};
    } else if (command == u"import") {
        cl.command = CommandLine::Command::Import;
        allowed = {u"--kind"_s, u"--login"_s, u"--user"_s};
    } else {
        throw UsageError{u"unknown command \""_s + command + u'"'};
    }
    // These commands take two positional arguments (a database and a file); the others take only
    // the database.
    const bool withFile = cl.command == CommandLine::Command::Backup || cl.command == CommandLine::Command::Restore ||
                          cl.command == CommandLine::Command::Verify || cl.command == CommandLine::Command::Export ||
                          cl.command == CommandLine::Command::Import;
    // Options that take no value. Only backup allows --verify, so seeing it is enough to set
    // cl.verify.
    static const QStringList flags = {u"--verify"_s};

    QStringList seen;
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Anything not beginning with '-' counts as positional; one more than the command takes is
        // refused at once, naming the argument.
        if (!arg.startsWith(u'-')) {
            if (positional.size() == (withFile ? 2 : 1)) throw UsageError{u"unexpected argument \""_s + arg + u'"'};
            positional << arg;
            continue;
        }
        QString name = arg;
        QString value;
        // eq > 0 splits "--kind=3" into name and value. eq cannot be 0, because the argument
        // starts with '-'; with no '=' the value is the next argument.
        const qsizetype eq = arg.indexOf(u'=');
        if (eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
        }
        // Checked before the allowed list, so every command answers --password with the reason it
        // is refused rather than with "has no option".
        if (name == u"--password")
            throw UsageError{u"--password is not taken: a password on the command line is seen "
                             "by every user of the machine and stays in the shell history. "
                             "pcdb asks for it or reads it from standard input; the database "
                             "account's comes from PC_DB_PASSWORD"_s};
        if (!allowed.contains(name)) throw UsageError{command + u" has no option "_s + name};
        // A repeated option is refused even when both copies carry the same value.
        if (seen.contains(name)) throw UsageError{name + u" is given twice"_s};
        seen << name;
        if (flags.contains(name)) {
            // "--verify=yes" is refused instead of being read as the flag.
            if (eq > 0) throw UsageError{name + u" takes no value"_s};
            cl.verify = true;
            continue;
        }
        if (eq < 0) {
            // The next argument is taken as the value whatever it looks like: "--user --verify"
            // sets the user to "--verify". Advancing i keeps that value out of the positional
            // list.
            if (++i >= arguments.size()) throw UsageError{name + u" needs a value"_s};
            value = arguments[i];
        }
        if (name == u"--user") {
            if (value.isEmpty()) throw UsageError{u"--user needs a name"_s};
            cl.user = value;
        } else if (name == u"--login") {
            // A login name is limited to 1 to 31 characters.
            if (value.isEmpty() || value.size() > 31) throw UsageError{u"--login needs a name of 1 to 31 characters"_s};
            cl.login = value;
        } else if (name == u"--pcs") {
            cl.pcs = number(name, value, 1, 100000);
        } else if (name == u"--cpus") {
            cl.processors = number(name, value, 0, 2000000);
        } else if (name == u"--kind") {
            cl.kind = number(name, value, 1, 26);
        }
    }
    // Only restore puts the backup file first (FILE DATABASE); the others put the database first,
    // and each message names the two arguments in the order that command expects.
    if (withFile) {
        if (positional.size() < 2)
            throw UsageError{command +
                             (cl.command == CommandLine::Command::Restore  ? u" needs a backup file and a database"_s
                              : cl.command == CommandLine::Command::Export ? u" needs a database and a file to write"_s
                              : cl.command == CommandLine::Command::Import ? u" needs a database and a file to read"_s
                                                                           : u" needs a database and a backup file"_s)};
        const bool fileFirst = cl.command == CommandLine::Command::Restore;
        cl.target = positional[fileFirst ? 1 : 0];
        cl.file = positional[fileFirst ? 0 : 1];
        // An empty argument ("") does not start with '-', so it reaches here as a positional
        // argument and is refused.
        if (cl.target.isEmpty() || cl.file.isEmpty())
            throw UsageError{u"an empty name is neither a database nor a file"_s};
    } else if (!positional.isEmpty()) {
        cl.target = positional.front();
    }
    // Covers a one-argument command that was given no database.
    if (cl.target.isEmpty()) throw UsageError{command + u" needs a database"_s};
    // kind stays 0 unless --kind was given, because number() accepts only 1 to 26 for it.
    if ((cl.command == CommandLine::Command::Export || cl.command == CommandLine::Command::Import) && cl.kind == 0)
        throw UsageError{command + u" needs --kind N, the component kind (1 to 26)"_s};
    return cl;
}

} // namespace dbtool
