#pragma once
// A fresh database with the installation data, scripted dialogs, a fixed
// clock, a fake window opener and a recording print port, wired into the
// services the presenters take.

#include "app/RecordingPrinting.h"
#include "app/RecordingWindows.h"
#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/Windows.h"
#include "catalogue/Archive.h"
#include "catalogue/ComponentEdit.h"
#include "catalogue/ComponentList.h"
#include "catalogue/Kinds.h"
#include "catalogue/LastSeen.h"
#include "support/DbFixture.h"
#include "support/FixedClock.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace catalogue::testing {

using app::testing::Message;

// Milliseconds included: the archive keeps them.
struct FixedClock : ::testing::FixedClock {
    FixedClock() { at = QDateTime(QDate(2004, 3, 5), QTime(10, 11, 12, 345)); }
};

using FakeWindows = app::testing::RecordingWindows;

struct Fixture {
    Fixture();
    ::testing::DbFixture db;
    app::testing::ScriptedDialogs dialogs;
    app::Session session;
    FixedClock clock;
    FakeWindows windows;
    app::testing::RecordingPrinting printing;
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

// An editor of a kind (the processors by default) working in a transaction
// of its own, as in its list window.
struct Editor : Fixture {
    // The examples of the archive speak of a socket named 370.
    explicit Editor(int code = 1) : k(kind(code)) {
        db.exec("insert into SPCPUSOCKET (IDSOC, SOCKET) values (900, '370')");
    }
    const ComponentKind& k;
    db::Transaction tx{db.database, k.tx};
    ArchiveWriter archive{tx, session, clock};
    ComponentEdit edit{services, k, tx, archive};

    // A processor a save accepts.
    void celeron(const QString& number = "N1") {
        fill(edit, "IDBG", number);
        fill(edit, "MODEL", "Celeron");
        fill(edit, "FRC", "1200");
        fill(edit, "IDSOCKET", "370");
        fill(edit, "IDSTATUS", "Исправен");
    }
};

} // namespace catalogue::testing
