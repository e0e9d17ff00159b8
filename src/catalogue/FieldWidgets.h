#pragma once
// The widgets of an edit window, made from the kind's fields: one factory
// from field type to widget, each widget bound to the presenter by column.

#include "ComponentEdit.h"
#include "Kinds.h"

#include <QGroupBox>
#include <QLabel>

#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QMenuBar;
class QToolButton;
class QWidget;

namespace catalogue {

// A label followed by a row of dots up to its field.
class DottedLabel : public QLabel {
    Q_OBJECT
public:
    explicit DottedLabel(const QString& text, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One field on screen: its editing widget, and for drop-downs the button
// that opens the reference book.
class FieldWidget {
public:
    virtual ~FieldWidget() = default;
    virtual QWidget* editor() const = 0;
    virtual QWidget* bookButton() const { return nullptr; }
    // Shows the presenter's value without reporting it back.
    virtual void refresh() = 0;
};

std::unique_ptr<FieldWidget> makeFieldWidget(const Field& field, ComponentEdit& edit, QWidget* parent);

// "Покупка и гарантия": the group of an editor's purchase fields, shown
// only where the database keeps purchases.
class PurchaseGroup : public QGroupBox {
    Q_OBJECT
public:
    PurchaseGroup(PurchaseEditing& edit, QWidget* parent = nullptr);
    QLineEdit* editor(PurchaseField field) const { return m_texts[int(field)]; }
    QComboBox* supplierBox() const { return m_supplier; }
    QToolButton* supplierButton() const { return m_supplierButton; }
    // The editor of a name from focusRequested, or nullptr.
    QWidget* editorNamed(const QString& name) const;
    // Shows the presenter's values without reporting them back.
    void refresh();

private:
    PurchaseEditing& m_edit;
    QLineEdit* m_texts[5] = {};
    QComboBox* m_supplier = nullptr;
    QToolButton* m_supplierButton = nullptr;
};

} // namespace catalogue
