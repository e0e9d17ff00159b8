#include "ComponentList.h"

#include "app/Messages.h"
#include "app/SessionState.h"

using namespace Qt::Literals::StringLiterals;

namespace catalogue {

ComponentList::ComponentList(const app::Services& services, const ComponentKind& kind, QObject* parent)
    : QObject(parent), m_services(services), m_kind(kind), m_tx(*services.database, kind.tx), m_rows(m_tx),
      m_model(makeListModel(m_rows, kind.columns)),
      m_archive(std::make_unique<ArchiveWriter>(m_tx, *services.session, *services.clock)) {}

ComponentList::~ComponentList() {
    try {
        hide();
    } catch (const db::DbError&) {
        // The connection is gone; nothing is left to undo.
    }
}

QStringList ComponentList::sortItems() const {
    QStringList items;
    for (const SortOrder& s : m_kind.sortOrders) items << s.item;
    return items;
}

QString ComponentList::querySql(int order) const {
    if (order < 0 || order >= m_kind.sortOrders.size()) return m_kind.listSql;
    return m_kind.listSql + u'\n' + m_kind.sortOrders[order].phrase;
}

void ComponentList::openQuery(const QString& sql) {
    m_rows.setSql(sql);
    m_rows.open();
    m_total = -1;
    m_model->reload();
}

int ComponentList::rowCount() {
    if (!m_rows.isOpen()) return 0;
    if (m_rows.allFetched()) m_total = m_rows.fetchedCount();
    if (m_total < 0) {
        // Same transaction, same snapshot: the count agrees with the rows.
        db::Query count(m_tx, u"SELECT COUNT(*) FROM "_s + m_kind.table);
        m_total = count.first().value(0).toInt();
        count.close();
    }
    return m_total;
}

void ComponentList::closeQuery() {
    m_rows.close();
    m_total = -1;
    m_model->reload();
}

void ComponentList::notifyCurrent() {
    emit currentChanged(m_rows.current());
    emit statusChanged();
}

void ComponentList::reopenAt(int key) {
    openQuery(querySql(m_sortOrder));
    m_rows.locate(u"ID", key);
    notifyCurrent();
}

void ComponentList::open(int key, bool selectionMode) {
    m_key = key;
    m_selectionMode = selectionMode;
    m_closed = false;
    m_result = 0;
    m_chosen = {};
    closeQuery();
    m_tx.commit();
    clearSearch();
    if (m_kind.list.firstSortOrder >= 0) {
        reopenList(m_kind.list.firstSortOrder);
        return;
    }
    // Shown as designed: by model, at the first row whatever the key.
    m_sortOrder = 1;
    openQuery(querySql(m_sortOrder));
    emit sortOrderChanged(m_sortOrder);
    notifyCurrent();
    emit focusGrid();
}

void ComponentList::hide() {
    closeQuery();
    m_tx.rollback();
}

void ComponentList::reopenList(int order) {
    if (m_rows.isOpen() && m_rows.fetchedCount() == 0) {
        emit focusGrid();
        return;
    }
    if (m_rows.isOpen()) m_key = currentId();
    closeQuery();
    m_sortOrder = order;
    emit sortOrderChanged(order);
    reopenAt(m_key);
    clearSearch();
    emit focusGrid();
}

void ComponentList::setSortOrder(int order) {
    if (order < 0 || order >= m_kind.sortOrders.size()) return;
    clearSearch();
    m_sortOrder = order;
    emit sortOrderChanged(order);
    reopenList(order);
}

void ComponentList::setCurrentRow(int row) {
    if (row == m_rows.current()) return;
    m_rows.setCurrent(row);
    emit statusChanged();
}

int ComponentList::currentId() const {
    const db::Row* row = m_rows.currentRow();
    return row ? row->integer(u"ID") : 0;
}

bool ComponentList::currentInUse() const {
    const db::Row* row = m_rows.currentRow();
    return row && !row->text(u"IDPC").isEmpty();
}

QString ComponentList::statusText() {
    if (!m_rows.isOpen() || m_rows.current() < 0) return u"Нет записей"_s;
    return u"Запись "_s + QString::number(m_rows.current() + 1) + u" из "_s + QString::number(rowCount());
}

void ComponentList::warn(const QString& text) { app::showWarning(*m_services.dialogs, text); }

// ------------------------------------------------------------------ search

bool ComponentList::isSearchCharacter(QChar c) {
    const char16_t u = c.unicode();
    if (u == u' ' || u == u',' || u == u'-' || u == u'.') return true;
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')) return true;
    // The 64 letters А..я of Windows-1251; Ё and ё are not among them.
    return u >= 0x0410 && u <= 0x044F;
}

void ComponentList::typeKey(QChar c) {
    if (!isSearchCharacter(c)) return;
    m_search += c;
    emit searchChanged(m_search);
    search();
}

void ComponentList::backspace() {
    if (m_search.isEmpty()) return;
    m_search.chop(1);
    emit searchChanged(m_search);
    search();
}

void ComponentList::clearSearch() {
    if (m_search.isEmpty()) return;
    m_search.clear();
    emit searchChanged(m_search);
}

void ComponentList::search() {
    if (!m_rows.isOpen() || m_sortOrder < 0 || m_sortOrder >= m_kind.sortOrders.size()) return;
    const QString& column = m_kind.sortOrders[m_sortOrder].searchColumn;
    const int c = m_rows.columnIndex(column);
    if (c < 0) return;
    ColumnFormat format = ColumnFormat::Plain;
    for (const ListColumn& lc : m_kind.columns)
        if (lc.column == column) format = lc.format;
    const QString text = m_search;
    const int found = m_rows.locateIf(
        [&](const db::Row& r) { return displayText(r.value(c), format).startsWith(text, Qt::CaseInsensitive); });
    if (found >= 0) notifyCurrent();
}

// ---------------------------------------------------------------- commands

void ComponentList::runEditor(bool changeMode) {
    ComponentEdit edit(m_services, m_kind, m_tx, *m_archive);
    const int result = changeMode ? edit.OpenChange(m_key, m_runEditor) : edit.OpenNew(m_runEditor);
    if (result == 1 && edit.savedKey() > 0) m_key = edit.savedKey();
}

void ComponentList::addNew() {
    if (!app::checkChangeRights(*m_services.session, *m_services.dialogs)) return;
    m_key = currentId();
    closeQuery();
    runEditor(false);
    reopenAt(m_key);
}

void ComponentList::change() {
    if (!app::checkChangeRights(*m_services.session, *m_services.dialogs)) return;
    if (!m_kind.list.changeInPcMessage.isEmpty() && currentInUse()) {
        warn(m_kind.list.changeInPcMessage);
        return;
    }
    if (!m_rows.currentRow()) return;
    m_key = currentId();
    closeQuery();
    runEditor(true);
    reopenAt(m_key);
}

void ComponentList::remove() {
    if (!app::checkChangeRights(*m_services.session, *m_services.dialogs)) return;
    const ListBehaviour& list = m_kind.list;
    if (list.deleteInPc == DeleteInPc::BeforeConfirmation && currentInUse()) {
        warn(list.deleteInPcMessage);
        return;
    }
    // An empty list has nothing to delete and nothing to archive.
    if (!m_rows.currentRow()) {
        clearSearch();
        return;
    }
    if (!app::confirm(*m_services.dialogs, app::message(app::Msg::ConfirmDelete))) {
        clearSearch();
        return;
    }
    if (list.deleteInPc == DeleteInPc::AfterConfirmation && currentInUse()) {
        warn(list.deleteInPcMessage);
        clearSearch();
        return;
    }

    emit busy(true);
    const db::Row row = *m_rows.currentRow();
    m_key = row.integer(u"ID");
    closeQuery();
    try {
        ArchiveEntry entry{.action = actionDeleted,
                           .id = m_key,
                           .idbg = row.text(u"IDBG"),
                           .idStatus = row.value(u"IDSTATUS"),
                           .modelInfo = composeModelInfo(m_kind.deletionInfo(),
                                                         [&row](const QString& c) { return row.value(c); })};
        m_tx.start();
        db::Query del(m_tx, u"Delete from "_s + m_kind.table + u" where id=:pCode"_s);
        del.bind(u"pCode"_s, m_key);
        del.exec();
        if (m_kind.archiveCode != 0) m_archive->WriteComponentArchive(m_kind, entry);
        m_tx.commit();
    } catch (const std::exception&) {
        // Neither the deletion nor its archive row survives.
        m_tx.rollback();
        const Notice& m = list.deleteFailed;
        m_services.dialogs->ShowMessageDialog(m.kind, m.caption, m.text);
    }
    openQuery(querySql(m_sortOrder));
    notifyCurrent();
    emit busy(false);
    clearSearch();
}

void ComponentList::select() {
    if (!m_selectionMode) return;
    if (currentInUse()) {
        warn(app::message(app::Msg::ComponentInPc));
        return;
    }
    const db::Row* row = m_rows.currentRow();
    m_chosen = row ? app::TSelect{row->integer(u"ID"), row->text(u"IDBG")} : app::TSelect{};
    closeQuery();
    m_closed = true;
    m_result = resultChosen;
    emit closed(m_result);
}

void ComponentList::history() {
    if (!m_rows.currentRow()) return;
    m_key = currentId();
    closeQuery();
    if (m_services.windows) m_services.windows->OpenHistory(m_key, m_kind.archiveCode);
    reopenAt(m_key);
}

void ComponentList::statistics() {
    if (!m_rows.currentRow()) return;
    m_key = currentId();
    closeQuery();
    if (m_services.windows) m_services.windows->OpenStatistics(m_kind.code);
    reopenAt(m_key);
}

void ComponentList::print() {
    if (m_print) m_print();
}

void ComponentList::exit() {
    m_closed = true;
    m_result = resultExit;
    emit closed(m_result);
}

} // namespace catalogue
