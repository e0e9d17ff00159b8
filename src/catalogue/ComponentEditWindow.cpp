#include "ComponentEditWindow.h"

#include "app/ToolBarIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace catalogue {

ComponentEditWindow::ComponentEditWindow(ComponentEdit& edit, QWidget* parent) : QDialog(parent), m_edit(edit) {
    setObjectName(edit.kind().editClass);
    auto* layout = new QVBoxLayout(this);

    auto action = [this](const QString& text, app::ToolBarIcon icon, const QKeySequence& key,
                         void (ComponentEdit::*command)()) {
        auto* a = new QAction(app::toolBarIcon(icon), text, this);
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, command] { (m_edit.*command)(); });
        addAction(a);
        return a;
    };
    m_save = action(u"Сохранить"_s, app::ToolBarIcon::Save, QKeySequence(u"Ctrl+S"_s), &ComponentEdit::save);
    m_cancel = action(u"Отменить"_s, app::ToolBarIcon::Cancel, {}, &ComponentEdit::cancel);
    m_create = action(u"Создать"_s, app::ToolBarIcon::Create, QKeySequence(u"Ctrl+N"_s), &ComponentEdit::create);
    m_exit = action(u"Выход"_s, app::ToolBarIcon::Exit, {}, &ComponentEdit::exit);

    auto* menu = new QMenuBar(this);
    QMenu* editMenu = menu->addMenu(u"&Правка"_s);
    editMenu->addAction(m_save);
    editMenu->addAction(m_cancel);
    app::addMenuBarCommand(menu, m_exit);
    layout->setMenuBar(menu);

    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(24, 24));
    tools->addActions({m_save, m_cancel, m_create, m_exit});
    layout->addWidget(tools);

    auto* form = new QGridLayout;
    form->setColumnStretch(1, 1);
    int row = 0;
    for (const Field& f : edit.kind().fields) {
        auto widget = makeFieldWidget(f, edit, this);
        form->addWidget(new DottedLabel(f.label, this), row, 0);
        form->addWidget(widget->editor(), row, 1);
        if (QWidget* button = widget->bookButton()) form->addWidget(button, row, 2);
        m_fields.emplace_back(f.column, std::move(widget));
        ++row;
    }
    layout->addLayout(form);
    layout->addStretch();
    setMinimumWidth(460);

    connect(&edit, &ComponentEdit::changed, this, &ComponentEditWindow::refresh);
    connect(&edit, &ComponentEdit::focusRequested, this, [this](const QString& column) {
        if (QWidget* w = fieldEditor(column)) w->setFocus();
    });
    connect(&edit, &ComponentEdit::finished, this, &QDialog::accept);
    refresh();
    if (QWidget* first = fieldEditor(u"IDBG"_s)) first->setFocus();
}

ComponentEditWindow::~ComponentEditWindow() = default;

QWidget* ComponentEditWindow::fieldEditor(const QString& column) const {
    for (const auto& [c, w] : m_fields)
        if (c == column) return w->editor();
    return nullptr;
}

QWidget* ComponentEditWindow::bookButton(const QString& column) const {
    for (const auto& [c, w] : m_fields)
        if (c == column) return w->bookButton();
    return nullptr;
}

void ComponentEditWindow::refresh() {
    setWindowTitle(m_edit.caption());
    for (auto& [column, widget] : m_fields) widget->refresh();
    m_save->setEnabled(m_edit.canSave());
    m_cancel->setEnabled(m_edit.canCancel());
    m_create->setEnabled(m_edit.canCreate());
    m_exit->setEnabled(m_edit.canExit());
}

void ComponentEditWindow::reject() {
    m_edit.escape();
    if (m_edit.isFinished()) QDialog::accept();
}

// The close box, Alt+F4 and the like leave through Exit, with its question,
// so nothing typed is dropped without a word.
void ComponentEditWindow::closeEvent(QCloseEvent* event) {
    if (m_edit.isFinished() || m_edit.requestClose())
        event->accept();
    else
        event->ignore();
}

} // namespace catalogue
