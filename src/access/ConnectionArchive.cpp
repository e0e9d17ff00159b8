/*
 * A list window over the login log GR_Aut joined with UsGroup, built on core::ListPresenter from
 * the columns and three sort orders in listSetup. open, clear and print each check for an
 * administrator first. reopen clears the search and rebuilds the SQL from the current order, then
 * opens the rows inside guard. clear deletes every log row in one unit of work and then reopens
 * the list.
 */
#include "ConnectionArchive.h"

#include "AccessRights.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "db/UnitOfWork.h"

using namespace Qt::Literals::StringLiterals;

namespace users {

namespace {

// The index in listSetup().orders of the login order, the default.
constexpr int kByLogin = 1;

// The time of a login as the grid shows it and the search compares it:
// day.month.year hours:minutes:seconds.
QString dateText() {
    // Each part pads a date field to two digits, so day 5 shows as 05.
    const auto part = [](const char16_t* field) -> QString {
        return u"LPAD(CAST(EXTRACT("_s + QString::fromUtf16(field) + u" FROM Date_aut) AS VARCHAR(4)), 2, '0')"_s;
    };
    // Casting to TIME and keeping its first 8 characters gives hours:minutes:seconds without
    // fractions.
    return part(u"DAY") + u" || '.' || "_s + part(u"MONTH") + u" || '.' || "_s +
           u"CAST(EXTRACT(YEAR FROM Date_aut) AS VARCHAR(4)) || ' ' || "_s +
           u"SUBSTRING(CAST(CAST(Date_aut AS TIME) AS VARCHAR(13)) FROM 1 FOR 8)"_s;
}

core::ListSetup listSetup() {
    // checksRights is false; here the rights are checked by checkAdministrator in open, clear and
    // print.
    return {
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = {{u"NAMEGR"_s, u"Права"_s}, {u"AUTH_REC"_s, u"Логин"_s}, {u"DATE_TEXT"_s, u"Дата регистрации"_s}},
        .orders = {{u"по правам"_s, u" ORDER BY ID_GR,Date_aut,auth_rec"_s, u"ID_GR"_s},
                   {u"по логину"_s, u" ORDER BY AUTH_REC,Date_aut,id_gr "_s, u"AUTH_REC"_s},
                   {u"по дате"_s, u" ORDER BY Date_aut,auth_rec,id_gr "_s, u"DATE_TEXT"_s}},
        .extraSearchCharacters = u"_"_s,
        .checksRights = false,
    };
}

} // namespace

ConnectionArchive::ConnectionArchive(app::Services& services, QObject* parent)
    : core::ListPresenter(services, listSetup(), parent) {}

ConnectionArchive::~ConnectionArchive() = default;

QString ConnectionArchive::caption() {
    return u"Архив подключений"_s;
}
QString ConnectionArchive::windowName() {
    return u"TfmUsConnect"_s;
}

// An inner join: a log row whose level has no name is not shown.
QString ConnectionArchive::buildSql() const {
    // A negative sortOrder, meaning no order chosen, falls back to the login order.
    const int order = sortOrder() >= 0 ? sortOrder() : kByLogin;
    return u"Select GR_Aut.*, UsGroup.*, "_s + dateText() + u" as DATE_TEXT from GR_Aut,UsGroup where ID_GR=id"_s +
           setup().orders[order].orderBy;
}

bool ConnectionArchive::open() {
    if (!checkAdministrator(m_services)) return false;
    startOver();
    endTransaction();
    // The order is set before reopen, which builds the SQL from it.
    setOrder(kByLogin);
    reopen();
    return true;
}

void ConnectionArchive::close() {
    closeRows();
    rollback();
}

void ConnectionArchive::reopen() {
    clearSearch();
    closeRows();
    endTransaction();
    guard([&] { openRows(buildSql(), 0, true); });
}

void ConnectionArchive::clear() {
    if (!checkAdministrator(m_services)) return;
    // An empty list asks nothing and deletes nothing.
    if (rowCount() == 0) return;
    if (!app::confirm(*m_services.dialogs, app::message(app::Msg::ConfirmDelete))) return;
    closeRows();
    try {
        // The unit of work commits only after exec returns; a DbError rolls the transaction back
        // and shows an error.
        db::UnitOfWork work(transaction());
        db::Query q(transaction(), u"Delete from  GR_Aut "_s);
        q.exec();
        work.commit();
    } catch (const db::DbError&) {
        rollback();
        // The "a" after "уд" is a Latin letter, as the users know the message.
        m_services.dialogs->ShowMessageDialog(app::mkError, u"Ошибка!"_s, u"Ошибка удaления"_s);
    }
    // The list is reopened whether or not the delete succeeded.
    reopen();
}

void ConnectionArchive::print() {
    if (!checkAdministrator(m_services)) return;
    if (rowCount() == 0) {
        m_services.dialogs->ShowMessageDialog(app::mkInformation, app::message(app::Msg::Attention),
                                              u"Нет данных для вывода на печать"_s);
        return;
    }
    guard([this] { printList(windowName(), caption()); });
}

void ConnectionArchive::exit() {
    finish(app::mrCancel);
}

void ConnectionArchive::setSortOrder(int index) {
    // An index outside the configured orders is ignored.
    if (index < 0 || index >= setup().orders.size()) return;
    setOrder(index);
    reopen();
    emit focusGrid();
}

} // namespace users
