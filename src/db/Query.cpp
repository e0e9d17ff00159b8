/*
 * Runs SQL through the Firebird client for one Transaction. SQL text with named parameters is
 * parsed, then prepared once for each attachment. Bound values are packed into an input message
 * whose layout follows their Qt types, and each result row is decoded from an output message into
 * QVariants. Query::exec goes through prepare, buildInput and fillInput, then either opens a
 * cursor or executes. next either returns the single row an execute left in outBuf or fetches from
 * the cursor, and first combines exec, next and close. Text travels in Windows-1251, and blobs are
 * read whole while a row is decoded.
 */
#include "Cp1251.h"
#include "Database.h"
#include "FbCommon.h"
#include "SqlParams.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstring>

namespace db {

namespace {

using namespace Firebird;

// One column of a message buffer: the value starts at offset and its 2-byte null flag is at
// nullOffset. Input fields set only offset, nullOffset and type.
struct Field {
    unsigned type = 0;
    int scale = 0;
    unsigned subType = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned length = 0;
};

QDate decodeDate(ISC_DATE d) {
    unsigned y = 0, m = 0, day = 0;
    fb::util()->decodeDate(d, &y, &m, &day);
    return QDate(int(y), int(m), int(day));
}

QTime decodeTime(ISC_TIME t) {
    unsigned h = 0, m = 0, s = 0, frac = 0;
    fb::util()->decodeTime(t, &h, &m, &s, &frac);
    // For example, a frac of 12345 becomes 1234 ms, so the last digit is lost.
    return QTime(int(h), int(m), int(s), int(frac / 10)); // fractions are 1/10000 s
}

ISC_DATE encodeDate(const QDate& d) {
    return fb::util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME encodeTime(const QTime& t) {
    return fb::util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                  unsigned(t.msec()) * 10);
}

// Text travels in a buffer rounded up, so that values of different lengths
// reuse the input layout instead of rebuilding it on every execution.
unsigned textSlot(qsizetype bytes) {
    // Starts at 64 and doubles until the value fits. For example, 100 gives 128 and 5000 gives
    // 8192. Anything over 16384 reaches 32768 and is capped to 32765, the VARCHAR limit, and
    // fillInput rejects a value still longer than that.
    unsigned n = 64;
    while (n < unsigned(bytes) && n < 32768) n *= 2;
    return std::min(n, 32765u);
}

// NUMERIC values arrive as integers with a negative scale; for example, 12345 with scale -2 gives
// 123.45 as a double.
double scaled(qint64 v, int scale) {
    return scale == 0 ? double(v) : double(v) * std::pow(10.0, scale);
}

// How one bound value travels to the server; the server converts it to the
// parameter's own type.
struct InputSlot {
    // A NULL gets {SQL_VARYING, 1, 0, 0}. Slots are compared whole to decide whether inMeta can be
    // reused.
    unsigned type = SQL_VARYING;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    bool operator==(const InputSlot&) const = default;
};

} // namespace

struct Query::Impl {
    Transaction* tx = nullptr;
    QString sql;
    ParsedSql parsed;
    // Indexed by name; parsed.positions maps each placeholder to one of these, so a name used
    // twice shares one value.
    QVariantList bound; // one value per parameter name

    // The attachment stmt belongs to, held as long as stmt (see Transaction::Impl).
    fb::Handle<IAttachment> preparedOn;
    fb::Handle<IStatement> stmt;
    // Taken from the statement's flags; exec opens a cursor when it is set and executes directly
    // when it is not.
    bool hasCursor = false;

    // input
    std::vector<InputSlot> inSlots;
    fb::Handle<IMessageMetadata> inMeta;
    std::vector<Field> inFields;
    std::vector<unsigned char> inBuf;

    // output
    fb::Handle<IMessageMetadata> outMeta;
    std::vector<Field> outFields;
    std::vector<unsigned char> outBuf;
    // Shared with every Row decoded, so each row carries the column names without a copy.
    std::shared_ptr<const Columns> columns;

