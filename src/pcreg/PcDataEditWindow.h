/*
 * Declares the PC data editor's window, built on core::EditWindow over a PcDataEdit presenter that
 * it holds by reference. Its accessors expose each editor, button and the purchase group.
 * refresh() and the event filter are overridden.
 */
#pragma once
// The PC data editor's window: department and section (read-only, the
// section chosen from its book), the building, the room and a note.

#include "PcDataEdit.h"

#include "core/EditWindow.h"

namespace catalogue {
class PurchaseGroup;
}

class QComboBox;
class QLineEdit;
class QToolButton;

namespace pcreg {

class PcDataEditWindow : public core::EditWindow {
    Q_OBJECT
public:
    explicit PcDataEditWindow(PcDataEdit& edit, QWidget* parent = nullptr);
    ~PcDataEditWindow() override;

    PcDataEdit& presenter() const { return m_edit; }
    QLineEdit* departmentEditor() const { return m_department; }
    QLineEdit* sectionEditor() const { return m_section; }
    QComboBox* buildingBox() const { return m_building; }
    QLineEdit* roomEditor() const { return m_room; }
    QLineEdit* noteEditor() const { return m_note; }
    catalogue::PurchaseGroup* purchaseGroup() const { return m_purchase; }
    QToolButton* sectionButton() const { return m_sectionButton; }
    QToolButton* buildingButton() const { return m_buildingButton; }

protected:
    void refresh() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focus(PcDataEdit::Field field);

    // The presenter is held by reference and not owned, so it must outlive the window.
    PcDataEdit& m_edit;
    QLineEdit* m_department = nullptr;
    QLineEdit* m_section = nullptr;
    QComboBox* m_building = nullptr;
    QLineEdit* m_room = nullptr;
    QLineEdit* m_note = nullptr;
    QToolButton* m_sectionButton = nullptr;
    QToolButton* m_buildingButton = nullptr;
    // Stays null until the constructor builds the purchase group, and refresh() skips the group
    // while it is null.
    catalogue::PurchaseGroup* m_purchase = nullptr;
};

} // namespace pcreg
