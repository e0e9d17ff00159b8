#pragma once
// The change archive of the catalogue: one ARHIVKPK row per new, changed or
// deleted component, and the number formats its descriptions and the
// windows share.

#include "Kinds.h"

#include "app/Numbers.h"
#include "db/Database.h"

#include <QVariant>

#include <functional>

namespace app {
struct Session;
class Clock;
} // namespace app

namespace catalogue {

enum ArchiveAction { actionNew = 1, actionChanged = 2, actionDeleted = 3 };

using app::formatGeneral;
using app::formatHashDecimals;
using app::formatZeroDecimals;

// The value of a named column of the component (a reference is named by its
// shown column, e.g. SOCKET) or a null QVariant.
using ValueOf = std::function<QVariant(const QString& column)>;

// The one-line description of a component; a NULL part gives the empty text.
QString composeModelInfo(const QList<InfoPart>& parts, const ValueOf& value);

// What one archive row says about the component.
struct ArchiveEntry {
    int action = actionNew;
    int id = 0;        // the component's ID (IDOLD)
    QString idbg;      // SID
    QVariant idStatus; // the component's state at the time
    QString modelInfo;
};

// The archive insert of one list window, prepared once and run in that
// window's transaction, so a row and its archive entry commit together.
class ArchiveWriter {
public:
    ArchiveWriter(db::Transaction& tx, const app::Session& session, const app::Clock& clock);
    ~ArchiveWriter();

    // Draws the key from PR_GET_IDARHIVKPK and inserts the row for the kind.
    // IDARHIVPK is 0 for every catalogue action: a catalogue change belongs
    // to no PC-archive entry. Throws db::DbError.
    void WriteComponentArchive(const ComponentKind& kind, const ArchiveEntry& entry);

private:
    db::Transaction& m_tx;
    const app::Session& m_session;
    const app::Clock& m_clock;
    db::Query m_insert;
};

} // namespace catalogue
