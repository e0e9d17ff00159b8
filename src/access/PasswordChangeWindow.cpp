/*
 * Shows a PasswordChange presenter in a FramedDialog with three hidden fields whose texts go to
 * PasswordChange::apply(). runPasswordChange checks mayOpen() first, so a refused user never gets
 * the window.
 */
#include "PasswordChangeWindow.h"

#include "CharacterFilter.h"
#include "Login.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace users {

PasswordChangeWindow::PasswordChangeWindow(PasswordChange& change, QWidget* parent)
    : FramedDialog(PasswordChange::title(), QStringLiteral("TfmChangePas"), parent), m_presenter(change) {
    // Case is kept as typed: the confirmation is compared letter for letter.
    auto* filter = new CharacterFilter(isLoginCharacter, false, this);
    // Every field shares the one filter and hides what is typed.
    const auto field = [&](const QString& caption, const QString& name) {
        QLineEdit* edit = addField(caption, name, filter);
        edit->setEchoMode(QLineEdit::Password);
        return edit;
    };
    m_current = field(PasswordChange::currentCaption(), QStringLiteral("edCurrent"));
    m_new = field(PasswordChange::newCaption(), QStringLiteral("edNew"));
    m_confirmation = field(PasswordChange::confirmationCaption(), QStringLiteral("edConfirm"));
    setCommands([this] { return m_presenter.apply(m_current->text(), m_new->text(), m_confirmation->text()); },
                [this] { m_presenter.cancel(); });
    addButtons(PasswordChange::applyCaption(), PasswordChange::cancelCaption());

    m_current->setFocus();
}

void PasswordChangeWindow::centre() {
    QRect area;
    // Centred on the owner's whole top-level window, frame included. Without an owner it uses the
    // primary screen's free area; with neither, the window is only sized.
    if (QWidget* owner = parentWidget())
        area = owner->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    centreOn(area);
}

void runPasswordChange(app::Services& services, QWidget* parent) {
    PasswordChange change(services);
    if (!change.mayOpen()) return;
    // Without a parent, the active window owns the dialog, and centre() then centres on it.
    PasswordChangeWindow window(change, parent ? parent : QApplication::activeWindow());
    window.centre();
    window.exec();
}

} // namespace users
