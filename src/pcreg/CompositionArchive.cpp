/*
 * Writes and reads the PC archive: headers in ARHIVPK1 and component rows in ARHIVKPK. A
 * composition save runs writeRemovals, then writePcHeader (whose key comes from drawHeaderKey),
 * then writeSnapshot, which reads each field's components through componentsSql and writes one row
 * for each under the new header. Removals are read from the current snapshot before the new header
 * is written, so they copy the rows of the previous composition save. Every ARHIVKPK row goes
 * through RowWriter, which batches rows into EXECUTE BLOCKs and must be flushed before it goes out
 * of scope; each writing function flushes at its end. SaveStatements keeps prepared statements by
 * their text from one save to the next.
 */
#include "CompositionArchive.h"

#include "Composition.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "catalogue/Archive.h"
#include "core/Failure.h"
#include "db/Database.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

namespace {

// Firebird takes at most 1500 values in one IN list.
constexpr int inListChunk = 500;

// "+0": the PC's few headers through IX_ARHIVPK1_IDFIRST alone; ANDed with the
// action's index the engine would walk every formation and recomposition.
const QString snapshotHeaderSql = u"SELECT MAX(ID) FROM ARHIVPK1 WHERE IDFIRST=:PC AND IDACTION+0 IN (4,5)"_s;

// Runs fn on the keys in pieces that one IN list takes.
template <typename Fn> void inChunks(const QList<int>& keys, Fn fn) {
    // For example, 1200 keys give chunks of 500, 500 and 200, while an empty list never calls fn.
    for (qsizetype from = 0; from < keys.size(); from += inListChunk) fn(keys.mid(from, inListChunk));
}

// Binds K0..Kn-1 in list order, matching the text keyList(keys.size()) produced.
void bindKeys(db::Query& q, const QList<int>& keys) {
    for (int i = 0; i < keys.size(); ++i) q.bind(u"K"_s + QString::number(i), keys[i]);
}

// The statement of sql: the kept one when the save keeps them, else one of
// its own in local.
db::Query& prepared(SaveStatements* statements, std::unique_ptr<db::Query>& local, db::Transaction& tx,
                    const QString& sql) {
    // With a cache, local stays empty; otherwise local owns the statement, so the caller must keep
    // local in scope for as long as it uses the returned reference.
    if (statements) return statements->get(tx, sql);
    local = std::make_unique<db::Query>(tx, sql);
    return *local;
}

// The ARHIVKPK rows of one writer run. Rows are kept until flush(), which
// writes them with one EXECUTE BLOCK per up to blockRows rows instead of a
// statement per row and another per key: over the network each is a round
// trip. Each row still draws its key from PR_GET_IDARHIVKPK by GetNewId's rule
// (NUM + 1), in the order the rows were written. The block's own variables are
// written ": N" with a blank, which the client's :name parameters leave alone.
class RowWriter {
public:
    // Without statements, every flush prepares its own block and drops it afterwards.
    RowWriter(const app::Services& services, db::Transaction& tx, SaveStatements* statements = nullptr)
        : m_services(services), m_tx(tx), m_statements(statements) {}

    // The write time is taken here, not at flush, and a full buffer of blockRows is sent at once.
    void write(const SnapshotRow& r) {
        // Each row carries the moment it was written.
        m_rows.append({r, m_services.clock->now()});
        if (m_rows.size() == blockRows) flush();
    }

