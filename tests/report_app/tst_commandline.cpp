/*
 * Checks the report front end's command-line helpers with table-driven Qt tests: splitting a raw
 * line into arguments around blanks and quotes, cleaning argv entries, trimming, deriving output
 * names from the data file, shortening long paths for display and turning pipe-separated filter
 * lists into dialog name filters. runCommandLineTest lets the shared main run the suite.
 */
#include "CommandLine.h"

#include <QTest>

using namespace reportapp;
using namespace Qt::StringLiterals;

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void fromArgv_data();
    void fromArgv();
    void trim();
    void derived_data();
    void derived();
    void shortened_data();
    void shortened();
    void filters();
};

void CommandLineTest::split_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("blanks separate") << u"d.txt  t.rtf\tr.rtf"_s << QStringList{u"d.txt"_s, u"t.rtf"_s, u"r.rtf"_s};
    QTest::newRow("quoted blanks") << u"\"C:\\My Docs\\d.txt\" t.rtf"_s
                                   << QStringList{u"C:\\My Docs\\d.txt"_s, u"t.rtf"_s};
    // Quotes only turn blank-splitting off and are removed; the text on either side joins, so a"b
    // c"d is one argument.
    QTest::newRow("quotes inside") << u"a\"b c\"d"_s << QStringList{u"ab cd"_s};
    // A pair of quotes with nothing between gives no argument, even with blanks around it.
    QTest::newRow("empty pair skipped") << u"\"\" d.txt \"\" t.rtf"_s << QStringList{u"d.txt"_s, u"t.rtf"_s};
    QTest::newRow("two pairs skipped") << u"\"\"\"\" d.txt"_s << QStringList{u"d.txt"_s};
    QTest::newRow("pair then quoted") << u"\"\"\"x y\""_s << QStringList{u"x y"_s};
    QTest::newRow("only blanks") << u" \t "_s << QStringList{};
    // An unclosed quote keeps everything to the end, the leading blank included; at the very end
    // it adds nothing.
    QTest::newRow("open quote runs to end") << u"d.txt \" t.rtf"_s << QStringList{u"d.txt"_s, u" t.rtf"_s};
    QTest::newRow("unclosed at end") << u"d.txt \""_s << QStringList{u"d.txt"_s};
    // No limit on the count: all six come back.
    QTest::newRow("more than five") << u"1 2 3 4 5 6"_s << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s};
}

void CommandLineTest::split() {
    QFETCH(QString, line);
    QFETCH(QStringList, arguments);
    QCOMPARE(splitCommandLine(line), arguments);
}

void CommandLineTest::fromArgv_data() {
    QTest::addColumn<QStringList>("argv");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain") << QStringList{u"d.txt"_s, u"t.rtf"_s} << QStringList{u"d.txt"_s, u"t.rtf"_s};
    QTest::newRow("blanks kept") << QStringList{u"my data/d.txt"_s} << QStringList{u"my data/d.txt"_s};
    // Empty entries are dropped. An entry of two quotes is empty once its quotes are removed, so
    // it is dropped too.
    QTest::newRow("empty skipped") << QStringList{u""_s, u"d.txt"_s, u""_s, u"t.rtf"_s}
                                   << QStringList{u"d.txt"_s, u"t.rtf"_s};
    QTest::newRow("quotes removed") << QStringList{u"\"my data/d.txt\""_s, u"\"\""_s, u"t.rtf"_s}
                                    << QStringList{u"my data/d.txt"_s, u"t.rtf"_s};
}

void CommandLineTest::fromArgv() {
    QFETCH(QStringList, argv);
    QFETCH(QStringList, arguments);
    QCOMPARE(argumentsFromArgv(argv), arguments);
}

void CommandLineTest::trim() {
    // Control characters such as \x01 are trimmed along with blanks; inner blanks stay.
    QCOMPARE(trimBlanks(u" \t\r\n winword.exe \x01"_s), u"winword.exe"_s);
    QCOMPARE(trimBlanks(u" a b "_s), u"a b"_s);
    QCOMPARE(trimBlanks(u"\t \n"_s), QString());
}

void CommandLineTest::derived_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("name");
    QTest::newRow("usual") << u"DAT\\test1dat.txt"_s << u"pic"_s << u"rtf"_s << u"DAT\\test1pic.rtf"_s;
    QTest::newRow("report") << u"DAT\\test1dat.txt"_s << u"rep"_s << u"rtf"_s << u"DAT\\test1rep.rtf"_s;
    // The last seven characters of the path are dropped whatever they are, then kind and extension
    // are added: 'data.txt' leaves 'd', giving 'dpic.rtf'; shorter paths leave nothing.
    QTest::newRow("seven dropped blindly") << u"data.txt"_s << u"pic"_s << u"rtf"_s << u"dpic.rtf"_s;
    QTest::newRow("exactly seven") << u"dat.txt"_s << u"rep"_s << u"htm"_s << u"rep.htm"_s;
    QTest::newRow("shorter") << u"d.txt"_s << u"pic"_s << u"rtf"_s << u"pic.rtf"_s;
    QTest::newRow("empty") << QString() << u"dat"_s << u"txt"_s << u"dat.txt"_s;
}

void CommandLineTest::derived() {
    QFETCH(QString, path);
    QFETCH(QString, kind);
    QFETCH(QString, extension);
    QFETCH(QString, name);
    QCOMPARE(derivedName(path, kind, extension), name);
}

void CommandLineTest::shortened_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    // Paths under 30 characters come back whole.
    const QString p29 = u"C:/abcdefghijklmnopq/data.txt"_s;
    const QString p30 = u"C:/...cdefghijklmnopqr/data.txt"_s;
    QTest::newRow("29 whole") << p29 << p29;
    QTest::newRow("30 shortened") << p30 << u"C:/...cdefghijklmnopqr/data.txt"_s;
    QTest::newRow("empty") << QString() << QString();
}

void CommandLineTest::shortened() {
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(shortenedPath(path), shown);
    // Any path of 30 characters or more must come back exactly 31 long.
    if (path.size() >= 30) QCOMPARE(shortenedPath(path).size(), 31);
}

void CommandLineTest::filters() {
    // Each description|pattern pair gives one filter; a description that already holds its pattern
    // is kept, while 'Все файлы' with *.* gains ' (*)'.
    QCOMPARE(nameFilters(u"Файлы данных (test?dat.txt)|test?dat.txt|Все файлы|*.*"_s),
             (QStringList{u"Файлы данных (test?dat.txt)"_s, u"Все файлы (*)"_s}));
    QCOMPARE(nameFilters(u"Программы (*.exe)|*.exe"_s), QStringList{u"Программы (*.exe)"_s});
}

// Entry point for the shared main; returns qExec's result, nonzero on failure.
int runCommandLineTest(int argc, char** argv) {
    CommandLineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandline.moc"
