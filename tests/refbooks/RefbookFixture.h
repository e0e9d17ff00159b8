#pragma once
// A fresh database with the services a book window needs: scripted message
// answers, a session with user rights and a fake of the other windows.

#include "app/RecordingWindows.h"
#include "app/ScriptedDialogs.h"
#include "app/Services.h"
#include "app/SessionState.h"
#include "app/Windows.h"
#include "refbooks/BookEdit.h"
#include "refbooks/BookList.h"
#include "refbooks/books.h"
#include "core/RowEditing.h"
#include "support/DbFixture.h"

#include <QList>
#include <QString>

#include <functional>

namespace refbooks_test {

using app::testing::Message;

using FakeWindows = app::testing::RecordingWindows;

struct Fixture {
    Fixture() { app::setCurrentUser(session, QStringLiteral("ТЕСТ"), app::rightsUser); }

    testing::DbFixture db;
    app::testing::ScriptedDialogs dialogs;
    app::Session session;
    FakeWindows windows;
    app::Services services{.database = &db.database, .dialogs = &dialogs, .session = &session, .windows = &windows};

    // A department of book 1 for the sections of book 2 (key 900).
    int department() {
        if (db.count("SPCEH", "ID = 900") == 0)
            db.exec("insert into SPCEH (ID, NAME, FULLNAME) values (900, 'ОГМ', 'Отдел главного "
                    "механика')");
        return 900;
    }

    // A row of a book with a key of its own, away from the keys the
    // procedures hand out.
    void insertRow(int code, int key, const QString& name, const QString& description) {
        const refbooks::Book& b = *refbooks::findBook(code);
        QString columns =
            core::quoted(b.key) + ", " + core::quoted(b.fields[0].column) + ", " + core::quoted(b.fields[1].column);
        QString values = QString::number(key) + ", '" + name + "', '" + description + "'";
        if (code == 2) {
            columns += ", COD_CEH";
            values += ", " + QString::number(department());
        }
        db.exec("insert into " + b.table + " (" + columns + ") values (" + values + ")");
    }

    // The NUM the book's procedure hands out next, which uses it up.
    int nextNum(int code) {
        db::Transaction tx(db.database);
        const int num = db::callProcedure(tx, refbooks::findBook(code)->procedure).integer(u"NUM");
        tx.commit();
        return num;
    }
};

inline const refbooks::Book& book(int code) {
    return *refbooks::findBook(code);
}

// Types the row into an editor: the name, the description, and for book 2
// the department chosen through book 1.
inline void fill(Fixture& f, refbooks::BookEdit& e, const QString& name, const QString& description) {
    for (int i = 0; i < e.fieldCount(); ++i) {
        switch (e.field(i).type) {
        case refbooks::FieldType::Text: e.setText(i, i == 0 ? name : description); break;
        case refbooks::FieldType::Department: {
            const int key = f.department();
            f.windows.chooseInBook = [key] { return key; };
            e.chooseDepartment(i);
            break;
        }
        }
    }
}

inline int rowOf(refbooks::BookList& list, int key) {
    for (int i = 0; i < list.rowCount(); ++i)
        if (list.rows().at(i).integer(list.book().listKey) == key) return i;
    return -1;
}

inline int editorResult(const refbooks::BookEdit& e) {
    return e.isFinished() ? e.result() : int(app::mrCancel);
}

} // namespace refbooks_test
