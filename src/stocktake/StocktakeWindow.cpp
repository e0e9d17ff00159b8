/*
 * Runs a stocktake in a dialog with two pages in a stacked widget: page 0 chooses a place or an
 * unfinished stocktake, and page 1 takes codes into a table that mirrors Stocktake::items() row
 * for row. Every call that reads or writes the database goes through attempt(), which reports a
 * db::DbError and returns false, so the caller skips its screen updates and the window stays as it
 * was. After each scan, refresh, finish or move, the affected rows are redrawn by showRow() and
 * the counts line is recomputed from the stocktake. The editors, the PC choice and the export file
 * name come from std::function members set in the constructor, which tests may replace. A
 * stocktake must be started or opened before the scanning page is shown; the shortcuts check
 * scanning() so they do nothing on page 0.
 */
#include "StocktakeWindow.h"

#include "app/Messages.h"
#include "core/CsvExport.h"
#include "core/Failure.h"
#include "pcreg/CompositionEditWindow.h"
#include "pcreg/PcDataEditWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace stocktake {

namespace {

// The order must match Stocktake::actTitles() and rowTexts(): the header labels and each cell's
// text are taken from them by index, and showRow() reads texts[c] for every c below colCount.
enum Column { colMark, colCode, colWhat, colRecorded, colBy, colWhen, colCount };

// Each found, elsewhere or unknown mark gets its own tint; Missing falls through to white, so a
// row not yet scanned looks like a plain row.
QColor background(Mark mark) {
    switch (mark) {
    case Mark::Found: return {0xd9, 0xf2, 0xdc};
    case Mark::Elsewhere: return {0xfc, 0xe9, 0xc4};
    case Mark::Unknown: return {0xf8, 0xd3, 0xd3};
    case Mark::Missing: break;
    }
    return Qt::white;
}

} // namespace

