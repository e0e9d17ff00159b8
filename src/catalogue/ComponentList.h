#pragma once
// The list window of every component kind, without its widgets: the list
// query and its transaction, sort orders, incremental search, the commands
// and the remembered key that carries the position across reopenings.

#include "Archive.h"
#include "ComponentEdit.h"
#include "Kinds.h"
#include "RowSetModel.h"

#include "app/Services.h"
#include "app/Windows.h"
#include "db/RowSet.h"

#include <QObject>

#include <functional>
#include <memory>

namespace catalogue {

class ComponentList : public QObject {
    Q_OBJECT
public:
    enum Result { resultChosen = 1, resultExit = 2 };

    ComponentList(const app::Services& services, const ComponentKind& kind, QObject* parent = nullptr);
    ~ComponentList() override;

    // How the view shows an editor modally; without one, editors open and
    // close at once (nothing is written).
    void setEditorRunner(ComponentEdit::Show runner) { m_runEditor = std::move(runner); }
    // Printing of the list; none yet.
    void setPrintHook(std::function<void()> hook) { m_print = std::move(hook); }

    // OpenList: remembers the key and the mode and shows the list. The view
    // then runs until closed() and reads result() and chosen().
    void open(int key, bool selectionMode);
    // The window is hidden: its transaction is rolled back.
    void hide();

    const ComponentKind& kind() const { return m_kind; }
    QString caption() const { return m_kind.caption; }
    bool selectionMode() const { return m_selectionMode; }
    int rememberedKey() const { return m_key; }
    int sortOrder() const { return m_sortOrder; }
    QStringList sortItems() const;
    QString searchText() const { return m_search; }
    QString statusText();
    bool isClosed() const { return m_closed; }
    int result() const { return m_result; }
    app::TSelect chosen() const { return m_chosen; }

    RowSetModel* model() const { return m_model.get(); }
    db::RowSet& rows() { return m_rows; }
    // Every row of the list, fetched or not; counted when first asked for, so
    // the first screen does not wait for it.
    int rowCount();
    int currentRow() const { return m_rows.current(); }
    void setCurrentRow(int row);
    int currentId() const;
    bool currentInUse() const;

    // Commands.
    void addNew();
    void change();
    void remove();
    void select();
    void history();
    void statistics();
    void print();
    void exit();
    void setSortOrder(int order);
    void typeKey(QChar c);
    void backspace();
    static bool isSearchCharacter(QChar c);

signals:
    void currentChanged(int row);
    void searchChanged(const QString& text);
    void sortOrderChanged(int order);
    void statusChanged(); // the status line is to be redrawn
    void focusGrid();
    void busy(bool on);
    void closed(int result);

private:
    QString querySql(int order) const;
    void openQuery(const QString& sql);
    void closeQuery();
    void reopenAt(int key);
    void reopenList(int order);
    void clearSearch();
    void search();
    void warn(const QString& text);
    void runEditor(bool changeMode);
    void notifyCurrent();

    const app::Services& m_services;
    const ComponentKind& m_kind;
    db::Transaction m_tx;
    db::RowSet m_rows;
    std::unique_ptr<RowSetModel> m_model;
    std::unique_ptr<ArchiveWriter> m_archive;
    ComponentEdit::Show m_runEditor;
    std::function<void()> m_print;

    int m_key = 0;
    int m_sortOrder = 1;
    int m_total = -1; // -1: not counted yet
    QString m_search;
    bool m_selectionMode = false;
    bool m_closed = false;
    int m_result = 0;
    app::TSelect m_chosen;
};

} // namespace catalogue
