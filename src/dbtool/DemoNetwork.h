#pragma once
// The demo's network equipment: hubs and external media converters, some as
// modules of housings in the wiring closets, the rest standing alone or in
// stock. Exactly one housing is full, so the capacity check can be tried.

#include <QtGlobal>

namespace dbtool {

class Random;
class RowSink;
struct InventoryInput;

struct NetworkCounts {
    int hubHousings = 0;
    int converterHousings = 0;
    int housedHubs = 0;
    int standaloneHubs = 0;
    int housedConverters = 0;
    int standaloneConverters = 0;
    qint64 rows = 0;
};

// Writes the housings and then their modules and the standing ones; the
// amount grows with the number of PCs, but never below a few of each.
NetworkCounts generateNetwork(const InventoryInput& input, int pcs, Random& random, RowSink& sink);

} // namespace dbtool
