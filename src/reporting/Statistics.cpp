#include "Statistics.h"

#include "app/Messages.h"
#include "catalogue/Kinds.h"

#include <algorithm>
#include <array>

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

int countOf(db::Transaction& tx, const QString& sql) {
    return db::Query(tx, sql).first().value(0).toInt();
}

} // namespace

bool statisticsSource(int componentKind, StatisticsSource& source) {
    const catalogue::ComponentKind* kind = catalogue::findKind(componentKind);
    if (!kind) return false;
    source.kind = kind->housing ? StatisticsKind::Network : StatisticsKind::Components;
    source.table = QString::fromUtf16(kTables[size_t(componentKind - 1)]);
    source.caption = kind->caption;
    return true;
}

QString windowName(StatisticsKind kind) {
    return kind == StatisticsKind::Network ? u"TfmNetStc"_s : u"TfmStc"_s;
}

Statistics::Statistics(const app::Services& services, StatisticsKind kind, QObject* parent)
    : QObject(parent), m_services(services), m_kind(kind),
      m_ownTx(services.alternate
                  ? nullptr
                  : std::make_unique<db::Transaction>(*services.database, db::TxMode::ConcurrencyNoWait)),
      m_modelRows(tx()), m_stateRows(tx()),
      m_modelModel(std::make_unique<app::RowSetModel>(
          m_modelRows, QList<app::GridColumn>{{u"MODEL"_s, u"Модель"_s}, {u"COUNT"_s, u"Кол."_s, 6}})),
      m_stateModel(std::make_unique<app::RowSetModel>(
          m_stateRows, QList<app::GridColumn>{{u"STATE"_s, u"Состояние"_s}, {u"COUNT"_s, u"Кол."_s, 6}})) {}

Statistics::~Statistics() {
    close();
}

db::Transaction& Statistics::tx() {
    return m_services.alternate ? *m_services.alternate : *m_ownTx;
}

bool Statistics::fill(const QString& table, const QString& listCaption) {
    db::Transaction& t = tx();
    m_used = true;
    m_caption = u"Статистика: "_s + listCaption;
    m_inUse = m_notInUse = m_total = 0;
    try {
        // A fresh snapshot: whatever the shared transaction saw before is over.
        if (t.active())
            t.commit();
        else
            t.start();
        m_modelRows.setSql(u"SELECT Model, Count(Model) FROM "_s + table + u" GROUP BY Model"_s);
        m_modelRows.open();
        m_modelRows.fetchAll();
        // Counted by rows, not by IDSTATUS: the items without a state make
        // their row of the table with their number, not with 0.
        m_stateRows.setSql(u"Select STATUS.STATE, Count(*) from "_s + table +
                           u" Left Join STATUS on IDSTATUS=STATUS.idState GROUP BY STATUS.STATE"_s);
        m_stateRows.open();
        m_stateRows.fetchAll();
        if (m_kind == StatisticsKind::Components) {
            // Rows whose id_pc is NULL count in the total only.
            m_inUse = countOf(t, u"Select Count(id_pc) from "_s + table + u" where id_pc<>0"_s);
            m_notInUse = countOf(t, u"Select Count(id_pc) from "_s + table + u" where id_pc=0"_s);
            m_total = countOf(t, u"Select Count(*) from "_s + table);
        } else {
            m_inUse = countOf(t, u"Select Count(idbox) from "_s + table + u" where idbox<>0"_s);
            m_notInUse = countOf(t, u"Select Count(idbox) from "_s + table + u" where idbox=0"_s);
            m_total = m_inUse + m_notInUse;
        }
    } catch (const db::DbError& e) {
        close();
        m_inUse = m_notInUse = m_total = 0;
        const bool lost = e.kind() == db::DbError::Kind::LostConnection;
        app::show(*m_services.dialogs,
                  {app::mkError, app::message(app::Msg::Error), u"Ошибка при доступе к таблице "_s + table},
                  lost ? QStringList{e.message()} : QStringList{});
        return false;
    }
    m_modelModel->reload();
    m_stateModel->reload();
    return true;
}

void Statistics::close() {
    m_modelRows.close();
    m_stateRows.close();
    m_modelModel->reload();
    m_stateModel->reload();
    // The shared transaction is left alone unless this window read in it.
    if (m_used) tx().rollbackQuietly();
    m_used = false;
}

QList<Statistics::Bar> Statistics::counts(const db::RowSet& rows) const {
    QList<Bar> bars;
    if (!rows.isOpen()) return bars;
    for (int i = 0; i < rows.fetchedCount(); ++i)
        bars.append({rows.at(i).value(0).toString(), rows.at(i).value(1).toInt()});
    return bars;
}

QList<Statistics::Bar> Statistics::modelCounts() const {
    return counts(m_modelRows);
}
QList<Statistics::Bar> Statistics::stateCounts() const {
    return counts(m_stateRows);
}

QString Statistics::restLabel() {
    return u"Остальные"_s;
}
QString Statistics::noStateLabel() {
    return u"(не указано)"_s;
}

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
