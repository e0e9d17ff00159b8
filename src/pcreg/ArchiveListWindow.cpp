/*
 * Builds the window of any archive list from its def and runs lists modally. The constructor
 * creates the detail, select and compare actions only where the def asks for them, and adds the
 * element label for the history. It installs the runners through which the presenter opens a child
 * list or the event comparison as a nested modal window over this one. prepare opens the list
 * before exec. Hiding the window, by any path, closes the list's rows and undoes its transaction.
 */
#include "ArchiveListWindow.h"

#include "EventCompareWindow.h"

#include <QAction>
#include <QApplication>
#include <QHideEvent>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

namespace {

// Attached devices stand out from the parts in the case, selected or not.
class DeviceRows final : public QStyledItemDelegate {
public:
    DeviceRows(const ArchiveList& list, QObject* parent) : QStyledItemDelegate(parent), m_list(list) {}

protected:
    // Device rows are green with yellow text, and navy with white when selected; setColor without
    // a group sets every colour group.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_list.rowColour(index.row()) != ArchiveList::RowColour::Device) return;
        option->backgroundBrush = QColor(0, 128, 0);
        option->palette.setColor(QPalette::Text, QColor(255, 255, 0));
        option->palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
        option->palette.setColor(QPalette::HighlightedText, Qt::white);
    }

private:
    const ArchiveList& m_list;
};

// Only "Комплектующие" gets the statistics icon; the events and the history both use the history
// icon.
app::ToolBarIcon detailIcon(DetailCommand command) {
    return command == DetailCommand::Composition ? app::ToolBarIcon::Statistics : app::ToolBarIcon::History;
}

// Without a database or dialogs nothing opens. The list is declared before the window, so the
// window that refers to it is destroyed first; the modal result is dropped.
void run(const app::Services& services, const ArchiveListDef& def, int key, int code, QWidget* parent) {
    if (!services.database || !services.dialogs) return;
    ArchiveList list(services, def);
    ArchiveListWindow window(list, parent);
    window.OpenList(key, code, false);
}

} // namespace

ArchiveListWindow::ArchiveListWindow(ArchiveList& list, QWidget* parent)
    : core::ListWindow(list, parent), m_list(list) {
    const ArchiveListDef& def = list.list();
    setObjectName(def.windowName);
    setWindowTitle(def.caption);
    using app::ToolBarIcon;

    QList<QAction*> commands;
    if (def.command != DetailCommand::None) {
        QList<QKeySequence> keys;
        // Key names such as "F3" or "Ins" are parsed by QKeySequence; the elements list gets both.
        for (const QString& k : def.commandKeys) keys << QKeySequence(k);
        m_detail = command(def.commandMenuText, detailIcon(def.command), keys, [&list] { list.openDetail(); });
        m_detail->setIconText(def.commandText);
        m_detail->setToolTip(def.commandHint);
        m_detail->setStatusTip(def.commandHint);
        commands << m_detail;
        // A double click opens the detail like the command does; lists without a detail command
        // leave double clicks unconnected.
        connect(grid(), &QAbstractItemView::doubleClicked, &list, &ArchiveList::openDetail);
    }
    if (def.enterChooses)
        m_select = command(u"Выбрать  "_s, ToolBarIcon::Select,
                           {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, [&list] { list.choose(); });
    m_exit = command(u"Выход"_s, ToolBarIcon::Exit, {QKeySequence(Qt::Key_Escape)}, [&list] { list.exit(); });

    QList<QList<QAction*>> groups;
    if (!commands.isEmpty()) groups << commands;
    groups << (m_select ? QList<QAction*>{m_select, m_exit} : QList<QAction*>{m_exit});
    QList<QAction*> editMenu = commands;
    if (def.comparesEvents) {
        m_compare = command(u"Сравнить"_s, ToolBarIcon::History, {}, [&list] { list.compareEvent(); });
        m_compare->setToolTip(u"Что изменилось в составе ПК по сравнению с предыдущим действием"_s);
        groups << QList<QAction*>{m_compare};
        editMenu << nullptr << m_compare;
    }
    build(groups, editMenu, {m_exit}, def.stretchColumn);

    if (!def.toolBarColumn.isEmpty()) {
        // The element whose history this is, named beside the buttons.
        m_element = new QLabel(this);
        m_element->setObjectName(u"element"_s);
        QFont bold = m_element->font();
        bold.setBold(true);
        m_element->setFont(bold);
        m_element->setContentsMargins(16, 0, 8, 0);
        tools()->addSeparator();
        tools()->addWidget(m_element);
        auto show = [this] { m_element->setText(m_list.toolBarText()); };
        // The label follows both the current row (stateChanged) and each reopen (rowsReset). With
        // m_element as context, the connections end when the label is destroyed.
        connect(&list, &ArchiveList::stateChanged, m_element, show);
        connect(&list, &ArchiveList::rowsReset, m_element, show);
    }
    if (def.marksDevices) grid()->setItemDelegate(new DeviceRows(list, grid()));

    // Child lists open with code 0, parented to this window, and run to their end before the
    // presenter reopens its own rows.
    list.setChildRunner([this](const ArchiveListDef& child, int key) { run(m_list.services(), child, key, 0, this); });
    if (def.comparesEvents)
        list.setCompareRunner([this](int event) { runEventCompare(m_list.services(), event, this); });
}

ArchiveListWindow::~ArchiveListWindow() = default;

void ArchiveListWindow::prepare(int key, int code, bool selectionMode) {
    // Select is hidden outside selection mode, even where the def offers it.
    if (m_select) m_select->setVisible(selectionMode);
    m_list.open(key, code, selectionMode);
    refreshState();
}

int ArchiveListWindow::OpenList(int key, int code, bool selectionMode) {
    prepare(key, code, selectionMode);
    return exec();
}

void ArchiveListWindow::reject() {
    // Escape and the close box go through the list's exit while it is unfinished; after that the
    // base reject runs.
    if (!m_list.isFinished())
        m_list.exit();
    else
        QDialog::reject();
}

void ArchiveListWindow::hideEvent(QHideEvent* event) {
    // Whatever closes the window, the list's rows close and its transaction rolls back.
    m_list.hide();
    core::ListWindow::hideEvent(event);
}

void runArchiveList(const app::Services& services, const ArchiveListDef& list, int key, int code) {
    run(services, list, key, code, QApplication::activeWindow());
}

void runPcArchive(const app::Services& services) {
    runArchiveList(services, archiveList(ArchiveListId::Pcs));
}

// pcFirst binds to IDFIRST.
void runPcEvents(const app::Services& services, int pcFirst) {
    runArchiveList(services, archiveList(ArchiveListId::Events), pcFirst);
}

// componentKey binds to IDOLD and archiveCode to CODE.
void runHistory(const app::Services& services, int componentKey, int archiveCode) {
    runArchiveList(services, archiveList(ArchiveListId::History), componentKey, archiveCode);
}

} // namespace pcreg
