// "Сравнить" in the events window of a PC opens what the event changed over
// it; the lists' CSV export sits where each window keeps its outputs and
// writes the rows the list shows. Screenshots are saved.

#include "ArchiveFixture.h"
#include "PcListFixture.h"

#include "pcreg/ArchiveListWindow.h"
#include "pcreg/EventCompareWindow.h"
#include "pcreg/PcListWindow.h"
#include "reporting/CsvExportWindow.h"
#include "reporting/ReportPrinting.h"
#include "support/Screenshot.h"
#include "support/Modal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using namespace archive_test;
using pcreg::archiveList;
using pcreg::ArchiveListWindow;

namespace {

// Runs the action on the next modal window once it is up; a window the
// action leaves open is closed, so no test hangs.
void whenModal(std::function<void(QWidget*)> action) {
    ::testing::whenModal(std::move(action));
}

QStringList menuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions()) texts << (a->isSeparator() ? QString("-") : a->text());
    return texts;
}

QMenu* menuTitled(const QMenuBar* bar, const QString& title) {
    for (QAction* a : bar->actions())
        if (a->menu() && a->menu()->title() == title) return a->menu();
    return nullptr;
}

} // namespace

class EventCompareViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // The button, and the menu item after the list's own, open the
    // comparison of the current event; the window shows the three groups.
    void compareFromEventsWindow() {
        ArchiveFixture f;
        writeHistory(f);
        ArchiveList events(f.services, archiveList(ArchiveListId::Events));
        ArchiveListWindow window(events);
        window.prepare(10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.compareAction());
        QVERIFY(window.tools()->actions().contains(window.compareAction()));
        QCOMPARE(menuTexts(menuTitled(window.menu(), "&Правка")),
                 (QStringList{"Комплектующие", "-", "Сравнить", "-", "Экспорт в CSV..."}));
        QVERIFY(ArchiveFixture::go(events, "ID", 3));

        QStringList groups;
        QString heading;
        whenModal([&](QWidget* modal) {
            auto* compare = qobject_cast<pcreg::EventCompareWindow*>(modal);
            QVERIFY(compare);
            QCOMPARE(compare->windowTitle(), QString("Изменения в составе ПК ПК-001"));
            heading = compare->headingLabel()->text();
            const QTreeWidget* tree = compare->tree();
            for (int g = 0; g < tree->topLevelItemCount(); ++g) {
                const QTreeWidgetItem* group = tree->topLevelItem(g);
                QStringList parts;
                for (int i = 0; i < group->childCount(); ++i)
                    parts << group->child(i)->text(0) + " " + group->child(i)->text(1) + " " + group->child(i)->text(2);
                groups << group->text(0) + ": " + parts.join(", ");
            }
            QVERIFY(testing::saveScreenshot(*compare, "event-compare.png"));
            QTest::mouseClick(compare->closeButton(), Qt::LeftButton);
        });
        window.tools()->widgetForAction(window.compareAction())->setFocus();
        QTest::mouseClick(window.tools()->widgetForAction(window.compareAction()), Qt::LeftButton);
        QCOMPARE(groups, (QStringList{"Добавлено (1): Процессор CPU-52 Pentium 4 2400Мгц [478]",
                                      "Изъято (1): Процессор CPU-50 Celeron 1200Мгц [370]",
                                      "Без изменений (2): Материнская плата MB-51 P4P800 Чип:i865 "
                                      "Питание:ATX, Монитор MON-60 LG 795 [Диагональ:17]"}));
        QVERIFY(heading.contains("в сравнении с:"));
        QCOMPARE(events.currentKey(), 3); // back on its row

        // The menu item reaches the same command, for the event in force now.
        QVERIFY(ArchiveFixture::go(events, "ID", 2));
        QString kept;
        whenModal([&](QWidget* modal) {
            auto* compare = qobject_cast<pcreg::EventCompareWindow*>(modal);
            QVERIFY(compare);
            kept = compare->tree()->topLevelItem(2)->text(0);
            compare->reject();
        });
        window.compareAction()->trigger();
        QCOMPARE(kept, QString("Без изменений (3)"));
    }

    // The export asks for a file and writes the list's rows as shown; the
    // PC list keeps it at the end of its "Печать" menu.
    void csvExportFromTheMenus() {
        ArchiveFixture f;
        reporting::ReportPrinting printing(f.services, reporting::chooseCsvFile);
        f.services.printing = &printing;
        writeHistory(f);
        ArchiveList events(f.services, archiveList(ArchiveListId::Events));
        ArchiveListWindow window(events);
        window.prepare(12);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTemporaryDir dir;
        const QString name = dir.filePath("events"); // the extension is added
        QString offered;
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->nameFilters(), QStringList{"Файлы CSV (*.csv)"});
            dialog->setDirectory(dir.path());
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(edit);
            // Offered: the window's caption and the day.
            offered = edit->text();
            edit->setText(name); // typed
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        });
        window.csvExportAction()->trigger();
        QCOMPARE(offered, window.windowTitle() + QDate::currentDate().toString(" yyyy-MM-dd") + ".csv");
        QFile file(name + ".csv");
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(QDir(dir.path()).entryList().join(",")));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 5); // titles, three events, the end
        QCOMPARE(lines[0],
                 QByteArray("\xEF\xBB\xBF") + QString("Действие;Серийный номер ;Исполнитель;Дата операции;Цех;"
                                                      "Участок;Корпус;Помещ.\r")
                                                  .toUtf8());
        QVERIFY2(lines[2].contains(";ПК-002;ИВАНОВ;28.02.2004 09:00:00;ОГМ;ОГМ-РМГ;К-2;7\r"), lines[2].constData());

        pcreg::testing::PcFixture pcs;
        pcreg::PcList list(pcs.services);
        pcreg::PcListWindow pcWindow(list);
        pcWindow.prepare(2);
        pcWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pcWindow));
        QVERIFY(pcWindow.printMenu()->actions().contains(pcWindow.csvExportAction()));
        // "Печать этикеток" ends the menu, after the export.
        QCOMPARE(pcWindow.printMenu()->actions().last(), pcWindow.labelsAction());
        QVERIFY(!menuTexts(menuTitled(pcWindow.menu(), "&Сервис")).contains("Экспорт в CSV..."));
    }
};

QTEST_MAIN(EventCompareViewsTest)
#include "tst_event_compare_views.moc"
