/*
 * Checks how the report engine handles PNG pictures: readPng turns a file's pixel size and
 * resolution into twips and refuses cut or damaged files, prepareTemplate marks #PNG=name# fields,
 * and BuildReport puts each named file into an RTF picture group. The helpers build PNGs in
 * memory, strip chunks from them, run one report in a TestFiles folder and pull the picture groups
 * back out of the RTF. Each test then compares the decoded bytes and control words with the source
 * files. A run that fails on a picture must leave no report file at all.
 */
#include "Engine.h"
#include "Picture.h"
#include "TemplateFormat.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QtEndian>
#include <QImage>
#include <QTest>

using namespace report;
using namespace Qt::StringLiterals;

namespace {

// A small two-colour PNG as the labels write them, at the given resolution.
QByteArray png(int size, int dotsPerMeter) {
    // Black and white 3-by-3 squares alternate, and a pixel is black when x/3 + y/3 is odd: pixel
    // (3,0) is black and (3,3) is white.
    QImage image(size, size, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x / 3 + y / 3) % 2) image.setPixel(x, y, qRgb(0, 0, 0));
    // The density set here is what readsSizeAndResolution expects readPng to turn into twips.
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // qFatal ends the whole test process, because every test depends on these bytes.
    if (!image.save(&buffer, "PNG")) qFatal("cannot make a PNG");
    return bytes;
}

// The same file without its chunks of the given type.
QByteArray withoutChunk(const QByteArray& file, const QByteArray& type) {
    // The first 8 bytes are the PNG signature and are always kept.
    QByteArray out = file.left(8);
    // Each chunk is a 4-byte big-endian length, a 4-byte type, its data and a 4-byte CRC, so it
    // spans 12 + length bytes. An IEND chunk of length 0 takes exactly 12. The loop stops once
    // fewer than 12 bytes remain.
    for (qsizetype at = 8; at + 12 <= file.size();) {
        const qsizetype length = qFromBigEndian<quint32>(file.constData() + at);
        if (file.mid(at + 4, 4) != type) out += file.mid(at, 12 + length);
        at += 12 + length;
    }
    return out;
}

// What one BuildReport run leaves behind: the report's bytes, whether the file still exists, and
// the message of a Varnex_Error, which stays empty on success.
struct Outcome {
    QByteArray report;
    bool reportExists = false;
    QString error;
};

// Writes the data and template into the test folder and builds rep.rtf beside them; the line count
// is not checked here. The existence check tells a missing report apart from an empty one.
Outcome run(TestFiles& files, const QByteArray& templ, const QByteArray& data) {
    Outcome o;
    int line = 0;
    try {
        BuildReport(files.write(u"dat.txt"_s, data), files.write(u"pic.rtf"_s, templ), files.path(u"rep.rtf"_s), line,
                    {});
    } catch (const Varnex_Error& e) {
        o.error = messageText(e);
    }
    o.reportExists = QFile::exists(QString::fromStdString(files.path(u"rep.rtf"_s)));
    o.report = files.read(u"rep.rtf"_s);
    return o;
}

// Every picture group of an RTF text: its control words and its data decoded
// from the hex digits (line breaks among them are allowed).
struct Pict {
    QByteArray words;
    QByteArray data;
};
// Each group is taken to run from "{\pict" to the first closing brace, so this relies on picture
// groups holding no nested braces. The control words end at the first CR, LF or blank. Everything
// after them, with those bytes removed, is read as hex.
QList<Pict> pictures(const QByteArray& rtf) {
    QList<Pict> found;
    for (qsizetype at = rtf.indexOf("{\\pict"); at >= 0; at = rtf.indexOf("{\\pict", at + 1)) {
        const qsizetype end = rtf.indexOf('}', at);
        const QByteArray group = rtf.mid(at + 1, end - at - 1);
        qsizetype wordsEnd = 0;
        while (wordsEnd < group.size() && group[wordsEnd] != '\r' && group[wordsEnd] != '\n' && group[wordsEnd] != ' ')
            ++wordsEnd;
        QByteArray hex = group.mid(wordsEnd);
        hex.replace("\r", "").replace("\n", "").replace(" ", "");
        found.append({group.left(wordsEnd), QByteArray::fromHex(hex)});
    }
    return found;
}

// No header text and one level-1 section per data line, each copy holding picture field q and text
// field t inside brackets.
const QByteArray rtfLabels = "{\\rtf1 {#D1#}{}[#PNG=q#|#t#]{#D1#}{}}";

} // namespace

class PictureTest : public QObject {
    Q_OBJECT
private slots:
    void readsSizeAndResolution_data();
    void readsSizeAndResolution();
    void refusesEveryCutAndDamage();
    void templateMarksPictureFields();
    void insertsPictures_data();
    void insertsPictures();
    void plainReportKeepsTheName();
    void missingOrBadPictureLeavesNoReport_data();
    void missingOrBadPictureLeavesNoReport();
};

