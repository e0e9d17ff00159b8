#pragma once
// A read-only list over the archives (formed PCs, events of a PC, rows of a
// header, history of a component), without its widgets. Which list it is
// comes from its row of the table of archive lists; nothing it does writes.

#include "ArchiveLists.h"

#include "core/ListPresenter.h"

#include <functional>

namespace pcreg {

class ArchiveList final : public core::ListPresenter {
    Q_OBJECT
public:
    // Shows another archive list for a key (the PC's ID, the header's ID)
    // and returns when it is closed. The view runs its window; tests drive a
    // presenter.
    using ChildRunner = std::function<void(const ArchiveListDef& list, int key)>;
    // Shows what the event (an ARHIVPK1 key) changed in the composition.
    using CompareRunner = std::function<void(int event)>;

    enum class RowColour { Plain, Device };

    ArchiveList(const app::Services& services, const ArchiveListDef& list, QObject* parent = nullptr);
    ~ArchiveList() override;

    const ArchiveListDef& list() const { return m_list; }
    const app::Services& services() const { return m_services; }
    void setChildRunner(ChildRunner run) { m_runChild = std::move(run); }
    void setCompareRunner(CompareRunner run) { m_runCompare = std::move(run); }

    // Opens the list on its first row: the formed PCs without a key, the
    // events of the PC key, the rows of the header key, or the history of
    // component key under the element code.
    void open(int key = 0, int code = 0, bool selectionMode = false);
    // The window is hidden: the list closes and its transaction is undone.
    void hide();

    QString caption() const { return m_list.caption; }
    // The element of the current row, for the tool bar of the history.
    QString toolBarText() const;
    RowColour rowColour(int row) const;
    // Every row of the list; counted when first asked for, so the first
    // screen does not wait for it.
    int rowCount() override;

    // Commands.
    void openDetail(); // "Состояния", "Комплектующие" or "История"
    void choose();     // Enter where the list takes it
    void exit();
    void setSortOrder(int index) override;
    void compareEvent(); // "Сравнить" where the list compares events

private:
    // The header whose rows "Комплектующие" shows for row, or 0 for none.
    // Throws db::DbError.
    int compositionHeader(int row);
    QString sql(const QString& orderBy) const;
    // Opens on the current ORDER BY and moves to the first row whose column
    // holds value (0: the first row). Throws db::DbError.
    void reopen(const QString& column = {}, int value = 0);
    void showEvents();
    void showComposition();
    void showHistory();

    const ArchiveListDef& m_list;
    ChildRunner m_runChild;
    CompareRunner m_runCompare;
    QList<int> m_arguments; // bound to the list's parameters
    QString m_orderBy;
    int m_total = -1; // -1: not counted yet
};

} // namespace pcreg
