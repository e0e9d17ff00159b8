#pragma once
// Private to src/db: the Firebird client interface and the shared handles.

#include "Database.h"

#include <firebird/Interface.h>

namespace db::fb {

using namespace Firebird;

IMaster* master();
IUtil* util();

// Turns the client's exception into a DbError at once; nothing above this
// folder ever sees an FbException.
[[noreturn]] void raise(const FbException& e);
[[noreturn]] void raise(IStatus* status);

// Runs f with a throwing status wrapper and converts any client failure.
template <typename F>
auto call(F&& f) {
    ThrowStatusWrapper status(master()->getStatus());
    struct Dispose {
        ThrowStatusWrapper& s;
        ~Dispose() { s.dispose(); }
    } dispose{status};
    try {
        return f(&status);
    } catch (const FbException& e) {
        raise(e);
    }
}

// Releases an interface pointer unless it was already finished (commit,
// rollback, free, close and detach release it themselves on success).
template <typename T>
void release(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

constexpr unsigned kCharsetWin1251 = 52;

} // namespace db::fb

namespace db {

struct Database::Impl {
    Firebird::IAttachment* att = nullptr;
    QString name;
    unsigned textCharset = fb::kCharsetWin1251;
};

struct Transaction::Impl {
    Database* db = nullptr;
    TxMode mode = TxMode::ConcurrencyNoWait;
    Firebird::ITransaction* tra = nullptr;
};

} // namespace db