    // The block text depends only on the number of pending rows: row i gets parameters O_i..D_i. A
    // kept cache therefore holds at most 50 different block texts, one for each count from 1 to
    // 50.
    void flush() {
        if (m_rows.isEmpty()) return;
        QString params = u"USERNAME VARCHAR(255) = :USERNAME"_s;
        QString body;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            const QString n = QString::number(i);
            params += u", O%1 INTEGER = :O%1, H%1 INTEGER = :H%1, C%1 INTEGER = :C%1, S%1 VARCHAR(40) = :S%1, "
                      u"M%1 VARCHAR(400) = :M%1, T%1 INTEGER = :T%1, A%1 INTEGER = :A%1, D%1 TIMESTAMP = :D%1"_s.arg(n);
            body += u"  EXECUTE PROCEDURE PR_GET_IDARHIVKPK RETURNING_VALUES : N;\n"
                    u"  INSERT INTO ARHIVKPK (ID,IDOLD,IDARHIVPK,CODE,SID,MODELINFO,IDSTATUS,IDACTION,DATAIN,USERNAME) "
                    u"VALUES (: N + 1, : O%1, : H%1, : C%1, : S%1, : M%1, : T%1, : A%1, : D%1, : USERNAME);\n"_s.arg(n);
        }
        std::unique_ptr<db::Query> local;
        db::Query& q =
            prepared(m_statements, local, m_tx,
                     u"EXECUTE BLOCK ("_s + params + u")\nAS\nDECLARE N INTEGER;\nBEGIN\n"_s + body + u"END"_s);
        // All rows of one block share a single USERNAME parameter.
        q.bind(u"USERNAME"_s, m_services.session->CurrentUserName);
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            const QString n = QString::number(i);
            const SnapshotRow& r = m_rows[i].row;
            q.bind(u"O"_s + n, r.idOld);
            q.bind(u"H"_s + n, r.idArhivPk);
            q.bind(u"C"_s + n, r.code);
            q.bind(u"S"_s + n, r.sid);
            q.bind(u"M"_s + n, r.modelInfo);
            q.bind(u"T"_s + n, r.idStatus);
            q.bind(u"A"_s + n, r.idAction);
            q.bind(u"D"_s + n, m_rows[i].at);
        }
        // The buffer is cleared before exec, so if exec throws, a later flush does not send these
        // rows again.
        m_rows.clear();
        q.exec();
    }

private:
    // 9 parameters a row: 50 rows stay well within what one statement takes.
    static constexpr qsizetype blockRows = 50;

    // A pending row together with the time write() received it.
    struct Pending {
        SnapshotRow row;
        QDateTime at;
    };

    const app::Services& m_services;
    db::Transaction& m_tx;
    SaveStatements* m_statements;
    // The rows not yet sent; after write() returns there are always fewer than blockRows of them.
    QList<Pending> m_rows;
};

// Fills a SnapshotRow from a result row by column name, covering the columns of
// currentSnapshotSql.
SnapshotRow snapshotRow(const db::Row& row) {
    return {.id = row.integer(u"ID"),
            .idOld = row.integer(u"IDOLD"),
            .idArhivPk = row.integer(u"IDARHIVPK"),
            .code = row.integer(u"CODE"),
            .sid = row.text(u"SID"),
            .modelInfo = row.text(u"MODELINFO"),
            .idStatus = row.value(u"IDSTATUS"),
            .idAction = row.integer(u"IDACTION"),
            .element = row.text(u"ELEMENT"),
            .numProc = row.integer(u"NUM_PROC"),
            .state = row.text(u"STATE")};
}

// Action-9 rows for the components taken out, copied from their rows in
// the PC's current snapshot: one that never got into a snapshot gets none.
void writeRemovals(RowWriter& writer, db::Transaction& tx, const CompositionSave& save) {
    // If no field has removals, the header query is skipped altogether.
    bool any = false;
    for (const QList<int>& keys : save.removed) any = any || !keys.isEmpty();
    if (!any) return;
    const int header = currentSnapshotHeader(tx, save.pcId);
    // A PC whose composition was never saved has no snapshot, so it gets no removal rows.
    if (header == 0) return;
    for (int field : removalOrder()) {
        const QList<int>& keys = save.removed[size_t(field - 1)];
        if (keys.isEmpty()) continue;
        const int code = compositionField(field)->code();
        inChunks(keys, [&](const QList<int>& chunk) {
            // Only rows of the current header and of this field's element code are read, ordered
            // by ID so the copies follow the snapshot's order.
            db::Query q(tx, u"SELECT IDOLD,CODE,SID,MODELINFO,IDSTATUS FROM ARHIVKPK "
                            "WHERE IDARHIVPK=:H AND CODE=:CODE AND IDOLD IN ("_s +
                                keyList(int(chunk.size())) + u") ORDER BY ID"_s);
            q.bind(u"H"_s, header);
            q.bind(u"CODE"_s, code);
            bindKeys(q, chunk);
            q.exec();
            QList<SnapshotRow> rows;
            while (q.next()) rows.append(snapshotRow(q.row()));
            // Rows are collected and the select is closed before any write, because the writer may
            // run its own block in tx while writing.
            q.close();
            for (SnapshotRow& r : rows) {
                // The row keeps idOld, code, sid, modelInfo and idStatus from the snapshot, but
                // hangs under no header and carries action 9.
                r.idArhivPk = 0;
                r.idAction = pcTakenOut;
                writer.write(r);
            }
        });
    }
    // Every removal row is sent before writeCompositionArchive writes the new header.
    writer.flush();
}

