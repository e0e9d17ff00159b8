#include "CharacterFilter.h"

namespace users {

CharacterFilter::CharacterFilter(Accepts accepts, bool capitals, QObject* parent)
    : QValidator(parent), m_accepts(accepts), m_capitals(capitals) {}

QValidator::State CharacterFilter::validate(QString& input, int&) const {
    for (const QChar c : std::as_const(input))
        if (!m_accepts(c)) return Invalid;
    // Same length either way: the cursor stays where it was.
    if (m_capitals) input = input.toUpper();
    return Acceptable;
}

} // namespace users
