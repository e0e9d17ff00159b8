// "Печать этикеток": which rows are labelled, the QR codes as a reader sees
// them, the sheet's setting, and the data file and pictures of a sheet.

#include "PrintFixture.h"

#include "catalogue/ComponentList.h"
#include "catalogue/Kinds.h"
#include "reporting/Labels.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace printing::testing;
using namespace Qt::StringLiterals;

namespace {

// Four processors; listed by number (the first order) they come in this
// order, and the third has a Cyrillic number.
const QStringList fourProcessors = {
    "insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS, ID_PC) values (1, 'A-1', 'Pentium III', 800, 1, 0)",
    "insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS, ID_PC) values (2, 'B-2', 'Athlon', 1200, 1, 0)",
    "insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS, ID_PC) values (3, 'ЦП-3', 'Celeron', 566, 1, 0)",
    "insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS, ID_PC) values (4, 'D-4', 'Duron', 700, 1, 0)",
};

// What zbarimg reads in a picture, one text a line; empty without zbarimg.
QStringList decoded(const QString& picture) {
    // --raw prints only the decoded text without the symbology prefix, and -q silences the
    // summary. Waiting is capped at 60 seconds; a timeout returns a one-item list naming the
    // problem, so the comparison fails with that text instead of hanging.
    QProcess zbar;
    zbar.start(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, picture});
    if (!zbar.waitForFinished(60000)) return {u"zbarimg did not finish"_s};
    return QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// qFatal aborts the whole run, because a picture that was not saved cannot be decoded and every
// later check on it would mean nothing.
QString savedPicture(const QImage& image, const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    if (!image.save(path, "PNG")) qFatal("cannot save a picture");
    return path;
}

QStringList labelNumbers(const QList<app::Label>& labels) {
    QStringList numbers;
    for (const app::Label& l : labels) numbers << l.number;
    return numbers;
}

} // namespace

class LabelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codesReadBack_data();
    void codesReadBack();
    void picturePrintsAtItsSize();
    void chosenRows_data();
    void chosenRows();
    void sheetSetting_data();
    void sheetSetting();
    void dataFileAndPictures();
    void nothingToLabel();
};

// Latin, Cyrillic (several bytes a character in UTF-8), digits only, and a phrase repeated three
// times so that the code needs many more modules.
void LabelsTest::codesReadBack_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("latin") << "CPU-0001";
    QTest::newRow("cyrillic") << "ПК-017/Ж";
    QTest::newRow("digits") << "4600001";
    QTest::newRow("long") << QString(u"Инвентарный номер 123456789 "_s).repeated(3);
}

// qrCode gives one pixel per module. The loop walks index i along all four edges at once and
// requires white (gray 255) on each.
void LabelsTest::codesReadBack() {
    QFETCH(QString, text);
    const QImage modules = reporting::qrCode(text);
    QVERIFY(!modules.isNull());
    // Square, with the quiet zone white all round.
    QCOMPARE(modules.width(), modules.height());
    for (int i = 0; i < modules.width(); ++i)
        for (const QPoint p :
             {QPoint(i, 0), QPoint(0, i), QPoint(i, modules.height() - 1), QPoint(modules.width() - 1, i)})
            QCOMPARE(qGray(modules.pixel(p)), 255);
    // Without zbarimg, only the reading-back is skipped; the size and quiet-zone checks above have
    // already run.
    if (QStandardPaths::findExecutable(u"zbarimg"_s).isEmpty()) QSKIP("zbarimg (zbar-tools) is not installed");
    QTemporaryDir dir;
    // 1134 twips is 1134/1440 of an inch, about two centimetres, the side the picture is asked
    // for.
    QCOMPARE(decoded(savedPicture(reporting::qrPicture(text, 1134), dir, u"code.png"_s)), QStringList{text});
}