void PictureTest::readsSizeAndResolution_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<uint>("pixels");
    QTest::addColumn<uint>("twips");
    // 11811 dots per metre are 300 per inch: 300 pixels are an inch.
    QTest::newRow("300 dpi") << png(300, 11811) << 300u << 1440u;
    // 48 pixels at 3780 dots per metre, which is 96 per inch, make half an inch: 720 twips.
    QTest::newRow("96 dpi") << png(48, 3780) << 48u << 720u;
    // With the pHYs chunk removed, the density passed to png() no longer counts and 96 dpi is
    // assumed, so 48 pixels again give 720 twips.
    QTest::newRow("no resolution: 96 dpi") << withoutChunk(png(48, 11811), "pHYs") << 48u << 720u;
    // One dot per metre is treated like no resolution at all: 96 pixels at 96 dpi make an inch,
    // 1440 twips.
    QTest::newRow("a resolution of nothing: 96 dpi") << png(96, 1) << 96u << 1440u;
}

void PictureTest::readsSizeAndResolution() {
    QFETCH(QByteArray, file);
    QFETCH(uint, pixels);
    QFETCH(uint, twips);
    const std::optional<PngInfo> info = readPng(file.toStdString());
    QVERIFY(info);
    QCOMPARE(info->width, pixels);
    QCOMPARE(info->height, pixels);
    QCOMPARE(info->widthTwips, twips);
    QCOMPARE(info->heightTwips, twips);
}

void PictureTest::refusesEveryCutAndDamage() {
    const QByteArray file = png(29, 11811);
    // Every strict prefix of the file must be refused, down to the empty one.
    for (qsizetype n = 0; n < file.size(); ++n)
        QVERIFY2(!readPng(file.left(n).toStdString()), qPrintable(u"cut at %1"_s.arg(n)));
    // Flipping bit 0x10 of any single byte must also be refused, whether it lies in the signature,
    // a length, a type, the data or a CRC.
    for (qsizetype i = 0; i < file.size(); ++i) {
        QByteArray damaged = file;
        damaged[i] = char(damaged[i] ^ 0x10);
        QVERIFY2(!readPng(damaged.toStdString()), qPrintable(u"byte %1 changed"_s.arg(i)));
    }
    // A file that is well formed but lacks its image data or its end chunk is refused too.
    QVERIFY(!readPng(withoutChunk(file, "IDAT").toStdString()));
    QVERIFY(!readPng(withoutChunk(file, "IEND").toStdString()));
    // Bytes after the end chunk are ignored rather than refused.
    QVERIFY(readPng(QByteArray(file + "trailing bytes").toStdString()));
}

void PictureTest::templateMarksPictureFields() {
    // A #PNG=name# marker becomes an ordinary \v-delimited slot, and its slot text is also listed
    // in pictures, in template order. #plain# stays a plain field, and #PNG=# gives an empty slot
    // that is not listed.
    const PreparedTemplate t = prepareTemplate("{\\rtf1 #PNG=q# #PNG=D1# #PNG=DATE# #plain# #PNG=#}");
    QCOMPARE(t.pictures, (std::vector<std::string>{"\vq\v", "\vD1\v", "\vDATE\v"}));
    // Picture fields are fields, whatever their name would be elsewhere.
    QCOMPARE(QByteArray::fromStdString(t.text), QByteArray("{\\rtf1 \vq\v \vD1\v \vDATE\v \vplain\v \v\v}"));
}

void PictureTest::insertsPictures_data() {
    QTest::addColumn<QByteArray>("templ");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<QByteArray>>("files"); // decoded pictures in the report, in order
    QTest::addColumn<QByteArray>("text");         // the report without its picture groups

    // These are the same two files that insertsPictures writes, so the expected bytes match them
    // exactly.
    const QByteArray a = png(29, 11811);
    const QByteArray b = png(41, 3780);
    // Each level-1 line makes one copy, and its q value names a file, also inside a sub-folder.
    // The picture group takes the slot's place before the '|'.
    QTest::newRow("one per copy") << rtfLabels << QByteArray("|1:q:a.png|1:t:A\n|1:q:codes/b.png|1:t:B\n")
                                  << QList<QByteArray>{a, b} << QByteArray("{\\rtf1 {}[|A]{}[|B]{}}");
    // An empty q value inserts nothing and raises no error; the slot is simply stripped.
    QTest::newRow("empty value: no picture") << rtfLabels << QByteArray("|1:t:A\n|1:q:|1:t:B\n") << QList<QByteArray>{}
                                             << QByteArray("{\\rtf1 {}[|A]{}[|B]{}}");
    // A level-0 line fills the header picture ahead of the first section marker, and the level-1
    // line fills the lone text field t.
    QTest::newRow("in the header") << QByteArray("{\\rtf1 #PNG=logo#{#D1#}{}#t#{#D1#}{}}")
                                   << QByteArray("|0:logo:codes/b.png\n|1:t:x\n") << QList<QByteArray>{b}
                                   << QByteArray("{\\rtf1 {}x{}}");
    // Once q is a picture field, its plain #q# slot elsewhere gets the picture as well, so a.png
    // appears twice.
    QTest::newRow("same field as text elsewhere")
        << QByteArray("{\\rtf1 {#D1#}{}#PNG=q#,#q#{#D1#}{}}") << QByteArray("|1:q:a.png\n") << QList<QByteArray>{a, a}
        << QByteArray("{\\rtf1 {},{}}");
}

