#include "PasswordChangeWindow.h"

#include "CharacterFilter.h"
#include "Login.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace users {

PasswordChangeWindow::PasswordChangeWindow(PasswordChange& change, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_presenter(change) {
    setWindowTitle(PasswordChange::title());
    setObjectName(QStringLiteral("TfmChangePas"));

    // Without a border of its own the window draws one, as the login does.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* title = new QLabel(PasswordChange::title(), frame);
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    title->setMargin(8);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x8c));
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(titlePalette);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);

    // Case is kept as typed: the confirmation is compared letter for letter.
    auto* filter = new CharacterFilter(isLoginCharacter, false, this);
    const auto field = [&](const char* name) {
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setEchoMode(QLineEdit::Password);
        edit->setValidator(filter);
        edit->setMinimumWidth(200);
        return edit;
    };
    m_current = field("edCurrent");
    m_new = field("edNew");
    m_confirmation = field("edConfirm");

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->addWidget(new QLabel(PasswordChange::currentCaption(), frame), 0, 0);
    form->addWidget(m_current, 0, 1);
    form->addWidget(new QLabel(PasswordChange::newCaption(), frame), 1, 0);
    form->addWidget(m_new, 1, 1);
    form->addWidget(new QLabel(PasswordChange::confirmationCaption(), frame), 2, 0);
    form->addWidget(m_confirmation, 2, 1);

    m_apply = new QPushButton(PasswordChange::applyCaption(), frame);
    m_apply->setDefault(true);
    m_cancel = new QPushButton(PasswordChange::cancelCaption(), frame);
    m_cancel->setAutoDefault(false);
    connect(m_apply, &QPushButton::clicked, this, &PasswordChangeWindow::accept);
    connect(m_cancel, &QPushButton::clicked, this, &PasswordChangeWindow::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(12);
    body->addLayout(form);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addLayout(body);

    m_current->setFocus();
}

void PasswordChangeWindow::centre() {
    adjustSize();
    QRect area;
    if (QWidget* owner = parentWidget())
        area = owner->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    QRect r = rect();
    r.moveCenter(area.center());
    move(r.topLeft());
}

void PasswordChangeWindow::accept() {
    if (m_presenter.apply(m_current->text(), m_new->text(), m_confirmation->text())) QDialog::accept();
}

void PasswordChangeWindow::reject() {
    m_presenter.cancel();
    QDialog::reject();
}

void runPasswordChange(app::Services& services, QWidget* parent) {
    PasswordChange change(services);
    if (!change.mayOpen()) return;
    PasswordChangeWindow window(change, parent ? parent : QApplication::activeWindow());
    window.centre();
    window.exec();
}

} // namespace users
