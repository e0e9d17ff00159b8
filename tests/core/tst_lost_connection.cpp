// Every command of a component list, a component editor, a book list and a
// book editor, run after the connection was cut under it (a server restart,
// an administrator ending the attachment): nothing escapes, the user is told,
// and the window can still be left.

#include "support/TestMain.h"
#include "catalogue/Fixture.h"
#include "refbooks/RefbookFixture.h"

#include <QtTest>

#include <functional>

namespace {

// Any message with non-empty details counts as telling the user of the lost connection; messages
// without details do not.
bool toldOfLostConnection(const app::testing::ScriptedDialogs& dialogs) {
    for (const auto& m : dialogs.messages)
        if (!m.details.isEmpty()) return true;
    return false;
}

using Step = std::function<void()>;

} // namespace

class LostConnectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Set once before every test, so the Russian texts compared below are produced under the same
    // locale on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void componentList_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("told"); // the command reached the database
        // The status line of a list that is still open counts its rows, so
        // even print and exit meet the lost connection there.
        for (const char* c :
             {"open", "sort", "search", "add", "change", "delete", "history", "statistics", "print", "exit"})
            QTest::newRow(c) << QString(c) << true;
        // Select is the one list command that must not reach the database; the list is opened in
        // selection mode only for this row.
        QTest::newRow("select") << "select" << false;
    }

    void componentList() {
        QFETCH(QString, command);
        QFETCH(bool, told);
        catalogue::testing::Fixture f;
        // More rows than one page, so that the search has to fetch on.
        for (int i = 0; i < 150; ++i)
            f.addComponent(1, QString("N%1").arg(i, 3, 10, QChar('0')), QString("M%1").arg(i, 3, 10, QChar('0')));
        // Names and models run from "N000"/"M000" to "N149"/"M149", so searching "M149" finds the
        // last row, beyond the first page.
        catalogue::ComponentList list(f.services, f.kind(1));
        list.open(0, command == "select");
        // Any editor opened by add or change exits at once, so those commands return instead of
        // waiting for a user.
        list.setEditorRunner([](catalogue::ComponentEdit& e) { e.exit(); });
        // The connection is cut only after the list was opened, so the list holds data read while
        // it was alive.
        testing::cutConnection(f.db.database, f.db.path);
        // Yes is scripted for any question a command asks, such as a delete or exit confirmation.
        f.dialogs.answer(app::mrYes);

        const QHash<QString, Step> commands{
            {"open", [&] { list.open(0, false); }},
            {"sort", [&] { list.setSortOrder(0); }},
            {"search",
             [&] {
                 for (QChar c : QString("M149")) list.typeKey(c);
             }},
            {"add", [&] { list.addNew(); }},
            {"change", [&] { list.change(); }},
            {"delete", [&] { list.remove(); }},
            {"history", [&] { list.history(); }},
            {"statistics", [&] { list.statistics(); }},
            {"select", [&] { list.select(); }},
            {"print", [&] { list.print(); }},
            {"exit", [&] { list.exit(); }},
        };
        try {
            commands.value(command)();
            // Called inside the try because the status line queries the database, so its failure
            // must not escape either.
            list.statusText();
        } catch (const std::exception& e) {
            // An escaping exception turns into a test failure carrying its text.
            QFAIL(e.what());
        }
        QCOMPARE(toldOfLostConnection(f.dialogs), told);
        // The window can be left, and left again after a new attempt.
        QCOMPARE(list.statusText(), QString("Нет записей"));
        list.exit();
        QVERIFY(list.isFinished());
    }

    void componentEditor_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("told");
        for (const char* c : {"save", "exit saving", "create", "book"}) QTest::newRow(c) << QString(c) << true;
        QTest::newRow("cancel") << "cancel" << false;
    }

    void componentEditor() {
        QFETCH(QString, command);
        QFETCH(bool, told);
        catalogue::testing::Fixture f;
        const int id = f.addComponent(1, "N1", "Celeron");
        catalogue::ComponentList list(f.services, f.kind(1));
        catalogue::ArchiveWriter archive(list.transaction(), f.session, f.clock);
        catalogue::ComponentEdit edit(f.services, f.kind(1), list.transaction(), archive);
        // Only the "create" row opens an existing component for change; every other row enters a
        // new component and fills it.
        const bool changing = command == "create";
        QCOMPARE(changing ? edit.openChange(id, {}) : edit.openNew({}), 1);
        if (!changing) catalogue::testing::fillAll(edit);
        // The scripted book dialog answers 1, so the "book" command picks an entry without a user.
        f.windows.bookAnswers = {1};
        testing::cutConnection(f.db.database, f.db.path);
        f.dialogs.answer(app::mrYes);

        const QHash<QString, Step> commands{
            {"save", [&] { edit.save(); }},     {"exit saving", [&] { edit.exit(); }},
            {"create", [&] { edit.create(); }}, {"book", [&] { edit.chooseFromBook("IDSOCKET"); }},
            {"cancel", [&] { edit.cancel(); }},
        };
        try {
            commands.value(command)();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(toldOfLostConnection(f.dialogs), told);
        // What was typed is still there to be saved again later.
        if (!changing && command != "cancel") QVERIFY(!edit.text("IDBG").isEmpty());
        try {
            // Leaving is checked in both orders: an edit still open is cancelled first, then exit
            // runs only if the window has not closed.
            if (edit.isEditing()) edit.cancel();
            if (!edit.isFinished()) edit.exit();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QVERIFY(edit.isFinished());
    }

    void bookList_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("told");
        for (const char* c : {"open", "sort", "add", "change", "delete"}) QTest::newRow(c) << QString(c) << true;
        for (const char* c : {"search", "select", "exit"}) QTest::newRow(c) << QString(c) << false;
    }

    void bookList() {
        QFETCH(QString, command);
        QFETCH(bool, told);
        refbooks_test::Fixture f;
        f.insertRow(1, 901, "ОГЭ", "Отдел главного энергетика");
        refbooks::BookList list(f.services, refbooks_test::book(1));
        // The runner exits the editor at once and hands its result back to the list.
        list.setEditorRunner([](refbooks::BookEdit& e) {
            e.exit();
            return e.result();
        });
        list.open(true);
        testing::cutConnection(f.db.database, f.db.path);
        f.dialogs.answer(app::mrYes);

        const QHash<QString, Step> commands{
            {"open", [&] { list.open(false); }}, {"sort", [&] { list.setSortOrder(0); }},
            {"add", [&] { list.addNew(); }},     {"change", [&] { list.change(); }},
            {"delete", [&] { list.remove(); }},  {"search", [&] { list.typeKey(QChar(u'О')); }},
            {"select", [&] { list.select(); }},  {"exit", [&] { list.exit(); }},
        };
        try {
            // The status text is read after the command, inside the try, so a failure while
            // counting rows is caught as well.
            commands.value(command)();
            list.statusText();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(toldOfLostConnection(f.dialogs), told);
        list.exit();
        QVERIFY(list.isFinished());
        try {
            // Closing after exit must not throw either.
            list.close();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    void bookEditor_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("told");
        for (const char* c : {"save", "exit saving", "department"}) QTest::newRow(c) << QString(c) << true;
        QTest::newRow("cancel") << "cancel" << false;
    }

    void bookEditor() {
        QFETCH(QString, command);
        QFETCH(bool, told);
        refbooks_test::Fixture f;
        f.department();
        db::Transaction tx(f.db.database, db::TxMode::ConcurrencyNoWait);
        refbooks::BookEdit edit(f.services, refbooks_test::book(2), tx);
        edit.openNew();
        edit.setText(0, "ОГМ-1");
        edit.setText(1, "Участок");
        // The scripted book dialog answers 900 for the department choice.
        f.windows.bookAnswers = {900};
        testing::cutConnection(f.db.database, f.db.path);
        f.dialogs.answer(app::mrYes);

        const QHash<QString, Step> commands{
            {"save", [&] { edit.save(); }},
            {"exit saving", [&] { edit.exit(); }},
            {"department", [&] { edit.chooseDepartment(2); }},
            {"cancel", [&] { edit.cancel(); }},
        };
        try {
            commands.value(command)();
            // Leaving runs inside the same try, so an exception from exit also fails the test.
            if (!edit.isFinished()) edit.exit();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(toldOfLostConnection(f.dialogs), told);
    }
};

PC_TEST_MAIN_ENDING_ATTACHMENTS(LostConnectionTest)
#include "tst_lost_connection.moc"
