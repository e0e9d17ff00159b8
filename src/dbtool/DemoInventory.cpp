/*
 * Builds a synthetic inventory (buildings, departments, sections, PCs with their parts, spare
 * parts in stock, and the archive history of all of them) and passes every row and every key
 * request to a RowSink. Generator::run fixes the order: places, the planned PCs with their
 * installed parts, stock, one catalogue entry per part, a formation snapshot and a move per PC,
 * rounds of later changes, then the current rows and the network. Parts and PCs live in two deques
 * and refer to each other by index: Part::pc indexes m_pcs, and Computer::parts and m_free index
 * m_parts. The one Random, seeded with size.seed, is shared by every step and by generateNetwork,
 * so any change to the order of draws changes everything drawn after it.
 */
#include "DemoInventory.h"

#include "Random.h"

#include <QDateTime>

#include <algorithm>
#include <deque>
#include <optional>
#include <set>

namespace dbtool {

using namespace Qt::StringLiterals;

namespace {

// Each shape's column order is the order in which the values of its insert calls are given, since
// the sink receives the values by position.
const TableShape kDepartmentTable{u"SPCEH"_s, {u"ID"_s, u"NAME"_s, u"FULLNAME"_s}};
const TableShape kSectionTable{u"SPOTDEL"_s, {u"ID"_s, u"COD_CEH"_s, u"NAME"_s, u"FULLNAME"_s}};
const TableShape kBuildingTable{u"SPBUILDING"_s, {u"ID"_s, u"NAMEBL"_s, u"FULLNAMEBL"_s}};
const TableShape kPcTable{u"SPPCID"_s, {u"ID"_s, u"IDPC"_s, u"IDPCTYPE"_s}};
const TableShape kPlaceTable{u"SPPC"_s, {u"ID"_s, u"IDCEH"_s, u"IDUCH"_s, u"IDBUILDING"_s, u"ROOM"_s, u"PRIMECH"_s}};
// writeHeader fills IDFIRST with the PC's key and SID with its number, in this column order.
const TableShape kHeaderTable{
    u"ARHIVPK1"_s, {u"ID"_s, u"IDFIRST"_s, u"SID"_s, u"IDACTION"_s, u"IDPCTYPE"_s, u"USERNAME"_s, u"DATAIN"_s}};
const TableShape kHeaderPlaceTable{u"ARHIVPK2"_s, {u"ID"_s, u"IDCEH"_s, u"IDUCH"_s, u"IDBUILDING"_s, u"ROOM"_s}};
// IDOLD takes the part's key and IDARHIVPK the header's key, which is 0 for catalogue rows and for
// taken-out copies.
const TableShape kArchiveTable{u"ARHIVKPK"_s,
                               {u"ID"_s, u"IDOLD"_s, u"IDARHIVPK"_s, u"CODE"_s, u"SID"_s, u"MODELINFO"_s, u"IDSTATUS"_s,
                                u"IDACTION"_s, u"DATAIN"_s, u"USERNAME"_s}};

// These values are written to the IDACTION columns, so each number must stay as it is.
enum Action {
    Entered = 1,
    Changed = 2,
    Deleted = 3,
    Formed = 4,
    Recomposed = 5,
    WrittenOff = 6,
    Moved = 7,
    Disbanded = 8,
    TakenOut = 9,
};

// building is the short name from kBuildings; makePlaces turns it into the building's key.
struct Department {
    QString name;
    QString fullName;
    QString building;
    std::vector<std::pair<QString, QString>> sections;
    std::vector<QString> notes;
};

const std::vector<std::pair<QString, QString>> kBuildings = {
    {u"К-1"_s, u"Административный корпус № 1"_s},
    {u"К-2"_s, u"Производственный корпус № 2"_s},
    {u"К-3"_s, u"Литейный корпус № 3"_s},
    {u"СКЛ"_s, u"Центральный склад"_s},
};

// Each building here must match a short name in kBuildings: otherwise buildings[d.building] in
// makePlaces adds an empty QVariant and every section of the department gets it as its building.
const std::vector<Department> kDepartments = {
    {u"ЦЕХ-1"_s,
     u"Механосборочный цех № 1"_s,
     u"К-2"_s,
     {{u"ЦЕХ1-ТБ"_s, u"Техническое бюро цеха № 1"_s}, {u"ЦЕХ1-ПДБ"_s, u"Планово-диспетчерское бюро цеха № 1"_s}},
     {u"Рабочее место мастера"_s, u"Рабочее место технолога"_s, u"Участок сборки"_s}},
    {u"ЦЕХ-2"_s,
     u"Литейный цех № 2"_s,
     u"К-3"_s,
     {{u"ЦЕХ2-ТБ"_s, u"Техническое бюро цеха № 2"_s}, {u"ЦЕХ2-БТК"_s, u"Бюро технического контроля цеха № 2"_s}},
     {u"Рабочее место контролёра"_s, u"Рабочее место мастера"_s}},
    {u"ОГМ"_s,
     u"Отдел главного механика"_s,
     u"К-2"_s,
     {{u"ОГМ-РМГ"_s, u"Ремонтно-механическая группа"_s}},
     {u"Учёт ремонтов оборудования"_s}},
    {u"АСУ"_s,
     u"Отдел автоматизированных систем управления"_s,
     u"К-1"_s,
     {{u"АСУ-ГС"_s, u"Группа сопровождения"_s},
      {u"АСУ-ГРП"_s, u"Группа разработки программ"_s},
      {u"АСУ-СЕТЬ"_s, u"Группа сетевого администрирования"_s}},
     {u"Стенд проверки оборудования"_s, u"Рабочее место программиста"_s}},
    {u"БУХ"_s,
     u"Бухгалтерия"_s,
     u"К-1"_s,
     {{u"БУХ-РАСЧ"_s, u"Расчётная группа"_s}, {u"БУХ-МАТ"_s, u"Материальная группа"_s}},
     {u"Рабочее место бухгалтера"_s, u"Рабочее место кассира"_s}},
    {u"ОК"_s, u"Отдел кадров"_s, u"К-1"_s, {{u"ОК-УЧЕТ"_s, u"Группа учёта кадров"_s}}, {u"Рабочее место инспектора"_s}},
};

// The section that keeps the servers, in the room below.
const QString kServerSection = u"АСУ-СЕТЬ"_s;
// Servers get this room and the note "Серверная" instead of the random ones.
const QString kServerRoom = u"105"_s;

// Parts a PC of a profile gets: the kind, the chance of having it at all,
// and how many.
struct PartRule {
    int kind;
    int percent;
    int min = 1;
    int max = 1;
};

// Each rule is {kind, percent, min, max}. Two rules of one kind add up independently: {7, 100, 1,
// 1} always gives one part, and {7, 15} adds a second one in 15% of the PCs.
const std::vector<PartRule> kWorkstation = {
    {14, 100}, {2, 100}, {1, 100}, {5, 100, 1, 2}, {7, 100, 1, 1}, {7, 15},  {4, 70},  {8, 90},  {9, 35},
    {10, 60},  {3, 30},  {6, 100}, {12, 100},      {11, 100},      {24, 20}, {21, 25}, {22, 25}, {25, 7},
    {13, 4},   {16, 8},  {20, 2},  {23, 1},        {19, 1},        {18, 2},  {26, 3},  {15, 1},  {17, 2},
};
// Servers always get exactly two parts of kind 1, and two to four of kinds 5 and 7.
const std::vector<PartRule> kServer = {
    {14, 100}, {2, 100},  {1, 100, 2, 2}, {5, 100, 2, 4}, {7, 100, 2, 4}, {8, 100, 1, 2}, {19, 50}, {21, 100},
    {6, 100},  {12, 100}, {11, 100},      {10, 50},       {4, 30},        {26, 20},       {15, 10},
};
// Laptops have no rule for kind 14 and none for the SCSI card.
const std::vector<PartRule> kLaptop = {
    {1, 100}, {2, 100}, {5, 100, 1, 2}, {7, 100}, {11, 60}, {16, 20}, {24, 10},
};

// Kinds whose parts the others have to fit.
constexpr int kBoard = 2;
// fittingOrder ranks the board 0 and this kind 1, so both are installed before the parts that must
// fit them.
constexpr int kScsiCard = 19;

// Kinds that are taken out of a PC and replaced in the later changes.
const std::vector<int> kReplaceable = {5, 7, 4, 6, 11, 12, 10};
// Kinds that a later change deletes from the catalogue: not the processors,
// whose count is asked for, nor the hard disks and network cards, whose
// deletion text differs from their entry text.
bool deletableKind(int kind) {
    // The kinds refused here are 1, 7 and 8. deleteStockPart skips their stock parts.
    return kind != 1 && kind != 7 && kind != 8;
}

// Moments spread evenly over the working hours (Monday to Friday, 8:30 to
// 17:30) of a period, as people at work would enter them.
class WorkingHours {
public:
    // dayOfWeek is 1 for Monday, so the test keeps Monday to Friday of the inclusive range.
    WorkingHours(QDate first, QDate last) {
        for (QDate d = first; d <= last; d = d.addDays(1))
            if (d.dayOfWeek() <= 5) m_days.push_back(d);
    }

