#pragma once
// Rows of a result kept packed in large blocks: a grid over a hundred
// thousand rows holds a few hundred bytes a row instead of a QVariant per
// cell. Values come back exactly as the statement gave them.

#include "Database.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace db {

class RowStore {
public:
    void clear();
    int size() const { return int(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }
    void append(const Row& row);

    Row row(int i, const std::shared_ptr<const Columns>& columns) const;
    QVariant value(int i, int column) const;
    // Bytes held, for the benchmarks.
    std::size_t bytes() const;

private:
    const unsigned char* start(int i) const;

    std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
    std::vector<std::size_t> m_blockSizes;
    std::size_t m_used = 0;            // in the last block
    std::vector<std::uint64_t> m_rows; // block << 32 | offset
};

} // namespace db
