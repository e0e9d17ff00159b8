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
#include <QGraphicsScene>
#include <QGraphicsTextItem>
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
    // A chart with other than one series gives a single entry naming the count, which the
    // comparison then shows when it fails.
    const auto series = view->chart()->series();
    if (series.size() != 1) return {"series: " + QString::number(series.size())};
    auto* bars = qobject_cast<QAbstractBarSeries*>(series.first());
    QStringList labels;
    // The labels come from the category axis attached to the series; bar i belongs to category i.
    for (QAbstractAxis* axis : bars->attachedAxes())
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) labels = categories->categories();
    const QBarSet* set = bars->barSets().first();
    QStringList shown;
    // Reading from the last index gives the top bar first. labels.value(i) yields an empty label
    // where the axis has fewer categories than the set.
    for (int i = set->count() - 1; i >= 0; --i) shown << labels.value(i) + ": " + QString::number(int(set->at(i)));
    return shown;
}

// The texts of a chart as drawn, titles and axis labels alike.
QStringList textsOf(QChartView* view) {
    QStringList texts;
    // Only visible text items count, so a name that exists but is hidden does not pass as shown.
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item))
            if (text->isVisible()) texts << text->toPlainText();
    return texts;
}

// A model name as a list of many models has them: a maker, a series and a
// number, some of them long.
QString modelName(int i) {
    // For i = 0 this gives "D-Link ProCurve Switch-1000D/E rev. B1", and for i = 1 "Allied Telesyn
    // DES-1007". The number 1000 + 7i keeps every name unique.
    static const char* const makers[] = {"D-Link", "Allied Telesyn", "Hewlett-Packard", "TP-Link", "Cisco", "Zyxel"};
    return QString("%1 %2-%3%4")
        .arg(makers[i % 6])
        .arg(i % 3 ? "DES" : "ProCurve Switch")
        .arg(1000 + i * 7)
        .arg(i % 4 ? "" : "D/E rev. B1");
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
        // Ten hubs: by model 4, 3, 2 and 1; by state 1 four times, 2 three times, 4 twice and NULL
        // once; six in a housing and four in none.
        for (const Hub& hub : {Hub{"DES-1016D", 1, housing}, Hub{"DES-1016D", 1, housing}, Hub{"DES-1016D", 1, housing},
                               Hub{"DES-1016D", 2, none}, Hub{"DES-1024D", 1, housing}, Hub{"DES-1024D", 2, housing},
                               Hub{"DES-1024D", 2, none}, Hub{"SF1008", 4, none}, Hub{"SF1008", 4, housing},
                               Hub{"DGS-1008", QVariant(), none}})
            f.add(27, hub.model, hub.state, hub.place);

        Statistics statistics(f.services, reporting::StatisticsKind::Network);
        StatisticsWindow window(statistics);
        QCOMPARE(window.objectName(), QString("TfmNetStc"));
        // prepare fills the tables and charts without showing the window and returns false if the
        // fill fails.
        QVERIFY(window.prepare("SPSwitch", "Концентратор"));
        QCOMPARE(window.windowTitle(), QString("Статистика: Концентратор"));
        // Four models and four states; the hub with a NULL state makes its own row.
        QCOMPARE(window.modelGrid()->model()->rowCount(), 4);
        QCOMPARE(window.stateGrid()->model()->rowCount(), 4);
        // Network lists count by housing: the six hubs in a housing are in use.
        QCOMPARE(window.inUseField()->text(), QString("6"));
        QCOMPARE(window.notInUseField()->text(), QString("4"));
        QCOMPARE(window.totalField()->text(), QString("10"));
        QCOMPARE(barsOf(window.modelChart()),
                 QStringList({"DES-1016D: 4", "DES-1024D: 3", "SF1008: 2", "DGS-1008: 1"}));
        // The NULL state is drawn as "(не указано)"; bars run from the largest count down.
        QCOMPARE(barsOf(window.stateChart()),
                 QStringList({"Исправен: 4", "Неисправен: 3", "На складе: 2", "(не указано): 1"}));

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint)); // "Выход" only
        QVERIFY(testing::saveScreenshot(window, "statistics.png"));

        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        // Escape closes the window with mrOk as its result.
        QCOMPARE(window.result(), int(app::mrOk));
        QVERIFY(!f.alternate.active()); // hiding rolled the shared transaction back
    }

    // However many models a list has, each bar of the chart by models is
    // named in full, and the bars add up to the list's count.
    void manyModelsStayReadable_data() {
        QTest::addColumn<int>("models");
        QTest::newRow("10 models") << 10;
        QTest::newRow("30 models") << 30;
        QTest::newRow("300 models") << 300;
    }
    void manyModelsStayReadable() {
        QFETCH(int, models);
        StatisticsFixture f;
        int total = 0;
        {
            // Processors in stock, one to four of each model, in one go.
            db::Transaction tx(f.db.database);
            // Every row has state 1 and ID_PC 0; one transaction and one prepared statement keep
            // 300 models quick to insert.
            db::Query q(tx, "insert into SPCPU (ID, IDBG, MODEL, IDSTATUS, ID_PC) values (:id, :idbg, :model, 1, 0)");
            for (int i = 0; i < models; ++i)
                for (int n = 0; n < 1 + (i * 7) % 4; ++n) {
                    // total serves as the ID and as the count of rows inserted.
                    q.bind("id", ++total);
                    q.bind("idbg", QString("N-%1").arg(total));
                    q.bind("model", modelName(i));
                    q.exec();
                }
            tx.commit();
        }

        Statistics statistics(f.services, reporting::StatisticsKind::Components);
        StatisticsWindow window(statistics);
        QVERIFY(window.prepare("SPCPU", "Процессор"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(testing::saveScreenshot(window, QString("statistics-%1-models.png").arg(models)));

        const QStringList bars = barsOf(window.modelChart());
        // The chart never has more than kChartBars bars, however many models there are.
        QVERIFY(bars.size() <= StatisticsWindow::kChartBars);
        // Fewer bars than models only with the rest summed up in the last one.
        QCOMPARE(bars.last().startsWith(Statistics::restLabel() + ": "), bars.size() < models);
        int shown = 0;
        // section(": ", -1) takes the count after the last ": ", whatever the name holds.
        for (const QString& bar : bars) shown += bar.section(": ", -1).toInt();
        QCOMPARE(shown, total);
        QCOMPARE(window.totalField()->text(), QString::number(total));
        const QStringList texts = textsOf(window.modelChart());
        for (const QString& bar : bars) {
            // section(": ", 0, -2) keeps everything before the last ": ", so the label comes back
            // whole.
            const QString name = bar.section(": ", 0, -2);
            // The full name must appear as one drawn text, so a shortened label fails.
            QVERIFY2(texts.contains(name), qPrintable(name + " is not shown whole in " + texts.join(" | ")));
        }
    }

    void failedQueriesShowNothing() {
        StatisticsFixture f;
        Statistics statistics(f.services, reporting::StatisticsKind::Components);
        StatisticsWindow window(statistics);
        // ShowStatistics returns -1 when the fill fails, and the window is never shown.
        QCOMPARE(window.ShowStatistics("SPNOSUCH", "Процессор"), -1);
        QVERIFY(!window.isVisible());
        QCOMPARE(f.dialogs.messages, QList<Message>({Message(1, "Ошибка", "Ошибка при доступе к таблице SPNOSUCH")}));
    }

    void exitLeavesTheModalWindow() {
        StatisticsFixture f;
        f.add(1, "Celeron", 1, QVariant(0));
        // Kind 0 has no list, so this call returns at once with no window, no modal loop and no
        // message.
        reporting::runStatistics(f.services, 0); // no such list: nothing opens
        // The timer fires inside the modal loop of the next call, which blocks until the window is
        // left.
        QTimer::singleShot(0, [] {
            auto* window = qobject_cast<StatisticsWindow*>(QApplication::activeModalWidget());
            QVERIFY(window);
            QCOMPARE(window->objectName(), QString("TfmStc"));
            QCOMPARE(window->windowTitle(), QString("Статистика: Процессор"));
            // Triggering the exit action ends the modal loop, so runStatistics returns.
            window->exitAction()->trigger();
        });
        reporting::runStatistics(f.services, 1);
        QCOMPARE(f.dialogs.messages, QList<Message>());
        // Leaving the window rolled the shared transaction back.
        QVERIFY(!f.alternate.active());
    }
};

QTEST_MAIN(StatisticsViewsTest)
#include "tst_statistics_views.moc"
