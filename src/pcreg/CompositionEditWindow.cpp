/*
 * The PC composition editor's window, built around a CompositionEdit that holds all state. The
 * constructor lays out the PC row and one read-only field with a list button per
 * compositionKinds() entry, split into a case panel and an attached-devices panel. Keys, buttons
 * and edits go straight to the presenter, and refresh() copies its state back into the widgets.
 * runCompositionEditor makes the presenter, ties its busy signal to the wait cursor and shows this
 * window modally through the Show callback.
 */
#include "CompositionEditWindow.h"

#include "HardwareCheckWindow.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

KindFieldEditor::KindFieldEditor(CompositionEdit& edit, int field, QWidget* parent)
    : QLineEdit(parent), m_edit(edit), m_field(field) {
    setReadOnly(true);
    setObjectName(u"field%1"_s.arg(field));
}

// The field is read-only, so these keys edit the composition through the presenter. Any other key
// reaches the line edit itself.
void KindFieldEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: m_edit.takeOutLast(m_field); return;
    case Qt::Key_Space: m_edit.empty(m_field); return;
    default: QLineEdit::keyPressEvent(event);
    }
}

CompositionEditWindow::CompositionEditWindow(CompositionEdit& edit, QWidget* parent)
    : core::EditWindow(edit, u"TfmEdSpKPK"_s, parent), m_edit(edit) {
    QVBoxLayout* layout = body();

    // The PC row.
    auto* pcRow = new QGridLayout;
    m_number = new QLineEdit(this);
    m_number->setObjectName(u"number"_s);
    m_type = new QComboBox(this);
    m_type->setObjectName(u"type"_s);
    m_typeButton = core::bookButton(u"Справочник типов компьютера"_s, this);
    pcRow->addWidget(new QLabel(u"Номер ПК.............."_s, this), 0, 0);
    pcRow->addWidget(m_number, 0, 1);
    pcRow->addWidget(new QLabel(u"Тип компьютера......."_s, this), 1, 0);
    pcRow->addWidget(m_type, 1, 1);
    pcRow->addWidget(m_typeButton, 1, 2);
    pcRow->setColumnStretch(1, 1);
    layout->addLayout(pcRow);
    // setNumber may keep something other than what was typed, so the widget is reset to the
    // presenter's value. The blocker keeps that reset from emitting textChanged.
    connect(m_number, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_edit.setNumber(text);
        if (m_edit.number() != text) {
            const QSignalBlocker block(m_number);
            m_number->setText(m_edit.number());
        }
    });
    // activated fires only on a user choice, so refresh() refilling the box does not call back
    // here. Item data holds the type key.
    connect(m_type, &QComboBox::activated, this,
            [this](int index) { m_edit.setPcType(m_type->itemData(index).toInt()); });
    connect(m_typeButton, &QToolButton::clicked, this, [this] { m_edit.chooseType(); });

    auto* strip = new QLabel(u"Выбрать серийный номер устройства"_s, this);
    strip->setAlignment(Qt::AlignCenter);
    strip->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(strip);

    // The case's contents on the left, attached devices on the right.
    auto* panels = new QHBoxLayout;
    auto* inner = new QGroupBox(this);
    auto* attached = new QGroupBox(this);
    auto* innerGrid = new QGridLayout(inner);
    auto* attachedGrid = new QGridLayout(attached);
    innerGrid->setColumnStretch(1, 1);
    attachedGrid->setColumnStretch(1, 1);
    // Each panel counts its own rows, and row is bound to the counter of the panel this kind goes
    // into.
    int innerRow = 0, attachedRow = 0;
    for (const CompositionKind& kind : compositionKinds()) {
        QGroupBox* box = kind.attached ? attached : inner;
        QGridLayout* grid = kind.attached ? attachedGrid : innerGrid;
        int& row = kind.attached ? attachedRow : innerRow;
        auto* editor = new KindFieldEditor(edit, kind.field, box);
        editor->setMinimumWidth(180);
        QToolButton* button = core::bookButton(kind.hint, box);
        // The field number is copied so the lambda keeps a plain int.
        const int field = kind.field;
        connect(button, &QToolButton::clicked, this, [this, field] { m_edit.add(field); });
        grid->addWidget(new QLabel(kind.label, box), row, 0);
        grid->addWidget(editor, row, 1);
        grid->addWidget(button, row, 2);
        ++row;
        // Both lists grow in compositionKinds() order, and fieldEditor and fieldButton index them
        // by field - 1.
        m_fields.push_back(editor);
        m_buttons.push_back(button);
    }
    // Stretch below the last attached row keeps the attached fields at the top.
    attachedGrid->setRowStretch(attachedRow, 1);
    panels->addWidget(inner, 3);
    panels->addWidget(attached, 2);
    layout->addLayout(panels);

    connect(&edit, &CompositionEdit::focusRequested, this, [this](CompositionEdit::Focus where) {
        if (where == CompositionEdit::Focus::Number)
            m_number->setFocus();
        else
            m_type->setFocus();
    });
    // The comparison with the machine's hardware, after the editor's own commands.
    QMenu* check = menu()->addMenu(u"&Сверка"_s);
    m_checkFile = new QAction(u"Сверка с оборудованием..."_s, this);
    m_checkFile->setObjectName(u"checkHardware"_s);
    m_checkFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_checkFile->setToolTip(u"Сверить состав с файлом описания оборудования (Ctrl+H)"_s);
    m_checkFile->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_checkLast = new QAction(u"Повторить последнюю сверку"_s, this);
    m_checkLast->setObjectName(u"checkHardwareAgain"_s);
    m_checkLast->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    check->addAction(m_checkFile);
    check->addAction(m_checkLast);
    toolBar()->addSeparator();
    toolBar()->addAction(m_checkFile);
    addAction(m_checkFile);
    addAction(m_checkLast);
    connect(m_checkFile, &QAction::triggered, this, [this] {
        // An empty path, from a cancelled dialog or an unset chooser, runs no check.
        const QString path = chooseHardwareFile ? chooseHardwareFile() : QString();
        if (!path.isEmpty()) runHardwareCheck(m_edit.services(), m_edit.transaction(), m_edit, path, this);
    });
    connect(m_checkLast, &QAction::triggered, this,
            [this] { runHardwareCheck(m_edit.services(), m_edit.transaction(), m_edit, QString(), this); });
    // The lambda above reads this member only when triggered, so it can be set after the
    // connection or replaced later.
    chooseHardwareFile = [this] {
        return QFileDialog::getOpenFileName(this, u"Файл описания оборудования"_s, QString(),
                                            u"Описания оборудования (*.json *.txt);;Все файлы (*)"_s);
    };

    // Fills the widgets from the presenter before the window is first shown.
    refresh();
    m_number->setFocus();
}

