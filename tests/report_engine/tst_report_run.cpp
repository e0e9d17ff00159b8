/*
 * Runs whole reports through BuildReport on small template and data files, then compares the bytes
 * written, the error message and the line count. Data lines such as |level:name:value fill slots
 * in the template's header or in copies of its #Dn# sections. The table rows pin down how slots,
 * sections, breaks, escapes and code pages merge. Further tests cover structure errors that keep
 * the output made so far, cancelling through the progress callback, missing inputs, a report that
 * cannot be opened or written, and the helpers stripReserved and findSlot.
 */
#include "Engine.h"
#include "Merge.h"
#include "TestFiles.h"

#include <QDir>
#include <QTest>

using namespace report;
using namespace Qt::StringLiterals;

namespace {
#define S1 "\x01"

// lines starts at -1 so a test can tell whether BuildReport set it.
struct Outcome {
    QByteArray report;
    QString error; // empty when the run succeeded
    int lines = -1;
};

// One run on files made from the given bytes; names as the front end would pass them.
Outcome run(TestFiles& files, const QByteArray& templ, const QByteArray& data, const ProgressCallback& progress = {}) {
    Outcome o;
    try {
        // Arguments come in the order data file, template file, report path. lines is passed by
        // reference and holds how many data lines were read, even when the run throws.
        BuildReport(files.write(u"dat.txt"_s, data), files.write(u"pic.rtf"_s, templ), files.path(u"rep.rtf"_s),
                    o.lines, progress);
    } catch (const Varnex_Error& e) {
        o.error = messageText(e);
    }
    o.report = files.read(u"rep.rtf"_s);
    return o;
}

// Every template or data structure error yields this one message, whether a marker is unclosed or
// a level is out of range.
const QString structureError = u"Ошибка в структуре файла шаблона и/или данных"_s;
} // namespace

class ReportRunTest : public QObject {
    Q_OBJECT
private slots:
    void merge_data();
    void merge();
    void structureFailure_data();
    void structureFailure();
    void cancelKeepsCompletedCopies();
    void progressSeesEveryLine();
    void missingInputs_data();
    void missingInputs();
    void reportCannotBeCreated();
    void writeFailure_data();
    void writeFailure();
    void valueHoldingItsOwnSlot();
    void manyLinesStream();
    void helpers();
};