    fb::Handle<IResultSet> cursor;
    // Set only for statements without a cursor that have output columns.
    bool pendingSingleton = false; // execute procedure: one row already in outBuf
    Row row;
    // Set only by statements without a cursor; a SELECT leaves it at 0.
    int affected = 0;

    ~Impl() { reset(); }

    // prepare compares the attachment this currently holds with preparedOn.
    Database::Impl& db() const { return *tx->database().impl(); }

    // A cursor that cannot be closed died with its transaction.
    void closeCursor() noexcept {
        cursor.finishQuietly([](auto* st, IResultSet* c) { c->close(st); });
    }

    // The cursor is closed before the statement is freed, and preparedOn is dropped after it, so
    // the attachment outlives both. outFields and outBuf are kept here and overwritten by the next
    // prepare.
    void reset() noexcept {
        closeCursor();
        inMeta.reset();
        outMeta.reset();
        // A statement of a lost attachment cannot be freed; it is let go.
        stmt.finishQuietly([](auto* st, IStatement* s) { s->free(st); });
        preparedOn.reset();
        inSlots.clear();
        pendingSingleton = false;
    }

    void prepare() {
        // A prepared statement is reused only while the Database still holds the attachment it was
        // prepared on; after a reconnect it is prepared again.
        if (stmt && preparedOn.get() == db().att.get()) return;
        reset();
        if (!db().att) throw DbError(QStringLiteral("The database is not connected"));
        IAttachment* att = db().att.get();
        // live() throws a lost connection when the transaction belongs to an older attachment.
        ITransaction* tra = tx->impl()->live();
        const QByteArray text = toCp1251(parsed.text);
        // Kept in locals until everything is read, so a failure half-way
        // leaves nothing half-prepared behind.
        fb::Handle<IStatement> prepared(fb::call([&](fb::ThrowStatusWrapper* st) {
            // The 3 is the SQL dialect; execute below uses the same one.
            return att->prepare(st, tra, unsigned(text.size()), text.constData(), 3,
                                IStatement::PREPARE_PREFETCH_METADATA);
        }));
        fb::call([&](fb::ThrowStatusWrapper* st) {
            const bool cursorFlag = (prepared->getFlags(st) & IStatement::FLAG_HAS_CURSOR) != 0;
            fb::Handle<IMessageMetadata> meta(prepared->getOutputMetadata(st));
            const unsigned n = meta->getCount(st);
            fb::Handle<IMetadataBuilder> b(meta->getBuilder(st));
            auto cols = std::make_shared<Columns>();
            for (unsigned i = 0; i < n; ++i) {
                // Masking off bit 0 drops the nullable flag. CHAR columns are rebuilt as VARYING
                // so that decodeRow handles just one text layout, a 2-byte length followed by the
                // bytes.
                const unsigned t = meta->getType(st, i) & ~1u;
                if (t == SQL_TEXT) b->setType(st, i, SQL_VARYING);
                const char* alias = meta->getAlias(st, i);
                cols->names << fromCp1251(alias, qsizetype(std::strlen(alias)));
            }
            // The offsets and lengths are read from the rebuilt metadata, not the server's
            // original metadata, because changing types moves them.
            fb::Handle<IMessageMetadata> out(b->getMetadata(st));
            std::vector<Field> fields(n);
            for (unsigned i = 0; i < n; ++i) {
                Field& f = fields[i];
                f.type = out->getType(st, i) & ~1u;
                f.scale = out->getScale(st, i);
                f.subType = unsigned(out->getSubType(st, i));
                f.charset = out->getCharSet(st, i);
                f.offset = out->getOffset(st, i);
                f.nullOffset = out->getNullOffset(st, i);
                f.length = out->getLength(st, i);
            }
            outBuf.assign(out->getMessageLength(st), 0);
            outFields = std::move(fields);
            outMeta = std::move(out);
            columns = std::move(cols);
            // Members are set only after every read has succeeded.
            hasCursor = cursorFlag;
        });
        // share adds a reference, so the attachment stays alive as long as stmt does.
        preparedOn = fb::share(att);
        stmt = std::move(prepared);
    }

