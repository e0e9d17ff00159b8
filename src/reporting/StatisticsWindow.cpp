/*
 * Shows a Statistics snapshot in a modal dialog: two grids on its count tables, a bar chart beside
 * each, and fields for the in-use, not-in-use and total numbers. ShowStatistics fills the
 * Statistics first and runs the dialog only when that succeeds, so a failed read opens no window.
 * Each Chart keeps its counts and the number of bars it last drew. The chart's plot area decides
 * how many bars fit, and a change of that area redraws the chart. Hiding the window closes the
 * Statistics, which rolls back the transaction it read in.
 */
#include "StatisticsWindow.h"

#include "app/ToolBarIcons.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace reporting {

namespace {

// Read-only, row-selecting grid: the name column takes the spare width and the count column its
// contents' width.
QTableView* countGrid(QAbstractItemModel* model, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    return grid;
}

// The chart starts empty; drawBars fills it once counts are known.
QChartView* chartView(const QString& title, QWidget* parent) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 220);
    return view;
}

// Horizontal bars, the largest on top; the axis counts whole items.
void drawBars(QChartView* view, const QList<Statistics::Bar>& bars, const QColor& colour) {
    QChart* chart = view->chart();
    // Every redraw starts from a bare chart. Removed axes belong to the caller in Qt Charts, so
    // they are deleted here.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* set = new QBarSet(u"Кол."_s);
    set->setColor(colour);
    set->setBorderColor(colour.darker(130));
    set->setLabelColor(Qt::black);
    QStringList labels;
    int most = 0;
    // A horizontal bar series draws its first category at the bottom. Walking the bars backwards
    // puts the first, largest one on top.
    for (auto it = bars.crbegin(); it != bars.crend(); ++it) {
        labels << it->label;
        *set << it->count;
        most = std::max(most, it->count);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    chart->addSeries(series);

    auto* categories = new QBarCategoryAxis;
    // With no bars, one empty category still gives the axis something to show.
    categories->append(labels.isEmpty() ? QStringList{QString()} : labels);
    chart->addAxis(categories, Qt::AlignLeft);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    values->setLabelFormat(u"%d"_s);
    // Small maxima get one tick per whole number. A maximum of 3 gives the range 0..3 with 4
    // ticks, and 0 gives 0..1 with 2 ticks, so no fractional tick appears. Larger maxima are
    // rounded to nice numbers instead.
    if (most <= 5) {
        values->setRange(0, std::max(most, 1));
        values->setTickCount(std::max(most, 1) + 1);
    } else {
        values->setRange(0, most);
        values->applyNiceNumbers();
    }
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(values);
}

// Qt Charts gives each label of a category axis on the left the height of
// its row less twice the label padding, and draws "..." for a taller text:
// a crowded axis names no bar at all. So a chart shows as many bars as its
// plot area has rows of that height for, the axis' rows being one more than
// its bars.
int barsThatFit(const QChart* chart) {
    const QList<QAbstractAxis*> axes = chart->axes(Qt::Vertical);
    const QFont font = axes.isEmpty() ? chart->font() : axes.first()->labelsFont();
    constexpr qreal padding = 4;
    // For example, a font height of 15 gives rows of 24. A plot area 250 high then holds 10 rows,
    // which leaves 9 bars, within 1..kChartBars.
    const qreal row = QFontMetricsF(font).height() + 2 * padding + 1;
    const int rows = int(chart->plotArea().height() / row);
    return std::clamp(rows - 1, 1, StatisticsWindow::kChartBars);
}

// Shows a number only; it can neither be edited nor take focus.
QLineEdit* numberField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setAlignment(Qt::AlignRight);
    field->setMaximumWidth(100);
    return field;
}

} // namespace

