#pragma once
// The PC archive: one ARHIVPK1 header per event of a PC and, under the
// headers of a composition save, a full snapshot of the PC's components in
// ARHIVKPK. Everything here runs in the caller's transaction and never
// commits: the caller's UnitOfWork decides. Keys are 32-bit everywhere.

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <exception>
#include <map>
#include <memory>

namespace app {
struct Services;
}
namespace db {
class Query;
class Transaction;
} // namespace db

namespace pcreg {

// IDACTION of the PC archive.
enum PcEvent {
    pcFormed = 4,     // a new PC and its composition saved
    pcRecomposed = 5, // the composition of an existing PC saved
    pcWrittenOff = 6, // deleted and written off ("Списать")
    pcRelocated = 7,  // location changed (header and ARHIVPK2 row only)
    pcDisbanded = 8,  // deleted and disbanded ("Удалить")
    pcTakenOut = 9,   // a component taken out of a PC (row under no header)
};

// What a header says about the PC at the time of the event.
struct PcHeader {
    int pcId = 0;    // IDFIRST: the SPPCID ID, kept after the PC is gone
    QString number;  // SID: the PC's IDPC
    QVariant pcType; // IDPCTYPE; a null QVariant writes NULL
    int action = pcRecomposed;
};

// Draws a key from PR_GET_IDARHIVPK. The draw runs in trAlternate
// (services.alternate), which is committed right after the draw and rolled
// back when it fails, so it is never left open; without trAlternate the key
// is drawn in tx. Throws db::DbError.
int drawHeaderKey(const app::Services& services, db::Transaction& tx);

// Draws the key and inserts the ARHIVPK1 row in tx (USERNAME and DATAIN from
// the session and the clock). Returns the header's key. Throws db::DbError.
int writePcHeader(const app::Services& services, db::Transaction& tx, const PcHeader& header);

// One ARHIVKPK row of a snapshot, with the names the windows show beside it.
struct SnapshotRow {
    int id = 0;        // ARHIVKPK.ID
    int idOld = 0;     // the component's ID in its own table
    int idArhivPk = 0; // the header it hangs under
    int code = 0;      // element code
    QString sid;       // inventory number at the time
    QString modelInfo;
    QVariant idStatus;
    int idAction = 0;
    QString element; // SPELEMENT.ELEMENT (empty when the name is missing)
    int numProc = 0; // SPELEMENT.NUM_PROC: the ComponentKind of the element
    QString state;   // STATUS.STATE
};

enum class SnapshotPart {
    All,
    Inner,    // parts inside the case: element codes below 100
    Attached, // attached devices: codes of 100 and above
};

// The key of the PC's newest header with action 4 or 5; 0 when the
// composition was never saved.
int currentSnapshotHeader(db::Transaction& tx, int pcId);

// The select of the current snapshot, with one parameter :PC (the PC's ID),
// ordered by the element's name; columns ID, IDOLD, IDARHIVPK, CODE, SID,
// MODELINFO, IDSTATUS, IDACTION, DATAIN, USERNAME, ELEMENT, NUM_PROC, STATE.
// For grids that page through it.
QString currentSnapshotSql(SnapshotPart part);

// The rows of the PC's current snapshot in the order of currentSnapshotSql.
QList<SnapshotRow> readCurrentSnapshot(db::Transaction& tx, int pcId, SnapshotPart part = SnapshotPart::All);

// The end of a PC in the PC list: writes a header of the given action (6 or
// 8) and copies the inner parts of the PC's current snapshot under it with
// that action (attached devices are not copied). Returns the header's key.
// Throws db::DbError; the caller rolls back.
int writePcEnd(const app::Services& services, db::Transaction& tx, const PcHeader& header);

// The copy step alone, for a header the caller has written: copies the
// inner parts of the current snapshot of pcId under headerId with action.
// Returns the number of rows copied.
int copyInnerSnapshot(const app::Services& services, db::Transaction& tx, int pcId, int headerId, int action);

// The 26 kinds of a composition, numbered as the fields of the composition
// editor (index 0 is field 1, the processor).
inline constexpr int compositionKindCount = 26;
using KeysPerKind = std::array<QList<int>, compositionKindCount>;

// Statements of a composition save kept prepared from one save to the next,
// by their text: preparing one again is a round trip and a compile on the
// server. All of them run in the one transaction given to the first get().
class SaveStatements {
public:
    SaveStatements();
    ~SaveStatements();
    SaveStatements(const SaveStatements&) = delete;
    SaveStatements& operator=(const SaveStatements&) = delete;

    db::Query& get(db::Transaction& tx, const QString& sql);
    // Lets every statement go when more than count are kept: a composition of
    // other kinds and counts has texts of its own. Not while one is in use.
    void keepAtMost(size_t count);

private:
    std::map<QString, std::unique_ptr<db::Query>> m_queries;
};

// One composition save as the writer needs it.
struct CompositionSave {
    int pcId = 0;
    QString number;
    QVariant pcType;
    bool isNew = false;  // action 4, else 5 (and removal rows)
    KeysPerKind current; // components now in the PC, per field
    KeysPerKind removed; // components taken out since opening or the last cancel
    // Where the writer keeps its statements from one save to the next; none:
    // they are prepared for this save alone.
    SaveStatements* statements = nullptr;
};

// The header could not be drawn or written. The writer has already ended the
// wait message and shown "Ошибка при формировании архива."; the caller rolls
// the whole save back and shows nothing more.
class HeaderFailed : public std::exception {
public:
    const char* what() const noexcept override { return "PC archive header not written"; }
};

// Writes the archive of one composition save in tx: the removal rows (action
// 9, existing PCs only, copied from the current snapshot), the header (4 or 5)
// and the snapshot. Returns the header's key. Throws HeaderFailed (already
// reported) or db::DbError from the removal rows and the snapshot.
int writeCompositionArchive(const app::Services& services, db::Transaction& tx, const CompositionSave& save);

} // namespace pcreg
