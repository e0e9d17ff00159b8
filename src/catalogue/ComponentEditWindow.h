/*
 * Declares the widget window that edits any component kind over a ComponentEdit presenter it holds
 * by reference, so the presenter must outlive it. It keeps one FieldWidget per kind field, plus
 * the serial and purchase widgets. fieldEditor and bookButton find those widgets by column name
 * and return null when none matches.
 */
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
    PurchaseGroup* purchaseGroup() const { return m_purchaseGroup; }

protected:
    void refresh() override;

private:
    ComponentEdit& m_edit;
    std::vector<std::pair<QString, std::unique_ptr<FieldWidget>>> m_fields;
    QLineEdit* m_serial = nullptr;
    QWidget* m_serialLabel = nullptr;
    PurchaseGroup* m_purchaseGroup = nullptr;
};

} // namespace catalogue