void ReportRunTest::merge_data() {
    QTest::addColumn<QByteArray>("templ");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("report");

    // Text before #D1# is header, K#y#M is the section copied for each level-1 line, and E follows
    // the sections.
    const QByteArray simple = "A#x#B#D1#K#y#M#D1#E";
    // |0 lines fill header slots, and each |1 line makes one copy of the section: the values 2 and
    // 3 give K2M and K3M.
    QTest::newRow("header and section") << simple << QByteArray("|0:x:1\n|1:y:2\n|1:y:3\n") << QByteArray("A1BK2MK3ME");
    QTest::newRow("no header line") << simple << QByteArray("|1:y:2\n|1:y:3\n") << QByteArray("ABK2MK3ME");
    // With no data the section disappears and the unfilled header slot x is stripped, leaving only
    // the text around them.
    QTest::newRow("no data at all") << simple << QByteArray() << QByteArray("ABE");
    // Even without markers the template is rewritten: a lone LF becomes CRLF, an existing CRLF
    // stays single, and \fcharset0 becomes \fcharset204.
    QTest::newRow("no markers, crlf and charset")
        << QByteArray("{\\rtf1{\\f0\\fcharset0 A;}\r\nline\n}") << QByteArray()
        << QByteArray("{\\rtf1{\\f0\\fcharset204 A;}\r\nline\r\n}");
    // Plain output lines end in CRLF. dep has no data line, so its slot is left empty.
    QTest::newRow("header lines only") << QByteArray("Org: #firm#\nDept: #dep#\nBoss: #boss#\n")
                                       << QByteArray("|0:firm:F\n|0:boss:B\n")
                                       << QByteArray("Org: F\r\nDept: \r\nBoss: B\r\n");
    // One value fills every header slot of that field.
    QTest::newRow("slot twice in header")
        << QByteArray("#a#-#a##D1##r##D1#") << QByteArray("|0:a:X\n|1:r:1\n") << QByteArray("X-X1");
    // Text after the closing section marker is a footer. t was filled only in the header, so the
    // footer's #t# stays empty.
    QTest::newRow("footer needs its own header line")
        << QByteArray("H#t#|#D1##r##D1#|F#t#") << QByteArray("|0:t:A\n|1:r:1\n|1:r:2\n") << QByteArray("HA|12|F");
    // A level-0 line that comes after the section lines fills the footer's copy of t.
    QTest::newRow("footer filled by a late header line")
        << QByteArray("H#t#|#D1##r##D1#|F#t#") << QByteArray("|0:t:A\n|1:r:1\n|1:r:2\n|0:t:B\n")
        << QByteArray("HA|12|FB");
    // The second header line finds its slot already drawn in and must not
    // pull the sections out of the template to reach the footer's copy.
    QTest::newRow("slot already drawn in")
        << QByteArray("#a#,#b#|#D1##r##D1#|#b#") << QByteArray("|0:a:1\n|0:b:2\n|1:r:x\n") << QByteArray("1,2|x|");
    // Literal text between two slots is no slot, whatever field is named like it.
    QTest::newRow("literal between slots")
        << QByteArray("#D1##a#b#c##D1#") << QByteArray("|1:b:X|1:a:1|1:c:2\n") << QByteArray("1b2");
    // A second value for the same field in one line finds no slot left and is dropped.
    QTest::newRow("first of two same-named fields")
        << QByteArray("#D1#<#a#>#D1#") << QByteArray("|1:a:1|1:a:2\n") << QByteArray("<1>");
    // A level-0 line uses only its first field, so b stays empty.
    QTest::newRow("level-0 line fills its first field only")
        << QByteArray("#a#,#b#") << QByteArray("|0:a:1|0:b:2\n") << QByteArray("1,");
    // The level-2 and level-5 lines have no matching section here, so they add nothing and raise
    // no error.
    QTest::newRow("section without pair is skipped")
        << QByteArray("H#D1#[#r#]#D1#") << QByteArray("|2:r:no\n|1:r:a\n|5:r:no\n") << QByteArray("H[a]");
    // With only a level-2 section, its copies come out ahead of the text T that precedes it.
    QTest::newRow("level 2 first, no level-1 section")
        << QByteArray("T#D2##d##D2#E") << QByteArray("|2:d:1\n|2:d:2\n") << QByteArray("12TE");
    // Each copy gets only the fields of its own line, and the other slot is stripped.
    QTest::newRow("unnamed slots vanish from a copy")
        << QByteArray("#D1#[#a#|#b#]#D1#") << QByteArray("|1:a:1\n|1:b:2\n") << QByteArray("[1|][|2]");
    // D2 sits inside D1. The expected text shows each level-1 line's copy followed by the detail
    // copies of the level-2 lines after it, before the next level-1 line's copy.
    QTest::newRow("master and detail") << QByteArray("H #D1#M#m# #D2#d#x# #D2#;#D1# F")
                                       << QByteArray("|1:m:A\n|2:x:1\n|2:x:2\n|1:m:B\n|2:x:3\n")
                                       << QByteArray("H MA ;d1 d2 MB ;d3  F");
    // Two sections of different levels follow one another, each filled by a line of its own level,
    // and the text between them is kept.
    QTest::newRow("sections one after another") << QByteArray("H#D1#a#x#.#D1#MID#D2#b#y#.#D2#END")
                                                << QByteArray("|1:x:1\n|2:y:2\n") << QByteArray("Ha1.b2.MIDEND");
    // A line without the '|' prefix still makes one copy of its section: x3 fills the level-3
    // section, which has no slots.
    QTest::newRow("line without prefix is a bare section line")
        << QByteArray("#D3#x#D3#") << QByteArray("x3\n") << QByteArray("x");
    // In RTF an |EOL: value joins as {\par}, braces in values become hex escapes, and the {\par }
    // group after each wrapped section marker is removed.
    QTest::newRow("rtf breaks and escapes")
        << QByteArray("{\\rtf1 H{#D1#}{\\par }#n#{#D1#}{\\par }T}") << QByteArray("|1:n:a|EOL:b\n|1:n:{c}\n")
        << QByteArray("{\\rtf1 H{}a{\\par}b{}\\'7Bc\\'7D{}T}");
    // In plain output |EOL: gives CRLF and |EOP: gives a form feed.
    QTest::newRow("plain breaks") << QByteArray("#D1#<#v#>#D1#") << QByteArray("|1:v:a|EOL:b|EOP:c\n")
                                  << QByteArray("<a\r\nb\fc>");
    // Lines starting with # and empty lines are skipped. |DOS: and |WIN: lines switch the code
    // page in which later values are read, so the bytes come out converted.
    QTest::newRow("comments, empty lines, code pages")
        << QByteArray("#D1#[#v#]#D1#") << QByteArray("# comment\n\n|DOS:\n|1:v:\x80\xE0\n|WIN:\n|1:v:\xC0\n")
        << QByteArray("[\xC0\xF0][\xC0]");
    // #@$# changes the template marker to $, but comments in the data still start with #. The
    // leftover #v# in the template is plain text.
    QTest::newRow("comment stays # with another marker")
        << QByteArray("#@$#$D1$[$v$]$D1$#v#") << QByteArray("#|1:v:no\n|1:v:yes\n") << QByteArray("[yes]#v#");
    QTest::newRow("cyrillic field name") << QByteArray("\xc8\xec\xff: #\xc8\xec\xff#")
                                         << QByteArray("|0:\xc8\xec\xff:\xc8\xe2\xe0\xed")
                                         << QByteArray("\xc8\xec\xff: \xc8\xe2\xe0\xed");
    // A Ctrl-Z byte ends the data, and the line after it is never read.
    QTest::newRow("data stops at ctrl-z")
        << QByteArray("#D1#(#v#)#D1#") << QByteArray("|1:v:a\n\x1a|1:v:b\n") << QByteArray("(a)");
}

