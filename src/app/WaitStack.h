#pragma once
// The message stack of the wait window, apart from any drawing so that the
// fake dialogs of the tests behave like the real window.

#include <QString>
#include <QStringList>

namespace app {

class WaitStack {
public:
    // Pushes the message being shown (if any) and shows text.
    void begin(const QString& text);
    void setText(const QString& text) { m_text = text; }
    // Brings back the message pushed last; hides when nothing is left to show.
    void end();
    // Esc: hides without touching the stack.
    void hide() { m_visible = false; }

    const QString& text() const { return m_text; }
    bool visible() const { return m_visible; }
    const QStringList& pushed() const { return m_pushed; }

private:
    QString m_text;
    QStringList m_pushed;
    bool m_visible = false;
};

} // namespace app
