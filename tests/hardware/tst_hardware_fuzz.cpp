// read() on damaged and hostile input: every truncation of small files,
// random mutations of every fixture, deep nesting and absurd values. Never
// a crash, a hang or an exception; a description or one line of error; the
// printed lines keep their four fields. HARDWARE_FUZZ_SEED and
// HARDWARE_FUZZ_ROUNDS vary a run.

#include "hardware/Hardware.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <array>

namespace {

// Feeds hardware::read damaged and hostile bytes and checks, through check, what must hold for any
// input: no exception, a description or a non-empty message of one line, item kinds from a fixed
// set in non-decreasing order, lines from hardware::line with four fields, and sizes made of
// digits. The inputs come from three sources: the fixtures in HARDWARE_DATA cut at every length,
// the same fixtures changed by mutate with a seeded generator, and inputs built by hand with deep
// nesting or values of the wrong type or size. CHECK_INPUT turns a broken rule into a failure that
// names the input. The timed tests treat a slow read as a hang. A missing fixture ends the whole
// run through qFatal, not just one row.
QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(HARDWARE_DATA) + u'/' + name);
    if (!f.open(QIODevice::ReadOnly)) qFatal("no fixture %s", qPrintable(name));
    return f.readAll();
}

// What holds for any input. Returns an empty text, or what broke.
QString check(const QByteArray& bytes) {
    // read gets error by pointer so that a failed read can leave its message there. It starts
    // empty, so a failure that sets no message is caught below.
    QString error;
    std::optional<hardware::Description> d;
    // catch (...) also takes exceptions not derived from std::exception, so any throw out of read
    // is reported as a failure instead of ending the test program.
    try {
        d = hardware::read(bytes, &error);
    } catch (...) {
        return "an exception";
    }
    // A failed read passes only with a message of exactly one line. An empty message, or one
    // holding '\n', is reported.
    if (!d) {
        if (error.isEmpty()) return "a failure without a message";
        if (error.contains(u'\n')) return "a message of more than one line: " + error;
        return {};
    }
    // The only item kinds a description may hold. Any other value is reported with its number.
    static const std::array kinds = {1, 2, 4, 5, 6, 7, 8, 9, 10, 14};
    // last starts at 0, below every allowed kind, so items must come in non-decreasing kind. For
    // example, kinds 1, 4, 4 pass and 4 then 2 fails.
    int last = 0;
    for (const hardware::Item& item : d->items) {
        if (std::find(kinds.begin(), kinds.end(), item.kind) == kinds.end())
            return "kind " + QString::number(item.kind);
        if (item.kind < last) return "items out of order";
        last = item.kind;
        // Each printed line must have exactly three tabs, so four fields, and neither kind of line
        // break, whatever control characters the input put into a field.
        const QString line = hardware::line(item);
        if (line.count(u'\t') != 3 || line.contains(u'\n') || line.contains(u'\r')) return "a broken line: " + line;
        // An empty size passes this loop. A size with a sign, a point or an exponent, such as "-1"
        // or "1e9", is reported.
        for (QChar c : item.size)
            if (!c.isDigit()) return "a size that is no number: " + item.size;
    }
    return {};
}

// The do/while(false) makes the macro one statement after an if. QFAIL returns from the calling
// test function, so the first broken input ends that row.
#define CHECK_INPUT(bytes, what)                                                                                       \
    do {                                                                                                               \
        const QString broke = check(bytes);                                                                            \
        if (!broke.isEmpty()) QFAIL(qPrintable(QString(what) + ": " + broke));                                         \
    } while (false)

// An unset or unparsable HARDWARE_FUZZ_SEED falls back to the fixed seed, so two runs without it
// mutate the same way.
quint32 seed() {
    bool ok = false;
    const quint32 s = qEnvironmentVariable("HARDWARE_FUZZ_SEED").toUInt(&ok);
    return ok ? s : 20261213u;
}

// Only a positive integer is taken. Zero, negative or unreadable values keep 2000 rounds.
int rounds() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("HARDWARE_FUZZ_ROUNDS", &ok);
    return ok && n > 0 ? n : 2000;
}

