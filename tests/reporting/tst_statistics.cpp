// The statistics windows without widgets: the counts by model, by state, in
// use, not in use and in all, for a component list and a network list.

#include "StatisticsFixture.h"

#include <QtTest>

#include <algorithm>

using namespace statistics_test;
using reporting::Statistics;
using reporting::StatisticsKind;
using reporting::StatisticsSource;
using Bar = Statistics::Bar;

namespace {

const QVariant kNone;         // NULL
const QVariant kInNothing(0); // no PC, no housing
const QVariant kPlaced(1);    // in a PC or a housing of its own

QList<Bar> sorted(QList<Bar> bars) {
    std::sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.label < b.label; });
    return bars;
}

// The statements the windows ran one by one before the counts were read in
// one pass; what they give is what the windows must show.
struct SeparateCounts {
    QList<Bar> models, states;
    QList<int> usage; // in use, not in use, in all
};

QList<Bar> bars(db::Transaction& tx, const QString& sql) {
    QList<Bar> bars;
    db::Query q(tx, sql);
    q.exec();
    while (q.next()) bars.append({q.row().value(0).toString(), q.row().value(1).toInt()});
    return bars;
}

SeparateCounts separateCounts(db::Database& database, const QString& table, StatisticsKind kind) {
    db::Transaction tx(database);
    const auto count = [&](const QString& sql) { return db::Query(tx, sql).first().value(0).toInt(); };
    SeparateCounts c;
    c.models = bars(tx, "SELECT Model, Count(Model) FROM " + table + " GROUP BY Model");
    c.states = bars(tx, "Select STATUS.STATE, Count(*) from " + table +
                            " Left Join STATUS on IDSTATUS=STATUS.idState GROUP BY STATUS.STATE");
    if (kind == StatisticsKind::Components) {
        c.usage = {count("Select Count(id_pc) from " + table + " where id_pc<>0"),
                   count("Select Count(id_pc) from " + table + " where id_pc=0"),
                   count("Select Count(*) from " + table)};
    } else {
        const int inUse = count("Select Count(idbox) from " + table + " where idbox<>0");
        const int notInUse = count("Select Count(idbox) from " + table + " where idbox=0");
        c.usage = {inUse, notInUse, inUse + notInUse};
    }
    return c;
}

// Names that differ only in trailing blanks are one group; the server shows
// whichever spelling it met, so only the name without them is compared.
QList<Bar> blanksCut(QList<Bar> bars) {
    for (Bar& bar : bars)
        while (bar.label.endsWith(u' ')) bar.label.chop(1);
    return bars;
}

StatisticsSource source(int kind) {
    StatisticsSource s;
    reporting::statisticsSource(kind, s);
    return s;
}

} // namespace

namespace QTest {
template <> char* toString(const Bar& bar) {
    return qstrdup(qPrintable(QString("%1: %2").arg(bar.label).arg(bar.count)));
}
} // namespace QTest

class StatisticsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void usage_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariantList>("places");
        QTest::addColumn<QList<int>>("expected"); // in use, not in use, in all
        // Components count "in use" by PC (ID_PC is never NULL in the schema).
        QTest::newRow("mice all in use") << 11 << QVariantList{kPlaced, kPlaced} << QList<int>{2, 0, 2};
        QTest::newRow("mice as many in use as not") << 11 << QVariantList{kPlaced, kInNothing} << QList<int>{1, 1, 2};
        // Network modules count by housing; a NULL housing is in neither
        // count, and the total is the sum shown.
        QTest::newRow("hubs all in housings") << 27 << QVariantList{kPlaced, kPlaced} << QList<int>{2, 0, 2};
        QTest::newRow("converters with a NULL place")
            << 28 << QVariantList{kPlaced, kInNothing, kNone} << QList<int>{1, 1, 2};
        QTest::newRow("empty table") << 28 << QVariantList{} << QList<int>{0, 0, 0};
    }
    void usage() {
        QFETCH(int, kind);
        QFETCH(QVariantList, places);
        QFETCH(QList<int>, expected);
        StatisticsFixture f;
        for (const QVariant& place : places) f.add(kind, "Model", 1, place);
        const StatisticsSource s = source(kind);
        Statistics statistics(f.services, s.kind);
        QVERIFY(statistics.fill(s.table, s.caption));
        QCOMPARE(QList<int>({statistics.inUse(), statistics.notInUse(), statistics.total()}), expected);
    }

    void byModelAndByState_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("processors") << 1;
        QTest::newRow("media converters") << 28;
    }
    void byModelAndByState() {
        QFETCH(int, kind);
        StatisticsFixture f;
        f.add(kind, "Celeron", 1, kPlaced);
        f.add(kind, "Celeron", 1, kInNothing);
        f.add(kind, "Celeron", 2, kInNothing);
        f.add(kind, "Duron", kNone, kInNothing);
        f.add(kind, "Athlon", 1, kPlaced);
        f.add(kind, "Athlon", kNone, kPlaced);
        const StatisticsSource s = source(kind);
        Statistics statistics(f.services, s.kind);
        QVERIFY(statistics.fill(s.table, s.caption));

        QCOMPARE(sorted(statistics.modelCounts()), QList<Bar>({{"Athlon", 2}, {"Celeron", 3}, {"Duron", 1}}));
        // The items without a state make a row with an empty state and their
        // number in it.
        QCOMPARE(sorted(statistics.stateCounts()), QList<Bar>({{"", 2}, {"Исправен", 3}, {"Неисправен", 1}}));

        const QAbstractItemModel* models = statistics.models();
        QCOMPARE(models->rowCount(), 3);
        QCOMPARE(models->headerData(0, Qt::Horizontal).toString(), QString("Модель"));
        QCOMPARE(models->headerData(1, Qt::Horizontal).toString(), QString("Кол."));
        QCOMPARE(statistics.states()->headerData(0, Qt::Horizontal).toString(), QString("Состояние"));
        QCOMPARE(statistics.states()->rowCount(), 3);
    }

    // Every list hands its own table; the component lists count by PC, the
    // two network lists by housing, and every table can be counted.
    // Rows the schema no longer lets in (NULL models, NULL places) and states
    // STATUS does not know: an old database may hold them all. The one pass
    // must give the very rows, in the very order, of the separate statements.
    void sameCountsAsTheSeparateStatements_data() {
        QTest::addColumn<QList<QVariantList>>("items"); // model, IDSTATUS, place
        const QVariant null;
        QTest::newRow("empty table") << QList<QVariantList>{};
        QTest::newRow("NULL models, NULL and unknown states, NULL places") << QList<QVariantList>{
            {"Celeron", 1, 5}, {null, 1, 0}, {null, null, null}, {"Celeron", 99, 0}, {"Athlon", null, 7},
            {"Athlon", 98, 0}, {null, 2, 3}, {"Duron", 2, null}, {"Celeron", 1, 0},  {"Celeron", null, 0}};
        // In Windows-1251 "ё" (B8) comes before "я" (FF) and every Cyrillic
        // letter after the Latin ones; Unicode puts "ё" after "я".
        QTest::newRow("Cyrillic models and states in the server's order")
            << QList<QVariantList>{{"яхта", 7, 1},   {"ёж", 6, 1}, {"Ёлка", 8, 0},    {"Ящик", 7, 0}, {"athlon", 6, 1},
                                   {"Athlon", 8, 0}, {"ёж", 7, 0}, {"яхта", null, 1}, {"Ёлка", 3, 1}, {"Я", 6, 0}};
        QTest::newRow("ties in every count") << QList<QVariantList>{
            {"B", 1, 1}, {"A", 2, 0}, {"C", 1, 1}, {"B", 2, 0}, {"A", 1, 1}, {"C", 2, 0}, {null, 3, 1}, {null, 4, 0}};
        QTest::newRow("one model, trailing blanks")
            << QList<QVariantList>{{"Pentium", 1, 1}, {"Pentium ", 2, 1}, {"Pentium", 2, 0}};
    }
    void sameCountsAsTheSeparateStatements() {
        QFETCH(QList<QVariantList>, items);
        StatisticsFixture f;
        f.db.exec("insert into STATUS (IDSTATE, STATE) values (6, 'ёлка')");
        f.db.exec("insert into STATUS (IDSTATE, STATE) values (7, 'яма')");
        f.db.exec("insert into STATUS (IDSTATE, STATE) values (8, 'Zeta')");
        // A table of the old shape: nothing NOT NULL, no reference to STATUS.
        f.db.exec("create table OLD_ITEMS (ID integer, MODEL varchar(100), IDSTATUS integer, ID_PC integer, "
                  "IDBOX integer)");
        {
            db::Transaction tx(f.db.database);
            db::Query q(tx, "insert into OLD_ITEMS values (:id, :model, :state, :place, :place)");
            for (int i = 0; i < items.size(); ++i) {
                q.bind("id", i + 1);
                q.bind("model", items[i][0]);
                q.bind("state", items[i][1]);
                q.bind("place", items[i][2]);
                q.exec();
            }
            tx.commit();
        }
        for (const StatisticsKind kind : {StatisticsKind::Components, StatisticsKind::Network}) {
            const SeparateCounts expected = separateCounts(f.db.database, "OLD_ITEMS", kind);
            Statistics statistics(f.services, kind);
            QVERIFY(statistics.fill("OLD_ITEMS", "Старое"));
            QCOMPARE(blanksCut(statistics.modelCounts()), blanksCut(expected.models));
            QCOMPARE(blanksCut(statistics.stateCounts()), blanksCut(expected.states));
            QCOMPARE(QList<int>({statistics.inUse(), statistics.notInUse(), statistics.total()}), expected.usage);
            QCOMPARE(statistics.models()->rowCount(), expected.models.size());
            QCOMPARE(statistics.states()->rowCount(), expected.states.size());
        }
        QCOMPARE(f.dialogs.messages, QList<Message>());
    }

    void everyListHasItsWindow() {
        StatisticsFixture f;
        StatisticsSource s;
        QVERIFY(!reporting::statisticsSource(0, s));
        QVERIFY(!reporting::statisticsSource(29, s));
        for (int kind = 1; kind <= 28; ++kind) {
            const catalogue::ComponentKind& k = *catalogue::findKind(kind);
            QVERIFY(reporting::statisticsSource(kind, s));
            QCOMPARE(s.table.toUpper(), k.table.toUpper());
            QCOMPARE(s.caption, k.caption);
            QCOMPARE(reporting::windowName(s.kind), QString(kind >= 27 ? "TfmNetStc" : "TfmStc"));
            f.add(kind, "Model", 1, kPlaced);
            Statistics statistics(f.services, s.kind);
            QVERIFY2(statistics.fill(s.table, s.caption), qPrintable(s.table));
            QCOMPARE(statistics.total(), 1);
            QCOMPARE(statistics.inUse(), 1);
        }
        QCOMPARE(source(2).table, QString("SPMb"));
        QCOMPARE(source(27).table, QString("SPSwitch"));
        QCOMPARE(source(28).table, QString("SPNMConvertor"));
        QCOMPARE(f.dialogs.messages, QList<Message>());
    }

    // The counts are a snapshot taken when the window opens: a shared
    // transaction left active is committed first, so rows stored since
    // count; hiding the window rolls it back.
    void countsWhatIsStoredWhenItOpens() {
        StatisticsFixture f;
        f.add(24, "LaserJet", 1, kPlaced);
        f.alternate.start();
        QCOMPARE(db::Query(f.alternate, "select count(*) from SPPRINTER").first().value(0).toInt(), 1);
        f.add(24, "LaserJet", 1, kInNothing);

        Statistics statistics(f.services, StatisticsKind::Components);
        QVERIFY(statistics.fill("SPPrinter", "Принтер"));
        QCOMPARE(statistics.caption(), QString("Статистика: Принтер"));
        QCOMPARE(statistics.total(), 2);
        QCOMPARE(statistics.modelCounts(), QList<Bar>({{"LaserJet", 2}}));
        statistics.close();
        QVERIFY(!f.alternate.active());
        QCOMPARE(statistics.models()->rowCount(), 0);
    }

    void failedQueryTellsTheTable() {
        StatisticsFixture f;
        Statistics statistics(f.services, StatisticsKind::Network);
        QVERIFY(!statistics.fill("SPNOSUCH", "Концентратор"));
        QCOMPARE(f.dialogs.messages, QList<Message>({Message(1, "Ошибка", "Ошибка при доступе к таблице SPNOSUCH")}));
        QVERIFY(!f.alternate.active());
        QCOMPARE(statistics.models()->rowCount(), 0);
        QCOMPARE(statistics.total(), 0);
    }

    void chartBars_data() {
        QTest::addColumn<QList<Bar>>("counts");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<Bar>>("bars");
        const QList<Bar> counts{{"A", 1}, {"B", 5}, {"", 2}, {"D", 5}, {"E", 1}};
        QTest::newRow("largest first, ties as listed")
            << counts << 10 << QList<Bar>{{"B", 5}, {"D", 5}, {"(не указано)", 2}, {"A", 1}, {"E", 1}};
        QTest::newRow("the rest summed up") << counts << 3 << QList<Bar>{{"B", 5}, {"D", 5}, {"Остальные", 4}};
        QTest::newRow("exactly the limit")
            << counts << 5 << QList<Bar>{{"B", 5}, {"D", 5}, {"(не указано)", 2}, {"A", 1}, {"E", 1}};
        QTest::newRow("nothing counted") << QList<Bar>{} << 3 << QList<Bar>{};
        QTest::newRow("room for one bar: all in the rest") << counts << 1 << QList<Bar>{{"Остальные", 14}};
    }
    void chartBars() {
        QFETCH(QList<Bar>, counts);
        QFETCH(int, limit);
        QFETCH(QList<Bar>, bars);
        QCOMPARE(Statistics::chartBars(counts, limit), bars);
    }

    // A long list of models: the largest keep their own bars, whichever
    // place they had in the list, and all bars add up to its count.
    void chartBarsOfManyModels_data() {
        QTest::addColumn<int>("models");
        QTest::addColumn<int>("limit");
        QTest::newRow("30 models in 4 bars") << 30 << 4;
        QTest::newRow("300 models in 12 bars") << 300 << 12;
        QTest::newRow("300 models in 3 bars") << 300 << 3;
    }
    void chartBarsOfManyModels() {
        QFETCH(int, models);
        QFETCH(int, limit);
        QList<Bar> counts;
        int total = 0;
        for (int i = 0; i < models; ++i) {
            // Every seventh model is a big one, spread over the list.
            const int count = i % 7 == 3 ? 100 + i : 1 + i % 5;
            counts.append({QString("Model %1").arg(i), count});
            total += count;
        }
        const QList<Bar> bars = Statistics::chartBars(counts, limit);
        QCOMPARE(bars.size(), limit);
        QCOMPARE(bars.last().label, Statistics::restLabel());
        int shown = 0;
        for (const Bar& bar : bars) shown += bar.count;
        QCOMPARE(shown, total);
        // The largest of the big ones, largest first.
        for (int i = 0; i < limit - 1; ++i) {
            const int model = 3 + 7 * ((models - 4) / 7 - i);
            QCOMPARE(bars[i], Bar({QString("Model %1").arg(model), 100 + model}));
        }
    }
};

QTEST_GUILESS_MAIN(StatisticsTest)
#include "tst_statistics.moc"
