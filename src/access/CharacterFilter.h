#pragma once
// A line edit's filter: characters the field does not take are dropped,
// typed or pasted alike, and a field in capitals turns letters upper case
// as they are typed.

#include <QValidator>

namespace users {

class CharacterFilter final : public QValidator {
    Q_OBJECT
public:
    using Accepts = bool (*)(QChar);
    CharacterFilter(Accepts accepts, bool capitals, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    Accepts m_accepts;
    bool m_capitals;
};

} // namespace users
