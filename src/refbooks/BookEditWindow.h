#pragma once
// The edit window of any reference book: one editor per field of the book's
// row in the table of books (a line edit, or for a department a drop-down of
// the departments with a button that opens book 1).

#include "core/EditWindow.h"

#include <QList>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace refbooks {

class BookEdit;

class BookEditWindow final : public core::EditWindow {
    Q_OBJECT
public:
    explicit BookEditWindow(BookEdit& edit, QWidget* parent = nullptr);
    ~BookEditWindow() override;

    QLineEdit* fieldEditor(int field) const { return m_editors.value(field); } // typed fields
    QComboBox* lookupBox(int field) const { return m_lookups.value(field); }   // the department
    QToolButton* chooseButton(int field) const { return m_buttons.value(field); }

protected:
    void refresh() override;

private:
    void refreshLookup(QComboBox* box, int field);
    void focusField(int field);

    BookEdit& m_edit;
    // One entry per field; nullptr where the field has no such widget.
    QList<QLineEdit*> m_editors;
    QList<QComboBox*> m_lookups;
    QList<QToolButton*> m_buttons;
};

} // namespace refbooks
