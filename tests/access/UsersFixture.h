#pragma once
// A fresh database with a few users and the services the user windows need:
// scripted message answers, a fixed clock, a recording print port and a
// session of a chosen level.

#include "access/Login.h"
#include "app/PasswordHash.h"
#include "app/RecordingPrinting.h"
#include "app/RecordingWindows.h"
#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/SessionState.h"
#include "core/ListPresenter.h"
#include "db/Database.h"
#include "support/DbFixture.h"
#include "support/FixedClock.h"

#include <QHash>
#include <QStringList>

namespace users_test {

using app::testing::Message;

// Hashing is slow on purpose; the tests hash the same few passwords again and again.
inline QString hashOf(const QString& password) {
    static QHash<QString, QString> hashes;
    QString& hash = hashes[password];
    if (hash.isEmpty()) hash = app::hashPassword(password);
    return hash;
}

inline const Message kNoRights(app::mkWarning, "Внимание!", "Нет прав доступа");

struct Fixture {
    // ADMIN (ID 1, installation data, no password) plus three users whose
    // numbers, logins, full names and levels each sort differently; SIDOROV's
    // level has no USGROUP row.
    explicit Fixture(int rights = app::rightsAdministrator, const QString& user = "Admin") {
        services.database = &db.database;
        services.dialogs = &dialogs;
        services.session = &session;
        services.clock = &clock;
        services.windows = &windows;
        services.printing = &printing;
        services.alternate = &alternate;
        app::setCurrentUser(session, user, rights);
        session.CurrentRights = rights; // 0 included: nobody logged in yet
        addUser(101, "IVANOV", "Иванов Иван", 3, "SECRET");
        addUser(102, "BORISOV", "Аверин Борис", 2, "BORIS");
        addUser(103, "SIDOROV", "Сидоров Семен", 7, "OTHER");
    }

    testing::DbFixture db;
    db::Transaction alternate{db.database};
    app::testing::ScriptedDialogs dialogs;
    app::Session session;
    testing::FixedClock clock;
    app::testing::RecordingWindows windows;
    app::testing::RecordingPrinting printing;
    app::Services services;

    // The password is stored as the user administration stores it: hashed.
    void addUser(int id, const QString& name, const QString& fullName, int rights, const QString& password) {
        db.exec(QString("insert into AUTHINFO (ID, NAME, TYPEA, PASSWORDA, FULLNAME) "
                        "values (%1, '%2', %3, '%4', '%5')")
                    .arg(id)
                    .arg(name)
                    .arg(rights)
                    .arg(hashOf(password), fullName));
    }

    QString storedHash(const QString& name) {
        return db.scalar("select PASSWORDA from AUTHINFO where NAME = '" + name + "'").toString();
    }

    void logRow(const QString& name, const QString& when, int level) {
        db.exec(QString("insert into GR_AUT (AUTH_REC, DATE_AUT, ID_GR) values ('%1', '%2', %3)")
                    .arg(name, when)
                    .arg(level));
    }

    // Logs in through the login window's presenter.
    bool logIn(const QString& name, const QString& password) {
        users::Login login(services, users::BuiltinAccount{});
        return login.apply(name, password);
    }
};

// The texts a list's grid shows, row by row.
inline QList<QStringList> grid(core::ListPresenter& list) {
    QList<QStringList> rows;
    const auto* model = list.model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c) row << model->index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

// Every value the list holds, shown or not.
inline QStringList allValues(core::ListPresenter& list) {
    QStringList values;
    for (int r = 0; r < list.rowCount(); ++r) {
        const db::Row row = list.rows().at(r);
        for (const QVariant& v : row.values()) values << v.toString();
    }
    return values;
}

inline QString currentText(core::ListPresenter& list, const QString& column) {
    const db::Row* row = list.rows().currentRow();
    return row ? row->text(column) : QString();
}

} // namespace users_test

Q_DECLARE_METATYPE(app::testing::Message)
