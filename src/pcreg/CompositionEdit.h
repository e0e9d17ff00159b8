#pragma once
// The composition editor of a PC, without its widgets: the PC's number and
// type and its components in 26 kind fields, picked from the component lists
// and taken out with keys. Nothing reaches the database before Save, which
// writes the links, the PC row and the PC archive as one unit.

#include "Composition.h"
#include "CompositionArchive.h"

#include "app/Windows.h"
#include "core/EditPresenter.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

namespace db {
class Transaction;
} // namespace db

namespace pcreg {

class CompositionEdit : public core::EditPresenter {
    Q_OBJECT
public:
    // Shows the editor modally; returns when it has closed.
    using Show = std::function<void(CompositionEdit&)>;

    enum Result { resultMissing = -1, resultOk = 1, resultCancel = 2 };
    enum class Focus { Number, Type };
    Q_ENUM(Focus)

    struct PcType {
        int key = 0;
        QString name;
    };

    // The editor works in tx and commits it on every successful save; the
    // caller closes its own queries on tx before opening the editor.
    CompositionEdit(const app::Services& services, db::Transaction& tx, QObject* parent = nullptr);
    ~CompositionEdit() override;

    // Forming a new PC: resultOk when left with Exit, resultCancel when the
    // new row was cancelled. Afterwards pcId() is the saved PC (0 if none).
    int openNew(const Show& show);
    // Changing an existing PC's composition: resultMissing, without showing
    // anything, when the PC does not exist (the message has been shown).
    int openExisting(int pcId, const Show& show);

    int pcId() const { return m_pcId; }
    db::Transaction& transaction() const { return m_tx; }
    bool isNew() const { return state() == State::Insert; }

    // The PC row.
    QString number() const { return m_number; }
    void setNumber(const QString& number);
    int pcType() const { return m_type; } // 0: none chosen
    void setPcType(int key);              // from the drop-down
    QString pcTypeName() const;
    QList<PcType> pcTypes() const { return m_types; }
    int numberMaxLength() const { return m_numberLength; }

    // The 26 kind fields, 1..26 as in compositionKinds().
    QString fieldText(int field) const;
    app::TArraySelect current(int field) const;
    QList<int> removed(int field) const;

    // Per field: the button, Backspace/Delete, the space bar.
    void add(int field);
    void takeOutLast(int field);
    void empty(int field);
    // The button beside the type field.
    void chooseType();

    // What a comparison with the machine's hardware puts in. Nothing of it
    // reaches the database before Save; Cancel drops it with the rest.
    struct NewComponent {
        int field = 0;
        int tempId = 0; // negative; stands in current(field) until saved
        QString idbg;
        QString model;
        QString size;
    };
    // A component picked without its list; false (told) when the field refuses it.
    bool putIn(int field, const app::TSelect& component);
    // A given component taken out, as Backspace takes out the last.
    void takeOut(int field, int id);
    // A component made at Save, in the same unit as the links; its temporary ID.
    int addNew(int field, const QString& idbg, const QString& model, const QString& size);
    const QList<NewComponent>& newComponents() const { return m_new; }
    // Serial numbers written beside the catalogue at Save (id may be a temporary one).
    void keepSerial(int kind, int id, const QString& serial);
    QString keptSerial(int kind, int id) const;
    // The hardware file compared, kept for the PC at Save.
    void keepHardwareFile(const QString& fileName, const QByteArray& lines);

signals:
    void focusRequested(pcreg::CompositionEdit::Focus where);
    void busy(bool on); // the busy cursor

protected:
    SaveResult saveRow() override;
    void dropChanges() override;
    void beginNewRow() override; // Создать

private:
    struct Field {
        QString text;
        app::TArraySelect current;
        QList<int> removed;
    };
    struct HardwareFile {
        QString fileName;
        QByteArray lines;
    };
    struct Backup {
        QString number;
        int type = 0;
        std::array<Field, compositionKindCount> fields;
        QList<NewComponent> newComponents;
        QMap<QPair<int, int>, QString> serials;
        std::optional<HardwareFile> hardware;
    };

    bool readPcRow(int pcId);
    void loadTypes();
    void loadComponents();
    void beginInsert();
    void enterEdit();
    void restoreBackup();
    void clearFields();
    bool fieldIndexOk(int field) const { return field >= 1 && field <= compositionKindCount; }
    bool writeAll(bool& waitShown);
    void linkComponents(const QMap<int, int>& realIds);
    void writeNewComponents(QMap<int, int>& realIds);
    void writeHardware(const QMap<int, int>& realIds);
    bool attempt(const std::function<void()>& command);
    int openResult() const { return isFinished() ? result() : resultOk; }

    db::Transaction& m_tx;
    SaveStatements m_statements;

    int m_pcId = 0;

    // The PC row as shown, and as stored (for Cancel of an existing PC).
    QString m_number;
    int m_type = 0;
    QString m_storedNumber;
    int m_storedType = 0;
    int m_numberLength = 0;
    QList<PcType> m_types;

    std::array<Field, compositionKindCount> m_fields;
    QList<NewComponent> m_new;
    QMap<QPair<int, int>, QString> m_serials; // (kind, id) -> serial
    std::optional<HardwareFile> m_hardware;
    Backup m_backup;
    bool m_backupTaken = false;
};

} // namespace pcreg