StocktakeWindow::StocktakeWindow(const app::Services& services, QWidget* parent)
    : QDialog(parent), m_services(services), m_stocktake(services) {
    setObjectName(u"TfmStocktake"_s);
    setWindowTitle(u"Инвентаризация"_s);
    m_pages = new QStackedWidget(this);

    // The place, or a stocktake begun before.
    auto* choose = new QWidget(m_pages);
    auto* fresh = new QGroupBox(u"Новая инвентаризация"_s, choose);
    m_kind = new QComboBox(fresh);
    // These four entries must stay in the order of PlaceKind's values (0 to 3), because
    // fillChoices() and startNew() cast the combo index straight to PlaceKind.
    m_kind->addItems({u"все места"_s, u"цех"_s, u"участок"_s, u"комната"_s});
    m_choice = new QComboBox(fresh);
    m_room = new QLineEdit(fresh);
    m_room->setMaxLength(30);
    m_start = new QPushButton(u"Начать"_s, fresh);
    auto* form = new QFormLayout(fresh);
    form->addRow(u"Место:"_s, m_kind);
    form->addRow(u"Какое:"_s, m_choice);
    form->addRow(u"Комната:"_s, m_room);
    form->addRow(QString(), m_start);
    auto* begun = new QGroupBox(u"Начатые и не завершённые"_s, choose);
    m_unfinished = new QListWidget(begun);
    m_continue = new QPushButton(u"Продолжить"_s, begun);
    auto* begunLayout = new QVBoxLayout(begun);
    begunLayout->addWidget(m_unfinished);
    begunLayout->addWidget(m_continue, 0, Qt::AlignRight);
    auto* chooseLayout = new QHBoxLayout(choose);
    chooseLayout->addWidget(fresh, 1);
    chooseLayout->addWidget(begun, 1);
    m_pages->addWidget(choose);

    // Scanning.
    auto* scan = new QWidget(m_pages);
    m_place = new QLabel(scan);
    QFont bold = m_place->font();
    bold.setBold(true);
    m_place->setFont(bold);
    m_code = new QLineEdit(scan);
    m_code->setMaxLength(40);
    m_code->setPlaceholderText(u"Отсканируйте или наберите инвентарный номер и нажмите Enter"_s);
    QFont large = m_code->font();
    large.setPointSizeF(large.pointSizeF() * 1.3);
    m_code->setFont(large);
    m_counts = new QLabel(scan);
    m_last = new QLabel(scan);
    m_table = new QTableWidget(0, colCount, scan);
    m_table->setHorizontalHeaderLabels(Stocktake::actTitles());
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    m_refresh = new QPushButton(u"Обновить (F5)"_s, scan);
    m_refresh->setToolTip(u"Взять номера, отмеченные на других рабочих местах"_s);
    m_finish = new QPushButton(u"Завершить..."_s, scan);
    m_finish->setToolTip(u"Записать акт: найденное, ненайденное, найденное в другом месте"_s);
    m_move = new QPushButton(u"Переместить сюда..."_s, scan);
    m_move->setToolTip(u"Найденный здесь ПК: изменить место установки; комплектующее: переставить в ПК этого места"_s);
    m_move->setEnabled(false);
    m_export = new QPushButton(u"Экспорт в CSV..."_s, scan);
    m_export->setToolTip(u"Акт инвентаризации для электронной таблицы"_s);
    m_print = new QPushButton(u"Печать акта"_s, scan);
    m_print->setToolTip(u"Акт инвентаризации через генератор отчётов (Ctrl+P)"_s);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(u"Номер:"_s, scan));
    codeRow->addWidget(m_code, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_last, 1);
    buttons->addWidget(m_move);
    buttons->addWidget(m_print);
    buttons->addWidget(m_export);
    buttons->addWidget(m_refresh);
    buttons->addWidget(m_finish);
    auto* scanLayout = new QVBoxLayout(scan);
    scanLayout->addWidget(m_place);
    scanLayout->addLayout(codeRow);
    scanLayout->addWidget(m_counts);
    scanLayout->addWidget(m_table, 1);
    scanLayout->addLayout(buttons);
    // The scanning page is added second, at index 1, which is the index that scanning() and
    // showScanning() rely on.
    m_pages->addWidget(scan);

    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    close->button(QDialogButtonBox::Close)->setText(u"Закрыть"_s);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(close);

    // The signal fires only when the index changes, so the constructor also calls fillChoices()
    // once for the first kind.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { fillChoices(); });
    connect(m_start, &QPushButton::clicked, this, &StocktakeWindow::startNew);
    connect(m_continue, &QPushButton::clicked, this, &StocktakeWindow::continueChosen);
    connect(m_unfinished, &QListWidget::itemActivated, this, &StocktakeWindow::continueChosen);
    connect(m_code, &QLineEdit::returnPressed, this, &StocktakeWindow::scanCode);
    connect(m_refresh, &QPushButton::clicked, this, &StocktakeWindow::refreshLines);
    connect(m_finish, &QPushButton::clicked, this, &StocktakeWindow::finishStocktake);
    connect(m_export, &QPushButton::clicked, this, &StocktakeWindow::exportAct);
    connect(m_print, &QPushButton::clicked, this, &StocktakeWindow::printAct);
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    // Only on the scanning page, because before a stocktake is started or opened there is no act
    // to print.
    connect(print, &QShortcut::activated, this, [this] {
        if (scanning()) printAct();
    });
    connect(m_move, &QPushButton::clicked, this, &StocktakeWindow::moveHere);
    connect(m_table, &QTableWidget::currentCellChanged, this,
            [this](int row) { m_move->setEnabled(m_stocktake.canMoveHere(row)); });
    runLocationEditor = [this](pcreg::PcDataEdit& edit) {
        pcreg::PcDataEditWindow editor(edit, this);
        editor.exec();
    };
    runCompositionEditor = [this](pcreg::CompositionEdit& edit) {
        pcreg::CompositionEditWindow editor(edit, this);
        editor.exec();
    };
    // Returns 0 when the dialog is cancelled or the returned text is not among the names.
    // Otherwise the position of the name maps back to its PC; for example, choosing the second
    // name gives pcs[1].id.
    choosePc = [this](const QList<Choice>& pcs, const Item& item) {
        QStringList names;
        for (const Choice& pc : pcs) names << pc.name;
        bool ok = false;
        const QString chosen = QInputDialog::getItem(
            this, u"Переместить сюда"_s, u"%1 %2 поставить в ПК:"_s.arg(item.what, item.code), names, 0, false, &ok);
        const qsizetype at = names.indexOf(chosen);
        return ok && at >= 0 ? pcs[at].id : 0;
    };
    chooseExportFile = [this] {
        // The suggested name carries the stocktake's number: stocktake 12 gives "Инвентаризация
        // 12.csv". A cancelled dialog returns an empty name, which stops exportAct().
        return QFileDialog::getSaveFileName(this, u"Экспорт в CSV"_s, u"Инвентаризация %1.csv"_s.arg(m_stocktake.id()),
                                            u"Файлы CSV (*.csv)"_s);
    };
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, [this] {
        if (scanning()) refreshLines();
    });

    fillChoices();
    fillUnfinished();
    resize(960, 600);
}

StocktakeWindow::~StocktakeWindow() = default;

