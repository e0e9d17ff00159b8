/*
 * Reads the counts behind a statistics window with one grouped query. Each result row is a group
 * of model and state id. Its items go into a per-model and a per-state Tally, and its in-use and
 * placed counts into running sums. The Tallies keep the server's order and hand their bars to two
 * CountTable models that the grids show. The read runs in the shared transaction when the services
 * have one, otherwise in the object's own. close empties both tables and rolls back only a
 * transaction that fill used.
 */
#include "Statistics.h"

#include "ServerOrder.h"
#include "app/Messages.h"
#include "catalogue/Kinds.h"

#include <algorithm>
#include <array>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace reporting {

namespace {

// The table each list hands its statistics window, by ComponentKind; the
// names are the lists' own spelling, which the error message shows.
constexpr std::array<const char16_t*, 28> kTables = {
    u"SPCPU",     u"SPMb",      u"SPGDisk",      u"SPVideo",  u"SPMemory",  u"SPMonitor", u"SPHDisk",
    u"SPNet",     u"SPSound",   u"SPCD",         u"SPMouse",  u"SPKeyb",    u"SPModem",   u"SPKorp",
    u"SPKross",   u"SPFlash",   u"SPMConvertor", u"SPMCard",  u"SPSCSI",    u"SPZip",     u"SPUps",
    u"SPSpeaker", u"SPMGOptic", u"SPPrinter",    u"SPScaner", u"SPComPort", u"SPSwitch",  u"SPNMConvertor",
};

// Counts added up by name, in the order of the server's GROUP BY of that name.
class Tally {
public:
    // Keys are ServerText, so the map iterates in the server's collation, and names differing only
    // in trailing blanks share one entry. try_emplace leaves an existing entry alone, so the first
    // spelling seen becomes the label. For example, "A" with 2 and then "A " with 3 give one entry
    // "A" with 5.
    void add(const QVariant& name, qlonglong count) {
        auto [it, added] = m_counts.try_emplace(ServerText(name), name.toString(), 0);
        it->second.second += count;
    }
    QList<Statistics::Bar> bars() const {
        QList<Statistics::Bar> bars;
        bars.reserve(qsizetype(m_counts.size()));
        // A NULL name gives an empty label; chartBars later shows it as noStateLabel.
        for (const auto& [key, value] : m_counts) bars.append({value.first, int(value.second)});
        return bars;
    }

private:
    std::map<ServerText, std::pair<QString, qlonglong>> m_counts;
};

} // namespace

// A two-column table of names and counts for a grid.
class Statistics::CountTable final : public QAbstractTableModel {
public:
    // The second column's title is fixed; only the name column's title varies.
    explicit CountTable(QString nameTitle) : m_titles{std::move(nameTitle), u"Кол."_s} {}

