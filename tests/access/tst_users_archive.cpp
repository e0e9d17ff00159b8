// The connection archive on the embedded database.

#include "UsersFixture.h"

#include "access/ConnectionArchive.h"

#include <QtTest>

using namespace users_test;
using users::ConnectionArchive;

namespace {

// The confirmation that the clear command shows before deleting. Messages are compared in full, so
// kind, caption and text must all match.
const Message kConfirmDelete(app::mkConfirmation, "Внимание!", "Вы действительно хотите удалить запись?");

// Five logins; GHOST's level has no name, so four are shown.
void fillLog(Fixture& f) {
    f.logRow("IVANOV", "2004-03-05 09:30:15", 2);
    f.logRow("BORISOV", "2004-03-04 18:05:00", 3);
    f.logRow("Admin", "2004-03-06 08:00:00", 1);
    f.logRow("GHOST", "2004-03-01 10:00:00", 7);
    // This second IVANOV row is the earlier login of the two. The grid in opensByLogin lists it
    // first, so rows with the same login come out in date order.
    f.logRow("IVANOV", "2004-02-28 07:15:30", 2);
}

} // namespace

// Each slot builds its own Fixture and log, so no state carries over from one slot to the next.
class ConnectionArchiveTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensByLogin();
    void orders_data();
    void orders();
    void clear_data();
    void clear();
    void emptyLog();
    void print();
};

// Opening with no earlier choice sorts by login and shows no message. Each grid row holds the
// level name, the login and the date as dd.MM.yyyy. Levels 1, 2 and 3 from fillLog come out as
// Администратор, Пользователь and Гость. The status counts only the four shown rows.
void ConnectionArchiveTest::opensByLogin() {
    Fixture f;
    fillLog(f);
    ConnectionArchive archive(f.services);

    QVERIFY(archive.open());

    QCOMPARE(f.dialogs.messages, QList<Message>());
    // Indexing sortItems by sortOrder gives the caption of the order in effect.
    QCOMPARE(archive.sortItems()[archive.sortOrder()], QString("по логину"));
    QCOMPARE(grid(archive), (QList<QStringList>{
                                {"Администратор", "Admin", "06.03.2004 08:00:00"},
                                {"Гость", "BORISOV", "04.03.2004 18:05:00"},
                                {"Пользователь", "IVANOV", "28.02.2004 07:15:30"},
                                {"Пользователь", "IVANOV", "05.03.2004 09:30:15"},
                            }));
    QCOMPARE(archive.statusText(), QString("Запись 1 из 4"));
}

// Each row gives an order index, its caption, the date column from top to bottom, the keys typed
// and the row the search lands on. For example, by rights (order 0) gives Admin at level 1, then
// both IVANOV rows at level 2, then BORISOV at level 3. Typing "2" therefore stops at row 1, the
// first level-2 row.
void ConnectionArchiveTest::orders_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found"); // row

    const QString ivanovFirst = "28.02.2004 07:15:30", borisov = "04.03.2004 18:05:00",
                  ivanovSecond = "05.03.2004 09:30:15", admin = "06.03.2004 08:00:00";
    QTest::newRow("by rights") << 0 << "по правам" << QStringList{admin, ivanovFirst, ivanovSecond, borisov} << "2"
                               << 1;
    QTest::newRow("by login") << 1 << "по логину" << QStringList{admin, borisov, ivanovFirst, ivanovSecond} << "iv"
                              << 2;
    // Dates run in ascending order. "05.03" matches the second IVANOV login, which sits at row 2.
    QTest::newRow("by date") << 2 << "по дате" << QStringList{ivanovFirst, borisov, ivanovSecond, admin} << "05.03"
                             << 2;
    // Every key is still accepted and kept in the search text even when nothing matches. The
    // current row stays where the last matching prefix put it.
    QTest::newRow("login with underscore") << 1 << "по логину" << QStringList{admin, borisov, ivanovFirst, ivanovSecond}
                                           << "b_" << 1; // "b" finds BORISOV, "b_" nothing: it stays
}

void ConnectionArchiveTest::orders() {
    QFETCH(int, order);
    QFETCH(QString, item);
    QFETCH(QStringList, dates);
    QFETCH(QString, typed);
    QFETCH(int, found);
    Fixture f;
    fillLog(f);
    ConnectionArchive archive(f.services);
    QVERIFY(archive.open());
    // Switching the order must clear this text and go back to row 0.
    archive.typeKey(u'z'); // a search text the new order clears

    archive.setSortOrder(order);

    QCOMPARE(archive.sortItems()[archive.sortOrder()], item);
    QCOMPARE(archive.searchText(), QString());
    QCOMPARE(archive.currentRow(), 0);
    QStringList shown;
    // Column 2 of the grid is the date.
    for (const QStringList& row : grid(archive)) shown << row[2];
    QCOMPARE(shown, dates);
    for (const QChar c : typed) QVERIFY(archive.typeKey(c));
    QCOMPARE(archive.searchText(), typed);
    QCOMPARE(archive.currentRow(), found);
}

