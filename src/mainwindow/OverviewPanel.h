#pragma once
// The overview's widgets: the figures as buttons that look like links (Tab
// reaches them, Enter opens), the newest events in a list (a double click or
// Enter opens the PC's events), and a line when the database cannot be read.

#include "Overview.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace mainwindow {

class OverviewPanel final : public QWidget {
    Q_OBJECT
public:
    explicit OverviewPanel(const Overview& overview, QWidget* parent = nullptr);

    // Draws the overview's present data again.
    void redraw();

    // For the tests: the figure of that object name, the events, the line.
    QPushButton* figure(const QString& name) const;
    QTreeWidget* events() const { return m_events; }
    QLabel* problem() const { return m_problem; }
    QWidget* content() const { return m_content; }

Q_SIGNALS:
    void linkChosen(const mainwindow::OverviewLink& link);

private:
    // A figure in a row of a grid: its caption and the clickable number;
    // links over several kinds offer a menu of the kinds.
    void addFigure(QGridLayout* grid, const QString& name, const QString& caption, int count,
                   const std::function<QList<OverviewLink>()>& links);
    void choose(QPushButton* button, const QList<OverviewLink>& links);
    static void clear(QGridLayout* grid);

    const Overview& m_overview;
    QWidget* m_content = nullptr;
    QLabel* m_problem = nullptr;
    QGridLayout* m_summary = nullptr;
    QGridLayout* m_free = nullptr;
    QGridLayout* m_attention = nullptr;
    QTreeWidget* m_events = nullptr;
};

// "1 234": a count written the Russian way, whatever the machine's locale.
QString countText(int count);

} // namespace mainwindow
