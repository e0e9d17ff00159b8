/*
 * Builds a component's one-line description and writes catalogue archive rows. ArchiveWriter
 * prepares its INSERT once for the given transaction, then binds and runs it for each entry.
 */
#include "Archive.h"

#include "app/Services.h"

using namespace Qt::Literals::StringLiterals;

namespace catalogue {

// Literals are appended unchanged, and a column part whose value is null adds nothing while the
// parts after it still follow. For example, Literal "Cores " followed by an Int part of 4 gives
// "Cores 4"; with a null value it gives "Cores ".
QString composeModelInfo(const QList<InfoPart>& parts, const ValueOf& value) {
    QString text;
    for (const InfoPart& p : parts) {
        if (p.kind == InfoPart::Literal) {
            text += p.value;
            continue;
        }
        const QVariant v = value(p.value);
        if (v.isNull()) continue;
        switch (p.kind) {
        case InfoPart::Text: text += v.toString(); break;
        case InfoPart::Int: text += QString::number(v.toLongLong()); break;
        case InfoPart::Decimal2: text += formatHashDecimals(v.toDouble()); break;
        case InfoPart::Float: text += formatGeneral(v.toDouble()); break;
        case InfoPart::Literal: break;
        }
    }
    return text;
}

ArchiveWriter::ArchiveWriter(db::Transaction& tx, const app::Session& session, const app::Clock& clock)
    : m_tx(tx), m_session(session), m_clock(clock),
      m_insert(tx, u"INSERT INTO ARHIVKPK (ID,IDOLD,IDARHIVPK,CODE,SID,MODELINFO,IDSTATUS,IDACTION,DATAIN,USERNAME) "
                   "VALUES (:ID,:IDOLD,:IDARHIVPK,:CODE,:SID,:MODELINFO,:IDSTATUS,:IDACTION,:DATAIN,:USERNAME)"_s) {}

ArchiveWriter::~ArchiveWriter() = default;

// The key is drawn first in the same transaction, so a failure there runs no insert. DATAIN comes
// from the injected clock and USERNAME from the session.
void ArchiveWriter::WriteComponentArchive(const ComponentKind& kind, const ArchiveEntry& entry) {
    const int id = db::GetNewId(m_tx, u"PR_GET_IDARHIVKPK"_s);
    m_insert.bind(u"ID"_s, id);
    m_insert.bind(u"IDOLD"_s, entry.id);
    m_insert.bind(u"IDARHIVPK"_s, 0);
    m_insert.bind(u"CODE"_s, kind.archiveCode);
    m_insert.bind(u"SID"_s, entry.idbg);
    m_insert.bind(u"MODELINFO"_s, entry.modelInfo);
    m_insert.bind(u"IDSTATUS"_s, entry.idStatus);
    m_insert.bind(u"IDACTION"_s, entry.action);
    m_insert.bind(u"DATAIN"_s, m_clock.now());
    m_insert.bind(u"USERNAME"_s, m_session.CurrentUserName);
    m_insert.exec();
}

} // namespace catalogue
