// The edit core on every editor. Its state machine, one table: from a row
// browsed, edited or entered, each command leads to a state, asks or does not
// ask whether to save, and closes or keeps the window; the band's commands
// are enabled by the state that results. And text typed or pasted into a
// field: stored exactly as shown, or refused with a message naming why.

#include "access/UsersFixture.h"
#include "access/UserEdit.h"
#include "catalogue/Fixture.h"
#include "pcreg/CompositionFixture.h"
#include "pcreg/PcDataEdit.h"
#include "pcreg/PcListFixture.h"
#include "refbooks/RefbookFixture.h"

#include <QtTest>

#include <functional>
#include <memory>

using core::EditCommand;
using core::EditState;

namespace {

// The five commands the table drives; stateMachine turns each into one presenter call: Save to
// save(), Cancel to cancel(), Create to create(), Exit to requestClose() and Escape to escape().
enum class Step { Save, Cancel, Create, Exit, Escape };
// Valid leaves the row as start() built it, Incomplete empties a required field, Blanks fills that
// field with three spaces, and Refused installs a trigger so the database raises an exception on
// the write.
enum class Row { Valid, Incomplete, Blanks, Refused }; // what a save of the row meets
// Closes::Yes and No hold for every editor; ByRule is resolved per editor through
// refusedExitCloses(), so one table row can expect different outcomes.
enum class Closes { No, Yes, ByRule };                 // ByRule: the editor's rule for a refused save on Exit
// AfterRefusal becomes Browse for editors whose refusalShowsStored() is true and the starting
// state for the rest; it matters only when the window stays open.
enum class Ends { Browse, Edit, Insert, AfterRefusal };

// The database refuses every write of the table from now on.
void refuseWrites(db::Database& database, const QString& table) {
    // The exception is created and committed in its own transaction first, so it already exists
    // when the trigger that raises it is created.
    db::Transaction tx(database);
    db::execute(tx, "create exception E_REFUSED 'refused'");
    tx.commit();
    db::Transaction trigger(database);
    // The trigger fires before any insert or update of the table, so a save passes the editor's
    // own checks and fails only at the database.
    db::execute(trigger,
                "create trigger T_REFUSE for " + table + " before insert or update as begin exception E_REFUSED; end");
    trigger.commit();
}

// One editor on a database of its own.
struct Subject {
    // Virtual because each subject is created and destroyed through a std::unique_ptr<Subject>
    // returned by the factories in editors().
    virtual ~Subject() = default;
    virtual core::EditPresenter& edit() = 0;
    virtual app::testing::ScriptedDialogs& dialogs() = 0;
    // Opens the editor on a stored row (Browse), that row changed (Edit), or
    // a new row (Insert); the row is complete.
    virtual void start(EditState state) = 0;
    // A required field left empty, or holding blanks only.
    virtual void leaveRequiredFieldEmpty(const QString& blanks = {}) = 0;
    // Must be called after start(): the book and component subjects save the row inside start()
    // for Browse and Edit, and that save has to succeed.
    virtual void refuseSaves() = 0;
    // Types into a free-text field; true when the field took the text.
    virtual bool type(const QString& text) = 0;
    // Reads the same field that type() writes, so a refused text can be checked against the
    // field's earlier contents.
    virtual QString typed() = 0;
    // That field as the database holds it.
    virtual QString stored() = 0;
    // What sets the editors apart. A refused save shows the row as typed,
    // or (the user and location editors reread it) what is stored.
    virtual bool refusalShowsStored() const { return false; }
    // Exit with "Да" whose save the database refuses closes the window
    // (the reference books and the users) or keeps it open (the rest).
    virtual bool refusedExitCloses() const { return false; }
    // Only the location editor answers false; stateMachine checks this against hasCommand(Create)
    // and skips the Create rows for it.
    virtual bool hasCreate() const { return true; }
    // The result expected when a window closes and drops an unsaved new row; 1 for every editor
    // except the composition editor, which returns its own cancel code.
    virtual int cancelledNewRowResult() const { return 1; }
    // The confirmation text expected before Exit from a changed row; only the component editor
    // asks with a different wording.
    virtual QString question() const { return "Сохранить запись?"; }
};

// Members are initialised in declaration order, so f must come before tx, which uses its database,
// and tx before e, which works inside it.
struct BookSubject final : Subject {
    refbooks_test::Fixture f;
    db::Transaction tx{f.db.database, db::TxMode::ConcurrencyNoWait};
    refbooks::BookEdit e{f.services, refbooks_test::book(3), tx};

