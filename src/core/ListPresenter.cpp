/*
 * Implements the shared list behaviour on one transaction and one row set, which the grid model
 * reads directly. Commands of derived lists run through guard. On db::DbError it closes the rows,
 * rolls back, reloads the model and reports, and it tracks nesting so a lost connection is told
 * once per outermost command. Search, labels, CSV import and export, and printing all read the
 * same m_rows. openRows and closeRows reload the model and emit the signals the window resyncs
 * from.
 */
#include "ListPresenter.h"

#include "app/Messages.h"
#include "app/Printing.h"
#include "app/SessionState.h"
#include "db/UnitOfWork.h"

#include <QFile>

#include <QScopeGuard>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace core {

// Initialisation follows declaration order, and it must: m_tx needs m_setup.tx, m_rows is built on
// m_tx, and the model is built on m_rows and the setup's columns.
ListPresenter::ListPresenter(const app::Services& services, ListSetup setup, QObject* parent)
    : QObject(parent), m_services(services), m_setup(std::move(setup)), m_tx(*services.database, m_setup.tx),
      m_rows(m_tx), m_model(std::make_unique<app::RowSetModel>(m_rows, m_setup.columns)) {}

ListPresenter::~ListPresenter() {
    // Rows are closed first, then any work no command committed is rolled back as the presenter
    // goes.
    m_rows.close();
    m_tx.rollbackQuietly();
}

QStringList ListPresenter::sortItems() const {
    QStringList items;
    for (const SortOrder& o : m_setup.orders) items << o.item;
    return items;
}

QString ListPresenter::searchColumn() const {
    // An index out of range, including -1 for lists without a choice, falls back to the setup's
    // own search column.
    if (m_order >= 0 && m_order < m_setup.orders.size()) return m_setup.orders[m_order].searchColumn;
    return m_setup.searchColumn;
}

int ListPresenter::rowCount() {
    // Counts only the rows fetched so far; a closed row set counts 0.
    return m_rows.isOpen() ? m_rows.fetchedCount() : 0;
}

QString ListPresenter::statusText() {
    if (!m_rows.isOpen() || m_rows.current() < 0) return u"Нет записей"_s;
    const int count = rowCount();
    if (!m_rows.isOpen() || count == 0) return u"Нет записей"_s;
    // current is zero-based, so current 0 with 12 fetched rows reads as record 1 of 12.
    return u"Запись "_s + QString::number(m_rows.current() + 1) + u" из "_s + QString::number(count);
}

void ListPresenter::setCurrentRow(int row) {
    // Setting the row that is already current emits nothing, so the grid echoing a move back does
    // not loop.
    if (row == m_rows.current()) return;
    m_rows.setCurrent(row);
    emit stateChanged();
}

int ListPresenter::currentKey() const {
    const db::Row* row = m_rows.currentRow();
    return row ? row->integer(m_setup.keyColumn) : 0;
}

// ------------------------------------------------------------------ search

bool ListPresenter::isSearchCharacter(QChar c, QStringView extra) {
    // Space, comma, hyphen, period, ASCII digits and letters, and U+0410..U+044F always search;
    // any other character searches only when it is listed in extra.
    const char16_t u = c.unicode();
    if (u == u' ' || u == u',' || u == u'-' || u == u'.') return true;
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')) return true;
    // The 64 letters А..я of Windows-1251; Ё and ё are not among them.
    if (u >= 0x0410 && u <= 0x044F) return true;
    return extra.contains(c);
}

bool ListPresenter::typeKey(QChar c) {
    if (!isSearchCharacter(c, m_setup.extraSearchCharacters)) return false;
    // Each accepted character extends the text, and the search runs again with the whole
    // accumulated text.
    m_search += c;
    search();
    return true;
}

void ListPresenter::backspace() {
    if (m_search.isEmpty()) return;
    m_search.chop(1);
    search();
}

void ListPresenter::clearSearch() {
    // Clearing the text leaves the current row where it is; only the display is refreshed.
    if (m_search.isEmpty()) return;
    m_search.clear();
    emit stateChanged();
}

