#include "BookEditWindow.h"

#include "BookEdit.h"
#include "app/ToolBarIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace refbooks {

BookEditWindow::BookEditWindow(BookEdit& edit, QWidget* parent) : QDialog(parent), m_edit(edit) {
    const Book& book = edit.book();
    setObjectName(book.editWindowName);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto make = [this](const QString& text, app::ToolBarIcon icon, const QKeySequence& key, auto command) {
        auto* action = new QAction(app::toolBarIcon(icon), text, this);
        if (!key.isEmpty()) action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, command] { command(m_edit); });
        QDialog::addAction(action);
        return action;
    };
    m_save =
        make(u"Сохранить"_s, app::ToolBarIcon::Save, QKeySequence(Qt::CTRL | Qt::Key_S), [](BookEdit& e) { e.save(); });
    m_cancel = make(u"Отменить"_s, app::ToolBarIcon::Cancel, {}, [](BookEdit& e) { e.cancel(); });
    m_create = make(u"Создать"_s, app::ToolBarIcon::Create, QKeySequence(Qt::CTRL | Qt::Key_N),
                    [](BookEdit& e) { e.create(); });
    // While a row is edited this action is off and Esc reaches reject(),
    // which cancels instead.
    m_exit = make(u"Выход"_s, app::ToolBarIcon::Exit, QKeySequence(Qt::Key_Escape), [](BookEdit& e) { e.exit(); });

    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(u"&Правка"_s);
    menu->addAction(m_save);
    menu->addAction(m_cancel);
    menu->addAction(m_create);
    menu->addSeparator();
    menu->addAction(m_exit);

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setIconSize(QSize(24, 24));
    toolBar->setMovable(false);
    toolBar->addAction(m_save);
    toolBar->addAction(m_cancel);
    toolBar->addSeparator();
    toolBar->addAction(m_create);
    toolBar->addAction(m_exit);
    for (QAction* a : toolBar->actions())
        if (QWidget* button = toolBar->widgetForAction(a)) button->setMinimumWidth(64);

    auto* group = new QGroupBox(book.caption, this);
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    const int charWidth = fontMetrics().averageCharWidth();
    for (int i = 0; i < edit.fieldCount(); ++i) {
        const EditField& f = edit.field(i);
        if (f.type == FieldType::Department) {
            auto* box = new QComboBox(group);
            box->setObjectName(f.column);
            box->setEditable(false);
            connect(box, &QComboBox::activated, this,
                    [this, i, box](int index) { m_edit.setDepartment(i, box->itemData(index).toInt()); });
            auto* button = new QToolButton(group);
            button->setText(u"..."_s);
            button->setIcon(app::toolBarIcon(app::ToolBarIcon::ChooseFromBook));
            button->setToolTip(u"Выбрать цех"_s);
            connect(button, &QToolButton::clicked, this, [this, i] { m_edit.chooseDepartment(i); });
            auto* row = new QHBoxLayout;
            row->setSpacing(2);
            row->addWidget(box, 1);
            row->addWidget(button);
            form->addRow(f.label + u':', row);
            m_editors << nullptr;
            m_lookups << box;
            m_buttons << button;
        } else {
            auto* editor = new QLineEdit(group);
            editor->setObjectName(f.column);
            const int length = m_edit.maxLength(i);
            editor->setMaxLength(length > 0 ? length : 32767);
            editor->setMinimumWidth(std::min(length > 0 ? length : 55, 55) * charWidth);
            // Text the presenter refuses is put back as it was.
            connect(editor, &QLineEdit::textEdited, this, [this, i, editor](const QString& text) {
                if (m_edit.setText(i, text)) return;
                const QSignalBlocker block(editor);
                editor->setText(m_edit.text(i));
            });
            form->addRow(f.label + u':', editor);
            m_editors << editor;
            m_lookups << nullptr;
            m_buttons << nullptr;
        }
    }

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);
    layout->addWidget(line);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 6, 10, 0);
    body->addWidget(group);
    layout->addLayout(body);
    layout->addStretch(1);

    connect(&edit, &BookEdit::changed, this, &BookEditWindow::refresh);
    connect(&edit, &BookEdit::focusRequested, this, &BookEditWindow::focusField);
    connect(&edit, &BookEdit::finished, this, [this](int result) { done(result); });
    refresh();
    focusField(edit.focusField());
}

BookEditWindow::~BookEditWindow() = default;

void BookEditWindow::refresh() {
    setWindowTitle(m_edit.caption());
    for (int i = 0; i < m_editors.size(); ++i) {
        const QString text = m_edit.text(i);
        if (QLineEdit* editor = m_editors[i]) {
            if (editor->text() != text) editor->setText(text);
        } else if (QComboBox* box = m_lookups[i]) {
            refreshLookup(box, i);
        }
    }
    m_save->setEnabled(m_edit.canSave());
    m_cancel->setEnabled(m_edit.canSave());
    m_create->setEnabled(m_edit.canCreate());
    m_exit->setEnabled(m_edit.canExit());
}

void BookEditWindow::refreshLookup(QComboBox* box, int field) {
    const QList<LookupItem>& items = m_edit.departments();
    bool same = box->count() == items.size();
    for (int j = 0; same && j < items.size(); ++j)
        same = box->itemData(j).toInt() == items[j].key && box->itemText(j) == items[j].text;
    if (!same) {
        box->clear();
        for (const LookupItem& item : items) box->addItem(item.text, item.key);
    }
    box->setCurrentIndex(box->findData(m_edit.departmentKey(field)));
}

void BookEditWindow::focusField(int field) {
    if (field < 0 || field >= m_editors.size()) return;
    if (QLineEdit* editor = m_editors[field])
        editor->setFocus();
    else if (QComboBox* box = m_lookups[field])
        box->setFocus();
}

void BookEditWindow::reject() {
    m_edit.escape();
}

void BookEditWindow::closeEvent(QCloseEvent* event) {
    // The close box is "Выход": it may ask to save, and a missing field keeps
    // the window open.
    if (!m_edit.isFinished()) m_edit.exit();
    if (m_edit.isFinished())
        event->accept();
    else
        event->ignore();
}

} // namespace refbooks