    // Spreads i over n across all working milliseconds. For two days, n = 4 and i = 3: p =
    // 32,400,000 × 2 × 3 / 4 = 48,600,000, which is day 1 with 16,200,000 ms (4.5 h) past 8:30,
    // that is 13:00 UTC on the second day.
    QDateTime at(qint64 i, qint64 n) const {
        constexpr qint64 day = 9 * 3600 * 1000;
        const qint64 p = day * qint64(m_days.size()) * i / std::max<qint64>(n, 1);
        return QDateTime(m_days[std::size_t(p / day)], QTime(8, 30), Qt::UTC).addMSecs(p % day);
    }

private:
    std::vector<QDate> m_days;
};

// The three periods follow one another, so catalogue entries come before formations, and
// formations before later changes.
const WorkingHours kCatalogueEntry(QDate(2023, 2, 1), QDate(2023, 3, 31));
const WorkingHours kFormation(QDate(2023, 4, 3), QDate(2023, 6, 30));
const WorkingHours kLaterChanges(QDate(2024, 1, 15), QDate(2024, 11, 29));

// For example padded(123, 6) gives "000123". A value wider than width keeps all its digits.
QString padded(int value, int width) {
    return QString::number(value).rightJustified(width, u'0');
}

class Generator {
public:
    // Every component table starts with the same five columns, then the kind's own. m_serial has
    // 27 slots because it is indexed by kind number directly.
    Generator(const InventoryInput& input, const InventorySize& size, RowSink& sink)
        : m_in(input), m_size(size), m_sink(sink), m_random(size.seed), m_serial(27, 0) {
        for (const ComponentKind& k : componentKinds()) {
            TableShape shape{k.table, {u"ID"_s, u"IDBG"_s, u"MODEL"_s, u"IDSTATUS"_s, u"ID_PC"_s}};
            for (const ComponentColumn& c : k.columns) shape.columns << c.name;
            // writeCurrentRows takes the shape at kind - 1, which relies on componentKinds()
            // listing the kinds as 1, 2, … in order.
            m_componentTables.push_back(std::move(shape));
        }
        // For example, 30 PCs give max(2, 0) = 2 rounds and 1 retired PC. 1000 PCs give 20 rounds
        // and 10 PCs disbanded plus 10 written off.
        m_changes = std::max(2, m_size.pcs / 50);
        m_retired = std::max(1, m_changes / 2);
    }

