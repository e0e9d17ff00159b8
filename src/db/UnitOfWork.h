#pragma once
// One change that is written whole or not at all: the transaction commits
// only when commit() is reached; leaving the scope any other way (an
// exception, an early return) rolls it back.

#include "Database.h"

namespace db {

class UnitOfWork {
public:
    explicit UnitOfWork(Transaction& tx) : m_tx(tx) { m_tx.start(); }
    ~UnitOfWork() {
        if (!m_committed) m_tx.rollbackQuietly();
    }
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    void commit() {
        m_tx.commit();
        m_committed = true;
    }
    Transaction& transaction() const { return m_tx; }

private:
    Transaction& m_tx;
    bool m_committed = false;
};

} // namespace db