// Pieces that steer a mutation into the readers' paths.
const QList<QByteArray> kTokens = {"}{",
                                   ",",
                                   ",]",
                                   ",}",
                                   "]",
                                   "}",
                                   "[",
                                   "{",
                                   "\"",
                                   "\\",
                                   "\\u0000",
                                   ":",
                                   "null",
                                   "1e308",
                                   "-1",
                                   "\"children\":[",
                                   "\"class\":\"disk\"",
                                   "\"class\":\"processor\"",
                                   "\"units\":\"bytes\"",
                                   "\"size\":",
                                   "\"format\":\"pc-probe\"",
                                   "\"version\":1",
                                   "\"lshw\":",
                                   "\"dmidecode\":\"",
                                   "\"edid\":[{\"data\":\"",
                                   "\nHandle 0x0011, DMI type 17, 40 bytes\nMemory Device\n",
                                   "\tSize: 99999999999999 TB\n",
                                   "\tSize: 4 GB\n",
                                   "\tArray Handle: 0x0011\n",
                                   "\tMax Speed: 99999999999999999999 MHz\n",
                                   "\t\t",
                                   "\r\n",
                                   QByteArray("\0", 1),
                                   "\xFF\xFE",
                                   "\xEF\xBB\xBF"};

// Applies one to four random edits to a copy of b. Each edit draws its position below the size at
// that moment, so later edits work on bytes that earlier ones already changed, and a cut shrinks
// what the later edits can reach.
QByteArray mutate(QByteArray b, QRandomGenerator& r) {
    const int steps = 1 + int(r.bounded(4));
    for (int s = 0; s < steps; ++s) {
        // bounded needs a bound above zero, so an empty array uses position 0 without drawing.
        const qsizetype at = b.isEmpty() ? 0 : qsizetype(r.bounded(quint32(b.size())));
        switch (r.bounded(6)) {
        case 0: // a byte changed
            // On an empty array there is no byte to change, so this step does nothing.
            if (!b.isEmpty()) b[at] = char(r.bounded(256));
            break;
        case 1: // a byte inserted
            b.insert(at, char(r.bounded(256)));
            break;
        case 2: // a piece removed
            // remove stops at the end of the array, so a length that runs past the end takes only
            // the tail. A length of 0 removes nothing.
            b.remove(at, qsizetype(r.bounded(64)));
            break;
        case 3: // a piece repeated
            // mid also stops at the end, so near the end fewer bytes than drawn are copied. The
            // copy is taken before the insert, so the piece appears twice in a row.
            b.insert(at, b.mid(at, qsizetype(r.bounded(256))));
            break;
        case 4: // a token inserted
            b.insert(at, kTokens[qsizetype(r.bounded(quint32(kTokens.size())))]);
            break;
        case 5: // cut off
            // Position 0 empties the array, and any later steps of this call start from nothing.
            b.truncate(at);
            break;
        }
    }
    return b;
}

} // namespace

// Each slot pair is a Qt data-driven test: the _data slot adds one row per input, and the test
// slot runs once per row.
class HardwareFuzzTest : public QObject {
    Q_OBJECT
private slots:
    void everyTruncation_data();
    void everyTruncation();
    void randomMutations_data();
    void randomMutations();
    void deepNesting_data();
    void deepNesting();
    void absurdValues_data();
    void absurdValues();
};

// The test parses every prefix of each file, so its cost grows with the square of the file's
// length.
void HardwareFuzzTest::everyTruncation_data() {
    QTest::addColumn<QString>("file");
    for (const char* name : {"07-missing-commas.lshw.json", "14-placeholders.dmidecode.txt",
                             "16-probe-monitors-only.pc-probe.json", "06-list-form.lshw.json"})
        QTest::newRow(name) << name;
}

void HardwareFuzzTest::everyTruncation() {
    QFETCH(QString, file);
    const QByteArray whole = fixture(file);
    // n goes up to and including the full size, so both the empty input and the whole file are
    // read. A 100-byte file gives 101 reads.
    for (qsizetype n = 0; n <= whole.size(); ++n) CHECK_INPUT(whole.left(n), file + " cut at " + QString::number(n));
    // The end of the file alone, too: a file read from the middle.
    for (qsizetype n = 0; n < whole.size(); n += 7) CHECK_INPUT(whole.mid(n), file + " from " + QString::number(n));
}

