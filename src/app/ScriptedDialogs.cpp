/*
 * Implements the recording Dialogs double. Each message is stored together with its help context,
 * buttons and details, and is answered from the front of the answer queue. Each wait call is
 * logged as a line of text and then forwarded to the WaitStack, so the stack behaves as the real
 * window's would.
 */
#include "ScriptedDialogs.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace app::testing {

QDebug operator<<(QDebug debug, const Message& m) {
    QDebugStateSaver saver(debug);
    debug.nospace() << "Message(" << m.kind << ", " << m.caption << ", " << m.text << ')';
    return debug;
}

char* toString(const Message& m) {
    // The caption and text are quoted so that an empty caption or empty text is visible in a
    // failed comparison.
    const QString text = u"Message(%1, \"%2\", \"%3\")"_s.arg(m.kind).arg(m.caption, m.text);
    return QTest::toString(text);
}

int ScriptedDialogs::ShowMessageDialog(int kind, const QString& caption, const QString& message, int helpContext,
                                       int buttons, const QStringList& details) {
    Message m(kind, caption, message);
    m.helpContext = helpContext;
    m.buttons = buttons;
    m.details = details;
    messages.append(m);
    // With the queue empty the message gets mrNone.
    return answers.isEmpty() ? mrNone : answers.takeFirst();
}

void ScriptedDialogs::BeginWait(const QString& text) {
    waitLog.append(u"begin "_s % text);
    wait.begin(text);
}

void ScriptedDialogs::SetWaitText(const QString& text) {
    waitLog.append(u"text "_s % text);
    wait.setText(text);
}

void ScriptedDialogs::EndWait() {
    waitLog.append(u"end"_s);
    wait.end();
}

} // namespace app::testing
