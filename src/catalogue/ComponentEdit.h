#pragma once
// The edit window of every component kind, without its widgets: one row of
// the kind's table, entered new or changed, written with its archive row in
// the transaction of the list window that opened it.

#include "Archive.h"
#include "Kinds.h"
#include "Purchase.h"

#include "core/EditPresenter.h"
#include "db/Database.h"

#include <QHash>
#include <QVariant>

#include <functional>

namespace catalogue {

// The serial number kept for a component (kind code, row), or empty.
QString readSerial(db::Transaction& tx, int kind, int id);

class ComponentEdit : public core::EditPresenter, public PurchaseEditing {
    Q_OBJECT
public:
    // Shows the editor modally; returns when it has closed.
    using Show = std::function<void(ComponentEdit&)>;

    struct Item {
        int key = 0;
        QString name;
    };

    ComponentEdit(const app::Services& services, const ComponentKind& kind, db::Transaction& tx, ArchiveWriter& archive,
                  QObject* parent = nullptr);
    ~ComponentEdit() override;

    // Both return 1 when the window was left, and -1 without showing
    // anything when the row does not exist or cannot be read.
    int openNew(const Show& show);
    int openChange(int key, const Show& show);

    const ComponentKind& kind() const { return m_kind; }
    bool isNew() const { return state() == State::Insert; }
    int savedKey() const { return m_savedKey; } // key of the row written last, 0 when none

    // Text and suggestion fields, as shown. setText refuses (returns false and
    // keeps the old text) what an integer or decimal field cannot hold.
    QString text(const QString& column) const;
    bool setText(const QString& column, const QString& text);
    static bool acceptsText(ValueType type, const QString& text);
    QStringList suggestions(const QString& column) const;
    // Characters a text field takes: its column's length in the schema
    // (0 when unknown). Text beyond it, or text the database's code page
    // cannot hold, is refused.
    int maxLength(const QString& column) const { return m_lengths.value(column.toUpper()); }

    // Drop-downs: the chosen key (0 for none) and the entries offered.
    int key(const QString& column) const;
    void setKey(const QString& column, int key);
    QString shownName(const QString& column) const; // empty when the drop-down shows no entry
    QList<Item> items(const QString& column) const;

    void chooseFromBook(const QString& column);

    // The serial number read from the machine's hardware; empty when none was.
    QString serial() const { return m_serial; }

    // Purchase and warranty, saved with the row in the same unit.
    const PurchaseData& purchase() const override { return m_purchase; }
    bool setPurchaseText(PurchaseField field, const QString& text) override;
    void setSupplier(int key) override;
    void chooseSupplier() override;

signals:
    void focusRequested(const QString& column);

protected:
    SaveResult saveRow() override;
    void dropChanges() override;
    void beginNewRow() override; // Create
    void editingStarted() override;

private:
    void startNewRow();
    bool readRow(int key);
    void loadLookups();
    void showRow();
    bool isEmpty(const QString& column) const;
    QVariant dbValue(const Field& field) const;
    QVariant infoValue(const QString& column) const;
    // The housing chosen for the row has a free place (network modules);
    // throws db::DbError.
    bool housingHasPlace(int id);
    void show(const app::Message& m);
    bool attempt(const std::function<void()>& command);

    const ComponentKind& m_kind;
    db::Transaction& m_tx;
    ArchiveWriter& m_archive;

    int m_savedKey = 0;
    QString m_serial;                  // from the machine's hardware, where it was read
    PurchaseData m_purchase;           // as shown
    PurchaseData m_storedPurchase;     // as read with the row
    int m_rowId = 0;                   // ID of the stored row being changed
    QVariant m_rowIdPc;                // its ID_PC, written back unchanged
    QHash<QString, QVariant> m_stored; // the row as read, by column
    QHash<QString, QVariant> m_values; // shown values: text for text fields, int key for drop-downs
    QHash<QString, QList<Item>> m_items;
    QHash<QString, int> m_lengths; // text columns of the kind's table
};

} // namespace catalogue
