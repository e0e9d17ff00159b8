#include "ComponentEdit.h"

#include "app/Messages.h"
#include "app/Windows.h"
#include "core/RowEditing.h"
#include "db/Schema.h"

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace catalogue {

namespace {

QString rowSql(const ComponentKind& kind) {
    return u"SELECT * FROM "_s + kind.table + u" WHERE ID=:pCode"_s;
}

double parseDecimal(const QString& text) {
    QString t = text;
    t.replace(QLocale().decimalPoint(), u"."_s);
    return t.toDouble();
}

} // namespace

ComponentEdit::ComponentEdit(const app::Services& services, const ComponentKind& kind, db::Transaction& tx,
                             ArchiveWriter& archive, QObject* parent)
    : core::EditPresenter(services, {.exitQuestion = kind.edit.exitQuestion}, parent), m_kind(kind), m_tx(tx),
      m_archive(archive) {}

ComponentEdit::~ComponentEdit() = default;

bool ComponentEdit::attempt(const std::function<void()>& command) {
    return core::attempt(m_tx, *m_services.dialogs, command);
}

int ComponentEdit::openNew(const Show& show) {
    setCaption(m_kind.edit.newCaption);
    if (!attempt([this] {
            loadLookups();
            startNewRow();
        }))
        return -1;
    if (show) show(*this);
    return 1;
}

int ComponentEdit::openChange(int key, const Show& show) {
    bool found = false;
    if (!attempt([&] {
            found = readRow(key);
            if (found) loadLookups();
        }))
        return -1;
    if (!found) {
        this->show(m_kind.edit.missingRow);
        return -1;
    }
    setCaption(u"Изменить запись"_s);
    showRow();
    if (show) show(*this);
    return 1;
}

void ComponentEdit::startNewRow() {
    // Beginning a row starts the list's transaction, as the archive and the
    // key drawn at save time run in it.
    m_tx.start();
    m_values.clear();
    m_serial.clear();
    m_purchase.load(m_tx, m_kind.code, 0);
    m_rowId = 0;
    m_rowIdPc = 0;
    setState(State::Insert);
    emit changed();
}

bool ComponentEdit::readRow(int key) {
    db::Query q(m_tx, rowSql(m_kind));
    q.bind(u"pCode"_s, key);
    const db::Row row = q.first();
    q.close();
    if (row.isEmpty()) return false;
    m_stored.clear();
    for (int i = 0; i < row.count(); ++i) m_stored.insert(row.name(i).toUpper(), row.value(i));
    m_rowId = row.integer(u"ID");
    m_rowIdPc = row.value(u"ID_PC");
    m_serial = readSerial(m_tx, m_kind.code, m_rowId);
    m_storedPurchase.load(m_tx, m_kind.code, m_rowId);
    return true;
}

// The serial number a comparison with the machine's hardware read, kept in a
// table of its own; a database without that table has none.
QString readSerial(db::Transaction& tx, int kind, int id) {
    if (!db::relationExists(tx, u"PC_COMPONENT_SERIAL"_s)) return {};
    db::Query q(tx, u"SELECT SERIAL FROM PC_COMPONENT_SERIAL WHERE KIND = :KIND AND ID = :ID"_s);
    q.bind(u"KIND"_s, kind);
    q.bind(u"ID"_s, id);
    return q.first().text(u"SERIAL");
}

void ComponentEdit::loadLookups() {
    if (m_lengths.isEmpty()) m_lengths = db::textColumnLengths(m_tx, m_kind.table);
    m_items.clear();
    for (const Field& f : m_kind.fields) {
        if (f.type != FieldType::Lookup) continue;
        const Lookup& l = f.lookup;
        db::Query q(m_tx, u"select "_s + l.key + u',' + core::quoted(l.name) + u" from "_s + l.table);
        q.exec();
        QList<Item> items;
        while (q.next()) items.append({q.row().value(0).toInt(), q.row().value(1).toString()});
        m_items.insert(f.column, items);
    }
}

// Puts the stored row into the fields, as the windows show it.
void ComponentEdit::showRow() {
    m_values.clear();
    for (const Field& f : m_kind.fields) {
        const QVariant v = m_stored.value(f.column.toUpper());
        if (f.type == FieldType::Lookup)
            m_values.insert(f.column, v.isNull() ? 0 : v.toInt());
        else if (v.isNull())
            m_values.insert(f.column, QString());
        else if (f.value == ValueType::Decimal)
            m_values.insert(f.column, formatZeroDecimals(v.toDouble()));
        else
            m_values.insert(f.column, v.toString());
    }
    m_purchase = m_storedPurchase;
    setState(State::Browse);
    emit changed();
}

void ComponentEdit::editingStarted() {
    if (m_kind.edit.editStartsTransaction) attempt([this] { m_tx.start(); });
}

QString ComponentEdit::text(const QString& column) const {
    return m_values.value(column).toString();
}

bool ComponentEdit::acceptsText(ValueType type, const QString& text) {
    if (type == ValueType::Text || text.isEmpty()) return true;
    if (type == ValueType::Integer) {
        static const QRegularExpression digits(u"^\\d+$"_s);
        bool ok = false;
        text.toInt(&ok);
        return ok && digits.match(text).hasMatch();
    }
    const QString point = QRegularExpression::escape(QLocale().decimalPoint());
    const QRegularExpression decimal(u"^\\d*("_s + point + u"\\d*)?$"_s);
    return decimal.match(text).hasMatch() && text != QLocale().decimalPoint();
}

bool ComponentEdit::setText(const QString& column, const QString& text) {
    const Field* f = m_kind.field(column);
    if (!f || f->type == FieldType::Lookup || !acceptsText(f->value, text)) return false;
    if (!admitsText(text) || !core::fitsColumn(text, maxLength(column))) return false;
    if (m_values.value(column).toString() == text && m_values.contains(column)) return true;
    startEditing();
    m_values.insert(column, text);
    emit changed();
    return true;
}

QStringList ComponentEdit::suggestions(const QString& column) const {
    const Field* f = m_kind.field(column);
    if (!f) return {};
    QStringList values = f->suggestions;
    // The table writes decimal suggestions with a comma.
    if (f->value == ValueType::Decimal)
        for (QString& v : values) v.replace(u',', QLocale().decimalPoint());
    return values;
}

int ComponentEdit::key(const QString& column) const {
    return m_values.value(column).toInt();
}

void ComponentEdit::setKey(const QString& column, int key) {
    const Field* f = m_kind.field(column);
    if (!f || f->type != FieldType::Lookup) return;
    if (m_values.contains(column) && m_values.value(column).toInt() == key) return;
    startEditing();
    m_values.insert(column, key);
    emit changed();
}

QString ComponentEdit::shownName(const QString& column) const {
    const int k = key(column);
    if (k == 0) return {};
    for (const Item& i : m_items.value(column))
        if (i.key == k) return i.name;
    return {};
}

QList<ComponentEdit::Item> ComponentEdit::items(const QString& column) const {
    return m_items.value(column);
}

bool ComponentEdit::isEmpty(const QString& column) const {
    const Field* f = m_kind.field(column);
    if (!f) return true;
    if (f->type == FieldType::Lookup) {
        // A key whose row is gone shows no entry either.
        const int k = key(column);
        if (k == 0) return true;
        for (const Item& i : m_items.value(column))
            if (i.key == k) return false;
        return true;
    }
    return text(column).trimmed().isEmpty(); // blanks are no value either
}

QVariant ComponentEdit::dbValue(const Field& field) const {
    if (field.type == FieldType::Lookup) {
        const int k = key(field.column);
        return k == 0 && !field.zeroForNone ? QVariant() : QVariant(k);
    }
    const QString t = text(field.column);
    switch (field.value) {
    case ValueType::Integer: return t.isEmpty() ? QVariant() : QVariant(t.toInt());
    case ValueType::Decimal: return t.isEmpty() ? QVariant() : QVariant(parseDecimal(t));
    case ValueType::Text: return t;
    }
    return {};
}

// Values the archive description names: columns of the row, and the names
// shown in the drop-downs under their reference's shown column.
QVariant ComponentEdit::infoValue(const QString& column) const {
    for (const Field& f : m_kind.fields) {
        if (f.type == FieldType::Lookup && f.lookup.name.compare(column, Qt::CaseInsensitive) == 0) {
            const QString name = shownName(f.column);
            return name.isEmpty() ? QVariant() : QVariant(name);
        }
        if (f.column.compare(column, Qt::CaseInsensitive) == 0) return dbValue(f);
    }
    return {};
}

void ComponentEdit::show(const app::Message& m) {
    app::show(*m_services.dialogs, m);
}

ComponentEdit::SaveResult ComponentEdit::saveRow() {
    const bool inserting = state() == State::Insert;
    int id = m_rowId;
    if (inserting) {
        // The key is drawn before the checks: a refused save uses it up.
        const std::optional<int> key = core::drawKey(m_tx, *m_services.dialogs, m_kind.keyProcedure);
        if (!key) return SaveResult::Failed;
        id = *key;
    }

    QList<core::Required> required;
    for (const RequiredCheck& check : m_kind.required)
        required.append({check.column, {m_kind.requiredStyle.kind, m_kind.requiredStyle.caption, check.message}});
    const QString missing =
        core::firstMissing(*m_services.dialogs, required, [this](const QString& c) { return isEmpty(c); });
    if (!missing.isEmpty()) {
        emit focusRequested(missing);
        return SaveResult::Incomplete;
    }
    if (const PurchaseData::Problem p = m_purchase.problem(); !p.warning.isEmpty()) {
        app::showWarning(*m_services.dialogs, p.warning);
        emit focusRequested(purchaseFocus(p.field));
        return SaveResult::Incomplete;
    }

    // The row and its archive entry are one unit: a failure of either leaves
    // neither behind and the row stays in the editor as typed.
    QList<core::ColumnValue> values{{u"ID"_s, id}};
    for (const Field& f : m_kind.fields) values.append({f.column, dbValue(f)});
    if (m_kind.goesIntoPc()) values.append({u"ID_PC"_s, inserting ? QVariant(0) : m_rowIdPc});
    QList<core::SaveStep> steps;
    bool hasPlace = true;
    if (m_kind.housing) {
        // Counted now, in the unit that writes the row; the housing row is
        // touched first, so two workstations cannot fill its last place at once.
        steps.append({[this, id, &hasPlace] {
            hasPlace = housingHasPlace(id);
            return true;
        }});
        steps.append({[&hasPlace] { return hasPlace; }, m_kind.housing->full});
    }
    steps.append({[&] {
        core::writeRow(m_tx, m_kind.table, values, u"ID"_s, inserting ? QVariant() : QVariant(m_rowId));
        // The purchase goes with the row, in the same unit.
        m_purchase.write(m_tx, m_kind.code, id);
        return true;
    }});
    if (m_kind.archiveCode != 0) {
        steps.append(
            {[&] {
                 const ArchiveEntry entry{.action = inserting ? actionNew : actionChanged,
                                          .id = id,
                                          .idbg = text(u"IDBG"_s),
                                          .idStatus = dbValue(*m_kind.field(u"IDSTATUS")),
                                          .modelInfo = composeModelInfo(
                                              m_kind.modelInfo, [this](const QString& c) { return infoValue(c); })};
                 m_archive.WriteComponentArchive(m_kind, entry);
                 return true;
             },
             app::Message{app::mkError, app::message(app::Msg::Error), u"Ошибка добавления записи в архив"_s}});
    }
    // A refused save keeps the row in the editor as typed.
    if (!core::saveInOneUnit(m_tx, *m_services.dialogs, m_kind.errors, steps)) return SaveResult::Failed;

    m_savedKey = id;
    // Show the row as stored, no longer being edited.
    setState(State::Browse);
    attempt([&] {
        if (readRow(id)) {
            loadLookups();
            showRow();
        }
    });
    return SaveResult::Saved;
}

bool ComponentEdit::housingHasPlace(int id) {
    const Housing& h = *m_kind.housing;
    const int box = key(h.column);
    const QVariant stored = m_stored.value(h.column.toUpper());
    // Only a module put into another housing takes a place.
    if (box == 0 || (!isNew() && !stored.isNull() && stored.toInt() == box)) return true;
    db::Query lock(m_tx, u"update "_s + h.table + u" set "_s + h.places + u" = "_s + h.places + u" where ID = :box"_s);
    lock.bind(u"box"_s, box);
    lock.exec();
    db::Query places(m_tx, u"select "_s + h.places + u" from "_s + h.table + u" where ID = :box"_s);
    places.bind(u"box"_s, box);
    const QVariant capacity = places.first().value(0);
    // A housing that is gone or has no capacity given limits nothing.
    if (capacity.isNull()) return true;
    db::Query used(m_tx,
                   u"select count(*) from "_s + m_kind.table + u" where "_s + h.column + u" = :box and ID <> :id"_s);
    used.bind(u"box"_s, box);
    used.bind(u"id"_s, id);
    return used.first().value(0).toInt() < capacity.toInt();
}

void ComponentEdit::dropChanges() {
    if (isNew()) {
        m_values.clear();
        m_purchase.clear();
    } else
        showRow();
}

void ComponentEdit::beginNewRow() {
    if (!m_kind.edit.createCaption.isEmpty()) setCaption(m_kind.edit.createCaption);
    attempt([this] {
        loadLookups();
        startNewRow();
    });
    emit focusRequested(u"IDBG"_s);
}

void ComponentEdit::chooseFromBook(const QString& column) {
    const Field* field = m_kind.field(column);
    if (!field || field->type != FieldType::Lookup || !m_services.windows) return;

    // The book runs in its own transaction: secure what was typed, let the
    // book commit its changes, then rebuild the row and put everything back;
    // a book closed without a choice leaves the drop-down as it was.
    const QHash<QString, QVariant> typed = m_values;
    const PurchaseData typedPurchase = m_purchase;
    const int chosen = core::chooseInBook(m_services, m_tx, field->lookup.referenceKind);
    const bool inserting = isNew();
    attempt([&] {
        loadLookups();
        if (inserting)
            startNewRow();
        else if (readRow(m_rowId))
            showRow();
    });
    if (!inserting) setState(State::Edit);
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) m_values.insert(it.key(), it.value());
    if (chosen != 0) m_values.insert(column, chosen);
    m_purchase = typedPurchase;
    emit changed();
}

