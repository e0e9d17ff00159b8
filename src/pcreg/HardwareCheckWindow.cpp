/*
 * Shows a HardwareCheck's rows in a five-column table, tinted by status, and turns four command
 * buttons into calls on that check for the selected row. The window keeps no copy of the
 * decisions: each change the check reports through changed() rebuilds the table and re-enables the
 * buttons. Linking asks chooseComponent, by default a list dialog of the check's candidates, which
 * free component to take. runHardwareCheck ties it together: read a file or the one last stored,
 * run the window modally, and apply only on OK.
 */
#include "HardwareCheckWindow.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

namespace {

// columnCount closes the enum so it counts the columns; refresh indexes its five texts by these
// values, so the header labels, the texts and this enum must keep one order.
enum Column { colKind, colRegister, colMachine, colStatus, colDecision, columnCount };

// Every cell of a row gets its status's colour; the empty QColor at the end is reached only for a
// value outside the three statuses.
QColor statusColour(CheckRow::Status status) {
    switch (status) {
    case CheckRow::Status::Same: return QColor(0xdf, 0xf0, 0xd8);
    case CheckRow::Status::OnlyRegister: return QColor(0xf8, 0xd7, 0xda);
    case CheckRow::Status::OnlyMachine: return QColor(0xfc, 0xf3, 0xcf);
    }
    return {};
}

// The list of free components offered for a part of the machine.
int pickFromList(const QList<RegisterPart>& offered, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(u"Свободные компоненты"_s);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(u"Подходящие по модели стоят первыми:"_s, &dialog));
    auto* list = new QListWidget(&dialog);
    for (const RegisterPart& p : offered)
        list->addItem(p.idbg + u"  "_s + p.model + (p.size.isEmpty() ? QString() : u", "_s + p.size));
    // The first entry is selected from the start, so OK without a click takes the first offered
    // one; linkCurrent never opens this list empty.
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    dialog.resize(520, 360);
    // Cancel or closing gives -1, which linkCurrent treats as no choice.
    return dialog.exec() == QDialog::Accepted ? list->currentRow() : -1;
}

} // namespace

HardwareCheckWindow::HardwareCheckWindow(HardwareCheck& check, QWidget* parent) : QDialog(parent), m_check(check) {
    setObjectName(u"HardwareCheck"_s);
    setWindowTitle(u"Сверка с оборудованием"_s);
    auto* layout = new QVBoxLayout(this);
    QString source = u"Файл: "_s + check.fileName();
    if (!check.lastChecked().isEmpty()) source += u"  (сверка от "_s + check.lastChecked() + u')';
    layout->addWidget(new QLabel(source, this));

    m_table = new QTableWidget(this);
    m_table->setColumnCount(columnCount);
    m_table->setHorizontalHeaderLabels({u"Устройство"_s, u"В учёте"_s, u"В компьютере"_s, u"Сверка"_s, u"Решение"_s});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    QHeaderView* header = m_table->horizontalHeader();
    for (const int c : {colKind, colStatus, colDecision})
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    for (const int c : {colRegister, colMachine}) header->setSectionResizeMode(c, QHeaderView::Stretch);
    m_table->setWordWrap(false);
    layout->addWidget(m_table);

    auto* commands = new QHBoxLayout;
    m_link = new QPushButton(u"&Включить имеющийся..."_s, this);
    m_create = new QPushButton(u"&Создать новый"_s, this);
    m_takeOut = new QPushButton(u"&Изъять из состава"_s, this);
    m_undo = new QPushButton(u"&Отменить решение"_s, this);
    // Without autoDefault a command button that has taken the focus is not pressed by Enter.
    for (QPushButton* b : {m_link, m_create, m_takeOut, m_undo}) {
        b->setAutoDefault(false);
        commands->addWidget(b);
    }
    commands->addStretch();
    layout->addLayout(commands);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"Перенести в состав"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Отмена"_s);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_link, &QPushButton::clicked, this, &HardwareCheckWindow::linkCurrent);
    // These act on the current row only; the table is redrawn not here but through the check's
    // changed signal connected below.
    connect(m_create, &QPushButton::clicked, this, [this] { m_check.create(currentRow()); });
    connect(m_takeOut, &QPushButton::clicked, this, [this] { m_check.takeOut(currentRow()); });
    connect(m_undo, &QPushButton::clicked, this, [this] { m_check.undo(currentRow()); });
    // Fires on every move of the current cell, including the setCurrentCell calls in the
    // constructor and in refresh.
    connect(m_table, &QTableWidget::currentCellChanged, this, &HardwareCheckWindow::updateButtons);
    connect(&check, &HardwareCheck::changed, this, &HardwareCheckWindow::refresh);
    chooseComponent = [this](const QList<RegisterPart>& offered) { return pickFromList(offered, this); };

    refresh();
    // refresh has already run updateButtons with no row current; putting the first row current
    // sets the buttons for it.
    if (m_table->rowCount() > 0) m_table->setCurrentCell(0, 0);
    resize(1100, 480);
}

HardwareCheckWindow::~HardwareCheckWindow() = default;

int HardwareCheckWindow::currentRow() const {
    return m_table->currentRow();
}

void HardwareCheckWindow::refresh() {
    // The selection is remembered across the rebuild; when the rows have shrunk below it, it is
    // not put back.
    const int keep = m_table->currentRow();
    const QList<CheckRow>& rows = m_check.rows();
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList texts{m_check.kindName(rows[r].kind), m_check.registerText(r), m_check.machineText(r),
                                m_check.statusText(r), m_check.decisionText(r)};
        for (int c = 0; c < columnCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setBackground(statusColour(rows[r].status));
            m_table->setItem(r, c, item);
        }
    }
    if (keep >= 0 && keep < m_table->rowCount()) m_table->setCurrentCell(keep, 0);
    // Called directly because putting back the same cell may not emit currentCellChanged.
    updateButtons();
}

void HardwareCheckWindow::updateButtons() {
    const int r = currentRow();
    m_link->setEnabled(m_check.canLinkOrCreate(r));
    m_create->setEnabled(m_check.canLinkOrCreate(r));
    m_takeOut->setEnabled(m_check.canTakeOut(r));
    m_undo->setEnabled(m_check.canUndo(r));
}

void HardwareCheckWindow::linkCurrent() {
    const int r = currentRow();
    const QList<RegisterPart> offered = m_check.candidates(r);
    if (offered.isEmpty()) return;
    // A chooser emptied by a test links nothing, and the range check keeps a replaced chooser's
    // answer from indexing outside the list.
    const int chosen = chooseComponent ? chooseComponent(offered) : -1;
    if (chosen >= 0 && chosen < offered.size()) m_check.link(r, offered[chosen]);
}

bool runHardwareCheck(const app::Services& services, db::Transaction& tx, CompositionEdit& edit, const QString& path,
                      QWidget* parent) {
    HardwareCheck check(services, tx, edit);
    // An empty path means the file stored with the last save; a failed read returns false before
    // any window opens.
    if (!(path.isEmpty() ? check.openLast() : check.open(path))) return false;
    HardwareCheckWindow window(check, parent);
    if (window.exec() != QDialog::Accepted) return false;
    // Only after OK do the decisions reach the editor; Cancel leaves the composition as it was.
    check.apply();
    return true;
}

} // namespace pcreg