    // Each step needs the one before it: the catalogue covers the parts that planComputers and
    // stock created, laterChanges copies the formation snapshots, and writeCurrentRows writes the
    // states the changes left.
    InventoryCounts run() {
        makePlaces();
        planComputers();
        stock();
        enterCatalogue();
        const qint64 n = qint64(m_pcs.size());
        for (qint64 i = 0; i < n; ++i) {
            Computer& pc = m_pcs[std::size_t(i)];
            // Formation times follow PC index order, including the extra PCs that are retired
            // later.
            const QDateTime t = kFormation.at(i, n);
            writeSnapshot(pc, Formed, t, m_in.catalogueUser);
            // The location is entered in the data editor once the PC exists.
            writeMove(pc, t.addSecs(7 * 60), m_in.catalogueUser);
        }
        laterChanges();
        writeCurrentRows();
        // The network draws from the same Random and sink, and its rows are added to the total.
        m_counts.network = generateNetwork(m_in, m_size.pcs, m_random, m_sink);
        m_counts.rows += m_counts.network.rows;
        return m_counts;
    }

private:
    // key comes from the kind's sequence. state holds a key from the states list, and changes over
    // time.
    struct Part {
        int kind = 0;
        int key = 0;
        int serial = 0; // of the inventory number, within the kind
        Sample sample;
        QVariant state;
        int pc = -1; // index into m_pcs
        bool deleted = false;
    };
    struct Place {
        QVariant department, section, building;
        QString room, note;
    };
    struct Section {
        QVariant department, key, building;
        QString name;
        // owner points into the static kDepartments, so it stays valid.
        const Department* owner = nullptr;
    };
    // state is kept as it was archived, so later TakenOut and retirement copies repeat that state,
    // not the part's current one.
    struct SnapshotRow {
        int part = 0;
        QVariant state; // as archived
    };
    struct Computer {
        int key = 0;
        QString number;
        QVariant type;
        Place place;
        std::vector<int> parts;
        std::vector<SnapshotRow> snapshot;
        bool alive = true;
        // Before the board is installed this holds only the board that is wanted. install then
        // replaces it with what the chosen board offers.
        std::set<QString> offers; // what its parts give the others; at first the board it wants
    };

