#pragma once
// Test double of Dialogs: records every message, answers from a queue and
// keeps the wait window's stack as the real window would.

#include "Messages.h"
#include "Services.h"
#include "WaitStack.h"

#include <QDebug>
#include <QList>
#include <QString>
#include <QStringList>

namespace app::testing {

// A message as the dialog received it: what the user sees first, and what
// came with it, which a test checks where it cares.
struct Message : app::Message {
    int helpContext = 0;
    int buttons = 0;
    QStringList details;

    Message() = default;
    Message(int kind, QString caption, QString text) : app::Message{kind, std::move(caption), std::move(text)} {}
    Message(const app::Message& m) : app::Message(m) {}

    friend bool operator==(const Message& a, const Message& b) {
        return static_cast<const app::Message&>(a) == static_cast<const app::Message&>(b);
    }
};

QDebug operator<<(QDebug debug, const Message& m);
char* toString(const Message& m); // QtTest prints it when a comparison fails

class ScriptedDialogs final : public Dialogs {
public:
    int ShowMessageDialog(int kind, const QString& caption, const QString& message, int helpContext = 0,
                          int buttons = 0, const QStringList& details = {}) override;
    void BeginWait(const QString& text) override;
    void SetWaitText(const QString& text) override;
    void EndWait() override;

    // Results handed out in order, one per message. With the queue empty a
    // message gets 0, which no caller takes for "Да".
    void answer(int result) { answers.append(result); }
    QList<int> answers;

    QList<Message> messages;
    Message last() const { return messages.isEmpty() ? Message() : messages.last(); }
    void clear() { messages.clear(); }

    // Every wait call as "begin TEXT", "text TEXT" or "end".
    QStringList waitLog;
    WaitStack wait;
};

} // namespace app::testing
