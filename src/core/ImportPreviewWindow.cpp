/*
 * Builds a modal preview of an import plan: a summary label, a read-only table with one row per
 * planned row, and load and cancel buttons. run constructs the window, executes it, and returns
 * true only when the dialog was accepted and the plan can be imported. A caller therefore gets
 * false both on cancel and for a plan that has problems.
 */
#include "ImportPreviewWindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace core {

ImportPreviewWindow::ImportPreviewWindow(const ImportTarget& target, const ImportPlan& plan, const QString& caption,
                                         QWidget* parent)
    : QDialog(parent) {
    setObjectName(u"ImportPreview"_s);
    setWindowTitle(u"Импорт из CSV — "_s + caption);
    m_summary = new QLabel(plan.summary(target.columns), this);
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The line, its problems, then the columns the file fills.
    QList<int> shown;
    // Only target columns the file fills are shown, because fileColumn.value(i, -1) is -1 for an
    // unmapped entry. For example, a target of 5 columns with 3 mapped gives a table of 3 + 2
    // columns.
    for (int i = 0; i < target.columns.size(); ++i)
        if (plan.fileColumn.value(i, -1) >= 0) shown << i;
    m_table = new QTableWidget(int(plan.rows.size()), int(shown.size()) + 2, this);
    QStringList headers{u"Строка"_s, u"Замечания"_s};
    for (int i : shown) headers << target.columns[i].label;
    m_table->setHorizontalHeaderLabels(headers);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(true);
    const QColor problemText(0xb0, 0x10, 0x10);
    const QColor problemBack(0xfd, 0xe8, 0xe8);
    for (int r = 0; r < plan.rows.size(); ++r) {
        const ImportedRow& row = plan.rows[r];
        auto* number = new QTableWidgetItem(QString::number(row.line));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignTop);
        m_table->setItem(r, 0, number);
        auto* problems = new QTableWidgetItem(row.problems.join(u'\n'));
        problems->setForeground(problemText);
        problems->setToolTip(row.problems.join(u'\n'));
        m_table->setItem(r, 1, problems);
        for (int c = 0; c < shown.size(); ++c) {
            const int i = shown[c];
            // Where the plan holds a name for the cell, that name is shown in place of the file's
            // raw text.
            const QString text = row.names.value(i).isEmpty() ? row.texts.value(i) : row.names.value(i);
            m_table->setItem(r, c + 2, new QTableWidgetItem(text));
        }
        // A row with any problem gets the pale background in every cell, including the field
        // columns, so it stands out while scrolling.
        if (!row.problems.isEmpty())
            for (int c = 0; c < m_table->columnCount(); ++c) m_table->item(r, c)->setBackground(problemBack);
    }
    m_table->resizeColumnsToContents();
    // After fitting, the problems column is held between 120 and 360 pixels, so a long list of
    // problems wraps instead of widening the table. Rows are resized only after this, so they take
    // the wrapped height.
    const int problemsWidth = qBound(120, m_table->columnWidth(1), 360);
    m_table->setColumnWidth(1, problemsWidth);
    m_table->resizeRowsToContents();

    auto* buttons = new QDialogButtonBox(this);
    m_load = buttons->addButton(u"Загрузить"_s, QDialogButtonBox::AcceptRole);
    m_load->setEnabled(plan.canImport());
    // When the plan cannot be imported, the load button stays disabled and Cancel becomes the
    // default, so Enter cancels.
    QPushButton* cancel = buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole);
    (plan.canImport() ? m_load : cancel)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    resize(900, 480);
}

bool ImportPreviewWindow::run(const ImportTarget& target, const ImportPlan& plan, const QString& caption,
                              QWidget* parent) {
    ImportPreviewWindow window(target, plan, caption, parent);
    return window.exec() == QDialog::Accepted && plan.canImport();
}

} // namespace core
