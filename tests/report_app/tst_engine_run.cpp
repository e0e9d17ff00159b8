/*
 * Runs the real report engine through engineRun on files in a temporary folder. It covers decoding
 * engine text from Windows-1251 or UTF-8, merging a data file into a template, the message and
 * line counter left by each kind of failure, and fonts a template asks for. initTestCase makes the
 * folder and a subfolder with a Cyrillic name, which merges uses to check that non-ASCII paths
 * reach the file system.
 */
#include "EngineRun.h"
#include "Fixture.h"

#include "platform/Fonts.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class EngineRunTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void merges();
    void failures_data();
    void failures();
    void fontsForThisProcess();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Lives as long as the test object, so every slot writes into the same folder, which is
    // removed with it.
    QTemporaryDir m_dir;
};

void EngineRunTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(u"отчёты и данные"_s));
}

void EngineRunTest::texts_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("abc") << u"abc"_s;
    // Covers № and Ё/ё, which lie outside the main Cyrillic letter block of the encoding.
    QTest::newRow("windows-1251") << QByteArray("\xcd\xe5 \xee\xf2\xea\xf0\xfb\xf2 \xb9 \xa8\xb8")
                                  << u"Не открыт № Ёё"_s;
    QTest::newRow("utf-8") << u"Не открыт файл"_s.toUtf8() << u"Не открыт файл"_s;
    QTest::newRow("line break") << QByteArray("\xce\xf2\xf7\xc5\xd2.\n\xc2\xce\xc7") << u"ОтчЕТ.\nВОЗ"_s;
}

void EngineRunTest::texts() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(reportapp::engineText(bytes), text);
}

void EngineRunTest::merges() {
    // Names outside ASCII must reach the file system intact.
    const QString folder = path(u"отчёты и данные/"_s);
    // Data lines are |level:name:value; #x# prints 1, and the #D1#…#D1# block is written once per
    // level-1 line, so the two y values give A1BK2MK3ME.
    testing::writeFile(folder + u"test1dat.txt"_s, "|0:x:1\n|1:y:2\n|1:y:3\n");
    testing::writeFile(folder + u"test1pic.txt"_s, "A#x#B#D1#K#y#M#D1#E");
    int line = -1;
    QList<int> seen;
    const auto failure = reportapp::engineRun({})(folder + u"test1dat.txt"_s, folder + u"test1pic.txt"_s,
                                                  folder + u"test1rep.txt"_s, line, [&](int n) {
                                                      seen.append(n);
                                                      return 0;
                                                  });
    QCOMPARE(failure, std::optional<QString>());
    QCOMPARE(testing::readFile(folder + u"test1rep.txt"_s), QByteArray("A1BK2MK3ME"));
    // Three data lines end with the counter at 4, and progress was asked at 1 to 4, one call past
    // the last line.
    QCOMPARE(line, 4);
    QCOMPARE(seen, (QList<int>{1, 2, 3, 4}));
}

void EngineRunTest::failures_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("templateText");
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line");
    // The reported line is 3, the x9 line, so the '# note' line counts.
    QTest::newRow("level too high") << QByteArray("|0:x:1\n# note\nx9\n") << QByteArray("{\\rtf1 #x#}") << 0
                                    << u"Ошибка в структуре файла шаблона и/или данных"_s << 3;
    QTest::newRow("cancelled") << QByteArray("|0:x:1\n|0:x:2\n") << QByteArray("#x#") << 2
                               << u"Создание отчета прервано"_s << 2;
    QTest::newRow("no template") << QByteArray("|0:x:1\n") << QByteArray() << 0 << u"Не открыт файл шаблона"_s << 0;
    // The data file's Windows-1251 name of the picture reaches the message intact.
    QTest::newRow("missing picture") << QByteArray("|0:x:1\n|1:q:codes/\xed\xe5\xf2.png\n")
                                     << QByteArray("{\\rtf1 #x##D1##PNG=q##D1#}") << 0
                                     << u"Не найден файл рисунка: codes/нет.png"_s << 2;
}

void EngineRunTest::failures() {
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, templateText);
    QFETCH(int, cancelAt);
    QFETCH(QString, message);
    QFETCH(int, line);
    // Blanks in the tag become dashes, giving each row its own file names.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    const QString dataFile = path(tag + u"-dat.txt"_s);
    const QString templateFile = path(tag + u"-pic.rtf"_s);
    testing::writeFile(dataFile, data);
    // An empty template means no file is written, which the "no template" row relies on.
    if (!templateText.isEmpty()) testing::writeFile(templateFile, templateText);
    // Starts at -1 so the check shows the engine set the counter.
    int counter = -1;
    const auto failure = reportapp::engineRun({})(dataFile, templateFile, path(tag + u"-rep.rtf"_s), counter,
                                                  [&](int n) { return n == cancelAt ? 9 : 0; });
    QCOMPARE(failure, std::optional<QString>(message));
    QCOMPARE(counter, line);
}

void EngineRunTest::fontsForThisProcess() {
    const QString font = u"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"_s;
    // The test depends on this system font path and is skipped where the file is missing.
    if (!QFile::exists(font)) QSKIP("DejaVu fonts are not installed");
    testing::writeFile(path(u"font-dat.txt"_s), "|0:x:1\n");
    testing::writeFile(path(u"font-pic.txt"_s), "#FONT=" + font.toUtf8() + "#[#x#]");
    QStringList requested;
    bool registered = false;
    int line = 0;
    // The hook passed to engineRun receives the #FONT= file; here it records the path and
    // registers the font for this process.
    const auto failure = reportapp::engineRun([&](const QString& file) {
        requested.append(file);
        registered = platform::registerProcessFont(file);
    })(path(u"font-dat.txt"_s), path(u"font-pic.txt"_s), path(u"font-rep.txt"_s), line, {});
    QCOMPARE(failure, std::optional<QString>());
    QCOMPARE(requested, QStringList{font});
    QVERIFY(registered);
}

// Entry point for the shared main; returns qExec's result.
int runEngineRunTest(int argc, char** argv) {
    EngineRunTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_engine_run.moc"