void HardwareFuzzTest::randomMutations_data() {
    QTest::addColumn<QString>("file");
    // Every file in the data directory becomes a row, in name order, so a new fixture is fuzzed
    // with no change here.
    const QStringList files = QDir(QStringLiteral(HARDWARE_DATA)).entryList(QDir::Files, QDir::Name);
    for (const QString& f : files) QTest::newRow(qPrintable(f)) << f;
}

void HardwareFuzzTest::randomMutations() {
    QFETCH(QString, file);
    const QByteArray original = fixture(file);
    // The hash of the file name mixed into the seed gives each fixture its own stream. The same
    // environment seed still repeats the whole run, and failure messages print the seed that was
    // actually used.
    const quint32 s = seed() ^ quint32(qHash(file));
    QRandomGenerator r(s);
    // Large files get fewer rounds: each read is a whole parse.
    const int n = original.size() > 40000 ? rounds() / 4 : rounds();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < n; ++i) {
        const QByteArray input = mutate(original, r);
        QElapsedTimer one;
        one.start();
        // File, seed and round are enough to rebuild the failing input by replaying that many
        // calls of mutate.
        CHECK_INPUT(input, QString("%1, seed %2, round %3").arg(file).arg(s).arg(i));
        // A hang shows as one input that takes far longer than a whole file.
        QVERIFY2(one.elapsed() < 2000,
                 qPrintable(QString("%1, seed %2, round %3 took %4 ms").arg(file).arg(s).arg(i).arg(one.elapsed())));
    }
    // The timing is only printed and never fails the test.
    qDebug("%s: %d mutations in %lld ms", qPrintable(file), n, clock.elapsed());
}

void HardwareFuzzTest::deepNesting_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Deep enough that a reader which recurses once per level without a bound would risk running
    // out of stack.
    const int deep = 100000;
    // 100000 lists, each closed.
    QTest::newRow("lists") << QByteArray(deep, '[') + QByteArray(deep, ']');
    // The same lists with no closing brackets at all.
    QTest::newRow("lists, open") << QByteArray(deep, '[');
    // Each level is an object with one key. The innermost value is 1, followed by as many closing
    // braces as there are levels.
    QTest::newRow("objects") << QByteArray("{\"a\":").repeated(deep) + "1" + QByteArray(deep, '}');
    // A tree of lshw nodes as deep as JSON lets it be, and deeper.
    for (int depth : {500, 1023, 1024, 5000}) {
        // Each level is a bus node whose only child opens the next level. For example, at depth
        // 500 there are 500 such nodes between the system node and the disk.
        const QByteArray open = R"({"id":"n","class":"bus","children":[)";
        QTest::addRow("lshw nodes, %d deep", depth)
            << R"({"id":"pc","class":"system","children":[)" + open.repeated(depth) +
                   R"({"id":"disk","class":"disk","product":"X","size":1000000000})" +
                   QByteArray("]}").repeated(depth) + "]}";
    }
    // The same kind of tree, 2000 levels deep with no disk at the bottom, placed under the probe
    // format's lshw key.
    QTest::newRow("pc-probe with deep lshw")
        << R"({"format":"pc-probe","version":1,"lshw":)" +
               QByteArray(R"({"id":"n","class":"bus","children":[)").repeated(2000) + QByteArray("]}").repeated(2000) +
               "}";
    // 100000 empty objects next to each other, with no commas between them.
    QTest::newRow("missing commas, many") << "[" + QByteArray("{}").repeated(deep) + "]";
    // One number followed by 100000 commas.
    QTest::newRow("trailing commas, many") << "[1" + QByteArray(",").repeated(deep) + "]";
}

void HardwareFuzzTest::deepNesting() {
    QFETCH(QByteArray, bytes);
    QElapsedTimer clock;
    clock.start();
    CHECK_INPUT(bytes, "nested input");
    // The limit is ten seconds for the whole input, not the two seconds allowed per mutation,
    // because these inputs run from about 100 kilobytes to half a megabyte.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed()) + " ms"));
}

