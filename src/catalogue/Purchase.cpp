/*
 * PurchaseData keeps one row's purchase as the texts its editor shows, plus a supplier key and the
 * loaded supplier list. load reads the PC_PURCHASE row for a kind and ID, turning dates into
 * dd.MM.yyyy and the price into two decimals with the locale's decimal point. accepts and setText
 * filter what is typed, and problem() reports a date that cannot be parsed. write turns the texts
 * back into values and either deletes the row or upserts it. load must run before write, because
 * only load sets m_available, and write does nothing while it is false.
 */
#include "Purchase.h"

#include "app/IniFile.h"
#include "core/RowEditing.h"
#include "db/Schema.h"

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace catalogue {

namespace {

// The enum's values 0 to 4 are used directly as positions in m_texts, which has exactly five
// entries.
int index(PurchaseField field) {
    return int(field);
}

// The lengths of PC_PURCHASE's text columns.
int maxLength(PurchaseField field) {
    switch (field) {
    case PurchaseField::Purchased:
    // Ten characters is the length of dd.MM.yyyy.
    case PurchaseField::WarrantyEnd: return 10;
    case PurchaseField::Document: return 60;
    case PurchaseField::Price: return 16;
    case PurchaseField::Note: return 255;
    }
    // A value outside the enum gets 0, so accepts refuses any non-empty text for it.
    return 0;
}

QString dateText(const QVariant& value) {
    // A NULL column gives an empty text, which dateValue turns back into NULL on write.
    return value.isNull() ? QString() : value.toDate().toString(u"dd.MM.yyyy");
}

QVariant dateValue(const QString& text) {
    const QDate d = purchaseDate(text);
    // An incomplete text such as "25.12" or an empty one becomes NULL, so problem() must be
    // checked before writing to avoid silently losing a typed date.
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

QString purchaseFocus(PurchaseField field) {
    // For example, Price gives "PURCHASE:2".
    return u"PURCHASE:"_s + QString::number(int(field));
}

bool hasPurchaseTable(db::Transaction& tx) {
    return db::relationExists(tx, u"PC_PURCHASE"_s);
}

int warrantyNoticeDays() {
    bool ok = false;
    const int days = app::IniFile(u"pc.INI"_s).readString(u"Warranty", u"Days").trimmed().toInt(&ok);
    // For example, " 45 " gives 45, while "abc", "0" or "4000" falls back to 30.
    return ok && days >= 1 && days <= 3650 ? days : 30;
}

QString warrantyCondition(int kind, const QString& idExpression, bool ended) {
    const QString purchase = u"EXISTS (SELECT 1 FROM PC_PURCHASE P WHERE P.KIND = "_s + QString::number(kind) +
                             u" AND P.ID = "_s + idExpression + u" AND "_s;
    if (ended) return purchase + u"P.WARRANTY_END < CURRENT_DATE)"_s;
    // BETWEEN includes both ends. With 30 days, a warranty ending today or 30 days from now counts
    // as ending, and one that ended yesterday counts as ended. A NULL WARRANTY_END matches neither
    // condition.
    return purchase + u"P.WARRANTY_END BETWEEN CURRENT_DATE AND DATEADD("_s + QString::number(warrantyNoticeDays()) +
           u" DAY TO CURRENT_DATE))"_s;
}

QDate purchaseDate(const QString& text) {
    return QDate::fromString(text.trimmed(), u"dd.MM.yyyy");
}

QString PurchaseData::text(PurchaseField field) const {
    return m_texts[index(field)];
}

bool PurchaseData::accepts(PurchaseField field, const QString& text) {
    if (text.size() > maxLength(field)) return false;
    // What the database's Windows-1251 cannot keep, or a line break, is refused.
    if (!core::refusedCharacters(text).isEmpty()) return false;
    switch (field) {
    case PurchaseField::Purchased:
    case PurchaseField::WarrantyEnd: {
        // Partial dates such as "25.1" pass while typing; whether the date is complete is judged
        // only by problem().
        static const QRegularExpression partial(u"^[0-9.]*$"_s);
        return partial.match(text).hasMatch();
    }
    case PurchaseField::Price: {
        const QString point = QRegularExpression::escape(QLocale().decimalPoint());
        // The pattern is built on each call from the current locale's point. With a comma, "12,5"
        // and "12," pass and "12,345" is refused. An empty text matches, so the field can be
        // cleared.
        const QRegularExpression number(u"^\\d*("_s + point + u"\\d{0,2})?$"_s);
        return number.match(text).hasMatch();
    }
    default: return true;
    }
}

bool PurchaseData::setText(PurchaseField field, const QString& text) {
    // True therefore means the stored text really changed.
    if (!accepts(field, text) || m_texts[index(field)] == text) return false;
    m_texts[index(field)] = text;
    return true;
}

bool PurchaseData::setSupplier(int key) {
    if (key == m_supplier) return false;
    m_supplier = key;
    return true;
}

QString PurchaseData::supplierName() const {
    for (const Supplier& s : m_suppliers)
        if (s.key == m_supplier) return s.name;
    // The name is empty when no supplier is chosen (key 0) or the key is not among the loaded
    // suppliers.
    return {};
}

PurchaseData::Problem PurchaseData::problem() const {
    // Purchased is checked first, so only one bad date is reported at a time. Empty dates pass
    // because they are stored as NULL.
    if (!text(PurchaseField::Purchased).isEmpty() && !purchaseDate(text(PurchaseField::Purchased)).isValid())
        return {PurchaseField::Purchased, u"Дата покупки указана неверно: нужна дата вида 25.12.2026."_s};
    if (!text(PurchaseField::WarrantyEnd).isEmpty() && !purchaseDate(text(PurchaseField::WarrantyEnd)).isValid())
        return {PurchaseField::WarrantyEnd, u"Окончание гарантии указано неверно: нужна дата вида 25.12.2026."_s};
    return {};
}

void PurchaseData::load(db::Transaction& tx, int kind, int id) {
    // Clearing first leaves empty fields when the table is absent, the row is new (id 0) or no
    // purchase row exists.
    clear();
    m_available = hasPurchaseTable(tx);
    if (!m_available) return;
    loadSuppliers(tx);
    if (id == 0) return;
    db::Query q(tx, u"SELECT PURCHASED, SUPPLIER, DOCUMENT, PRICE, WARRANTY_END, NOTE FROM PC_PURCHASE "
                    "WHERE KIND = :KIND AND ID = :ID"_s);
    q.bind(u"KIND"_s, kind);
    q.bind(u"ID"_s, id);
    const db::Row row = q.first();
    if (row.isEmpty()) return;
    m_texts[index(PurchaseField::Purchased)] = dateText(row.value(u"PURCHASED"));
    // A NULL supplier maps to 0, the "none" key that write and isEmpty rely on.
    m_supplier = row.isNull(u"SUPPLIER") ? 0 : row.integer(u"SUPPLIER");
    m_texts[index(PurchaseField::Document)] = row.text(u"DOCUMENT");
    m_texts[index(PurchaseField::Price)] =
        row.isNull(u"PRICE")
            ? QString()
            : QString::number(row.value(u"PRICE").toDouble(), 'f', 2).replace(u'.', QLocale().decimalPoint());
    m_texts[index(PurchaseField::WarrantyEnd)] = dateText(row.value(u"WARRANTY_END"));
    m_texts[index(PurchaseField::Note)] = row.text(u"NOTE");
}

void PurchaseData::loadSuppliers(db::Transaction& tx) {
    m_suppliers.clear();
    db::Query q(tx, u"SELECT ID, NAME FROM PC_SUPPLIER ORDER BY NAME"_s);
    q.exec();
    while (q.next()) m_suppliers.append({q.row().integer(u"ID"), q.row().text(u"NAME")});
}

void PurchaseData::clear() {
    // m_available and the supplier list are kept, so a new row still offers the loaded suppliers.
    for (QString& t : m_texts) t.clear();
    m_supplier = 0;
}

bool PurchaseData::isEmpty() const {
    // Texts holding only whitespace count as empty, in line with textOrNull in write.
    for (const QString& t : m_texts)
        if (!t.trimmed().isEmpty()) return false;
    return m_supplier == 0;
}

void PurchaseData::write(db::Transaction& tx, int kind, int id) const {
    if (!m_available) return;
    if (isEmpty()) {
        db::Query q(tx, u"DELETE FROM PC_PURCHASE WHERE KIND = :KIND AND ID = :ID"_s);
        q.bind(u"KIND"_s, kind);
        q.bind(u"ID"_s, id);
        q.exec();
        return;
    }
    // Firebird's UPDATE OR INSERT ... MATCHING updates the row with this KIND and ID, or inserts
    // it when there is none.
    db::Query q(tx, u"UPDATE OR INSERT INTO PC_PURCHASE (KIND, ID, PURCHASED, SUPPLIER, DOCUMENT, PRICE, "
                    "WARRANTY_END, NOTE) VALUES (:KIND, :ID, :PURCHASED, :SUPPLIER, :DOCUMENT, :PRICE, :WARRANTY, "
                    ":NOTE) MATCHING (KIND, ID)"_s);
    const auto textOrNull = [](const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t); };
    q.bind(u"KIND"_s, kind);
    q.bind(u"ID"_s, id);
    q.bind(u"PURCHASED"_s, dateValue(text(PurchaseField::Purchased)));
    q.bind(u"SUPPLIER"_s, m_supplier == 0 ? QVariant() : QVariant(m_supplier));
    q.bind(u"DOCUMENT"_s, textOrNull(text(PurchaseField::Document)));
    const QString price = text(PurchaseField::Price);
    q.bind(u"PRICE"_s, price.isEmpty() ? QVariant() : QVariant(QLocale().toDouble(price)));
    q.bind(u"WARRANTY"_s, dateValue(text(PurchaseField::WarrantyEnd)));
    q.bind(u"NOTE"_s, textOrNull(text(PurchaseField::Note)));
    q.exec();
}

} // namespace catalogue
