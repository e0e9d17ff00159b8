#pragma once
// Demo data for a new database: a small, realistic inventory by default, or
// a large one for benchmarks, with a few users of every rights level.

#include "DemoNetwork.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace db {
class Database;
}

namespace dbtool {

struct DemoOptions {
    int pcs = 30;       // PCs in use at the end
    int processors = 0; // at least this many processors in all; the rest are in stock
    std::uint32_t seed = 20230201;
    // For an administrator who has no password yet; empty: one is generated.
    QString adminPassword;
    std::function<void(qint64 done, qint64 total)> progress; // rows written so far
};

struct DemoLogin {
    QString name;
    int rights = 0;
    QString password;      // in clear, to be shown once
    bool generated = true; // false: taken from the options
};

struct DemoSummary {
    int pcs = 0;
    int components = 0;
    qint64 archiveRows = 0;
    NetworkCounts network;
    std::vector<DemoLogin> logins; // the passwords this run has set
};

// Writes everything in one transaction. Throws Failure when the database
// already holds an inventory, db::DbError when the database fails.
DemoSummary fillDemo(db::Database& database, const DemoOptions& options);

} // namespace dbtool