CompositionEditWindow::~CompositionEditWindow() = default;

KindFieldEditor* CompositionEditWindow::fieldEditor(int field) const {
    return field >= 1 && field <= int(m_fields.size()) ? m_fields[size_t(field - 1)] : nullptr;
}

QToolButton* CompositionEditWindow::fieldButton(int field) const {
    return field >= 1 && field <= int(m_buttons.size()) ? m_buttons[size_t(field - 1)] : nullptr;
}

// Called after presenter changes; every widget is rewritten from CompositionEdit, with the PC
// types list rebuilt each time.
void CompositionEditWindow::refresh() {
    core::EditWindow::refresh();
    if (m_number->text() != m_edit.number()) {
        const QSignalBlocker block(m_number);
        m_number->setText(m_edit.number());
    }
    // A max length of 0 or less falls back to 32767, the line edit's default maximum.
    m_number->setMaxLength(m_edit.numberMaxLength() > 0 ? m_edit.numberMaxLength() : 32767);
    {
        // Blocked so that clearing and refilling the box emits nothing. findData gives -1 for type
        // 0 or an unlisted key, which leaves no item selected.
        const QSignalBlocker block(m_type);
        m_type->clear();
        for (const CompositionEdit::PcType& t : m_edit.pcTypes()) m_type->addItem(t.name, t.key);
        m_type->setCurrentIndex(m_type->findData(m_edit.pcType()));
    }
    for (KindFieldEditor* f : m_fields) f->setText(m_edit.fieldText(f->field()));
    // Guards refreshes that happen before the constructor has created the actions.
    if (m_checkFile) {
        m_checkFile->setEnabled(!m_edit.isFinished());
        m_checkLast->setEnabled(!m_edit.isFinished() && m_edit.pcId() > 0);
    }
}

// A pcId of 0 forms a new PC, and any other value edits that PC. The return value is the open
// result, and savedPcId, when given, receives the saved PC's ID (0 if none).
int runCompositionEditor(const app::Services& services, db::Transaction& tx, int pcId, int* savedPcId,
                         QWidget* parent) {
    CompositionEdit edit(services, tx);
    // Each busy(true) sets the override cursor and each busy(false) restores it, so the presenter
    // must pair them.
    QObject::connect(&edit, &CompositionEdit::busy, &edit, [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    // The window exists only for the duration of exec(). openNew or openExisting call this once
    // the presenter is ready.
    const CompositionEdit::Show show = [parent](CompositionEdit& e) {
        CompositionEditWindow window(e, parent);
        window.exec();
    };
    const int result = pcId == 0 ? edit.openNew(show) : edit.openExisting(pcId, show);
    if (savedPcId) *savedPcId = edit.pcId();
    return result;
}

} // namespace pcreg