void writeSnapshot(RowWriter& writer, db::Transaction& tx, const CompositionSave& save, int header, int action) {
    for (int field : snapshotOrder()) {
        const QList<int>& keys = save.current[size_t(field - 1)];
        // A field with no components writes nothing.
        if (keys.isEmpty()) continue;
        const CompositionKind& kind = *compositionField(field);
        inChunks(keys, [&](const QList<int>& chunk) {
            std::unique_ptr<db::Query> local;
            // The cached text depends on both the kind and the chunk size; for example, three
            // memory modules and one processor use two texts.
            db::Query& q = prepared(save.statements, local, tx, componentsSql(kind, int(chunk.size())));
            bindKeys(q, chunk);
            q.exec();
            QList<SnapshotRow> rows;
            while (q.next()) {
                const db::Row& row = q.row();
                // idOld is the component's own ID, sid is its IDBG, and modelInfo is composed from
                // the kind's description, reading each named column from the result row.
                rows.append({.idOld = row.integer(u"ID"),
                             .idArhivPk = header,
                             .code = kind.code(),
                             .sid = row.text(u"IDBG"),
                             .modelInfo = catalogue::composeModelInfo(
                                 kind.modelInfo(), [&row](const QString& c) { return row.value(c); }),
                             .idStatus = row.value(u"IDSTATUS"),
                             .idAction = action});
            }
            q.close();
            for (const SnapshotRow& r : rows) writer.write(r);
        });
    }
    // The last partial batch of the snapshot is sent here.
    writer.flush();
}

} // namespace

SaveStatements::SaveStatements() = default;
SaveStatements::~SaveStatements() = default;

// Statements are keyed by their exact text. The first get with a text prepares it in the tx given;
// later calls return the same statement whatever tx they pass.
db::Query& SaveStatements::get(db::Transaction& tx, const QString& sql) {
    std::unique_ptr<db::Query>& q = m_queries[sql];
    if (!q) q = std::make_unique<db::Query>(tx, sql);
    return *q;
}

void SaveStatements::keepAtMost(size_t count) {
    // All or nothing: once more than count statements are kept, the whole map is emptied, not
    // trimmed to count.
    if (m_queries.size() > count) m_queries.clear();
}

int drawHeaderKey(const app::Services& services, db::Transaction& tx) {
    db::Transaction* alternate = services.alternate;
    // When no separate transaction exists, or it is tx itself, the key is drawn in tx and is not
    // committed here.
    if (!alternate || alternate == &tx) return db::GetNewId(tx, u"PR_GET_IDARHIVPK"_s);
    // The key comes from a sequence: committing the draw at once gives up
    // nothing and leaves the shared transaction free for the next borrower.
    try {
        const int key = db::GetNewId(*alternate, u"PR_GET_IDARHIVPK"_s);
        alternate->commit();
        return key;
    } catch (const db::DbError&) {
        // On failure the alternate transaction is rolled back, and the same DbError goes to the
        // caller.
        alternate->rollbackQuietly();
        throw;
    }
}

// The key is drawn before the insert, so a failed insert has still used a key. DATAIN comes from
// the services clock, not from the server.
int writePcHeader(const app::Services& services, db::Transaction& tx, const PcHeader& header) {
    const int key = drawHeaderKey(services, tx);
    db::Query q(tx, u"INSERT INTO ARHIVPK1 (ID,IDFIRST,SID,IDACTION,IDPCTYPE,USERNAME,DATAIN) "
                    "VALUES (:ID,:IDFIRST,:SID,:IDACTION,:IDPCTYPE,:USERNAME,:DATAIN)"_s);
    q.bind(u"ID"_s, key);
    q.bind(u"IDFIRST"_s, header.pcId);
    q.bind(u"SID"_s, header.number);
    q.bind(u"IDACTION"_s, header.action);
    q.bind(u"IDPCTYPE"_s, header.pcType);
    q.bind(u"USERNAME"_s, services.session->CurrentUserName);
    q.bind(u"DATAIN"_s, services.clock->now());
    q.exec();
    return key;
}

