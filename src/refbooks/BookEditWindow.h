#pragma once
// The edit window of any reference book: one editor per field of the book's
// row in the table of books (a line edit, or for a department a drop-down of
// the departments with a button that opens book 1).

#include <QDialog>
#include <QList>

class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace refbooks {

class BookEdit;

class BookEditWindow final : public QDialog {
    Q_OBJECT
public:
    explicit BookEditWindow(BookEdit& edit, QWidget* parent = nullptr);
    ~BookEditWindow() override;

    QLineEdit* fieldEditor(int field) const { return m_editors.value(field); } // typed fields
    QComboBox* lookupBox(int field) const { return m_lookups.value(field); }   // the department
    QToolButton* chooseButton(int field) const { return m_buttons.value(field); }
    QAction* saveCommand() const { return m_save; }
    QAction* cancelCommand() const { return m_cancel; }
    QAction* createCommand() const { return m_create; }
    QAction* exitCommand() const { return m_exit; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void refreshLookup(QComboBox* box, int field);
    void focusField(int field);

    BookEdit& m_edit;
    // One entry per field; nullptr where the field has no such widget.
    QList<QLineEdit*> m_editors;
    QList<QComboBox*> m_lookups;
    QList<QToolButton*> m_buttons;
    QAction* m_save = nullptr;
    QAction* m_cancel = nullptr;
    QAction* m_create = nullptr;
    QAction* m_exit = nullptr;
};

} // namespace refbooks
