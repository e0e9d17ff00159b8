/*
 * Defines the component kinds of the demo inventory, together with the reference lookups and text
 * helpers their rows rely on. References::load fills each reference list from its own table,
 * ordered by key, and pick and name then translate between the names the model lists use and this
 * installation's keys. buildKinds assembles one ComponentKind per kind number, each with a table,
 * a key sequence, value columns and a sample function. That function uses fitting to draw a model
 * whose need the caller's Fits accepts, then turns the model's named references into keys.
 * composeSnapshot and composeCatalogue render a sample back to text, either through the kind's own
 * format over TextParts or through the catalogue's model description. The kinds table is built
 * once and indexed by number minus one, so componentKind depends on buildKinds pushing numbers 1
 * to 26 in order.
 */
#include "DemoKinds.h"

#include "catalogue/Archive.h"

#include "DemoModels.h"
#include "Random.h"

#include "db/Database.h"

#include <QStringBuilder>

#include <cmath>
#include <cstdlib>

namespace dbtool {

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------- references

namespace {

// Pairs a reference list with the query that loads it; every query must select the key first and
// the shown name second, because load reads column 0 as the int key and column 1 as the name.
struct RefTable {
    Ref ref;
    QString sql;
};

// The table is built on the first call and shared afterwards. Each query orders by key, so a
// list's order is fixed for a given database, and a seeded Random drawing from it lands on the
// same entry on every run.
const std::vector<RefTable>& refTables() {
    static const std::vector<RefTable> tables = {
        {Ref::Socket, u"select IDSOC, SOCKET from SPCPUSOCKET order by IDSOC"_s},
        {Ref::Chip, u"select IDMBCHIP, MBCHIP from SPMBCHIP order by IDMBCHIP"_s},
        {Ref::Power, u"select IDPWR, MBPOWER from SPMBPOWER order by IDPWR"_s},
        {Ref::MemoryType, u"select IDMEMTYPE, MEMTYPE from SPTYPEMEM order by IDMEMTYPE"_s},
        {Ref::MemoryFrequency, u"select IDMEMFRC, MEMFRC from SPFRCMEM order by IDMEMFRC"_s},
        {Ref::Slot, u"select IDSLOT, SLOT from SPSLOT order by IDSLOT"_s},
        {Ref::Interface, u"select IDINTERF, INTERF from SPINTERFHDD order by IDINTERF"_s},
        {Ref::NetSpeed, u"select IDSPEED, SPEED from SPNETSPEED order by IDSPEED"_s},
        // CONNECT is a reserved word.
        {Ref::Connector, u"select IDCONNECT, \"CONNECT\" from SPNETCONN order by IDCONNECT"_s},
        {Ref::CdType, u"select IDTYPES, TYPES from SPCDTYPE order by IDTYPES"_s},
        {Ref::Port, u"select IDPORTS, PORTS from SPPORT order by IDPORTS"_s},
        {Ref::Placement, u"select IDTYPEMODEM, TYPEMODEM from SPTYPEMODEM order by IDTYPEMODEM"_s},
        {Ref::PrinterType, u"select IDTYPEPR, TYPEPR from SPTYPEPRINTER order by IDTYPEPR"_s},
        {Ref::ScannerType, u"select IDTYPESC, TYPESC from SPTYPESCANER order by IDTYPESC"_s},
    };
    return tables;
}

} // namespace

// Runs every query in refTables order inside the caller's transaction and hands each whole list to
// set, keyed by its Ref, so a second load gives each Ref the new rows.
void References::load(db::Transaction& tx) {
    for (const RefTable& t : refTables()) {
        db::Query q(tx, t.sql);
        q.exec();
        std::vector<Entry> rows;
        while (q.next()) rows.push_back({q.row().value(0).toInt(), q.row().value(1).toString()});
        set(t.ref, std::move(rows));
    }
}

// Returns a key as a QVariant. An exact, case-sensitive name match wins, then a random row, then
// an invalid QVariant when the list is empty.
QVariant References::pick(Ref ref, Random& random, QStringView preferred) const {
    const auto& list = rows(ref);
    // An empty reference list yields an invalid QVariant and draws nothing from random, so the
    // sample carries a null key for that column.
    if (list.empty()) return {};
    // The first row whose name equals preferred is returned without touching random, so a model
    // that names an existing row always gets that row's key.
    if (!preferred.isEmpty())
        for (const Entry& e : list)
            if (e.name == preferred) return e.key;
    // With no preferred name, or a name the installation lacks, any row of the list may be chosen.
    return random.pick(list).key;
}

// Reverse of pick: a linear search for the row with this key. A null key, or a key no row has,
// gives an empty string.
QString References::name(Ref ref, const QVariant& key) const {
    if (key.isNull()) return {};
    const int k = key.toInt();
    for (const Entry& e : rows(ref))
        if (e.key == k) return e.name;
    return {};
}

// ---------------------------------------------------------------- texts

QString decimalText(double value) {
    // Rounds the magnitude to hundredths first; llround rounds halves away from zero, so 2.345
    // becomes 235 hundredths, giving whole 2 and frac 35, written "2,35".
    const qint64 hundredths = std::llround(std::fabs(value) * 100.0);
    const qint64 whole = hundredths / 100;
    const int frac = int(hundredths % 100);
    // The sign is written only when something non-zero survives rounding, so -0.004 gives an empty
    // string rather than a lone minus.
    QString out = value < 0 && hundredths != 0 ? u"-"_s : QString();
    // A zero whole part is left out: 0.5 gives 50 hundredths and is written ",5". A zero value
    // gives an empty string.
    if (whole != 0) out += QString::number(whole);
    // A comma separates the fraction. The tens digit is written even when it is zero, but the
    // units digit only when non-zero, so 1.05 reads "1,05" and 1.50 reads "1,5".
    if (frac != 0) {
        out += u',';
        out += QChar(u'0' + frac / 10);
        if (frac % 10 != 0) out += QChar(u'0' + frac % 10);
    }
    return out;
}

// m_values is indexed by the column's position in the kind's columns list. A null value gives an
// empty string instead of "0".
QString TextParts::integer(int column) const {
    const QVariant& v = m_values[column];
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// Formats through decimalText, so the result uses a comma and drops trailing zeros; null stays
// empty.
QString TextParts::decimal(int column) const {
    const QVariant& v = m_values[column];
    return v.isNull() ? QString() : decimalText(v.toDouble());
}

QString TextParts::text(int column) const {
    return m_values[column].toString();
}

// Takes the Ref from the column at the same index as the value and shows that key's name; a column
// without a reference, or an unknown key, gives an empty string.
QString TextParts::ref(int column) const {
    return m_refs.name(m_columns[std::size_t(column)].ref, m_values[column]);
}

// The catalogue's own description of the kind, so the demo archive reads as
// the edit windows write it.
QString ComponentKind::composeCatalogue(const Sample& s, const References& refs) const {
    // When the catalogue has no kind with this number, the description falls back to the bare
    // model name.
    const catalogue::ComponentKind* kind = catalogue::findKind(number);
    if (!kind) return s.model;
    // Finds a column of this kind by name, ignoring case, and returns -1 when the kind has no such
    // column.
    auto columnIndex = [this](QStringView name) -> int {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (QStringView(columns[i].name).compare(name, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    };
    // composeModelInfo asks this resolver for each name in the kind's modelInfo. The resolver
    // returns the sample's value for that name, or a null QVariant when it has none.
    return catalogue::composeModelInfo(kind->modelInfo, [&](const QString& name) -> QVariant {
        if (name.compare(u"MODEL", Qt::CaseInsensitive) == 0) return s.model;
        // A name that is one of the kind's own columns yields the stored value, such as a key or a
        // number, not a looked-up name.
        if (const int i = columnIndex(name); i >= 0) return s.values.value(i);
        // A reference is named by its shown column: find the key column it stands for.
        for (const catalogue::Field& f : kind->fields) {
            // Only lookup fields whose shown name matches are considered; the first match decides
            // the answer.
            if (f.type != catalogue::FieldType::Lookup || f.lookup.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const int i = columnIndex(f.column);
            // A lookup whose key column this kind does not generate resolves to null.
            if (i < 0) return {};
            const QString shown = refs.name(columns[std::size_t(i)].ref, s.values.value(i));
            // An empty shown name is turned into a null QVariant rather than an empty string.
            return shown.isEmpty() ? QVariant() : QVariant(shown);
        }
        return {};
    });
}

// A kind with its own snapshotText uses that format over TextParts; every other kind reuses the
// catalogue description.
QString ComponentKind::composeSnapshot(const Sample& s, const References& refs) const {
    return snapshotText ? snapshotText(TextParts(s.model, s.values, columns, refs)) : composeCatalogue(s, refs);
}

// ---------------------------------------------------------------- kinds

namespace {

using namespace models;

// A model that fits, chosen at random among those that do.
template <typename T, typename Needs, typename Build>
std::optional<Sample> fitting(Random& r, const std::vector<T>& models, const Fits& fits, Needs needs, Build build) {
    // Keeps pointers into models for those whose need, as extracted by needs, the Fits accepts.
    std::vector<const T*> candidates;
    for (const T& m : models)
        if (fits(needs(m))) candidates.push_back(&m);
    // No fitting model means no sample, and random is left untouched.
    if (candidates.empty()) return std::nullopt;
    // One draw from r.below over the candidate count picks the model. build may then draw again
    // through refs.pick, so for a given seed the draws come in a fixed order.
    return build(*candidates[std::size_t(r.below(int(candidates.size())))]);
}

// Need extractor for kinds whose models carry no need: fits is asked about an empty string.
const auto nothing = [](const auto&) { return QString(); };
// Need taken from the model's own needs field.
const auto ownNeeds = [](const auto& m) { return m.needs; };
// Need taken from the model's reference name, which the build step also uses as the preferred
// reference.
const auto refNeeds = [](const auto& m) { return m.ref; };

// For plain name lists: the sample is the model alone, with no column values.
std::optional<Sample> modelOnly(Random& r, const std::vector<QString>& names, const Fits& fits) {
    return fitting(r, names, fits, nothing, [](const QString& m) { return Sample{m, {}}; });
}

// Like modelOnly, but each model's needs field is checked against fits.
std::optional<Sample> modelNeeding(Random& r, const std::vector<Named>& names, const Fits& fits) {
    return fitting(r, names, fits, ownNeeds, [](const Named& m) { return Sample{m.model, {}}; });
}

// A card in the slot it names.
std::optional<Sample> withSlot(Random& r, const References& refs, const std::vector<Named>& names, const Fits& fits) {
    // The slot name is both the need tested by fits and the preferred row for the IDSLOT key, so
    // the stored slot agrees with the need whenever the installation has that slot.
    return fitting(r, names, fits, refNeeds, [&](const Named& m) {
        return Sample{m.model, {refs.pick(Ref::Slot, r, m.ref)}};
    });
}

// Kinds must be pushed in number order starting at 1, because componentKind indexes by number
// minus one. Within a kind, Sample values follow the order of its columns, and snapshotText reads
// them by that position.
std::vector<ComponentKind> buildKinds() {
    std::vector<ComponentKind> k;
    k.push_back({
        .number = 1,
        .table = u"SPCPU"_s,
        .code = 3,
        .sequence = u"SEQ_CPU"_s,
        .numberPrefix = u"ЦП-"_s,
        .columns = {{u"FRC"_s}, {u"IDSOCKET"_s, Ref::Socket}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // A processor fits by its socket name; its frequency is drawn from the model's own
                // list of values.
                return fitting(
                    r, kCpus, fits, [](const Cpu& m) { return m.socket; },
                    [&](const Cpu& m) {
                        return Sample{m.model, {r.pick(m.mhz), refs.pick(Ref::Socket, r, m.socket)}};
                    });
            },
        .snapshotText = [](const TextParts& p) -> QString {
            // For a model X with 2400 in FRC this gives X, a space, 2400, the unit text, then the
            // socket's shown name in square brackets.
            return p.model % u' ' % p.integer(0) % u" Мгц ["_s % p.ref(1) % u']';
        },
    });
    k.push_back({
        .number = 2,
        .table = u"SPMB"_s,
        .code = 2,
        .sequence = u"SEQ_MB"_s,
        .numberPrefix = u"МП-"_s,
        .columns = {{u"IDCHIP"_s, Ref::Chip}, {u"IDPOWER"_s, Ref::Power}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // A board's need is the server name when it carries more than one processor, and
                // the desktop name otherwise.
                return fitting(
                    r, kBoards, fits, [](const Board& m) { return m.processors > 1 ? serverBoard() : desktopBoard(); },
                    [&](const Board& m) {
                        // The third Sample field lists what the board provides: its socket, memory
                        // and power names first, then its other offers.
                        std::vector<QString> offers = {m.socket, m.memory, m.power};
                        offers.insert(offers.end(), m.offers.begin(), m.offers.end());
                        return Sample{m.model,
                                      {refs.pick(Ref::Chip, r, m.chip), refs.pick(Ref::Power, r, m.power)},
                                      std::move(offers)};
                    });
            },
    });
    // No columns: the sample holds only the model name, tested against fits by its needs.
    k.push_back({
        .number = 3,
        .table = u"SPGDISK"_s,
        .code = 6,
        .sequence = u"SEQ_GDISK"_s,
        .numberPrefix = u"ДВ-"_s,
        .sample = [](Random& r, const References&, const Fits& fits) { return modelNeeding(r, kFloppies, fits); },
    });
    k.push_back({
        .number = 4,
        .table = u"SPVIDEO"_s,
        .code = 13,
        .sequence = u"SEQ_VIDEO"_s,
        .numberPrefix = u"ВК-"_s,
        .columns = {{u"SIZEMEM"_s}, {u"IDTYPEMEM"_s, Ref::MemoryType}, {u"IDSLOT"_s, Ref::Slot}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // A video card fits by its slot name; its memory size goes into SIZEMEM unchanged.
                return fitting(
                    r, kVideos, fits, [](const Video& m) { return m.slot; },
                    [&](const Video& m) {
                        return Sample{m.model,
                                      {m.mb, refs.pick(Ref::MemoryType, r, m.type), refs.pick(Ref::Slot, r, m.slot)}};
                    });
            },
        .snapshotText = [](const TextParts& p) -> QString {
            // Reads SIZEMEM as an integer, then the memory type's name, then the slot's name in
            // brackets, for example X 64Mb, type name, then [slot name].
            return p.model % u' ' % p.integer(0) % u"Mb "_s % p.ref(1) % u" ["_s % p.ref(2) % u']';
        },
    });
    k.push_back({
        .number = 5,
        .table = u"SPMEMORY"_s,
        .code = 4,
        .sequence = u"SEQ_MEMORY"_s,
        .numberPrefix = u"ОП-"_s,
        .columns = {{u"SIZEMEM"_s}, {u"IDTYPEMEM"_s, Ref::MemoryType}, {u"IDFRCMEM"_s, Ref::MemoryFrequency}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // Memory fits by its type name, and that same name is the preferred IDTYPEMEM row.
                return fitting(
                    r, kMemories, fits, [](const Memory& m) { return m.type; },
                    [&](const Memory& m) {
                        return Sample{m.model,
                                      {m.mb, refs.pick(Ref::MemoryType, r, m.type),
                                       refs.pick(Ref::MemoryFrequency, r, m.frequency)}};
                    });
            },
    });
    k.push_back({
        .number = 6,
        .table = u"SPMONITOR"_s,
        .code = 100,
        .sequence = u"SEQ_MONITOR"_s,
        .numberPrefix = u"МН-"_s,
        .columns = {{u"DGNL"_s}},
        .sample =
            [](Random& r, const References&, const Fits& fits) {
                // Monitors carry no need; the diagonal in DGNL is the model's number.
                return fitting(r, kMonitors, fits, nothing, [](const WithNumber& m) {
                    return Sample{m.model, {m.number}};
                });
            },
    });
    k.push_back({
        .number = 7,
        .table = u"SPHDISK"_s,
        .code = 5,
        .sequence = u"SEQ_HDISK"_s,
        .numberPrefix = u"ЖД-"_s,
        .columns = {{u"SIZEH"_s}, {u"IDINTERFHDD"_s, Ref::Interface}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // A hard disk fits by its interface name, and its size goes into SIZEH.
                return fitting(
                    r, kDisks, fits, [](const Disk& m) { return m.interface; },
                    [&](const Disk& m) {
                        return Sample{m.model, {m.gb, refs.pick(Ref::Interface, r, m.interface)}};
                    });
            },
    });
    k.push_back({
        .number = 8,
        .table = u"SPNET"_s,
        .code = 12,
        .sequence = u"SEQ_NET"_s,
        .numberPrefix = u"СК-"_s,
        .columns = {{u"IDSPEED"_s, Ref::NetSpeed}, {u"IDSLOT"_s, Ref::Slot}, {u"IDCONNECT"_s, Ref::Connector}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // A network card fits by its slot name; speed, slot and connector are each looked
                // up by name.
                return fitting(
                    r, kNics, fits, [](const Nic& m) { return m.slot; },
                    [&](const Nic& m) {
                        return Sample{m.model,
                                      {refs.pick(Ref::NetSpeed, r, m.speed), refs.pick(Ref::Slot, r, m.slot),
                                       refs.pick(Ref::Connector, r, m.connector)}};
                    });
            },
        // The unit starts with a Latin M here, and the connector is left out.
        .snapshotText = [](const TextParts& p) -> QString {
            // ref(0) gives the speed row's shown name, not a number, followed by the slot's name
            // in brackets.
            return p.model % u' ' % p.ref(0) % u"Mб/с  ["_s % p.ref(1) % u']';
        },
    });
    // Sound cards, like flash disks and multi-cards, go through withSlot, so their single IDSLOT
    // column comes from the model's named slot.
    k.push_back({
        .number = 9,
        .table = u"SPSOUND"_s,
        .code = 18,
        .sequence = u"SEQ_SOUND"_s,
        .numberPrefix = u"ЗК-"_s,
        .columns = {{u"IDSLOT"_s, Ref::Slot}},
        .sample = [](Random& r, const References& refs,
                     const Fits& fits) { return withSlot(r, refs, kSoundCards, fits); },
    });
    k.push_back({
        .number = 10,
        .table = u"SPCD"_s,
        .code = 15,
        .sequence = u"SEQ_CD"_s,
        .numberPrefix = u"CD-"_s,
        .columns = {{u"SPEED"_s}, {u"IDTYPES"_s, Ref::CdType}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // The drive's own needs decide whether it fits; its number goes into SPEED and its
                // ref names the preferred CD type.
                return fitting(r, kCdDrives, fits, ownNeeds, [&](const WithNumber& m) {
                    return Sample{m.model, {m.number, refs.pick(Ref::CdType, r, m.ref)}};
                });
            },
    });
    k.push_back({
        .number = 11,
        .table = u"SPMOUSE"_s,
        .code = 102,
        .sequence = u"SEQ_MOUSE"_s,
        .numberPrefix = u"МШ-"_s,
        .columns = {{u"BUTTON"_s}, {u"SCROL"_s}, {u"IDPORTS"_s, Ref::Port}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // A mouse's explicit need takes priority; without one, its port name serves as the
                // need.
                return fitting(
                    r, kMice, fits, [](const Mouse& m) { return m.needs.isEmpty() ? m.port : m.needs; },
                    [&](const Mouse& m) {
                        return Sample{m.model, {m.buttons, m.wheels, refs.pick(Ref::Port, r, m.port)}};
                    });
            },
    });
    k.push_back({
        .number = 12,
        .table = u"SPKEYB"_s,
        .code = 101,
        .sequence = u"SEQ_KEYB"_s,
        .numberPrefix = u"КЛ-"_s,
        .columns = {{u"KEYS"_s}, {u"IDPORTS"_s, Ref::Port}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // A keyboard's port name is both its need and the preferred IDPORTS row; KEYS
                // comes from its number.
                return fitting(r, kKeyboards, fits, refNeeds, [&](const WithNumber& m) {
                    return Sample{m.model, {m.number, refs.pick(Ref::Port, r, m.ref)}};
                });
            },
    });
    k.push_back({
        .number = 13,
        .table = u"SPMODEM"_s,
        .code = 16,
        .sequence = u"SEQ_MODEM"_s,
        .numberPrefix = u"МД-"_s,
        .columns = {{u"SPEED"_s}, {u"IDTYPEMODEM"_s, Ref::Placement}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // Modems fit by their own needs; the ref names the preferred placement row, and
                // the number goes into SPEED.
                return fitting(r, kModems, fits, ownNeeds, [&](const WithNumber& m) {
                    return Sample{m.model, {m.number, refs.pick(Ref::Placement, r, m.ref)}};
                });
            },
    });
    k.push_back({
        .number = 14,
        .table = u"SPKORP"_s,
        .code = 1,
        .sequence = u"SEQ_KORP"_s,
        .numberPrefix = u"КП-"_s,
        .columns = {{u"IDPWR"_s, Ref::Power}, {u"VOLTAGE"_s}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // Its power supply's connector is the one the board needs.
                return fitting(r, kCases, fits, refNeeds, [&](const WithNumber& m) {
                    // Values follow the column order: the power key first, then the voltage from
                    // the model's number.
                    return Sample{m.model, {refs.pick(Ref::Power, r, m.ref), m.number}};
                });
            },
    });
    // Backplanes are plain names with an empty need and no columns.
    k.push_back({
        .number = 15,
        .table = u"SPKROSS"_s,
        .code = 35,
        .sequence = u"SEQ_KROSS"_s,
        .numberPrefix = u"КР-"_s,
        .sample = [](Random& r, const References&, const Fits& fits) { return modelOnly(r, kBackplanes, fits); },
    });
    k.push_back({
        .number = 16,
        .table = u"SPFLASH"_s,
        .code = 22,
        .sequence = u"SEQ_FLASH"_s,
        .numberPrefix = u"ФД-"_s,
        .columns = {{u"IDSLOT"_s, Ref::Slot}},
        .sample = [](Random& r, const References& refs,
                     const Fits& fits) { return withSlot(r, refs, kFlashDisks, fits); },
    });
    k.push_back({
        .number = 17,
        .table = u"SPMCONVERTOR"_s,
        .code = 11,
        .sequence = u"SEQ_MCONVERTOR"_s,
        .numberPrefix = u"МК-"_s,
        .columns = {{u"IDSPEED"_s, Ref::NetSpeed}, {u"IDTYPEMODEM"_s, Ref::Placement}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // Two references come from one model: ref names the speed and ref2 names the
                // placement; fitting uses the model's own needs.
                return fitting(r, kConverters, fits, ownNeeds, [&](const WithNumber& m) {
                    return Sample{m.model, {refs.pick(Ref::NetSpeed, r, m.ref), refs.pick(Ref::Placement, r, m.ref2)}};
                });
            },
    });
    k.push_back({
        .number = 18,
        .table = u"SPMCARD"_s,
        .code = 34,
        .sequence = u"SEQ_MCARD"_s,
        .numberPrefix = u"МУ-"_s,
        .columns = {{u"IDSLOT"_s, Ref::Slot}},
        .sample = [](Random& r, const References& refs,
                     const Fits& fits) { return withSlot(r, refs, kMultiCards, fits); },
    });
    k.push_back({
        .number = 19,
        .table = u"SPSCSI"_s,
        .code = 20,
        .sequence = u"SEQ_SCSI"_s,
        .numberPrefix = u"SC-"_s,
        .columns = {{u"SPEED"_s}},
        .sample =
            [](Random& r, const References&, const Fits& fits) {
                return fitting(r, kScsiCards, fits, ownNeeds, [](const WithNumber& m) {
                    // A SCSI card offers SCSI in the sample's third field, besides its speed
                    // number.
                    return Sample{m.model, {m.number}, {u"SCSI"_s}};
                });
            },
    });
    // ZIP drives carry only a model name and are tested by their own needs.
    k.push_back({
        .number = 20,
        .table = u"SPZIP"_s,
        .code = 103,
        .sequence = u"SEQ_ZIP"_s,
        .numberPrefix = u"ZIP-"_s,
        .sample = [](Random& r, const References&, const Fits& fits) { return modelNeeding(r, kZipDrives, fits); },
    });
    k.push_back({
        .number = 21,
        .table = u"SPUPS"_s,
        .code = 104,
        .sequence = u"SEQ_UPS"_s,
        .numberPrefix = u"ИБП-"_s,
        .columns = {{u"EMKOST"_s}},
        .sample =
            [](Random& r, const References&, const Fits& fits) {
                // UPS models carry no need; the number goes into EMKOST.
                return fitting(r, kUpses, fits, nothing, [](const WithNumber& m) {
                    return Sample{m.model, {m.number}};
                });
            },
    });
    k.push_back({
        .number = 22,
        .table = u"SPSPEAKER"_s,
        .code = 105,
        .sequence = u"SEQ_SPEAKER"_s,
        .numberPrefix = u"АК-"_s,
        .columns = {{u"POWER"_s}, {u"TYPES"_s}},
        .sample =
            [](Random& r, const References&, const Fits& fits) {
                // Power and type are stored as given, with no reference lookup.
                return fitting(r, kSpeakers, fits, nothing, [](const Speaker& m) {
                    return Sample{m.model, {m.watts, m.type}};
                });
            },
    });
    // Magneto-optical drives carry only a model name, tested by their own needs.
    k.push_back({
        .number = 23,
        .table = u"SPMGOPTIC"_s,
        .code = 106,
        .sequence = u"SEQ_MGOPTIC"_s,
        .numberPrefix = u"МО-"_s,
        .sample = [](Random& r, const References&, const Fits& fits) { return modelNeeding(r, kMoDrives, fits); },
    });
    k.push_back({
        .number = 24,
        .table = u"SPPRINTER"_s,
        .code = 107,
        .sequence = u"SEQ_PRINTER"_s,
        .numberPrefix = u"ПР-"_s,
        .columns = {{u"IDTYPEPR"_s, Ref::PrinterType}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // Printers carry no need; ref names the preferred printer type row.
                return fitting(r, kPrinters, fits, nothing, [&](const Named& m) {
                    return Sample{m.model, {refs.pick(Ref::PrinterType, r, m.ref)}};
                });
            },
    });
    k.push_back({
        // Scanners draw their keys from the scanner types' sequence.
        .number = 25,
        .table = u"SPSCANER"_s,
        .code = 108,
        .sequence = u"SEQ_TYPESCANER"_s,
        .numberPrefix = u"СН-"_s,
        .columns = {{u"IDTYPESC"_s, Ref::ScannerType}, {u"IDPORTS"_s, Ref::Port}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // The scanner's need is ref2, which is also the preferred port, while ref names
                // its scanner type.
                return fitting(
                    r, kScanners, fits, [](const WithNumber& m) { return m.ref2; },
                    [&](const WithNumber& m) {
                        return Sample{m.model,
                                      {refs.pick(Ref::ScannerType, r, m.ref), refs.pick(Ref::Port, r, m.ref2)}};
                    });
            },
    });
    k.push_back({
        .number = 26,
        .table = u"SPCOMPORT"_s,
        .code = 36,
        .sequence = u"SEQ_COMPORT"_s,
        .numberPrefix = u"СОМ-"_s,
        .columns = {{u"NPORT"_s}, {u"IDSLOT"_s, Ref::Slot}},
        .sample =
            [](Random& r, const References& refs, const Fits& fits) {
                // The card's slot name is its need and its preferred IDSLOT row; NPORT comes from
                // its number.
                return fitting(r, kComPortCards, fits, refNeeds, [&](const WithNumber& m) {
                    return Sample{m.model, {m.number, refs.pick(Ref::Slot, r, m.ref)}};
                });
            },
    });
    return k;
}

} // namespace

// Each call returns the same text, so a board's need always compares equal to whatever is matched
// against it.
QString serverBoard() {
    return u"server"_s;
}
QString desktopBoard() {
    return u"desktop"_s;
}

// Built on the first call (a function-local static) and shared after that.
const std::vector<ComponentKind>& componentKinds() {
    static const std::vector<ComponentKind> kinds = buildKinds();
    return kinds;
}

// Valid numbers are 1 to 26; number 1 maps to index 0.
const ComponentKind& componentKind(int number) {
    return componentKinds()[std::size_t(number - 1)];
}

// Lists each of the 26 kind numbers exactly once, but not in number order: 15 follows 2, 5
// precedes 4, and 14 comes after 22.
const std::vector<int>& snapshotOrder() {
    static const std::vector<int> order = {1,  2,  15, 3,  5,  4,  7,  6,  8,  9,  10, 11, 12,
                                           13, 16, 17, 18, 19, 20, 21, 22, 14, 23, 24, 25, 26};
    return order;
}

} // namespace dbtool