bool StocktakeWindow::scanning() const {
    return m_pages->currentIndex() == 1;
}

// A database failure is told and the window stays as it was.
bool StocktakeWindow::attempt(const std::function<void()>& work) {
    // Only db::DbError is caught, and any other exception propagates. The false return tells the
    // caller to skip everything after the failed work.
    try {
        work();
        return true;
    } catch (const db::DbError& e) {
        core::report(*m_services.dialogs, e);
        return false;
    }
}

void StocktakeWindow::fillChoices() {
    const PlaceKind kind = PlaceKind(m_kind->currentIndex());
    m_choice->clear();
    // The room field is usable only for a room; the choice box is disabled for all places but is
    // still filled from choices().
    m_choice->setEnabled(kind != PlaceKind::All);
    m_room->setEnabled(kind == PlaceKind::Room);
    // If the read fails, the box stays empty, so its currentIndex() is -1 and startNew() hands
    // placeProblem() a place with none chosen.
    attempt([&] {
        for (const Choice& c : m_stocktake.choices(kind)) m_choice->addItem(c.name, c.id);
    });
}

void StocktakeWindow::fillUnfinished() {
    m_unfinished->clear();
    attempt([&] {
        for (const Summary& s : m_stocktake.unfinishedOnes()) {
            auto* item = new QListWidgetItem(summaryText(s), m_unfinished);
            // The stocktake's number rides in Qt::UserRole, and continueChosen() reads it back
            // from there.
            item->setData(Qt::UserRole, s.id);
        }
    });
    m_continue->setEnabled(m_unfinished->count() > 0);
    // The first entry is preselected, which is the newest, since unfinished() returns them newest
    // first; with no entries, Continue is disabled.
    if (m_unfinished->count() > 0) m_unfinished->setCurrentRow(0);
}

void StocktakeWindow::startNew() {
    const PlaceKind kind = PlaceKind(m_kind->currentIndex());
    if (const PlaceProblem problem = placeProblem(kind, m_choice->currentIndex() >= 0, m_room->text());
        !problem.text.isEmpty()) {
        app::showWarning(*m_services.dialogs, problem.text);
        if (problem.room) m_room->setFocus();
        return;
    }
    const Place place{kind, m_choice->currentData().toInt(), m_room->text().trimmed(),
                      placeName(kind, m_choice->currentText(), m_room->text())};
    // Switches to scanning only when start() succeeded; on a failure the place page stays as it
    // was.
    if (attempt([&] { m_stocktake.start(place); })) showScanning();
}

void StocktakeWindow::continueChosen() {
    QListWidgetItem* item = m_unfinished->currentItem();
    if (!item) return;
    const int id = item->data(Qt::UserRole).toInt();
    if (attempt([&] { m_stocktake.open(id); })) showScanning();
}

void StocktakeWindow::showScanning() {
    m_place->setText(u"Инвентаризация № %1: %2"_s.arg(m_stocktake.id()).arg(m_stocktake.place().text));
    // Dropping every row first clears what an earlier stocktake in this window left, before sizing
    // the table to the new item list.
    m_table->setRowCount(0);
    m_table->setRowCount(int(m_stocktake.items().size()));
    for (int row = 0; row < m_stocktake.items().size(); ++row) showRow(row);
    m_table->resizeColumnsToContents();
    // Room for every mark, whichever the codes bring later.
    const QFontMetrics metrics(m_table->font());
    // The mark column is sized from the Elsewhere text plus 16 pixels of padding, whatever the
    // current rows hold. The code column is at least as wide as a sample code, and the two text
    // columns are at least 220 pixels wide.
    m_table->setColumnWidth(colMark, metrics.horizontalAdvance(markText(Mark::Elsewhere)) + 16);
    m_table->setColumnWidth(colCode, qMax(m_table->columnWidth(colCode), metrics.horizontalAdvance(u"ИНВ-000000"_s)));
    m_table->setColumnWidth(colWhat, qMax(m_table->columnWidth(colWhat), 220));
    m_table->setColumnWidth(colRecorded, qMax(m_table->columnWidth(colRecorded), 220));
    showCounts();
    m_pages->setCurrentIndex(1);
    // A finished stocktake takes no codes and cannot be finished again, but its rows can still be
    // refreshed, printed and exported.
    m_code->setEnabled(!m_stocktake.finished());
    m_finish->setEnabled(!m_stocktake.finished());
    m_code->setFocus();
}

