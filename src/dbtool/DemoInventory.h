#pragma once
// The demo inventory as a stream of rows: departments, PCs and their parts,
// the change archive from the first catalogue entry to the later changes,
// and finally the current rows. It runs twice over the same seed: once to
// count the keys every sequence must give, once to write.

#include "DemoKinds.h"
#include "DemoNetwork.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <map>
#include <vector>

namespace dbtool {

struct TableShape {
    QString table;
    QStringList columns;
};

class RowSink {
public:
    virtual ~RowSink() = default;
    // The next key of a sequence, as the program's identifier procedures hand them out.
    virtual int nextKey(const QString& sequence) = 0;
    virtual void insert(const TableShape& table, const QVariantList& values) = 0;
};

struct KeyName {
    int key = 0;
    QString name;
};

// What the inventory is built from: the installation's own reference rows.
struct InventoryInput {
    References refs;
    std::vector<KeyName> states;   // STATUS
    std::vector<KeyName> pcTypes;  // SPPCTYPE
    std::vector<KeyName> elements; // SPELEMENT
    QString catalogueUser;         // who entered the inventory
    QStringList staff;             // who made the later changes
};

struct InventorySize {
    int pcs = 30;       // PCs in use at the end
    int processors = 0; // at least this many processors in all
    std::uint32_t seed = 20230201;
};

struct InventoryCounts {
    int pcs = 0;                  // in use at the end
    int components = 0;           // in the catalogue at the end
    qint64 archiveRows = 0;       // ARHIVKPK
    qint64 headers = 0;           // ARHIVPK1
    qint64 rows = 0;              // every insert
    std::map<int, int> installed; // per kind
    std::map<int, int> free;      // per kind
    NetworkCounts network;
};

InventoryCounts generateInventory(const InventoryInput& input, const InventorySize& size, RowSink& sink);

} // namespace dbtool
