/*
 * Builds the editing widgets of an edit window and keeps them in step with the presenter. Each
 * FieldWidget binds one Qt editor to a ComponentEdit column: user edits go to the presenter, a
 * refused text is replaced by the presenter's own, and refresh copies the presenter's value back
 * with signals blocked so it is not reported again. makeFieldWidget picks the class from the field
 * type. PurchaseGroup does the same for the purchase fields and the supplier drop-down through
 * PurchaseEditing, and DottedLabel draws the leader dots.
 */
#include "FieldWidgets.h"

#include "core/EditWindow.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace catalogue {

DottedLabel::DottedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

QSize DottedLabel::minimumSizeHint() const {
    const QSize s = QLabel::minimumSizeHint();
    // Four dots are added to the label's own minimum so that a short row of leaders always has
    // room.
    return {s.width() + fontMetrics().horizontalAdvance(u"...."_s), s.height()};
}

void DottedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const QRect r = contentsRect();
    // The text is centred vertically: a 20-pixel rect at top 0 with font height 14 and ascent 11
    // gives a baseline of 0 + 3 + 11 = 14.
    const int baseline = r.top() + (r.height() - fm.height()) / 2 + fm.ascent();
    p.drawText(r.left(), baseline, text());
    const int dot = fm.horizontalAdvance(u'.');
    // Dots start half a dot past the text and stop before crossing the right edge: text width 60,
    // dot 4, left 0 and right 79 give dots at 62, 66, 70 and 74.
    for (int x = r.left() + fm.horizontalAdvance(text()) + dot / 2; x + dot <= r.right(); x += dot)
        p.drawText(x, baseline, u"."_s);
}

namespace {

QValidator* validatorFor(ValueType type, QObject* parent) {
    // Up to nine digits, zero included, so an empty field passes and any value fits a 32-bit int.
    if (type == ValueType::Integer) return new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), parent);
    if (type == ValueType::Decimal) {
        // The locale's decimal point is escaped because a point is a regex wildcard.
        const QString point = QRegularExpression::escape(QLocale().decimalPoint());
        // Up to 13 whole digits and at most two decimals. With a comma locale, "12", "12," and
        // "12,5" pass, but "12,345" does not.
        return new QRegularExpressionValidator(QRegularExpression(u"\\d{0,13}("_s + point + u"\\d{0,2})?"_s), parent);
    }
    return nullptr;
}

// Hands typed text to the presenter; a text it refuses is put back.
void bindLineEdit(QLineEdit* line, const QString& column, ComponentEdit& edit) {
    // textEdited fires only on user edits, so the setText that restores a refused text cannot loop
    // back here; the blocker also quiets the line's other signals.
    QObject::connect(line, &QLineEdit::textEdited, line, [line, column, &edit](const QString& text) {
        if (!edit.setText(column, text)) {
            const QSignalBlocker block(line);
            line->setText(edit.text(column));
        }
    });
}

class TextField final : public FieldWidget {
public:
    TextField(const Field& f, ComponentEdit& edit, QWidget* parent)
        : m_column(f.column), m_edit(edit), m_line(new QLineEdit(parent)) {
        if (QValidator* v = validatorFor(f.value, m_line)) m_line->setValidator(v);
        if (edit.maxLength(f.column) > 0) m_line->setMaxLength(edit.maxLength(f.column));
        bindLineEdit(m_line, m_column, edit);
    }
    QWidget* editor() const override { return m_line; }
    void refresh() override {
        // Equal text is skipped so the cursor stays where the user left it, since setText moves it
        // to the end.
        if (m_line->text() == m_edit.text(m_column)) return;
        const QSignalBlocker block(m_line);
        m_line->setText(m_edit.text(m_column));
    }

private:
    QString m_column;
    ComponentEdit& m_edit;
    QLineEdit* m_line;
};