    core::EditPresenter& edit() override { return e; }
    app::testing::ScriptedDialogs& dialogs() override { return f.dialogs; }
    // Every state starts from a new, filled row; Browse and Edit save it first so later commands
    // act on a stored row, and Edit then changes field 1 so the row differs from what is stored.
    void start(EditState state) override {
        e.openNew();
        refbooks_test::fill(f, e, "Проверка", "на проверке");
        if (state == EditState::Insert) return;
        QCOMPARE(e.save(), core::SaveResult::Saved);
        if (state == EditState::Edit) e.setText(1, "на складе");
    }
    // Field 0 is the required field here; with the default argument it is left empty, with "   "
    // it holds blanks only.
    void leaveRequiredFieldEmpty(const QString& blanks) override { e.setText(0, blanks); }
    void refuseSaves() override { refuseWrites(f.db.database, e.book().table); }
    bool type(const QString& text) override { return e.setText(1, text); }
    QString typed() override { return e.text(1); }
    // Reads the row saved last by the editor, so it only means something after a successful save.
    QString stored() override {
        return f.db.scalar(QString("select FULLSTATE from STATUS where IDSTATE = %1").arg(e.lastSavedKey())).toString();
    }
    bool refusedExitCloses() const override { return true; }
};

// Unlike the book and component subjects, Browse and Edit open user 101 from the fixture instead
// of saving a fresh row.
struct UserSubject final : Subject {
    users_test::Fixture f;
    db::Transaction tx{f.db.database, db::TxMode::ConcurrencyNoWait};
    users::UserEdit e{f.services, tx};

    core::EditPresenter& edit() override { return e; }
    app::testing::ScriptedDialogs& dialogs() override { return f.dialogs; }
    void start(EditState state) override {
        if (state == EditState::Insert) {
            QVERIFY(e.openNew());
            e.setText(users::UserEdit::Login, "PETROV");
            e.setText(users::UserEdit::FullName, "Петров Петр");
            e.setRights(2);
            return;
        }
        QVERIFY(e.openChange(101));
        if (state == EditState::Edit) e.setText(users::UserEdit::Description, "бухгалтерия");
    }
    void leaveRequiredFieldEmpty(const QString& blanks) override { e.setText(users::UserEdit::FullName, blanks); }
    void refuseSaves() override { refuseWrites(f.db.database, "AUTHINFO"); }
    // The result of setText is not used; a refused text is detected by the field not holding it
    // afterwards, and the composition and location subjects do the same.
    bool type(const QString& text) override {
        e.setText(users::UserEdit::FullName, text);
        return typed() == text;
    }
    QString typed() override { return e.text(users::UserEdit::FullName); }
    // Reads user 101, the row opened by start() for Browse, which is the state typedText always
    // starts from.
    QString stored() override { return f.db.scalar("select FULLNAME from AUTHINFO where ID = 101").toString(); }
    bool refusalShowsStored() const override { return true; }
    bool refusedExitCloses() const override { return true; }
};

// The editor shares the list's transaction and an archive writer on it, so list must be declared
// before archive and archive before e.
struct ComponentSubject final : Subject {
    catalogue::testing::Fixture f;
    catalogue::ComponentList list{f.services, f.kind(1)};
    catalogue::ArchiveWriter archive{list.transaction(), f.session, f.clock};
    catalogue::ComponentEdit e{f.services, f.kind(1), list.transaction(), archive};

