#include "Database.h"

#include "Cp1251.h"
#include "FbCommon.h"

#include <ibase.h>

namespace db {

// ---------------------------------------------------------------- errors

namespace fb {

IMaster* master() {
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util() { return master()->getUtilInterface(); }

void raise(IStatus* status) {
    char buffer[4096];
    const unsigned n = util()->formatStatus(buffer, sizeof buffer, status);
    long code = 0;
    const intptr_t* v = status->getErrors();
    if (v && v[0] == isc_arg_gds) code = long(v[1]);
    throw DbError(fromCp1251(buffer, qsizetype(n)).trimmed(), code);
}

void raise(const FbException& e) { raise(e.getStatus()); }

} // namespace fb

DbError::DbError(QString message, long code)
    : m_message(std::move(message)), m_code(code), m_what(m_message.toUtf8()) {}

bool DbError::contains(QStringView text) const { return m_message.contains(text); }

DbError::Kind DbError::classify() const {
    if (contains(u"store duplicate value")) return Kind::Duplicate;
    if (contains(u"violation of PRIMARY")) return Kind::Primary;
    if (contains(u"violation of FOREIGN KEY")) return Kind::ForeignKey;
    return Kind::Other;
}

bool DbError::isLockConflict() const {
    return m_code == isc_lock_conflict || m_code == isc_deadlock || m_code == isc_update_conflict ||
           contains(u"lock conflict");
}

// ---------------------------------------------------------------- database

namespace {

std::vector<unsigned char> buildDpb(const ConnectParams& p, int pageSize, bool create) {
    return fb::call([&](fb::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* dpb = fb::util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        struct D {
            Firebird::IXpbBuilder* b;
            ~D() { b->dispose(); }
        } guard{dpb};
        if (!p.user.isEmpty()) dpb->insertString(st, isc_dpb_user_name, toCp1251(p.user).constData());
        if (!p.password.isEmpty())
            dpb->insertString(st, isc_dpb_password, toCp1251(p.password).constData());
        if (!p.charset.isEmpty()) dpb->insertString(st, isc_dpb_lc_ctype, p.charset.toLatin1().constData());
        dpb->insertInt(st, isc_dpb_sql_dialect, 3);
        if (create) {
            dpb->insertInt(st, isc_dpb_page_size, pageSize);
            dpb->insertString(st, isc_dpb_set_db_charset, "WIN1251");
        }
        const unsigned char* buf = dpb->getBuffer(st);
        return std::vector<unsigned char>(buf, buf + dpb->getBufferLength(st));
    });
}

} // namespace

Database::Database() : d(std::make_unique<Impl>()) {}

Database::~Database() {
    try {
        disconnect();
    } catch (const DbError&) {
        fb::release(d->att);
    }
}

static void attach(Database::Impl& d, const QString& name, const ConnectParams& params, bool create,
                   int pageSize) {
    if (d.att) throw DbError(QStringLiteral("The database is already connected"));
    const auto dpb = buildDpb(params, pageSize, create);
    // The file name goes to the client in the system's own encoding.
    const QByteArray file = name.toLocal8Bit();
    d.att = fb::call([&](fb::ThrowStatusWrapper* st) {
        Firebird::IProvider* prov = fb::master()->getDispatcher();
        struct R {
            Firebird::IProvider* p;
            ~R() { p->release(); }
        } guard{prov};
        return create ? prov->createDatabase(st, file.constData(), unsigned(dpb.size()), dpb.data())
                      : prov->attachDatabase(st, file.constData(), unsigned(dpb.size()), dpb.data());
    });
    d.name = name;
    d.textCharset = params.charset.compare(u"WIN1251", Qt::CaseInsensitive) == 0 ? fb::kCharsetWin1251 : 0;
}

void Database::connect(const QString& name, const ConnectParams& params) {
    attach(*d, name, params, false, 0);
}

void Database::create(const QString& name, const ConnectParams& params, int pageSize) {
    attach(*d, name, params, true, pageSize);
}

void Database::disconnect() {
    if (!d->att) return;
    fb::call([&](fb::ThrowStatusWrapper* st) { d->att->detach(st); });
    d->att = nullptr; // detach released it
}

bool Database::connected() const { return d->att != nullptr; }

QString Database::name() const { return d->name; }

// ---------------------------------------------------------------- transaction

Transaction::Transaction(Database& db, TxMode mode) : d(std::make_unique<Impl>()) {
    d->db = &db;
    d->mode = mode;
}

Transaction::~Transaction() {
    if (!d->tra) return;
    try {
        rollback();
    } catch (const DbError&) {
        fb::release(d->tra);
    }
}

void Transaction::start() {
    if (d->tra) return;
    if (!d->db->impl()->att) throw DbError(QStringLiteral("The database is not connected"));
    std::vector<unsigned char> tpb;
    switch (d->mode) {
    case TxMode::ConcurrencyNoWait:
        tpb = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_nowait};
        break;
    case TxMode::ReadCommittedRecVersionNoWait:
        tpb = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
        break;
    case TxMode::ServerDefault:
        break;
    }
    d->tra = fb::call([&](fb::ThrowStatusWrapper* st) {
        return d->db->impl()->att->startTransaction(st, unsigned(tpb.size()), tpb.empty() ? nullptr : tpb.data());
    });
}

void Transaction::commit() {
    if (!d->tra) return;
    fb::call([&](fb::ThrowStatusWrapper* st) { d->tra->commit(st); });
    d->tra = nullptr;
}

void Transaction::rollback() {
    if (!d->tra) return;
    try {
        fb::call([&](fb::ThrowStatusWrapper* st) { d->tra->rollback(st); });
    } catch (const DbError&) {
        // A transaction the server already lost cannot be rolled back; forget it.
        fb::release(d->tra);
        throw;
    }
    d->tra = nullptr;
}

void Transaction::commitRetaining() {
    if (!d->tra) return;
    fb::call([&](fb::ThrowStatusWrapper* st) { d->tra->commitRetaining(st); });
}

void Transaction::rollbackRetaining() {
    if (!d->tra) return;
    fb::call([&](fb::ThrowStatusWrapper* st) { d->tra->rollbackRetaining(st); });
}

bool Transaction::active() const { return d->tra != nullptr; }
TxMode Transaction::mode() const { return d->mode; }
Database& Transaction::database() const { return *d->db; }

// ---------------------------------------------------------------- rows

int Columns::indexOf(QStringView name) const {
    for (int i = 0; i < names.size(); ++i)
        if (QStringView(names[i]).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString Row::name(int i) const { return m_columns ? m_columns->names.value(i) : QString(); }

int Row::indexOf(QStringView name) const { return m_columns ? m_columns->indexOf(name) : -1; }

QVariant Row::value(int i) const { return i >= 0 && i < m_values.size() ? m_values[i] : QVariant(); }

QVariant Row::value(QStringView name) const { return value(indexOf(name)); }

} // namespace db