    // Returns the key of the first row named name. When no row matches it falls back to the first
    // row's key, and when the list is empty it returns a null QVariant.
    static QVariant keyOf(const std::vector<KeyName>& rows, QStringView name) {
        for (const KeyName& r : rows)
            if (r.name == name) return r.key;
        return rows.empty() ? QVariant() : QVariant(rows.front().key);
    }
    QVariant state(QStringView name) const { return keyOf(m_in.states, name); }

    // Parts installed in a PC are in working order in 97% of cases.
    QVariant installedState() { return state(m_random.chance(97) ? u"Исправен" : u"Неисправен"); }
    QVariant stockState() {
        // The draw splits 65% in stock, 15% faulty, 12% under repair and 8% written off.
        const int r = m_random.below(100);
        return state(r < 65 ? u"На складе" : r < 80 ? u"Неисправен" : r < 92 ? u"В ремонте" : u"Списан");
    }

    // A random staff member, or the catalogue user when no staff member is listed.
    QString user() {
        return m_in.staff.isEmpty() ? m_in.catalogueUser : m_in.staff[m_random.below(int(m_in.staff.size()))];
    }

    // ------------------------------------------------------------ places

    void makePlaces() {
        // The map is ordered by short name, so m_buildingKeys follows name order, not the order of
        // kBuildings.
        std::map<QString, QVariant> buildings;
        for (const auto& [name, full] : kBuildings) {
            const int key = m_sink.nextKey(u"SEQ_BUILDING"_s);
            insert(kBuildingTable, {key, name, full});
            buildings[name] = key;
        }
        for (const Department& d : kDepartments) {
            const int dep = m_sink.nextKey(u"SEQ_CEH"_s);
            insert(kDepartmentTable, {dep, d.name, d.fullName});
            for (const auto& [name, full] : d.sections) {
                const int key = m_sink.nextKey(u"SEQ_UCH"_s);
                insert(kSectionTable, {key, dep, name, full});
                // The section keeps &d, a reference into kDepartments, so that randomPlace can
                // read its notes.
                m_sections.push_back({dep, key, buildings[d.building], name, &d});
            }
        }
        for (const auto& b : buildings) m_buildingKeys.push_back(b.second);
    }

    // 85% of the time the section's building is kept. Otherwise a random building is picked, which
    // may be the same one.
    Place randomPlace(const Section& s) {
        Place p{s.department, s.key, s.building, QString(), QString()};
        if (!m_random.chance(85)) p.building = m_random.pick(m_buildingKeys);
        const int floor = m_random.between(1, 4);
        // Floor 3 and number 17 give room "317".
        p.room = QString::number(floor * 100 + m_random.between(1, 30));
        if (m_random.chance(60)) p.note = m_random.pick(s.owner->notes);
        return p;
    }

    // Falls back to the first section when no section has the server name.
    const Section& serverSection() const {
        for (const Section& s : m_sections)
            if (s.name == kServerSection) return s;
        return m_sections.front();
    }

