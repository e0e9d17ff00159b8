#pragma once
// The purchase and warranty of a component or a PC: when and from whom it was
// bought, the document, the price, the end of the warranty and a note. They
// live beside the catalogue in a table of their own (schema version 3), keyed
// by the kind and the row, so no table of the first schema changes; a
// database without that table simply has none.

#include "db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace catalogue {

// The kind under which a PC's own purchase is kept (components use 1..26).
constexpr int kPcPurchaseKind = 0;

enum class PurchaseField { Purchased, Document, Price, WarrantyEnd, Note };

struct Supplier {
    int key = 0;
    QString name;
};

class PurchaseData {
public:
    // Whether the database keeps purchases; the editors show the group only then.
    bool available() const { return m_available; }

    QString text(PurchaseField field) const;
    // What may stand in a field while it is typed: dates as digits and dots,
    // the price as a number of at most two decimals, texts as long as their
    // columns. False leaves the field as it was.
    static bool accepts(PurchaseField field, const QString& text);
    // False when the text is refused or already there.
    bool setText(PurchaseField field, const QString& text);
    int supplier() const { return m_supplier; }
    bool setSupplier(int key);
    const QList<Supplier>& suppliers() const { return m_suppliers; }
    QString supplierName() const;

    // The field whose text cannot be stored (a date that is no date), with
    // the warning; Purchased and an empty warning when everything can.
    struct Problem {
        PurchaseField field = PurchaseField::Purchased;
        QString warning;
    };
    Problem problem() const;

    // Reads the row's purchase and the suppliers. Throws db::DbError.
    void load(db::Transaction& tx, int kind, int id);
    // Only the suppliers, after the book was opened. Throws db::DbError.
    void loadSuppliers(db::Transaction& tx);
    void clear(); // a new row: nothing bought yet
    // Writes it under the row, or removes the row's purchase when every field
    // is empty. Throws db::DbError.
    void write(db::Transaction& tx, int kind, int id) const;
    bool isEmpty() const;

private:
    bool m_available = false;
    QString m_texts[5];
    int m_supplier = 0;
    QList<Supplier> m_suppliers;
};

// What an editor with a purchase group offers its window.
class PurchaseEditing {
public:
    virtual ~PurchaseEditing() = default;
    virtual const PurchaseData& purchase() const = 0;
    virtual bool setPurchaseText(PurchaseField field, const QString& text) = 0; // false: refused, kept as it was
    virtual void setSupplier(int key) = 0;
    virtual void chooseSupplier() = 0; // the button beside the suppliers' drop-down
};

// The reference book of suppliers.
constexpr int kSupplierBook = 22;
// The name an editor's focusRequested gives a purchase field.
QString purchaseFocus(PurchaseField field);

// Whether the database keeps purchases (schema version 3). Throws db::DbError.
bool hasPurchaseTable(db::Transaction& tx);

// The days before its end within which a warranty counts as ending: [Warranty]
// Days in pc.INI of the current folder, 1 to 3650; 30 when not given.
int warrantyNoticeDays();

// The condition of a list's filter by warranty for the row whose ID is
// idExpression (e.g. "SPCPU.ID"): its warranty ends within
// warrantyNoticeDays() days from today, or has ended before today.
QString warrantyCondition(int kind, const QString& idExpression, bool ended);

// A date as the fields show it, dd.MM.yyyy; an invalid text gives a null date.
QDate purchaseDate(const QString& text);

} // namespace catalogue
