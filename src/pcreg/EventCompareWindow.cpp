/*
 * Shows one event's comparison in a dialog with a bold word-wrapped heading, a tree and a single
 * close button. The tree has a top row for each of the three groups, showing its title and count,
 * and the group's parts under it in element, number and description columns. runEventCompare
 * builds the presenter, reads the comparison, and opens the dialog modally only when that read
 * succeeds.
 */
#include "EventCompareWindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

EventCompareWindow::EventCompareWindow(const EventCompare& compare, QWidget* parent) : QDialog(parent) {
    setObjectName(u"EventCompare"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);
    setWindowTitle(compare.caption());

    m_heading = new QLabel(compare.heading(), this);
    m_heading->setWordWrap(true);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);

    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(3);
    m_tree->setHeaderLabels(EventCompare::columnTitles());
    m_tree->setRootIsDecorated(true);
    m_tree->setAlternatingRowColors(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->header()->setStretchLastSection(true);

    const EventComparison& c = compare.comparison();
    // groups, titles and colours are parallel lists, so their order must match groupTitles: added
    // in green, taken out in red, kept in the palette's text colour.
    const QList<const QList<ComparedPart>*> groups = {&c.added, &c.takenOut, &c.kept};
    const QStringList titles = EventCompare::groupTitles();
    const QList<QColor> colours = {QColor(0, 110, 0), QColor(170, 0, 0), palette().color(QPalette::Text)};
    for (int g = 0; g < groups.size(); ++g) {
        // Empty groups still get a row, so a count of zero is shown. Three added parts give
        // "<title> (3)".
        auto* group = new QTreeWidgetItem(m_tree, {titles[g] + u" ("_s + QString::number(groups[g]->size()) + u')'});
        // The group row spans all three columns, so its title is not cut to the element column's
        // width.
        group->setFirstColumnSpanned(true);
        QFont font = group->font(0);
        font.setBold(true);
        group->setFont(0, font);
        group->setForeground(0, colours[g]);
        for (const ComparedPart& p : *groups[g]) {
            auto* item = new QTreeWidgetItem(group, {p.element, p.number, p.modelInfo});
            // The tooltip shows the whole description when the stretched last column is too narrow
            // for it.
            item->setToolTip(2, p.modelInfo);
        }
        group->setExpanded(true);
    }
    // Only the element and number columns are fitted to their contents, because the description
    // stretches. The element column is then kept at least 200 pixels wide.
    for (int col = 0; col < 2; ++col) m_tree->resizeColumnToContents(col);
    m_tree->setColumnWidth(0, std::max(m_tree->columnWidth(0), 200));

    auto* buttons = new QDialogButtonBox(this);
    // The button has the reject role, so pressing it makes exec() return just as closing the
    // window does.
    m_close = buttons->addButton(u"Выход"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    resize(760, 460);
}

EventCompareWindow::~EventCompareWindow() = default;

void runEventCompare(const app::Services& services, int event, QWidget* parent) {
    EventCompare compare(services);
    // When open() fails the user has already been told, or the event is unknown, and no window is
    // shown.
    if (!compare.open(event)) return;
    EventCompareWindow window(compare, parent);
    window.exec();
}

} // namespace pcreg
