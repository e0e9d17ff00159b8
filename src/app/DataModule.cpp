#include "DataModule.h"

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
