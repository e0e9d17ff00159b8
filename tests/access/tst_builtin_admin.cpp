// The built-in administrator's password as the build handles it: hashed when
// the build is configured, and never anywhere in the build tree in clear.

#include "app/PasswordHash.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// code is -1 when the process timed out or did not exit normally.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env, const QString& folder = {}) {
    QProcess p;
    p.setProcessEnvironment(env);
    if (!folder.isEmpty()) p.setWorkingDirectory(folder);
    p.start(program, args);
    // Waits at most 300000 ms, five minutes.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        // Kills and waits so stderr can still be read; the note marks the timeout.
        return {-1, {}, QString::fromUtf8(p.readAllStandardError()) + "(did not finish)"};
    }
    // An abnormal exit is reported as -1, so a crash never reads as 0 or 1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

Run runHashTool(const QString& password) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes to the tool through the environment, not on its command line.
    env.insert("PC_PASSWORD_TO_HASH", password);
    return run(PASSWORD_HASH_TOOL, {}, env);
}

// A configure run of the program's settings alone, as an installer runs it.
Run configure(const QString& build, const QStringList& definitions) {
    // Unix Makefiles are chosen so the later "make Settings.cpp.o" in src/app can run.
    QStringList args = {"-S", PC_SOURCE_DIR, "-B", build, "-G", "Unix Makefiles", "-DPC_ONLY=src/app"};
    for (const QString& d : definitions) args << "-D" + d;
    return run(CMAKE_COMMAND, args, QProcessEnvironment::systemEnvironment());
}

// Returns the value of a NAME:TYPE=value line; "(no cache)" and "(not cached)" differ from an
// empty value, so a QString() comparison holds only when the entry exists and is empty.
QString cached(const QString& build, const QString& name) {
    QFile cache(build + "/CMakeCache.txt");
    if (!cache.open(QIODevice::ReadOnly)) return "(no cache)";
    const QRegularExpression line("^" + name + ":[A-Z]+=(.*)$", QRegularExpression::MultilineOption);
    const auto m = line.match(QString::fromUtf8(cache.readAll()));
    return m.hasMatch() ? m.captured(1) : "(not cached)";
}

// Files of the tree holding any of the byte strings.
QStringList filesHolding(const QString& folder, const QList<QByteArray>& needles) {
    QStringList found;
    // Hidden files are searched too, and the walk goes into every subfolder.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // Unreadable files are skipped.
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        for (const QByteArray& n : needles)
            if (bytes.contains(n)) {
                found << f.fileName();
                // One match is enough to list the file.
                break;
            }
    }
    return found;
}

// Every form in which a text could sit in a file: as is, hex-encoded as the
// build passes settings to the compiler, and as UTF-16.
QList<QByteArray> formsOf(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The raw UTF-16 code units in the machine's byte order.
    QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Hex is produced in both lower and upper case.
    return {utf8, utf8.toHex(), utf8.toHex().toUpper(), utf16};
}

} // namespace

class BuiltinAdminTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hashTool_data();
    void hashTool();
    void configureKeepsOnlyTheHash();
    void configureRefusesUntypablePassword();
};

void BuiltinAdminTest::hashTool_data() {
    QTest::addColumn<QString>("password");
    // A non-empty error is a word expected in stderr with exit code 1.
    QTest::addColumn<QString>("error"); // empty: hashed
    QTest::newRow("latin and digits") << "Secret42"
                                      << "";
    QTest::newRow("cyrillic, blank, minus, underscore") << "Тайна_q7 x-1"
                                                        << "";
    QTest::newRow("empty") << ""
                           << "empty";
    QTest::newRow("a sign the login window refuses") << "p@ss"
                                                     << "letters";
    // Yo lies outside the accepted Windows-1251 192..255 range.
    QTest::newRow("yo, outside Windows-1251 192..255") << "ёлка"
                                                       << "letters";
    QTest::newRow("a line break") << "two\nlines"
                                  << "letters";
}

void BuiltinAdminTest::hashTool() {
    QFETCH(QString, password);
    QFETCH(QString, error);
    const Run r = runHashTool(password);
    if (!error.isEmpty()) {
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        return;
    }
    QCOMPARE(r.code, 0);
    const QString hash = r.out.trimmed();
    QVERIFY2(hash.startsWith("$argon2id$"), qPrintable(r.out));
    // The output must not contain the password in any case.
    QVERIFY(!r.out.contains(password, Qt::CaseInsensitive));
    // The hash is of the password in capitals, as the login checks what is typed.
    QVERIFY(app::verifyPassword(password.toUpper(), hash));
    // The password as typed, not upper-cased, does not verify.
    QVERIFY(!app::verifyPassword(password, hash));
    QVERIFY(!app::verifyPassword(password.toUpper() + "X", hash));
    // Salted: the same password never gives the same text twice.
    QVERIFY(runHashTool(password).out.trimmed() != hash);
}

void BuiltinAdminTest::configureKeepsOnlyTheHash() {
    QTemporaryDir dir;
    const QString build = dir.filePath("build");
    const QString password = "Тайна_Q7x";
    Run r = configure(build, {"PC_BUILTIN_ADMIN_LOGIN=Boss", "PC_BUILTIN_ADMIN_PASSWORD=" + password});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));

    // The password entry must exist but be empty, as "(no cache)" or "(not cached)" would not
    // compare equal.
    QCOMPARE(cached(build, "PC_BUILTIN_ADMIN_PASSWORD"), QString());
    const QString hash = cached(build, "PC_BUILTIN_ADMIN_PASSWORD_HASH");
    QVERIFY2(app::verifyPassword(password.toUpper(), hash), qPrintable(hash));
    QCOMPARE(cached(build, "PC_BUILTIN_ADMIN_LOGIN"), QString("Boss"));

    // Compiles only the settings object, enough to see whether the hash reaches compiled code.
    r = run("make", {"Settings.cpp.o"}, QProcessEnvironment::systemEnvironment(), build + "/src/app");
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    // The hash is looked for hex-encoded, the way the build passes settings to the compiler.
    QStringList objects = filesHolding(build, {hash.toUtf8().toHex()});
    QVERIFY2(!objects.isEmpty(), "the hash does not reach the program");

    // Configuring again keeps the hash: nothing rebuilds, the login stays.
    r = configure(build, {});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    QCOMPARE(cached(build, "PC_BUILTIN_ADMIN_PASSWORD_HASH"), hash);

    // Searches the whole build tree for the password as typed and in capitals, in each of
    // formsOf's forms.
    const QStringList holding = filesHolding(build, formsOf(password) + formsOf(password.toUpper()));
    QVERIFY2(holding.isEmpty(), qPrintable(holding.join(", ")));
}

void BuiltinAdminTest::configureRefusesUntypablePassword() {
    QTemporaryDir dir;
    const QString build = dir.filePath("build");
    // "@" and "!" cannot be typed in the login window, so configuring fails.
    const Run r = configure(build, {"PC_BUILTIN_ADMIN_LOGIN=Boss", "PC_BUILTIN_ADMIN_PASSWORD=p@ss!"});
    QVERIFY(r.code != 0);
    QVERIFY2(r.err.contains("PC_BUILTIN_ADMIN_PASSWORD"), qPrintable(r.err));
    // Both entries are empty in an existing cache: neither the password nor a hash was kept.
    QCOMPARE(cached(build, "PC_BUILTIN_ADMIN_PASSWORD"), QString());
    QCOMPARE(cached(build, "PC_BUILTIN_ADMIN_PASSWORD_HASH"), QString());
}

QTEST_GUILESS_MAIN(BuiltinAdminTest)
#include "tst_builtin_admin.moc"