bool ComponentEdit::setPurchaseText(PurchaseField field, const QString& text) {
    if (!PurchaseData::accepts(field, text)) return false;
    if (m_purchase.text(field) == text) return true;
    startEditing();
    m_purchase.setText(field, text);
    emit changed();
    return true;
}

void ComponentEdit::setSupplier(int key) {
    if (key == m_purchase.supplier()) return;
    startEditing();
    m_purchase.setSupplier(key);
    emit changed();
}

// The suppliers' book, as a drop-down's book button opens its book: what was
// typed stays, the list of suppliers is read again, and a chosen one is set.
void ComponentEdit::chooseSupplier() {
    if (!m_services.windows || !m_purchase.available()) return;
    const QHash<QString, QVariant> typed = m_values;
    PurchaseData typedPurchase = m_purchase;
    const int chosen = core::chooseInBook(m_services, m_tx, kSupplierBook);
    const bool inserting = isNew();
    attempt([&] {
        loadLookups();
        typedPurchase.loadSuppliers(m_tx);
        if (!inserting && readRow(m_rowId)) showRow();
    });
    if (!inserting) setState(State::Edit);
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) m_values.insert(it.key(), it.value());
    m_purchase = typedPurchase;
    if (chosen != 0) m_purchase.setSupplier(chosen);
    emit changed();
}

} // namespace catalogue
