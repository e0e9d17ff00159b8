/*
 * Wraps the Firebird client for the rest of the program. Every client failure becomes a DbError
 * through fb::raise, and its kind is decided once from the status codes. Database keeps one
 * attachment in its Impl; connect and create share attach, which builds the parameter block from
 * ConnectParams. Transaction builds a parameter block per TxMode, and each commit or rollback path
 * decides whether to forget the handle. A lost connection is handled along every path: attach
 * replaces a lost attachment, disconnect drops it, and commit or rollback forget a transaction
 * whose attachment is gone.
 */
#include "Database.h"

#include "Cp1251.h"
#include "FbCommon.h"

#include <ibase.h>

#include <utility>

namespace db {

// ---------------------------------------------------------------- errors

namespace fb {

// The master interface is fetched once, on first use, and kept in a function-local static.
IMaster* master() {
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util() {
    return master()->getUtilInterface();
}

// Formats the whole status into a 4096-byte buffer, which is decoded as Windows-1251. It then
// walks the vector for the codes. Always throws.
void raise(IStatus* status) {
    char buffer[4096];
    const unsigned n = util()->formatStatus(buffer, sizeof buffer, status);
    QList<long> codes;
    if (const intptr_t* v = status->getErrors()) {
        while (*v != isc_arg_end) {
            // Only isc_arg_gds entries give codes; string and number arguments are stepped over.
            // Example: {isc_arg_gds, isc_no_dup, isc_arg_string, p, isc_arg_end} gives codes
            // [isc_no_dup] after two steps of 2.
            if (v[0] == isc_arg_gds) codes << long(v[1]);
            v += v[0] == isc_arg_cstring ? 3 : 2; // a counted string takes its length too
        }
    }
    throw DbError(fromCp1251(buffer, qsizetype(n)).trimmed(), std::move(codes));
}

void raise(const FbException& e) {
    raise(e.getStatus());
}

// Builds a status by hand so a vanished attachment yields the same DbError (kind LostConnection)
// as one the server reports.
void raiseLostConnection() {
    // The client's own code and text, so the message reads like any other.
    const intptr_t errors[] = {isc_arg_gds, isc_lost_db_connection, isc_arg_end};
    IStatus* status = master()->getStatus();
    // raise always throws, so the status is disposed by this guard's destructor during unwinding.
    struct Dispose {
        IStatus* s;
        ~Dispose() { s->dispose(); }
    } dispose{status};
    status->setErrors(errors);
    raise(status);
}

} // namespace fb

namespace {

bool isLost(long code) {
    switch (code) {
    case isc_att_shutdown:
    case isc_shutdown:
    case isc_shutinprog:
    case isc_conn_lost:
    case isc_lost_db_connection:
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_server_shutdown: return true;
    default:
        // Later clients add a secondary code for the reason of a shutdown;
        // the primary isc_att_shutdown above already decides.
        return false;
    }
}

DbError::Kind kindOf(long code) {
    switch (code) {
    case isc_no_dup: return DbError::Kind::Duplicate;
    case isc_unique_key_violation: return DbError::Kind::Primary;
    case isc_foreign_key: return DbError::Kind::ForeignKey;
    case isc_lock_conflict:
    case isc_update_conflict:
    case isc_read_conflict:
    case isc_deadlock:
    case isc_lock_timeout: return DbError::Kind::LockConflict;
    default: return DbError::Kind::Other;
    }
}

// Two passes, so a lost connection wins wherever it stands in the vector. Otherwise the first
// recognised code in status order decides. Example: [isc_no_dup, isc_conn_lost] gives
// LostConnection, and [isc_no_dup, isc_foreign_key] gives Duplicate.
DbError::Kind kindOf(const QList<long>& codes) {
    for (long c : codes)
        if (isLost(c)) return DbError::Kind::LostConnection;
    for (long c : codes)
        if (const DbError::Kind k = kindOf(c); k != DbError::Kind::Other) return k;
    return DbError::Kind::Other;
}

} // namespace

bool DbError::isFileInUse() const {
    // "I/O error during "lock" operation" followed by "Database already
    // opened with engine instance, incompatible with current".
    return m_codes.contains(isc_already_opened);
}

// A code of 0 means an empty list, so code() reports 0 and the kind is Other.
DbError::DbError(QString message, long code) : DbError(std::move(message), code ? QList<long>{code} : QList<long>{}) {}

DbError::DbError(QString message, QList<long> codes)
    : m_message(std::move(message)), m_codes(std::move(codes)), m_kind(kindOf(m_codes)), m_what(m_message.toUtf8()) {}

bool DbError::contains(QStringView text) const {
    return m_message.contains(text);
}

// ---------------------------------------------------------------- database

namespace {

// forceWrite: -1 leaves the database's setting, 0 or 1 changes it.
std::vector<unsigned char> buildDpb(const ConnectParams& p, int pageSize, bool create, int forceWrite = -1) {
    // User and password go in Windows-1251 and the charset name in Latin-1; dialect 3 is always
    // set. Page size and the WIN1251 default character set are added only when creating. The
    // buffer is copied into the vector before the builder handle ends.
    return fb::call([&](fb::ThrowStatusWrapper* st) {
        fb::Handle<Firebird::IXpbBuilder> dpb(fb::util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0));
        if (!p.user.isEmpty()) dpb->insertString(st, isc_dpb_user_name, toCp1251(p.user).constData());
        if (!p.password.isEmpty()) dpb->insertString(st, isc_dpb_password, toCp1251(p.password).constData());
        if (!p.charset.isEmpty()) dpb->insertString(st, isc_dpb_lc_ctype, p.charset.toLatin1().constData());
        dpb->insertInt(st, isc_dpb_sql_dialect, 3);
        if (p.connectTimeout > 0) dpb->insertInt(st, isc_dpb_connect_timeout, p.connectTimeout);
        if (forceWrite >= 0) dpb->insertInt(st, isc_dpb_force_write, forceWrite);
        if (create) {
            dpb->insertInt(st, isc_dpb_page_size, pageSize);
            dpb->insertString(st, isc_dpb_set_db_charset, "WIN1251");
        }
        const unsigned char* buf = dpb->getBuffer(st);
        return std::vector<unsigned char>(buf, buf + dpb->getBufferLength(st));
    });
}

// True when the attachment no longer answers because it is gone; an
// attachment that still works, or fails for another reason, is kept.
bool lost(Firebird::IAttachment* att) {
    // Any other failure of the ping counts as not lost, so the attachment is kept.
    try {
        fb::call([&](fb::ThrowStatusWrapper* st) { att->ping(st); });
        return false;
    } catch (const DbError& e) {
        return e.kind() == DbError::Kind::LostConnection;
    }
}

// A live attachment makes this throw. A lost one is reset first, so the old attachment is gone
// even if the new attach then fails.
void attach(Database::Impl& d, const QString& name, const ConnectParams& params, bool create, int pageSize) {
    if (d.att) {
        if (!lost(d.att.get())) throw DbError(QStringLiteral("The database is already connected"));
        d.att.reset();
    }
    const auto dpb = buildDpb(params, pageSize, create);
    // The file name goes to the client in the system's own encoding.
    const QByteArray file = name.toLocal8Bit();
    d.att.reset(fb::call([&](fb::ThrowStatusWrapper* st) {
        fb::Handle<Firebird::IProvider> prov(fb::master()->getDispatcher());
        return create ? prov->createDatabase(st, file.constData(), unsigned(dpb.size()), dpb.data())
                      : prov->attachDatabase(st, file.constData(), unsigned(dpb.size()), dpb.data());
    }));
    // Name and params are stored only after the attach succeeded; setForcedWrites reuses both.
    d.name = name;
    d.params = params;
    // The comparison ignores case: "win1251" gives fb::kCharsetWin1251, while "UTF8" or an empty
    // charset gives 0.
    d.textCharset = params.charset.compare(u"WIN1251", Qt::CaseInsensitive) == 0 ? fb::kCharsetWin1251 : 0;
}

} // namespace

Database::Database() : d(std::make_unique<Impl>()) {}

Database::~Database() {
    // Open transactions make detach fail; the attachment is let go regardless.
    d->att.finishQuietly([](auto* st, Firebird::IAttachment* a) { a->detach(st); });
}

void Database::connect(const QString& name, const ConnectParams& params) {
    attach(*d, name, params, false, 0);
}

void Database::create(const QString& name, const ConnectParams& params, int pageSize) {
    attach(*d, name, params, true, pageSize);
}

// tryFinish throws on failure. Only a lost connection is dropped here; any other error is rethrown
// with the attachment kept.
void Database::disconnect() {
    try {
        d->att.tryFinish([](auto* st, Firebird::IAttachment* a) { a->detach(st); });
    } catch (const DbError& e) {
        if (e.kind() != DbError::Kind::LostConnection) throw;
        d->att.reset();
    }
}

bool Database::connected() const {
    return bool(d->att);
}

QString Database::name() const {
    return d->name;
}

// Example: a buffer of {isc_info_forced_writes, 4, 0, 1, 0, 0, 0} gives length 4 and value 1, so
// the result is true.
bool Database::forcedWrites() const {
    if (!d->att) throw DbError(QStringLiteral("The database is not connected"));
    const unsigned char items[] = {isc_info_forced_writes, isc_info_end};
    unsigned char buffer[32] = {};
    fb::call([&](fb::ThrowStatusWrapper* st) { d->att->getInfo(st, sizeof items, items, sizeof buffer, buffer); });
    // The item, its length in two bytes, and the value; numbers little-endian.
    if (buffer[0] != isc_info_forced_writes)
        throw DbError(QStringLiteral("The server did not report the forced-writes setting"));
    const unsigned length = unsigned(buffer[1]) | unsigned(buffer[2]) << 8;
    unsigned value = 0;
    // At most four value bytes are read, so a larger length cannot shift past an unsigned or run
    // far into the buffer.
    for (unsigned i = 0; i < length && i < 4; ++i) value |= unsigned(buffer[3 + i]) << (8 * i);
    return value != 0;
}

// The setting travels in the parameter block of a second attachment made with the stored name and
// params. That attachment is detached at once, and the first one is left as it was.
void Database::setForcedWrites(bool on) {
    if (!d->att) throw DbError(QStringLiteral("The database is not connected"));
    const auto dpb = buildDpb(d->params, 0, false, on ? 1 : 0);
    const QByteArray file = d->name.toLocal8Bit();
    fb::Handle<Firebird::IAttachment> second(fb::call([&](fb::ThrowStatusWrapper* st) {
        fb::Handle<Firebird::IProvider> prov(fb::master()->getDispatcher());
        return prov->attachDatabase(st, file.constData(), unsigned(dpb.size()), dpb.data());
    }));
    second.finish([](auto* st, Firebird::IAttachment* a) { a->detach(st); });
}

// ---------------------------------------------------------------- transaction

Transaction::Transaction(Database& db, TxMode mode) : d(std::make_unique<Impl>()) {
    // Nothing is started here; start(), or a Query's exec, begins the transaction on demand.
    d->db = &db;
    d->connection = db.impl()->connection;
    d->mode = mode;
}

Transaction::~Transaction() {
    rollbackQuietly();
}

void Transaction::start() {
    if (d->live()) return;
    Database::Impl& db = *d->db->impl();
    if (!db.att) throw DbError(QStringLiteral("The database is not connected"));
    std::vector<unsigned char> tpb;
    switch (d->mode) {
    // Every mode but ServerDefault fills tpb. An empty tpb is passed as nullptr, so the server
    // applies its defaults.
    case TxMode::ConcurrencyNoWait: tpb = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_nowait}; break;
    case TxMode::ReadCommittedRecVersionNoWait:
        tpb = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
        break;
    case TxMode::ServerDefault: break;
    case TxMode::ConcurrencyReadOnlyNoWait:
        tpb = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
        break;
    }
    d->tra.reset(fb::call([&](fb::ThrowStatusWrapper* st) {
        return db.att->startTransaction(st, unsigned(tpb.size()), tpb.empty() ? nullptr : tpb.data());
    }));
    // The transaction also records its attachment through fb::share, next to the transaction
    // handle.
    d->att = fb::share(db.att.get());
}

