#pragma once
// The window of "Сверка с оборудованием": a row per component, the register's
// side and the machine's side by side, coloured by what they have in common,
// and the commands that decide each difference.

#include "HardwareCheck.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace pcreg {

class HardwareCheckWindow : public QDialog {
    Q_OBJECT
public:
    explicit HardwareCheckWindow(HardwareCheck& check, QWidget* parent = nullptr);
    ~HardwareCheckWindow() override;

    QTableWidget* table() const { return m_table; }
    QPushButton* linkButton() const { return m_link; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* takeOutButton() const { return m_takeOut; }
    QPushButton* undoButton() const { return m_undo; }

    // The free component the user picks for a row; the view's own dialog
    // unless a test puts another in.
    std::function<int(const QList<RegisterPart>& offered)> chooseComponent;

private:
    void refresh();
    void updateButtons();
    int currentRow() const;
    void linkCurrent();

    HardwareCheck& m_check;
    QTableWidget* m_table = nullptr;
    QPushButton* m_link = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_takeOut = nullptr;
    QPushButton* m_undo = nullptr;
};

// Opens a hardware file (or, with path empty, the one last kept for the PC)
// against the editor's composition and, when the user accepts, puts the
// decisions into the editor. False when nothing was read or it was cancelled.
bool runHardwareCheck(const app::Services& services, db::Transaction& tx, CompositionEdit& edit, const QString& path,
                      QWidget* parent = nullptr);

} // namespace pcreg
