#pragma once
// The edit window of any component kind, built from the kind's fields.

#include "ComponentEdit.h"
#include "FieldWidgets.h"

#include <QDialog>

#include <memory>
#include <vector>

class QAction;

namespace catalogue {

class ComponentEditWindow : public QDialog {
    Q_OBJECT
public:
    explicit ComponentEditWindow(ComponentEdit& edit, QWidget* parent = nullptr);
    ~ComponentEditWindow() override;

    ComponentEdit& presenter() const { return m_edit; }
    QAction* saveAction() const { return m_save; }
    QAction* cancelAction() const { return m_cancel; }
    QAction* createAction() const { return m_create; }
    QAction* exitAction() const { return m_exit; }
    QWidget* fieldEditor(const QString& column) const;
    QWidget* bookButton(const QString& column) const;

public Q_SLOTS:
    void reject() override; // Escape: Cancel while editing, Exit otherwise

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();

    ComponentEdit& m_edit;
    std::vector<std::pair<QString, std::unique_ptr<FieldWidget>>> m_fields;
    QAction* m_save = nullptr;
    QAction* m_cancel = nullptr;
    QAction* m_create = nullptr;
    QAction* m_exit = nullptr;
};

} // namespace catalogue
