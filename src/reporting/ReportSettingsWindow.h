#pragma once
// TfmRepNastr, "Настройка шапки отчёта": the four header values of the
// reports. Modal, without a close box; Esc and "Выход" close it.

#include "ReportSettingsEditor.h"

#include <QDialog>

#include <array>

class QAction;
class QLineEdit;

namespace app {
struct Services;
}

namespace reporting {

class ReportSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportSettingsWindow(ReportSettingsEditor& editor, QWidget* parent = nullptr);

    QLineEdit* edit(ReportSettingsEditor::Field field) const { return m_edits[field]; }
    QAction* saveAction() const { return m_save; }
    QAction* cancelAction() const { return m_cancel; }
    QAction* exitAction() const { return m_exit; }

private:
    void showFields();

    ReportSettingsEditor& m_editor;
    std::array<QLineEdit*, 4> m_edits{};
    QAction* m_save = nullptr;
    QAction* m_cancel = nullptr;
    QAction* m_exit = nullptr;
};

// The window on the settings the print port of the services keeps for the
// run, and on the file in the current folder.
void runReportSettingsWindow(const app::Services& services, QWidget* parent);

} // namespace reporting
