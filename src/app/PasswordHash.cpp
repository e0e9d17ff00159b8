/*
 * Wraps libsodium's crypto_pwhash string functions with the interactive cost limits. The library
 * is initialised once, on first use; when that fails, hashing returns empty and verifying returns
 * false. refusalHash hashes a random secret once and hands out the same text for the rest of the
 * run.
 */
#include "PasswordHash.h"

#include <QByteArray>

#include <sodium.h>

namespace app {

namespace {

bool sodiumReady() {
    // A negative result from sodium_init means the library cannot be used, and every function here
    // then gives up.
    static const bool ready = sodium_init() >= 0; // thread-safe once
    return ready;
}

} // namespace

QString hashPassword(const QString& password) {
    if (!sodiumReady()) return {};
    const QByteArray plain = password.toUtf8();
    // The buffer size covers the whole self-describing text and its terminating NUL.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), static_cast<unsigned long long>(plain.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& password, const QString& stored) {
    if (!sodiumReady()) return false;
    const QByteArray hash = stored.toLatin1();
    // The library reads a NUL-terminated text that fits its buffer.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES || hash.contains('\0')) return false;
    const QByteArray plain = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), plain.constData(),
                                    static_cast<unsigned long long>(plain.size())) == 0;
}

const QString& refusalHash() {
    static const QString hash = [] {
        if (!sodiumReady()) return QString();
        // 32 random bytes become 44 Base64 characters before the control character is added; the
        // hash costs one full hashing on first call and stays empty if the library failed.
        QByteArray secret(32, Qt::Uninitialized);
        randombytes_buf(secret.data(), size_t(secret.size()));
        // A control character: not even a text typed into a login window matches.
        return hashPassword(QString::fromLatin1(secret.toBase64()) + QChar(u'\x1f'));
    }();
    return hash;
}

} // namespace app
