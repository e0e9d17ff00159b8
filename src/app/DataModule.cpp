#include "DataModule.h"

#include "db/Migration.h"

namespace app {

DataModule::DataModule() = default;

DataModule::~DataModule() {
    try {
        disconnect();
    } catch (...) {
        // The process is ending; the server drops the attachment on its own.
    }
}

bool DataModule::connected() const {
    return m_database.connected();
}

void DataModule::connect(const QString& name, const db::ConnectParams& params) {
    m_database.connect(name, params);
    try {
        db::upgradeSchema(m_database);
    } catch (const db::DbError&) {
        // An account that may not change the schema works on the version
        // there is; what the upgrade adds only makes things faster or more.
    }
    m_alternate = std::make_unique<db::Transaction>(m_database, db::TxMode::ConcurrencyNoWait);
}

void DataModule::disconnect() {
    if (auto tx = std::move(m_alternate)) {
        try {
            tx->rollback();
        } catch (const db::DbError&) {
            // Detaching ends it on the server all the same.
        }
    } // the transaction must not outlive its attachment
    if (m_database.connected()) m_database.disconnect();
}

} // namespace app