    // ------------------------------------------------------------ PCs and parts

    static bool anywhere(const QString&) { return true; }

    // Inventory numbers read like "ЦП-000123".
    static QString numberOf(const Part& p) { return componentKind(p.kind).numberPrefix + padded(p.serial, 6); }

    // An empty need fits any PC. The lambda holds pc by reference, which stays valid because m_pcs
    // is a deque.
    static Fits fitsInto(const Computer& pc) {
        return [&pc](const QString& need) { return need.isEmpty() || pc.offers.count(need) > 0; };
    }

    // -1 when no model of the kind fits.
    int newPart(int kind, const QVariant& partState, const Fits& fits = anywhere) {
        const ComponentKind& k = componentKind(kind);
        std::optional<Sample> sample = k.sample(m_random, m_in.refs, fits);
        if (!sample) return -1;
        Part p;
        p.kind = kind;
        p.key = m_sink.nextKey(k.sequence);
        p.serial = ++m_serial[std::size_t(kind)];
        p.sample = std::move(*sample);
        p.state = partState;
        m_parts.push_back(std::move(p));
        return int(m_parts.size()) - 1;
    }

    // A board replaces the PC's offers, which held only the board that was wanted. Any other part
    // adds its offers to those already there.
    void install(int part, int pc) {
        m_parts[std::size_t(part)].pc = pc;
        Computer& c = m_pcs[std::size_t(pc)];
        c.parts.push_back(part);
        const std::vector<QString>& offers = m_parts[std::size_t(part)].sample.offers;
        if (m_parts[std::size_t(part)].kind == kBoard) c.offers.clear(); // the board chosen, not the one wanted
        c.offers.insert(offers.begin(), offers.end());
    }

    // A new part that fits the PC, installed there; false when none fits.
    bool installNew(int kind, int pc) {
        const int part = newPart(kind, installedState(), fitsInto(m_pcs[std::size_t(pc)]));
        if (part < 0) return false;
        install(part, pc);
        return true;
    }

    void planComputers() {
        // Retired PCs come on top, so that the requested number is in use at the end.
        const int total = m_size.pcs + 2 * m_retired;
        // The number has at least three digits: 32 PCs give "ПК-001" to "ПК-032", and 12000 give
        // five digits.
        const int width = std::max(3, int(QString::number(total).size()));
        for (int i = 0; i < total; ++i) {
            Computer pc;
            pc.key = m_sink.nextKey(u"SEQ_PC"_s);
            pc.number = u"ПК-"_s + padded(i + 1, width);
            // The split is 6% servers, 8% laptops, 3% all-in-one PCs, 3% nettops and 80%
            // workstations. All-in-ones and nettops use the workstation profile.
            const int r = m_random.below(100);
            const std::vector<PartRule>* profile = &kWorkstation;
            QString type = u"Рабочая станция"_s;
            if (r < 6) {
                profile = &kServer;
                type = u"Сервер"_s;
            } else if (r < 14) {
                profile = &kLaptop;
                type = u"Ноутбук"_s;
            } else if (r < 17) {
                type = u"Моноблок"_s;
            } else if (r < 20) {
                type = u"Неттоп"_s;
            }
            pc.type = keyOf(m_in.pcTypes, type);
            pc.offers = {profile == &kServer ? serverBoard() : desktopBoard()};
            if (profile == &kServer) {
                pc.place = randomPlace(serverSection());
                pc.place.room = kServerRoom;
                pc.place.note = u"Серверная"_s;
            } else {
                pc.place = randomPlace(m_random.pick(m_sections));
            }
            // The PC is added before its parts, because installNew looks it up in m_pcs by index
            // i.
            m_pcs.push_back(std::move(pc));
            std::vector<std::pair<int, int>> planned; // kind, count
            for (const PartRule& rule : *profile)
                if (m_random.chance(rule.percent))
                    planned.emplace_back(rule.kind, m_random.between(rule.min, rule.max));
            // The board first and then the SCSI cards: the other parts must fit what they offer.
            std::stable_sort(planned.begin(), planned.end(), [](const auto& a, const auto& b) {
                return fittingOrder(a.first) < fittingOrder(b.first);
            });
            for (const auto& [kind, count] : planned)
                for (int j = 0; j < count; ++j) installNew(kind, i);
        }
        // Every kind sits in at least one PC that stays in use, one it fits.
        for (const ComponentKind& k : componentKinds()) {
            const bool present = std::any_of(m_parts.begin(), m_parts.end(), [&](const Part& p) {
                return p.kind == k.number && p.pc >= 0 && p.pc < m_size.pcs;
            });
            for (int n = 0; !present && n < m_size.pcs; ++n)
                if (installNew(k.number, (k.number * 7 + n) % m_size.pcs)) break;
        }
    }

