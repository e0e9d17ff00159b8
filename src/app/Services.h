#pragma once
// What a presenter needs from the world outside it. Views and main() pass the
// real services; tests pass fakes (scripted answers, a fixed clock, ...).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {
class Database;
class Transaction;
} // namespace db
namespace platform {
class Launcher;
}

namespace app {

// Kinds of the message window.
enum MessageKind { mkWarning = 0, mkError = 1, mkInformation = 2, mkConfirmation = 3, mkStep = 4 };

// Buttons of the message window; a non-zero set overrides the kind's buttons.
enum ButtonBits {
    mbYes = 1,
    mbNo = 2,
    mbOk = 4,
    mbCancel = 8,
    mbAbort = 16,
    mbRetry = 32,
    mbIgnore = 64,
    mbAll = 128,
    mbBack = 256,
    mbNext = 512,
};

// Result codes of the message window.
enum ModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrBack = 11,
    mrNext = 12,
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual int ShowMessageDialog(int kind, const QString& caption, const QString& message, int helpContext = 0,
                                  int buttons = 0, const QStringList& details = {}) = 0;
    // Short form: style 1 warning, 2 information, 3 confirmation, 4 error.
    // A "Да" answer comes back as 1.
    int ShowMessageBox(int style, const QString& caption, const QString& message);

    virtual void BeginWait(const QString& text) = 0;
    virtual void SetWaitText(const QString& text) = 0;
    virtual void EndWait() = 0;
};

// Session state of the run.
struct Session {
    QString CurrentUserName; // login name as stored; at most 255 characters
    int CurrentRights = 0;   // 0 nobody yet, 1 administrator, 2 user, 3 guest
    QString SessionDateText; // e.g. "5 Марта 2004г."
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class Windows;  // entry points to other windows (ViewSpr, ViewSprS, ...)
class Printing; // printouts, CSV export and the report header settings

struct Services {
    db::Database* database = nullptr;
    Dialogs* dialogs = nullptr;
    Session* session = nullptr;
    const Clock* clock = nullptr;
    Windows* windows = nullptr;
    platform::Launcher* launcher = nullptr;
    Printing* printing = nullptr;
    // trAlternate: the shared transaction of the login, the password change,
    // the archive clean-up and a few windows; set once the database is connected.
    db::Transaction* alternate = nullptr;
};

} // namespace app
