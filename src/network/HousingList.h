#pragma once
// The housing lists (TfmSpSwitchBox, TfmSpNMConvertorBox, reference books 20
// and 21): the housings with the number of modules in each, counted when the
// list was last opened. A full housing cannot be chosen. Rows are entered and
// changed in the reference books' editor, in this list's transaction.

#include "catalogue/Kinds.h"
#include "core/ListPresenter.h"
#include "refbooks/books.h"

#include <functional>

namespace refbooks {
class BookEdit;
}

namespace network {

// The book of a housing list (20, 21); nullptr for any other code.
const refbooks::Book* housingBook(int referenceKind);

class HousingList final : public core::ListPresenter {
    Q_OBJECT
public:
    // Shows the editor modally and returns its modal result.
    using EditorRunner = std::function<int(refbooks::BookEdit& editor)>;

    HousingList(const app::Services& services, const refbooks::Book& book, QObject* parent = nullptr);
    ~HousingList() override;

    const refbooks::Book& book() const { return m_book; }
    // The kind of the modules the housings hold.
    const catalogue::ComponentKind& modules() const { return m_modules; }
    QString caption() const { return m_book.caption; }
    void setEditorRunner(EditorRunner run) { m_runEditor = std::move(run); }

    // OpenList: "Выбрать  " only in selection mode.
    void open(bool selectionMode);
    // The window goes: nothing stays open in its transaction.
    void close();
    // What ViewSpr returns: the housing chosen with "Выбрать  ", else 0.
    int chosenKey() const;

    // Modules in the housing of a row and its places, as read at the last
    // opening; a housing is full when its modules take every place.
    int mounted(int row) const;
    bool isFull(int row) const;

    // Commands.
    void addNew();
    void change();
    void remove();
    void select();
    void exit();
    void setSortOrder(int) override {} // one order only

private:
    void closeRows();
    void reopen(int locateKey);
    int runEditor(refbooks::BookEdit& editor);

    const refbooks::Book& m_book;
    const catalogue::ComponentKind& m_modules;
    EditorRunner m_runEditor;
    int m_chosen = 0;
};

} // namespace network