    static int fittingOrder(int kind) { return kind == kBoard ? 0 : kind == kScsiCard ? 1 : 2; }

    // Each kind gets max(1, installed / 20) plus 0 to 2 stock parts, so 45 installed parts give 2
    // to 4 spares. Then kind 1 is topped up until installed plus stock reach m_size.processors.
    void stock() {
        std::vector<int> installed(27, 0);
        for (const Part& p : m_parts) ++installed[std::size_t(p.kind)];
        for (const ComponentKind& k : componentKinds()) {
            const int n = std::max(1, installed[std::size_t(k.number)] / 20) + m_random.below(3);
            for (int i = 0; i < n; ++i) newPart(k.number, stockState());
        }
        const auto processors =
            std::count_if(m_parts.begin(), m_parts.end(), [](const Part& p) { return p.kind == 1; });
        for (auto i = processors; i < m_size.processors; ++i) newPart(1, stockState());
    }

    // ------------------------------------------------------------ archive

    void insert(const TableShape& table, const QVariantList& values) {
        m_sink.insert(table, values);
        ++m_counts.rows;
    }

    // The values follow the column order of kArchiveTable.
    void writeArchive(const Part& p, int header, int action, const QVariant& partState, const QString& info,
                      const QDateTime& t, const QString& who) {
        const int key = m_sink.nextKey(u"SEQ_ARHIVKPK"_s);
        insert(kArchiveTable,
               {key, p.key, header, componentKind(p.kind).code, numberOf(p), info, partState, action, t, who});
        ++m_counts.archiveRows;
    }

    // Catalogue rows have header 0 and carry the part's current state.
    void writeCatalogueRow(int part, int action, const QDateTime& t, const QString& who) {
        const Part& p = m_parts[std::size_t(part)];
        writeArchive(p, 0, action, p.state, componentKind(p.kind).composeCatalogue(p.sample, m_in.refs), t, who);
    }

    void writeSnapshotCopy(const SnapshotRow& row, int header, int action, const QDateTime& t, const QString& who) {
        const Part& p = m_parts[std::size_t(row.part)];
        writeArchive(p, header, action, row.state, componentKind(p.kind).composeSnapshot(p.sample, m_in.refs), t, who);
    }

    int writeHeader(const Computer& pc, int action, const QDateTime& t, const QString& who) {
        const int key = m_sink.nextKey(u"SEQ_ARHIVPK"_s);
        insert(kHeaderTable, {key, pc.key, pc.number, action, pc.type, who, t});
        ++m_counts.headers;
        return key;
    }

    // Every part gets an entry, whether installed or in stock, with times spread over the period
    // in creation order.
    void enterCatalogue() {
        const qint64 n = qint64(m_parts.size());
        for (qint64 i = 0; i < n; ++i) writeCatalogueRow(int(i), Entered, kCatalogueEntry.at(i, n), m_in.catalogueUser);
    }

    // The composition archive: a header and one row per part, kind by kind.
    void writeSnapshot(Computer& pc, int action, const QDateTime& t, const QString& who) {
        const int header = writeHeader(pc, action, t, who);
        pc.snapshot.clear();
        int n = 0;
        for (int kind : snapshotOrder()) {
            std::vector<int> parts;
            for (int part : pc.parts)
                if (m_parts[std::size_t(part)].kind == kind) parts.push_back(part);
            std::sort(parts.begin(), parts.end(),
                      [&](int a, int b) { return m_parts[std::size_t(a)].key < m_parts[std::size_t(b)].key; });
            for (int part : parts) {
                pc.snapshot.push_back({part, m_parts[std::size_t(part)].state});
                writeSnapshotCopy(pc.snapshot.back(), header, action, t.addMSecs(15 * ++n), who);
            }
        }
    }