int currentSnapshotHeader(db::Transaction& tx, int pcId) {
    db::Query q(tx, snapshotHeaderSql);
    q.bind(u"PC"_s, pcId);
    const QVariant v = q.first().value(0);
    q.close();
    // MAX over no rows yields NULL, which becomes 0.
    return v.isNull() ? 0 : v.toInt();
}

QString currentSnapshotSql(SnapshotPart part) {
    QString sql =
        u"SELECT A.ID,A.IDOLD,A.IDARHIVPK,A.CODE,A.SID,A.MODELINFO,A.IDSTATUS,A.IDACTION,A.DATAIN,A.USERNAME,"
        "E.ELEMENT,E.NUM_PROC,S.STATE FROM ARHIVKPK A\n"
        "LEFT OUTER JOIN SPELEMENT E ON A.CODE=E.ID\n"
        "LEFT OUTER JOIN STATUS S ON A.IDSTATUS=S.IDSTATE\n"
        "WHERE A.IDARHIVPK=(SELECT MAX(H.ID) FROM ARHIVPK1 H WHERE H.IDFIRST=:PC AND H.IDACTION+0 IN (4,5))"_s;
    // The 100 boundary is the same as kFirstDeviceCode; SnapshotPart::All adds no filter on the
    // code.
    if (part == SnapshotPart::Inner) sql += u" AND A.CODE<100"_s;
    if (part == SnapshotPart::Attached) sql += u" AND A.CODE>=100"_s;
    // Rows are ordered by element name, then by row ID within one element.
    return sql + u"\nORDER BY E.ELEMENT,A.ID"_s;
}

QList<SnapshotRow> readCurrentSnapshot(db::Transaction& tx, int pcId, SnapshotPart part) {
    db::Query q(tx, currentSnapshotSql(part));
    q.bind(u"PC"_s, pcId);
    q.exec();
    QList<SnapshotRow> rows;
    while (q.next()) rows.append(snapshotRow(q.row()));
    q.close();
    return rows;
}

int copyInnerSnapshot(const app::Services& services, db::Transaction& tx, int pcId, int headerId, int action) {
    const QList<SnapshotRow> rows = readCurrentSnapshot(tx, pcId, SnapshotPart::Inner);
    RowWriter writer(services, tx);
    // Each row is a copy that gets the new header and action; ID and the names read alongside it
    // are not written.
    for (SnapshotRow r : rows) {
        r.idArhivPk = headerId;
        r.idAction = action;
        writer.write(r);
    }
    writer.flush();
    // Every row read is written, so the count returned is also the number of rows read.
    return int(rows.size());
}

int writePcEnd(const app::Services& services, db::Transaction& tx, const PcHeader& header) {
    const int key = writePcHeader(services, tx, header);
    // The new header's action, 6 or 8, lies outside 4 and 5, so the copy still finds the last
    // composition save and not this header.
    copyInnerSnapshot(services, tx, header.pcId, key, header.action);
    return key;
}

int writeCompositionArchive(const app::Services& services, db::Transaction& tx, const CompositionSave& save) {
    services.dialogs->SetWaitText(u"   Формируется архив изменений ..."_s);
    RowWriter writer(services, tx, save.statements);
    // A new PC has no earlier snapshot, so there is nothing to take out.
    if (!save.isNew) writeRemovals(writer, tx, save);

    const int action = save.isNew ? pcFormed : pcRecomposed;
    int header = 0;
    // Only a header failure is caught here. Errors from the removal rows and the snapshot leave as
    // DbError for the caller to handle.
    try {
        header = writePcHeader(services, tx,
                               {.pcId = save.pcId, .number = save.number, .pcType = save.pcType, .action = action});
    } catch (const db::DbError& e) {
        services.dialogs->EndWait();
        core::report(*services.dialogs, e,
                     app::Message{app::mkError, app::message(app::Msg::Error), u"Ошибка при формировании архива."_s});
        throw HeaderFailed();
    }
    // The snapshot rows are written under the header just written, with the same action.
    writeSnapshot(writer, tx, save, header, action);
    return header;
}

} // namespace pcreg
