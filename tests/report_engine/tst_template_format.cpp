/*
 * Tests prepareTemplate. It turns a raw template into text with \v-delimited field slots and
 * single section bytes, expands the DATE, TIME and EOP markers, removes RTF groups and blanks from
 * marker names and patches \fcharset0. It also picks RTF or plain by the template's first bytes.
 * Further tests cover unclosed markers, FONT markers sent to a registrar from BuildOptions or to
 * the process-wide one, changing the marker to the slot delimiter, and textFromBytes' handling of
 * line ends and Ctrl-Z.
 */
#include "TemplateFormat.h"
#include "TestFiles.h"

#include <QStringList>
#include <QTest>

using namespace report;
using namespace Qt::StringLiterals;

namespace {
// Adjacent literals keep the section bytes apart from hex-looking text.
#define S1 "\x01"
#define S2 "\x02"
#define S3 "\x03"

// tm_year counts from 1900 and tm_mon from zero, so this fixed clock gives day 5 of the third
// month at 07:09, the values the DATE and TIME rows expect.
BuildOptions fixedClock() {
    BuildOptions options;
    options.now = [] {
        std::tm t{};
        t.tm_year = 104;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_hour = 7;
        t.tm_min = 9;
        return t;
    };
    return options;
}
} // namespace

class TemplateFormatTest : public QObject {
    Q_OBJECT
private slots:
    void prepare_data();
    void prepare();
    void kind_data();
    void kind();
    void unclosedMarkerFails_data();
    void unclosedMarkerFails();
    void fontMarkerRegistersFont();
    void slotDelimiterAsMarkerEnds();
    void textReading();
};

void TemplateFormatTest::prepare_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("prepared");

    QTest::newRow("field") << QByteArray("A#x#B") << QByteArray("A\vx\vB");
    // An empty marker pair stands for a literal marker character and is written as an RTF hex
    // escape, even in plain templates.
    QTest::newRow("empty marker, plain") << QByteArray("a##b") << QByteArray("a\\'23b");
    QTest::newRow("empty marker, rtf") << QByteArray("{\\rtf1 ##}") << QByteArray("{\\rtf1 \\'23}");
    // D followed by a digit, or a digit first, makes a section marker of that level. Anything
    // after the level is ignored, as D2x and 3abc show.
    QTest::newRow("D1") << QByteArray("<#D1#>") << QByteArray("<" S1 ">");
    QTest::newRow("1D") << QByteArray("<#1D#>") << QByteArray("<" S1 ">");
    QTest::newRow("1stName") << QByteArray("#1stName#") << QByteArray(S1);
    QTest::newRow("D2x") << QByteArray("#D2x#") << QByteArray(S2);
    QTest::newRow("3abc") << QByteArray("#3abc#") << QByteArray(S3);
    // D0, 0D, D alone, D9x and lower-case d1 all stay ordinary fields.
    QTest::newRow("D0 is a field") << QByteArray("#D0#") << QByteArray("\vD0\v");
    QTest::newRow("0D is a field") << QByteArray("#0D#") << QByteArray("\v0D\v");
    QTest::newRow("D alone is a field") << QByteArray("#D#") << QByteArray("\vD\v");
    QTest::newRow("D9x is a field") << QByteArray("#D9x#") << QByteArray("\vD9x\v");
    QTest::newRow("lower case d1 is a field") << QByteArray("#d1#") << QByteArray("\vd1\v");
    QTest::newRow("DATE") << QByteArray("[#DATE#]") << QByteArray("[05.03.2004]");
    QTest::newRow("TIME") << QByteArray("[#TIME#]") << QByteArray("[07:09]");
    QTest::newRow("EOP plain") << QByteArray("a#EOP#b") << QByteArray("a\fb");
    // EOP becomes a form feed in plain templates and a {\page} group in RTF.
    QTest::newRow("EOP rtf") << QByteArray("{\\rtf a#EOP#b}") << QByteArray("{\\rtf a{\\page}b}");
    // RTF groups and blanks inside a marker drop out of the field name, while hex escapes stay.
    QTest::newRow("group inside marker") << QByteArray("#Doc{\\b Name}#") << QByteArray("\vDocName\v");
    QTest::newRow("blank inside marker") << QByteArray("#Doc Name#") << QByteArray("\vDocName\v");
    QTest::newRow("group without blank") << QByteArray("#a{\\b}c#") << QByteArray("\vac\v");
    QTest::newRow("cleaned to nothing") << QByteArray("#{\\b}#") << QByteArray("\v\v");
    QTest::newRow("hex escapes stay") << QByteArray("{\\rtf #\\'c8\\'ec\\'ff#}")
                                      << QByteArray("{\\rtf \v\\'c8\\'ec\\'ff\v}");
    QTest::newRow("cyrillic name") << QByteArray("#\xc8\xec\xff#") << QByteArray("\v\xc8\xec\xff\v");
    // #@$# switches the marker to $ for the rest of the template, so the later #Name# is plain
    // text.
    QTest::newRow("marker changed") << QByteArray("#@$#$Name$ #Name#") << QByteArray("\vName\v #Name#");
    // The paragraph mark after a wrapped section marker goes with it.
    QTest::newRow("wrapped section marker")
        << QByteArray("{\\rtf1 H{#D1#}{\\par }#n#{#D1#}{\\par }T}") << QByteArray("{\\rtf1 H{" S1 "}\vn\v{" S1 "}T}");
    // After a section marker the text up to the next closing brace is removed, but another marker
    // ends the removal: ab goes and \vx\v stays.
    QTest::newRow("removal stops at next marker") << QByteArray("#D1#ab#x#}") << QByteArray(S1 "\vx\v}");
    // No closing brace follows, so the newline and the text stay.
    QTest::newRow("no brace, nothing removed") << QByteArray("#D1#\ntext") << QByteArray(S1 "\ntext");
    // Level 8 is beyond what plain templates allow, so the marker vanishes there, while RTF keeps
    // it as byte 8. A level-0 marker vanishes as well.
    QTest::newRow("level beyond plain limit") << QByteArray("a#D8#b") << QByteArray("ab");
    QTest::newRow("level 8 in rtf") << QByteArray("{\\rtf #D8#x}") << QByteArray("{\\rtf \x08}");
    QTest::newRow("level 0") << QByteArray("a#D0x#b") << QByteArray("ab");
    // Every font's \fcharset0 becomes \fcharset204, in plain templates too.
    QTest::newRow("fcharset0 patched") << QByteArray("{\\rtf1{\\f0\\fcharset0 A;}{\\f1\\fcharset0 B;}}")
                                       << QByteArray("{\\rtf1{\\f0\\fcharset204 A;}{\\f1\\fcharset204 B;}}");
    QTest::newRow("fcharset0 patched in plain") << QByteArray("x\\fcharset0") << QByteArray("x\\fcharset204");
}

