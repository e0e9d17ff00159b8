/*
 * Builds the modal dialog over a ReportSettingsEditor: one line edit per editor field, plus save,
 * cancel and exit actions shared by the menu and the tool bar. The edits and the editor stay in
 * step both ways. Each typed change goes into the editor, and showFields copies the editor's text
 * back into every edit after a cancel and at start. The dialog holds no values of its own.
 */
#include "ReportSettingsWindow.h"

#include "app/Printing.h"
#include "app/Services.h"
#include "app/ToolBarIcons.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace reporting {

ReportSettingsWindow::ReportSettingsWindow(ReportSettingsEditor& editor, QWidget* parent)
    : QDialog(parent), m_editor(editor) {
    setObjectName(u"TfmRepNastr"_s);
    setWindowTitle(ReportSettingsEditor::caption());
    // No close box: the window is left through "Выход" or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Each action is also added to the dialog itself, so its shortcut works while the window has
    // focus, wherever the action is shown.
    auto make = [this](const QString& text, app::ToolBarIcon icon, const QKeySequence& key, auto run) {
        auto* action = new QAction(app::toolBarIcon(icon), text, this);
        if (!key.isEmpty()) action->setShortcut(key);
        connect(action, &QAction::triggered, this, run);
        addAction(action);
        return action;
    };
    // The result of save is not used here; on a failed write the editor has already shown the
    // error.
    m_save =
        make(u"Сохранить"_s, app::ToolBarIcon::Save, QKeySequence(Qt::CTRL | Qt::Key_S), [this] { m_editor.save(); });
    m_cancel = make(u"Отменить"_s, app::ToolBarIcon::Cancel, {}, [this] {
        m_editor.cancel();
        showFields();
    });
    m_exit = make(u"Выход"_s, app::ToolBarIcon::Exit, {}, [this] { accept(); });

    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(u"&Правка"_s);
    menu->addAction(m_save);
    menu->addAction(m_cancel);
    app::addMenuBarCommand(menuBar, m_exit);

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setIconSize(QSize(24, 24));
    toolBar->setMovable(false);
    toolBar->addAction(m_save);
    toolBar->addAction(m_cancel);
    toolBar->addSeparator();
    toolBar->addAction(m_exit);
    for (QAction* a : toolBar->actions())
        if (QWidget* button = toolBar->widgetForAction(a)) button->setMinimumWidth(72);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);
    const auto& fields = ReportSettingsEditor::fields();
    // fields() lists the edits in the order of Field, so index i is Field(i) and m_edits[i]
    // belongs to it.
    for (int i = 0; i < int(fields.size()); ++i) {
        auto* label = new QLabel(fields[i].caption, this);
        auto* line = new QLineEdit(this);
        line->setObjectName(fields[i].name);
        label->setBuddy(line);
        const auto field = ReportSettingsEditor::Field(i);
        // A refused text puts the editor's kept text back into the line. That setText emits
        // textChanged again and comes back through this handler.
        connect(line, &QLineEdit::textChanged, this, [this, field, line](const QString& text) {
            if (!m_editor.setText(field, text)) line->setText(m_editor.text(field));
        });
        layout->addWidget(label);
        layout->addWidget(line);
        m_edits[size_t(i)] = line;
    }
    layout->addStretch();
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    showFields();
}

void ReportSettingsWindow::showFields() {
    // Each setText here emits textChanged, which sends the same text back through the editor's
    // setText.
    for (int i = 0; i < int(m_edits.size()); ++i)
        m_edits[size_t(i)]->setText(m_editor.text(ReportSettingsEditor::Field(i)));
}

void runReportSettingsWindow(const app::Services& services, QWidget* parent) {
    if (!services.printing) return;
    // The editor writes into the settings the print port keeps, so a save changes them for the
    // rest of the run. The file is named by the editor's default base name in the current folder.
    ReportSettingsEditor editor(*services.dialogs, services.printing->reportSettings(), QDir::currentPath());
    ReportSettingsWindow window(editor, parent);
    window.exec();
}

} // namespace reporting