void Transaction::commit() {
    if (!d->live()) return;
    // Only a lost connection forgets the transaction before rethrowing. Any other refused commit
    // leaves it live for a later rollback.
    try {
        // A refused commit leaves the transaction active, to be rolled back.
        d->tra.tryFinish([](auto* st, Firebird::ITransaction* t) { t->commit(st); });
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::LostConnection) d->forget();
        throw;
    }
    d->forget();
}

void Transaction::rollback() {
    if (!d->live()) return;
    // Unlike commit, every rollback failure forgets the transaction, so active() is false
    // afterwards.
    try {
        d->tra.tryFinish([](auto* st, Firebird::ITransaction* t) { t->rollback(st); });
    } catch (const DbError&) {
        // A transaction the server cannot roll back is lost to it anyway.
        d->forget();
        throw;
    }
    d->forget();
}

void Transaction::rollbackQuietly() noexcept {
    // An orphaned transaction gets no rollback call at all, and every path ends by forgetting it.
    if (!d->orphaned()) d->tra.finishQuietly([](auto* st, Firebird::ITransaction* t) { t->rollback(st); });
    d->forget();
}

void Transaction::commitRetaining() {
    // Both retaining calls act only on a live transaction, and it stays active afterwards.
    if (Firebird::ITransaction* t = d->live()) fb::call([&](fb::ThrowStatusWrapper* st) { t->commitRetaining(st); });
}

