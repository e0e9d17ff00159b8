// Who may use the user windows: every command refuses a caller without the
// rights for it, whatever reached it, so that a hidden menu item is not the
// only guard.

#include "UsersFixture.h"

#include "access/ConnectionArchive.h"
#include "access/PasswordChange.h"
#include "access/UserEdit.h"
#include "access/UserList.h"

#include <QtTest>

#include <functional>

using namespace users_test;
using users::ConnectionArchive;
using users::PasswordChange;
using users::UserEdit;
using users::UserList;

namespace {

// The windows of one administrator's session, opened while he had the
// rights; a command then runs with the level of the test row.
struct OpenWindows {
    // A single IVANOV row at level 3 gives the archive something to clear and print. The editor
    // runner is replaced so that running the editor only records the call and answers Ok. Members
    // are initialised in declaration order, so tx is ready before editor receives it.
    explicit OpenWindows(Fixture& f) : f(f), list(f.services), archive(f.services), editor(f.services, tx) {
        f.logRow("IVANOV", "2004-03-05 09:30:15", 3);
        list.setEditorRunner([this](UserEdit&) {
            editorRan = true;
            return int(app::mrOk);
        });
    }
    Fixture& f;
    // This must stay declared after f, whose database it uses, and before editor.
    db::Transaction tx{f.db.database};
    UserList list;
    ConnectionArchive archive;
    UserEdit editor;
    bool editorRan = false;
    // True once the printing recorder holds any list.
    bool printed() const { return !f.printing.lists.isEmpty(); }
};

struct Path {
    // False for commands that are themselves the opening of a window.
    bool opensWindows = true;              // the windows are open before the rights drop
    std::function<bool(OpenWindows&)> run; // true when the command was let through
};

// The table is built once on first call. Each command reports whether it went through by its
// visible effect rather than by its return value alone.
const QHash<QString, Path>& paths() {
    static const QHash<QString, Path> table{
        {"user list opens", {false, [](OpenWindows& s) { return s.list.open(); }}},
        {"user list adds",
         {true,
          [](OpenWindows& s) {
              s.list.addNew();
              return s.editorRan;
          }}},
        {"user list changes",
         {true,
          [](OpenWindows& s) {
              s.list.change();
              return s.editorRan;
          }}},
        {"user list deletes",
         {true,
          [](OpenWindows& s) {
              // Row 2 of the list is IVANOV, whose AUTHINFO ID is 101; a delete that went through
              // removes that row.
              s.list.setCurrentRow(2); // IVANOV
              s.list.remove();
              return s.f.db.count("AUTHINFO", "ID = 101") == 0;
          }}},
        {"user list prints",
         {true,
          [](OpenWindows& s) {
              s.list.print();
              return s.printed();
          }}},
        {"editor opens a new user", {false, [](OpenWindows& s) { return s.editor.openNew(); }}},
        {"editor opens a user", {false, [](OpenWindows& s) { return s.editor.openChange(101); }}},
        {"editor saves",
         {true,
          [](OpenWindows& s) {
              s.editor.setText(UserEdit::FullName, "Захватов");
              // Only a Saved result counts as going through.
              return s.editor.save() == UserEdit::SaveResult::Saved;
          }}},
        {"archive opens", {false, [](OpenWindows& s) { return s.archive.open(); }}},
        {"archive clears",
         {true,
          [](OpenWindows& s) {
              s.archive.clear();
              // The archive answers Yes to the confirmation, so a clear that goes through leaves
              // GR_AUT empty.
              return s.f.db.count("GR_AUT") == 0;
          }}},
        {"archive prints",
         {true,
          [](OpenWindows& s) {
              s.archive.print();
              return s.printed();
          }}},
    };
    return table;
}

} // namespace

class RightsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void administrationRefused_data();
    void administrationRefused();
    void administratorLetThrough();
    void passwordChange_data();
    void passwordChange();
};