    // Every integer type goes out as 64 bits, bool as BOOLEAN, and floating types as DOUBLE.
    // QByteArray goes as octets (charset 1), and everything else goes through toString in the
    // database's text charset. Text lengths are rounded by textSlot, so "abc" and "abcd" both get
    // 64 and share one layout.
    InputSlot slotFor(const QVariant& v) const {
        InputSlot s;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::UShort:
            s.type = SQL_INT64;
            s.length = 8;
            break;
        case QMetaType::Bool:
            s.type = SQL_BOOLEAN;
            s.length = 1;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            s.type = SQL_DOUBLE;
            s.length = 8;
            break;
        case QMetaType::QDate:
            s.type = SQL_TYPE_DATE;
            s.length = 4;
            break;
        case QMetaType::QTime:
            s.type = SQL_TYPE_TIME;
            s.length = 4;
            break;
        case QMetaType::QDateTime:
            s.type = SQL_TIMESTAMP;
            s.length = 8;
            break;
        case QMetaType::QByteArray:
            s.type = SQL_VARYING;
            s.length = textSlot(v.toByteArray().size());
            s.charset = 1; // octets
            break;
        default:
            s.type = SQL_VARYING;
            // The length is counted in characters; Windows-1251 uses one byte per character.
            s.length = textSlot(v.toString().size());
            s.charset = tx->database().impl()->textCharset;
            break;
        }
        return s;
    }

    void buildInput() {
        // One slot per placeholder, not per name.
        const int n = int(parsed.positions.size());
        std::vector<InputSlot> wanted(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const QVariant& v = bound[parsed.positions[size_t(i)]];
            // NULLs still need a type; text is accepted by every parameter.
            wanted[size_t(i)] = v.isNull() ? InputSlot{SQL_VARYING, 1, 0, 0} : slotFor(v);
        }
        // Reused when every slot matches, such as when one int is rebound with another int.
        if (inMeta && wanted == inSlots) return;
        inMeta.reset();
        fb::call([&](fb::ThrowStatusWrapper* st) {
            fb::Handle<IMetadataBuilder> b(fb::master()->getMetadataBuilder(st, unsigned(n)));
            for (int i = 0; i < n; ++i) {
                const InputSlot& s = wanted[size_t(i)];
                // OR-ing 1 marks each parameter nullable, so its null flag is honoured.
                b->setType(st, unsigned(i), s.type | 1u);
                b->setLength(st, unsigned(i), s.length);
                if (s.type == SQL_VARYING) b->setCharSet(st, unsigned(i), s.charset);
                b->setScale(st, unsigned(i), s.scale);
            }
            fb::Handle<IMessageMetadata> meta(b->getMetadata(st));
            std::vector<Field> fields(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                fields[size_t(i)].offset = meta->getOffset(st, unsigned(i));
                fields[size_t(i)].nullOffset = meta->getNullOffset(st, unsigned(i));
                fields[size_t(i)].type = wanted[size_t(i)].type;
            }
            inBuf.assign(meta->getMessageLength(st), 0);
            inFields = std::move(fields);
            inMeta = std::move(meta);
        });
        // Recorded only after the call succeeds, so a failure leaves inMeta empty and the next
        // exec rebuilds it.
        inSlots = std::move(wanted);
    }

