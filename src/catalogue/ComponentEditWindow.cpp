/*
 * Builds the widget side of a component's edit window from the kind's field list. Each field gets
 * one grid row with its label, its editor and an optional book button; a read-only serial row and
 * the purchase group follow. Each field widget is kept with its column name so that fieldEditor,
 * bookButton and the presenter's focusRequested handler can find it. refresh pushes the
 * presenter's state into the base window, every field widget, the purchase group and the serial
 * row, in that order.
 */
#include "ComponentEditWindow.h"

#include <QGridLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace catalogue {

ComponentEditWindow::ComponentEditWindow(ComponentEdit& edit, QWidget* parent)
    : core::EditWindow(edit, edit.kind().editClass, parent), m_edit(edit) {
    auto* form = new QGridLayout;
    form->setColumnStretch(1, 1);
    int row = 0;
    for (const Field& f : edit.kind().fields) {
        auto widget = makeFieldWidget(f, edit, this);
        form->addWidget(new DottedLabel(f.label, this), row, 0);
        form->addWidget(widget->editor(), row, 1);
        if (QWidget* button = widget->bookButton()) form->addWidget(button, row, 2);
        // The column name is stored beside the widget because every lookup goes by column; if two
        // fields shared a column, lookups would only ever reach the first.
        m_fields.emplace_back(f.column, std::move(widget));
        ++row;
    }
    // The serial number read from the machine: shown, never typed.
    m_serialLabel = new DottedLabel(u"Серийный номер"_s, this);
    m_serial = new QLineEdit(this);
    m_serial->setObjectName(u"serial"_s);
    m_serial->setReadOnly(true);
    m_serial->setToolTip(u"Прочитан из описания оборудования при сверке"_s);
    form->addWidget(m_serialLabel, row, 0);
    form->addWidget(m_serial, row, 1);
    body()->addLayout(form);

    // Purchase and warranty, a group of its own below the kind's fields.
    m_purchaseGroup = new PurchaseGroup(edit, this);
    body()->addWidget(m_purchaseGroup);
    setMinimumWidth(460);

    connect(&edit, &ComponentEdit::focusRequested, this, [this](const QString& column) {
        if (QWidget* w = fieldEditor(column)) w->setFocus();
    });
    // The first refresh runs once every widget exists, so the editors show the row the presenter
    // loaded and the serial row is hidden when no serial was read.
    refresh();
    // Focus starts on the inventory number only when the kind has an IDBG field; otherwise it is
    // left where Qt puts it.
    if (QWidget* first = fieldEditor(u"IDBG"_s)) first->setFocus();
}

ComponentEditWindow::~ComponentEditWindow() = default;

QWidget* ComponentEditWindow::fieldEditor(const QString& column) const {
    // The purchase group is searched before the kind's fields, so a purchase editor named like a
    // kind column is the one returned.
    if (m_purchaseGroup)
        if (QWidget* editor = m_purchaseGroup->editorNamed(column)) return editor;
    for (const auto& [c, w] : m_fields)
        if (c == column) return w->editor();
    return nullptr;
}

QWidget* ComponentEditWindow::bookButton(const QString& column) const {
    for (const auto& [c, w] : m_fields)
        if (c == column) return w->bookButton();
    return nullptr;
}

void ComponentEditWindow::refresh() {
    core::EditWindow::refresh();
    for (auto& [column, widget] : m_fields) widget->refresh();
    if (m_purchaseGroup) m_purchaseGroup->refresh();
    // m_serial and m_purchaseGroup start null and are set partway through the constructor, so a
    // refresh before that point skips them.
    if (m_serial) {
        m_serial->setText(m_edit.serial());
        // The field and its label are shown only when a serial was read, so rows without one leave
        // no empty line in the form.
        m_serial->setVisible(!m_edit.serial().isEmpty());
        m_serialLabel->setVisible(!m_edit.serial().isEmpty());
    }
}

} // namespace catalogue
