#pragma once
// TfmChangePas without its widgets: the logged-in user replaces his own
// password. Works in the shared transaction services.alternate.

#include <QString>

namespace app {
struct Services;
}

namespace users {

class PasswordChange {
public:
    explicit PasswordChange(app::Services& services);

    static QString title();
    static QString currentCaption();      // "Текущий пароль:"
    static QString newCaption();          // "Новый пароль:"
    static QString confirmationCaption(); // "Подтвердить пароль:"
    static QString applyCaption();
    static QString cancelCaption();
    static QString wrongCurrentText();
    static QString mismatchText();
    static QString updateFailedText();

    // The window opens only for a user who may change his password; the
    // refusal is shown.
    bool mayOpen() const;

    // "Применить". True when the window closes: the password was changed,
    // or storing it failed and that was told. False keeps the window open
    // (wrong current password, confirmation differs).
    bool apply(const QString& current, const QString& newPassword, const QString& confirmation);
    // "Отменить": nothing changes.
    void cancel() { m_finished = true; }

    bool finished() const { return m_finished; }
    bool changed() const { return m_changed; }

private:
    bool currentMatches(const QString& current);
    bool store(const QString& password, bool& told); // told: the failure was shown

    app::Services& m_services;
    bool m_finished = false;
    bool m_changed = false;
};

} // namespace users
