/*
 * Table-driven tests of the data-file layer. They cover how nextField splits one field from a line
 * and escapes it, the line kinds from classifyLine, and how DataReader reads lines, including its
 * line-end and Ctrl-Z rules. They also cover OEM conversion through oemToAnsi and setOem, and the
 * error thrown for a file that cannot be opened. Byte results are compared through bytes and error
 * texts through messageText from TestFiles.h; runDataFileTests is the entry that main calls.
 */
#include "DataFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QTest>

using namespace report;
using namespace Qt::StringLiterals;

// Registering TemplateKind lets it serve as a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(report::TemplateKind)

class DataFileTest : public QObject {
    Q_OBJECT
private slots:
    void firstField_data();
    void firstField();
    void allFieldsOfALine();
    void lineKinds_data();
    void lineKinds();
    void readLines_data();
    void readLines();
    void oemConversion();
    void unreadableDataFile_data();
    void unreadableDataFile();
};

// Each row gives a line, the template kind, and the expected level, slot, value and rest of the
// first field. A slot is the name between two \v bytes. rest starts at the next |N: of the same
// level, so in '|1:a:x|2:b:y' the '|2:b:y' stays inside the value. Malformed names give an empty
// slot, value and rest, but the level is still read.
void DataFileTest::firstField_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<TemplateKind>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("rest");
    const auto rtf = TemplateKind::Rtf, plain = TemplateKind::Plain;

    QTest::newRow("fields") << QByteArray("|1:model:P-III|1:frc:800") << plain << 1 << QByteArray("\vmodel\v")
                            << QByteArray("P-III") << QByteArray("|1:frc:800");
    QTest::newRow("other level's prefix is value")
        << QByteArray("|1:a:x|2:b:y") << plain << 1 << QByteArray("\va\v") << QByteArray("x|2:b:y") << QByteArray();
    QTest::newRow("colon in value") << QByteArray("|3:t:a:b") << plain << 3 << QByteArray("\vt\v") << QByteArray("a:b")
                                    << QByteArray();
    QTest::newRow("empty value") << QByteArray("|2:n:") << plain << 2 << QByteArray("\vn\v") << QByteArray()
                                 << QByteArray();
    QTest::newRow("empty name") << QByteArray("|1::x") << plain << 1 << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("no colon after name") << QByteArray("|1:name") << plain << 1 << QByteArray() << QByteArray()
                                         << QByteArray();
    // Without a leading '|' the level still comes from the second byte, so 'x3' is level 3; a
    // second byte that is not a digit gives level 0.
    QTest::newRow("no prefix, level from 2nd char")
        << QByteArray("x3") << plain << 3 << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("not a digit") << QByteArray("|a:x:y") << plain << 0 << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("one character") << QByteArray("|") << plain << 0 << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("level 9") << QByteArray("|9:a:b") << rtf << 9 << QByteArray("\va\v") << QByteArray("b")
                             << QByteArray();
    // |EOL: and |EOP: become {\par} and {\page} in Rtf templates, and \n and \f in Plain ones.
    QTest::newRow("line break, rtf") << QByteArray("|1:name:a|EOL:b") << rtf << 1 << QByteArray("\vname\v")
                                     << QByteArray("a{\\par}b") << QByteArray();
    QTest::newRow("line break, plain") << QByteArray("|1:name:a|EOL:b") << plain << 1 << QByteArray("\vname\v")
                                       << QByteArray("a\nb") << QByteArray();
    QTest::newRow("page break, rtf") << QByteArray("|1:p:a|EOP:b") << rtf << 1 << QByteArray("\vp\v")
                                     << QByteArray("a{\\page}b") << QByteArray();
    QTest::newRow("page break, plain") << QByteArray("|1:p:a|EOP:b") << plain << 1 << QByteArray("\vp\v")
                                       << QByteArray("a\fb") << QByteArray();
    // The braces that escaping inserts are not escaped again.
    QTest::newRow("escaping") << QByteArray("|1:path:{C:\\}") << rtf << 1 << QByteArray("\vpath\v")
                              << QByteArray("\\'7BC:\\'5C\\'7D") << QByteArray();
    // Backslashes become \'5C in Plain templates as well.
    QTest::newRow("escaping, plain too") << QByteArray("|1:p:C:\\TEMP") << plain << 1 << QByteArray("\vp\v")
                                         << QByteArray("C:\\'5CTEMP") << QByteArray();
    // The braces in the value are escaped first; then |EOL: inserts an unescaped {\par} between
    // them.
    QTest::newRow("escaped before breaks") << QByteArray("|1:p:{|EOL:}") << rtf << 1 << QByteArray("\vp\v")
                                           << QByteArray("\\'7B{\\par}\\'7D") << QByteArray();
}

void DataFileTest::firstField() {
    QFETCH(QByteArray, line);
    QFETCH(TemplateKind, kind);
    const std::string text = line.toStdString();
    // Only the first field is parsed; rest is what a caller passes to the next call.
    const NextField f = nextField(text, kind);
    QTEST(f.level, "level");
    QTEST(bytes(f.slot), "slot");
    QTEST(bytes(f.value), "value");
    QTEST(bytes(std::string(f.rest)), "rest");
}