void Transaction::rollbackRetaining() {
    if (Firebird::ITransaction* t = d->live()) fb::call([&](fb::ThrowStatusWrapper* st) { t->rollbackRetaining(st); });
}

bool Transaction::active() const {
    // Tests the handle itself, not live(), so an orphaned transaction whose handle is still held
    // reads as active.
    return bool(d->tra);
}
TxMode Transaction::mode() const {
    return d->mode;
}
Database& Transaction::database() const {
    return *d->db;
}

// ---------------------------------------------------------------- rows

int Columns::indexOf(QStringView name) const {
    // A linear search in which the first case-insensitive match wins when names repeat.
    for (int i = 0; i < names.size(); ++i)
        if (QStringView(names[i]).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString Row::name(int i) const {
    // A row without columns, or an index out of range, gives an empty name.
    return m_columns ? m_columns->names.value(i) : QString();
}

int Row::indexOf(QStringView name) const {
    return m_columns ? m_columns->indexOf(name) : -1;
}

QVariant Row::value(int i) const {
    // An index out of range, including the -1 from indexOf for an absent name, gives a null
    // QVariant.
    return i >= 0 && i < m_values.size() ? m_values[i] : QVariant();
}

QVariant Row::value(QStringView name) const {
    return value(indexOf(name));
}

void shutdownEngine() noexcept {
    try {
        // Waits up to 10000 ms for the engine's threads and then releases the dispatcher. Any
        // DbError is swallowed so the noexcept holds.
        fb::call([](fb::ThrowStatusWrapper* st) {
            Firebird::IProvider* dispatcher = fb::master()->getDispatcher();
            dispatcher->shutdown(st, 10000, -3 /* fb_shutrsn_app_stopped */);
            dispatcher->release();
        });
    } catch (const DbError&) {
        // Nothing is left to stop.
    }
}

} // namespace db
