#pragma once
// TfmEdRegAdmin without its widgets: one user of AUTHINFO, entered or
// changed in the transaction of the user list that opened it. The stored
// password never comes back: the password field starts empty, an empty field
// keeps what is stored, and whatever is typed is stored salted and hashed.

#include "core/EditPresenter.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Transaction;
}

namespace users {

// The characters the editor's password field takes: those of the login
// window but the blank.
bool isPasswordCharacter(QChar c);

// A rights level of the drop-down (USGROUP).
struct RightsLevel {
    int id = 0;
    QString name;
    bool operator==(const RightsLevel&) const = default;
};

// A login another user has is refused with SaveResult::Kept: the row stays
// for correction.
class UserEdit final : public core::EditPresenter {
    Q_OBJECT
public:
    // In the order the window shows them.
    enum Field { Login, FullName, Description, Rights, Password };
    static constexpr int kFieldCount = 5;
    static constexpr int kMaxFullName = 55;
    static constexpr int kMaxDescription = 255;

    UserEdit(const app::Services& services, db::Transaction& transaction, QObject* parent = nullptr);
    ~UserEdit() override;

    static QString windowName(); // TfmEdRegAdmin
    static QString label(Field field);

    // OpenNew: an empty row to be entered. OpenChange: the stored user.
    // False when the caller is no administrator or the row cannot be read
    // (told); the window is then not shown.
    bool openNew();
    bool openChange(int key);

    bool isNewRow() const { return m_newRow; }
    int key() const { return m_key; }
    int lastSavedKey() const { return m_lastSavedKey; }

    // Text fields; for Rights the level's name. Password is what was typed
    // since the row was opened, never what is stored.
    QString text(Field field) const;
    // Typing; starts editing a stored row. Login and password come out in
    // capitals, refused characters are dropped, texts are cut to the
    // field's length. A disabled field takes nothing.
    void setText(Field field, const QString& text);
    // The built-in "ADMIN" row keeps its login and its rights.
    bool isEnabled(Field field) const;
    int maxLength(Field field) const;

    const QList<RightsLevel>& rightsLevels() const { return m_levels; }
    QVariant rights() const { return m_values.rights; } // the stored TYPEA; null: none
    void setRights(int level);

    int focusField() const { return m_focus; }

signals:
    void focusRequested(int field);

protected:
    SaveResult saveRow() override;
    void dropChanges() override;
    void beginNewRow() override { beginRow(); }

private:
    struct Values {
        QString login;
        QString fullName;
        QString description;
        QVariant rights;
    };

    void beginRow();
    bool fetchRow(int key); // throws DbError
    void loadLevels();
    bool rightsShown() const;
    void afterFailure(bool keepRow);
    void requestFocus(Field field);

    db::Transaction& m_tx;

    bool m_newRow = false;
    bool m_builtinRow = false; // "ADMIN": login and rights stay as they are
    int m_key = 0;
    int m_storedKey = 0;
    int m_lastSavedKey = 0;
    Values m_values;
    Values m_stored;
    QString m_password; // typed, in capitals; empty: keep the stored one
    QList<RightsLevel> m_levels;
    int m_focus = Login;
};

} // namespace users
