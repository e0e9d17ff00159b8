#include "CompositionArchive.h"

#include "Composition.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "catalogue/Archive.h"
#include "core/Failure.h"
#include "db/Database.h"

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

namespace {

// Firebird takes at most 1500 values in one IN list.
constexpr int inListChunk = 500;

const QString snapshotHeaderSql = u"SELECT MAX(ID) FROM ARHIVPK1 WHERE IDFIRST=:PC AND IDACTION IN (4,5)"_s;

// Runs fn on the keys in pieces that one IN list takes.
template <typename Fn> void inChunks(const QList<int>& keys, Fn fn) {
    for (qsizetype from = 0; from < keys.size(); from += inListChunk) fn(keys.mid(from, inListChunk));
}

void bindKeys(db::Query& q, const QList<int>& keys) {
    for (int i = 0; i < keys.size(); ++i) q.bind(u"K"_s + QString::number(i), keys[i]);
}

// The ARHIVKPK insert of one writer run, prepared once.
class RowWriter {
public:
    RowWriter(const app::Services& services, db::Transaction& tx)
        : m_services(services), m_key(tx, u"EXECUTE PROCEDURE PR_GET_IDARHIVKPK"_s),
          m_insert(tx, u"INSERT INTO ARHIVKPK (ID,IDOLD,IDARHIVPK,CODE,SID,MODELINFO,IDSTATUS,IDACTION,DATAIN,"
                       "USERNAME) VALUES (:ID,:IDOLD,:IDARHIVPK,:CODE,:SID,:MODELINFO,:IDSTATUS,:IDACTION,"
                       ":DATAIN,:USERNAME)"_s) {}

    void write(const SnapshotRow& r) {
        m_insert.bind(u"ID"_s, nextKey());
        m_insert.bind(u"IDOLD"_s, r.idOld);
        m_insert.bind(u"IDARHIVPK"_s, r.idArhivPk);
        m_insert.bind(u"CODE"_s, r.code);
        m_insert.bind(u"SID"_s, r.sid);
        m_insert.bind(u"MODELINFO"_s, r.modelInfo);
        m_insert.bind(u"IDSTATUS"_s, r.idStatus);
        m_insert.bind(u"IDACTION"_s, r.idAction);
        // Each row carries the moment it was written.
        m_insert.bind(u"DATAIN"_s, m_services.clock->now());
        m_insert.bind(u"USERNAME"_s, m_services.session->CurrentUserName);
        m_insert.exec();
    }

private:
    // GetNewId's rule (NUM + 1) on a statement prepared once: a snapshot
    // draws a key per row, and over the network every prepare is a round trip.
    int nextKey() {
        m_key.exec();
        const QVariant num = m_key.next() ? m_key.value(u"NUM") : QVariant();
        m_key.close();
        if (num.isNull()) throw db::DbError(u"PR_GET_IDARHIVKPK returned no NUM"_s);
        return num.toInt() + 1;
    }

    const app::Services& m_services;
    db::Query m_key;
    db::Query m_insert;
};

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
    bool any = false;
    for (const QList<int>& keys : save.removed) any = any || !keys.isEmpty();
    if (!any) return;
    const int header = currentSnapshotHeader(tx, save.pcId);
    if (header == 0) return;
    for (int field : removalOrder()) {
        const QList<int>& keys = save.removed[size_t(field - 1)];
        if (keys.isEmpty()) continue;
        const int code = compositionField(field)->code();
        inChunks(keys, [&](const QList<int>& chunk) {
            db::Query q(tx, u"SELECT IDOLD,CODE,SID,MODELINFO,IDSTATUS FROM ARHIVKPK "
                            "WHERE IDARHIVPK=:H AND CODE=:CODE AND IDOLD IN ("_s +
                                keyList(int(chunk.size())) + u") ORDER BY ID"_s);
            q.bind(u"H"_s, header);
            q.bind(u"CODE"_s, code);
            bindKeys(q, chunk);
            q.exec();
            QList<SnapshotRow> rows;
            while (q.next()) rows.append(snapshotRow(q.row()));
            q.close();
            for (SnapshotRow& r : rows) {
                r.idArhivPk = 0;
                r.idAction = pcTakenOut;
                writer.write(r);
            }
        });
    }
}

