#pragma once
// Report's windows: thin views over the Varnex and Term presenters.

#include "Services.h"
#include "Varnex.h"

#include <QDialog>
#include <QIcon>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace reportapp {

class Term;

// The application's icon: a report sheet.
QIcon varnexIcon();

class VarnexWindow : public QDialog {
    Q_OBJECT
public:
    explicit VarnexWindow(Varnex& form, QWidget* parent = nullptr);

    QLineEdit* field(Varnex::Field field) const;

private:
    void refresh();
    void focusField(Varnex::Field field);

    Varnex& m_form;
    QLineEdit* m_fields[4] = {};
    QCheckBox* m_onlyCreate = nullptr;
    QCheckBox* m_onlyPrint = nullptr;
};

class TermWindow : public QDialog {
    Q_OBJECT
public:
    explicit TermWindow(Term& term, QWidget* parent = nullptr);

    // "&Отмена", Esc and the close box all cancel the run.
    void reject() override;

private:
    void refresh();

    Term& m_term;
    QLabel* m_line = nullptr;
    QLabel* m_data = nullptr;
    QLabel* m_template = nullptr;
    QLabel* m_report = nullptr;
};

// Message boxes and the file dialog, over `owner` while it is visible.
class WidgetDialogs : public Dialogs {
public:
    explicit WidgetDialogs(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }

    void errorBox(const QString& text) override;
    void aboutBox() override;
    QString chooseFile(const FileChoice& choice) override;

private:
    QWidget* parent() const;

    QWidget* m_owner;
};

} // namespace reportapp