    core::EditPresenter& edit() override { return e; }
    app::testing::ScriptedDialogs& dialogs() override { return f.dialogs; }
    void start(EditState state) override {
        // openNew returns 1 when the editor opened; fillAll then makes the new row complete.
        QCOMPARE(e.openNew({}), 1);
        catalogue::testing::fillAll(e);
        if (state == EditState::Insert) return;
        QCOMPARE(e.save(), core::SaveResult::Saved);
        if (state == EditState::Edit) e.setText("MODEL", "Celeron 1700");
    }
    void leaveRequiredFieldEmpty(const QString& blanks) override { e.setText("MODEL", blanks); }
    void refuseSaves() override { refuseWrites(f.db.database, "SPCPU"); }
    bool type(const QString& text) override { return e.setText("MODEL", text); }
    QString typed() override { return e.text("MODEL"); }
    QString stored() override {
        return f.db.scalar(QString("select MODEL from SPCPU where ID = %1").arg(e.savedKey())).toString();
    }
    QString question() const override { return "Сохранить изменения?"; }
};

// The editor works inside the fixture's own transaction rather than one declared here.
struct CompositionSubject final : Subject {
    composition_test::CompositionFixture f;
    pcreg::CompositionEdit e{f.services, f.tx};

    core::EditPresenter& edit() override { return e; }
    app::testing::ScriptedDialogs& dialogs() override { return f.dialogs; }
    void start(EditState state) override {
        if (state == EditState::Insert) {
            QCOMPARE(e.openNew({}), int(pcreg::CompositionEdit::resultOk));
            e.setNumber("ПК-100");
            e.setPcType(composition_test::officeType);
            return;
        }
        // Browse and Edit open a PC the fixture stores as "ПК-001"; Edit renames it to "ПК-002" so
        // the row differs from the stored one.
        QCOMPARE(e.openExisting(f.addPc("ПК-001"), {}), int(pcreg::CompositionEdit::resultOk));
        if (state == EditState::Edit) e.setNumber("ПК-002");
    }
    void leaveRequiredFieldEmpty(const QString& blanks) override { e.setNumber(blanks); }
    void refuseSaves() override { refuseWrites(f.db.database, "SPPCID"); }
    bool type(const QString& text) override {
        e.setNumber(text);
        return typed() == text;
    }
    QString typed() override { return e.number(); }
    // The number typed through setNumber lives in column IDPC of the SPPCID row with the editor's
    // pcId.
    QString stored() override {
        return f.db.scalar(QString("select IDPC from SPPCID where ID = %1").arg(e.pcId())).toString();
    }
    int cancelledNewRowResult() const override { return pcreg::CompositionEdit::resultCancel; }
};

// The only subject whose transaction is opened without an explicit mode; the place is added to the
// fixture's database before that transaction starts.
struct LocationSubject final : Subject {
    pcreg::testing::PcFixture f;
    pcreg::testing::Place place = f.addPlace("ЦЕХ-1", "УЧ-1", "К-1");
    db::Transaction tx{f.db.database};
    std::unique_ptr<pcreg::PcDataEdit> e = std::make_unique<pcreg::PcDataEdit>(f.services, tx);

