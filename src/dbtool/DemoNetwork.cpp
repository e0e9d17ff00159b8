/*
 * Generates demo rows for network hubs and media converters: for each kind, housing rows with a
 * random capacity and closet, then the modules inside each housing, then standalone modules with
 * housing key 0. Static Equipment values describe each kind's tables, key sequences, name
 * prefixes, model lists and housing sizes. Network writes one of them per write call, drawing
 * every choice from the shared Random and sending rows to the RowSink, which also hands out keys.
 * generateNetwork sizes the counts from the PC count and writes hubs, then converters; the order
 * of the draws fixes what a seed produces.
 */
#include "DemoNetwork.h"

#include "DemoInventory.h"
#include "Random.h"

#include <algorithm>
#include <map>

namespace dbtool {

using namespace Qt::StringLiterals;

namespace {

// One model a kind offers: the name goes to MODEL, ports to NPORT, and the speed text is looked up
// among the network speeds for IDSPEED.
struct ModuleModel {
    QString model;
    int ports = 0;
    QString speed; // SPNETSPEED.SPEED
};

// One kind of network module with its housings.
struct Equipment {
    TableShape modules;
    TableShape housings;
    QString moduleSequence;
    QString housingSequence;
    QString modulePrefix;
    QString housingPrefix;
    std::vector<ModuleModel> housed;     // rack units that go into a housing
    std::vector<ModuleModel> standalone; // desktop boxes
    // Each housing's capacity is drawn from these and written to NMODUL; a housing that is not the
    // full one gets between 1 and places - 1 modules, so a size of 1 would still get one module
    // and be full too.
    std::vector<int> places;             // sizes of the housings
};

// Column order of every module row; Network::module builds its value list in this order.
const QStringList kModuleColumns{u"ID"_s, u"IDBG"_s, u"MODEL"_s, u"IDSTATUS"_s, u"NPORT"_s, u"IDSPEED"_s, u"IDBOX"_s};
// Housing rows are written as ID, name, capacity and closet note, in this order.
const QStringList kHousingColumns{u"ID"_s, u"IDBGBOX"_s, u"NMODUL"_s, u"PRIMECH"_s};

const Equipment kHubs{
    .modules = {u"SPSWITCH"_s, kModuleColumns},
    .housings = {u"SPSWITCHBOX"_s, kHousingColumns},
    .moduleSequence = u"SEQ_SPSWITCH"_s,
    .housingSequence = u"SEQ_SPSWITCHBOX"_s,
    .modulePrefix = u"КН-"_s,
    .housingPrefix = u"ШК-"_s,
    .housed = {{u"3Com SuperStack 3 Switch 3300 (3C16980)"_s, 24, u"10/100"_s},
               {u"Allied Telesyn AT-8024"_s, 24, u"10/100"_s},
               {u"Cisco Catalyst 2950-24"_s, 24, u"10/100"_s},
               {u"HP ProCurve Switch 2524 (J4813A)"_s, 24, u"10/100"_s},
               {u"D-Link DES-3226S"_s, 24, u"10/100"_s},
               {u"Cisco Catalyst 2960G-24TC-L"_s, 24, u"10/100/1000"_s}},
    .standalone = {{u"D-Link DES-1016D"_s, 16, u"10/100"_s},
                   {u"D-Link DES-1008D"_s, 8, u"10/100"_s},
                   {u"TP-Link TL-SF1016D"_s, 16, u"10/100"_s},
                   {u"Compex PS2216"_s, 16, u"10"_s},
                   {u"TP-Link TL-SG1008D"_s, 8, u"10/100/1000"_s},
                   {u"Zyxel GS-108B"_s, 8, u"10/100/1000"_s}},
    .places = {4, 6, 8},
};

// The converters and their chassis share one sequence.
const Equipment kConverters{
    .modules = {u"SPNMCONVERTOR"_s, kModuleColumns},
    .housings = {u"SPNMCONVERTORBOX"_s, kHousingColumns},
    .moduleSequence = u"SEQ_SPNMCONVERTORBOX"_s,
    .housingSequence = u"SEQ_SPNMCONVERTORBOX"_s,
    .modulePrefix = u"МКВ-"_s,
    .housingPrefix = u"ШМ-"_s,
    .housed = {{u"D-Link DMC-300SC"_s, 2, u"10/100"_s},
               {u"D-Link DMC-810SC"_s, 2, u"1000"_s},
               {u"TP-Link MC110CS"_s, 2, u"100"_s},
               {u"Allied Telesis AT-MC101XL"_s, 2, u"100"_s}},
    .standalone = {{u"TP-Link MC100CM"_s, 2, u"100"_s},
                   {u"D-Link DMC-F20SC"_s, 2, u"100"_s},
                   {u"TP-Link MC200CM"_s, 2, u"1000"_s}},
    .places = {8, 14, 16},
};

// Where the housings stand; PRIMECH holds 55 characters.
const std::vector<QString> kClosets = {
    u"К-1, серверная 105"_s,   u"К-1, 2 этаж, у лестницы"_s, u"К-2, 1 этаж, участок сборки"_s,
    u"К-2, 3 этаж, техбюро"_s, u"К-3, пост мастера"_s,       u"СКЛ, кабинет кладовщика"_s,
};

// Writes one kind of equipment at a time through the sink and counts every row it inserts; the
// module serials, kept per module table, continue across the housed and standalone modules of that
// kind.
class Network {
public:
    Network(const InventoryInput& input, Random& random, RowSink& sink) : m_in(input), m_random(random), m_sink(sink) {}

