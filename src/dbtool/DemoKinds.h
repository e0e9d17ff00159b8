#pragma once
// The 26 component kinds as the demo generator needs them: the table, the
// archive's element code, the key sequence, the further columns, sample
// models, and the MODELINFO text the composition archive writes into a PC's
// snapshot where it differs from the catalogue's own (actions 1-3).

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Transaction;
}

namespace dbtool {

class Random;

// Reference tables that component columns point to.
enum class Ref {
    None,
    Socket,
    Chip,
    Power,
    MemoryType,
    MemoryFrequency,
    Slot,
    Interface,
    NetSpeed,
    Connector,
    CdType,
    Port,
    Placement,
    PrinterType,
    ScannerType,
    Count
};

// The rows of the reference tables, as installed (read from the database, so
// the demo follows whatever the installation data hold).
class References {
public:
    struct Entry {
        int key = 0;
        QString name;
    };

    void load(db::Transaction& tx);
    void set(Ref ref, std::vector<Entry> rows) { m_rows[std::size_t(ref)] = std::move(rows); }
    const std::vector<Entry>& rows(Ref ref) const { return m_rows[std::size_t(ref)]; }

    // The key of the row with that name, else of a random row; null when the
    // table is empty (an unset reference is NULL, never 0).
    QVariant pick(Ref ref, Random& random, QStringView preferred = {}) const;
    QString name(Ref ref, const QVariant& key) const;

private:
    std::array<std::vector<Entry>, std::size_t(Ref::Count)> m_rows;
};

struct ComponentColumn {
    QString name;
    Ref ref = Ref::None;
};

// One component's model and further column values, in column order.
struct Sample {
    QString model;
    QVariantList values;
    // What it gives the other parts of its PC: a board its socket, memory
    // type, power connector, slots, drive interfaces and ports; a SCSI card SCSI.
    std::vector<QString> offers = {};
};

// Whether a part needing this (a socket, slot, interface, port...) fits the
// PC it goes into. An empty need fits anywhere.
using Fits = std::function<bool(const QString& need)>;
// What a board needs: to be one for a server (two processors) or not.
QString serverBoard();
QString desktopBoard();

// Pieces of a MODELINFO text, taken from one component.
class TextParts {
public:
    TextParts(const QString& model, const QVariantList& values, const std::vector<ComponentColumn>& columns,
              const References& refs)
        : model(model), m_values(values), m_columns(columns), m_refs(refs) {}

    const QString& model;
    QString integer(int column) const; // decimal digits, no grouping
    QString decimal(int column) const; // "#.##" with a comma
    QString text(int column) const;
    QString ref(int column) const; // name of the referenced row

private:
    const QVariantList& m_values;
    const std::vector<ComponentColumn>& m_columns;
    const References& m_refs;
};

using TextFn = std::function<QString(const TextParts&)>;

struct ComponentKind {
    int number = 0; // ComponentKind 1..26
    QString table = {};
    int code = 0; // element code of the change archive
    QString sequence = {};
    QString numberPrefix = {}; // inventory numbers read like "ЦП-000123"
    std::vector<ComponentColumn> columns = {};
    // A model that fits; none when no model of the kind does.
    std::function<std::optional<Sample>(Random&, const References&, const Fits&)> sample = {};
    TextFn snapshotText = {}; // written by the composition archive; empty: as the catalogue writes it

    QString composeCatalogue(const Sample& s, const References& refs) const;
    QString composeSnapshot(const Sample& s, const References& refs) const;
    bool isPeripheral() const { return code >= 100; }
};

const std::vector<ComponentKind>& componentKinds(); // kind n at index n - 1
const ComponentKind& componentKind(int number);

// Kinds in the order the composition archive writes a snapshot (memory before
// video, hard disk before monitor).
const std::vector<int>& snapshotOrder();

// A number with at most two decimals, trailing zeros and a trailing separator
// dropped, no leading zero, decimal comma: 40 -> "40", 40.5 -> "40,5",
// 0.5 -> ",5", 0 -> "".
QString decimalText(double value);

} // namespace dbtool
