/*
 * Builds the widgets for a UserEdit presenter and keeps them in step with it. Typing and choices
 * go to the presenter through textEdited and activated. refresh() copies the presenter's texts,
 * enabled states, rights levels and chosen level back. Both signals fire only on the user's own
 * input, so the copies refresh() makes never come back as edits. The presenter asks for focus
 * through focusRequested, which the window follows once it is built.
 */
#include "UserEditWindow.h"

#include "CharacterFilter.h"
#include "Login.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace users {

// Each field gets one form row, in Field order. Rights gets a drop-down and leaves its m_editors
// slot null, which refresh(), field() and focusField() rely on.
UserEditWindow::UserEditWindow(UserEdit& edit, QWidget* parent)
    : core::EditWindow(edit, UserEdit::windowName(), parent), m_edit(edit) {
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
            // activated fires only on the user's choice, so the setCurrentIndex in refresh() never
            // calls setRights back.
            connect(m_rights, &QComboBox::activated, this,
                    [this](int index) { m_edit.setRights(m_rights->itemData(index).toInt()); });
            form->addRow(label, m_rights);
            continue;
        }
        auto* editor = new QLineEdit(group);
        editor->setMaxLength(m_edit.maxLength(f));
        // The width follows the field's length but stops at 55 characters, so a 255-character
        // field is sized like a 55-character one.
        editor->setMinimumWidth(std::min(m_edit.maxLength(f), 55) * charWidth);
        if (f == UserEdit::Login) editor->setValidator(new CharacterFilter(isLoginCharacter, true, editor));
        if (f == UserEdit::Password) {
            editor->setEchoMode(QLineEdit::Password);
            editor->setValidator(new CharacterFilter(isPasswordCharacter, true, editor));
        }
        // textEdited carries the whole text, so the presenter gets the field as typed, after the
        // validator has dropped refused characters.
        connect(editor, &QLineEdit::textEdited, this, [this, f](const QString& text) { m_edit.setText(f, text); });
        form->addRow(label, editor);
        m_editors[i] = editor;
    }
    m_editors[UserEdit::Login]->setObjectName(u"NAME"_s);
    m_editors[UserEdit::FullName]->setObjectName(u"FULLNAME"_s);
    m_editors[UserEdit::Description]->setObjectName(u"DESCRIPTION"_s);
    m_editors[UserEdit::Password]->setObjectName(u"PASSWORDA"_s);

    body()->addWidget(group);

    connect(&edit, &UserEdit::focusRequested, this, &UserEditWindow::focusField);
    refresh();
    focusField(edit.focusField());
}

UserEditWindow::~UserEditWindow() = default;

// Out-of-range values give nullptr, and so does Rights, whose slot holds no line edit.
QLineEdit* UserEditWindow::field(UserEdit::Field field) const {
    return field >= 0 && field < UserEdit::kFieldCount ? m_editors[field] : nullptr;
}

void UserEditWindow::refresh() {
    core::EditWindow::refresh();
    for (int i = 0; i < UserEdit::kFieldCount; ++i) {
        const auto f = UserEdit::Field(i);
        QWidget* widget = m_editors[i];
        if (QLineEdit* editor = m_editors[i]) {
            const QString text = m_edit.text(f);
            // A text is set only when it differs, so a refresh during typing does not move the
            // cursor of the field being typed in.
            if (editor->text() != text) editor->setText(text);
        } else {
            widget = m_rights;
        }
        widget->setEnabled(m_edit.isEnabled(f));
    }

    const QList<RightsLevel>& levels = m_edit.rightsLevels();
    // The drop-down is rebuilt only when the count, ids or names differ in order; clearing it on
    // each refresh would lose the shown choice every time.
    bool same = m_rights->count() == levels.size();
    for (int j = 0; same && j < levels.size(); ++j)
        same = m_rights->itemData(j).toInt() == levels[j].id && m_rights->itemText(j) == levels[j].name;
    if (!same) {
        m_rights->clear();
        for (const RightsLevel& level : levels) m_rights->addItem(level.name, level.id);
    }
    const QVariant rights = m_edit.rights();
    // A null rights value shows an empty box, and so does a level id the list lacks, since
    // findData then gives -1.
    m_rights->setCurrentIndex(rights.isNull() ? -1 : m_rights->findData(rights.toInt()));
}

void UserEditWindow::focusField(int field) {
    QWidget* widget = field == UserEdit::Rights ? static_cast<QWidget*>(m_rights) : this->field(UserEdit::Field(field));
    if (widget) widget->setFocus();
}

} // namespace users
