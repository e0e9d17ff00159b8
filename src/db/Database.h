#pragma once
// Thin layer over the Firebird client. Text crosses this boundary in
// Windows-1251; above it everything is QString. The client interface itself is
// only included by the .cpp files of this folder.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <exception>
#include <memory>
#include <vector>

namespace db {

// A failure reported by the server or the client library, with the message
// text exactly as the client formats it and every error code of its status.
class DbError : public std::exception {
public:
    // Decided once, from the codes; a lost connection wins over the others,
    // because whatever else the status says, the attachment is gone.
    enum class Kind {
        Other,
        Duplicate,      // "store duplicate value": a unique index refused a second value
        Primary,        // "violation of PRIMARY or UNIQUE KEY constraint"
        ForeignKey,     // "violation of FOREIGN KEY": a reference refused the change
        LockConflict,   // lock, update or read conflict, deadlock, lock time-out
        LostConnection, // the attachment was shut down, the network or the database went away
    };

    explicit DbError(QString message, long code = 0); // no code: Kind::Other
    DbError(QString message, QList<long> codes);

    const QString& message() const { return m_message; }
    long code() const { return m_codes.isEmpty() ? 0 : m_codes.first(); } // first code, 0 if none
    const QList<long>& codes() const { return m_codes; }                  // in the order of the status vector
    bool contains(QStringView text) const;
    Kind kind() const { return m_kind; }
    Kind classify() const { return m_kind; }
    bool isLockConflict() const { return m_kind == Kind::LockConflict; }
    // The embedded engine found the database file held by another process's
    // engine (another pc, pcdb, isql): nothing is wrong with the file itself.
    bool isFileInUse() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QList<long> m_codes;
    Kind m_kind = Kind::Other;
    QByteArray m_what;
};

struct ConnectParams {
    QString user;
    QString password;
    QString charset = QStringLiteral("WIN1251");
    int connectTimeout = 0; // seconds to reach a server; 0 leaves the client's default
};

// One attachment. Name is "host:path" (or "host/port:path") for a server, or a
// bare file path for the embedded engine.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Throws while attached, unless the attachment was lost: that one is let
    // go and replaced.
    void connect(const QString& name, const ConnectParams& params);
    // Creates a new database (dialect 3, default character set WIN1251) and
    // stays attached to it.
    void create(const QString& name, const ConnectParams& params, int pageSize = 8192);
    // Ends the attachment. An attachment already lost is let go without an
    // error; other failures (open transactions) throw and stay attached.
    void disconnect();
    bool connected() const;
    QString name() const;

    // Forced writes: every page goes through to the disk as it is written.
    // The setting belongs to the database (its header), not to an attachment.
    bool forcedWrites() const;
    // Changes it for every attachment, through a short second attachment of
    // the same user; only the owner or an administrator may.
    void setForcedWrites(bool on);

    struct Impl;
    Impl* impl() const { return d.get(); }

private:
    std::unique_ptr<Impl> d;
};

enum class TxMode {
    ConcurrencyNoWait, // snapshot; a lock conflict fails at once
    ReadCommittedRecVersionNoWait,
    ServerDefault, // no parameters: whatever the server takes by default
    // A snapshot that writes nothing: several reads that must agree with
    // each other (the main window's overview) and may never lock a row.
    ConcurrencyReadOnlyNoWait,
};

// Many transactions may be open at once on one attachment. The destructor
// rolls back an active transaction, so nothing is left half-done. A
// transaction that outlived its attachment throws Kind::LostConnection.
class Transaction {
public:
    Transaction(Database& db, TxMode mode = TxMode::ConcurrencyNoWait);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();    // no-op when already active
    void commit();   // no-op when not active
    void rollback(); // no-op when not active
    // For clean-up paths: rolls back, and when even that fails (the connection
    // is gone) forgets the transaction, so active() is false afterwards.
    void rollbackQuietly() noexcept;
    void commitRetaining();
    void rollbackRetaining();
    bool active() const;
    TxMode mode() const;
    Database& database() const;

    struct Impl;
    Impl* impl() const { return d.get(); }

private:
    std::unique_ptr<Impl> d;
};

// Column names shared by every row of one result.
struct Columns {
    QStringList names;                   // as the server reports them (upper case unless quoted)
    int indexOf(QStringView name) const; // case-insensitive; -1 when absent
};

// One fetched row. Values: int (SMALLINT, INTEGER), qlonglong (BIGINT),
// double (DOUBLE, FLOAT, NUMERIC/DECIMAL with a scale), QString (text),
// QDate, QTime, QDateTime (milliseconds kept), bool; NULL is a null QVariant.
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const Columns> columns, QVariantList values)
        : m_columns(std::move(columns)), m_values(std::move(values)) {}

    int count() const { return int(m_values.size()); }
    bool isEmpty() const { return m_values.isEmpty(); }
    QString name(int i) const;
    int indexOf(QStringView name) const;
    QVariant value(int i) const;
    QVariant value(QStringView name) const; // a null QVariant when the column is absent
    bool isNull(QStringView name) const { return value(name).isNull(); }
    QString text(QStringView name) const { return value(name).toString(); }
    int integer(QStringView name) const { return value(name).toInt(); }
    const QVariantList& values() const { return m_values; }
    QVariantList& values() { return m_values; }
    const std::shared_ptr<const Columns>& columns() const { return m_columns; }

private:
    std::shared_ptr<const Columns> m_columns;
    QVariantList m_values;
};

// A statement with :name parameters, prepared once and executed many times.
// Names are case-insensitive and may repeat; quotes and comments are respected.
class Query {
public:
    Query(Transaction& tx, const QString& sql = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setSql(const QString& sql); // closes and forgets the prepared statement
    const QString& sql() const;
    QStringList parameterNames() const;

    // Binding an unknown name throws DbError; an unbound parameter is NULL.
    void bind(const QString& name, const QVariant& value);
    // The same by the name's place in parameterNames(); for statements run
    // very many times. Throws DbError when out of range.
    void bindAt(int index, const QVariant& value);
    void bindAll(const QVariantMap& values); // keys that are not parameters are ignored
    void clearBindings();

    // Starts the transaction when it is not active, prepares on first use and
    // executes. A select opens a cursor; read it with next().
    void exec();
    bool next();            // fetches the next row; false at the end
    const Row& row() const; // the row fetched last
    QVariant value(QStringView column) const { return row().value(column); }
    bool isSelect() const;
    void close(); // closes an open cursor
    int rowsAffected() const;
    std::shared_ptr<const Columns> columns() const; // valid after exec

    // Convenience: exec and return the first row (empty Row when none).
    Row first();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Runs "execute procedure name(inputs...)" and returns its output row.
Row callProcedure(Transaction& tx, const QString& name, const QVariantList& inputs = {});

// Runs an identifier procedure PR_GET_ID... in the transaction and returns its
// output NUM plus one.
int GetNewId(Transaction& tx, const QString& procedureName);

// Stops the client library and the embedded engine, waiting for their own
// threads (an attachment ended by the server is shut down by one of them).
// Call once, after every Database is gone, before the process exits: an
// engine thread still running while the process tears the library down
// crashes it. Never throws.
void shutdownEngine() noexcept;

// Executes one statement without parameters (DDL, scripts).
void execute(Transaction& tx, const QString& sql);

} // namespace db
