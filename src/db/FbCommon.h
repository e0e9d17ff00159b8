#pragma once
// Private to src/db: the Firebird client interface and the shared handles.

#include "Database.h"

#include <firebird/Interface.h>

#include <memory>
#include <utility>

namespace db::fb {

using namespace Firebird;

IMaster* master();
IUtil* util();

// Turns the client's exception into a DbError at once; nothing above this
// folder ever sees an FbException.
[[noreturn]] void raise(const FbException& e);
[[noreturn]] void raise(IStatus* status);
// Raises the client's own "connection lost" error, for objects that outlived
// their attachment.
[[noreturn]] void raiseLostConnection();

// Runs f with a throwing status wrapper and converts any client failure.
template <typename F> auto call(F&& f) {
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

// Owns one interface pointer. An interface ends in one of two ways: a
// finishing call (commit, rollback, free, close, detach) releases it itself
// when it succeeds, so the handle forgets it; anything else (a failed finish,
// an abandoned object, the destructor) releases it.
template <typename T> class Handle {
public:
    Handle() noexcept = default;
    explicit Handle(T* p) noexcept : m_p(p) {}
    Handle(Handle&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) reset(std::exchange(o.m_p, nullptr));
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    void reset(T* p = nullptr) noexcept {
        if (m_p) {
            // Builders of parameter blocks are disposable, not counted.
            if constexpr (requires(T * t) { t->release(); })
                m_p->release();
            else
                m_p->dispose();
        }
        m_p = p;
    }

    // end(status, pointer) is a finishing call. When it fails the handle
    // still holds the interface, so the caller may try another ending.
    template <typename End> void tryFinish(End&& end) {
        if (!m_p) return;
        call([&](ThrowStatusWrapper* st) { end(st, m_p); });
        m_p = nullptr;
    }

    // As tryFinish, but a failure releases the interface before it is reported.
    template <typename End> void finish(End&& end) {
        try {
            tryFinish(end);
        } catch (...) {
            reset();
            throw;
        }
    }

    // For destructors and clean-up paths: the interface is gone afterwards
    // whatever the server says.
    template <typename End> void finishQuietly(End&& end) noexcept {
        try {
            tryFinish(end);
        } catch (...) {
            reset();
        }
    }

private:
    T* m_p = nullptr;
};

// A second owner of an interface that someone else holds too.
template <typename T> Handle<T> share(T* p) noexcept {
    if (p) p->addRef();
    return Handle<T>(p);
}

constexpr unsigned kCharsetWin1251 = 52;

// The attachment of a Database, shared with its transactions so that one
// outliving the Database object still sees that its attachment is gone.
struct Connection {
    Handle<IAttachment> att;
};

} // namespace db::fb

namespace db {

struct Database::Impl {
    std::shared_ptr<fb::Connection> connection = std::make_shared<fb::Connection>();
    fb::Handle<Firebird::IAttachment>& att = connection->att;
    QString name;
    ConnectParams params; // of the attachment, for a second one
    unsigned textCharset = fb::kCharsetWin1251;
};

struct Transaction::Impl {
    Database* db = nullptr;
    std::shared_ptr<const fb::Connection> connection;
    TxMode mode = TxMode::ConcurrencyNoWait;
    // The attachment tra was started on. Held as long as tra: the client
    // frees the objects of an attachment with it, and a transaction or cursor
    // used after that crashes instead of failing.
    fb::Handle<Firebird::IAttachment> att;
    fb::Handle<Firebird::ITransaction> tra;

    // The database moved on (disconnected after a loss, connected anew, or
    // destroyed) while this transaction still holds a handle of the old attachment.
    bool orphaned() const { return tra && att.get() != connection->att.get(); }
    // The live transaction handle, null when not active. An orphan is
    // forgotten and reported as a lost connection: keeping it would only make
    // every later call fail the same way.
    Firebird::ITransaction* live() {
        if (orphaned()) {
            forget();
            fb::raiseLostConnection();
        }
        return tra.get();
    }
    void forget() noexcept {
        tra.reset();
        att.reset();
    }
};

} // namespace db