void HardwareFuzzTest::absurdValues_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Wraps fields into the one child of a system node. fields follow the child's id directly and
    // may end with a children list of their own.
    const auto node = [](const QByteArray& fields) -> QByteArray {
        return R"({"id":"pc","class":"system","children":[{"id":"x",)" + fields + "}]}";
    };
    // The values go in unquoted: numbers too large, too small or negative, strings that only look
    // like numbers, and a boolean, a list, an object and null. Each value makes three rows, so 39
    // rows in all.
    for (const char* size : {"1e308", "-1", "0", "1e-9", "18446744073709551104", "\"nan\"", "\"inf\"", "\"-5\"", "\"\"",
                             "true", "[]", "{}", "null"}) {
        QTest::addRow("disk size %s", size)
            << node(R"("class":"disk","product":"D","units":"bytes","size":)" + QByteArray(size));
        // The same value is used for both the size and the capacity of the processor.
        QTest::addRow("processor clock %s", size)
            << node(R"("class":"processor","product":"P","businfo":"cpu@0","size":)" + QByteArray(size) +
                    R"(,"capacity":)" + QByteArray(size));
        // Here the value sits on a bank node inside a system-memory node, one level deeper than in
        // the other two rows.
        QTest::addRow("module size %s", size)
            << node(R"("class":"memory","description":"System Memory","children":[{"id":"bank","class":"memory",)"
                    R"("size":)" +
                    QByteArray(size) + "}]");
    }
    // Each text field holds a number, a list, an object or a boolean, and logicalname holds a list
    // of null and a number.
    QTest::newRow("fields of other types")
        << node(R"("class":"network","product":7,"vendor":[1],"serial":{},"businfo":false,"logicalname":[null,3])");
    QTest::newRow("children not a list") << node(R"("class":"bus","description":"Motherboard","children":"none")");
    // 1 << 20 gives 1048576 letters in one field.
    QTest::newRow("a product of a megabyte")
        << node(R"("class":"disk","product":")" + QByteArray(1 << 20, 'A') + R"(","size":1e9)");
    // The escapes put a tab, a line feed, a carriage return and a NUL into the model, and check
    // still requires three tabs per printed line.
    QTest::newRow("blanks and control characters in a model")
        << node(R"("class":"disk","product":"A\tB\nC\r\u0000D   ","serial":"\t\n","size":1e9)");
    QTest::newRow("pc-probe with everything of the wrong type")
        << QByteArray(R"({"format":"pc-probe","version":1,"host":5,"taken":[],"lshw":[],"dmidecode":null,"edid":{}})");
    QTest::newRow("pc-probe with EDID entries of the wrong type")
        << QByteArray(R"({"format":"pc-probe","version":1,"edid":[1,"x",null,{"data":5}]})");
    QTest::newRow("pc-probe version as text") << QByteArray(R"({"format":"pc-probe","version":"1"})");
    QTest::newRow("pc-probe version huge") << QByteArray(R"({"format":"pc-probe","version":1e308})");
    // The first size has 20 digits, beyond the 64-bit unsigned range. The second is 2 to the 40th,
    // so once multiplied up to bytes it exceeds any 64-bit integer.
    QTest::newRow("dmidecode sizes") << QByteArray("Handle 0x0001, DMI type 17, 40 bytes\nMemory Device\n"
                                                   "\tSize: 99999999999999999999 GB\n\tManufacturer: A\n"
                                                   "Handle 0x0002, DMI type 17, 40 bytes\nMemory Device\n"
                                                   "\tSize: 1099511627776 TB\n\tManufacturer: B\n");
    // 20000 handle lines with no content lines under any of them.
    QTest::newRow("dmidecode handles only") << QByteArray("Handle 0x0001, DMI type 4, 40 bytes\n").repeated(20000);
    // One product name of 1048576 characters on a single line.
    QTest::newRow("dmidecode one long line")
        << "Handle 0x0001, DMI type 2, 9 bytes\nBase Board\n\tProduct Name: " + QByteArray(1 << 20, 'x') + "\n";
}

// There is no expected result, only the rules in check.
void HardwareFuzzTest::absurdValues() {
    QFETCH(QByteArray, bytes);
    CHECK_INPUT(bytes, "absurd input");
}

// The class is declared in this .cpp file, so the moc output included after it supplies its Qt
// meta-object code.
QTEST_GUILESS_MAIN(HardwareFuzzTest)
#include "tst_hardware_fuzz.moc"