    // housings of the kind, the first of them full when full is set, and
    // standalone modules beside them; the modules housed.
    int write(const Equipment& e, int housings, int standalone, bool full) {
        int housed = 0;
        for (int i = 0; i < housings; ++i) {
            // Draws happen in a fixed order per housing (size, key, closet, module count, then
            // each module's model and state), so reordering them changes the data a given seed
            // produces.
            const int places = m_random.pick(e.places);
            const int key = m_sink.nextKey(e.housingSequence);
            const QString note = m_random.pick(kClosets);
            // The housing row goes before its modules, which carry its key in IDBOX; names restart
            // at 000001 on each call, so the third housing gets the prefix followed by 000003.
            insert(e.housings, {key, QString(e.housingPrefix + number(i + 1)), places, note});
            // The others keep a free place or more for the next module.
            const int modules = full && i == 0 ? places : m_random.between(1, places - 1);
            for (int j = 0; j < modules; ++j) module(e, m_random.pick(e.housed), key, housedState());
            housed += modules;
        }
        // Standalone modules get housing key 0, and their state is drawn with a spread of its own.
        for (int i = 0; i < standalone; ++i) module(e, m_random.pick(e.standalone), 0, standaloneState());
        return housed;
    }

    qint64 rows() const { return m_rows; }

private:
    // Zero-pads to six digits, so 17 gives 000017; a number with more digits is kept whole because
    // rightJustified does not truncate by default.
    static QString number(int n) { return QString::number(n).rightJustified(6, u'0'); }

    // Every row goes through here, so m_rows counts housings and modules alike.
    void insert(const TableShape& table, const QVariantList& values) {
        m_sink.insert(table, values);
        ++m_rows;
    }

    void module(const Equipment& e, const ModuleModel& m, int housing, const QVariant& state) {
        const int key = m_sink.nextKey(e.moduleSequence);
        const QVariant speed = m_in.refs.pick(Ref::NetSpeed, m_random, m.speed);
        // The serial is pre-incremented, so the first module of a table gets 000001.
        insert(e.modules, {key, QString(e.modulePrefix + number(++m_serial[e.modules.table])), m.model, state, m.ports,
                           speed, housing});
    }

    // Looks the state up by name; a name that is absent falls back to the first state's key, and
    // an empty list gives a null value.
    QVariant state(QStringView name) const {
        for (const KeyName& s : m_in.states)
            if (s.name == name) return s.key;
        return m_in.states.empty() ? QVariant() : QVariant(m_in.states.front().key);
    }
    // 95 of 100 housed modules get the first name, and the rest get the second.
    QVariant housedState() { return state(m_random.chance(95) ? u"Исправен" : u"Неисправен"); }
    // Standing alone: most work under a desk, the rest wait in stock or repair.
    QVariant standaloneState() {
        // r runs from 0 to 99: below 60 gives the first name (60%), 60 to 79 the second (20%), 80
        // to 89 the third (10%), and 90 to 99 the last (10%).
        const int r = m_random.below(100);
        return state(r < 60 ? u"Исправен" : r < 80 ? u"На складе" : r < 90 ? u"В ремонте" : u"Неисправен");
    }

    const InventoryInput& m_in;
    Random& m_random;
    RowSink& m_sink;
    // Last serial handed out, per module table name.
    std::map<QString, int> m_serial;
    qint64 m_rows = 0;
};

} // namespace

// Example: 800 PCs give 10 hub housings, 80 standalone hubs, 2 converter housings and 20
// standalone converters; 100 PCs give 2, 10, 1 and 2, where 2 and 1 are the floors.
NetworkCounts generateNetwork(const InventoryInput& input, int pcs, Random& random, RowSink& sink) {
    NetworkCounts n;
    // Roughly one hub for eight PCs and one converter for twenty.
    n.hubHousings = std::max(2, pcs / 80);
    n.standaloneHubs = std::max(3, pcs / 10);
    n.converterHousings = std::max(1, pcs / 300);
    n.standaloneConverters = std::max(2, pcs / 40);
    Network network(input, random, sink);
    // Only this call passes full, and the other housings always keep a free place because every
    // listed size is at least 2, so exactly one housing is full.
    n.housedHubs = network.write(kHubs, n.hubHousings, n.standaloneHubs, true);
    n.housedConverters = network.write(kConverters, n.converterHousings, n.standaloneConverters, false);
    // The count covers both kinds, since one Network wrote them all.
    n.rows = network.rows();
    return n;
}

} // namespace dbtool