void PictureTest::insertsPictures() {
    QFETCH(QByteArray, templ);
    QFETCH(QByteArray, data);
    QFETCH(QList<QByteArray>, files);
    QFETCH(QByteArray, text);
    // Both pictures are written for every row, whether or not that row's data names them.
    TestFiles f;
    f.write(u"a.png"_s, png(29, 11811));
    f.makeFolder(u"codes"_s);
    f.write(u"codes/b.png"_s, png(41, 3780));
    const Outcome o = run(f, templ, data);
    QCOMPARE(o.error, QString());
    const QList<Pict> found = pictures(o.report);
    QCOMPARE(found.size(), files.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        QCOMPARE(found[i].data, files[i]);
        // The expected control words are rebuilt from readPng of the source file, so the pixel and
        // twip sizes must agree with what readsSizeAndResolution checks.
        const std::optional<PngInfo> info = readPng(files[i].toStdString());
        QCOMPARE(found[i].words,
                 QByteArray("\\pict\\pngblip\\picw" + QByteArray::number(info->width) + "\\pich" +
                            QByteArray::number(info->height) + "\\picwgoal" + QByteArray::number(info->widthTwips) +
                            "\\pichgoal" + QByteArray::number(info->heightTwips)));
    }
    QByteArray rest = o.report;
    // Removes each picture group up to its first closing brace, leaving the surrounding text for
    // comparison.
    for (qsizetype at; (at = rest.indexOf("{\\pict")) >= 0;) rest.remove(at, rest.indexOf('}', at) - at + 1);
    QCOMPARE(rest, text);
}

void PictureTest::plainReportKeepsTheName() {
    TestFiles f;
    // Without an RTF header the template is plain, so the picture field gets the file name as
    // text. The file is never opened, and a missing one raises no error.
    const Outcome o = run(f, "#D1#<#PNG=q#>#D1#", "|1:q:missing.png\n");
    QCOMPARE(o.error, QString());
    QCOMPARE(o.report, QByteArray("<missing.png>"));
}

void PictureTest::missingOrBadPictureLeavesNoReport_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error");
    // Two good copies come first, so the failure happens after output has begun.
    const QByteArray good = "|1:q:a.png|1:t:A\n|1:q:a.png|1:t:B\n";
    QTest::newRow("missing") << good + "|1:q:codes/none.png\n" << u"Не найден файл рисунка: codes/none.png"_s;
    QTest::newRow("missing folder") << good + "|1:q:none/c.png\n" << u"Не найден файл рисунка: none/c.png"_s;
    // The folder exists but cannot be read as a file, which gives a different message from a
    // missing name.
    QTest::newRow("a folder") << good + "|1:q:codes\n" << u"Не удалось прочитать файл рисунка: codes"_s;
    QTest::newRow("no PNG") << good + "|1:q:dat.txt\n"
                            << u"Файл рисунка не является рисунком PNG или повреждён: dat.txt"_s;
    // cut.png is a real PNG with its last 20 bytes chopped off, as written by the test method.
    QTest::newRow("cut short") << good + "|1:q:cut.png\n"
                               << u"Файл рисунка не является рисунком PNG или повреждён: cut.png"_s;
    QTest::newRow("cyrillic name") << good + "|1:q:\xea\xee\xe4.png\n" << u"Не найден файл рисунка: код.png"_s;
    // The bad picture comes in a level-0 line, before any section copy.
    QTest::newRow("in the header") << "|0:logo:none.png\n" + good << u"Не найден файл рисунка: none.png"_s;
}

void PictureTest::missingOrBadPictureLeavesNoReport() {
    QFETCH(QByteArray, data);
    QFETCH(QString, error);
    TestFiles f;
    f.write(u"a.png"_s, png(29, 11811));
    f.write(u"cut.png"_s, png(29, 11811).chopped(20));
    f.makeFolder(u"codes"_s);
    // The last report must not survive either: a run that fails leaves none.
    f.write(u"rep.rtf"_s, "an older report");
    // The template has both a header picture, logo, and a section picture, q, so lines of either
    // level can name a file.
    const Outcome o = run(f, "{\\rtf1 #PNG=logo#{#D1#}{}[#PNG=q#|#t#]{#D1#}{}}", data);
    QCOMPARE(o.error, error);
    // Besides the error, the file itself is checked: even the older report written above must be
    // gone.
    QVERIFY(!o.reportExists);
}

// Runs every test of this class and returns QTest's result, non-zero when a test fails.
int runPictureTests(int argc, char** argv) {
    PictureTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_picture.moc"
