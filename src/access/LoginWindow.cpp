#include "LoginWindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QValidator>
#include <QVBoxLayout>

namespace users {

namespace {

// Drops every character the login fields do not take, typed or pasted alike.
class LoginCharacters final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (const QChar c : std::as_const(input))
            if (!isLoginCharacter(c)) return Invalid;
        return Acceptable;
    }
};

QLineEdit* loginEdit(QWidget* parent, QValidator* validator) {
    auto* edit = new QLineEdit(parent);
    edit->setValidator(validator);
    edit->setMinimumWidth(200);
    return edit;
}

} // namespace

LoginWindow::LoginWindow(Login& login, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_presenter(login) {
    setWindowTitle(Login::title());
    setObjectName(QStringLiteral("fmpas"));

    // Without a border of its own the window draws one.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* title = new QLabel(Login::title(), frame);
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

    auto* validator = new LoginCharacters(this);
    m_login = loginEdit(frame, validator);
    m_login->setObjectName(QStringLiteral("edLogin"));
    m_login->setMaxLength(kMaxLoginLength);
    m_password = loginEdit(frame, validator);
    m_password->setObjectName(QStringLiteral("edPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    // Stars, whatever the style would draw otherwise.
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->addWidget(new QLabel(Login::loginCaption(), frame), 0, 0);
    form->addWidget(m_login, 0, 1);
    form->addWidget(new QLabel(Login::passwordCaption(), frame), 1, 0);
    form->addWidget(m_password, 1, 1);

    m_apply = new QPushButton(Login::applyCaption(), frame);
    m_apply->setDefault(true);
    m_cancel = new QPushButton(Login::cancelCaption(), frame);
    m_cancel->setAutoDefault(false);
    connect(m_apply, &QPushButton::clicked, this, &LoginWindow::accept);
    connect(m_cancel, &QPushButton::clicked, this, &LoginWindow::reject);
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

    m_login->setFocus();
}

void LoginWindow::centre() {
    adjustSize();
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void LoginWindow::accept() {
    if (m_presenter.apply(m_login->text(), m_password->text())) QDialog::accept();
}

void LoginWindow::reject() {
    m_presenter.cancel();
    QDialog::reject();
}

LoginOutcome runLoginWindow(app::Services& services, const BuiltinAccount& builtin, QWidget* parent) {
    Login login(services, builtin);
    LoginWindow window(login, parent);
    window.centre();
    window.exec();
    return login.outcome();
}

} // namespace users