// The columns are the answer given to the confirmation, whether another transaction holds a log
// row, the GR_AUT rows left afterwards, and the messages expected.
void ConnectionArchiveTest::clear_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("heldElsewhere");
    QTest::addColumn<int>("left"); // rows of GR_AUT
    QTest::addColumn<QList<Message>>("messages");

    // Yes deletes all five rows, including the hidden GHOST row.
    QTest::newRow("Да empties the whole log") << int(app::mrYes) << false << 0 << QList<Message>{kConfirmDelete};
    QTest::newRow("Нет") << int(app::mrNo) << false << 5 << QList<Message>{kConfirmDelete};
    // The "a" after "уд" is Latin.
    QTest::newRow("a row held elsewhere") << int(app::mrYes) << true << 5
                                          << QList<Message>{kConfirmDelete, Message(app::mkError, "Ошибка!",
                                                                                    "Ошибка уд"
                                                                                    "a"
                                                                                    "ления")};
}

void ConnectionArchiveTest::clear() {
    QFETCH(int, answer);
    QFETCH(bool, heldElsewhere);
    QFETCH(int, left);
    QFETCH(QList<Message>, messages);
    Fixture f;
    fillLog(f);
    // This transaction stays open until after clear. When heldElsewhere is set, its update locks
    // BORISOV's row, so the whole delete fails with an error and nothing is removed.
    db::Transaction other(f.db.database);
    if (heldElsewhere) {
        db::Query hold(other, "update GR_AUT set ID_GR = 2 where AUTH_REC = 'BORISOV'");
        hold.exec();
    }
    ConnectionArchive archive(f.services);
    QVERIFY(archive.open());
    // The search text "i" shows whether clear resets it.
    archive.typeKey(u'i');
    f.dialogs.answer(answer);

    archive.clear();

    QCOMPARE(f.dialogs.messages, messages);
    // The rollback comes before counting, so the count sees only committed rows.
    other.rollback();
    QCOMPARE(f.db.count("GR_AUT"), left);
    // After No or a failed delete the archive still shows its four visible rows.
    QCOMPARE(archive.rowCount(), left == 0 ? 0 : 4);
    // A Yes answer resets the search text even when the delete then fails.
    if (answer == app::mrYes) QCOMPARE(archive.searchText(), QString());
    // Only the emptied log goes on to check the next login.
    if (left > 0) return;
    QCOMPARE(archive.statusText(), QString("Нет записей"));
    // The next login is the first row of the new log.
    QVERIFY(f.logIn("ivanov", "secret"));
    // logIn replaced the session user. The administrator is set back before reopening, because the
    // archive refuses to open for other levels.
    app::setCurrentUser(f.session, "Admin", app::rightsAdministrator); // the administrator is back
    QVERIFY(archive.open());
    QCOMPARE(grid(archive), (QList<QStringList>{{"Гость", "IVANOV", "05.03.2004 09:30:00"}}));
}

// A log that holds only a hidden row counts as empty.
void ConnectionArchiveTest::emptyLog() {
    Fixture f;
    f.logRow("GHOST", "2004-03-01 10:00:00", 7); // not shown
    ConnectionArchive archive(f.services);
    QVERIFY(archive.open());
    QCOMPARE(archive.statusText(), QString("Нет записей"));
    // Yes is set so that any question asked would have gone through to a delete.
    f.dialogs.answer(app::mrYes);

    archive.clear();

    // An empty archive returns before asking, so the hidden row survives.
    QCOMPARE(f.dialogs.messages, QList<Message>()); // not even asked
    QCOMPARE(f.db.count("GR_AUT"), 1);
}

// With no rows, print only informs the user and records no list. After the log is filled and
// reopened, print records one list with the form name, the caption and the archive's own rows.
void ConnectionArchiveTest::print() {
    Fixture f;
    ConnectionArchive archive(f.services);
    QVERIFY(archive.open());

    archive.print();
    QVERIFY(f.printing.lists.isEmpty());
    QCOMPARE(f.dialogs.messages,
             QList<Message>{Message(app::mkInformation, "Внимание!", "Нет данных для вывода на печать")});

    fillLog(f);
    QVERIFY(archive.open());
    archive.print();
    QCOMPARE(f.printing.lists, (QList<app::testing::RecordingPrinting::PrintedList>{
                                   {"TfmUsConnect", "Архив подключений", &archive.rows()}}));
    // Printing data adds no further message.
    QCOMPARE(f.dialogs.messages.size(), 1);
}

QTEST_GUILESS_MAIN(ConnectionArchiveTest)
#include "tst_users_archive.moc"
