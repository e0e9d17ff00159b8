#pragma once
// The edit window of any component kind, built from the kind's fields.

#include "ComponentEdit.h"
#include "FieldWidgets.h"

#include "core/EditWindow.h"

#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace catalogue {

class ComponentEditWindow : public core::EditWindow {
    Q_OBJECT
public:
    explicit ComponentEditWindow(ComponentEdit& edit, QWidget* parent = nullptr);
    ~ComponentEditWindow() override;

    ComponentEdit& presenter() const { return m_edit; }
    QWidget* fieldEditor(const QString& column) const;
    QWidget* bookButton(const QString& column) const;
    QWidget* purchaseGroup() const { return m_purchaseGroup; }
    QLineEdit* purchaseEditor(PurchaseField field) const { return m_purchaseTexts[int(field)]; }
    QComboBox* supplierBox() const { return m_supplier; }
    QToolButton* supplierButton() const { return m_supplierButton; }

protected:
    void refresh() override;

private:
    ComponentEdit& m_edit;
    std::vector<std::pair<QString, std::unique_ptr<FieldWidget>>> m_fields;
    QLineEdit* m_serial = nullptr;
    QWidget* m_serialLabel = nullptr;
    QWidget* m_purchaseGroup = nullptr;
    QLineEdit* m_purchaseTexts[5] = {};
    QComboBox* m_supplier = nullptr;
    QToolButton* m_supplierButton = nullptr;
};

} // namespace catalogue