// The search runs over the rows on the client, fetching on as it passes.
void ListPresenter::search() {
    // A search that hits a database error while fetching is reported by guard and leaves the rows
    // closed.
    guard([this] {
        const QString column = searchColumn();
        const int c = m_rows.isOpen() ? m_rows.columnIndex(column) : -1;
        if (c >= 0) {
            app::ColumnFormat format = app::ColumnFormat::Plain;
            // Columns are matched by name, ignoring case. The last matching grid column's format
            // wins, and a column not in the grid compares as plain text.
            for (const app::GridColumn& g : m_setup.columns)
                if (g.column.compare(column, Qt::CaseInsensitive) == 0) format = g.format;
            const QString text = m_search;
            const int found = m_rows.locateIf([&](const db::Row& r) {
                // A row matches when its text, formatted as the grid shows it, starts with the
                // search text, ignoring case. For example, typing 12 finds 1234 but not 0123.
                return app::displayText(r.value(c), format).startsWith(text, Qt::CaseInsensitive);
            });
            // When nothing matches, the current row stays where it is, but the typed text is still
            // kept and shown.
            if (found >= 0) emit currentChanged(found);
        }
    });
    emit stateChanged();
}

void ListPresenter::exportCsv(const QString& caption) {
    if (m_services.printing) m_services.printing->exportCsv(*m_model, caption, [this](bool on) { emit busy(on); });
}

int ListPresenter::importCsv(const QString& fileName) {
    const std::optional<ImportTarget> target = importTarget();
    // A list without a target, an empty file name or a user who may not change gives 0 before the
    // file is opened.
    if (!target || fileName.isEmpty() || !mayChange()) return 0;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        app::showWarning(*m_services.dialogs,
                         u"Не удалось прочитать файл \"%1\": %2"_s.arg(fileName, file.errorString()));
        return 0;
    }
    const CsvTable table = readCsv(file.readAll());
    app::Dialogs& dialogs = *m_services.dialogs;
    // A long file is read and written with the count of rows on the screen.
    const auto waiting = [&dialogs](const QString& what) {
        // Returns a progress callback for one phase; its text has two placeholders, filled with
        // the count done and the total.
        return [&dialogs, what](int done, int total) { dialogs.SetWaitText(what.arg(done).arg(total)); };
    };
    // The wait window goes before a failure is told.
    struct Wait {
        app::Dialogs& dialogs;
        // The destructor runs while an exception unwinds out of the guarded lambda, so the wait
        // ends before guard's handler shows the failure.
        Wait(app::Dialogs& d, const QString& text) : dialogs(d) { dialogs.BeginWait(text); }
        ~Wait() { dialogs.EndWait(); }
    };
    ImportPlan plan;
    if (!guard([&] {
            Wait wait(dialogs, u"   Проверка файла..."_s);
            plan = planImport(m_tx, *target, table, waiting(u"   Проверено строк: %1 из %2"_s));
        }))
        return 0;
    // With no preview callback, a declined preview or a plan with problems, the import ends with
    // nothing written.
    if (!m_importPreview || !m_importPreview(*target, plan) || !plan.canImport()) return 0;
    QList<int> keys;
    // The key is read before the rows close, so a failed write can return to the same row.
    const int remembered = currentKey();
    // reopenAfterImport expects the rows closed, so they are closed before writing, even though a
    // write may fail.
    closeRows();
    const bool written = guard([&] {
        Wait wait(dialogs, u"   Ведётся сохранение данных..."_s);
        db::UnitOfWork work(m_tx);
        keys = writeImport(m_tx, *target, plan, waiting(u"   Записано строк: %1 из %2"_s));
        // commit is reached only after every row was written, so the rows go in as one unit or the
        // guard rolls back.
        work.commit();
    });
    // The list reopens even when writing failed: at the first new key on success, otherwise at the
    // remembered row. A failure to reopen is reported by its own guard.
    guard([&] { reopenAfterImport(written && !keys.isEmpty() ? keys.first() : remembered); });
    if (!written) return 0;
    app::show(*m_services.dialogs,
              {app::mkInformation, u"Импорт из CSV"_s, u"Загружено строк: %1."_s.arg(keys.size())});
    return int(keys.size());
}

