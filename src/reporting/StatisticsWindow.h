#pragma once
// The statistics window (TfmStc, TfmNetStc): the count tables by model and
// by state, the usage numbers, and beside the tables the same counts drawn
// as bar charts. Read-only; "Выход" is the only command.

#include "Statistics.h"

#include <QColor>
#include <QDialog>

class QAction;
class QChartView;
class QLineEdit;
class QTableView;

namespace reporting {

class StatisticsWindow final : public QDialog {
    Q_OBJECT
public:
    explicit StatisticsWindow(Statistics& statistics, QWidget* parent = nullptr);
    ~StatisticsWindow() override;

    // Fills the window and shows it modally; the modal result, or -1 when
    // the queries failed and nothing was shown.
    int ShowStatistics(const QString& table, const QString& listCaption);
    // Its first half: filled, not yet shown; false when the queries failed.
    bool prepare(const QString& table, const QString& listCaption);

    QTableView* modelGrid() const { return m_modelGrid; }
    QTableView* stateGrid() const { return m_stateGrid; }
    QChartView* modelChart() const { return m_modelChart; }
    QChartView* stateChart() const { return m_stateChart; }
    QLineEdit* inUseField() const { return m_inUse; }
    QLineEdit* notInUseField() const { return m_notInUse; }
    QLineEdit* totalField() const { return m_total; }
    QAction* exitAction() const { return m_exit; }

    // Bars a chart shows at most, fewer when its height cannot name them
    // all; the rest is summed in the last bar.
    static constexpr int kChartBars = 12;

public Q_SLOTS:
    void reject() override; // Escape is "Выход"

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // A chart with the counts it draws and the bars it has room for.
    struct Chart {
        QChartView* view = nullptr;
        QList<Statistics::Bar> counts;
        QColor colour;
        int bars = 0;
    };

    void showCounts();
    void fit(Chart& chart);

    Statistics& m_statistics;
    Chart m_models;
    Chart m_states;
    QTableView* m_modelGrid = nullptr;
    QTableView* m_stateGrid = nullptr;
    QChartView* m_modelChart = nullptr;
    QChartView* m_stateChart = nullptr;
    QLineEdit* m_inUse = nullptr;
    QLineEdit* m_notInUse = nullptr;
    QLineEdit* m_total = nullptr;
    QAction* m_exit = nullptr;
};

// OpenStatistics: the statistics window of a component kind's list, run
// modally; nothing for a code outside 1..28.
void runStatistics(app::Services& services, int componentKind);

} // namespace reporting
