/*
 * Draws the overview's figures as widgets and reports which list a click chooses. The panel only
 * reads the Overview it is given: redraw() rebuilds the three grids and the event list from
 * data(). The constructor calls it once, and it must be called again to show a new reading. Each
 * figure is a flat push button styled as a link. A click asks the Overview for links at that
 * moment; choose() emits linkChosen at once for one link or offers a menu for several, and opening
 * the list is left to whatever receives linkChosen.
 */
#include "OverviewPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace mainwindow {

namespace {

// Figures read as links: blue, underlined under the mouse and with the focus.
const QString kFigureStyle = uR"(
QPushButton[figure="true"] {
    border: 1px solid transparent; border-radius: 3px; padding: 0px 6px;
    color: #1f4e8c; font-weight: bold; text-align: right; background: transparent;
}
QPushButton[figure="true"]:hover { text-decoration: underline; background: #e6eef8; }
QPushButton[figure="true"]:focus { border-color: #5b8fc9; background: #e6eef8; }
QPushButton[figure="true"]:disabled { color: #7a7a7a; font-weight: normal; }
)"_s;

// The bold font is set on the group box, so its children inherit it unless they reset it, which
// plain() does for ordinary captions.
QGroupBox* box(const QString& title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    return group;
}

// A grid in a group box whose children keep the usual font.
QGridLayout* grid(QGroupBox* group) {
    // Column 0 stretches, so captions take the spare width and the numbers sit at the right; zero
    // vertical spacing keeps the rows tight.
    auto* layout = new QGridLayout(group);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(0);
    layout->setColumnStretch(0, 1);
    return layout;
}

QLabel* plain(const QString& text, QWidget* parent, bool heading = false) {
    auto* label = new QLabel(text, parent);
    // Starts from the parent's font and sets bold only for headings, undoing the group box's bold.
    QFont font = parent->font();
    font.setBold(heading);
    label->setFont(font);
    return label;
}

QPushButton* figureButton(QWidget* parent, const QString& name, int count, const QString& hint) {
    auto* number = new QPushButton(countText(count), parent);
    // The object name lets figure() find the same figure after a rebuild, and the figure property
    // selects the style sheet's rules.
    number->setObjectName(name);
    number->setProperty("figure", true);
    number->setFont(parent->font());
    number->setCursor(Qt::PointingHandCursor);
    number->setFocusPolicy(Qt::StrongFocus);
    // Enter opens it as well as the space bar: the main window is no dialog.
    number->setAutoDefault(true);
    number->setToolTip(hint);
    // A figure of 0 is disabled, so it can be neither clicked nor focused and is drawn by the
    // :disabled rule.
    number->setEnabled(count > 0);
    return number;
}

} // namespace

QString countText(int count) {
    // The digits are grouped with the Russian locale's separator, independent of the system
    // locale.
    return QLocale(QLocale::Russian, QLocale::Russia).toString(count);
}

OverviewPanel::OverviewPanel(const Overview& overview, QWidget* parent) : QWidget(parent), m_overview(overview) {
    setObjectName(u"overview"_s);
    // The style sheet is set on the panel, so it reaches every figure button created inside it.
    setStyleSheet(kFigureStyle);

    m_problem = new QLabel(this);
    m_problem->setObjectName(u"overviewProblem"_s);
    m_problem->setWordWrap(true);
    // The problem label is shown only when the overview is Unavailable.
    m_problem->setStyleSheet(u"color: #a02020; padding: 6px;"_s);

    m_content = new QWidget(this);
    QGroupBox* summary = box(u"Сводка"_s, m_content);
    m_summary = grid(summary);
    QGroupBox* free = box(u"Свободные комплектующие"_s, m_content);
    m_free = grid(free);
    QGroupBox* attention = box(u"Требует внимания"_s, m_content);
    m_attention = grid(attention);

    QGroupBox* recent = box(u"Последние события архива ПК"_s, m_content);
    m_events = new QTreeWidget(recent);
    m_events->setObjectName(u"overviewEvents"_s);
    m_events->setFont(font());
    m_events->setRootIsDecorated(false);
    m_events->setUniformRowHeights(true);
    m_events->setAlternatingRowColors(true);
    m_events->setSelectionMode(QAbstractItemView::SingleSelection);
    m_events->setHeaderLabels({u"Когда"_s, u"ПК"_s, u"Действие"_s, u"Кто"_s});
    m_events->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_events->header()->setStretchLastSection(true);
    m_events->setToolTip(u"Двойной щелчок или Enter: события этого ПК"_s);
    // Enter and a double click both activate a row.
    connect(m_events, &QTreeWidget::activated, this, [this](const QModelIndex& index) {
        // The row of the activated item equals its index in data().events because redraw() adds
        // the items in that order; events without a PC give no link and emit nothing.
        const OverviewLink link = m_overview.eventLink(index.row());
        if (link.list != OverviewLink::List::None) emit linkChosen(link);
    });
    auto* recentLayout = new QVBoxLayout(recent);
    recentLayout->setContentsMargins(8, 8, 8, 8);
    recentLayout->addWidget(m_events);

    // The register and what needs attention side by side; under them the
    // free components and the events, which take the spare height.
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(summary, 1, Qt::AlignTop);
    top->addWidget(attention, 1, Qt::AlignTop);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(free);
    bottom->addWidget(recent, 1);
    auto* rows = new QVBoxLayout(m_content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    rows->addLayout(top);
    rows->addLayout(bottom, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_problem);
    layout->addWidget(m_content, 1);
    // Draws the current data once, so a panel created after a refresh shows the figures at once.
    redraw();
}

void OverviewPanel::clear(QGridLayout* grid) {
    while (QLayoutItem* item = grid->takeAt(0)) {
        // Later: a figure may be the sender of the click being handled. Out
        // of sight and nameless meanwhile, so that nothing finds it again.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setObjectName(QString());
            w->setProperty("figure", false);
            w->deleteLater();
        }
        // Deleting the layout item does not delete its widget; the widget goes through the
        // deleteLater() call above.
        delete item;
    }
}

QPushButton* OverviewPanel::figure(const QString& name) const {
    // Searches all of m_content's descendants by object name; clear() blanks the names of widgets
    // waiting for deletion, so only current figures match.
    return m_content->findChild<QPushButton*>(name);
}

void OverviewPanel::addFigure(QGridLayout* grid, const QString& name, const QString& caption, int count,
                              const std::function<QList<OverviewLink>()>& links) {
    QWidget* parent = grid->parentWidget();
    // rowCount() gives the next free row, so figures stack in the order they are added.
    const int row = grid->rowCount();
    grid->addWidget(plain(caption, parent), row, 0);
    QPushButton* number = figureButton(parent, name, count, u"Открыть список"_s);
    // links() is called at click time, so the links reflect the Overview's data at that moment,
    // not when the button was made.
    connect(number, &QPushButton::clicked, this, [this, number, links] { choose(number, links()); });
    grid->addWidget(number, row, 1, Qt::AlignRight);
}

void OverviewPanel::choose(QPushButton* button, const QList<OverviewLink>& links) {
    // No links, for example when the status is no longer Shown, means nothing happens.
    if (links.isEmpty()) return;
    if (links.size() == 1) {
        emit linkChosen(links.first());
        return;
    }
    // Over several kinds: which kind's list.
    QMenu menu(button);
    for (const OverviewLink& link : links) {
        QAction* action = menu.addAction(kindCaption(link.kind) + u" — "_s + countText(link.count));
        connect(action, &QAction::triggered, this, [this, link] { emit linkChosen(link); });
    }
    // exec() blocks until an item is chosen or the menu is dismissed; the menu opens just below
    // the button and is destroyed on return together with its actions.
    menu.exec(button->mapToGlobal(QPoint(0, button->height())));
}

void OverviewPanel::redraw() {
    const OverviewData& d = m_overview.data();
    QString focused;
    // The name of the focused figure is kept, so focus can return to the rebuilt button with the
    // same name.
    if (QWidget* w = focusWidget(); w && w->property("figure").toBool()) focused = w->objectName();

    m_problem->setText(d.problem);
    m_problem->setVisible(d.status == OverviewData::Status::Unavailable);
    m_content->setVisible(d.status == OverviewData::Status::Shown);
    // Old figures are removed before the early return, so an Empty or Unavailable overview leaves
    // no stale buttons behind.
    for (QGridLayout* g : {m_summary, m_free, m_attention}) clear(g);
    m_events->clear();
    if (d.status != OverviewData::Status::Shown) return;

    addFigure(m_summary, u"pcs"_s, u"Компьютеров"_s, d.pcs,
              [this] { return QList<OverviewLink>{m_overview.pcsLink()}; });
    m_summary->addWidget(plain(u"Комплектующие по состоянию:"_s, m_summary->parentWidget(), true),
                         m_summary->rowCount(), 0, 1, 2);
    for (int i = 0; i < d.states.size(); ++i) {
        const StateCount& s = d.states[i];
        // The row of the components without a state only when there are some.
        if (s.state == 0 && s.count == 0) continue;
        // The name carries the IDSTATE rather than the position, so a restored focus finds the
        // same state even if the rows shift.
        addFigure(m_summary, u"state-"_s + QString::number(s.state), u"    "_s + s.name, s.count,
                  [this, i] { return m_overview.stateLinks(i); });
    }

    int shown = 0;
    for (const KindCount& k : d.free) {
        if (k.count == 0) continue;
        // Two columns of kinds, filled row by row.
        auto* caption = plain(kindCaption(k.kind), m_free->parentWidget());
        QPushButton* number = figureButton(m_free->parentWidget(), u"free-"_s + QString::number(k.kind), k.count,
                                           u"Открыть список свободных"_s);
        const int kind = k.kind;
        connect(number, &QPushButton::clicked, this, [this, kind] { emit linkChosen(m_overview.freeLink(kind)); });
        // The n-th shown kind goes to row n/2 and column (n%2)*2; for example, shown = 2 lands in
        // row 1, columns 0 and 1, and shown = 3 in row 1, columns 2 and 3.
        const int row = shown / 2, column = (shown % 2) * 2;
        m_free->addWidget(caption, row, column);
        m_free->addWidget(number, row, column + 1, Qt::AlignRight);
        ++shown;
    }
    // Column 2 stretches too, which leaves a gap between the two caption-and-number pairs of a
    // row.
    m_free->setColumnStretch(2, 1);
    // With no free components the grid holds a plain label, which is not a button, so the tab loop
    // below skips it.
    if (shown == 0) m_free->addWidget(plain(u"нет"_s, m_free->parentWidget()), 0, 0);

    // A figure whose table is missing is left out entirely instead of being shown as 0.
    if (d.purchases) {
        addFigure(m_attention, u"warranty-components"_s, u"Гарантия истекает: комплектующие"_s,
                  d.warrantyComponentCount(), [this] { return m_overview.warrantyComponentLinks(); });
        addFigure(m_attention, u"warranty-pcs"_s, u"Гарантия истекает: компьютеры"_s, d.warrantyPcs,
                  [this] { return QList<OverviewLink>{m_overview.warrantyPcsLink()}; });
    }
    if (d.faultyState > 0)
        addFigure(m_attention, u"faulty"_s, u"Комплектующие в состоянии «"_s + d.faultyName + u'»', d.faultyCount(),
                  [this] { return m_overview.faultyLinks(); });
    addFigure(m_attention, u"without-location"_s, u"Компьютеры без места установки"_s, d.withoutLocation,
              [this] { return QList<OverviewLink>{m_overview.withoutLocationLink()}; });
    if (d.checks)
        addFigure(m_attention, u"never-checked"_s, u"Компьютеры без сверки с оборудованием"_s, d.neverChecked,
                  [this] { return QList<OverviewLink>{m_overview.neverCheckedLink()}; });
    if (d.stocktakes) {
        addFigure(m_attention, u"not-found-pcs"_s, u"Не найдены при инвентаризации: компьютеры"_s, d.notFoundPcs,
                  [this] { return QList<OverviewLink>{m_overview.notFoundPcsLink()}; });
        addFigure(m_attention, u"not-found-components"_s, u"Не найдены при инвентаризации: комплектующие"_s,
                  d.notFoundComponentCount(), [this] { return m_overview.notFoundComponentLinks(); });
    }

    for (const OverviewEvent& e : d.events) {
        auto* item = new QTreeWidgetItem(m_events, {eventTime(e.when), e.pc, e.action, e.user});
        item->setToolTip(2, e.action);
    }
    // Selecting the first row lets Enter activate it as soon as the list gets the focus.
    if (m_events->topLevelItemCount() > 0) m_events->setCurrentItem(m_events->topLevelItem(0));

    // Tab goes as the eye does: the register, what needs attention, the free
    // components, the events.
    QWidget* previous = nullptr;
    // The grids are visited in reading order (summary, attention, free), which is not the order
    // they were created in.
    for (QGridLayout* g : {m_summary, m_attention, m_free}) {
        for (int i = 0; i < g->count(); ++i) {
            // Items come in the order they were added, so captions are skipped and the buttons
            // follow the rows; in m_free that is left then right within each row.
            auto* button = qobject_cast<QPushButton*>(g->itemAt(i)->widget());
            if (!button) continue;
            if (previous) setTabOrder(previous, button);
            previous = button;
        }
    }
    if (previous) setTabOrder(previous, m_events);

    // Focus returns only to an enabled figure of the same name; a figure that dropped to 0 is
    // disabled and does not get it back.
    if (!focused.isEmpty())
        if (QPushButton* again = figure(focused); again && again->isEnabled()) again->setFocus();
}

} // namespace mainwindow
