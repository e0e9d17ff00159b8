#include "Demo.h"

#include "DemoInventory.h"
#include "Tool.h"

#include "db/Database.h"

#include <QLocale>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace dbtool {

using namespace Qt::StringLiterals;

namespace {

struct DemoUser {
    QString name;
    int rights;
    QString fullName;
    QString description;
};

const std::vector<DemoUser> kUsers = {
    {u"IVANOV"_s, 2, u"Иванов Сергей Петрович"_s, u"Инженер группы сопровождения"_s},
    {u"PETROVA"_s, 2, u"Петрова Анна Викторовна"_s, u"Техник по учёту вычислительной техники"_s},
    {u"GUEST"_s, 3, u"Гость"_s, u"Только просмотр"_s},
};

void refuseExistingInventory(db::Transaction& tx) {
    QStringList tables = {u"SPCEH"_s, u"SPOTDEL"_s, u"SPBUILDING"_s, u"SPPCID"_s, u"ARHIVPK1"_s, u"ARHIVKPK"_s};
    for (const ComponentKind& k : componentKinds()) tables << k.table;
    for (const QString& t : tables) {
        db::Query q(tx, u"select first 1 1 from "_s + t);
        if (!q.first().isEmpty())
            throw Failure{u"the database already holds data (table "_s + t +
                          u" has rows); demo data go into a new database only"_s};
    }
}

std::vector<KeyName> keyNames(db::Transaction& tx, const QString& sql) {
    db::Query q(tx, sql);
    q.exec();
    std::vector<KeyName> out;
    while (q.next()) out.push_back({q.row().value(0).toInt(), q.row().value(1).toString()});
    return out;
}

// First pass: how many keys each sequence must give, and how many rows follow.
class CountingSink : public RowSink {
public:
    int nextKey(const QString& sequence) override { return ++counts[sequence]; }
    void insert(const TableShape&, const QVariantList&) override { ++rows; }

    std::map<QString, int> counts;
    qint64 rows = 0;
};

// Second pass: keys from blocks reserved in one step per sequence.
std::map<QString, int> reserveKeys(db::Transaction& tx, const std::map<QString, int>& counts) {
    std::map<QString, int> first;
    for (const auto& [sequence, n] : counts) {
        // The identifier procedures hand out the sequence's new value, so
        // advancing it by n reserves the n keys below the result.
        db::Query q(tx, u"select gen_id("_s + sequence + u", "_s + QString::number(n) + u") from RDB$DATABASE"_s);
        const int last = q.first().value(0).toInt();
        first[sequence] = last - n + 1;
    }
    return first;
}

// Rows through one prepared insert per table.
class DatabaseWriter {
public:
    DatabaseWriter(db::Transaction& tx, const std::function<void(qint64, qint64)>& progress)
        : m_tx(tx), m_progress(progress) {}

    void expect(qint64 rows) { m_total = std::max<qint64>(rows, 1); }

    // The shape must outlive the writer: its address names its insert.
    void insert(const TableShape& table, const QVariantList& values) {
        std::unique_ptr<db::Query>& q = m_inserts[&table];
        if (!q) {
            QStringList marks;
            for (const QString& c : table.columns) marks << u':' + c;
            q = std::make_unique<db::Query>(m_tx, u"insert into "_s + table.table + u" ("_s +
                                                      table.columns.join(u", "_s) + u") values ("_s +
                                                      marks.join(u", "_s) + u')');
        }
        // The columns are distinct, so the parameters are in column order.
        for (qsizetype i = 0; i < values.size(); ++i) q->bindAt(int(i), values[i]);
        q->exec();
        ++m_done;
        if (m_progress && m_done * 10 / m_total != (m_done - 1) * 10 / m_total) m_progress(m_done, m_total);
    }

private:
    db::Transaction& m_tx;
    std::unordered_map<const TableShape*, std::unique_ptr<db::Query>> m_inserts;
    qint64 m_done = 0;
    qint64 m_total = 1;
    std::function<void(qint64, qint64)> m_progress;
};

// The second pass makes its rows on a thread of its own and hands them over
// in batches, so that making rows and writing them overlap. The keys come
// from the reserved blocks, in the order the generator asks for them.
class HandOver : public RowSink {
public:
    struct Row {
        const TableShape* table; // the hand-over's own copy
        QVariantList values;
    };
    using Batch = std::vector<Row>;

    HandOver() { m_filling.reserve(kBatch); }

    // ---- the generator's side

    void start(std::map<QString, int> firstKeys) { m_next = std::move(firstKeys); }

    int nextKey(const QString& sequence) override { return m_next[sequence]++; }

    void insert(const TableShape& table, const QVariantList& values) override {
        // The generator's shapes may go before the last rows are written.
        const TableShape*& own = m_shapes[&table];
        if (!own) own = &m_copies.emplace_back(table);
        m_filling.push_back({own, values});
        if (m_filling.size() == kBatch) publish();
    }

