#pragma once
// Where a PC stands (TfmEdSpDataPC), without its widgets: its SPPC row with
// the department that follows the chosen section, the building, the room and
// a note. Every save also archives the location: a header of action 7 and an
// ARHIVPK2 row, in the same unit as the row, in the PC list's transaction.

#include "catalogue/Purchase.h"
#include "core/EditPresenter.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace db {
class Transaction;
}

namespace pcreg {

class PcDataEdit : public core::EditPresenter, public catalogue::PurchaseEditing {
    Q_OBJECT
public:
    // Shows the editor modally; returns when it has closed.
    using Show = std::function<void(PcDataEdit&)>;

    enum class Field { Department, Section, Building, Room, Note };
    enum Result { resultOk = 1 };

    struct Building {
        int key = 0;
        QString name;
    };

    PcDataEdit(const app::Services& services, db::Transaction& listTx, QObject* parent = nullptr);
    ~PcDataEdit() override;

    // Opens the location of the PC and shows the editor; always resultOk.
    int open(int pcId, const Show& show);

    int pcId() const { return m_pcId; }
    bool isNewLocation() const { return m_newLocation; }

    // Shown values.
    QString department() const { return m_departmentName; }
    QString section() const { return m_sectionName; }
    int building() const { return m_building; } // 0: none chosen
    QList<Building> buildings() const { return m_buildings; }
    QString room() const { return m_room; }
    QString note() const { return m_note; }

    // What the user types or picks.
    void setBuilding(int key);
    void setRoom(const QString& room);
    void setNote(const QString& note);
    // The buttons beside the section and the building: their reference books.
    void chooseSection();
    void chooseBuilding();

    // The PC's own purchase and warranty, saved with the location.
    const catalogue::PurchaseData& purchase() const override { return m_purchase; }
    bool setPurchaseText(catalogue::PurchaseField field, const QString& text) override;
    void setSupplier(int key) override;
    void chooseSupplier() override;

signals:
    void focusRequested(pcreg::PcDataEdit::Field field);
    void purchaseFocusRequested(catalogue::PurchaseField field);

protected:
    SaveResult saveRow() override;
    void dropChanges() override;

private:
    // Throw db::DbError.
    void readRow();
    void lookUpSection(const QVariant& section);
    void loadBuildings();
    void reload(); // row, names and buildings as stored; the editor's changes are dropped
    bool attempt(const std::function<void()>& command);

    db::Transaction& m_tx;

    int m_pcId = 0;
    bool m_newLocation = false;

    // The row as shown: keys, the names looked up for the section, the texts.
    QVariant m_department; // the section's department (SPCEH.ID), null when it has none
    QVariant m_section;
    int m_building = 0;
    QString m_departmentName, m_sectionName, m_room, m_note;
    QList<Building> m_buildings;
    catalogue::PurchaseData m_purchase;
};

} // namespace pcreg