    // The place row reuses the header's key as its ID.
    void writeMove(const Computer& pc, const QDateTime& t, const QString& who) {
        const int header = writeHeader(pc, Moved, t, who);
        insert(kHeaderPlaceTable, {header, pc.place.department, pc.place.section, pc.place.building, pc.place.room});
    }

    // ------------------------------------------------------------ later changes

    void laterChanges() {
        for (std::size_t i = 0; i < m_parts.size(); ++i)
            if (m_parts[i].pc < 0) m_free.push_back(int(i));
        m_eventCount = 4 * m_changes + 2 * m_retired;
        for (int round = 0; round < m_changes; ++round) {
            replacePart(nextEventTime());
            changeStockState(nextEventTime());
            moveComputer(nextEventTime());
            // The retired PCs are the extras planned past m_size.pcs: the first m_retired of them
            // are disbanded, and the rest are written off.
            if (round < m_retired) retire(m_size.pcs + round, Disbanded, nextEventTime());
            deleteStockPart(nextEventTime());
            if (round < m_retired) retire(m_size.pcs + m_retired + round, WrittenOff, nextEventTime());
        }
    }

    QDateTime nextEventTime() { return kLaterChanges.at(m_event++, m_eventCount); }

    // A part goes out of a PC and a new one of its kind comes in; the part
    // taken out is then marked faulty in the catalogue.
    void replacePart(const QDateTime& t) {
        // Tries up to 10 random PCs still in use until one holds a replaceable part. Without one,
        // the event is skipped.
        int pcIndex = -1;
        std::vector<int> candidates;
        for (int attempt = 0; attempt < 10 && candidates.empty(); ++attempt) {
            pcIndex = m_random.below(m_size.pcs);
            for (int part : m_pcs[std::size_t(pcIndex)].parts)
                if (std::count(kReplaceable.begin(), kReplaceable.end(), m_parts[std::size_t(part)].kind))
                    candidates.push_back(part);
        }
        if (candidates.empty()) return;
        const QString who = user();
        Computer& pc = m_pcs[std::size_t(pcIndex)];
        const int old = m_random.pick(candidates);
        const int fresh = newPart(m_parts[std::size_t(old)].kind, state(u"Исправен"), fitsInto(pc));
        if (fresh < 0) return;
        // The new part enters the catalogue half an hour before the exchange.
        writeCatalogueRow(fresh, Entered, t.addSecs(-30 * 60), who);

        // The old part is archived as taken out with header 0, in the state it had in the last
        // snapshot.
        for (const SnapshotRow& row : pc.snapshot)
            if (row.part == old) writeSnapshotCopy(row, 0, TakenOut, t, who);
        std::replace(pc.parts.begin(), pc.parts.end(), old, fresh);
        m_parts[std::size_t(old)].pc = -1;
        m_parts[std::size_t(fresh)].pc = pcIndex;
        // A new snapshot of the recomposed PC follows 2 s later. The old part is then marked
        // faulty an hour after the exchange and goes back to stock.
        writeSnapshot(pc, Recomposed, t.addSecs(2), who);

        m_parts[std::size_t(old)].state = state(u"Неисправен");
        writeCatalogueRow(old, Changed, t.addSecs(60 * 60), who);
        m_free.push_back(old);
    }

    // Draws up to 8 times for a state that differs from the current one. If every draw matches,
    // the same state is written again.
    void changeStockState(const QDateTime& t) {
        if (m_free.empty()) return;
        const int part = m_random.pick(m_free);
        Part& p = m_parts[std::size_t(part)];
        const std::vector<QString> states = {u"На складе"_s, u"В ремонте"_s, u"Неисправен"_s, u"Списан"_s};
        QVariant next = p.state;
        for (int attempt = 0; attempt < 8 && next == p.state; ++attempt) next = state(m_random.pick(states));
        p.state = next;
        writeCatalogueRow(part, Changed, t, user());
    }

    void moveComputer(const QDateTime& t) {
        // Only PCs still in use are moved.
        Computer& pc = m_pcs[std::size_t(m_random.below(m_size.pcs))];
        pc.place = randomPlace(m_random.pick(m_sections));
        writeMove(pc, t, user());
    }