void LabelsTest::picturePrintsAtItsSize() {
    // Empty text yields a null image, not a code.
    QVERIFY(reporting::qrCode(QString()).isNull());
    const QImage picture = reporting::qrPicture(u"A-1"_s, 1440);
    // A whole multiple of the module count, so every module covers the same number of pixels.
    QCOMPARE(picture.width() % reporting::qrCode(u"A-1"_s).width(), 0);
    // 1440 twips are an inch.
    QCOMPARE(qRound(picture.width() / (picture.dotsPerMeterX() * 0.0254)), 1);
    QCOMPARE(picture.dotsPerMeterX(), picture.dotsPerMeterY());
}

// Indexes refer to rows sorted by number: A-1, B-2, D-4, ЦП-3, with the Cyrillic number last. No
// selection or a single selected row labels every row. Two or more label only those rows, once
// each, in shown order: {3, 0} gives A-1 then ЦП-3, and {1, 2, 1} gives B-2, D-4. An index past
// the end, such as 9, is dropped.
void LabelsTest::chosenRows_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("numbers");
    const QStringList all{"A-1", "B-2", "D-4", "ЦП-3"};
    QTest::newRow("none: every row") << QList<int>{} << all;
    QTest::newRow("one: every row") << QList<int>{2} << all;
    QTest::newRow("two, in the order shown") << QList<int>{3, 0} << QStringList{"A-1", "ЦП-3"};
    QTest::newRow("twice the same") << QList<int>{1, 2, 1} << QStringList{"B-2", "D-4"};
    QTest::newRow("one no longer there") << QList<int>{0, 9} << QStringList{"A-1"};
}

// Order 0 after open() sorts the list by number, which is the order the expected numbers are
// written in.
void LabelsTest::chosenRows() {
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, numbers);
    PrintFixture f;
    f.exec(fourProcessors);
    catalogue::ComponentList list(f.services, *catalogue::findKind(1));
    list.open(0, false);
    list.setSortOrder(0);
    QVERIFY(list.hasLabels());
    const QList<app::Label> labels = list.labels(selected);
    QCOMPARE(labelNumbers(labels), numbers);
    // The model comes with its number.
    for (const app::Label& l : labels)
        for (int i = 0; i < list.rows().fetchedCount(); ++i)
            if (list.rows().value(i, u"IDBG").toString() == l.number)
                QCOMPARE(l.model, list.rows().value(i, u"MODEL").toString());
}

// A missing [Labels] section falls back to 3 columns and 8 rows, and so does any value out of
// range: 9 columns is refused, and so are 0 rows. A word is refused and falls back as well, but "
// 10 " with blanks around it is read as 10. The values 8 and 20 are accepted.
void LabelsTest::sheetSetting_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("no section") << QByteArray("[Database]\r\nPath=x\r\n") << 3 << 8;
    QTest::newRow("both") << QByteArray("[Labels]\r\nColumns=2\r\nRows=5\r\n") << 2 << 5;
    QTest::newRow("out of range") << QByteArray("[Labels]\r\nColumns=9\r\nRows=0\r\n") << 3 << 8;
    QTest::newRow("no number") << QByteArray("[Labels]\r\nColumns=три\r\nRows= 10 \r\n") << 3 << 10;
    QTest::newRow("the limits") << QByteArray("[Labels]\r\nColumns=8\r\nRows=20\r\n") << 8 << 20;
}

// The checks after the counts must hold for every accepted sheet, not just the default one.
void LabelsTest::sheetSetting() {
    QFETCH(QByteArray, ini);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QTemporaryDir dir;
    writeFile(dir.filePath(u"pc.INI"_s), ini);
    const reporting::LabelSheet sheet = reporting::readLabelSheet(dir.filePath(u"pc.INI"_s));
    QCOMPARE(sheet.columns, columns);
    QCOMPARE(sheet.rows, rows);
    // The rows fill the page and leave the foot its room.
    QVERIFY(sheet.rowHeight() * rows + reporting::LabelSheet::footRoom <= reporting::LabelSheet::pageHeight);
    // The code side is positive, narrower than half a label and shorter than a row, so the text
    // has room beside it.
    QVERIFY(sheet.codeSide() > 0 && sheet.codeSide() < sheet.labelWidth() / 2 && sheet.codeSide() < sheet.rowHeight());
}