class SuggestionField final : public FieldWidget {
public:
    SuggestionField(const Field& f, ComponentEdit& edit, QWidget* parent)
        : m_column(f.column), m_edit(edit), m_box(new QComboBox(parent)) {
        m_box->setEditable(true);
        m_box->setInsertPolicy(QComboBox::NoInsert);
        m_box->addItems(edit.suggestions(f.column));
        m_box->setMaxVisibleItems(12);
        if (QValidator* v = validatorFor(f.value, m_box)) m_box->setValidator(v);
        if (edit.maxLength(f.column) > 0) m_box->lineEdit()->setMaxLength(edit.maxLength(f.column));
        bindLineEdit(m_box->lineEdit(), m_column, edit);
        QObject::connect(m_box, &QComboBox::activated, m_box,
                         [this](int index) { m_edit.setText(m_column, m_box->itemText(index)); });
        refresh();
    }
    QWidget* editor() const override { return m_box; }
    void refresh() override {
        if (m_box->currentText() == m_edit.text(m_column)) return;
        const QSignalBlocker block(m_box);
        // The current index is cleared first so that a previously picked suggestion does not stay
        // selected when the presenter's text matches none.
        m_box->setCurrentIndex(-1);
        m_box->setEditText(m_edit.text(m_column));
    }

private:
    QString m_column;
    ComponentEdit& m_edit;
    QComboBox* m_box;
};

class LookupField final : public FieldWidget {
public:
    LookupField(const Field& f, ComponentEdit& edit, QWidget* parent)
        : m_column(f.column), m_edit(edit), m_box(new QComboBox(parent)),
          m_button(core::bookButton(f.lookup.hint, parent)) {
        QObject::connect(m_box, &QComboBox::activated, m_box,
                         [this](int index) { m_edit.setKey(m_column, m_box->itemData(index).toInt()); });
        QObject::connect(m_button, &QToolButton::clicked, m_button, [this] { m_edit.chooseFromBook(m_column); });
        refresh();
    }
    QWidget* editor() const override { return m_box; }
    QWidget* bookButton() const override { return m_button; }
    void refresh() override {
        const QSignalBlocker block(m_box);
        const auto items = m_edit.items(m_column);
        // The entries are rebuilt only when the count stops matching the presenter's items plus
        // the blank first entry, so three items mean four entries. With the same count, names and
        // keys are rewritten in place.
        if (m_box->count() != items.size() + 1) {
            m_box->clear();
            m_box->addItem(QString(), 0); // the drop-down may show no entry
            for (const auto& item : items) m_box->addItem(item.name, item.key);
        } else {
            for (int i = 0; i < items.size(); ++i) {
                m_box->setItemText(i + 1, items[i].name);
                m_box->setItemData(i + 1, items[i].key);
            }
        }
        const int index = m_box->findData(m_edit.key(m_column));
        // A key found in no entry shows the blank one: with key 7 and no entry keyed 7, findData
        // gives -1 and index 0 is set.
        m_box->setCurrentIndex(index < 0 ? 0 : index);
    }

private:
    QString m_column;
    ComponentEdit& m_edit;
    QComboBox* m_box;
    QToolButton* m_button;
};

} // namespace

std::unique_ptr<FieldWidget> makeFieldWidget(const Field& field, ComponentEdit& edit, QWidget* parent) {
    switch (field.type) {
    case FieldType::Text: return std::make_unique<TextField>(field, edit, parent);
    case FieldType::Suggestions: return std::make_unique<SuggestionField>(field, edit, parent);
    case FieldType::Lookup: return std::make_unique<LookupField>(field, edit, parent);
    }
    return nullptr;
}

