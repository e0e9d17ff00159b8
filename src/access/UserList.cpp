/*
 * Runs the administrators' user list on ListPresenter and builds the grid's query, which joins
 * each AuthInfo row to its UsGROUP level. Each command checks administrator rights first. Before
 * the editor opens and whenever the rows reopen, the rows are closed and the transaction ended, so
 * the editor works on a fresh snapshot. After the editor, the list reopens on the remembered or
 * newly saved key. Deleting runs in a unit of work, and a database error rolls it back.
 */
#include "UserList.h"

#include "AccessRights.h"
#include "UserEdit.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "db/UnitOfWork.h"

using namespace Qt::Literals::StringLiterals;

namespace users {

namespace {

// Index into the orders of listSetup, the login order. It is used when no order is chosen and when
// the list opens.
constexpr int kByLogin = 1;
// The account remove() refuses before asking; the delete statement keeps id 1 as well.
constexpr int kAdministratorId = 1;

core::ListSetup listSetup() {
    return {
        .tx = db::TxMode::ConcurrencyNoWait,
        .columns = {{u"ID"_s, u"Номер "_s},
                    {u"NAME"_s, u"Логин"_s},
                    {u"FULLNAME"_s, u"Полное имя пользователя"_s},
                    {u"NAMEGR"_s, u"Права "_s},
                    {u"DESCRIPTION"_s, u"Примечание"_s}},
        // Both tables have an ID, so the orders name theirs.
        .orders = {{u"по номеру учета"_s, u" ORDER BY AuthInfo.Id "_s, u"ID"_s},
                   {u"по логину"_s, u" ORDER BY Name "_s, u"NAME"_s},
                   {u"по полному имени"_s, u" ORDER BY FullName "_s, u"FULLNAME"_s},
                   {u"по правам доступа"_s, u" ORDER BY TypeA "_s, u"TYPEA"_s}},
        .keyColumn = u"ID"_s,
        // The window checks administrator rights itself, not just guests.
        .checksRights = false,
    };
}

} // namespace

UserList::UserList(app::Services& services, QObject* parent) : core::ListPresenter(services, listSetup(), parent) {}

UserList::~UserList() = default;

QString UserList::caption() {
    return u"Администрирование"_s;
}
QString UserList::windowName() {
    return u"TfmRegAdmin"_s;
}

// The password column is left out: what the grid and the printout get
// holds no secret, not even a hash.
QString UserList::buildSql() const {
    // The where clause is an inner join, so a user whose TypeA names no UsGROUP row is not listed.
    const int order = sortOrder() >= 0 ? sortOrder() : kByLogin;
    return u"Select AuthInfo.ID, AuthInfo.Name, AuthInfo.FullName, AuthInfo.TypeA,"
           u" AuthInfo.Description, UsGroup.NameGr from AuthInfo,UsGROUP"
           u" where typea=UsGROUP.id"_s +
           setup().orders[order].orderBy;
}

bool UserList::open() {
    if (!checkAdministrator(m_services)) return false;
    startOver();
    endTransaction();
    setOrder(kByLogin);
    reopen(0);
    return true;
}

void UserList::close() {
    ListPresenter::closeRows();
    // Calls the base closeRows directly, so the transaction is rolled back without the
    // endTransaction of this class's closeRows().
    rollback();
}

// Closing the rows ends the snapshot, so that the editor and the reopened
// list see what other workstations have committed meanwhile.
void UserList::closeRows() {
    ListPresenter::closeRows();
    endTransaction();
}

void UserList::reopen(int locateKey) {
    // Every reopen goes through this class's closeRows(), so each opening of the rows starts from
    // a newly ended transaction.
    clearSearch();
    closeRows();
    guard([&] { openRows(buildSql(), locateKey, true); });
}

int UserList::runEditor(UserEdit& editor) {
    // Without a runner the editor counts as cancelled, so nothing new is remembered and the list
    // reopens on the earlier row.
    return m_runEditor ? m_runEditor(editor) : app::mrCancel;
}

void UserList::addNew() {
    if (!checkAdministrator(m_services)) return;
    if (rowCount() > 0) remember(currentKey());
    closeRows();
    UserEdit editor(m_services, transaction());
    // The saved key is remembered only after OK with a saved row. A refused open or a cancel
    // reopens on the key remembered before.
    if (editor.openNew() && runEditor(editor) == app::mrOk && editor.lastSavedKey() != 0)
        remember(editor.lastSavedKey());
    reopen(rememberedKey());
}

void UserList::change() {
    if (!checkAdministrator(m_services)) return;
    // With no rows there is no current key to edit.
    if (rowCount() == 0) return;
    remember(currentKey());
    closeRows();
    UserEdit editor(m_services, transaction());
    if (editor.openChange(rememberedKey()) && runEditor(editor) == app::mrOk && editor.lastSavedKey() != 0)
        remember(editor.lastSavedKey());
    reopen(rememberedKey());
}

void UserList::remove() {
    if (!checkAdministrator(m_services)) return;
    if (rowCount() == 0) return;
    app::Dialogs& dialogs = *m_services.dialogs;
    const int key = currentKey();
    if (key == kAdministratorId) {
        dialogs.ShowMessageDialog(app::mkInformation, app::message(app::Msg::Attention),
                                  u"Учетную запись администратора не следует удалять!"_s);
        return;
    }
    if (!app::confirm(dialogs, app::message(app::Msg::ConfirmDelete))) return;
    closeRows();
    // Stays 0 after a successful delete, since that row is gone. It becomes the key when the
    // delete failed, so the list returns to that row.
    int back = 0;
    try {
        db::UnitOfWork work(transaction());
        // The statement spares the administrator's account whatever the key.
        db::Query q(transaction(), u"Delete from AuthInfo\n"
                                   u" where (id=:pCode ) and (id<>1)"_s);
        q.bind(u"pCode"_s, key);
        q.exec();
        work.commit();
    } catch (const db::DbError&) {
        rollback();
        // The "a" after "уд" is a Latin letter, as the users know the message.
        dialogs.ShowMessageBox(4, u"Ошибка!"_s, u"Ошибка удaления"_s);
        back = key; // still there: stay on it
    }
    reopen(back);
}

void UserList::print() {
    if (!checkAdministrator(m_services)) return;
    if (rowCount() == 0) {
        m_services.dialogs->ShowMessageDialog(app::mkInformation, app::message(app::Msg::Attention),
                                              u"Нет данных для вывода на печать"_s);
        return;
    }
    guard([this] { printList(windowName(), caption()); });
}

void UserList::exit() {
    finish(app::mrCancel);
}

void UserList::setSortOrder(int index) {
    // Indexes outside the four orders of listSetup are ignored, and the rows stay as they are.
    if (index < 0 || index >= setup().orders.size()) return;
    if (rowCount() > 0) remember(currentKey());
    setOrder(index);
    reopen(rememberedKey());
}

} // namespace users