    core::EditPresenter& edit() override { return *e; }
    app::testing::ScriptedDialogs& dialogs() override { return f.dialogs; }
    // Browse and Edit open a PC already located at place with room "101"; Insert opens an
    // unlocated PC and picks a section and building; Edit and Insert both set room "102" so the
    // row differs from the stored one.
    void start(EditState state) override {
        const int pc = f.addPc("ПК-001");
        if (state != EditState::Insert) f.locate(pc, place, "101");
        e->open(pc, {});
        if (state == EditState::Browse) return;
        if (state == EditState::Insert) {
            // The scripted book dialog answers with the section, so chooseSection picks it without
            // a user.
            f.windows.bookAnswers = {place.section};
            e->chooseSection();
            e->setBuilding(place.building);
        }
        e->setRoom("102");
    }
    // The room is the required field of this editor.
    void leaveRequiredFieldEmpty(const QString& blanks) override { e->setRoom(blanks); }
    void refuseSaves() override { refuseWrites(f.db.database, "SPPC"); }
    bool type(const QString& text) override {
        e->setNote(text);
        return typed() == text;
    }
    QString typed() override { return e->note(); }
    QString stored() override {
        return f.db.scalar(QString("select PRIMECH from SPPC where ID = %1").arg(e->pcId())).toString();
    }
    bool refusalShowsStored() const override { return true; }
    bool hasCreate() const override { return false; }
};

using Factory = std::function<std::unique_ptr<Subject>()>;

// Built once; the index into this list is the "editor" data column, so the order fixes both row
// names and indexes, and each factory call makes a fresh subject with its own database.
const QList<QPair<QString, Factory>>& editors() {
    static const QList<QPair<QString, Factory>> all{
        {"book", [] { return std::unique_ptr<Subject>(new BookSubject); }},
        {"user", [] { return std::unique_ptr<Subject>(new UserSubject); }},
        {"component", [] { return std::unique_ptr<Subject>(new ComponentSubject); }},
        {"composition", [] { return std::unique_ptr<Subject>(new CompositionSubject); }},
        {"location", [] { return std::unique_ptr<Subject>(new LocationSubject); }},
    };
    return all;
}

// One row of the state table: the starting state, the command, the scripted answer, what the save
// meets, and the expected question, closing and final state.
struct Case {
    const char* name;
    EditState from;
    Step step;
    int answer; // to the save question, when it is asked
    Row row;
    // Whether the confirmation with the subject's question() appears among the messages.
    bool asks;
    Closes closes;
    Ends ends;
};

// clang-format off
const Case kCases[] = {
    {"browse save",                 EditState::Browse, Step::Save,   0,          Row::Valid,      false, Closes::No,     Ends::Browse},
    {"browse cancel",               EditState::Browse, Step::Cancel, 0,          Row::Valid,      false, Closes::No,     Ends::Browse},
    {"browse create",               EditState::Browse, Step::Create, 0,          Row::Valid,      false, Closes::No,     Ends::Insert},
    {"browse exit",                 EditState::Browse, Step::Exit,   0,          Row::Valid,      false, Closes::Yes,    Ends::Browse},
    {"browse esc",                  EditState::Browse, Step::Escape, 0,          Row::Valid,      false, Closes::Yes,    Ends::Browse},
    {"edit save",                   EditState::Edit,   Step::Save,   0,          Row::Valid,      false, Closes::No,     Ends::Browse},
    {"edit save incomplete",        EditState::Edit,   Step::Save,   0,          Row::Incomplete, false, Closes::No,     Ends::Edit},
    {"edit save blanks",            EditState::Edit,   Step::Save,   0,          Row::Blanks,     false, Closes::No,     Ends::Edit},
    {"edit save refused",           EditState::Edit,   Step::Save,   0,          Row::Refused,    false, Closes::No,     Ends::AfterRefusal},
    {"edit cancel",                 EditState::Edit,   Step::Cancel, 0,          Row::Valid,      false, Closes::No,     Ends::Browse},
    {"edit create",                 EditState::Edit,   Step::Create, 0,          Row::Valid,      false, Closes::No,     Ends::Edit},
    {"edit esc",                    EditState::Edit,   Step::Escape, 0,          Row::Valid,      false, Closes::No,     Ends::Browse},
    {"edit exit, yes",              EditState::Edit,   Step::Exit,   app::mrYes, Row::Valid,      true,  Closes::Yes,    Ends::Browse},
    {"edit exit, no",               EditState::Edit,   Step::Exit,   app::mrNo,  Row::Valid,      true,  Closes::Yes,    Ends::Browse},
    {"edit exit, yes, incomplete",  EditState::Edit,   Step::Exit,   app::mrYes, Row::Incomplete, true,  Closes::No,     Ends::Edit},
    {"edit exit, yes, refused",     EditState::Edit,   Step::Exit,   app::mrYes, Row::Refused,    true,  Closes::ByRule, Ends::AfterRefusal},
    {"insert save",                 EditState::Insert, Step::Save,   0,          Row::Valid,      false, Closes::No,     Ends::Browse},
    {"insert save incomplete",      EditState::Insert, Step::Save,   0,          Row::Incomplete, false, Closes::No,     Ends::Insert},
    {"insert save blanks",          EditState::Insert, Step::Save,   0,          Row::Blanks,     false, Closes::No,     Ends::Insert},
    {"insert save refused",         EditState::Insert, Step::Save,   0,          Row::Refused,    false, Closes::No,     Ends::Insert},
    {"insert cancel",               EditState::Insert, Step::Cancel, 0,          Row::Valid,      false, Closes::Yes,    Ends::Browse},
    {"insert create",               EditState::Insert, Step::Create, 0,          Row::Valid,      false, Closes::No,     Ends::Insert},
    {"insert esc",                  EditState::Insert, Step::Escape, 0,          Row::Valid,      false, Closes::Yes,    Ends::Browse},
    {"insert exit, yes",            EditState::Insert, Step::Exit,   app::mrYes, Row::Valid,      true,  Closes::Yes,    Ends::Browse},
    {"insert exit, no",             EditState::Insert, Step::Exit,   app::mrNo,  Row::Valid,      true,  Closes::Yes,    Ends::Browse},
    {"insert exit, yes, incomplete",EditState::Insert, Step::Exit,   app::mrYes, Row::Incomplete, true,  Closes::No,     Ends::Insert},
    {"insert exit, yes, refused",   EditState::Insert, Step::Exit,   app::mrYes, Row::Refused,    true,  Closes::ByRule, Ends::Insert},
};
// clang-format on

} // namespace