QList<app::Label> ListPresenter::labels(QList<int> selectedRows) {
    QList<app::Label> labels;
    if (!hasLabels() || !m_rows.isOpen()) return labels;
    const auto label = [this](const db::Row& row) {
        return app::Label{row.text(m_setup.labelNumberColumn).trimmed(),
                          m_setup.labelModelColumn.isEmpty() ? QString()
                                                             : row.text(m_setup.labelModelColumn).trimmed()};
    };
    // The selection is sorted and duplicates are removed, so [5, 2, 5] labels row 2 and then row
    // 5. ensure fetches rows not yet read and skips indexes past the end.
    if (selectedRows.size() >= 2) {
        std::sort(selectedRows.begin(), selectedRows.end());
        selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
        for (const int i : selectedRows)
            if (i >= 0 && m_rows.ensure(i)) labels.append(label(m_rows.at(i)));
        return labels;
    }
    // One selected row or none labels every row; returning true keeps the walk going to the last
    // row.
    m_rows.forEachRow([&](const db::Row& row) {
        labels.append(label(row));
        return true;
    });
    return labels;
}

void ListPresenter::printLabels(const QString& caption, const QList<int>& selectedRows) {
    if (!hasLabels() || !m_services.printing) return;
    guard([&] {
        app::LabelRequest request{caption, {}};
        {
            // The inner scope ends busy before the print dialog opens, and the scope guard ends it
            // even when reading the rows throws.
            emit busy(true);
            const auto done = qScopeGuard([this] { emit busy(false); });
            request.labels = labels(selectedRows);
        }
        m_services.printing->printLabels(request);
        emit focusGrid();
    });
}

// ---------------------------------------------------------------- plumbing

bool ListPresenter::printList(const QString& window, const QString& caption) {
    if (!m_services.printing) return false;
    // The callback turns busy on and off around printing and hands focus back to the grid when
    // printing ends.
    return m_services.printing->printList(window, {caption, &m_rows, [this](bool printing) {
                                                       emit busy(printing);
                                                       if (!printing) emit focusGrid();
                                                   }});
}

bool ListPresenter::guard(const std::function<void()>& command, const std::optional<app::Message>& own) {
    // Only the outermost guard clears the lost-connection flag, so nested guards within one
    // command share it.
    if (m_depth == 0) m_lostShown = false;
    ++m_depth;
    bool ok = true;
    try {
        command();
    } catch (const db::DbError& e) {
        ok = false;
        // The error stops at this level: an enclosing guard's command goes on, seeing only the
        // false result.
        m_rows.close();
        m_tx.rollbackQuietly();
        m_model->reload();
        report(e, own);
        emit rowsReset();
        emit stateChanged();
        // Ends any wait cursor the failed command may have left on.
        emit busy(false);
    }
    --m_depth;
    return ok;
}

void ListPresenter::report(const db::DbError& error, const std::optional<app::Message>& own) {
    const bool lost = error.kind() == db::DbError::Kind::LostConnection;
    // One command tells of a lost connection once, however many steps meet it.
    if (lost && m_lostShown && !own) return;
    // A command's own message is still shown after a lost connection was already told.
    if (lost) m_lostShown = true;
    core::report(*m_services.dialogs, error, own);
}

bool ListPresenter::mayChange() {
    // Lists that do not check rights, and sessions that have none, may always change.
    if (!m_setup.checksRights || !m_services.session) return true;
    return app::checkChangeRights(*m_services.session, *m_services.dialogs);
}

void ListPresenter::openRows(const QString& sql, int locateKey, bool fetchAll) {
    openRows(QList<db::RowSet::Part>{{sql}}, locateKey, fetchAll);
}

void ListPresenter::openRows(QList<db::RowSet::Part> parts, int locateKey, bool fetchAll) {
    m_rows.setParts(std::move(parts));
    m_rows.open();
    if (fetchAll) m_rows.fetchAll();
    // Key 0 means no locate, so a row whose key is 0 cannot be located this way.
    if (locateKey != 0) m_rows.locate(m_setup.keyColumn, locateKey);
    m_model->reload();
    emit rowsReset();
    // The row sent is the one after locate, so the grid moves there once the reset is done.
    emit currentChanged(m_rows.current());
    emit stateChanged();
}

void ListPresenter::closeRows() {
    m_rows.close();
    m_model->reload();
    emit rowsReset();
    emit stateChanged();
}

void ListPresenter::endTransaction() noexcept {
    try {
        m_tx.commit();
    } catch (const db::DbError&) {
        m_tx.rollbackQuietly();
    }
}

void ListPresenter::startOver() {
    // Clears the result and the search, but keeps the order, the remembered key and the rows.
    m_finished = false;
    m_result = 0;
    m_search.clear();
}

void ListPresenter::finish(int result) {
    m_finished = true;
    m_result = result;
    // Emitted after the fields are set, so a receiver reading result() sees the new value.
    emit finished(result);
}

} // namespace core
