#include "UserEditWindow.h"

#include "CharacterFilter.h"
#include "Login.h"

#include "app/ToolBarIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace users {

UserEditWindow::UserEditWindow(UserEdit& edit, QWidget* parent) : QDialog(parent), m_edit(edit) {
    setObjectName(UserEdit::windowName());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto make = [this](const QString& text, app::ToolBarIcon icon, const QKeySequence& key, auto command) {
        auto* action = new QAction(app::toolBarIcon(icon), text, this);
        if (!key.isEmpty()) action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, command] { command(m_edit); });
        QDialog::addAction(action);
        return action;
    };
    m_save =
        make(u"Сохранить"_s, app::ToolBarIcon::Save, QKeySequence(Qt::CTRL | Qt::Key_S), [](UserEdit& e) { e.save(); });
    m_cancel = make(u"Отменить"_s, app::ToolBarIcon::Cancel, {}, [](UserEdit& e) { e.cancel(); });
    m_create = make(u"Создать"_s, app::ToolBarIcon::Create, QKeySequence(Qt::CTRL | Qt::Key_N),
                    [](UserEdit& e) { e.create(); });
    // While a row is edited this action is off and Esc reaches reject(),
    // which cancels instead.
    m_exit = make(u"Выход"_s, app::ToolBarIcon::Exit, QKeySequence(Qt::Key_Escape), [](UserEdit& e) { e.exit(); });

    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(u"&Правка"_s);
    menu->addAction(m_save);
    menu->addAction(m_cancel);
    menu->addAction(m_create);
    menu->addSeparator();
    menu->addAction(m_exit);

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setIconSize(QSize(24, 24));
    toolBar->setMovable(false);
    toolBar->addAction(m_save);
    toolBar->addAction(m_cancel);
    toolBar->addSeparator();
    toolBar->addAction(m_create);
    toolBar->addAction(m_exit);
    for (QAction* a : toolBar->actions())
        if (QWidget* button = toolBar->widgetForAction(a)) button->setMinimumWidth(64);

    auto* group = new QGroupBox(this);
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    const int charWidth = fontMetrics().averageCharWidth();
    for (int i = 0; i < UserEdit::kFieldCount; ++i) {
        const auto f = UserEdit::Field(i);
        const QString label = UserEdit::label(f) + u':';
        if (f == UserEdit::Rights) {
            m_rights = new QComboBox(group);
            m_rights->setObjectName(u"TYPEA"_s);
            m_rights->setMaxVisibleItems(3);
            connect(m_rights, &QComboBox::activated, this,
                    [this](int index) { m_edit.setRights(m_rights->itemData(index).toInt()); });
            form->addRow(label, m_rights);
            continue;
        }
        auto* editor = new QLineEdit(group);
        editor->setMaxLength(m_edit.maxLength(f));
        editor->setMinimumWidth(std::min(m_edit.maxLength(f), 55) * charWidth);
        if (f == UserEdit::Login) editor->setValidator(new CharacterFilter(isLoginCharacter, true, editor));
        if (f == UserEdit::Password) {
            editor->setEchoMode(QLineEdit::Password);
            editor->setValidator(new CharacterFilter(isPasswordCharacter, true, editor));
        }
        connect(editor, &QLineEdit::textEdited, this, [this, f](const QString& text) { m_edit.setText(f, text); });
        form->addRow(label, editor);
        m_editors[i] = editor;
    }
    m_editors[UserEdit::Login]->setObjectName(u"NAME"_s);
    m_editors[UserEdit::FullName]->setObjectName(u"FULLNAME"_s);
    m_editors[UserEdit::Description]->setObjectName(u"DESCRIPTION"_s);
    m_editors[UserEdit::Password]->setObjectName(u"PASSWORDA"_s);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);
    layout->addWidget(line);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 6, 10, 0);
    body->addWidget(group);
    layout->addLayout(body);
    layout->addStretch(1);

    connect(&edit, &UserEdit::changed, this, &UserEditWindow::refresh);
    connect(&edit, &UserEdit::focusRequested, this, &UserEditWindow::focusField);
    connect(&edit, &UserEdit::finished, this, [this](int result) { done(result); });
    refresh();
    focusField(edit.focusField());
}

UserEditWindow::~UserEditWindow() = default;

QLineEdit* UserEditWindow::field(UserEdit::Field field) const {
    return field >= 0 && field < UserEdit::kFieldCount ? m_editors[field] : nullptr;
}

void UserEditWindow::refresh() {
    setWindowTitle(m_edit.caption());
    for (int i = 0; i < UserEdit::kFieldCount; ++i) {
        const auto f = UserEdit::Field(i);
        QWidget* widget = m_editors[i];
        if (QLineEdit* editor = m_editors[i]) {
            const QString text = m_edit.text(f);
            if (editor->text() != text) editor->setText(text);
        } else {
            widget = m_rights;
        }
        widget->setEnabled(m_edit.isEnabled(f));
    }

    const QList<RightsLevel>& levels = m_edit.rightsLevels();
    bool same = m_rights->count() == levels.size();
    for (int j = 0; same && j < levels.size(); ++j)
        same = m_rights->itemData(j).toInt() == levels[j].id && m_rights->itemText(j) == levels[j].name;
    if (!same) {
        m_rights->clear();
        for (const RightsLevel& level : levels) m_rights->addItem(level.name, level.id);
    }
    const QVariant rights = m_edit.rights();
    m_rights->setCurrentIndex(rights.isNull() ? -1 : m_rights->findData(rights.toInt()));

    m_save->setEnabled(m_edit.canSave());
    m_cancel->setEnabled(m_edit.canSave());
    m_create->setEnabled(m_edit.canCreate());
    m_exit->setEnabled(m_edit.canExit());
}

void UserEditWindow::focusField(int field) {
    QWidget* widget = field == UserEdit::Rights ? static_cast<QWidget*>(m_rights) : this->field(UserEdit::Field(field));
    if (widget) widget->setFocus();
}

void UserEditWindow::reject() {
    m_edit.escape();
}

void UserEditWindow::closeEvent(QCloseEvent* event) {
    // The close box is "Выход": it may ask to save, and a missing field keeps
    // the window open.
    if (!m_edit.isFinished()) m_edit.exit();
    if (m_edit.isFinished())
        event->accept();
    else
        event->ignore();
}

} // namespace users
