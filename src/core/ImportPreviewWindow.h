#pragma once
// The preview of a spreadsheet's rows before they are loaded: each row as it
// will go in, its problems in red in the last column, what the file's
// columns fill, and "Загрузить" only when no row has a problem.

#include "TableImport.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace core {

class ImportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    ImportPreviewWindow(const ImportTarget& target, const ImportPlan& plan, const QString& caption,
                        QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    QLabel* summary() const { return m_summary; }
    QPushButton* loadButton() const { return m_load; }

    // Shows the preview modally; true when the user chose to load the rows.
    static bool run(const ImportTarget& target, const ImportPlan& plan, const QString& caption, QWidget* parent);

private:
    QTableWidget* m_table = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_load = nullptr;
};

} // namespace core
