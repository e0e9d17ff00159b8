#pragma once
// A fresh database with the installation data, scripted dialogs, a fixed
// clock and a fake window opener, wired into the services the presenters take.

#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/Windows.h"
#include "catalogue/ComponentEdit.h"
#include "catalogue/ComponentList.h"
#include "catalogue/Kinds.h"
#include "support/DbFixture.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace catalogue::testing {

using app::testing::Message;

class FixedClock final : public app::Clock {
public:
    QDateTime at = QDateTime(QDate(2004, 3, 5), QTime(10, 11, 12, 345));
    QDateTime now() const override { return at; }
};

// Records what other windows were asked for; a reference book answers from
// a queue (0, nothing chosen, when it is empty).
class FakeWindows final : public app::Windows {
public:
    QList<int> bookAnswers;
    QList<int> booksOpened;                 // reference kinds
    QList<QPair<int, int>> histories;       // (key, archive code)
    QList<int> statistics;                  // component kinds
    // Runs while a book is open, e.g. to add a row to it.
    std::function<void(int referenceKind)> whileBookOpen;

    app::TSelect ViewSprS(int, bool, int) override { return {}; }
    int ViewSpr(int, bool, int referenceKind) override {
        booksOpened.append(referenceKind);
        if (whileBookOpen) whileBookOpen(referenceKind);
        return bookAnswers.isEmpty() ? 0 : bookAnswers.takeFirst();
    }
    int ViewSprPC(int) override { return 0; }
    void ViewRegUser() override {}
    void ViwChangePwl() override {}
    void ViwRegAdmin() override {}
    void ViewCurentPC() override {}
    void ViwInfoReg() override {}
    void OpenHistory(int key, int code) override { histories.append({key, code}); }
    void OpenStatistics(int kind) override { statistics.append(kind); }
};

struct Fixture {
    Fixture();
    ::testing::DbFixture db;
    app::testing::ScriptedDialogs dialogs;
    app::Session session;
    FixedClock clock;
    FakeWindows windows;
    app::Services services;

    const ComponentKind& kind(int code) const;

    // Inserts a component row of a kind with only the common columns and
    // returns its ID (drawn from the kind's procedure, as the editor would).
    int addComponent(int kind, const QString& idbg, const QString& model, const QString& extraColumns = {},
                     const QString& extraValues = {});
    // Puts a component into a new PC with the given number.
    void putIntoPc(int kind, int id, const QString& pcNumber = {});
    // Makes every insert into the change archive fail.
    void breakArchive();
    int archiveRows(const QString& where = {});
    // Runs a statement as it is (":name" stays PSQL) and commits.
    void execRaw(const QString& sql);
};

// Types a value into a field of the editor as its widget would: text fields
// take the text, drop-downs the key of the entry whose name is given or,
// for an empty name, the first entry.
void fill(ComponentEdit& edit, const QString& column, const QString& value = {});
// Fills every field with something a save accepts.
void fillAll(ComponentEdit& edit);

} // namespace catalogue::testing
