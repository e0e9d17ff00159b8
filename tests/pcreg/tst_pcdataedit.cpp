// The PC data editor on the embedded database: the department that follows
// the section, the checks in their order, the archived location, the refused
// saves, cancel and exit.

#include "PcListFixture.h"

#include "pcreg/CompositionArchive.h"
#include "pcreg/PcDataEdit.h"
#include "pcreg/PcList.h"

#include <QTest>

#include <memory>

using namespace pcreg;
using namespace pcreg::testing;

// Registers both types with the meta-type system so they can serve as QTest data columns and be
// read back with QFETCH.
Q_DECLARE_METATYPE(pcreg::PcDataEdit::Field)
Q_DECLARE_METATYPE(app::testing::Message)

namespace {

// These are the book identifiers the editor is expected to open; the tests compare them with the
// fake windows' booksOpened list and return ids through it.
constexpr int kSectionBook = 2, kBuildingBook = 4;

// ПК-001 stands in A, room 101; ПК-002 in B, room 205; ПК-003 nowhere yet.
struct World {
    // Each Place carries the ids of a department, a section and a building, which the tests use to
    // build expected stored rows.
    Place a, b;
    int pc1 = 0, pc2 = 0, pc3 = 0;
};

// pc3 is never located, so opening it exercises the new-location path, while pc1 also carries a
// note.
World makeWorld(PcFixture& f) {
    World w;
    w.a = f.addPlace("ЦЕХ-1", "УЧ-1", "К-1");
    w.b = f.addPlace("ЦЕХ-2", "УЧ-2", "К-2");
    w.pc1 = f.addPc("ПК-001");
    w.pc2 = f.addPc("ПК-002");
    w.pc3 = f.addPc("ПК-003");
    f.locate(w.pc1, w.a, "101", "мастер");
    f.locate(w.pc2, w.b, "205");
    return w;
}

// The editor of one PC in a transaction that stands for the PC list's.
struct Editor {
    // tx is declared before edit, so it is constructed first and is already open when the editor
    // receives it.
    explicit Editor(PcFixture& f, int pc) : tx(f.db.database), edit(f.services, tx) { edit.open(pc, {}); }
    db::Transaction tx;
    PcDataEdit edit;
};

// Returns the SPPC row as department|section|building|room|note; coalesce turns a missing note
// into an empty one, giving a trailing bar such as "…|12|". If there is no row, value(0) gives an
// empty string.
QString stored(PcFixture& f, int pc) {
    const QStringList row = f.column(QString("select IDCEH || '|' || IDUCH || '|' || IDBUILDING || '|' || ROOM || '|' "
                                             "|| coalesce(PRIMECH, '') from SPPC where ID = %1")
                                         .arg(pc));
    return row.value(0);
}

} // namespace

class PcDataEditTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opening() {
        PcFixture f;
        const World w = makeWorld(f);

        Editor fresh(f, w.pc3);
        // pc3 has no location row, so the editor starts in editing with blank fields and building
        // 0.
        QVERIFY(fresh.edit.isNewLocation());
        QVERIFY(fresh.edit.isEditing());
        QVERIFY(fresh.edit.department().isEmpty() && fresh.edit.section().isEmpty());
        QCOMPARE(fresh.edit.building(), 0);
        QVERIFY(fresh.edit.room().isEmpty() && fresh.edit.note().isEmpty());
        QCOMPARE(fresh.edit.buildings().size(), 2);

