// Dates and numbers go out the Russian way whatever locale the process was
// started in: a server, a container or a systemd unit starts pc in the C
// locale. Each case sets the process's locale first, then runs pc's start-up
// locale setup, then prints and exports.

#include "PrintFixture.h"

#include "app/RussianLocale.h"
#include "catalogue/ComponentList.h"
#include "catalogue/Kinds.h"
#include "db/RowSet.h"
#include "reporting/PrintDefinitions.h"

#include <QtTest>

using namespace printing::testing;

class PrintLocaleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void russianWhateverTheProcessLocale_data();
    void russianWhateverTheProcessLocale();
    void qtDialogsSpeakRussian_data();
    void qtDialogsSpeakRussian();
};

void PrintLocaleTest::russianWhateverTheProcessLocale_data() {
    QTest::addColumn<QLocale>("processLocale");
    QTest::newRow("C (server, container, systemd unit)") << QLocale::c();
    QTest::newRow("English (United States)") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German: decimal comma, other date order") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia);
}

void PrintLocaleTest::russianWhateverTheProcessLocale() {
    QFETCH(QLocale, processLocale);
    PrintFixture f; // restores the locale it found when it goes
    QLocale::setDefault(processLocale);
    app::useRussianFormats();

    // The connection archive's printout: the login time in the data file.
    f.exec("insert into GR_AUT (AUTH_REC, DATE_AUT, ID_GR) values ('PETROV', '2026-12-13 08:23:39', 3)");
    f.folder.addProgram();
    f.folder.addTemplate("usconpic.rtf");
    {
        db::Transaction tx(f.db.database);
        db::RowSet rows(tx, "Select * from GR_Aut,UsGroup where ID_GR=id");
        rows.open();
        QVERIFY(reporting::printList(f.context(), *reporting::printDefinition(u"TfmUsConnect"),
                                     {"Архив подключений", &rows}));
    }
    QVERIFY2(f.folder.data().contains(db::toCp1251(QString("|1:date_aut:13.12.2026 08:23:39\r\n"))), f.folder.data());

    // A decimal in the CSV file: a decimal comma, which the spreadsheet reads
    // as a number.
    f.exec("insert into SPSPEAKER (ID, IDBG, MODEL, POWER, TYPES, IDSTATUS, ID_PC) "
           "values (1, 'K-1', 'Sven', 2.5, 'Пассивные', 1, 0)");
    QTemporaryDir scratch;
    const QString file = scratch.filePath("speakers.csv");
    reporting::ReportPrinting port(f.services, [&](const QString&) { return file; });
    f.services.printing = &port;
    catalogue::ComponentList list(f.services, *catalogue::findKind(22));
    list.open(1, false);
    list.exportCsv(list.caption());
    QCOMPARE(f.dialogs.messages, QList<Message>{});
    QVERIFY2(readFile(file).contains(QString(";Sven;2,5;Пассивные;").toUtf8()), readFile(file));
}

void PrintLocaleTest::qtDialogsSpeakRussian_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    QTest::newRow("a dialog button") << "QPlatformTheme"
                                     << "Cancel"
                                     << "Отмена";
    QTest::newRow("the save dialog's button") << "QFileDialog"
                                              << "&Save"
                                              << "&Сохранить";
    QTest::newRow("the save dialog's question") << "QFileDialog"
                                                << "%1 already exists.\nDo you want to replace it?"
                                                << "%1 уже существует.\nЗаменить его?";
}

// Qt's own texts come from its Russian translation, which the package
// depends on.
void PrintLocaleTest::qtDialogsSpeakRussian() {
    QFETCH(QString, context);
    QFETCH(QString, english);
    QFETCH(QString, russian);
    static const bool loaded = app::loadQtTranslations();
    QVERIFY2(loaded, "qtbase_ru.qm of qt6-translations-l10n is missing");
    QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), english.toUtf8().constData()), russian);
}

QTEST_GUILESS_MAIN(PrintLocaleTest)
#include "tst_print_locale.moc"
