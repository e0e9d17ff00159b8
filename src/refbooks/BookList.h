#pragma once
// List window of a reference book (TfmSpCeh, TfmSpUch, ...): browse mode from
// the main window, selection mode for an editor that needs a key. The window
// owns one "concurrency"+"nowait" transaction; its edit window works in it.

#include "books.h"

#include "app/RowSetModel.h"
#include "db/Database.h"
#include "db/RowSet.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace app {
struct Services;
}

namespace refbooks {

class BookEdit;

class BookList final : public QObject {
    Q_OBJECT
public:
    // Shows the edit window modally and returns its modal result. Tests
    // drive the editor here instead.
    using EditorRunner = std::function<int(BookEdit& editor)>;

    BookList(app::Services& services, const Book& book, QObject* parent = nullptr);
    ~BookList() override;

    const Book& book() const { return m_book; }
    db::Transaction& transaction() { return m_tx; }
    const db::RowSet& rows() const { return m_rows; }
    // The grid's model: the book's columns over the list's rows.
    app::RowSetModel* model() const { return m_model.get(); }
    void setEditorRunner(EditorRunner run) { m_runEditor = std::move(run); }

    // OpenList: commits, opens the book's query in its initial order.
    void open(bool selectionMode);
    // The window goes: whatever is still open in the transaction is undone.
    void close();

    QString caption() const { return m_book.caption; }
    bool selectionMode() const { return m_selectionMode; }
    bool hasSortChoice() const { return !m_book.orders.isEmpty(); }
    QStringList sortItems() const;
    int sortOrder() const { return m_order; } // item shown; -1 without a choice
    QString sql() const { return m_rows.sql(); }
    QString searchColumn() const;
    QString searchText() const { return m_search; }
    QString statusText() const;

    int rowCount() const;
    int currentRow() const { return m_rows.current(); }
    void setCurrentRow(int row); // the grid moved
    int currentKey() const;      // 0 without a current row
    int rememberedKey() const { return m_remembered; }

    bool isFinished() const { return m_result != 0; }
    int result() const { return m_result; }
    // What ViewSpr returns: the remembered key after "Выбрать", else 0.
    int chosenKey() const;

    // Commands.
    void addNew();
    void change();
    void remove();
    void select();
    void exit();
    void activate();       // double click on a row
    bool typeKey(QChar c); // false when the character does not search
    void backspace();
    void setSortOrder(int index);

    static bool isSearchChar(QChar c, const QString& extra);

signals:
    void rowsReset(); // the result was reopened or closed
    void currentChanged(int row);
    void stateChanged(); // status line, search text, sort order
    void finished(int result);

private:
    bool mayChange();
    QString buildSql() const;
    void openRows(int locateKey);
    void endTransaction(); // commit; a failed commit is rolled back
    void closeRows();
    void reopen(int locateKey);
    void search();
    int runEditor(BookEdit& editor);
    void finish(int result);

    app::Services& m_services;
    const Book& m_book;
    db::Transaction m_tx;
    db::RowSet m_rows;
    std::unique_ptr<app::RowSetModel> m_model;
    EditorRunner m_runEditor;

    bool m_selectionMode = false;
    int m_order = -1;  // item of the drop-down
    QString m_orderBy; // ORDER BY of the open query
    QString m_search;
    int m_remembered = 0;
    int m_result = 0;
};

} // namespace refbooks
