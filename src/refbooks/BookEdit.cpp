#include "BookEdit.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "app/Windows.h"
#include "core/RowEditing.h"
#include "db/Database.h"
#include "db/Schema.h"

using namespace Qt::Literals::StringLiterals;

namespace refbooks {

namespace {

constexpr int kDepartmentBook = 1;

bool isEmptyValue(const EditField& field, const QVariant& value) {
    if (field.type == FieldType::Department) return value.toInt() == 0;
    return value.toString().trimmed().isEmpty();
}

} // namespace

// A save that the database refuses on Exit has been told and the window
// closes without the row; only a missing field keeps it open.
BookEdit::BookEdit(const app::Services& services, const Book& book, db::Transaction& transaction, QObject* parent)
    : core::EditPresenter(services,
                          {.refusedSaveOnExitCloses = true, .exitResult = app::mrOk, .newRowCancelResult = app::mrOk},
                          parent),
      m_book(book), m_tx(transaction) {}

BookEdit::~BookEdit() = default;

void BookEdit::loadLengths() {
    if (!m_lengths.isEmpty()) return;
    try {
        m_lengths = db::textColumnLengths(m_tx, m_book.table);
    } catch (const db::DbError&) {
        // The table's own limits stay; the server still refuses what is too long.
    }
}

void BookEdit::openNew() {
    loadLengths();
    beginRow();
}

bool BookEdit::openChange(int key) {
    loadLengths();
    bool found = false;
    try {
        found = fetchRow(key);
    } catch (const db::DbError&) {
        found = false;
    }
    if (!found) {
        app::show(*m_services.dialogs, m_book.rowGone);
        return false;
    }
    m_newRow = false;
    setState(State::Browse);
    setCaption(u"Изменить запись"_s);
    m_focusField = 0;
    emit changed();
    return true;
}

void BookEdit::beginRow() {
    core::attempt(m_tx, *m_services.dialogs, [this] { m_tx.start(); });
    loadDepartments();
    m_values.clear();
    for (const EditField& f : m_book.fields)
        m_values.insert(f.column, f.type == FieldType::Department ? QVariant() : QVariant(QString()));
    m_stored = m_values;
    m_department.clear();
    m_storedDepartment.clear();
    m_key = 0;
    m_storedKey = 0;
    m_newRow = true;
    setState(State::Insert);
    setCaption(u"Ввод данных"_s);
    emit changed();
    requestFocus(0);
}

bool BookEdit::fetchRow(int key) {
    db::Query q(m_tx, u"select * from "_s % core::quoted(m_book.table) % u" where "_s % core::quoted(m_book.key) %
                          u" = :pCode"_s);
    q.bind(u"pCode"_s, key);
    const db::Row row = q.first();
    if (row.isEmpty()) return false;
    m_values.clear();
    for (const EditField& f : m_book.fields) {
        const QVariant v = row.value(f.column);
        m_values.insert(f.column, f.type == FieldType::Department ? v : QVariant(v.toString()));
    }
    m_key = row.integer(m_book.key);
    m_storedKey = m_key;
    m_department.clear();
    loadDepartments();
    for (const EditField& f : m_book.fields)
        if (f.type == FieldType::Department && !m_values.value(f.column).isNull())
            m_department = departmentName(m_values.value(f.column).toInt());
    m_stored = m_values;
    m_storedDepartment = m_department;
    return true;
}

QString BookEdit::departmentName(int key) {
    db::Query q(m_tx, u"Select id,name from SPCeh where id = :pCode"_s);
    q.bind(u"pCode"_s, key);
    return q.first().text(u"NAME");
}

void BookEdit::loadDepartments() {
    m_departments.clear();
    bool needed = false;
    for (const EditField& f : m_book.fields) needed = needed || f.type == FieldType::Department;
    if (!needed) return;
    try {
        db::Query q(m_tx, u"Select id,name from SPCeh order by name"_s);
        q.exec();
        while (q.next()) m_departments.append({q.row().integer(u"ID"), q.row().text(u"NAME")});
    } catch (const db::DbError&) {
        // The drop-down stays empty; the button still chooses in book 1.
        m_departments.clear();
    }
}

QString BookEdit::text(int field) const {
    const EditField& f = m_book.fields[field];
    if (f.type == FieldType::Department) return m_department;
    return m_values.value(f.column).toString();
}

int BookEdit::maxLength(int field) const {
    if (field < 0 || field >= fieldCount()) return 0;
    const EditField& f = m_book.fields[field];
    const int schema = m_lengths.value(f.column.toUpper());
    if (f.maxLength > 0 && schema > 0) return std::min(f.maxLength, schema);
    return std::max(f.maxLength, schema);
}

bool BookEdit::setText(int field, const QString& text) {
    if (field < 0 || field >= fieldCount()) return false;
    const EditField& f = m_book.fields[field];
    if (f.type != FieldType::Text) return false;
    // What the database's code page cannot hold is refused rather than
    // stored as "?"; a longer text is cut, as the edit control does.
    if (!admitsText(text)) return false;
    startEditing();
    const int length = maxLength(field);
    m_values.insert(f.column, length > 0 ? text.left(length) : text);
    emit changed();
    return true;
}

void BookEdit::requestFocus(int field) {
    m_focusField = field;
    emit focusRequested(field);
}

BookEdit::SaveResult BookEdit::saveRow() {
    app::Dialogs& dialogs = *m_services.dialogs;
    if (state() == State::Insert) {
        // Drawn before the checks: a refused save has used up its key.
        const std::optional<int> key = core::drawKey(m_tx, dialogs, m_book.procedure);
        if (!key) return SaveResult::Failed;
        m_key = *key;
    }

    QList<core::Required> required;
    for (const EditField& f : m_book.fields)
        if (!f.requiredText.isEmpty())
            required.append({f.column, {f.requiredKind, app::message(app::Msg::Attention), f.requiredText}});
    const QString missing = core::firstMissing(dialogs, required, [this](const QString& column) {
        for (const EditField& f : m_book.fields)
            if (f.column == column) return isEmptyValue(f, m_values.value(column));
        return false;
    });
    if (!missing.isEmpty()) {
        for (int i = 0; i < fieldCount(); ++i)
            if (m_book.fields[i].column == missing) requestFocus(i);
        return SaveResult::Incomplete;
    }

    QList<core::ColumnValue> values{{m_book.key, m_key}};
    for (const EditField& f : m_book.fields) {
        const QVariant v = m_values.value(f.column);
        values.append({f.column, f.type == FieldType::Department && v.toInt() == 0 ? QVariant() : v});
    }
    const bool insert = state() == State::Insert;
    // An update that finds no row (deleted meanwhile) has stored nothing.
    const core::SaveStep write{[&] {
        return core::writeRow(m_tx, m_book.table, values, m_book.key, insert ? QVariant() : QVariant(m_storedKey)) >
                   0 ||
               insert;
    }};
    // A refused save rolls back: under "concurrency" a conflicting row would
    // stay refused for as long as the transaction lives.
    if (!core::saveInOneUnit(m_tx, dialogs, saveErrors(m_book), {write})) return SaveResult::Failed;

    m_lastSavedKey = m_key;
    m_newRow = false;
    try {
        fetchRow(m_lastSavedKey); // the window shows the row as stored
    } catch (const db::DbError&) {
        m_stored = m_values;
        m_storedKey = m_key;
        m_storedDepartment = m_department;
    }
    return SaveResult::Saved;
}

void BookEdit::dropChanges() {
    m_values = m_stored;
    m_department = m_storedDepartment;
    m_key = m_storedKey;
}

void BookEdit::chooseDepartment(int field) {
    if (field < 0 || field >= fieldCount() || !m_services.windows) return;
    const EditField& f = m_book.fields[field];
    if (f.type != FieldType::Department) return;
    // Nothing is written in this transaction outside a save, so it can end
    // here; the next read takes a snapshot that sees a department just added
    // in the book about to open.
    const int chosen = core::chooseInBook(m_services, m_tx, kDepartmentBook);
    loadDepartments(); // book 1 may have gained or lost a department
    emit changed();
    if (chosen == 0) return;
    QString name;
    if (!core::attempt(m_tx, *m_services.dialogs, [&] { name = departmentName(chosen); })) return;
    startEditing();
    m_values.insert(f.column, chosen);
    m_department = name;
    emit changed();
}

int BookEdit::departmentKey(int field) const {
    if (field < 0 || field >= fieldCount()) return 0;
    return m_values.value(m_book.fields[field].column).toInt();
}

void BookEdit::setDepartment(int field, int key) {
    if (field < 0 || field >= fieldCount() || m_book.fields[field].type != FieldType::Department) return;
    for (const LookupItem& item : std::as_const(m_departments)) {
        if (item.key != key) continue;
        startEditing();
        m_values.insert(m_book.fields[field].column, key);
        m_department = item.text;
        emit changed();
        return;
    }
}

} // namespace refbooks
