#pragma once
// List window of a reference book (TfmSpCeh, TfmSpUch, ...): browse mode from
// the main window, selection mode for an editor that needs a key. The window
// owns one "concurrency"+"nowait" transaction; its edit window works in it.

#include "books.h"

#include "core/ListPresenter.h"

#include <functional>

namespace refbooks {

class BookEdit;

class BookList final : public core::ListPresenter {
    Q_OBJECT
public:
    // Shows the edit window modally and returns its modal result. Tests
    // drive the editor here instead.
    using EditorRunner = std::function<int(BookEdit& editor)>;

    BookList(app::Services& services, const Book& book, QObject* parent = nullptr);
    ~BookList() override;

    const Book& book() const { return m_book; }
    void setEditorRunner(EditorRunner run) { m_runEditor = std::move(run); }

    // OpenList: commits, opens the book's query in its initial order.
    void open(bool selectionMode);
    // The window goes: whatever is still open in the transaction is undone.
    void close();

    QString caption() const { return m_book.caption; }
    QString sql() const { return rows().sql(); }
    // What ViewSpr returns: the key of the row chosen with "Выбрать", else 0.
    int chosenKey() const;

    // Commands.
    void addNew();
    void change();
    void remove();
    void select();
    void exit();
    void activate(); // double click on a row
    void setSortOrder(int index) override;

    // "Импорт из CSV...": new rows of the book; the housings' books load none.
    std::optional<core::ImportTarget> importTarget() override;

protected:
    void reopenAfterImport(int key) override;

private:
    QString buildSql() const;
    void closeRows();
    void reopen(int locateKey);
    int runEditor(BookEdit& editor);

    const Book& m_book;
    EditorRunner m_runEditor;
    QString m_orderBy; // ORDER BY of the open query
    int m_chosen = 0;
};

} // namespace refbooks