void ReportRunTest::merge() {
    QFETCH(QByteArray, templ);
    QFETCH(QByteArray, data);
    TestFiles files;
    const Outcome o = run(files, templ, data);
    QCOMPARE(o.error, QString());
    QTEST(o.report, "report");
}

void ReportRunTest::structureFailure_data() {
    QTest::addColumn<QByteArray>("templ");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<qint64>("lines");

    // The old report is emptied before the template turns out to be broken.
    QTest::newRow("unclosed marker") << QByteArray("H#x") << QByteArray("|0:x:1\n") << QByteArray() << qint64(0);
    // Copies made before the bad level-9 line stay in the report, but the trailer T does not;
    // lines counts the failing third line.
    QTest::newRow("level 9, rtf") << QByteArray("{\\rtf}H#D1#(#v#)#D1#T") << QByteArray("|1:v:a\n|1:v:b\n|9:v:c\n")
                                  << QByteArray("{\\rtf}H(a)(b)") << qint64(3);
    // A bare x9 line names level 9 too. The blank first line counts, so lines is 2, and the report
    // is left empty.
    QTest::newRow("bare level-9 line, rtf")
        << QByteArray("{\\rtf #D1#x#D1#}") << QByteArray("\nx9\n") << QByteArray() << qint64(2);
    // Level 8 is refused in plain templates, while RTF templates accept it as a section byte.
    QTest::newRow("level 8, plain") << QByteArray("H#D1#(#v#)#D1#T") << QByteArray("|1:v:a\n|8:v:c\n")
                                    << QByteArray("H(a)") << qint64(2);
}

void ReportRunTest::structureFailure() {
    QFETCH(QByteArray, templ);
    QFETCH(QByteArray, data);
    TestFiles files;
    // An older report is put in place to show what the failure leaves behind.
    files.write(u"rep.rtf"_s, "old report");
    const Outcome o = run(files, templ, data);
    QCOMPARE(o.error, structureError);
    QTEST(o.report, "report");
    QTEST(qint64(o.lines), "lines");
}

