#pragma once
// The program's one attachment and its shared transaction trAlternate, which
// the login, the password change, the archive clean-up and a few windows use.

#include "Startup.h"
#include "db/Database.h"

#include <memory>

namespace app {

class DataModule final : public Connector {
public:
    DataModule();
    ~DataModule() override;
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    db::Database& database() { return m_database; }
    // Concurrency, no wait; exists while connected.
    db::Transaction* alternate() const { return m_alternate.get(); }

    bool connected() const override;
    void connect(const QString& name, const db::ConnectParams& params) override;
    // Rolls back trAlternate (it is never committed implicitly) and detaches.
    void disconnect() override;

private:
    db::Database m_database;
    std::unique_ptr<db::Transaction> m_alternate;
};

} // namespace app
