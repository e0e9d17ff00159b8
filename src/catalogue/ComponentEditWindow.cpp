#include "ComponentEditWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QToolButton>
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
    auto* group = new QGroupBox(u"Покупка и гарантия"_s, this);
    group->setObjectName(u"purchase"_s);
    m_purchaseGroup = group;
    auto* purchase = new QGridLayout(group);
    purchase->setColumnStretch(1, 1);
    const auto addText = [&](PurchaseField field, const QString& label, const QString& placeholder, int at) {
        auto* editor = new QLineEdit(group);
        editor->setObjectName(purchaseFocus(field));
        editor->setPlaceholderText(placeholder);
        m_purchaseTexts[int(field)] = editor;
        purchase->addWidget(new DottedLabel(label, group), at, 0);
        purchase->addWidget(editor, at, 1, 1, 2);
        connect(editor, &QLineEdit::textEdited, this, [this, field, editor](const QString& text) {
            if (!m_edit.setPurchaseText(field, text)) {
                const QSignalBlocker block(editor);
                editor->setText(m_edit.purchase().text(field));
            }
        });
    };
    addText(PurchaseField::Purchased, u"Дата покупки"_s, u"дд.мм.гггг"_s, 0);
    m_supplier = new QComboBox(group);
    m_supplier->setObjectName(u"supplier"_s);
    m_supplierButton = core::bookButton(u"Справочник поставщиков"_s, group);
    purchase->addWidget(new DottedLabel(u"Поставщик"_s, group), 1, 0);
    purchase->addWidget(m_supplier, 1, 1);
    purchase->addWidget(m_supplierButton, 1, 2);
    connect(m_supplier, &QComboBox::activated, this,
            [this](int index) { m_edit.setSupplier(m_supplier->itemData(index).toInt()); });
    connect(m_supplierButton, &QToolButton::clicked, this, [this] { m_edit.chooseSupplier(); });
    addText(PurchaseField::Document, u"Документ"_s, u"счёт, накладная"_s, 2);
    addText(PurchaseField::Price, u"Цена"_s, QString(), 3);
    addText(PurchaseField::WarrantyEnd, u"Гарантия до"_s, u"дд.мм.гггг"_s, 4);
    addText(PurchaseField::Note, u"Примечание"_s, QString(), 5);
    body()->addWidget(group);
    setMinimumWidth(460);

    connect(&edit, &ComponentEdit::focusRequested, this, [this](const QString& column) {
        if (QWidget* w = fieldEditor(column)) w->setFocus();
    });
    refresh();
    if (QWidget* first = fieldEditor(u"IDBG"_s)) first->setFocus();
}

ComponentEditWindow::~ComponentEditWindow() = default;

QWidget* ComponentEditWindow::fieldEditor(const QString& column) const {
    for (QLineEdit* editor : m_purchaseTexts)
        if (editor && editor->objectName() == column) return editor;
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
    if (m_purchaseGroup) {
        const PurchaseData& p = m_edit.purchase();
        m_purchaseGroup->setVisible(p.available());
        for (int f = 0; f < 5; ++f) {
            if (m_purchaseTexts[f]->text() == p.text(PurchaseField(f))) continue;
            const QSignalBlocker block(m_purchaseTexts[f]);
            m_purchaseTexts[f]->setText(p.text(PurchaseField(f)));
        }
        const QSignalBlocker block(m_supplier);
        m_supplier->clear();
        m_supplier->addItem(QString(), 0);
        for (const Supplier& s : p.suppliers()) m_supplier->addItem(s.name, s.key);
        m_supplier->setCurrentIndex(std::max(0, m_supplier->findData(p.supplier())));
    }
    if (m_serial) {
        m_serial->setText(m_edit.serial());
        m_serial->setVisible(!m_edit.serial().isEmpty());
        m_serialLabel->setVisible(!m_edit.serial().isEmpty());
    }
}

} // namespace catalogue
