#pragma once
// The texts that many windows share, kept once, and the usual ways of
// showing them.

#include <QString>
#include <QStringList>

namespace app {

class Dialogs;

// A message as the user sees it: kind of the message window, caption, text.
// Every window's table of texts is made of these.
struct Message {
    int kind = 0; // MessageKind
    QString caption{};
    QString text{};
    friend bool operator==(const Message&, const Message&) = default;
};

// Shows it; details go behind the window's "Подробно" button.
int show(Dialogs& dialogs, const Message& m, const QStringList& details = {});

enum class Msg {
    Attention, // caption of warnings and confirmations
    Error,     // caption of errors
    NoAccessRights,
    ConfirmDelete,
    ConfirmDeleteAndDisbandPc,
    SaveChanges,
    CannotEditRecord,
    SaveError,
    DeleteError,
    ComponentInPc,
    NumbersMatch,
    DeviceDetermined,
    ViolationPrimary, // matched inside server error texts
    ViolationForeignKey,
    WordNotFound,
    TemplateNotFound,
    UnstorableCharacters, // %1: the characters, each in quotes
    ControlCharacters,
};

QString message(Msg id);

// Kind 0 with caption "Внимание!".
void showWarning(Dialogs& dialogs, const QString& text);
// Kind 1 with caption "Ошибка".
void showError(Dialogs& dialogs, const QString& text);
// Kind 3 with caption "Внимание!"; true only for the answer "Да".
bool confirm(Dialogs& dialogs, const QString& text);

} // namespace app