void StocktakeWindow::showRow(int row) {
    const Item& item = m_stocktake.items()[row];
    // A code that was not expected is appended to items(), so its row may lie past the table's
    // end: with 10 rows, a new row 10 grows the table to 11.
    if (row >= m_table->rowCount()) m_table->setRowCount(row + 1);
    const QStringList texts = Stocktake::rowTexts(item);
    for (int c = 0; c < colCount; ++c) {
        // Every cell is replaced on each redraw, and the table takes ownership of the new item.
        auto* cell = new QTableWidgetItem(texts[c]);
        cell->setToolTip(texts[c]); // the whole text of a cut cell
        cell->setBackground(background(item.mark));
        m_table->setItem(row, c, cell);
    }
}

void StocktakeWindow::showCounts() {
    m_counts->setText(countsText(m_stocktake.counts()));
}

void StocktakeWindow::scanCode() {
    const QString code = m_code->text();
    Stocktake::Scan scan;
    // A failed code stays in the field, to be sent again.
    if (!attempt([&] { scan = m_stocktake.scan(code); }) || scan.row < 0) return;
    m_code->clear();
    showRow(scan.row);
    const Item& item = m_stocktake.items()[scan.row];
    m_last->setText(scanText(item, scan.repeated));
    // Making it the current cell fires currentCellChanged, which updates the Move button for this
    // row.
    m_table->setCurrentCell(scan.row, colCode);
    m_table->scrollToItem(m_table->item(scan.row, colCode));
    showCounts();
}

void StocktakeWindow::refreshLines() {
    if (!attempt([&] { m_stocktake.refresh(); })) return;
    // Every row is redrawn because another workstation may have marked any of them; showRow()
    // grows the table for rows appended meanwhile.
    for (int row = 0; row < m_stocktake.items().size(); ++row) showRow(row);
    showCounts();
}

void StocktakeWindow::finishStocktake() {
    // The question is built from the current counts, so the user sees how many items are still
    // missing before the act is written.
    if (!app::confirm(*m_services.dialogs, finishQuestion(m_stocktake.counts()))) return;
    if (!attempt([&] { m_stocktake.finish(); })) return;
    // Redraws the rows and counts from the database as finish() left them; a failure here is
    // reported on its own, after the act has already been written.
    refreshLines();
    m_code->setEnabled(false);
    m_finish->setEnabled(false);
    m_last->setText(u"Инвентаризация завершена, акт записан."_s);
}

void StocktakeWindow::exportAct() {
    const QString name = chooseExportFile ? chooseExportFile() : QString();
    if (name.isEmpty()) return;
    // Written whole or not at all: an existing file stays as it was on failure.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(core::csvText(m_stocktake.actTitles(), m_stocktake.actRows())) < 0 || !file.commit()) {
        // errorString() describes whichever of the open, write or commit steps failed.
        app::showError(*m_services.dialogs, u"Не удалось записать файл \"%1\": %2"_s.arg(name, file.errorString()));
        return;
    }
    m_last->setText(u"Акт записан в файл %1"_s.arg(name));
}

void StocktakeWindow::printAct() {
    // Without a printing service, both the button and Ctrl+P do nothing.
    if (!m_services.printing) return;
    // The status line changes only when printAct() reports that the act was handed over.
    if (m_services.printing->printAct(m_stocktake.act())) m_last->setText(u"Акт передан генератору отчётов."_s);
}

void StocktakeWindow::moveHere() {
    const int row = m_table->currentRow();
    if (!m_stocktake.canMoveHere(row)) return;
    const bool pc = m_stocktake.items()[row].kind == kPcKind;
    int into = 0;
    // A component needs a target PC before any editor opens; a cancel, or no PCs here, returns 0
    // and nothing is read or written.
    if (!pc) {
        into = choosePc ? choosePc(m_stocktake.pcsHere(), m_stocktake.items()[row]) : 0;
        if (into == 0) return;
    }
    // Taken before the editors run, since the move may change the row's recorded place, and
    // moveText() needs the place the item came from.
    const QString before = m_stocktake.items()[row].recorded;
    bool moved = false;
    if (!attempt([&] {
            moved = pc ? m_stocktake.moveHere(row, runLocationEditor)
                       : m_stocktake.moveIntoPc(row, into, runCompositionEditor);
        }))
        return;
    showRow(row);
    // Checked again, since an item now held at this place may no longer be movable.
    m_move->setEnabled(m_stocktake.canMoveHere(row));
    m_last->setText(moveText(m_stocktake.items()[row], before, moved));
    m_code->setFocus();
}

void runStocktake(const app::Services& services, QWidget* parent) {
    // The window lives on the stack only for its modal run, so each call starts with a fresh
    // Stocktake and a fresh place page.
    StocktakeWindow window(services, parent);
    window.exec();
}

} // namespace stocktake
