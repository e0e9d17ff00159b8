#pragma once
// Edit window of a reference book (TfmEdSpCeh, TfmEdSpUch, ...): one row of
// the book's table, entered or changed in the transaction of the list window
// that opened it.

#include "books.h"

#include "core/EditPresenter.h"

#include <QString>
#include <QHash>
#include <QVariantMap>

namespace db {
class DbError;
class Transaction;
} // namespace db

namespace refbooks {

// One entry of a lookup drop-down: a key and the text it is shown by.
struct LookupItem {
    int key = 0;
    QString text;
    bool operator==(const LookupItem&) const = default;
};

class BookEdit final : public core::EditPresenter {
    Q_OBJECT
public:
    BookEdit(const app::Services& services, const Book& book, db::Transaction& transaction, QObject* parent = nullptr);
    ~BookEdit() override;

    const Book& book() const { return m_book; }

    // OpenNew: an empty row to be entered.
    void openNew();
    // OpenChange: false when the row cannot be read (the message is shown);
    // the window is then not shown at all.
    bool openChange(int key);

    bool isNewRow() const { return m_newRow; }
    int key() const { return m_key; }
    int lastSavedKey() const { return m_lastSavedKey; } // 0 until something was saved

    int fieldCount() const { return int(m_book.fields.size()); }
    const EditField& field(int i) const { return m_book.fields[i]; }
    // What the field shows: the text, or the department's name.
    QString text(int field) const;
    // Typing in a field; starts editing a stored row. Longer text is cut to
    // the field's length, as the edit control does; text with characters the
    // database's code page cannot hold is refused (false) and nothing changes.
    bool setText(int field, const QString& text);
    // Characters the field takes: the book's limit and the column's length.
    int maxLength(int field) const;
    int focusField() const { return m_focusField; }

    // Book 2: the departments of the drop-down, by name; one of them chosen
    // there; or the button that chooses in book 1.
    const QList<LookupItem>& departments() const { return m_departments; }
    int departmentKey(int field) const;
    void setDepartment(int field, int key);
    void chooseDepartment(int field);

signals:
    void focusRequested(int field);

protected:
    SaveResult saveRow() override;
    void dropChanges() override;
    void beginNewRow() override { beginRow(); }

private:
    void beginRow();
    bool fetchRow(int key); // false when the row is gone; throws DbError
    QString departmentName(int key);
    void loadDepartments();
    void requestFocus(int field);
    void loadLengths();

    const Book& m_book;
    db::Transaction& m_tx;

    bool m_newRow = false;
    int m_key = 0;       // key of the row in the window
    int m_storedKey = 0; // its key as read, for the update's WHERE
    int m_lastSavedKey = 0;
    QVariantMap m_values; // by upper-case column
    QVariantMap m_stored; // what Отменить returns to
    QString m_department; // shown name of COD_CEH
    QString m_storedDepartment;
    QList<LookupItem> m_departments;
    QHash<QString, int> m_lengths; // text columns of the book's table
    int m_focusField = 0;
};

} // namespace refbooks
