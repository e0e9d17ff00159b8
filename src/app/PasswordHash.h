#pragma once
// Stored form of the program's own user passwords (Argon2id through
// libsodium). The login upper-cases login and password before they get here.

#include <QString>

namespace app {

// A self-describing ASCII text ("$argon2id$..."), different on every call
// because of its random salt. Empty only when hashing failed (out of memory);
// an empty stored text never verifies.
QString hashPassword(const QString& password);

bool verifyPassword(const QString& password, const QString& stored);

// A stored form of the same cost as hashPassword's that no password matches.
// A login checks it when there is no real one (an unknown name, a user
// without a password), so that a refusal takes as long as a wrong password.
const QString& refusalHash();

} // namespace app