// Every path is crossed with four levels other than administrator, which makes 11 × 4 = 44 rows.
// The names are sorted because QHash keys come out in no fixed order.
void RightsTest::administrationRefused_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("level");
    const QList<QPair<const char*, int>> levels{{"nobody", app::rightsNobody},
                                                {"user", app::rightsUser},
                                                {"guest", app::rightsGuest},
                                                {"level of no meaning", app::rightsOther}};
    QStringList names = paths().keys();
    names.sort();
    for (const QString& path : names)
        for (const auto& [name, level] : levels) QTest::addRow("%s, %s", qPrintable(path), name) << path << level;
}

// The windows are opened while the session still has administrator rights, and only then do the
// rights drop. The command must fail with exactly one kNoRights message and no effect: four users,
// the single log row and the unchanged full name remain.
void RightsTest::administrationRefused() {
    QFETCH(QString, path);
    QFETCH(int, level);
    Fixture f;
    OpenWindows s(f);
    const Path& p = paths()[path];
    if (p.opensWindows) {
        QVERIFY(s.list.open());
        QVERIFY(s.archive.open());
        QVERIFY(s.editor.openChange(101));
    }
    // Messages from opening are discarded so that only the command's own messages are checked.
    f.dialogs.clear();
    f.session.CurrentRights = level;
    // Because only kNoRights may appear, a refused command must stop before it asks any question.
    f.dialogs.answer(app::mrYes); // should anything ask

    QVERIFY(!p.run(s));

    QCOMPARE(f.dialogs.messages, QList<Message>{kNoRights});
    QVERIFY(!s.editorRan);
    QVERIFY(!s.printed());
    QCOMPARE(f.db.count("AUTHINFO"), 4);
    QCOMPARE(f.db.count("GR_AUT"), 1);
    QCOMPARE(f.db.scalar("select FULLNAME from AUTHINFO where ID = 101").toString(), QString("Иванов Иван"));
}

// The same commands go through for an administrator: the refusals above
// come from the rights, not from the setup.
void RightsTest::administratorLetThrough() {
    // Each path gets a fresh Fixture, so one command's effects cannot hide another's. QVERIFY2
    // names the failing path.
    for (const QString& path : paths().keys()) {
        Fixture f;
        OpenWindows s(f);
        const Path& p = paths()[path];
        if (p.opensWindows) {
            QVERIFY(s.list.open());
            QVERIFY(s.archive.open());
            QVERIFY(s.editor.openChange(101));
        }
        f.dialogs.answer(app::mrYes);
        QVERIFY2(p.run(s), qPrintable(path));
        QVERIFY2(!f.dialogs.messages.contains(kNoRights), qPrintable(path));
    }
}

// Only nobody and guest are refused. Any other level, even one with no meaning, may change its own
// password.
void RightsTest::passwordChange_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("nobody") << int(app::rightsNobody) << false;
    QTest::newRow("guest") << int(app::rightsGuest) << false;
    QTest::newRow("administrator") << int(app::rightsAdministrator) << true;
    QTest::newRow("user") << int(app::rightsUser) << true;
    QTest::newRow("level of no meaning") << int(app::rightsOther) << true;
}

void RightsTest::passwordChange() {
    QFETCH(int, level);
    QFETCH(bool, allowed);
    Fixture f(level, "IVANOV");
    PasswordChange change(f.services);

    QCOMPARE(change.mayOpen(), allowed);
    QCOMPARE(change.apply("secret", "new", "new"), allowed);

    QCOMPARE(change.changed(), allowed);
    // A refusal gives two kNoRights messages for the two calls, mayOpen and apply.
    QCOMPARE(f.dialogs.messages, QList<Message>(allowed ? 0 : 2, kNoRights));
    QCOMPARE(app::verifyPassword("NEW", f.storedHash("IVANOV")), allowed);
}

QTEST_GUILESS_MAIN(RightsTest)
#include "tst_users_rights.moc"
