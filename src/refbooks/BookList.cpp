#include "BookList.h"

#include "BookEdit.h"

#include "core/RowEditing.h"

#include "app/Messages.h"
#include "db/UnitOfWork.h"
#include "app/Services.h"

using namespace Qt::Literals::StringLiterals;

namespace refbooks {

namespace {

core::ListSetup listSetup(const Book& book) {
    return {.tx = db::TxMode::ConcurrencyNoWait,
            .columns = book.columns,
            .orders = book.orders,
            .keyColumn = book.listKey,
            .searchColumn = book.searchColumn,
            .extraSearchCharacters = book.extraSearchChars};
}

} // namespace

BookList::BookList(app::Services& services, const Book& book, QObject* parent)
    : core::ListPresenter(services, listSetup(book), parent), m_book(book) {}

BookList::~BookList() = default;

QString BookList::buildSql() const {
    return m_book.select + m_book.fixedOrderBy + m_orderBy;
}

void BookList::open(bool selectionMode) {
    setSelectionMode(selectionMode);
    startOver();
    m_chosen = 0;
    endTransaction();
    setOrder(hasSortChoice() ? m_book.shownOrder : -1);
    m_orderBy = m_book.initialOrder >= 0 ? m_book.orders[m_book.initialOrder].orderBy : QString();
    reopen(0);
}

void BookList::close() {
    ListPresenter::closeRows();
    rollback();
}

// Closing the query ends the snapshot, so whatever opens next (the editor,
// the reopened list) sees what other workstations have committed meanwhile.
void BookList::closeRows() {
    ListPresenter::closeRows();
    endTransaction();
}

void BookList::reopen(int locateKey) {
    clearSearch();
    closeRows();
    // Books are short lookup lists; reading them whole gives the status line
    // its row count and leaves no cursor for an editor's commit to cut.
    guard([&] { openRows(buildSql(), locateKey, true); });
}

int BookList::chosenKey() const {
    return result() == app::mrOk ? m_chosen : 0;
}

int BookList::runEditor(BookEdit& editor) {
    return m_runEditor ? m_runEditor(editor) : app::mrCancel;
}

std::optional<core::ImportTarget> BookList::importTarget() {
    if (!m_book.hasWindows) return std::nullopt;
    core::ImportTarget target{.table = m_book.table, .keyColumn = m_book.key, .keyProcedure = m_book.procedure};
    for (const EditField& f : m_book.fields) {
        core::ImportColumn c{.column = f.column, .label = f.label.trimmed(), .required = f.requiredText};
        const QString shown = f.listColumn.isEmpty() ? f.column : f.listColumn;
        for (const GridColumn& g : m_book.columns)
            if (g.column.compare(shown, Qt::CaseInsensitive) == 0) c.titles << g.title;
        c.titles << f.label << f.column;
        if (f.type == FieldType::Department) {
            // A section names its department by the department's short name.
            c.isLookup = true;
            c.lookup = {u"SPCEH"_s, u"ID"_s, u"NAME"_s};
        }
        target.columns << c;
    }
    // The key is drawn for every new row, never taken from a file.
    for (const GridColumn& g : m_book.columns)
        if (g.column.compare(m_book.key, Qt::CaseInsensitive) == 0) target.ignoredTitles << g.title;
    return target;
}

void BookList::reopenAfterImport(int key) {
    remember(key);
    reopen(key);
}

void BookList::addNew() {
    if (!mayChange()) return;
    if (rowCount() > 0) remember(currentKey());
    if (m_book.closeListBeforeAdd) closeRows();
    BookEdit editor(m_services, m_book, transaction());
    editor.openNew();
    if (runEditor(editor) == app::mrOk && editor.lastSavedKey() != 0) remember(editor.lastSavedKey());
    reopen(rememberedKey());
}

void BookList::change() {
    if (!mayChange()) return;
    if (rowCount() == 0) return;
    remember(currentKey());
    closeRows();
    BookEdit editor(m_services, m_book, transaction());
    if (editor.openChange(rememberedKey()) && runEditor(editor) == app::mrOk && editor.lastSavedKey() != 0)
        remember(editor.lastSavedKey());
    reopen(rememberedKey());
}

void BookList::remove() {
    if (!mayChange()) return;
    if (rowCount() == 0) return;
    if (!app::confirm(*m_services.dialogs, app::message(app::Msg::ConfirmDelete))) return;
    const int key = currentKey();
    closeRows();
    int back = 0;
    try {
        db::UnitOfWork work(transaction());
        db::Query q(transaction(), u"delete from "_s + core::quoted(m_book.table) + u" where "_s +
                                       core::quoted(m_book.key) + u" = :pCode"_s);
        q.bind(u"pCode"_s, key);
        q.exec();
        work.commit();
    } catch (const db::DbError& e) {
        rollback();
        report(e, deleteFailure(m_book, e));
        back = key; // the row is still there; stay on it
    }
    reopen(back);
}

void BookList::select() {
    // "Выбрать" on an empty book closes it all the same; the caller gets 0.
    m_chosen = rows().isOpen() && currentRow() >= 0 ? currentKey() : 0;
    if (m_chosen != 0) remember(m_chosen);
    finish(app::mrOk);
}

void BookList::exit() {
    finish(app::mrCancel);
}

void BookList::activate() {
    if (selectionMode() || m_book.doubleClickChoosesInBrowse) select();
}

void BookList::setSortOrder(int index) {
    if (index < 0 || index >= m_book.orders.size()) return;
    if (rowCount() > 0) remember(currentKey());
    setOrder(index);
    m_orderBy = m_book.orders[index].orderBy;
    reopen(rememberedKey());
}

} // namespace refbooks