void ReportRunTest::cancelKeepsCompletedCopies() {
    TestFiles files;
    QList<int> calls;
    const Outcome o = run(files, "H#D1#(#v#)#D1#T", "|1:v:a\n|1:v:b\n|1:v:c\n|1:v:d\n", [&](int line) {
        calls << line;
        return line == 3 ? 9 : 0;
    });
    QCOMPARE(o.error, u"Создание отчета прервано"_s);
    QCOMPARE(o.lines, 3);
    QCOMPARE(calls, QList<int>({1, 2, 3}));
    QCOMPARE(o.report, QByteArray("H(a)(b)"));
}

void ReportRunTest::progressSeesEveryLine() {
    TestFiles files;
    QList<int> calls;
    // Three lines and a final line feed make four, comments and empty lines included.
    const Outcome o = run(files, "x", "# c\n\n|0:a:b\n", [&](int line) {
        calls << line;
        return 0;
    });
    QCOMPARE(o.error, QString());
    QCOMPARE(o.lines, 4);
    QCOMPARE(calls, QList<int>({1, 2, 3, 4}));
}

void ReportRunTest::missingInputs_data() {
    QTest::addColumn<bool>("templateMissing");
    QTest::addColumn<QString>("error");
    QTest::newRow("template") << true << u"Не открыт файл шаблона"_s;
    QTest::newRow("data") << false << u"Не открыт файл данных"_s;
}

void ReportRunTest::missingInputs() {
    QFETCH(bool, templateMissing);
    QFETCH(QString, error);
    TestFiles files;
    files.write(u"rep.rtf"_s, "old report");
    // One existing file serves as whichever input is not the missing one.
    const auto existing = files.write(u"present.txt"_s, "|0:a:b\n");
    int lines = -1;
    try {
        BuildReport(templateMissing ? existing : files.path(u"none.txt"_s),
                    templateMissing ? files.path(u"none.rtf"_s) : existing, files.path(u"rep.rtf"_s), lines, {});
        QFAIL("no failure");
    } catch (const Varnex_Error& e) {
        QCOMPARE(messageText(e), error);
    }
    QCOMPARE(lines, 0);
    // The inputs are opened before the report, so the old report is left untouched and no line is
    // read.
    QCOMPARE(files.read(u"rep.rtf"_s), QByteArray("old report"));
}

void ReportRunTest::reportCannotBeCreated() {
    TestFiles files;
    files.makeFolder(u"folder"_s);
    // A path inside a folder that does not exist, and a path that is itself a folder, must both
    // fail to open.
    for (const QString& name : {u"no such folder/rep.rtf"_s, u"folder"_s}) {
        int lines = -1;
        try {
            BuildReport(files.write(u"d.txt"_s, "|0:a:b\n"), files.write(u"t.rtf"_s, "#a#"), files.path(name), lines,
                        {});
            QFAIL("no failure");
        } catch (const Varnex_Error& e) {
            QCOMPARE(messageText(e), u"Не открыт файл отчета.\nВОЗМОЖНО НЕ ЗАКРЫТ СТАРЫЙ ОТЧЕТ."_s);
        }
        QCOMPARE(lines, 0);
    }
}

void ReportRunTest::writeFailure_data() {
    QTest::addColumn<QByteArray>("templ");
    QTest::addColumn<int>("dataLines");
    QTest::addColumn<bool>("midRun");
    // Much more output than is ever held back before writing.
    QTest::newRow("during the sections") << QByteArray("#D1#" + QByteArray(1000, 'x') + "#D1#") << 1000 << true;
    // Here nothing is written until all lines are read, so only the final write fails. lines then
    // counts the 1 data line plus the empty piece after its final line feed: 2 in all.
    QTest::newRow("at the end") << QByteArray("no sections") << 1 << false;
}