        Editor existing(f, w.pc1);
        QVERIFY(!existing.edit.isNewLocation());
        // An existing location opens in browsing mode with its stored values; saving while
        // browsing shows no message and writes no archive header.
        QVERIFY(!existing.edit.isEditing());
        QCOMPARE(existing.edit.caption(), QString("Изменить запись"));
        QCOMPARE(existing.edit.department(), QString("ЦЕХ-1"));
        QCOMPARE(existing.edit.section(), QString("УЧ-1"));
        QCOMPARE(existing.edit.building(), w.a.building);
        QCOMPARE(existing.edit.room(), QString("101"));
        QCOMPARE(existing.edit.note(), QString("мастер"));
        // Browsing: nothing to save.
        existing.edit.save();
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(f.count("ARHIVPK1"), 0);
    }

    void checksInOrder_data() {
        QTest::addColumn<QString>("section"); // "", "ok", "no department", "unnamed"
        QTest::addColumn<bool>("building");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("message");
        QTest::addColumn<PcDataEdit::Field>("focus");
        // The checks run in a fixed order: department, section name, building, room. Only the
        // first check that fails is reported, with its own focus field; an unnamed section moves
        // the focus to Room.
        QTest::newRow("nothing: the department first") << "" << false << ""
                                                       << "Введите наименование цеха." << PcDataEdit::Field::Department;
        QTest::newRow("section without department") << "no department" << true << "1"
                                                    << "Введите наименование цеха." << PcDataEdit::Field::Department;
        QTest::newRow("section without name") << "unnamed" << true << "1"
                                              << "Введите наименование участка(отдела)." << PcDataEdit::Field::Room;
        QTest::newRow("no building") << "ok" << false << "1"
                                     << "Введите наименование корпуса." << PcDataEdit::Field::Building;
        QTest::newRow("no room") << "ok" << true << ""
                                 << "Введите номер помещения(отдела)." << PcDataEdit::Field::Room;
    }
    void checksInOrder() {
        QFETCH(QString, section);
        QFETCH(bool, building);
        QFETCH(QString, room);
        QFETCH(QString, message);
        QFETCH(PcDataEdit::Field, focus);
        PcFixture f;
        const World w = makeWorld(f);
        // The "lonely" section has department 0, so it has no department; the unnamed section has
        // an empty name under B's department.
        const int lonely = f.addSection("УЧ-БЕЗ-ЦЕХА", 0);
        const int unnamed = f.addSection("", w.b.department);
        Editor e(f, w.pc3);
        QList<PcDataEdit::Field> focused;
        connect(&e.edit, &PcDataEdit::focusRequested, this, [&](PcDataEdit::Field field) { focused << field; });

        if (!section.isEmpty()) {
            // bookAnswers queues the id the fake book returns; the section column is mapped here
            // to a real section, the unnamed one or the lonely one.
            f.windows.bookAnswers = {section == "ok" ? w.a.section : section == "unnamed" ? unnamed : lonely};
            e.edit.chooseSection();
        }
        if (building) e.edit.setBuilding(w.a.building);
        e.edit.setRoom(room);
        e.edit.save();
        // Exactly one warning and one focus request show that the save stops at the first failed
        // check.
        QCOMPARE(f.dialogs.messages, QList<Message>{PcFixture::warning(message)});
        QCOMPARE(focused, QList<PcDataEdit::Field>{focus});
        QVERIFY(e.edit.isEditing());
        // SPPC still holds only the rows of pc1 and pc2, so no location was inserted for pc3.
        QCOMPARE(f.count("SPPC"), 2);
        QCOMPARE(f.count("ARHIVPK1"), 0);
    }

    // The department is the chosen section's; the room is not archived with
    // the note, and every save writes a header of action 7 with its place.
    void saveArchivesTheLocation() {
        PcFixture f;
        const World w = makeWorld(f);
        // An existing snapshot of pc1, used at the end to show that a location save leaves the
        // snapshot unchanged.
        f.addSnapshot(w.pc1, "ПК-001", 5, {{3, "C-1", "Celeron", 1}});
        // A fixed clock makes DATAIN predictable: 2005-06-07 08:09:10.0000 in the archive query
        // below.
        f.clock.at = QDateTime(QDate(2005, 6, 7), QTime(8, 9, 10));
        Editor e(f, w.pc1);
        f.windows.bookAnswers = {w.b.section};
        e.edit.chooseSection();
        QCOMPARE(f.windows.booksOpened, QList<int>{kSectionBook});
        // Choosing B's section also brings in B's department, while the building stays A's because
        // it was not touched.
        QCOMPARE(e.edit.department(), QString("ЦЕХ-2"));
        e.edit.setRoom("777");
        e.edit.setNote("перенесён");
        e.edit.save();
        QVERIFY(f.dialogs.messages.isEmpty());
        // After a successful save the editor returns to browsing but stays open.
        QVERIFY(!e.edit.isEditing());
        QVERIFY(!e.edit.isFinished());
        QCOMPARE(stored(f, w.pc1),
                 QString("%1|%2|%3|777|перенесён").arg(w.b.department).arg(w.b.section).arg(w.a.building));

        // The same place once more: another header, another row.
        f.windows.bookAnswers = {w.a.building};
        e.edit.chooseBuilding();
        e.edit.save();
        // Each action-7 header in ARHIVPK1 is joined to its ARHIVPK2 place row by ID. Each row
        // holds the PC id, number, type 1, user, time, department, section, building and room; the
        // note is not among the archived columns.
        QCOMPARE(f.column("select h.IDFIRST || '|' || h.SID || '|' || h.IDPCTYPE || '|' || "
                          "h.USERNAME || '|' || "
                          "h.DATAIN || '|' || p.IDCEH || '|' || p.IDUCH || '|' || p.IDBUILDING || "
                          "'|' || p.ROOM "
                          "from ARHIVPK1 h join ARHIVPK2 p on p.ID = h.ID where h.IDACTION = 7 "
                          "order by h.ID"),
                 QStringList(2, QString("%1|ПК-001|1|tester|2005-06-07 08:09:10.0000|%2|%3|%4|777")
                                    .arg(w.pc1)
                                    .arg(w.b.department)
                                    .arg(w.b.section)
                                    .arg(w.a.building)));
        QVERIFY(!f.alternate.active());
        // A location change never becomes the snapshot.
        db::Transaction tx(f.db.database);
        QCOMPARE(readCurrentSnapshot(tx, w.pc1).size(), 1);
    }

    // The PC's own purchase goes with its location, in the same unit and
    // with the same archived header; a date that is no date stops the save.
    void purchaseIsSavedWithTheLocation() {
        PcFixture f;
        const World w = makeWorld(f);
        Editor e(f, w.pc1);
        QVERIFY(e.edit.purchase().available());
        // A price that is not a number is refused at once (false). The impossible date 31.02.2009
        // is accepted as text but stops the save with Incomplete, and no header is written.
        QVERIFY(!e.edit.setPurchaseText(catalogue::PurchaseField::Price, "дёшево"));
        QVERIFY(e.edit.setPurchaseText(catalogue::PurchaseField::WarrantyEnd, "31.02.2009"));
        QVERIFY(e.edit.isEditing());
        QCOMPARE(e.edit.save(), PcDataEdit::SaveResult::Incomplete);
        QCOMPARE(f.dialogs.last().text, QString("Окончание гарантии указано неверно: нужна дата вида 25.12.2026."));
        QCOMPARE(f.db.count("ARHIVPK1", "IDACTION = 7"), 0);

        f.dialogs.messages.clear();
        // A valid date is stored in ISO form, 2009-02-28, with KIND 0, and is read back below in
        // the dd.MM.yyyy form.
        QVERIFY(e.edit.setPurchaseText(catalogue::PurchaseField::WarrantyEnd, "28.02.2009"));
        QVERIFY(e.edit.setPurchaseText(catalogue::PurchaseField::Document, "Договор 12"));
        e.edit.save();
        QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.last().text));
        QCOMPARE(
            f.column(QString("select KIND || '|' || DOCUMENT || '|' || WARRANTY_END from PC_PURCHASE where ID = %1")
                         .arg(w.pc1)),
            QStringList{"0|Договор 12|2009-02-28"});
        // The purchase and the location share a single action-7 header.
        QCOMPARE(f.db.count("ARHIVPK1", "IDACTION = 7"), 1);
        // Read back as stored.
        Editor again(f, w.pc1);
        QCOMPARE(again.edit.purchase().text(catalogue::PurchaseField::WarrantyEnd), QString("28.02.2009"));
    }

    void newLocationIsInserted() {
        PcFixture f;
        const World w = makeWorld(f);
        Editor e(f, w.pc3);
        // The two answers are consumed in call order: A's section for chooseSection, then B's
        // building for chooseBuilding.
        f.windows.bookAnswers = {w.a.section, w.b.building};
        e.edit.chooseSection();
        e.edit.chooseBuilding();
        e.edit.setRoom("12");
        e.edit.save();
        QVERIFY(f.dialogs.messages.isEmpty());
        QVERIFY(!e.edit.isNewLocation());
        // With no note, the stored row ends in a bare bar, and one place row is archived.
        QCOMPARE(stored(f, w.pc3), QString("%1|%2|%3|12|").arg(w.a.department).arg(w.a.section).arg(w.b.building));
        QCOMPARE(f.count("ARHIVPK2"), 1);
    }

    // The book opens after the list's transaction is committed; what was
    // typed stays whichever book is chosen from.
    void bookChoiceKeepsTyping_data() {
        QTest::addColumn<int>("book");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("section") << kSectionBook << true;
        QTest::newRow("building") << kBuildingBook << true;
        QTest::newRow("section, nothing chosen") << kSectionBook << false;
        QTest::newRow("building, nothing chosen") << kBuildingBook << false;
    }
    void bookChoiceKeepsTyping() {
        QFETCH(int, book);
        QFETCH(bool, chosen);
        PcFixture f;
        const World w = makeWorld(f);
        Editor e(f, w.pc1);
        e.edit.setRoom("999");
        e.edit.setNote("новое");
        bool committed = false;
        // Runs while the book is open. It records whether the editor's transaction is no longer
        // active at that moment, and returns the chosen id, or 0 for nothing chosen.
        f.windows.whileBookOpen = [&](int) {
            committed = !e.tx.active();
            return chosen ? (book == kSectionBook ? w.b.section : w.b.building) : 0;
        };
        book == kSectionBook ? e.edit.chooseSection() : e.edit.chooseBuilding();
        QVERIFY(committed);
        QCOMPARE(f.windows.booksOpened, QList<int>{book});
        QCOMPARE(e.edit.room(), QString("999"));
        QCOMPARE(e.edit.note(), QString("новое"));
        QVERIFY(e.edit.isEditing());
        // Only the field whose book returned an id changes; a 0 answer keeps the old section,
        // department and building.
        const bool newSection = chosen && book == kSectionBook;
        const bool newBuilding = chosen && book == kBuildingBook;
        QCOMPARE(e.edit.section(), QString(newSection ? "УЧ-2" : "УЧ-1"));
        QCOMPARE(e.edit.department(), QString(newSection ? "ЦЕХ-2" : "ЦЕХ-1"));
        QCOMPARE(e.edit.building(), newBuilding ? w.b.building : w.a.building);
    }

    // The number and type come from a read in the list's own transaction:
    // a PC renamed by another user just before is archived under its new
    // number, whatever the shared transaction saw long ago.
    void headerReadsThePcAsItIsNow() {
        PcFixture f;
        const World w = makeWorld(f);
        // The alternate transaction reads SPPCID before the rename, so it has already seen ПК-002
        // under its old number.
        f.alternate.start();
        {
            db::Query pin(f.alternate, "select count(*) from SPPCID");
            pin.first();
        }
        PcList list(f.services);
        list.open(2);
        list.rows().locate(u"ID", w.pc2);
        // The PC is renamed and retyped after the list has located it, so the header must come
        // from a fresh read.
        f.exec(QString("update SPPCID set IDPC = 'ПК-НОВЫЙ', IDPCTYPE = 2 where ID = %1").arg(w.pc2));
        // The runner replaces the editing window: it sets a room, saves and exits, all inside
        // editLocation.
        list.setLocationRunner([](PcDataEdit& e) {
            e.setRoom("206");
            e.save();
            e.exit();
        });
        list.editLocation();
        QVERIFY(f.dialogs.messages.isEmpty());
        // The header carries the new number and type 2, not the values the alternate transaction
        // saw earlier.
        QCOMPARE(f.column("select SID || '|' || IDPCTYPE from ARHIVPK1 where IDACTION = 7"), QStringList{"ПК-НОВЫЙ|2"});
        QVERIFY(!f.alternate.active());
    }

    void refusedSave_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<Message>("message");
        // Reference and duplicate failures give a specific warning each, while a locked row and a
        // failing archive insert both give the generic save error.
        QTest::newRow("a stored reference refuses") << "foreign key" << PcFixture::warning("Нельзя изменять номер.");
        QTest::newRow("a unique index refuses")
            << "duplicate" << PcFixture::warning(QString::fromUtf16(u"\u0043 таким номером уже введена запись."));
        QTest::newRow("the row is locked by another user") << "locked" << PcFixture::error("Ошибка сохранения");
        QTest::newRow("the archive refuses") << "archive" << PcFixture::error("Ошибка сохранения");
    }
    void refusedSave() {
        QFETCH(QString, cause);
        QFETCH(Message, message);
        PcFixture f;
        const World w = makeWorld(f);
        // The spare building is deleted after being chosen, so the save refers to a building that
        // no longer exists.
        const int spare = f.addBuilding("К-ВРЕМЕННЫЙ");
        // A unique index on ROOM makes room "205" collide with pc2's stored room.
        if (cause == "duplicate") f.exec("create unique index UX_TEST_SPPC_ROOM on SPPC (ROOM)");
        if (cause == "archive") f.breakInserts("ARHIVPK2");
        const QString before = stored(f, w.pc1);
        Editor e(f, w.pc1);
        e.edit.setRoom(cause == "duplicate" ? "205" : "555");
        if (cause == "foreign key") {
            e.edit.setBuilding(spare);
            f.exec(QString("delete from SPBUILDING where ID = %1").arg(spare));
        }
        // In the "locked" case, the other transaction updates pc1's row without committing,
        // holding its row lock until the rollback after the save.
        db::Transaction other(f.db.database);
        std::unique_ptr<db::Query> lock;
        if (cause == "locked") {
            lock = std::make_unique<db::Query>(other, "update SPPC set ROOM = ROOM where ID = :ID");
            lock->bind("ID", w.pc1);
            lock->exec();
        }
        e.edit.save();
        other.rollback();

        QCOMPARE(f.dialogs.messages, QList<Message>{message});
        // The row is unchanged and neither archive table has rows, so even when only ARHIVPK2
        // fails, no ARHIVPK1 header is left behind.
        QCOMPARE(stored(f, w.pc1), before);
        QCOMPARE(f.count("ARHIVPK1"), 0);
        QCOMPARE(f.count("ARHIVPK2"), 0);
        QVERIFY(!f.alternate.active());
        // The window stays, showing what is stored.
        QVERIFY(!e.edit.isFinished());
        // After the refusal the editor shows the stored room 101 again, not the 555 that was
        // typed.
        QCOMPARE(e.edit.room(), QString("101"));
    }

    void cancelAndExit_data() {
        QTest::addColumn<bool>("located");
        QTest::addColumn<QString>("command"); // cancel, exit
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<int>("headers");
        // The last row sets an empty room, so the save confirmed on exit is refused by the room
        // check and the editor stays open; the cancel rows give answer 0 and expect no header.
        QTest::newRow("cancel a change") << true << "cancel" << 0 << "1" << false << 0;
        QTest::newRow("cancel a new location") << false << "cancel" << 0 << "1" << true << 0;
        QTest::newRow("exit, do not save") << true << "exit" << int(app::mrNo) << "1" << true << 0;
        QTest::newRow("exit and save") << true << "exit" << int(app::mrYes) << "1" << true << 1;
        QTest::newRow("exit, save refused by a check") << true << "exit" << int(app::mrYes) << "" << false << 0;
    }
    void cancelAndExit() {
        QFETCH(bool, located);
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(QString, room);
        QFETCH(bool, finished);
        QFETCH(int, headers);
        PcFixture f;
        const World w = makeWorld(f);
        Editor e(f, located ? w.pc1 : w.pc3);
        int finishedSignals = 0;
        connect(&e.edit, &PcDataEdit::finished, this, [&] { ++finishedSignals; });
        e.edit.setRoom(room);
        // Queues the answer for the confirmation that exit asks for; the first message is expected
        // to be that question.
        f.dialogs.answer(answer);
        command == "cancel" ? e.edit.escape() : e.edit.exit();
        QCOMPARE(e.edit.isFinished(), finished);
        // The finished signal is emitted exactly once when the editor finishes, and never
        // otherwise.
        QCOMPARE(finishedSignals, finished ? 1 : 0);
        QCOMPARE(f.count("ARHIVPK1"), headers);
        if (command == "exit")
            QCOMPARE(f.dialogs.messages.first(), Message(app::mkConfirmation, QString(), "Сохранить запись?"));
        if (located && !headers)
            QCOMPARE(stored(f, w.pc1),
                     QString("%1|%2|%3|101|мастер").arg(w.a.department).arg(w.a.section).arg(w.a.building));
        // Cancelling a change restores the stored room and returns to browsing.
        if (command == "cancel" && located) {
            QCOMPARE(e.edit.room(), QString("101"));
            QVERIFY(!e.edit.isEditing());
            e.edit.escape(); // browsing: Esc leaves
            QVERIFY(e.edit.isFinished());
        }
    }
};

QTEST_GUILESS_MAIN(PcDataEditTest)
#include "tst_pcdataedit.moc"
