/*
 * Builds the borderless frame shared by the login and password change windows. The constructor
 * lays out the box, the title band and an empty form. addField() appends captioned rows to the
 * grid, and addButtons() puts the two buttons below it. accept() closes only when the apply
 * command set by setCommands() returns true. reject() always closes after running the cancel
 * command.
 */
#include "FramedDialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace users {

FramedDialog::FramedDialog(const QString& title, const QString& objectName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(title);
    setObjectName(objectName);

    // Without a border of its own the window draws one.
    m_frame = new QFrame(this);
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setFrameShadow(QFrame::Raised);
    m_frame->setLineWidth(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    auto* band = new QLabel(title, m_frame);
    band->setAlignment(Qt::AlignCenter);
    band->setAutoFillBackground(true);
    band->setMargin(8);
    QPalette bandPalette = band->palette();
    bandPalette.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x8c));
    bandPalette.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(bandPalette);
    QFont bandFont = band->font();
    bandFont.setBold(true);
    band->setFont(bandFont);

    m_form = new QGridLayout;
    m_form->setHorizontalSpacing(10);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(16, 12, 16, 12);
    m_body->setSpacing(12);
    m_body->addLayout(m_form);

    auto* layout = new QVBoxLayout(m_frame);
    // One pixel inside the box, so the band and the body do not cover its 1-pixel line.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addLayout(m_body);
}

QLineEdit* FramedDialog::addField(const QString& caption, const QString& objectName, QValidator* validator) {
    auto* edit = new QLineEdit(m_frame);
    edit->setObjectName(objectName);
    edit->setValidator(validator);
    edit->setMinimumWidth(200);
    // m_rows counts the added fields: the first goes to grid row 0, the second to row 1, and so
    // on.
    m_form->addWidget(new QLabel(caption, m_frame), m_rows, 0);
    m_form->addWidget(edit, m_rows, 1);
    ++m_rows;
    return edit;
}

void FramedDialog::addButtons(const QString& apply, const QString& cancel) {
    m_apply = new QPushButton(apply, m_frame);
    m_apply->setDefault(true);
    m_cancel = new QPushButton(cancel, m_frame);
    // Without this, the cancel button could become the default while it has focus, and Enter would
    // then cancel.
    m_cancel->setAutoDefault(false);
    connect(m_apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    m_body->addLayout(buttons);
}

void FramedDialog::centreOn(const QRect& area) {
    adjustSize();
    // An invalid area, for example when no screen was found, leaves the dialog sized but where the
    // window system puts it.
    if (!area.isValid()) return;
    QRect r = rect();
    r.moveCenter(area.center());
    move(r.topLeft());
}

void FramedDialog::setCommands(std::function<bool()> apply, std::function<void()> cancel) {
    m_applyCommand = std::move(apply);
    m_cancelCommand = std::move(cancel);
}

void FramedDialog::accept() {
    // With no apply command this is a plain accept. A command returning false keeps the dialog
    // open with its input.
    if (!m_applyCommand || m_applyCommand()) QDialog::accept();
}

void FramedDialog::reject() {
    if (m_cancelCommand) m_cancelCommand();
    QDialog::reject();
}

} // namespace users