    void setBars(QList<Bar> bars) {
        beginResetModel();
        m_bars = std::move(bars);
        endResetModel();
    }
    const QList<Bar>& bars() const { return m_bars; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_bars.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (!index.isValid() || index.row() >= m_bars.size()) return {};
        const Bar& bar = m_bars[index.row()];
        switch (role) {
        case Qt::DisplayRole: return index.column() == 0 ? QVariant(bar.label) : QVariant(bar.count);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignVCenter | (index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight));
        default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override {
        // Only the two horizontal display titles come from here; anything else is left to the base
        // class.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 1)
            return QAbstractTableModel::headerData(section, orientation, role);
        return m_titles[section];
    }

private:
    QString m_titles[2];
    QList<Bar> m_bars;
};

bool statisticsSource(int componentKind, StatisticsSource& source) {
    const catalogue::ComponentKind* kind = catalogue::findKind(componentKind);
    if (!kind) return false;
    source.kind = kind->housing ? StatisticsKind::Network : StatisticsKind::Components;
    // The table list is indexed by code less one: code 1 reads "SPCPU", code 28 "SPNMConvertor".
    source.table = QString::fromUtf16(kTables[size_t(componentKind - 1)]);
    source.caption = kind->caption;
    return true;
}

QString windowName(StatisticsKind kind) {
    return kind == StatisticsKind::Network ? u"TfmNetStc"_s : u"TfmStc"_s;
}

// The own transaction is made only when the services have no shared one; tx() picks between them
// in the same way.
Statistics::Statistics(const app::Services& services, StatisticsKind kind, QObject* parent)
    : QObject(parent), m_services(services), m_kind(kind),
      m_ownTx(services.alternate
                  ? nullptr
                  : std::make_unique<db::Transaction>(*services.database, db::TxMode::ConcurrencyNoWait)),
      m_modelModel(std::make_unique<CountTable>(u"Модель"_s)),
      m_stateModel(std::make_unique<CountTable>(u"Состояние"_s)) {}

Statistics::~Statistics() {
    close();
}

db::Transaction& Statistics::tx() {
    return m_services.alternate ? *m_services.alternate : *m_ownTx;
}

QString Statistics::countsSql(const QString& table, StatisticsKind kind) {
    // Counted by rows, not by IDSTATUS: the items without a state, or with a
    // state STATUS does not know, make the NULL state's row with their
    // number, not with 0. The states are joined to the groups, not to the
    // items. A NULL place is counted neither in use nor not.
    const QString place = kind == StatisticsKind::Network ? u"IDBOX"_s : u"ID_PC"_s;
    return u"select G.MODEL, STATUS.STATE, G.ITEMS, G.MODELS, G.USED, G.PLACED from\n"
           "(select MODEL, IDSTATUS, count(*) as ITEMS, count(MODEL) as MODELS, count(nullif(%2, 0)) as USED,\n"
           "count(%2) as PLACED from %1 group by MODEL, IDSTATUS) G\n"
           "left join STATUS on G.IDSTATUS=STATUS.IDSTATE"_s.arg(table, place);
}

bool Statistics::fill(const QString& table, const QString& listCaption) {
    db::Transaction& t = tx();
    // Set before the read, so the close in the error path also rolls back a transaction this call
    // started.
    m_used = true;
    m_caption = u"Статистика: "_s + listCaption;
    m_inUse = m_notInUse = m_total = 0;
    Tally models, states;
    qlonglong items = 0, used = 0, placed = 0;
    try {
        // A fresh snapshot: whatever the shared transaction saw before is over.
        if (t.active())
            t.commit();
        else
            t.start();
        db::Query query(t, countsSql(table, m_kind));
        query.exec();
        while (query.next()) {
            const db::Row& row = query.row();
            // The state tally takes all items of the group. The model tally takes only those with
            // a model, so a NULL-model group adds a bar with 0.
            const qlonglong groupItems = row.value(2).toLongLong();
            models.add(row.value(0), row.value(3).toLongLong());
            states.add(row.value(1), groupItems);
            items += groupItems;
            used += row.value(4).toLongLong();
            placed += row.value(5).toLongLong();
        }
    } catch (const db::DbError& e) {
        // Empties the grids and rolls back, so a failed read leaves nothing half shown. Only a
        // lost connection passes the database's message on as detail.
        close();
        const bool lost = e.kind() == db::DbError::Kind::LostConnection;
        app::show(*m_services.dialogs,
                  {app::mkError, app::message(app::Msg::Error), u"Ошибка при доступе к таблице "_s + table},
                  lost ? QStringList{e.message()} : QStringList{});
        return false;
    }
    m_inUse = int(used);
    // USED counts places that are neither NULL nor 0, PLACED those that are not NULL. For example,
    // 5 items with places 7, 9, 0, 0 and NULL give used 2 and placed 4. That makes 2 not in use,
    // and a total of 5 for components or 4 for network modules.
    m_notInUse = int(placed - used);
    // The network lists show the sum of the two as the total.
    m_total = m_kind == StatisticsKind::Components ? int(items) : m_inUse + m_notInUse;
    show(models.bars(), states.bars());
    return true;
}

void Statistics::show(const QList<Bar>& models, const QList<Bar>& states) {
    m_modelModel->setBars(models);
    m_stateModel->setBars(states);
}

void Statistics::close() {
    // Empty tables reset the grids before the transaction is released.
    show({}, {});
    // The shared transaction is left alone unless this window read in it.
    if (m_used) tx().rollbackQuietly();
    m_used = false;
}

QAbstractTableModel* Statistics::models() const {
    return m_modelModel.get();
}
QAbstractTableModel* Statistics::states() const {
    return m_stateModel.get();
}

QList<Statistics::Bar> Statistics::modelCounts() const {
    return m_modelModel->bars();
}
QList<Statistics::Bar> Statistics::stateCounts() const {
    return m_stateModel->bars();
}

QString Statistics::restLabel() {
    return u"Остальные"_s;
}
QString Statistics::noStateLabel() {
    return u"(не указано)"_s;
}

// Empty labels become noStateLabel first. The stable sort keeps the server's order among equal
// counts. With counts 10, 7, 5, 3, 1 and a limit of 3, the rest is 5+3+1=9 and the result is 10,
// 7, "Остальные" 9. A limit below 1, or one that already covers every count, returns the sorted
// list whole.
QList<Statistics::Bar> Statistics::chartBars(QList<Bar> counts, int limit) {
    for (Bar& b : counts)
        if (b.label.isEmpty()) b.label = noStateLabel();
    std::stable_sort(counts.begin(), counts.end(), [](const Bar& a, const Bar& b) { return a.count > b.count; });
    if (limit < 1 || counts.size() <= limit) return counts;
    int rest = 0;
    for (qsizetype i = limit - 1; i < counts.size(); ++i) rest += counts[i].count;
    counts.resize(limit - 1);
    counts.append({restLabel(), rest});
    return counts;
}

} // namespace reporting