void ReportRunTest::writeFailure() {
    QFETCH(QByteArray, templ);
    QFETCH(int, dataLines);
    QFETCH(bool, midRun);
    // /dev/full accepts the open but fails every write; systems without it skip the test.
    if (!QFile::exists(u"/dev/full"_s)) QSKIP("no /dev/full to fail the writes");
    TestFiles files;
    int lines = -1;
    try {
        BuildReport(files.write(u"d.txt"_s, QByteArray("|1:a:b\n").repeated(dataLines)), files.write(u"t.rtf"_s, templ),
                    "/dev/full", lines, {});
        QFAIL("no failure");
    } catch (const Varnex_Error& e) {
        QCOMPARE(messageText(e), u"Ошибка записи в файл отчета"_s);
    }
    // A failing write stops the run at once; the final write counts every line.
    if (midRun)
        QVERIFY2(lines > 0 && lines < dataLines, qPrintable(QString::number(lines)));
    else
        QCOMPARE(lines, dataLines + 1);
}

// A value that holds a slot (its own or a later field's) is not searched again,
// so the run ends and the slot is stripped like any unfilled one.
void ReportRunTest::valueHoldingItsOwnSlot() {
    TestFiles files;
    // a's value contains \va\v and b's value is exactly \vb\v. Neither is treated as a slot, so a
    // gives x and y with the inner slot stripped, and b comes out empty.
    const Outcome o = run(files, "#D1#[#a#|#b#]#D1#", "|1:a:x\va\vy|1:b:\vb\v\n");
    QCOMPARE(o.error, QString());
    QCOMPARE(o.report, QByteArray("[xy|]"));
}

void ReportRunTest::manyLinesStream() {
    constexpr int count = 50000;
    QByteArray data = "|0:title:T\n";
    for (int i = 0; i < count; ++i) data += "|1:n:" + QByteArray::number(i) + "|1:m:" + QByteArray(60, 'z') + "\n";
    TestFiles files;
    const Outcome o = run(files, "#title#\n#D1##n#;#m#\n#D1#end", data);
    QCOMPARE(o.error, QString());
    // count data lines, plus the title line, plus the empty piece after the final line feed, give
    // count + 2.
    QCOMPARE(o.lines, count + 2);
    // Splitting at LF gives the title line, count copies and the trailer end. Every line but the
    // last keeps the CR of its CRLF.
    const QList<QByteArray> lines = o.report.split('\n');
    QCOMPARE(lines.size(), count + 2);
    QCOMPARE(lines.first(), QByteArray("T\r"));
    // Index 0 holds the title, so index count is the last copy, whose n is count - 1.
    QCOMPARE(lines.at(count), QByteArray(QByteArray::number(count - 1) + ";" + QByteArray(60, 'z') + "\r"));
    QCOMPARE(lines.last(), QByteArray("end"));
}

void ReportRunTest::helpers() {
    // Each slot goes with its name, and each pair of section bytes goes with the text between
    // them. A lone section byte, here \x02, is dropped by itself.
    QCOMPARE(bytes(stripReserved("a\vx\vb\x01"
                                 "c\x01"
                                 "d\x02",
                                 TemplateKind::Plain)),
             QByteArray("abd"));
    // Byte 8 is a section only in RTF templates.
    QCOMPARE(bytes(stripReserved("a\x08"
                                 "b\x08"
                                 "c",
                                 TemplateKind::Plain)),
             QByteArray("a\x08"
                        "b\x08"
                        "c"));
    // In RTF, byte 8 pairs like the other section bytes and takes the text between them.
    QCOMPARE(bytes(stripReserved("a\x08"
                                 "b\x08"
                                 "c",
                                 TemplateKind::Rtf)),
             QByteArray("ac"));

    // "\vb\v" occurs in the text only across the slots a and c.
    const std::string text = "\va\vb\vc\v-\vb\v";
    // The first match, at 2, runs across the slots a and c, so the search skips it and returns 8,
    // where the real slot b starts.
    QCOMPARE(findSlot(text, 0, "\vb\v"), size_t(8));
    // From 9 onward only "b\v" remains, so no slot is found.
    QCOMPARE(findSlot(text, 9, "\vb\v"), std::string::npos);
}

int runReportRunTests(int argc, char** argv) {
    // Runs every test of this class and returns QTest's result, non-zero when a test fails.
    ReportRunTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_report_run.moc"
