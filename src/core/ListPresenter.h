#pragma once
// What every list window does, without its widgets: the list's transaction
// and rows, the sort orders, the remembered key, the incremental search, the
// status line, the rights check and the guard that keeps a database failure
// inside the command that met it. A family of lists (components, reference
// books, ...) derives from it and adds its commands; what differs between the
// lists of one family is a row of that family's table.

#include "Failure.h"
#include "TableImport.h"

#include "app/Printing.h"
#include "app/RowSetModel.h"
#include "app/Services.h"
#include "db/Database.h"
#include "db/RowSet.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace core {

// One item of the drop-down "Выбрать вид сортировки".
struct SortOrder {
    QString item{};
    QString orderBy{};      // appended to the list query
    QString searchColumn{}; // column the incremental search compares
};

struct ListSetup {
    db::TxMode tx = db::TxMode::ConcurrencyNoWait;
    QList<app::GridColumn> columns{};
    QList<SortOrder> orders{};
    QString keyColumn = QStringLiteral("ID");             // of the list query
    QString searchColumn{};                               // lists without orders
    QString extraSearchCharacters{};                      // typed characters that search besides the usual ones
    QString searchLabel = QStringLiteral("    Поиск   "); // before the search display
    bool checksRights = true;                             // rights level 3 may not change anything
    // "Печать этикеток": the columns of the inventory number and of the
    // model; a list without a number column prints no labels.
    QString labelNumberColumn{};
    QString labelModelColumn{};
};

class ListPresenter : public QObject {
    Q_OBJECT
public:
    ListPresenter(const app::Services& services, ListSetup setup, QObject* parent = nullptr);
    ~ListPresenter() override;

    const ListSetup& setup() const { return m_setup; }
    db::Transaction& transaction() { return m_tx; }
    db::RowSet& rows() { return m_rows; }
    const db::RowSet& rows() const { return m_rows; }
    app::RowSetModel* model() const { return m_model.get(); }

    bool hasSortChoice() const { return !m_setup.orders.isEmpty(); }
    QStringList sortItems() const;
    int sortOrder() const { return m_order; } // item shown; -1 without a choice
    QString searchColumn() const;
    QString searchText() const { return m_search; }
    // "Запись N из M", or "Нет записей" while nothing is shown.
    QString statusText();
    // Every row of the list; a family that fetches in pages counts on demand.
    virtual int rowCount();

    int currentRow() const { return m_rows.current(); }
    void setCurrentRow(int row); // the grid moved
    int currentKey() const;      // 0 without a current row
    int rememberedKey() const { return m_key; }
    bool selectionMode() const { return m_selectionMode; }
    bool isFinished() const { return m_finished; }
    int result() const { return m_result; }

    // The sort box chose an order.
    virtual void setSortOrder(int index) = 0;

    // Typed characters search in the column of the order; false when the
    // character does not search.
    bool typeKey(QChar c);
    void backspace();
    static bool isSearchCharacter(QChar c, QStringView extra = {});

    // "Экспорт в CSV...": every row of the list as its grid shows them; the
    // file offered is named after the caption of the list's window.
    void exportCsv(const QString& caption = {});

    // "Импорт из CSV...": rows of a spreadsheet loaded into the list's table,
    // in lists that give a target. The preview shows the plan and returns
    // true when the user loads it; without one nothing is loaded.
    virtual std::optional<ImportTarget> importTarget() { return std::nullopt; }
    using ImportPreview = std::function<bool(const ImportTarget&, const ImportPlan&)>;
    void setImportPreview(ImportPreview preview) { m_importPreview = std::move(preview); }
    // Reads the file, shows its plan and, when every row can go in and the
    // user agrees, writes them all in one unit. Returns the rows written.
    int importCsv(const QString& fileName);

    // Whether the list prints labels ("Печать этикеток").
    bool hasLabels() const { return !m_setup.labelNumberColumn.isEmpty(); }
    // The labels of the rows chosen in the grid: two or more selected rows,
    // in the order shown; one selected row or none (the grid always has its
    // current row selected) labels every row shown. Reads the rows not yet
    // fetched. Throws db::DbError.
    QList<app::Label> labels(QList<int> selectedRows);
    // "Печать этикеток": a sheet of those labels through the print port;
    // the caption is the window's.
    void printLabels(const QString& caption, const QList<int>& selectedRows);

signals:
    void rowsReset(); // the rows were reopened or closed
    void currentChanged(int row);
    void stateChanged(); // status line, search text, sort order
    void focusGrid();
    void busy(bool on);
    void finished(int result);

protected:
    // Runs one command. A database error does not leave it: the rows close,
    // the transaction rolls back, the user is told (the command's own message
    // when it has one) and the window stays usable. False when it failed.
    bool guard(const std::function<void()>& command, const std::optional<app::Message>& own = {});
    // Tells the user about a failure the command handles itself.
    void report(const db::DbError& error, const std::optional<app::Message>& own = {});

    // Rights level 3 reads only; the refusal is shown.
    bool mayChange();

    // Prints the rows as shown with the print definition of the window
    // (TfmSpCPU, ...); the grid keeps still meanwhile. Throws db::DbError.
    bool printList(const QString& window, const QString& caption);

    // Opens the rows on sql and moves to the row whose key is locateKey (when
    // not 0). Throws db::DbError.
    void openRows(const QString& sql, int locateKey = 0, bool fetchAll = false);
    // The same for a result read in parts (see db::RowSet::setParts).
    void openRows(QList<db::RowSet::Part> parts, int locateKey = 0, bool fetchAll = false);
    void closeRows();
    // Ends the transaction so that what opens next sees the present database:
    // commit, or when that fails roll back. Never throws.
    void endTransaction() noexcept;
    void rollback() noexcept { m_tx.rollbackQuietly(); }

    void setOrder(int index) { m_order = index; }
    void setSelectionMode(bool on) { m_selectionMode = on; }
    void remember(int key) { m_key = key; }
    void clearSearch();
    void startOver(); // a fresh start of the window: no result, no search
    // After rows were loaded: the list shows them, at the first of the keys.
    // The rows are closed when it is called. Throws db::DbError.
    virtual void reopenAfterImport(int key) { (void)key; }
    void finish(int result);

    const app::Services& m_services;

private:
    void search();

    ListSetup m_setup;
    db::Transaction m_tx;
    db::RowSet m_rows;
    std::unique_ptr<app::RowSetModel> m_model;

    int m_order = -1;
    int m_key = 0;
    QString m_search;
    bool m_selectionMode = false;
    bool m_finished = false;
    int m_result = 0;
    int m_depth = 0;          // nesting of guarded commands
    bool m_lostShown = false; // a lost connection was told during this command
    ImportPreview m_importPreview;
};

} // namespace core