    // After the last row, or with the generator's failure.
    void close(std::exception_ptr failure) noexcept {
        try {
            if (!failure && !m_filling.empty()) publish();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_failure = failure;
        m_ready.notify_all();
    }

    // ---- the writer's side

    // The next batch; an empty one at the end. Throws the generator's failure.
    Batch take() {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [&] { return !m_queue.empty() || m_closed; });
        if (m_queue.empty()) {
            if (m_failure) std::rethrow_exception(m_failure);
            return {};
        }
        Batch b = std::move(m_queue.front());
        m_queue.pop_front();
        m_room.notify_all();
        return b;
    }

    // The writer failed: the generator stops at its next batch.
    void abandon() noexcept {
        const std::lock_guard lock(m_mutex);
        m_abandoned = true;
        m_room.notify_all();
    }

private:
    struct Abandoned {};
    static constexpr std::size_t kBatch = 2048;
    static constexpr std::size_t kInFlight = 8;

    void publish() {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [&] { return m_queue.size() < kInFlight || m_abandoned; });
        if (m_abandoned) throw Abandoned{};
        m_queue.push_back(std::move(m_filling));
        m_filling = Batch();
        m_filling.reserve(kBatch);
        m_ready.notify_all();
    }

    // the generator's
    std::map<QString, int> m_next;
    std::unordered_map<const TableShape*, const TableShape*> m_shapes;
    std::deque<TableShape> m_copies; // elements stay where they are
    Batch m_filling;
    // shared
    std::mutex m_mutex;
    std::condition_variable m_ready, m_room;
    std::deque<Batch> m_queue;
    bool m_closed = false;
    bool m_abandoned = false;
    std::exception_ptr m_failure;
};

// Both passes of the generator run on one thread of their own, the second
// in the memory the first gave back, while this one writes the rows.
InventoryCounts writeInventory(const InventoryInput& input, const InventorySize& size, db::Transaction& tx,
                               const std::function<void(qint64, qint64)>& progress) {
    std::promise<CountingSink> counted;
    std::promise<std::map<QString, int>> reserved;
    std::future<CountingSink> countedLater = counted.get_future();
    std::future<std::map<QString, int>> reservedLater = reserved.get_future();
    HandOver handOver;
    InventoryCounts counts;
    std::thread generator([&] {
        std::exception_ptr failure;
        bool countDelivered = false;
        try {
            CountingSink counting;
            generateInventory(input, size, counting);
            counted.set_value(std::move(counting));
            countDelivered = true;
            handOver.start(reservedLater.get());
            counts = generateInventory(input, size, handOver);
        } catch (...) {
            failure = std::current_exception();
            if (!countDelivered) counted.set_exception(failure);
        }
        handOver.close(failure);
    });
    DatabaseWriter writer(tx, progress);
    bool keysDelivered = false;
    try {
        const CountingSink counting = countedLater.get();
        writer.expect(counting.rows);
        reserved.set_value(reserveKeys(tx, counting.counts));
        keysDelivered = true;
        for (HandOver::Batch b = handOver.take(); !b.empty(); b = handOver.take())
            for (const HandOver::Row& row : b) writer.insert(*row.table, row.values);
    } catch (...) {
        if (!keysDelivered) reserved.set_exception(std::current_exception());
        handOver.abandon();
        generator.join();
        throw;
    }
    generator.join();
    return counts;
}

// For the load only, the database writes pages without waiting for the disk,
// and the indexes that guard nothing (neither unique nor a constraint's) are
// inactive: built once from the loaded rows instead of row by row. Both are
// put back whatever happens. What the database refuses (a user who is not the
// owner) is left as it is; the load is then only slower.
class LoadMode {
public:
    explicit LoadMode(db::Database& database) : m_db(database) {
        try {
            if (m_db.forcedWrites()) {
                m_db.setForcedWrites(false);
                m_forcedWrites = true;
            }
        } catch (const db::DbError&) {
        }
        try {
            deactivateIndexes();
        } catch (const db::DbError&) {
            m_indexes.clear();
        } catch (...) {
            restoreQuietly();
            throw;
        }
    }

    ~LoadMode() { restoreQuietly(); }
    LoadMode(const LoadMode&) = delete;
    LoadMode& operator=(const LoadMode&) = delete;

