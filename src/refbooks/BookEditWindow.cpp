/*
 * Builds the edit form of a reference book from the presenter's field list. A department field
 * gets a non-editable combo box with a book button beside it; every other field gets a line edit.
 * Three lists, m_editors, m_lookups and m_buttons, hold one entry per field index, with nullptr
 * where a field lacks that widget, so index i always matches presenter field i. User input goes to
 * the presenter, refresh pulls its values back into the widgets, and focusRequested moves the
 * focus.
 */
#include "BookEditWindow.h"

#include "BookEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace refbooks {

BookEditWindow::BookEditWindow(BookEdit& edit, QWidget* parent)
    : core::EditWindow(edit, edit.book().editWindowName, parent), m_edit(edit) {
    const Book& book = edit.book();

    auto* group = new QGroupBox(book.caption, this);
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    const int charWidth = fontMetrics().averageCharWidth();
    for (int i = 0; i < edit.fieldCount(); ++i) {
        const EditField& f = edit.field(i);
        const QString label = book.colonAfterLabels ? f.label + u':' : f.label;
        if (f.type == FieldType::Department) {
            auto* box = new QComboBox(group);
            box->setObjectName(f.column);
            box->setEditable(false);
            // activated fires only on a user choice, not on setCurrentIndex in refreshLookup, so a
            // refresh does not call setDepartment again.
            connect(box, &QComboBox::activated, this,
                    [this, i, box](int index) { m_edit.setDepartment(i, box->itemData(index).toInt()); });
            QToolButton* button = core::bookButton(u"Выбрать цех"_s, group);
            connect(button, &QToolButton::clicked, this, [this, i] { m_edit.chooseDepartment(i); });
            form->addRow(label, core::withBookButton(box, button));
            // A nullptr is still appended, to keep the three lists aligned by field index.
            m_editors << nullptr;
            m_lookups << box;
            m_buttons << button;
        } else {
            auto* editor = new QLineEdit(group);
            editor->setObjectName(f.column);
            const int length = m_edit.maxLength(i);
            // A length of 0 means no known limit, so QLineEdit's own default of 32767 is used.
            editor->setMaxLength(length > 0 ? length : 32767);
            // The width is capped at 55 characters. For example, a 10-character field gets 10
            // average widths, and an unlimited field gets 55.
            editor->setMinimumWidth(std::min(length > 0 ? length : 55, 55) * charWidth);
            // Text the presenter refuses is put back as it was.
            connect(editor, &QLineEdit::textEdited, this, [this, i, editor](const QString& text) {
                if (m_edit.setText(i, text)) return;
                const QSignalBlocker block(editor);
                // Puts back the presenter's text, so the refused input disappears; the blocker
                // keeps the editor's signals quiet meanwhile.
                editor->setText(m_edit.text(i));
            });
            form->addRow(label, editor);
            m_editors << editor;
            m_lookups << nullptr;
            m_buttons << nullptr;
        }
    }

    body()->addWidget(group);

    connect(&edit, &BookEdit::focusRequested, this, &BookEditWindow::focusField);
    refresh();
    focusField(edit.focusField());
}

BookEditWindow::~BookEditWindow() = default;

void BookEditWindow::refresh() {
    core::EditWindow::refresh();
    for (int i = 0; i < m_editors.size(); ++i) {
        const QString text = m_edit.text(i);
        if (QLineEdit* editor = m_editors[i]) {
            // Set only when the text differs, because setText moves the cursor to the end and
            // would disturb typing.
            if (editor->text() != text) editor->setText(text);
        } else if (QComboBox* box = m_lookups[i]) {
            refreshLookup(box, i);
        }
    }
}

void BookEditWindow::refreshLookup(QComboBox* box, int field) {
    const QList<LookupItem>& items = m_edit.departments();
    bool same = box->count() == items.size();
    for (int j = 0; same && j < items.size(); ++j)
        same = box->itemData(j).toInt() == items[j].key && box->itemText(j) == items[j].text;
    // The items are rebuilt only when a key or a name differs, so a refresh does not clear an
    // unchanged list.
    if (!same) {
        box->clear();
        for (const LookupItem& item : items) box->addItem(item.text, item.key);
    }
    // findData gives -1 for key 0, or for a department no longer listed, which leaves the box with
    // nothing selected.
    box->setCurrentIndex(box->findData(m_edit.departmentKey(field)));
}

void BookEditWindow::focusField(int field) {
    // Indexes outside the field list are ignored.
    if (field < 0 || field >= m_editors.size()) return;
    if (QLineEdit* editor = m_editors[field])
        editor->setFocus();
    else if (QComboBox* box = m_lookups[field])
        box->setFocus();
}

} // namespace refbooks