// Lets a pointer to a Case travel through a QTest data column; the pointer stays valid because it
// points into the static kCases array.
Q_DECLARE_METATYPE(const Case*)

class EditStatesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Crosses every editor with every case: 5 editors times 27 cases gives 135 rows, named
    // "editor: case".
    void stateMachine_data() {
        QTest::addColumn<int>("editor");
        QTest::addColumn<const Case*>("row");
        for (int i = 0; i < editors().size(); ++i)
            for (const Case& c : kCases) QTest::newRow(qPrintable(editors()[i].first + ": " + c.name)) << i << &c;
    }

    void stateMachine() {
        QFETCH(int, editor);
        QFETCH(const Case*, row);
        const Case& c = *row;
        const std::unique_ptr<Subject> subject = editors()[editor].second();
        Subject& s = *subject;
        core::EditPresenter& e = s.edit();
        // Checked before the skip, so Create availability is verified for each editor even on rows
        // that are skipped.
        QCOMPARE(e.hasCommand(EditCommand::Create), s.hasCreate());
        if (c.step == Step::Create && !s.hasCreate()) QSKIP("this editor has no Create");

        s.start(c.from);
        // A failed QCOMPARE inside start() returns only from start(), so the test has to stop here
        // itself.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(e.state(), c.from);
        QVERIFY(!e.isFinished());
        // The row is spoiled only after start(), because start() saves the row for the book and
        // component editors and that save must succeed.
        if (c.row == Row::Incomplete) s.leaveRequiredFieldEmpty();
        if (c.row == Row::Blanks) s.leaveRequiredFieldEmpty("   ");
        if (c.row == Row::Refused) s.refuseSaves();
        // Messages from start() are cleared so only the command's are counted; rows without a
        // question script an answer of 0 that is never read.
        s.dialogs().clear();
        s.dialogs().answers = {c.answer};
        // The spy is attached before the command, so a finished signal emitted by it is caught.
        QSignalSpy finished(&e, &core::EditPresenter::finished);

        switch (c.step) {
        case Step::Save: e.save(); break;
        case Step::Cancel: e.cancel(); break;
        case Step::Create: e.create(); break;
        case Step::Exit: e.requestClose(); break;
        case Step::Escape: e.escape(); break;
        }

        // The expected question is a confirmation with an empty caption and the subject's own
        // wording.
        const app::testing::Message question(app::mkConfirmation, QString(), s.question());
        QCOMPARE(s.dialogs().messages.contains(question), c.asks);
        // A refused or incomplete save says why; anything else goes without a word.
        if (c.row == Row::Valid && !c.asks) QCOMPARE(s.dialogs().messages.size(), 0);
        // A spoiled row must add at least one message besides the question: with the question
        // asked, more than one message; without it, more than none.
        if (c.row != Row::Valid) QVERIFY(s.dialogs().messages.size() > (c.asks ? 1 : 0));

        // For "edit exit, yes, refused" the book and user editors close while the component,
        // composition and location editors stay open.
        const bool closes = c.closes == Closes::Yes || (c.closes == Closes::ByRule && s.refusedExitCloses());
        QCOMPARE(e.isFinished(), closes);
        QCOMPARE(finished.size(), closes ? 1 : 0);
        if (closes) {
            // Only Cancel or Escape can close from Insert without saving; for "insert esc" the
            // composition editor must return resultCancel, while Insert with Exit, answered yes or
            // no, returns 1.
            const bool droppedNewRow = c.from == EditState::Insert && c.step != Step::Exit;
            QCOMPARE(e.result(), droppedNewRow ? s.cancelledNewRowResult() : 1);
            // The finished signal carries the result as its first argument, so both must agree.
            QCOMPARE(finished.first().first().toInt(), e.result());
            return;
        }

        EditState expected = c.from;
        switch (c.ends) {
        case Ends::Browse: expected = EditState::Browse; break;
        case Ends::Edit: expected = EditState::Edit; break;
        case Ends::Insert: expected = EditState::Insert; break;
        // For "edit save refused" the user editor rereads the stored row and ends in Browse, while
        // the book editor stays in Edit.
        case Ends::AfterRefusal: expected = s.refusalShowsStored() ? EditState::Browse : c.from; break;
        }
        QCOMPARE(e.state(), expected);

        // The band follows the state.
        const bool editing = expected != EditState::Browse;
        // Save and Cancel are enabled exactly while a row is being edited or entered; Exit and
        // Create only while browsing, and Create only where the editor has it.
        QCOMPARE(e.canSave(), editing);
        QCOMPARE(e.canCancel(), editing);
        QCOMPARE(e.canExit(), !editing);
        QCOMPARE(e.canCreate(), s.hasCreate() && !editing);
    }

    void typedText_data() {
        QTest::addColumn<int>("editor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // empty: the text is taken
        // The message for control characters; it is the same whatever control character was typed.
        const QString control = "В этом поле нельзя хранить перевод строки, табуляцию и другие управляющие символы. "
                                "Текст не изменён.";
        // The %1 is filled with each unstorable character in guillemets, once per character, so
        // "中文中" names 中 and 文 only once each.
        const QString unstorable = "Эти символы нельзя сохранить в базе данных: %1. Текст не изменён.";
        const struct {
            const char* name;
            QString text;
            QString refusal;
        } cases[] = {
            {"plain", "Celeron 1200", {}},
            {"Cyrillic with Ё", "Ёмкость ёлки", {}},
            {"euro sign", "Цена 10€", {}},
            {"emoji", QString("A\U0001F600B"), unstorable.arg(QString("«\U0001F600»"))},
            {"CJK, each once", QString::fromUtf8("中文中"), unstorable.arg(QString::fromUtf8("«中», «文»"))},
            {"U+0080", QString("a") + QChar(0x80) + "b", control},
            {"tab", "Intel\tP4", control},
            {"line break", "Intel\nP4", control},
            {"carriage return", "Intel\r\nP4", control},
            {"line separator", QString("a") + QChar(0x2028) + "b", control},
            {"both", QString("a\n\U0001F600"), control + "\n" + unstorable.arg(QString("«\U0001F600»"))},
        };
        // Each text case runs on every editor, with the refusal expected to be the same on all of
        // them.
        for (int i = 0; i < editors().size(); ++i)
            for (const auto& c : cases)
                QTest::newRow(qPrintable(editors()[i].first + ": " + c.name)) << i << c.text << c.refusal;
    }

    // A text is stored exactly as the field shows it, or refused with a
    // message that says why; never stored as "?" or cut at a line break.
    void typedText() {
        QFETCH(int, editor);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        const std::unique_ptr<Subject> subject = editors()[editor].second();
        Subject& s = *subject;
        // Starting in Browse lets a refusal be checked against the state: a refused text must not
        // start editing.
        s.start(EditState::Browse);
        if (QTest::currentTestFailed()) return;
        // Kept so a refused text can be shown to leave the field as it was.
        const QString before = s.typed();
        s.dialogs().clear();

        // type() must report success exactly for the cases whose refusal text is empty.
        QCOMPARE(s.type(text), refusal.isEmpty());
        if (!refusal.isEmpty()) {
            QCOMPARE(s.typed(), before);
            // A refusal is one warning captioned "Внимание!" carrying the expected text, and
            // nothing more.
            const QList<app::testing::Message> told{{app::mkWarning, "Внимание!", refusal}};
            QCOMPARE(s.dialogs().messages, told);
            QCOMPARE(s.edit().state(), EditState::Browse);
            return;
        }
        QCOMPARE(s.dialogs().messages.size(), 0);
        QCOMPARE(s.edit().save(), core::SaveResult::Saved);
        // The stored value must match the typed text character for character, so Ё or € survives
        // the round trip through the database.
        QCOMPARE(s.stored(), text);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(EditStatesTest)
#include "tst_edit_states.moc"