    // After the load, once its statements are gone: throws the first failure
    // when the database cannot be put back, having tried both.
    void restore() {
        std::exception_ptr failure;
        try {
            if (!m_indexes.empty()) {
                db::Transaction tx(m_db, db::TxMode::ConcurrencyNoWait);
                for (const QString& index : m_indexes) db::execute(tx, u"alter index "_s + index + u" active"_s);
                tx.commit();
                m_indexes.clear();
            }
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            if (m_forcedWrites) {
                m_db.setForcedWrites(true);
                m_forcedWrites = false;
            }
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
        if (failure) std::rethrow_exception(failure);
    }

private:
    void deactivateIndexes() {
        db::Transaction tx(m_db, db::TxMode::ConcurrencyNoWait);
        db::Query q(tx, u"select trim(i.RDB$INDEX_NAME) from RDB$INDICES i "
                        "where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0 and coalesce(i.RDB$UNIQUE_FLAG, 0) = 0 "
                        "and coalesce(i.RDB$INDEX_INACTIVE, 0) = 0 "
                        "and not exists (select 1 from RDB$RELATION_CONSTRAINTS c "
                        "where c.RDB$INDEX_NAME = i.RDB$INDEX_NAME) order by 1"_s);
        q.exec();
        QStringList names;
        while (q.next()) names << u'"' + q.row().value(0).toString().replace(u'"', u"\"\""_s) + u'"';
        q.close();
        for (const QString& index : names) db::execute(tx, u"alter index "_s + index + u" inactive"_s);
        tx.commit();
        m_indexes = names;
    }

    void restoreQuietly() noexcept {
        try {
            restore();
        } catch (...) {
        }
    }

    db::Database& m_db;
    bool m_forcedWrites = false; // switched off here, to be switched on again
    QStringList m_indexes;       // made inactive here
};

std::vector<DemoLogin> addUsers(db::Transaction& tx, const DemoOptions& options) {
    std::vector<DemoLogin> logins;
    db::Query admin(tx, u"select NAME, PASSWORDA from AUTHINFO where ID = 1"_s);
    const db::Row a = admin.first();
    if (!a.isEmpty() && a.text(u"PASSWORDA").isEmpty()) {
        const bool given = !options.adminPassword.isEmpty();
        const QString password = given ? options.adminPassword : generatePassword();
        logins.push_back({storePassword(tx, QString(), password), 1, password, !given});
    }
    db::Query exists(tx, u"select 1 from AUTHINFO where NAME = :NAME"_s);
    db::Query add(tx, u"insert into AUTHINFO (ID, NAME, TYPEA, PASSWORDA, FULLNAME, DESCRIPTION) "
                      "values (:ID, :NAME, :TYPEA, null, :FULLNAME, :DESCRIPTION)"_s);
    for (const DemoUser& u : kUsers) {
        exists.bind(u"NAME"_s, u.name);
        if (!exists.first().isEmpty()) continue; // an existing user keeps his password
        add.bind(u"ID"_s, db::GetNewId(tx, u"PR_GET_IDADMIN"_s));
        add.bind(u"NAME"_s, u.name);
        add.bind(u"TYPEA"_s, u.rights);
        add.bind(u"FULLNAME"_s, u.fullName);
        add.bind(u"DESCRIPTION"_s, u.description);
        add.exec();
        const QString password = generatePassword();
        storePassword(tx, u.name, password);
        logins.push_back({u.name, u.rights, password, true});
    }
    return logins;
}

} // namespace

namespace {
// The demo's archive texts are written as a Russian workstation writes them
// (decimal comma), so the demo database reads the same on every machine.
class RussianNumbers {
public:
    RussianNumbers() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    ~RussianNumbers() { QLocale::setDefault(m_saved); }
    RussianNumbers(const RussianNumbers&) = delete;
    RussianNumbers& operator=(const RussianNumbers&) = delete;

private:
    QLocale m_saved;
};
} // namespace

DemoSummary fillDemo(db::Database& database, const DemoOptions& options) {
    const RussianNumbers numbers;
    {
        db::Transaction check(database, db::TxMode::ConcurrencyNoWait);
        refuseExistingInventory(check);
    }
    LoadMode load(database);
    db::Transaction tx(database, db::TxMode::ConcurrencyNoWait);

    InventoryInput input;
    input.refs.load(tx);
    input.states = keyNames(tx, u"select IDSTATE, STATE from STATUS order by IDSTATE"_s);
    input.pcTypes = keyNames(tx, u"select IDTYPE, NAMETYPE from SPPCTYPE order by IDTYPE"_s);
    input.elements = keyNames(tx, u"select ID, ELEMENT from SPELEMENT order by ID"_s);
    {
        db::Query admin(tx, u"select NAME from AUTHINFO where ID = 1"_s);
        const db::Row a = admin.first();
        input.catalogueUser = a.isEmpty() ? u"ADMIN"_s : a.text(u"NAME");
    }
    for (const DemoUser& u : kUsers)
        if (u.rights == 2) input.staff << u.name;

    DemoSummary summary;
    summary.logins = addUsers(tx, options);

    const InventorySize size{options.pcs, options.processors, options.seed};
    const InventoryCounts counts = writeInventory(input, size, tx, options.progress);
    tx.commit();
    load.restore();

    summary.pcs = counts.pcs;
    summary.components = counts.components;
    summary.archiveRows = counts.archiveRows;
    summary.network = counts.network;
    return summary;
}

} // namespace dbtool