    void fillInput() {
        for (size_t i = 0; i < inFields.size(); ++i) {
            const QVariant& v = bound[parsed.positions[i]];
            const Field& f = inFields[i];
            unsigned char* p = inBuf.data() + f.offset;
            // A flag of -1 sends NULL; the value bytes are then left as they are.
            auto* nullFlag = reinterpret_cast<short*>(inBuf.data() + f.nullOffset);
            *nullFlag = v.isNull() ? -1 : 0;
            if (v.isNull()) continue;
            switch (f.type) {
            case SQL_INT64: {
                const qint64 x = v.toLongLong();
                std::memcpy(p, &x, 8);
                break;
            }
            case SQL_BOOLEAN: *p = v.toBool() ? 1 : 0; break;
            case SQL_DOUBLE: {
                const double x = v.toDouble();
                std::memcpy(p, &x, 8);
                break;
            }
            case SQL_TYPE_DATE: {
                const ISC_DATE x = encodeDate(v.toDate());
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_TYPE_TIME: {
                const ISC_TIME x = encodeTime(v.toTime());
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                const ISC_TIMESTAMP x{encodeDate(dt.date()), encodeTime(dt.time())};
                std::memcpy(p, &x, sizeof x);
                break;
            }
            default: {
                // Only the SQL_VARYING slots reach here: a 2-byte length, then the bytes.
                const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : toCp1251(v.toString());
                // The slot was sized from the value when buildInput ran, so this trips only for
                // text beyond 32765 bytes.
                if (bytes.size() > qsizetype(inSlots[i].length))
                    throw DbError(QStringLiteral("A text parameter is longer than 32765 characters"));
                const auto len = static_cast<unsigned short>(bytes.size());
                std::memcpy(p, &len, 2);
                std::memcpy(p + 2, bytes.constData(), len);
                break;
            }
            }
        }
    }

    // Opens the blob by its id in the live transaction and reads 16 KiB segments. RESULT_SEGMENT
    // is a partial segment and is kept as well; any other code ends the loop. Sub-type 1 is text
    // and is decoded from Windows-1251, while any other sub-type comes back as raw bytes.
    QVariant readBlob(ISC_QUAD id, unsigned subType) {
        IAttachment* att = db().att.get();
        ITransaction* tra = tx->impl()->live();
        fb::Handle<IBlob> blob(
            fb::call([&](fb::ThrowStatusWrapper* st) { return att->openBlob(st, tra, &id, 0, nullptr); }));
        QByteArray bytes;
        fb::call([&](fb::ThrowStatusWrapper* st) {
            char chunk[16384];
            for (;;) {
                unsigned got = 0;
                const int rc = blob->getSegment(st, sizeof chunk, chunk, &got);
                if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                    bytes.append(chunk, qsizetype(got));
                else
                    break;
            }
        });
        // If close fails, finish releases the blob and rethrows.
        blob.finish([](auto* st, IBlob* b) { b->close(st); });
        if (subType == 1) return fromCp1251(bytes);
        return bytes;
    }

    // Reads outBuf after a fetch or an execute. A nonzero null flag gives an invalid QVariant, and
    // types not listed below become null too.
    Row decodeRow() {
        QVariantList values;
        values.reserve(qsizetype(outFields.size()));
        const unsigned char* base = outBuf.data();
        for (const Field& f : outFields) {
            if (*reinterpret_cast<const short*>(base + f.nullOffset)) {
                values.append(QVariant());
                continue;
            }
            const unsigned char* p = base + f.offset;
            switch (f.type) {
            case SQL_VARYING: {
                unsigned short len = 0;
                std::memcpy(&len, p, 2);
                const char* s = reinterpret_cast<const char*>(p + 2);
                if (f.charset == 1)
                    values.append(QByteArray(s, len)); // octets
                else
                    values.append(fromCp1251(s, len));
                break;
            }
            case SQL_SHORT: {
                qint16 x;
                std::memcpy(&x, p, 2);
                // A scaled column becomes a double; for example, 250 with scale -1 gives 25.0.
                values.append(f.scale ? QVariant(scaled(x, f.scale)) : QVariant(int(x)));
                break;
            }
            case SQL_LONG: {
                qint32 x;
                std::memcpy(&x, p, 4);
                values.append(f.scale ? QVariant(scaled(x, f.scale)) : QVariant(int(x)));
                break;
            }
            case SQL_INT64: {
                qint64 x;
                std::memcpy(&x, p, 8);
                values.append(f.scale ? QVariant(scaled(x, f.scale)) : QVariant(qlonglong(x)));
                break;
            }
            case SQL_FLOAT: {
                float x;
                std::memcpy(&x, p, 4);
                values.append(double(x));
                break;
            }
            case SQL_DOUBLE:
            case SQL_D_FLOAT: {
                double x;
                std::memcpy(&x, p, 8);
                values.append(x);
                break;
            }
            case SQL_TYPE_DATE: {
                ISC_DATE x;
                std::memcpy(&x, p, sizeof x);
                values.append(decodeDate(x));
                break;
            }
            case SQL_TYPE_TIME: {
                ISC_TIME x;
                std::memcpy(&x, p, sizeof x);
                values.append(decodeTime(x));
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP x;
                std::memcpy(&x, p, sizeof x);
                values.append(QDateTime(decodeDate(x.timestamp_date), decodeTime(x.timestamp_time)));
                break;
            }
            case SQL_BOOLEAN: values.append(bool(*p)); break;
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, p, sizeof id);
                // Read on the spot, so each blob costs its own round trips for every row.
                values.append(readBlob(id, f.subType));
                break;
            }
            default: values.append(QVariant()); break;
            }
        }
        return Row(columns, std::move(values));
    }
};