void writeSnapshot(RowWriter& writer, db::Transaction& tx, const CompositionSave& save, int header, int action) {
    for (int field : snapshotOrder()) {
        const QList<int>& keys = save.current[size_t(field - 1)];
        if (keys.isEmpty()) continue;
        const CompositionKind& kind = *compositionField(field);
        inChunks(keys, [&](const QList<int>& chunk) {
            db::Query q(tx, componentsSql(kind, int(chunk.size())));
            bindKeys(q, chunk);
            q.exec();
            QList<SnapshotRow> rows;
            while (q.next()) {
                const db::Row& row = q.row();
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
}

} // namespace

int drawHeaderKey(const app::Services& services, db::Transaction& tx) {
    db::Transaction* alternate = services.alternate;
    if (!alternate || alternate == &tx) return db::GetNewId(tx, u"PR_GET_IDARHIVPK"_s);
    // The key comes from a sequence: committing the draw at once gives up
    // nothing and leaves the shared transaction free for the next borrower.
    try {
        const int key = db::GetNewId(*alternate, u"PR_GET_IDARHIVPK"_s);
        alternate->commit();
        return key;
    } catch (const db::DbError&) {
        alternate->rollbackQuietly();
        throw;
    }
}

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
    return v.isNull() ? 0 : v.toInt();
}

QString currentSnapshotSql(SnapshotPart part) {
    QString sql = u"SELECT A.ID,A.IDOLD,A.IDARHIVPK,A.CODE,A.SID,A.MODELINFO,A.IDSTATUS,A.IDACTION,A.DATAIN,A.USERNAME,"
                  "E.ELEMENT,E.NUM_PROC,S.STATE FROM ARHIVKPK A\n"
                  "LEFT OUTER JOIN SPELEMENT E ON A.CODE=E.ID\n"
                  "LEFT OUTER JOIN STATUS S ON A.IDSTATUS=S.IDSTATE\n"
                  "WHERE A.IDARHIVPK=(SELECT MAX(H.ID) FROM ARHIVPK1 H WHERE H.IDFIRST=:PC AND H.IDACTION IN (4,5))"_s;
    if (part == SnapshotPart::Inner) sql += u" AND A.CODE<100"_s;
    if (part == SnapshotPart::Attached) sql += u" AND A.CODE>=100"_s;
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
    for (SnapshotRow r : rows) {
        r.idArhivPk = headerId;
        r.idAction = action;
        writer.write(r);
    }
    return int(rows.size());
}

int writePcEnd(const app::Services& services, db::Transaction& tx, const PcHeader& header) {
    const int key = writePcHeader(services, tx, header);
    copyInnerSnapshot(services, tx, header.pcId, key, header.action);
    return key;
}

int writeCompositionArchive(const app::Services& services, db::Transaction& tx, const CompositionSave& save) {
    services.dialogs->SetWaitText(u"   Формируется архив изменений ..."_s);
    RowWriter writer(services, tx);
    if (!save.isNew) writeRemovals(writer, tx, save);

    const int action = save.isNew ? pcFormed : pcRecomposed;
    int header = 0;
    try {
        header = writePcHeader(services, tx,
                               {.pcId = save.pcId, .number = save.number, .pcType = save.pcType, .action = action});
    } catch (const db::DbError& e) {
        services.dialogs->EndWait();
        core::report(*services.dialogs, e,
                     app::Message{app::mkError, app::message(app::Msg::Error), u"Ошибка при формировании архива."_s});
        throw HeaderFailed();
    }
    writeSnapshot(writer, tx, save, header, action);
    return header;
}

} // namespace pcreg
