// "Экспорт в CSV..." through the program's print port: the file offered,
// the file the user chose, the extension it gets, the grid kept still
// meanwhile, and what the user is told when the file cannot be written.

#include "PrintFixture.h"

#include "catalogue/ComponentList.h"
#include "catalogue/Kinds.h"

#include <QtTest>

using namespace printing::testing;

class PrintCsvTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exportFromTheList_data();
    void exportFromTheList();
    void suggestedFile_data();
    void suggestedFile();
};

void PrintCsvTest::exportFromTheList_data() {
    QTest::addColumn<QString>("chosen");  // relative to a scratch folder; empty: cancelled
    QTest::addColumn<QString>("written"); // empty: no file
    QTest::addColumn<bool>("failed");     // the user is told

    QTest::newRow("a name without extension gets .csv") << "cpu"
                                                        << "cpu.csv" << false;
    QTest::newRow("an extension of the user's own stays") << "cpu.txt"
                                                          << "cpu.txt" << false;
    QTest::newRow("a dot inside a folder's name is no extension") << "v1.2/cpu"
                                                                  << "v1.2/cpu.csv" << false;
    QTest::newRow("cancelled") << ""
                               << "" << false;
    // No folder named "missing" is created, so the write fails: one error message, and no file in
    // the scratch folder.
    QTest::newRow("a folder that is not there") << "missing/cpu"
                                                << "" << true;
}

void PrintCsvTest::exportFromTheList() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, failed);
    PrintFixture f;
    // The model holds a semicolon, which is the CSV separator, so the exported line must quote it.
    f.exec("insert into SPCPU (ID, IDBG, MODEL, FRC, IDSTATUS, ID_PC) values (1, 'C-1', 'Celeron; A', 800, 1, 0)");
    QTemporaryDir scratch;
    QVERIFY(QDir(scratch.path()).mkdir("v1.2"));
    int asked = 0;
    QString suggested;
    // The callback stands in for the save dialog. It counts the calls, keeps the path it was
    // offered, and returns an empty string to mean the user cancelled.
    reporting::ReportPrinting port(f.services, [&](const QString& offered) {
        ++asked;
        suggested = offered;
        return chosen.isEmpty() ? QString() : scratch.filePath(chosen);
    });
    // With this set, the list's export goes through this port.
    f.services.printing = &port;
    catalogue::ComponentList list(f.services, *catalogue::findKind(1));
    list.open(1, false);
    QList<bool> busy;
    // Connected after open, so only the export's busy signals are recorded: true then false around
    // the write, and nothing when the dialog is cancelled.
    connect(&list, &core::ListPresenter::busy, [&](bool on) { busy << on; });

    list.exportCsv(list.caption());

    // The dialog is asked exactly once, whether or not the user cancels.
    QCOMPARE(asked, 1);
    // The list's caption and the day of the workstation's clock.
    QCOMPARE(QFileInfo(suggested).fileName(), QString("Процессор 2004-03-05.csv"));
    QCOMPARE(busy, chosen.isEmpty() ? QList<bool>() : QList<bool>({true, false}));
    if (!written.isEmpty()) {
        // Expected bytes: a UTF-8 byte order mark, ';' between fields, CRLF line ends, empty
        // fields left empty, and the model quoted because of its semicolon.
        QCOMPARE(readFile(scratch.filePath(written)),
                 QByteArray("\xEF\xBB\xBF") + QString("Номер ;Модель;Частота ;Подключение;Состояние;Номер ПК;Видели\r\n"
                                                      "C-1;\"Celeron; A\";800;;Исправен;;\r\n")
                                                  .toUtf8());
    }
    // Only a file written straight into the scratch folder is listed here. The v1.2/cpu.csv row is
    // not listed, since it lies in a subfolder. A cancelled or failed export leaves the folder
    // with no files.
    QCOMPARE(QDir(scratch.path()).entryList(QDir::Files),
             written.isEmpty() || written.contains('/') ? QStringList() : QStringList{written});
    if (!failed) {
        QCOMPARE(f.dialogs.messages, QList<Message>{});
        return;
    }
    QCOMPARE(f.dialogs.messages.size(), 1);
    const Message told = f.dialogs.last();
    QCOMPARE(told.kind, int(app::mkError));
    QCOMPARE(told.caption, QString("Ошибка"));
    // The message names the path the port tried: the chosen name with ".csv" added, in native
    // separators. A newline and more text follow.
    const QString prefix = "Не удалось записать файл " + QDir::toNativeSeparators(scratch.filePath(chosen + ".csv"));
    QVERIFY2(told.text.startsWith(prefix + "\n") && told.text.size() > prefix.size() + 1, qPrintable(told.text));
}

void PrintCsvTest::suggestedFile_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("documentsThere");
    QTest::addColumn<QString>("folder"); // "documents" or "home"
    QTest::addColumn<QString>("name");

    QTest::newRow("in the documents folder") << "Процессоры" << true << "documents"
                                             << "Процессоры 2026-12-13.csv";
    QTest::newRow("no documents folder: home") << "Процессоры" << false << "home"
                                               << "Процессоры 2026-12-13.csv";
    QTest::newRow("a slash would name a folder") << "Цех/участок" << true << "documents"
                                                 << "Цех_участок 2026-12-13.csv";
    // Each refused character becomes one underscore; the blank after the colon stays.
    QTest::newRow("characters Windows refuses") << "Архив: \\a*b?\"c\"<d>|e" << true << "documents"
                                                << "Архив_ _a_b__c__d__e 2026-12-13.csv";
    QTest::newRow("a control character") << "Колонки\tаудио" << true << "documents"
                                         << "Колонки_аудио 2026-12-13.csv";
    // Leading and trailing blanks and trailing dots are dropped, so " Список.. " becomes "Список".
    QTest::newRow("trailing dots and blanks go") << " Список.. " << true << "documents"
                                                 << "Список 2026-12-13.csv";
    // With no caption, no blank stands before the date.
    QTest::newRow("empty caption: the date alone") << "" << true << "documents"
                                                   << "2026-12-13.csv";
}

void PrintCsvTest::suggestedFile() {
    QFETCH(QString, caption);
    QFETCH(bool, documentsThere);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QTemporaryDir scratch;
    const QString home = scratch.filePath("home");
    const QString documents = home + "/Документы";
    // When documentsThere is false, only home is created, so the documents path does not exist.
    QVERIFY(QDir().mkpath(documentsThere ? documents : home));

    // The fixed date and the explicit folders make the result independent of the clock and of the
    // user's real folders.
    const QString path = reporting::suggestedCsvPath(caption, QDate(2026, 12, 13), documents, home);

    QCOMPARE(QFileInfo(path).absolutePath(), folder == "home" ? home : documents);
    QCOMPARE(QFileInfo(path).fileName(), name);
}

QTEST_GUILESS_MAIN(PrintCsvTest)
#include "tst_print_csv.moc"