Query::Query(Transaction& tx, const QString& sql) : d(std::make_unique<Impl>()) {
    d->tx = &tx;
    // An empty sql leaves the query waiting for setSql.
    if (!sql.isEmpty()) setSql(sql);
}

Query::~Query() = default;

void Query::setSql(const QString& sql) {
    // A new text drops the prepared statement and resets every binding to null, one per name.
    d->reset();
    d->sql = sql;
    d->parsed = parseSql(sql);
    d->bound = QVariantList(d->parsed.names.size());
    d->columns.reset();
    d->row = Row();
}

const QString& Query::sql() const {
    return d->sql;
}

QStringList Query::parameterNames() const {
    return d->parsed.names;
}

void Query::bind(const QString& name, const QVariant& value) {
    const int i = d->parsed.indexOf(name);
    // Unlike bindAll, an unknown name is an error here.
    if (i < 0) throw DbError(QStringLiteral("Unknown parameter :") + name);
    d->bound[i] = value;
}

void Query::bindAt(int index, const QVariant& value) {
    // The index counts distinct names, not placeholders.
    if (index < 0 || index >= d->bound.size())
        throw DbError(QStringLiteral("No parameter number ") + QString::number(index));
    d->bound[index] = value;
}

void Query::bindAll(const QVariantMap& values) {
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int i = d->parsed.indexOf(it.key());
        // Keys that are not parameters are ignored.
        if (i >= 0) d->bound[i] = it.value();
    }
}

void Query::clearBindings() {
    // Only the values are cleared; the input layout is rebuilt at the next exec if the slots
    // change.
    for (QVariant& v : d->bound) v = QVariant();
}

void Query::exec() {
    d->closeCursor();
    d->pendingSingleton = false;
    d->affected = 0;
    // The transaction is started first, so one that was committed runs again. buildInput must
    // follow prepare, whose reset clears inSlots.
    d->tx->start();
    d->prepare();
    d->buildInput();
    d->fillInput();
    ITransaction* tra = d->tx->impl()->live();
    fb::call([&](fb::ThrowStatusWrapper* st) {
        if (d->hasCursor) {
            // The previous cursor was already closed above, so reset only replaces an empty or
            // finished handle.
            d->cursor.reset(d->stmt->openCursor(st, tra, d->inMeta.get(), d->inBuf.data(), d->outMeta.get(), 0));
        } else {
            d->stmt->execute(st, tra, d->inMeta.get(), d->inBuf.data(), d->outMeta.get(), d->outBuf.data());
            d->pendingSingleton = !d->outFields.empty();
            // Rows affected are counted only for statements executed without a cursor.
            d->affected = int(d->stmt->getAffectedRecords(st));
        }
    });
}

