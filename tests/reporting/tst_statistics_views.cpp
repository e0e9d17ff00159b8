// The statistics window offscreen: the count tables, the usage numbers and
// the charts drawn from the same counts; Escape leaves it; a screenshot.

#include "StatisticsFixture.h"

#include "reporting/StatisticsWindow.h"
#include "support/Screenshot.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace statistics_test;
using reporting::Statistics;
using reporting::StatisticsWindow;

namespace {

// The bars of a chart as "label: count", top to bottom.
QStringList barsOf(QChartView* view) {
    const auto series = view->chart()->series();
    if (series.size() != 1) return {"series: " + QString::number(series.size())};
    auto* bars = qobject_cast<QAbstractBarSeries*>(series.first());
    QStringList labels;
    for (QAbstractAxis* axis : bars->attachedAxes())
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) labels = categories->categories();
    const QBarSet* set = bars->barSets().first();
    QStringList shown;
    for (int i = set->count() - 1; i >= 0; --i) shown << labels.value(i) + ": " + QString::number(int(set->at(i)));
    return shown;
}

} // namespace

class StatisticsViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheCountsAndTheirCharts() {
        StatisticsFixture f;
        const QVariant housing(1), none(0);
        struct Hub {
            const char* model;
            QVariant state;
            QVariant place;
        };
        for (const Hub& hub : {Hub{"DES-1016D", 1, housing}, Hub{"DES-1016D", 1, housing}, Hub{"DES-1016D", 1, housing},
                               Hub{"DES-1016D", 2, none}, Hub{"DES-1024D", 1, housing}, Hub{"DES-1024D", 2, housing},
                               Hub{"DES-1024D", 2, none}, Hub{"SF1008", 4, none}, Hub{"SF1008", 4, housing},
                               Hub{"DGS-1008", QVariant(), none}})
            f.add(27, hub.model, hub.state, hub.place);

        Statistics statistics(f.services, reporting::StatisticsKind::Network);
        StatisticsWindow window(statistics);
        QCOMPARE(window.objectName(), QString("TfmNetStc"));
        QVERIFY(window.prepare("SPSwitch", "Концентратор"));
        QCOMPARE(window.windowTitle(), QString("Статистика: Концентратор"));
        QCOMPARE(window.modelGrid()->model()->rowCount(), 4);
        QCOMPARE(window.stateGrid()->model()->rowCount(), 4);
        QCOMPARE(window.inUseField()->text(), QString("6"));
        QCOMPARE(window.notInUseField()->text(), QString("4"));
        QCOMPARE(window.totalField()->text(), QString("10"));
        QCOMPARE(barsOf(window.modelChart()),
                 QStringList({"DES-1016D: 4", "DES-1024D: 3", "SF1008: 2", "DGS-1008: 1"}));
        QCOMPARE(barsOf(window.stateChart()),
                 QStringList({"Исправен: 4", "Неисправен: 3", "На складе: 2", "(не указано): 1"}));

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint)); // "Выход" only
        QVERIFY(testing::saveScreenshot(window, "statistics.png"));

        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(app::mrOk));
        QVERIFY(!f.alternate.active()); // hiding rolled the shared transaction back
    }

    void failedQueriesShowNothing() {
        StatisticsFixture f;
        Statistics statistics(f.services, reporting::StatisticsKind::Components);
        StatisticsWindow window(statistics);
        QCOMPARE(window.ShowStatistics("SPNOSUCH", "Процессор"), -1);
        QVERIFY(!window.isVisible());
        QCOMPARE(f.dialogs.messages, QList<Message>({Message(1, "Ошибка", "Ошибка при доступе к таблице SPNOSUCH")}));
    }

    void exitLeavesTheModalWindow() {
        StatisticsFixture f;
        f.add(1, "Celeron", 1, QVariant(0));
        reporting::runStatistics(f.services, 0); // no such list: nothing opens
        QTimer::singleShot(0, [] {
            auto* window = qobject_cast<StatisticsWindow*>(QApplication::activeModalWidget());
            QVERIFY(window);
            QCOMPARE(window->objectName(), QString("TfmStc"));
            QCOMPARE(window->windowTitle(), QString("Статистика: Процессор"));
            window->exitAction()->trigger();
        });
        reporting::runStatistics(f.services, 1);
        QCOMPARE(f.dialogs.messages, QList<Message>());
        QVERIFY(!f.alternate.active());
    }
};

QTEST_MAIN(StatisticsViewsTest)
#include "tst_statistics_views.moc"
