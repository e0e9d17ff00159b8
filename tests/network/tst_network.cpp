// Hubs, media converters and their housings without windows: modules go into
// housings up to their places, come out again with "Расформ.", and the
// housing lists count them as of their last opening.

#include "NetworkFixture.h"

#include "catalogue/ComponentEdit.h"

#include <QLocale>
#include <QtTest>

using namespace network_test;
using catalogue::ComponentEdit;
using network::DeviceList;
using network::HousingList;
using refbooks::BookEdit;

namespace {

const Message kNotInHousing(2, "Внимание!", "Устройство не укомплектованно.");
const Message kConfirmDisband(3, "Внимание!", "Вы действительно хотите расформировать?");
const Message kConfirmDelete(3, "Внимание!", "Вы действительно хотите удалить запись?");

void kindRows() {
    QTest::addColumn<int>("kind");
    QTest::newRow("hubs") << kHubs;
    QTest::newRow("media converters") << kConverters;
}

// Types a module into the editor as the user would; box 0 leaves the
// housing drop-down empty.
void fillModule(ComponentEdit& e, const QString& number, int box = 0) {
    QVERIFY(e.setText("IDBG", number));
    QVERIFY(e.setText("MODEL", "DES-1008"));
    QVERIFY(e.setText("NPORT", "8"));
    e.setKey("IDSPEED", 2);
    e.setKey("IDSTATUS", 1);
    if (box != 0) e.setKey("IDBOX", box);
}

// A module list whose editor runs the given steps, then saves and leaves.
struct ModuleList {
    ModuleList(Fixture& f, int kind) : list(f.services, f.kind(kind)) {
        list.setEditorRunner([this](ComponentEdit& e) {
            ++editors;
            if (edit) edit(e);
            e.save();
            if (e.isEditing()) e.cancel(); // a refused row is dropped
            e.exit();
        });
        list.open(1);
    }
    void add(const std::function<void(ComponentEdit&)>& steps) {
        edit = steps;
        list.addNew();
    }
    QString current(const QString& column) const {
        const db::Row* r = list.rows().currentRow();
        return r ? r->text(column) : QString();
    }

    DeviceList list;
    std::function<void(ComponentEdit&)> edit;
    int editors = 0;
};

} // namespace

class NetworkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void moduleIsStoredWithItsHousingOrZero_data() { kindRows(); }
    void moduleIsStoredWithItsHousingOrZero() {
        QFETCH(int, kind);
        Fixture f;
        const int box = f.addHousing(housingsOf(kind), "К-1", 4);
        ModuleList m(f, kind);

        m.add([](ComponentEdit& e) { fillModule(e, "M-1"); });
        const int loose = m.list.rememberedKey();
        QCOMPARE(f.boxOf(kind, loose), QVariant(0)); // not NULL: the statistics count it as not in use
        QCOMPARE(m.current("IDBG"), QString("M-1"));
        QCOMPARE(m.current("IDBGBOX"), QString());

        // The housing chosen through its book's button.
        f.windows.bookAnswers << box;
        m.add([](ComponentEdit& e) {
            fillModule(e, "M-2");
            e.chooseFromBook("IDBOX");
            QCOMPARE(e.text("IDBG"), QString("M-2")); // what was typed survives the book
        });
        QCOMPARE(f.windows.viewSprCalls, QList<QList<int>>({{1, 1, housingsOf(kind)}}));
        QCOMPARE(f.boxOf(kind, m.list.rememberedKey()), QVariant(box));
        QCOMPARE(m.current("IDBGBOX"), QString("К-1"));
        QCOMPARE(f.dialogs.messages, QList<Message>());
    }

    // Two housings filled up to their places: the full one cannot be chosen,
    // the modules go into the other; a module taken out frees a place that
    // the next opening of the housing list sees.
    void housingTakesModulesUpToItsPlaces_data() { kindRows(); }
    void housingTakesModulesUpToItsPlaces() {
        QFETCH(int, kind);
        Fixture f;
        const int book = housingsOf(kind);
        const int a = f.addHousing(book, "A", 2);
        const int b = f.addHousing(book, "B", 1);
        ModuleList m(f, kind);
        int wanted = 0;
        f.windows.chooseInBook = [&] { return chooseHousing(f, book, wanted); };
        auto addInto = [&](const QString& number, int housing) {
            wanted = housing;
            m.add([&](ComponentEdit& e) {
                fillModule(e, number);
                e.chooseFromBook("IDBOX");
            });
            return m.list.rememberedKey();
        };

        const int first = addInto("M-1", a);
        addInto("M-2", a);
        QCOMPARE(f.dialogs.messages, QList<Message>());

        HousingList housings(f.services, f.book(book));
        housings.open(true);
        const int rowA = rowWhere(housings, "ID", a), rowB = rowWhere(housings, "ID", b);
        QCOMPARE(housings.mounted(rowA), 2);
        QVERIFY(housings.isFull(rowA));
        QVERIFY(!housings.isFull(rowB));
        housings.setCurrentRow(rowA);
        housings.select();
        QCOMPARE(f.dialogs.messages, QList<Message>({kFull}));
        QVERIFY(!housings.isFinished()); // the window stays for another choice
        housings.setCurrentRow(rowB);
        housings.select();
        QCOMPARE(housings.chosenKey(), b);
        housings.close();

        // The editor's choice of the full housing is refused the same way; the
        // module is stored in no housing.
        f.dialogs.clear();
        const int third = addInto("M-3", a);
        QCOMPARE(f.dialogs.messages, QList<Message>({kFull}));
        QCOMPARE(f.boxOf(kind, third), QVariant(0));
        addInto("M-4", b);
        QCOMPARE(f.db.count(f.kind(kind).table, QString("IDBOX = %1").arg(b)), 1);

        // "Расформ." on a module of A; the next opening counts one module there.
        m.list.setCurrentRow(rowWhere(m.list, "ID", first));
        f.dialogs.clear();
        f.dialogs.answer(app::mrYes);
        m.list.disband();
        QCOMPARE(f.dialogs.messages, QList<Message>({kConfirmDisband}));
        housings.open(true);
        QCOMPARE(housings.mounted(rowWhere(housings, "ID", a)), 1);
        QCOMPARE(housings.mounted(rowWhere(housings, "ID", b)), 1);
        housings.close();
        QCOMPARE(chooseHousing(f, book, a), a);
    }

    void capacityUsesTheCountsOfTheLastOpening() {
        Fixture f;
        const int box = f.addHousing(20, "Щ-1", 1);
        HousingList housings(f.services, f.book(20));
        housings.open(true);
        // Another workstation fills the last place while the list is open.
        f.addModule(kHubs, "M-9", "DES-1008", box);
        housings.setCurrentRow(rowWhere(housings, "ID", box));
        QVERIFY(!housings.isFull(housings.currentRow()));
        housings.select();
        QCOMPARE(housings.chosenKey(), box);

        housings.open(true);
        housings.setCurrentRow(rowWhere(housings, "ID", box));
        QCOMPARE(housings.mounted(housings.currentRow()), 1);
        housings.select();
        QCOMPARE(f.dialogs.messages, QList<Message>({kFull}));
        QCOMPARE(housings.chosenKey(), 0);
    }

    // Places cut below the modules already in: the housing is full, not free.
    void overfilledHousingIsFull() {
        Fixture f;
        const int box = f.addHousing(21, "К-1", 2);
        f.addModule(kConverters, "M-1", "MC100", box);
        f.addModule(kConverters, "M-2", "MC100", box);
        f.db.exec(QString("update SPNMCONVERTORBOX set NMODUL = 1 where ID = %1").arg(box));
        QCOMPARE(chooseHousing(f, 21, box), 0);
        QCOMPARE(f.dialogs.messages, QList<Message>({kFull}));
    }

    // The editor counts again when it saves: a housing picked from the
    // drop-down, or through a list whose counts are old, holds no more
    // modules than it has places.
    void saveRefusesHousingWithoutPlace_data() {
        QTest::addColumn<QString>("module"); // "new", or the module stored in a housing
        QTest::addColumn<QString>("into");
        QTest::addColumn<bool>("saved");
        QTest::newRow("new module into the full housing") << "new"
                                                          << "full" << false;
        QTest::newRow("module moved into the full housing") << "Y"
                                                            << "full" << false;
        QTest::newRow("module of the full housing changed") << "X"
                                                            << "full" << true;
        QTest::newRow("new module into a free place") << "new"
                                                      << "free" << true;
    }
    void saveRefusesHousingWithoutPlace() {
        QFETCH(QString, module);
        QFETCH(QString, into);
        QFETCH(bool, saved);
        Fixture f;
        const int full = f.addHousing(21, "Full", 1);
        const int free = f.addHousing(21, "Free", 2);
        const int x = f.addModule(kConverters, "X", "MC100", full);
        const int y = f.addModule(kConverters, "Y", "MC100", free);
        const int target = into == "full" ? full : free;
        ModuleList m(f, kConverters);

        if (module == "new") {
            m.add([&](ComponentEdit& e) { fillModule(e, "Z", target); });
        } else {
            const int id = module == "X" ? x : y;
            m.list.setCurrentRow(rowWhere(m.list, "ID", id));
            m.edit = [&](ComponentEdit& e) {
                QVERIFY(e.setText("MODEL", "MC200"));
                e.setKey("IDBOX", target);
                e.save();
                if (!saved) e.cancel(); // the refused change is dropped on leaving
            };
            m.list.change();
            QCOMPARE(f.boxOf(kConverters, id), QVariant(saved ? target : (module == "X" ? full : free)));
        }
        QCOMPARE(f.dialogs.messages, saved ? QList<Message>() : QList<Message>({kFull}));
        QCOMPARE(f.db.count("SPNMCONVERTOR", QString("IDBOX = %1").arg(full)), 1);
        QCOMPARE(f.db.count("SPNMCONVERTOR"), module == "new" && saved ? 3 : 2);
    }

    void disband_data() {
        QTest::addColumn<bool>("inHousing");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("takenOut");
        QTest::newRow("module in no housing") << false << 0 << false;
        QTest::newRow("declined") << true << int(app::mrNo) << false;
        QTest::newRow("confirmed") << true << int(app::mrYes) << true;
    }
    void disband() {
        QFETCH(bool, inHousing);
        QFETCH(int, answer);
        QFETCH(bool, takenOut);
        Fixture f;
        const int box = f.addHousing(20, "Щ-1", 4);
        f.addModule(kHubs, "A-1", "Alpha", box);
        const int id = f.addModule(kHubs, "B-1", "Beta", inHousing ? box : 0);
        f.addModule(kHubs, "C-1", "Gamma", box);
        DeviceList list(f.services, f.kind(kHubs));
        list.open(1);
        list.setCurrentRow(rowWhere(list, "ID", id));
        list.typeKey(QChar('B'));
        f.dialogs.answer(answer);

        list.disband();
        if (inHousing)
            QCOMPARE(f.dialogs.messages, QList<Message>({kConfirmDisband}));
        else
            QCOMPARE(f.dialogs.messages, QList<Message>({kNotInHousing}));
        QCOMPARE(f.boxOf(kHubs, id), QVariant(takenOut || !inHousing ? 0 : box));
        QCOMPARE(f.db.count("SPSWITCH", QString("IDBOX = %1").arg(box)), inHousing && !takenOut ? 3 : 2);
        QCOMPARE(list.searchText(), QString()); // cleared in every case
        QCOMPARE(list.currentKey(), id);        // the list is back on the module
        QCOMPARE(list.rows().currentRow()->text(u"IDBGBOX"), takenOut || !inHousing ? QString() : QString("Щ-1"));
    }

    void failedDisbandIsReportedAndChangesNothing() {
        Fixture f;
        const int box = f.addHousing(20, "Щ-1", 4);
        const int id = f.addModule(kHubs, "A-1", "Alpha", box);
        f.db.exec("create exception E_LOCKED 'module locked'");
        f.db.exec("create trigger T_LOCKED for SPSWITCH before update as begin exception E_LOCKED; end");
        DeviceList list(f.services, f.kind(kHubs));
        list.open(1);
        f.dialogs.answer(app::mrYes);
        list.disband();
        QCOMPARE(f.dialogs.messages, QList<Message>({kConfirmDisband, Message(1, "Ошибка", "Ошибка расформирования")}));
        QCOMPARE(f.boxOf(kHubs, id), QVariant(box));
        QCOMPARE(list.statusText(), QString("Запись 1 из 1")); // reopened and usable
    }

    void guestOnlyLooks_data() { kindRows(); }
    void guestOnlyLooks() {
        QFETCH(int, kind);
        Fixture f;
        const int box = f.addHousing(housingsOf(kind), "К-1", 4);
        const int id = f.addModule(kind, "A-1", "Alpha", box);
        f.session.CurrentRights = app::rightsGuest;
        ModuleList m(f, kind);
        HousingList housings(f.services, f.book(housingsOf(kind)));
        int bookEditors = 0;
        housings.setEditorRunner([&](BookEdit&) { return ++bookEditors, int(app::mrCancel); });
        housings.open(true);
        for (int i = 0; i < 7; ++i) f.dialogs.answer(app::mrYes); // confirmations that must not come

        m.list.addNew();
        m.list.change();
        m.list.remove();
        m.list.disband();
        housings.addNew();
        housings.change();
        housings.remove();
        QCOMPARE(f.dialogs.messages, QList<Message>(7, kNoRights));
        QCOMPARE(m.editors + bookEditors, 0);
        QCOMPARE(f.boxOf(kind, id), QVariant(box));
        QCOMPARE(f.db.count(f.book(housingsOf(kind)).table), 1);

        // Looking and choosing stay open to a guest.
        m.list.statistics();
        QCOMPARE(f.windows.statistics, QList<int>{kind});
        housings.select();
        QCOMPARE(housings.chosenKey(), box);
    }

    // The network equipment is no part of any PC: nothing of it goes to the
    // change archive.
    void writesNothingToTheArchive() {
        Fixture f;
        const int box = f.addHousing(21, "К-1", 4);
        ModuleList m(f, kConverters);
        m.add([&](ComponentEdit& e) { fillModule(e, "M-1", box); });
        m.edit = [](ComponentEdit& e) { QVERIFY(e.setText("MODEL", "MC200")); };
        m.list.change();
        f.dialogs.answer(app::mrYes);
        m.list.disband();
        f.dialogs.answer(app::mrYes);
        m.list.remove();
        QCOMPARE(f.dialogs.messages, QList<Message>({kConfirmDisband, kConfirmDelete}));
        QCOMPARE(f.db.count("SPNMCONVERTOR"), 0);
        QCOMPARE(f.db.count("ARHIVKPK"), 0);
    }

    void housingEditorChecksAndKeys_data() {
        QTest::addColumn<int>("book");
        QTest::newRow("hub housings") << 20;
        QTest::newRow("converter housings") << 21;
    }
    void housingEditorChecksAndKeys() {
        QFETCH(int, book);
        Fixture f;
        const int first = f.addHousing(book, "К-1", 4);
        HousingList housings(f.services, f.book(book));
        QList<BookEdit::SaveResult> results;
        std::function<void(BookEdit&)> steps;
        housings.setEditorRunner([&](BookEdit& e) {
            steps(e);
            if (!e.isFinished()) e.exit();
            return e.result();
        });
        housings.open(false);

        steps = [&](BookEdit& e) {
            results << e.save();
            e.setText(0, "К-2");
            results << e.save();
            e.setText(1, "6");
            e.setText(2, "Стойка 3, этаж 2");
            results << e.save();
        };
        housings.addNew();
        using R = BookEdit::SaveResult;
        QCOMPARE(results, QList<R>({R::Incomplete, R::Incomplete, R::Saved}));
        QCOMPARE(f.dialogs.messages,
                 QList<Message>({Message(0, "Внимание!", "Введите номер."),
                                 Message(0, "Внимание!", "Введите возможное количество модулей в корпусе.")}));
        // Every save drew a key; the row has the last one, and the list is on it.
        const int stored = f.db.scalar("select ID from " + f.book(book).table + " where IDBGBOX = 'К-2'").toInt();
        QCOMPARE(stored, first + 3);
        QCOMPARE(housings.currentKey(), stored);
        QCOMPARE(housings.rows().currentRow()->integer(u"NMODUL"), 6);

        // A housing number is unique in its table: the counts by number can
        // never merge two housings.
        f.dialogs.clear();
        steps = [&](BookEdit& e) {
            e.setText(0, "К-1");
            e.setText(1, "2");
            results << e.save();
            e.cancel();
        };
        housings.addNew();
        QCOMPARE(results.last(), R::Failed);
        QCOMPARE(f.dialogs.messages,
                 QList<Message>({Message(0, "Внимание", "Запись с таким ID номером уже введена.")}));
        QCOMPARE(f.db.count(f.book(book).table, "IDBGBOX = 'К-1'"), 1);
        // The other kind's housings are another table.
        const int other = book == 20 ? 21 : 20;
        f.addHousing(other, "К-1", 1);
        QCOMPARE(f.db.count(f.book(other).table, "IDBGBOX = 'К-1'"), 1);
    }

    // "Печать этикеток": a module's label has its number and model, a
    // housing's its number alone; two chosen rows, or every row.
    void labelsOfModulesAndHousings() {
        Fixture f;
        const int box = f.addHousing(20, "Щ-1", 4);
        f.addHousing(20, "Щ-2", 2);
        f.addModule(kHubs, "A-1", "Alpha", box);
        f.addModule(kHubs, "B-1", "Beta");
        f.addModule(kHubs, "Г-1", "Gamma", box);
        DeviceList list(f.services, f.kind(kHubs));
        list.open(1);
        list.setSortOrder(0); // by number
        QCOMPARE(list.labels({2, 0}), (QList<app::Label>{{"A-1", "Alpha"}, {"Г-1", "Gamma"}}));
        QCOMPARE(list.labels({1}).size(), 3);

        HousingList housings(f.services, f.book(20));
        housings.open(false);
        QCOMPARE(housings.labels({}), (QList<app::Label>{{"Щ-1", ""}, {"Щ-2", ""}}));
    }

    void housingListChoosesOnlyWhenOpenedForIt() {
        Fixture f;
        const int box = f.addHousing(20, "К-1", 4);
        HousingList housings(f.services, f.book(20));
        housings.open(false);
        housings.select(); // Enter in browse mode
        QVERIFY(!housings.isFinished());
        housings.exit();
        QCOMPARE(housings.chosenKey(), 0);

        housings.open(true);
        QCOMPARE(housings.currentKey(), box);
        housings.exit();
        QCOMPARE(housings.chosenKey(), 0);
    }

    // Modules of a deleted housing keep its ID: the list shows no housing
    // number for them, and "Расформ." still takes them out.
    void deletedHousingLeavesItsModules() {
        Fixture f;
        const int box = f.addHousing(20, "К-1", 4);
        const int id = f.addModule(kHubs, "A-1", "Alpha", box);
        HousingList housings(f.services, f.book(20));
        housings.open(false);
        f.dialogs.answer(app::mrYes);
        housings.remove();
        QCOMPARE(f.db.count("SPSWITCHBOX"), 0);
        QCOMPARE(housings.statusText(), QString("Нет записей"));
        QCOMPARE(f.boxOf(kHubs, id), QVariant(box));

        DeviceList list(f.services, f.kind(kHubs));
        list.open(1);
        QCOMPARE(list.rows().currentRow()->text(u"IDBGBOX"), QString());
        f.dialogs.answer(app::mrYes);
        list.disband();
        QCOMPARE(f.boxOf(kHubs, id), QVariant(0));
    }

    void statisticsReopensOnTheSameModule() {
        Fixture f;
        f.addModule(kHubs, "A-1", "Alpha");
        const int id = f.addModule(kHubs, "B-1", "Beta");
        DeviceList list(f.services, f.kind(kHubs));
        list.open(1);
        list.setCurrentRow(rowWhere(list, "ID", id));
        list.statistics();
        QCOMPARE(f.windows.statistics, QList<int>{kHubs});
        QCOMPARE(list.currentKey(), id);
    }
};

QTEST_MAIN(NetworkTest)
#include "tst_network.moc"
