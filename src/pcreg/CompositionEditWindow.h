#pragma once
// The composition editor's window: the PC's number and type, and one
// read-only field per component kind with the button that picks from the
// kind's list; Backspace or Delete in a field takes its last component out,
// the space bar empties it.

#include "CompositionEdit.h"

#include "core/EditWindow.h"

#include <QLineEdit>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QToolButton;

namespace db {
class Transaction;
}

namespace pcreg {

// One kind field: shows the numbers, hands its keys to the editor.
class KindFieldEditor : public QLineEdit {
    Q_OBJECT
public:
    KindFieldEditor(CompositionEdit& edit, int field, QWidget* parent = nullptr);
    int field() const { return m_field; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CompositionEdit& m_edit;
    int m_field;
};

class CompositionEditWindow : public core::EditWindow {
    Q_OBJECT
public:
    explicit CompositionEditWindow(CompositionEdit& edit, QWidget* parent = nullptr);
    ~CompositionEditWindow() override;

    CompositionEdit& presenter() const { return m_edit; }
    QLineEdit* numberEditor() const { return m_number; }
    QComboBox* typeBox() const { return m_type; }
    QToolButton* typeButton() const { return m_typeButton; }
    KindFieldEditor* fieldEditor(int field) const;
    QToolButton* fieldButton(int field) const;
    QAction* checkHardwareAction() const { return m_checkFile; }
    QAction* checkAgainAction() const { return m_checkLast; }
    // Asks for the hardware file; a test puts in its own.
    std::function<QString()> chooseHardwareFile;

protected:
    void refresh() override;

private:
    CompositionEdit& m_edit;
    QLineEdit* m_number = nullptr;
    QComboBox* m_type = nullptr;
    QToolButton* m_typeButton = nullptr;
    std::vector<KindFieldEditor*> m_fields; // by field number - 1
    std::vector<QToolButton*> m_buttons;
    QAction* m_checkFile = nullptr;
    QAction* m_checkLast = nullptr;
};

// Runs the composition editor modally for a new PC (pcId 0) or for the PC
// with that ID, in tx. Returns CompositionEdit's result; savedPcId receives
// the PC's ID afterwards (0 when a new PC was not saved).
int runCompositionEditor(const app::Services& services, db::Transaction& tx, int pcId, int* savedPcId = nullptr,
                         QWidget* parent = nullptr);

} // namespace pcreg
