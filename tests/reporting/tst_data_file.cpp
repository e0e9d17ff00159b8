// The data file Report reads: one row per line whatever the values hold, and
// a file that replaces the last one whole, without writing through a link.

#include "reporting/DataFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using reporting::DataFile;

namespace {

// An unreadable or missing file gives an empty array, so a comparison against expected bytes fails
// there rather than on the open.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Checks DataFile three ways: the bytes it builds in memory, save() replacing a target path, and
// the streamed begin()/commit() path, whose output must equal the in-memory bytes for the same
// calls.
class DataFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every break becomes exactly one blank: CR LF counts as a single break, so "Intel\r\nP4"
    // gives one blank, while "a\n\nb" holds two breaks and so gives two blanks between a and b.
    void storedLineBreaksDoNotCutTheRow_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << "Celeron" << QByteArray("Celeron");
        QTest::newRow("LF") << "Intel\nP4" << QByteArray("Intel P4");
        QTest::newRow("CR LF") << "Intel\r\nP4" << QByteArray("Intel P4");
        QTest::newRow("CR") << "Intel\rP4" << QByteArray("Intel P4");
        QTest::newRow("two") << "a\n\nb" << QByteArray("a  b");
    }

    // The same value goes through both header() and field(), so both paths are held to the rule.
    // Fields of one line run together, each with its own "|1:" prefix, until endLine() adds CR LF.
    void storedLineBreaksDoNotCutTheRow() {
        QFETCH(QString, model);
        QFETCH(QByteArray, written);
        DataFile file;
        file.header(u"tema", model);
        file.beginLine(1);
        file.field(u"MODEL", model);
        file.field(u"FRC", u"1200");
        file.endLine();
        // The header line and the row line, each whole.
        QCOMPARE(file.bytes(), "|0:tema:" + written + "\r\n|1:MODEL:" + written + "|1:FRC:1200\r\n");
    }

    // A symbolic link stands at the target path and points at another file. save() must put a
    // regular file in the link's place rather than write through it, so the other file keeps "keep
    // me".
    void replacesTheFileWithoutFollowingALink() {
        QTemporaryDir dir;
        const QString path = dir.filePath("temp.txt");
        const QString elsewhere = dir.filePath("elsewhere.txt");
        QFile other(elsewhere);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("keep me");
        other.close();
        QVERIFY(QFile::link(elsewhere, path));

        DataFile file;
        file.header(u"tema", u"Процессоры");
        QString error;
        QVERIFY2(file.save(path, &error), qPrintable(error));
        QCOMPARE(readAll(elsewhere), QByteArray("keep me"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(readAll(path), file.bytes());

        // Saved again: the new contents whole, and no file left beside it.
        DataFile second;
        second.header(u"tema", u"Память");
        QVERIFY(second.save(path, &error));
        QCOMPARE(readAll(path), second.bytes());
        // The folder should hold only elsewhere.txt and temp.txt. QDir::Hidden also counts
        // dot-files, so a leftover temporary file beside the target would be seen even if it were
        // hidden.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // A target under a folder that does not exist makes both save() and begin() fail, and the
    // error names the file.
    void aFolderThatIsMissingIsTold() {
        QTemporaryDir dir;
        DataFile file;
        QString error;
        QVERIFY(!file.save(dir.filePath("missing/temp.txt"), &error));
        QVERIFY2(error.contains("temp.txt"), qPrintable(error));
        QVERIFY(!file.begin(dir.filePath("missing/temp.txt"), &error));
        QVERIFY2(error.contains("temp.txt"), qPrintable(error));
    }

    // A file written as it goes holds the bytes the same lines make in
    // memory, however many they are; until it is committed the last file
    // stays, and one never committed leaves nothing behind.
    void writtenAsItGoes_data() {
        // Zero rows leaves only the header, the empty line and the comment. The 20000-row case
        // makes the streamed output far larger than one buffer's worth.
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("many times what is kept in memory") << 20000;
    }
    void writtenAsItGoes() {
        QFETCH(int, rows);
        QTemporaryDir dir;
        const QString path = dir.filePath("temp.txt");
        QFile last(path);
        QVERIFY(last.open(QIODevice::WriteOnly));
        last.write("last");
        last.close();
        // The same calls fill every DataFile below. The MODEL value ends in "\n", so each row also
        // checks that a break turns into a blank when streamed.
        const auto write = [rows](DataFile& file) {
            file.header(u"tema", u"Процессоры");
            file.emptyLine();
            for (int i = 0; i < rows; ++i) {
                file.beginLine(1);
                file.field(u"MODEL", QString("Модель №%1\n").arg(i));
                file.field(u"FRC", QString::number(i));
                file.endLine();
            }
            file.comment(u"Конец");
        };
        DataFile kept;
        write(kept);

        DataFile streamed;
        QString error;
        QVERIFY2(streamed.begin(path, &error), qPrintable(error));
        write(streamed);
        // Before commit() the target still holds "last", so the streamed bytes have not yet
        // reached it.
        QCOMPARE(readAll(path), QByteArray("last"));
        QVERIFY2(streamed.commit(&error), qPrintable(error));
        QCOMPARE(readAll(path), kept.bytes());
        // After commit() only temp.txt remains, so whatever file held the streamed bytes is no
        // longer there beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"temp.txt"});

        {
            // Begun but never committed: when the object is destroyed at the end of this scope,
            // its partial output must vanish, and both the committed file and the folder listing
            // must stay as they were.
            DataFile abandoned;
            QVERIFY(abandoned.begin(path, &error));
            write(abandoned);
        }
        QCOMPARE(readAll(path), kept.bytes());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"temp.txt"});
    }
};

// Builds main() on QCoreApplication, so these tests need no GUI.
QTEST_GUILESS_MAIN(DataFileTest)
#include "tst_data_file.moc"
