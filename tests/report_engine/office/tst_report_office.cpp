// Templates as word processors save them, merged by the engine: the markers
// that Word splits into runs and groups and the section markers that
// LibreOffice wraps in groups must still give a well-formed report, and the
// report must open in a real word processor with the merged Cyrillic values.
#include "Engine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Windows-1251 for the texts of these tests: ASCII and the Russian alphabet.
QByteArray cp1251(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            bytes += char(u);
        else if (u >= 0x0410 && u <= 0x044F)
            bytes += char(0xC0 + (u - 0x0410));
        else if (u == 0x0401)
            bytes += char(0xA8);
        else if (u == 0x0451)
            bytes += char(0xB8);
        else if (u == 0x2116)
            bytes += char(0xB9);
        else
            qFatal("no Windows-1251 byte for U+%04X", unsigned(u));
    }
    return bytes;
}

QString fixture(const QString& name) {
    return QStringLiteral(REPORT_FIXTURES "/") + name;
}

std::string local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A data file as pc writes it: Windows-1251, CR LF line ends.
QByteArray dataFile(const QStringList& lines) {
    return cp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

struct Merged {
    QByteArray report;
    QString path;
};

Merged merge(const QTemporaryDir& dir, const QString& templateName, const QStringList& lines) {
    const QString data = dir.filePath(QStringLiteral("dat.txt"));
    const QString report = dir.filePath(QStringLiteral("rep.rtf"));
    QFile file(data);
    if (!file.open(QIODevice::WriteOnly) || file.write(dataFile(lines)) < 0) qFatal("cannot write the data file");
    file.close();

    report::BuildOptions options;
    options.now = [] {
        std::tm t{};
        t.tm_year = 103, t.tm_mon = 1, t.tm_mday = 7, t.tm_hour = 10, t.tm_min = 12;
        return t;
    };
    int line = 0;
    report::BuildReport(local(data), local(fixture(templateName)), local(report), line, {}, options);
    QFile out(report);
    if (!out.open(QIODevice::ReadOnly)) qFatal("no report");
    return {out.readAll(), report};
}

// Groups must balance, or a word processor drops the rest of the document.
// Escaped braces and backslashes are text, not groups.
int unbalancedAt(const QByteArray& rtf) {
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\')
            ++i;
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return int(i);
    }
    return depth == 0 ? -1 : int(rtf.size());
}

const QStringList pcList = {
    QStringLiteral("# PC list"),
    QStringLiteral("|0:DocName:Бухгалтерия"),
    QStringLiteral("|0:Firm:ООО \"Варнекс\""),
    QStringLiteral("|1:pc:ПК-017|1:otdel:Плановый отдел|1:room:214"),
    QStringLiteral("|2:kind:Процессор|2:model:Pentium III {800}|2:state:в работе"),
    QStringLiteral("|2:kind:Монитор|2:model:Samsung\\753DF|2:state:в ремонте"),
    QStringLiteral("|1:pc:ПК-018|1:otdel:Склад|1:room:5"),
    QStringLiteral("|2:kind:Принтер|2:model:HP LaserJet|2:state:списан"),
    QStringLiteral("|0:total:2"),
};

const QStringList pcCard = {
    QStringLiteral("|0:pc:ПК-017"),
    QStringLiteral("|0:otdel:Бухгалтерия"),
    QStringLiteral("|1:kind:Процессор|1:model:Pentium III|1:serial:A-1"),
    QStringLiteral("|1:kind:Память|1:model:DIMM 128 MB|1:serial:B-2"),
    QStringLiteral("|1:kind:Монитор|1:model:Samsung 753DF|1:serial:C-3"),
    QStringLiteral("|0:user:Иванов И.И."),
};

} // namespace

class ReportOfficeTest : public QObject {
    Q_OBJECT

private slots:
    void wordProcessorTemplates_data();
    void wordProcessorTemplates();
    void opensInWordProcessor_data();
    void opensInWordProcessor();
};

void ReportOfficeTest::wordProcessorTemplates_data() {
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QStringList>("inOrder"); // report fragments, Windows-1251 when written
    QTest::addColumn<QString>("counted");     // an RTF token ...
    QTest::addColumn<int>("count");           // ... and how often the report holds it

    // Word splits "#D1#" and "#DATE#" over runs of different revisions and
    // puts a whole formatted run inside "#DocName#"; the detail section is
    // one table row, repeated per level-2 line.
    QTest::newRow("Word, master/detail rows")
        << QStringLiteral("word_pc_list.rtf") << pcList
        << QStringList{QStringLiteral("\\'d1\\'ef\\'e8\\'f1\\'ee\\'ea \\'ca\\'ce Бухгалтерия}"),
                       QStringLiteral("ООО \"Варнекс\" \\'ee\\'f2 07.02.2003}"),
                       QStringLiteral("\\'cf\\'ca ПК-017}"),
                       QStringLiteral(", Плановый отдел, \\'ea\\'ee\\'ec\\'ed. 214\\par }"),
                       QStringLiteral("Процессор\\cell Pentium III \\'7B800\\'7D}"),
                       QStringLiteral(", в работе}"),
                       QStringLiteral("Монитор\\cell Samsung\\'5C753DF}"),
                       QStringLiteral("\\'cf\\'ca ПК-018}"),
                       QStringLiteral("Принтер\\cell HP LaserJet}"),
                       QStringLiteral("\\'c2\\'f1\\'e5\\'e3\\'ee \\'cf\\'ca: 2\\par }}\n")}
        << QStringLiteral("\\row ") << 3;
    // Without section lines every section body vanishes, rows included, and
    // a header line fills the footer as well.
    QTest::newRow("Word, header lines only")
        << QStringLiteral("word_pc_list.rtf")
        << QStringList{QStringLiteral("|0:DocName:Склад"), QStringLiteral("|0:total:0")}
        << QStringList{QStringLiteral("\\'ca\\'ce Склад}"), QStringLiteral(": 0\\par }}")} << QStringLiteral("\\row ")
        << 0;
    // LibreOffice wraps every paragraph in a group, section markers included;
    // the paragraph of each section marker disappears with it.
    QTest::newRow("LibreOffice, card with items") << QStringLiteral("lo_pc_card.rtf") << pcCard
                                                  << QStringList{QStringLiteral("\\u1055\\'3f\\u1050\\'3f ПК-017}"),
                                                                 QStringLiteral(": Бухгалтерия, "),
                                                                 QStringLiteral("\n07.02.2003}"),
                                                                 QStringLiteral("{\\loch\nПроцессор: Pentium III, "),
                                                                 QStringLiteral(" A-1}\n\\par "),
                                                                 QStringLiteral("Память: DIMM 128 MB"),
                                                                 QStringLiteral("Монитор: Samsung 753DF"),
                                                                 QStringLiteral(" C-3}"),
                                                                 QStringLiteral("Иванов И.И., \\u1086")}
                                                  << QStringLiteral("\\par ") << 6;
}

