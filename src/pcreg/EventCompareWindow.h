#pragma once
// The dialog that shows what one event of a PC changed in its composition:
// the components added, taken out and kept, each group under its title.

#include "EventCompare.h"

#include <QDialog>

class QLabel;
class QTreeWidget;
class QPushButton;

namespace app {
struct Services;
}

namespace pcreg {

class EventCompareWindow final : public QDialog {
    Q_OBJECT
public:
    explicit EventCompareWindow(const EventCompare& compare, QWidget* parent = nullptr);
    ~EventCompareWindow() override;

    QTreeWidget* tree() const { return m_tree; }
    QLabel* headingLabel() const { return m_heading; }
    QPushButton* closeButton() const { return m_close; }

private:
    QLabel* m_heading = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPushButton* m_close = nullptr;
};

// Reads the comparison of the event and shows it modally; nothing when it
// could not be read (the user was told).
void runEventCompare(const app::Services& services, int event, QWidget* parent);

} // namespace pcreg