StatisticsWindow::StatisticsWindow(Statistics& statistics, QWidget* parent)
    : QDialog(parent), m_statistics(statistics) {
    setObjectName(windowName(statistics.kind()));
    // No close box: "Выход" closes the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setSizeGripEnabled(true);

    m_exit = new QAction(app::toolBarIcon(app::ToolBarIcon::Exit), u"Выход"_s, this);
    // Exit ends the dialog with mrOk, the same result Esc gives through reject.
    connect(m_exit, &QAction::triggered, this, [this] { done(app::mrOk); });
    addAction(m_exit);

    auto* menu = new QMenuBar(this);
    app::addMenuBarCommand(menu, m_exit);
    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(24, 24));
    tools->setMovable(false);
    tools->addAction(m_exit);
    if (QWidget* button = tools->widgetForAction(m_exit)) button->setMinimumWidth(64);

    m_modelGrid = countGrid(statistics.models(), this);
    m_stateGrid = countGrid(statistics.states(), this);
    m_modelChart = chartView(u"По моделям"_s, this);
    m_stateChart = chartView(u"По состояниям"_s, this);
    // Each chart pairs its view with its own colour; its counts are filled by showCounts.
    m_models = {m_modelChart, {}, QColor(70, 120, 190)};
    m_states = {m_stateChart, {}, QColor(90, 160, 100)};
    // The plot area is known once the chart is laid out; the bars follow it
    // when the window is shown or resized.
    for (Chart* chart : {&m_models, &m_states})
        connect(
            chart->view->chart(), &QChart::plotAreaChanged, this, [this, chart] { fit(*chart); }, Qt::QueuedConnection);

    auto* counts = new QGridLayout;
    counts->setContentsMargins(8, 6, 8, 0);
    counts->addWidget(m_modelGrid, 0, 0);
    counts->addWidget(m_modelChart, 0, 1);
    counts->addWidget(m_stateGrid, 1, 0);
    counts->addWidget(m_stateChart, 1, 1);
    // The grids get two fifths of the width and the charts three; the model row is taller than the
    // state row.
    counts->setColumnStretch(0, 2);
    counts->setColumnStretch(1, 3);
    counts->setRowStretch(0, 3);
    counts->setRowStretch(1, 2);

    auto* usage = new QGroupBox(this);
    auto* numbers = new QFormLayout(usage);
    m_inUse = numberField(usage);
    m_notInUse = numberField(usage);
    m_total = numberField(usage);
    numbers->addRow(u"Задействованно................................"_s, m_inUse);
    numbers->addRow(u"Не задействованно..........................."_s, m_notInUse);
    numbers->addRow(u"Всего.................................................."_s, m_total);
    auto* usageRow = new QHBoxLayout;
    usageRow->setContentsMargins(8, 6, 8, 8);
    usageRow->addWidget(usage);
    usageRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menu);
    layout->addWidget(tools);
    layout->addLayout(counts, 1);
    layout->addLayout(usageRow);
    resize(980, 720);
}

StatisticsWindow::~StatisticsWindow() = default;

bool StatisticsWindow::prepare(const QString& table, const QString& listCaption) {
    // The title is set only after fill, because fill builds the caption from the list's caption.
    if (!m_statistics.fill(table, listCaption)) return false;
    setWindowTitle(m_statistics.caption());
    showCounts();
    return true;
}

int StatisticsWindow::ShowStatistics(const QString& table, const QString& listCaption) {
    // -1 tells a failed read apart from any result the dialog itself returns.
    if (!prepare(table, listCaption)) return -1;
    return exec();
}

void StatisticsWindow::showCounts() {
    m_inUse->setText(QString::number(m_statistics.inUse()));
    m_notInUse->setText(QString::number(m_statistics.notInUse()));
    m_total->setText(QString::number(m_statistics.total()));
    m_models.counts = m_statistics.modelCounts();
    m_states.counts = m_statistics.stateCounts();
    for (Chart* chart : {&m_models, &m_states}) {
        // 0 never equals a count fit returns, which is at least 1, so new counts are always drawn.
        chart->bars = 0;
        fit(*chart);
    }
}

void StatisticsWindow::fit(Chart& chart) {
    // Before the first layout the plot area is empty: all bars, till it is known.
    const QChart* c = chart.view->chart();
    const int bars = c->plotArea().isEmpty() ? kChartBars : barsThatFit(c);
    // Only a change in how many bars fit causes a redraw. A redraw can move the plot area and
    // signal again, and an unchanged count ends there.
    if (bars == chart.bars) return;
    chart.bars = bars;
    drawBars(chart.view, Statistics::chartBars(chart.counts, bars), chart.colour);
}

void StatisticsWindow::reject() {
    // Esc ends the dialog exactly as "Выход" does.
    done(app::mrOk);
}

void StatisticsWindow::hideEvent(QHideEvent* event) {
    // The transaction is released whenever the window hides, not only when it is destroyed.
    m_statistics.close();
    QDialog::hideEvent(event);
}

void runStatistics(app::Services& services, int componentKind) {
    StatisticsSource source;
    // An unknown kind, or services without a database or dialogs, opens nothing. The window's
    // parent is the active window.
    if (!statisticsSource(componentKind, source) || !services.database || !services.dialogs) return;
    Statistics statistics(services, source.kind);
    StatisticsWindow window(statistics, QApplication::activeWindow());
    window.ShowStatistics(source.table, source.caption);
}

} // namespace reporting