    // Disbanding or writing off: a header and a copy of the inner parts of
    // the last snapshot; the parts go back to stock.
    void retire(int pcIndex, int action, const QDateTime& t) {
        const QString who = user();
        Computer& pc = m_pcs[std::size_t(pcIndex)];
        const int header = writeHeader(pc, action, t, who);
        std::vector<SnapshotRow> inner;
        for (const SnapshotRow& row : pc.snapshot)
            if (!componentKind(m_parts[std::size_t(row.part)].kind).isPeripheral()) inner.push_back(row);
        // The copy is read in the order of the element names.
        std::stable_sort(inner.begin(), inner.end(), [&](const SnapshotRow& a, const SnapshotRow& b) {
            return elementName(a.part) < elementName(b.part);
        });
        int n = 0;
        for (const SnapshotRow& row : inner) writeSnapshotCopy(row, header, action, t.addMSecs(15 * ++n), who);
        pc.alive = false;
        for (int part : pc.parts) {
            m_parts[std::size_t(part)].pc = -1;
            m_free.push_back(part);
        }
        pc.parts.clear();
    }

    // Returns an empty name when the kind's code is not in the element list, which sorts that part
    // first.
    QString elementName(int part) const {
        const int code = componentKind(m_parts[std::size_t(part)].kind).code;
        for (const KeyName& e : m_in.elements)
            if (e.key == code) return e.name;
        return {};
    }

    // Makes up to 20 random draws from stock and deletes the first part of a deletable kind. A
    // deleted part leaves m_free and gets no current row. If no draw finds one, nothing is
    // deleted.
    void deleteStockPart(const QDateTime& t) {
        for (int attempt = 0; attempt < 20 && !m_free.empty(); ++attempt) {
            const int i = m_random.below(int(m_free.size()));
            const int part = m_free[std::size_t(i)];
            if (!deletableKind(m_parts[std::size_t(part)].kind)) continue;
            m_parts[std::size_t(part)].deleted = true;
            m_free.erase(m_free.begin() + i);
            writeCatalogueRow(part, Deleted, t, user());
            return;
        }
    }

    // ------------------------------------------------------------ current rows

    void writeCurrentRows() {
        // Retired PCs get no current rows, only their archive.
        for (const Computer& pc : m_pcs) {
            if (!pc.alive) continue;
            insert(kPcTable, {pc.key, pc.number, pc.type});
            insert(kPlaceTable,
                   {pc.key, pc.place.department, pc.place.section, pc.place.building, pc.place.room, pc.place.note});
            ++m_counts.pcs;
        }
        for (const Part& p : m_parts) {
            if (p.deleted) continue;
            // ID_PC is 0 for parts in stock.
            QVariantList values{p.key, numberOf(p), p.sample.model, p.state,
                                p.pc >= 0 ? m_pcs[std::size_t(p.pc)].key : 0};
            values.append(p.sample.values);
            insert(m_componentTables[std::size_t(p.kind - 1)], values);
            ++m_counts.components;
            ++(p.pc >= 0 ? m_counts.installed : m_counts.free)[p.kind];
        }
    }

    const InventoryInput& m_in;
    InventorySize m_size;
    RowSink& m_sink;
    Random m_random;
    InventoryCounts m_counts;
    std::vector<TableShape> m_componentTables;
    std::vector<int> m_serial; // last inventory number per kind
    std::vector<Section> m_sections;
    std::vector<QVariant> m_buildingKeys;
    // Deques: they grow without moving what they hold.
    std::deque<Part> m_parts;
    std::deque<Computer> m_pcs;
    std::vector<int> m_free; // parts in stock
    int m_changes = 0;       // rounds of later changes
    int m_retired = 0;       // PCs disbanded, and as many written off
    // The index of the next later change, out of m_eventCount.
    qint64 m_event = 0;
    qint64 m_eventCount = 0;
};

} // namespace

// Each call uses a new Generator, so every call starts the Random over from size.seed.
InventoryCounts generateInventory(const InventoryInput& input, const InventorySize& size, RowSink& sink) {
    return Generator(input, size, sink).run();
}

} // namespace dbtool
