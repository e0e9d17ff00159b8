/*
 * begin pushes any shown text before showing the new one; end pops the last pushed text and hides
 * once none remains.
 */
#include "WaitStack.h"

namespace app {

void WaitStack::begin(const QString& text) {
    if (!m_text.isEmpty()) m_pushed.append(m_text);
    m_visible = true;
    m_text = text;
}

void WaitStack::end() {
    m_text = m_pushed.isEmpty() ? QString() : m_pushed.takeLast();
    if (m_text.isEmpty()) m_visible = false;
}

} // namespace app
