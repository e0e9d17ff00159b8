/*
 * Shows a Login presenter in a FramedDialog: the two fields feed Login::apply(), and cancel
 * reaches Login::cancel(). runLoginWindow reads Login::outcome() once the modal loop has ended.
 */
#include "LoginWindow.h"

#include "CharacterFilter.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace users {

LoginWindow::LoginWindow(Login& login, QWidget* parent)
    : FramedDialog(Login::title(), QStringLiteral("fmpas"), parent), m_presenter(login) {
    // One filter serves both fields; the dialog owns it.
    auto* filter = new CharacterFilter(isLoginCharacter, false, this);
    m_login = addField(Login::loginCaption(), QStringLiteral("edLogin"), filter);
    m_login->setMaxLength(kMaxLoginLength);
    m_password = addField(Login::passwordCaption(), QStringLiteral("edPassword"), filter);
    m_password->setEchoMode(QLineEdit::Password);
    // Stars, whatever the style would draw otherwise.
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    setCommands([this] { return m_presenter.apply(m_login->text(), m_password->text()); },
                [this] { m_presenter.cancel(); });
    addButtons(Login::applyCaption(), Login::cancelCaption());

    m_login->setFocus();
}

void LoginWindow::centre() {
    // Uses the parent's screen when there is a parent, else the primary one. With neither,
    // centreOn gets an invalid rect and only sizes the window.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    centreOn(screen ? screen->availableGeometry() : QRect());
}

LoginOutcome runLoginWindow(app::Services& services, const BuiltinAccount& builtin, QWidget* parent) {
    Login login(services, builtin);
    LoginWindow window(login, parent);
    window.centre();
    window.exec();
    return login.outcome();
}

} // namespace users