PurchaseGroup::PurchaseGroup(PurchaseEditing& edit, QWidget* parent)
    : QGroupBox(QStringLiteral("Покупка и гарантия"), parent), m_edit(edit) {
    setObjectName(QStringLiteral("purchase"));
    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(1, 1);
    const auto addText = [&](PurchaseField field, const QString& label, const QString& placeholder, int row) {
        auto* editor = new QLineEdit(this);
        // The editor's object name comes from purchaseFocus, which is the name editorNamed later
        // searches for.
        editor->setObjectName(purchaseFocus(field));
        editor->setPlaceholderText(placeholder);
        m_texts[int(field)] = editor;
        grid->addWidget(new DottedLabel(label, this), row, 0);
        grid->addWidget(editor, row, 1, 1, 2);
        connect(editor, &QLineEdit::textEdited, this, [this, field, editor](const QString& text) {
            // Follows the same refuse-and-restore rule as bindLineEdit, but against the purchase's
            // own text for this field.
            if (!m_edit.setPurchaseText(field, text)) {
                const QSignalBlocker block(editor);
                editor->setText(m_edit.purchase().text(field));
            }
        });
    };
    addText(PurchaseField::Purchased, QStringLiteral("Дата покупки"), QStringLiteral("дд.мм.гггг"), 0);
    m_supplier = new QComboBox(this);
    m_supplier->setObjectName(QStringLiteral("supplier"));
    m_supplierButton = core::bookButton(QStringLiteral("Справочник поставщиков"), this);
    grid->addWidget(new DottedLabel(QStringLiteral("Поставщик"), this), 1, 0);
    grid->addWidget(m_supplier, 1, 1);
    grid->addWidget(m_supplierButton, 1, 2);
    connect(m_supplier, &QComboBox::activated, this,
            [this](int index) { m_edit.setSupplier(m_supplier->itemData(index).toInt()); });
    connect(m_supplierButton, &QToolButton::clicked, this, [this] { m_edit.chooseSupplier(); });
    addText(PurchaseField::Document, QStringLiteral("Документ"), QStringLiteral("счёт, накладная"), 2);
    addText(PurchaseField::Price, QStringLiteral("Цена"), QString(), 3);
    addText(PurchaseField::WarrantyEnd, QStringLiteral("Гарантия до"), QStringLiteral("дд.мм.гггг"), 4);
    addText(PurchaseField::Note, QStringLiteral("Примечание"), QString(), 5);
    refresh();
}

QWidget* PurchaseGroup::editorNamed(const QString& name) const {
    // Only the five line edits the constructor filled are searched; the supplier box is never
    // returned.
    for (QLineEdit* editor : m_texts)
        if (editor->objectName() == name) return editor;
    return nullptr;
}

void PurchaseGroup::refresh() {
    const PurchaseData& p = m_edit.purchase();
    // The whole group hides when the purchase is not available, but its values are still
    // refreshed.
    setVisible(p.available());
    for (int f = 0; f < 5; ++f) {
        if (m_texts[f]->text() == p.text(PurchaseField(f))) continue;
        const QSignalBlocker block(m_texts[f]);
        m_texts[f]->setText(p.text(PurchaseField(f)));
    }
    const QSignalBlocker block(m_supplier);
    // The entries are made again only when the suppliers changed, not at
    // every key typed into the other fields.
    bool same = m_supplier->count() == p.suppliers().size() + 1;
    // With two suppliers the box must hold three entries, and entries 1 and 2 must match each
    // supplier's key and name in order.
    for (qsizetype i = 0; same && i < p.suppliers().size(); ++i)
        same = m_supplier->itemData(int(i) + 1).toInt() == p.suppliers()[i].key &&
               m_supplier->itemText(int(i) + 1) == p.suppliers()[i].name;
    if (!same) {
        m_supplier->clear();
        m_supplier->addItem(QString(), 0);
        for (const Supplier& s : p.suppliers()) m_supplier->addItem(s.name, s.key);
    }
    // A supplier missing from the list gives findData -1, which max turns into the blank entry.
    m_supplier->setCurrentIndex(std::max(0, m_supplier->findData(p.supplier())));
}

} // namespace catalogue