void TemplateFormatTest::prepare() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, prepared);
    QCOMPARE(bytes(prepareTemplate(input.toStdString(), fixedClock()).text), prepared);
}

void TemplateFormatTest::kind_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("rtf");
    // Only text that begins with {\rtf at the very first byte is RTF; a leading blank makes it
    // plain.
    QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi}") << true;
    QTest::newRow("blank before rtf") << QByteArray(" {\\rtf1}") << false;
    QTest::newRow("text") << QByteArray("hello") << false;
    QTest::newRow("html") << QByteArray("<html></html>") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TemplateFormatTest::kind() {
    QFETCH(QByteArray, input);
    QFETCH(bool, rtf);
    QCOMPARE(prepareTemplate(input.toStdString()).kind == TemplateKind::Rtf, rtf);
}

void TemplateFormatTest::unclosedMarkerFails_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("lone marker") << QByteArray("abc#def");
    QTest::newRow("odd count") << QByteArray("#a# #b");
    QTest::newRow("changed marker left open") << QByteArray("#@$# $x");
}

void TemplateFormatTest::unclosedMarkerFails() {
    QFETCH(QByteArray, input);
    // Any marker left without a closing partner throws the shared structure error, including one
    // under a changed marker.
    try {
        prepareTemplate(input.toStdString());
        QFAIL("no failure");
    } catch (const Varnex_Error& e) {
        QCOMPARE(messageText(e), u"Ошибка в структуре файла шаблона и/или данных"_s);
    }
}

void TemplateFormatTest::fontMarkerRegistersFont() {
    QStringList fonts, processFonts;
    BuildOptions options;
    // The options' registrar gets each FONT= name as written, blanks and dots included.
    options.registerFont = [&](const std::string& f) { fonts << QString::fromStdString(f); };
    SetFontRegistrar([&](const std::string& f) { processFonts << QString::fromStdString(f); });
    const auto prepared = prepareTemplate("#FONT=arial.ttf#x#FONT=my font.ttf#", options);
    QCOMPARE(fonts, QStringList({u"arial.ttf"_s, u"my font.ttf"_s}));
    // The marker itself becomes a slot whose name loses FONT=, the blanks and the dots.
    QCOMPARE(bytes(prepared.text), QByteArray("\varialttf\vx\vmyfontttf\v"));

    // Without a registrar of its own, a run uses the process-wide one.
    QCOMPARE(processFonts, QStringList());
    // With default options b.ttf goes to the process-wide registrar; once that is cleared, c.ttf
    // reaches no registrar.
    prepareTemplate("#FONT=b.ttf#");
    SetFontRegistrar({});
    prepareTemplate("#FONT=c.ttf#");
    QCOMPARE(processFonts, QStringList({u"b.ttf"_s}));
}

// With the slot delimiter as marker character, every slot would be scanned again.
void TemplateFormatTest::slotDelimiterAsMarkerEnds() {
    // #@\v# makes \v the marker, yet the text after it comes out unchanged instead of being read
    // as marker pairs.
    const auto prepared = prepareTemplate("#@\v#a\vname\vb");
    QCOMPARE(bytes(prepared.text), QByteArray("a\vname\vb"));
}

void TemplateFormatTest::textReading() {
    // CRLF becomes LF, and a lone CR is dropped.
    QCOMPARE(bytes(textFromBytes("a\r\nb\rc\n")), QByteArray("a\nbc\n"));
    // A Ctrl-Z byte ends the text.
    QCOMPARE(bytes(textFromBytes(std::string("ab\x1a"
                                             "cd"))),
             QByteArray("ab"));
    QCOMPARE(bytes(textFromBytes("")), QByteArray());
}

int runTemplateFormatTests(int argc, char** argv) {
    // Runs every test of this class and returns QTest's result, non-zero when a test fails.
    TemplateFormatTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_template_format.moc"
