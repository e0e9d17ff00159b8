#include "BookList.h"

#include "BookEdit.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "app/SessionState.h"

using namespace Qt::Literals::StringLiterals;

namespace refbooks {

BookList::BookList(app::Services& services, const Book& book, QObject* parent)
    : QObject(parent), m_services(services), m_book(book),
      m_tx(*services.database, db::TxMode::ConcurrencyNoWait), m_rows(m_tx) {
    QList<app::GridColumn> columns;
    for (const GridColumn& c : book.columns) columns.append({c.field, c.title});
    m_model = std::make_unique<app::RowSetModel>(m_rows, std::move(columns));
    connect(this, &BookList::rowsReset, m_model.get(), &app::RowSetModel::reload);
}

BookList::~BookList() = default;

QStringList BookList::sortItems() const {
    QStringList items;
    for (const SortOrder& o : m_book.orders) items << o.item;
    return items;
}

QString BookList::searchColumn() const {
    if (m_order >= 0 && m_order < m_book.orders.size()) return m_book.orders[m_order].searchColumn;
    return m_book.searchColumn;
}

QString BookList::buildSql() const {
    return m_book.select + m_book.fixedOrderBy + m_orderBy;
}

void BookList::open(bool selectionMode) {
    m_selectionMode = selectionMode;
    m_result = 0;
    endTransaction();
    m_order = hasSortChoice() ? m_book.shownOrder : -1;
    m_orderBy = m_book.initialOrder >= 0 ? m_book.orders[m_book.initialOrder].orderBy : QString();
    m_search.clear();
    openRows(0);
}

void BookList::close() {
    m_rows.close();
    try {
        m_tx.rollback();
    } catch (const db::DbError&) {
        // Lost with the connection; nothing is left to undo.
    }
    emit rowsReset();
    emit stateChanged();
}

void BookList::openRows(int locateKey) {
    m_rows.setSql(buildSql());
    try {
        m_rows.open();
        // Books are short lookup lists; reading them whole gives the status
        // line its row count and leaves no cursor for an editor's commit to cut.
        m_rows.fetchAll();
        if (locateKey != 0) m_rows.locate(m_book.listKey, locateKey);
    } catch (const db::DbError& e) {
        m_rows.close();
        app::showError(*m_services.dialogs, e.message());
    }
    emit rowsReset();
    emit currentChanged(m_rows.current());
    emit stateChanged();
}

void BookList::endTransaction() {
    try {
        m_tx.commit();
    } catch (const db::DbError&) {
        try {
            m_tx.rollback();
        } catch (const db::DbError&) {
            // Lost with the connection; nothing is left to undo.
        }
    }
}

// Closing the query ends the snapshot, so whatever opens next (the editor,
// the reopened list) sees what other workstations have committed meanwhile.
void BookList::closeRows() {
    m_rows.close();
    endTransaction();
    emit rowsReset();
    emit stateChanged();
}

void BookList::reopen(int locateKey) {
    m_search.clear();
    m_rows.close();
    endTransaction();
    openRows(locateKey);
}

int BookList::rowCount() const {
    return m_rows.isOpen() ? m_rows.fetchedCount() : 0;
}

void BookList::setCurrentRow(int row) {
    if (row == m_rows.current()) return;
    m_rows.setCurrent(row);
    emit stateChanged();
}

int BookList::currentKey() const {
    const db::Row* row = m_rows.currentRow();
    return row ? row->integer(m_book.listKey) : 0;
}

int BookList::chosenKey() const {
    return m_result == app::mrOk ? m_remembered : 0;
}

QString BookList::statusText() const {
    if (rowCount() == 0 || m_rows.current() < 0) return u"Нет записей"_s;
    return u"Запись "_s % QString::number(m_rows.current() + 1) % u" из "_s %
           QString::number(rowCount());
}

bool BookList::mayChange() {
    // Rights level 3 reads only, in every book.
    return !m_services.session || app::checkChangeRights(*m_services.session, *m_services.dialogs);
}

int BookList::runEditor(BookEdit& editor) {
    return m_runEditor ? m_runEditor(editor) : app::mrCancel;
}

void BookList::addNew() {
    if (!mayChange()) return;
    if (rowCount() > 0) m_remembered = currentKey();
    if (m_book.closeListBeforeAdd) closeRows();
    BookEdit editor(m_services, m_book, m_tx);
    editor.openNew();
    if (runEditor(editor) == app::mrOk && editor.lastSavedKey() != 0)
        m_remembered = editor.lastSavedKey();
    reopen(m_remembered);
}

void BookList::change() {
    if (!mayChange()) return;
    if (rowCount() == 0) return;
    m_remembered = currentKey();
    closeRows();
    BookEdit editor(m_services, m_book, m_tx);
    if (editor.openChange(m_remembered) && runEditor(editor) == app::mrOk &&
        editor.lastSavedKey() != 0)
        m_remembered = editor.lastSavedKey();
    reopen(m_remembered);
}

void BookList::remove() {
    if (!mayChange()) return;
    if (rowCount() == 0) return;
    if (!app::confirm(*m_services.dialogs, app::message(app::Msg::ConfirmDelete))) return;
    const int key = currentKey();
    closeRows();
    int back = 0;
    try {
        db::Query q(m_tx, u"delete from "_s % quoted(m_book.table) % u" where "_s %
                              quoted(m_book.key) % u" = :pCode"_s);
        q.bind(u"pCode"_s, key);
        q.exec();
        m_tx.commit();
    } catch (const db::DbError& e) {
        try {
            m_tx.rollback();
        } catch (const db::DbError&) {
        }
        const Message m = deleteFailure(m_book, e.message());
        m_services.dialogs->ShowMessageDialog(m.kind, m.caption, m.text);
        back = key; // the row is still there; stay on it
    }
    reopen(back);
}

void BookList::select() {
    // An empty list has nothing to choose: returning the last remembered key
    // would hand the caller a row that may no longer exist.
    if (rowCount() == 0 || m_rows.current() < 0) return;
    m_remembered = currentKey();
    finish(app::mrOk);
}

void BookList::exit() {
    finish(app::mrCancel);
}

void BookList::activate() {
    if (m_selectionMode || m_book.doubleClickChoosesInBrowse) select();
}

bool BookList::isSearchChar(QChar c, const QString& extra) {
    const char16_t u = c.unicode();
    if (u == u' ' || u == u',' || u == u'-' || u == u'.') return true;
    if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
        return true;
    // "А".."я": the codes 192-255 of Windows-1251.
    if (u >= 0x0410 && u <= 0x044F) return true;
    return extra.contains(c);
}

bool BookList::typeKey(QChar c) {
    if (!isSearchChar(c, m_book.extraSearchChars)) return false;
    m_search += c;
    search();
    return true;
}

void BookList::backspace() {
    if (m_search.isEmpty()) return;
    m_search.chop(1);
    search();
}

void BookList::search() {
    if (!m_search.isEmpty() && m_rows.isOpen()) {
        const QString column = searchColumn();
        const int found = m_rows.locateIf([&](const db::Row& r) {
            return r.value(column).toString().startsWith(m_search, Qt::CaseInsensitive);
        });
        if (found >= 0) emit currentChanged(found);
    }
    emit stateChanged();
}

void BookList::setSortOrder(int index) {
    if (index < 0 || index >= m_book.orders.size()) return;
    if (rowCount() > 0) m_remembered = currentKey();
    m_order = index;
    m_orderBy = m_book.orders[index].orderBy;
    reopen(m_remembered);
}

void BookList::finish(int result) {
    m_result = result;
    emit finished(result);
}

} // namespace refbooks