void ReportOfficeTest::wordProcessorTemplates() {
    QFETCH(QString, templateName);
    QFETCH(QStringList, data);
    QFETCH(QStringList, inOrder);
    QFETCH(QString, counted);
    QFETCH(int, count);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray report = merge(dir, templateName, data).report;

    QCOMPARE(unbalancedAt(report), -1);
    QVERIFY2(!report.contains('#'), "a marker was left in the report");
    for (const char c : report) QVERIFY2((c < 1 || c > 8) && c != 11, "a reserved byte reached the report");
    QVERIFY(!report.contains("\\fcharset0"));
    QCOMPARE(report.count(counted.toLatin1()), count);
    qsizetype from = 0;
    for (const QString& fragment : inOrder) {
        const qsizetype at = report.indexOf(cp1251(fragment).replace("\n", "\r\n"), from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("missing or out of order: ") + fragment));
        from = at + 1;
    }
}

void ReportOfficeTest::opensInWordProcessor_data() {
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QStringList>("lines"); // text lines of the PDF, in order

    // The template's own Russian text is written as hex escapes in a font
    // declared Western; it shows as Russian only because of the charset patch.
    QTest::newRow("Word, master/detail") << QStringLiteral("word_pc_list.rtf") << pcList
                                         << QStringList{QStringLiteral("Список КО Бухгалтерия"),
                                                        QStringLiteral("ООО \"Варнекс\" от 07.02.2003"),
                                                        QStringLiteral("ПК ПК-017, Плановый отдел, комн. 214"),
                                                        QStringLiteral("Процессор Pentium III {800}, в работе"),
                                                        QStringLiteral("Монитор Samsung\\753DF, в ремонте"),
                                                        QStringLiteral("ПК ПК-018, Склад, комн. 5"),
                                                        QStringLiteral("Принтер HP LaserJet, списан"),
                                                        QStringLiteral("Всего ПК: 2")};
    QTest::newRow("LibreOffice, card") << QStringLiteral("lo_pc_card.rtf") << pcCard
                                       << QStringList{QStringLiteral("Карточка ПК ПК-017"),
                                                      QStringLiteral("Отдел: Бухгалтерия, дата 07.02.2003"),
                                                      QStringLiteral("Процессор: Pentium III, зав. № A-1"),
                                                      QStringLiteral("Память: DIMM 128 MB, зав. № B-2"),
                                                      QStringLiteral("Монитор: Samsung 753DF, зав. № C-3"),
                                                      QStringLiteral("Иванов И.И., ответственный")};
}

void ReportOfficeTest::opensInWordProcessor() {
    QFETCH(QString, templateName);
    QFETCH(QStringList, data);
    QFETCH(QStringList, lines);

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) QSKIP("soffice (libreoffice-writer-nogui) is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Merged merged = merge(dir, templateName, data);

    // A private profile, so that parallel runs and a user's own office do not clash.
    QProcess office;
    office.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                               QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                           QStringLiteral("pdf"), QStringLiteral("--outdir"), dir.path(), merged.path});
    QVERIFY2(office.waitForFinished(240000), "soffice did not finish");
    const QString pdf = dir.filePath(QStringLiteral("rep.pdf"));
    QVERIFY2(QFile::exists(pdf), office.readAllStandardError().constData());

    QProcess toText;
    toText.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(toText.waitForFinished(60000), "pdftotext did not finish");
    QCOMPARE(toText.exitCode(), 0);
    // One line per paragraph or table row; cell gaps become single blanks.
    QStringList text;
    for (QString l : QString::fromUtf8(toText.readAllStandardOutput()).split(u'\n')) {
        l = l.simplified();
        if (!l.isEmpty()) text << l;
    }
    qsizetype from = 0;
    for (const QString& expected : lines) {
        const qsizetype at = text.indexOf(expected, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("not in the PDF, in this order: ") + expected +
                                     QStringLiteral("\nPDF text:\n") + text.join(u'\n')));
        from = at + 1;
    }
}

QTEST_GUILESS_MAIN(ReportOfficeTest)
#include "tst_report_office.moc"