bool Query::next() {
    // A singleton row is handed out once; the following call finds no cursor and returns false.
    if (d->pendingSingleton) {
        d->pendingSingleton = false;
        d->row = d->decodeRow();
        return true;
    }
    if (!d->cursor) return false;
    // A cursor of a transaction that outlived its attachment is not touched.
    d->tx->impl()->live();
    const int rc = fb::call([&](fb::ThrowStatusWrapper* st) { return d->cursor->fetchNext(st, d->outBuf.data()); });
    // Anything other than RESULT_OK ends the rows and closes the cursor, so later calls return
    // false.
    if (rc != IStatus::RESULT_OK) {
        d->closeCursor();
        return false;
    }
    d->row = d->decodeRow();
    return true;
}

const Row& Query::row() const {
    return d->row;
}

bool Query::isSelect() const {
    return d->hasCursor;
}

void Query::close() {
    d->closeCursor();
    d->pendingSingleton = false;
}

int Query::rowsAffected() const {
    return d->affected;
}

std::shared_ptr<const Columns> Query::columns() const {
    return d->columns;
}

// An empty Row stands for "no row", which exists relies on.
Row Query::first() {
    exec();
    Row r = next() ? row() : Row();
    close();
    return r;
}

// ---------------------------------------------------------------- helpers

namespace {

// Allows up to 63 ASCII letters, digits, underscores and dollar signs, not starting with a digit.
// callProcedure pastes this name straight into the SQL text.
bool isIdentifier(const QString& name) {
    if (name.isEmpty() || name.size() > 63) return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'$') return false;
    return !name[0].isDigit();
}

} // namespace

// With two inputs this builds "execute procedure NAME(:p0, :p1)". The result is the output row, or
// an empty Row when the procedure returns nothing.
Row callProcedure(Transaction& tx, const QString& name, const QVariantList& inputs) {
    if (!isIdentifier(name)) throw DbError(QStringLiteral("Invalid procedure name: ") + name);
    QString sql = QStringLiteral("execute procedure ") + name;
    if (!inputs.isEmpty()) {
        QStringList marks;
        for (int i = 0; i < inputs.size(); ++i) marks << QStringLiteral(":p") + QString::number(i);
        sql += u'(' + marks.join(u", ") + u')';
    }
    Query q(tx, sql);
    for (int i = 0; i < inputs.size(); ++i) q.bind(QStringLiteral("p") + QString::number(i), inputs[i]);
    q.exec();
    return q.next() ? q.row() : Row();
}

int GetNewId(Transaction& tx, const QString& procedureName) {
    const Row r = callProcedure(tx, procedureName);
    const QVariant num = r.value(u"NUM");
    if (num.isNull()) throw DbError(procedureName + QStringLiteral(" returned no NUM"));
    // The procedures of the migration steps return GEN_ID(...) - 1, so adding one yields the value
    // the sequence just reached.
    return num.toInt() + 1;
}

// Takes no parameters and returns no rows, using the same dialect 3 as prepare; the transaction is
// started first so that live() finds a handle.
void execute(Transaction& tx, const QString& sql) {
    tx.start();
    const QByteArray text = toCp1251(sql);
    IAttachment* att = tx.database().impl()->att.get();
    ITransaction* tra = tx.impl()->live();
    fb::call([&](fb::ThrowStatusWrapper* st) {
        att->execute(st, tra, unsigned(text.size()), text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    });
}

} // namespace db
