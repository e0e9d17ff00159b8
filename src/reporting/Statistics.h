#pragma once
// The statistics windows without their widgets: TfmStc counts a component
// list's table, TfmNetStc a network module list's. Both count the items of
// each model, of each state, and the items in use, not in use and in all;
// the component window counts "in use" by PC, the network one by housing.
// The counts are a snapshot read in the shared transaction trAlternate, all
// of them in one pass over the table.

#include "app/Services.h"
#include "db/Database.h"

#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace reporting {

enum class StatisticsKind {
    Components, // TfmStc: in use by ID_PC
    Network,    // TfmNetStc: in use by IDBOX
};

// What the list of a component kind hands its statistics window.
struct StatisticsSource {
    StatisticsKind kind = StatisticsKind::Components;
    QString table;   // the table as the window names it, e.g. "SPMb"
    QString caption; // the list window's caption
};

// The source of the list of a kind; false for a code outside 1..28.
bool statisticsSource(int componentKind, StatisticsSource& source);
// "TfmStc" or "TfmNetStc".
QString windowName(StatisticsKind kind);

class Statistics final : public QObject {
    Q_OBJECT
public:
    // One bar of a chart: a model or a state and its count.
    struct Bar {
        QString label;
        int count = 0;
        bool operator==(const Bar&) const = default;
    };

    Statistics(const app::Services& services, StatisticsKind kind, QObject* parent = nullptr);
    ~Statistics() override;

    // ShowStatistics up to the showing: reads the counts of the table. On a
    // failure the user is told which table could not be read, nothing stays
    // open, and the result is false.
    bool fill(const QString& table, const QString& listCaption);
    // The window is hidden: the queries close, trAlternate is rolled back.
    void close();

    StatisticsKind kind() const { return m_kind; }
    QString caption() const { return m_caption; }

    // The two count tables, for the grids.
    QAbstractTableModel* models() const;
    QAbstractTableModel* states() const;
    // The rows of the tables as (name, count), in the tables' order.
    QList<Bar> modelCounts() const;
    QList<Bar> stateCounts() const;

    int inUse() const { return m_inUse; }
    int notInUse() const { return m_notInUse; }
    int total() const { return m_total; }

    // A chart's bars: the largest counts first, at most limit bars, the
    // smaller rest summed up in one last bar.
    static QList<Bar> chartBars(QList<Bar> counts, int limit);
    // The one statement fill() reads: a row per model and state id with the
    // items, the items with a model, the items in use and the items with a
    // place (in use or not) of the group, the state's name joined to it.
    static QString countsSql(const QString& table, StatisticsKind kind);

    static QString restLabel();    // the label of that last bar
    static QString noStateLabel(); // the label of items without a state

private:
    class CountTable;

    db::Transaction& tx();
    void show(const QList<Bar>& models, const QList<Bar>& states);

    const app::Services& m_services;
    StatisticsKind m_kind;
    std::unique_ptr<db::Transaction> m_ownTx; // without a shared transaction (tools, tests)
    std::unique_ptr<CountTable> m_modelModel;
    std::unique_ptr<CountTable> m_stateModel;
    QString m_caption;
    int m_inUse = 0;
    int m_notInUse = 0;
    int m_total = 0;
    bool m_used = false; // the transaction was used since the last close
};

} // namespace reporting