// Walks a whole line by feeding each rest back into nextField until a call returns an empty slot;
// the high bytes of the last value pass through unchanged.
void DataFileTest::allFieldsOfALine() {
    const std::string line = "|1:model:P-III|1:frc:800|1:state:\xe2 \xf0\xe0\xe1\xee\xf2\xe5";
    QList<QByteArray> seen;
    for (NextField f = nextField(line, TemplateKind::Plain); !f.slot.empty();
         f = nextField(f.rest, TemplateKind::Plain))
        seen << bytes(f.slot + "=" + f.value);
    QCOMPARE(seen, QList<QByteArray>({"\vmodel\v=P-III", "\vfrc\v=800", "\vstate\v=\xe2 \xf0\xe0\xe1\xee\xf2\xe5"}));
}

// The rows fix these rules: an empty line, a leading '#', and the exact upper-case prefixes |DOS:
// and |WIN:, with any text after them ignored. Anything else, even a lone blank, is a field line.
void DataFileTest::lineKinds_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("kind");
    QTest::newRow("empty") << QByteArray() << int(LineKind::Empty);
    QTest::newRow("comment") << QByteArray("#|1:a:b") << int(LineKind::Comment);
    QTest::newRow("dos") << QByteArray("|DOS: rest ignored") << int(LineKind::OemOn);
    QTest::newRow("win") << QByteArray("|WIN:") << int(LineKind::OemOff);
    QTest::newRow("lower-case dos is a field line") << QByteArray("|dos:") << int(LineKind::Field);
    QTest::newRow("field") << QByteArray("|1:a:b") << int(LineKind::Field);
    QTest::newRow("blank") << QByteArray(" ") << int(LineKind::Field);
}

void DataFileTest::lineKinds() {
    QFETCH(QByteArray, line);
    QTEST(int(classifyLine(line.toStdString())), "kind");
}

// Each expected list is what repeated readLine calls return until atEnd. A final line feed yields
// one more empty line, and an empty file yields one empty line. CR bytes are dropped wherever they
// stand, and byte 0x1A ends the file after the line it interrupts.
void DataFileTest::readLines_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QByteArray>>("lines");
    const QByteArray longLine(10000, 'x');
    QTest::newRow("ends with line feed") << QByteArray("a\nb\nc\n") << QList<QByteArray>({"a", "b", "c", ""});
    QTest::newRow("no final line feed") << QByteArray("a\nb\nc") << QList<QByteArray>({"a", "b", "c"});
    QTest::newRow("empty file") << QByteArray() << QList<QByteArray>({""});
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QList<QByteArray>({"a", "b", ""});
    QTest::newRow("stray cr") << QByteArray("a\rb\n") << QList<QByteArray>({"ab", ""});
    QTest::newRow("ctrl-z ends the file") << QByteArray("a\nb\x1a"
                                                        "c\nd\n")
                                          << QList<QByteArray>({"a", "b"});
    QTest::newRow("ctrl-z after line feed") << QByteArray("a\n\x1a"
                                                          "b")
                                            << QList<QByteArray>({"a", ""});
    // Lines of 10000 bytes must come back whole, not split into pieces.
    QTest::newRow("lines longer than a block")
        << QByteArray(longLine + "\n" + longLine) << QList<QByteArray>({longLine, longLine});
}

void DataFileTest::readLines() {
    QFETCH(QByteArray, file);
    TestFiles files;
    DataReader reader(files.write(u"d.txt"_s, file));
    QList<QByteArray> lines;
    while (!reader.atEnd()) lines << bytes(reader.readLine());
    QTEST(lines, "lines");
}

// ASCII passes through oemToAnsi unchanged. setOem switches conversion for the readLine calls that
// follow it, so the same byte is read raw, then converted, then raw again.
void DataFileTest::oemConversion() {
    // А, п, р, я, Ё, ё, №
    QCOMPARE(bytes(oemToAnsi("\x80\xAF\xE0\xEF\xF0\xF1\xFC")), QByteArray("\xC0\xEF\xF0\xFF\xA8\xB8\xB9"));
    QCOMPARE(bytes(oemToAnsi("|1:a:b")), QByteArray("|1:a:b"));

    TestFiles files;
    DataReader reader(files.write(u"d.txt"_s, "\x80\n\x80\n\x80"));
    QCOMPARE(bytes(reader.readLine()), QByteArray("\x80"));
    reader.setOem(true);
    QCOMPARE(bytes(reader.readLine()), QByteArray("\xC0"));
    reader.setOem(false);
    QCOMPARE(bytes(reader.readLine()), QByteArray("\x80"));
}

// A missing file and a folder must both fail to open.
void DataFileTest::unreadableDataFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << u"missing.txt"_s;
    QTest::newRow("folder") << u"folder"_s;
}

void DataFileTest::unreadableDataFile() {
    QFETCH(QString, name);
    TestFiles files;
    // The folder is made in every row, so 'folder' always names a directory, while 'missing.txt'
    // never exists.
    files.makeFolder(u"folder"_s);
    try {
        // The constructor must throw; reaching QFAIL means the file was opened.
        DataReader reader(files.path(name));
        QFAIL("opened");
    } catch (const Varnex_Error& e) {
        // messageText decodes the engine's byte message so it can be compared with Russian text.
        QCOMPARE(messageText(e), u"Не открыт файл данных"_s);
    }
}

// Entry point for this suite; returns QTest::qExec's result, which is nonzero when any test fails.
int runDataFileTests(int argc, char** argv) {
    DataFileTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_data_file.moc"