// Rows 0, 2 and 3 in number order are A-1, D-4 and ЦП-3. They share one data line with fields
// numbered 1 to 3 by position, and each field points to a picture path relative to the Report
// folder.
void LabelsTest::dataFileAndPictures() {
    PrintFixture f;
    f.exec(fourProcessors);
    f.folder.addProgram(u"Report.exe"_s);
    f.folder.addTemplate(u"labels.rtf"_s);
    // A picture of an earlier sheet must not be taken for one of this.
    QDir().mkpath(f.folder.report() + u"labels"_s);
    writeFile(f.folder.report() + u"labels/0009.png"_s, "old");
    // Braces and a pipe in the model reach the data file exactly as stored, as the m1 field shows.
    f.exec(u"update SPCPU set MODEL = 'Pentium {III} | 1' where ID = 1"_s);
    catalogue::ComponentList list(f.services, *catalogue::findKind(1));
    list.open(0, false);
    list.setSortOrder(0);

    list.printLabels(u"Процессоры"_s, {0, 2, 3});

    QCOMPARE(f.dialogs.messages, QList<Message>{});
    QCOMPARE(f.launcher.calls(), QList<platform::RecordingLauncher::Call>{f.start(u"labels.rtf"_s)});
    // The notes of a label sheet are the session's date text, and the title is "Этикетки".
    const QStringList header =
        listHeader(u"Этикетки: Процессоры"_s, u"5 Марта 2004г."_s, u"Этикетки"_s, u"Процессоры"_s);
    // 3 columns of 8 rows: (16838 - 60) / 8 twips a row.
    QCOMPARE(
        db::fromCp1251(f.folder.data()),
        db::fromCp1251(dataBytes(
            header + QStringList{"|3:rowh:2097"
                                 "|3:c1:Инв. №|3:n1:A-1|3:m1:Pentium {III} | 1|3:f1:ЗАО Торвес|3:q1:labels/0001.png"
                                 "|3:c2:Инв. №|3:n2:D-4|3:m2:Duron|3:f2:ЗАО Торвес|3:q2:labels/0002.png"
                                 "|3:c3:Инв. №|3:n3:ЦП-3|3:m3:Celeron|3:f3:ЗАО Торвес|3:q3:labels/0003.png"})));
    // The pictures are numbered from 0001 by position on the sheet.
    QCOMPARE(QDir(f.folder.report() + u"labels"_s).entryList(QDir::Files),
             (QStringList{"0001.png", "0002.png", "0003.png"}));
    if (QStandardPaths::findExecutable(u"zbarimg"_s).isEmpty()) QSKIP("zbarimg (zbar-tools) is not installed");
    // The third picture decodes back to the Cyrillic number, so the text is kept whole from the
    // database to the code.
    QCOMPARE(decoded(f.folder.report() + u"labels/0003.png"_s), QStringList{u"ЦП-3"_s});
}

// With an empty table and no selection the user is told there is nothing to print, the generator
// is not started, and no data file is written.
void LabelsTest::nothingToLabel() {
    PrintFixture f;
    f.folder.addProgram(u"Report.exe"_s);
    f.folder.addTemplate(u"labels.rtf"_s);
    catalogue::ComponentList list(f.services, *catalogue::findKind(1));
    list.open(0, false);

    list.printLabels(u"Процессоры"_s, {});

    QCOMPARE(f.dialogs.messages,
             QList<Message>{Message(app::mkInformation, u"Внимание!"_s, u"Нет данных для вывода на печать"_s)});
    QCOMPARE(f.launcher.calls().size(), 0);
    QVERIFY(!QFile::exists(f.folder.dataFile()));
}

QTEST_GUILESS_MAIN(LabelsTest)
#include "tst_labels.moc"
