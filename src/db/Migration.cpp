/*
 * Brings a database's schema up through numbered steps of DDL and records the version reached in
 * the one-column table PC_SCHEMA_VERSION. buildSteps defines the steps, migrationSteps builds them
 * once, and upgradeSchema reads the current version, creates the version table when it is missing,
 * then runs each newer step's statements in order. Each statement is committed on its own, and the
 * version is raised after the whole step. A statement that fails is forgiven only when
 * alreadyThere then finds its object in the system tables, meaning another workstation created it
 * meanwhile.
 */
#include "Migration.h"

#include "Database.h"
#include "Schema.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

// The CREATE and the queries below spell this name out in full, so renaming the table means
// changing those too.
const QString kVersionTable = u"PC_SCHEMA_VERSION"_s;

// Steps must stay in ascending version order: latestSchemaVersion takes the last step's version,
// and upgradeSchema skips every step whose version is not above the one the database has.
QList<MigrationStep> buildSteps() {
    QList<MigrationStep> steps;
    // Step 1 adds only indexes; each is skipped when RDB$INDICES already has its name.
    steps.append(MigrationStep{
        1,
        u"indexes for the sort orders of the lists"_s,
        {
            // The PC list by room.
            u"CREATE INDEX IX_SPPC_ROOM ON SPPC (ROOM)"_s,
            // The component lists by a column of their own.
            u"CREATE INDEX IX_SPCPU_FRC ON SPCPU (FRC)"_s,
            u"CREATE INDEX IX_SPVIDEO_SIZEMEM ON SPVIDEO (SIZEMEM)"_s,
            u"CREATE INDEX IX_SPMEMORY_SIZEMEM ON SPMEMORY (SIZEMEM)"_s,
            u"CREATE INDEX IX_SPMONITOR_DGNL ON SPMONITOR (DGNL)"_s,
            u"CREATE INDEX IX_SPHDISK_SIZEH ON SPHDISK (SIZEH)"_s,
            u"CREATE INDEX IX_SPCD_SPEED ON SPCD (SPEED)"_s,
            u"CREATE INDEX IX_SPMOUSE_BUTTON ON SPMOUSE (BUTTON)"_s,
            u"CREATE INDEX IX_SPKEYB_KEYS ON SPKEYB (KEYS)"_s,
            u"CREATE INDEX IX_SPMODEM_SPEED ON SPMODEM (SPEED)"_s,
            u"CREATE INDEX IX_SPSCSI_SPEED ON SPSCSI (SPEED)"_s,
            u"CREATE INDEX IX_SPUPS_EMKOST ON SPUPS (EMKOST)"_s,
            u"CREATE INDEX IX_SPSPEAKER_POWER ON SPSPEAKER (POWER)"_s,
            u"CREATE INDEX IX_SPSPEAKER_TYPES ON SPSPEAKER (TYPES)"_s,
            u"CREATE INDEX IX_SPCOMPORT_NPORT ON SPCOMPORT (NPORT)"_s,
            u"CREATE INDEX IX_SPSWITCH_NPORT ON SPSWITCH (NPORT)"_s,
            u"CREATE INDEX IX_SPNMCONVERTOR_NPORT ON SPNMCONVERTOR (NPORT)"_s,
        },
    });
    // The index on PC_COMPONENT_SERIAL comes after its table, which is committed before it runs.
    steps.append(MigrationStep{
        2,
        u"serial numbers of components and the last hardware file of each PC"_s,
        {
            // KIND is the component's kind (1 processor, 2 motherboard, ...), ID its row.
            u"CREATE TABLE PC_COMPONENT_SERIAL (KIND SMALLINT NOT NULL, ID INTEGER NOT NULL, "
            "SERIAL VARCHAR(100) NOT NULL, CONSTRAINT PK_PC_COMPONENT_SERIAL PRIMARY KEY (KIND, ID))"_s,
            u"CREATE INDEX IX_PC_COMPONENT_SERIAL ON PC_COMPONENT_SERIAL (SERIAL)"_s,
            // What the file found, one component a line (kind, model, size, serial
            // tab-separated, UTF-8), so that the comparison can be repeated.
            u"CREATE TABLE PC_HARDWARE_CHECK (PC_ID INTEGER NOT NULL, CHECKED TIMESTAMP NOT NULL, "
            "FILE_NAME VARCHAR(255), ITEMS BLOB SUB_TYPE 0, CONSTRAINT PK_PC_HARDWARE_CHECK PRIMARY KEY (PC_ID))"_s,
        },
    });
    // The sequence comes before the procedure that reads it, and the supplier table before
    // PC_PURCHASE, whose foreign key points at it. GEN_ID(..., 1) - 1 gives the value before the
    // increment, and GetNewId adds the one back. For example, a fresh sequence makes GEN_ID return
    // 1, so NUM is 0 and the new id is 1.
    steps.append(MigrationStep{
        3,
        u"suppliers, and the purchase and warranty of components and PCs"_s,
        {
            u"CREATE SEQUENCE SEQ_PC_SUPPLIER"_s,
            u"CREATE TABLE PC_SUPPLIER (ID INTEGER NOT NULL, NAME VARCHAR(50) NOT NULL, FULLNAME VARCHAR(255), "
            "PHONE VARCHAR(50), PRIMECH VARCHAR(255), CONSTRAINT PK_PC_SUPPLIER PRIMARY KEY (ID), "
            "CONSTRAINT UQ_PC_SUPPLIER_NAME UNIQUE (NAME))"_s,
            // The identifier procedure every book draws its keys from.
            u"CREATE PROCEDURE PR_GET_IDPC_SUPPLIER RETURNS (NUM INTEGER) AS BEGIN "
            "NUM = GEN_ID(SEQ_PC_SUPPLIER, 1) - 1; END"_s,
            // KIND is the component's kind (1..26), or 0 for a PC (ID of SPPCID).
            u"CREATE TABLE PC_PURCHASE (KIND SMALLINT NOT NULL, ID INTEGER NOT NULL, PURCHASED DATE, "
            "SUPPLIER INTEGER, DOCUMENT VARCHAR(60), PRICE NUMERIC(15,2), WARRANTY_END DATE, NOTE VARCHAR(255), "
            "CONSTRAINT PK_PC_PURCHASE PRIMARY KEY (KIND, ID), "
            "CONSTRAINT FK_PC_PURCHASE_SUPPLIER FOREIGN KEY (SUPPLIER) REFERENCES PC_SUPPLIER (ID))"_s,
            u"CREATE INDEX IX_PC_PURCHASE_WARRANTY ON PC_PURCHASE (WARRANTY_END)"_s,
        },
    });
    // The order within the step is sequence, procedure, parent table, then child table and its
    // index, because the child's cascading foreign key needs the parent committed.
    steps.append(MigrationStep{
        4,
        u"stocktakes: what was found where, and when each item was last seen"_s,
        {
            u"CREATE SEQUENCE SEQ_PC_STOCKTAKE"_s,
            u"CREATE PROCEDURE PR_GET_IDPC_STOCKTAKE RETURNS (NUM INTEGER) AS BEGIN "
            "NUM = GEN_ID(SEQ_PC_STOCKTAKE, 1) - 1; END"_s,
            // PLACE_KIND: 0 everywhere, 1 a department, 2 a section, 3 a room
            // (PLACE_ID its building, ROOM its name).
            u"CREATE TABLE PC_STOCKTAKE (ID INTEGER NOT NULL, STARTED TIMESTAMP NOT NULL, FINISHED TIMESTAMP, "
            "PLACE_KIND SMALLINT NOT NULL, PLACE_ID INTEGER, ROOM VARCHAR(30), PLACE_TEXT VARCHAR(255), "
            "STARTED_BY VARCHAR(31), FINISHED_BY VARCHAR(31), CONSTRAINT PK_PC_STOCKTAKE PRIMARY KEY (ID))"_s,
            // One line per code: KIND 0 a PC, 1..28 a catalogue kind, NULL a code
            // the register does not know; RESULT 1 found where expected, 2 found
            // here but kept elsewhere (RECORDED says where), 3 unknown, 0
            // expected and not found (written when the stocktake is finished).
            u"CREATE TABLE PC_STOCKTAKE_LINE (STOCKTAKE_ID INTEGER NOT NULL, CODE VARCHAR(40) NOT NULL, "
            "KIND SMALLINT, ITEM_ID INTEGER, WHAT VARCHAR(150), RESULT SMALLINT NOT NULL, RECORDED VARCHAR(255), "
            "SCANNED TIMESTAMP, "
            "USERNAME VARCHAR(31), CONSTRAINT PK_PC_STOCKTAKE_LINE PRIMARY KEY (STOCKTAKE_ID, CODE), "
            "CONSTRAINT FK_PC_STOCKTAKE_LINE FOREIGN KEY (STOCKTAKE_ID) REFERENCES PC_STOCKTAKE (ID) "
            "ON DELETE CASCADE)"_s,
            u"CREATE INDEX IX_PC_STOCKTAKE_LINE_ITEM ON PC_STOCKTAKE_LINE (KIND, ITEM_ID)"_s,
            u"CREATE TABLE PC_LAST_SEEN (KIND SMALLINT NOT NULL, ID INTEGER NOT NULL, SEEN DATE NOT NULL, "
            "STOCKTAKE_ID INTEGER, CONSTRAINT PK_PC_LAST_SEEN PRIMARY KEY (KIND, ID))"_s,
        },
    });
    // A database already at version 4 gets only this one index.
    steps.append(MigrationStep{
        5,
        u"stocktakes: the items not found, read without the lines of those found"_s,
        {
            // The overview counts the items a stocktake missed from their
            // lines; most lines are of items found.
            u"CREATE INDEX IX_PC_STOCKTAKE_LINE_RESULT ON PC_STOCKTAKE_LINE (RESULT, KIND)"_s,
        },
    });
    return steps;
}

// True when the lookup returns a row at all; Query::first gives an empty Row when none comes back.
// The sql must name a :NAME parameter, or bind throws.
bool exists(Transaction& tx, const QString& sql, const QString& name) {
    Query q(tx, sql);
    q.bind(u"NAME"_s, name);
    return !q.first().isEmpty();
}

// The object a statement creates and whether it is there already.
bool alreadyThere(Transaction& tx, const QString& statement) {
    // The patterns are anchored at the start, so a statement with leading blanks or a leading
    // comment matches nothing and is always executed. Captured names are uppercased to compare
    // with the system tables. For example, "CREATE INDEX IX_SPPC_ROOM ON SPPC (ROOM)" looks up
    // IX_SPPC_ROOM in RDB$INDICES.
    static const QRegularExpression index(u"^CREATE\\s+(?:UNIQUE\\s+)?(?:ASC\\w*\\s+|DESC\\w*\\s+)?INDEX\\s+(\\w+)"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression table(u"^CREATE\\s+TABLE\\s+(\\w+)"_s, QRegularExpression::CaseInsensitiveOption);
    if (const auto m = index.match(statement); m.hasMatch())
        return exists(tx, u"select 1 from RDB$INDICES where RDB$INDEX_NAME = :NAME"_s, m.captured(1).toUpper());
    // Tables go through relationExists, the same check used for the version table.
    if (const auto m = table.match(statement); m.hasMatch()) return relationExists(tx, m.captured(1).toUpper());
    // GENERATOR is accepted as well because both kinds are listed in RDB$GENERATORS.
    static const QRegularExpression sequence(u"^CREATE\\s+(?:SEQUENCE|GENERATOR)\\s+(\\w+)"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression procedure(u"^CREATE\\s+PROCEDURE\\s+(\\w+)"_s,
                                              QRegularExpression::CaseInsensitiveOption);
    if (const auto m = sequence.match(statement); m.hasMatch())
        return exists(tx, u"select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = :NAME"_s, m.captured(1).toUpper());
    if (const auto m = procedure.match(statement); m.hasMatch())
        return exists(tx, u"select 1 from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :NAME"_s, m.captured(1).toUpper());
    // Any other kind of statement, such as an ALTER, is never treated as done and always runs.
    return false;
}

// The guard means the stored version is never lowered. If another workstation has already recorded
// this step or a later one, no row changes. V appears twice but is bound once, because bound
// values are kept per name.
void setVersion(Transaction& tx, int version) {
    Query update(tx, u"update PC_SCHEMA_VERSION set VERSION = :V where VERSION < :V"_s);
    update.bind(u"V"_s, version);
    update.exec();
}

} // namespace

// Built on the first call and kept for the rest of the program.
const QList<MigrationStep>& migrationSteps() {
    static const QList<MigrationStep> steps = buildSteps();
    return steps;
}

int latestSchemaVersion() {
    // 0 when there are no steps.
    return migrationSteps().isEmpty() ? 0 : migrationSteps().last().version;
}

// The result is 0 when the table is missing and also when it is empty, since max then gives NULL
// and toInt turns it into 0.
int schemaVersion(Database& database) {
    Transaction tx(database, TxMode::ReadCommittedRecVersionNoWait);
    if (!relationExists(tx, kVersionTable)) return 0;
    Query q(tx, u"select max(VERSION) from PC_SCHEMA_VERSION"_s);
    return q.first().value(0).toInt();
}

int upgradeSchema(Database& database) {
    int version = schemaVersion(database);
    // A database newer than this program is left untouched too.
    if (version >= latestSchemaVersion()) return version;
    {
        // The block ends this transaction before the steps start their own.
        Transaction tx(database, TxMode::ReadCommittedRecVersionNoWait);
        if (!relationExists(tx, kVersionTable)) {
            try {
                // The table is committed before the insert because DDL only takes effect at
                // commit. The insert then runs on the same tx, which Query::exec starts again.
                execute(tx, u"CREATE TABLE PC_SCHEMA_VERSION (VERSION INTEGER NOT NULL)"_s);
                tx.commit();
                Query first(tx, u"insert into PC_SCHEMA_VERSION (VERSION) values (0)"_s);
                first.exec();
                tx.commit();
            } catch (const DbError&) {
                // Another workstation made it in the same moment.
                tx.rollbackQuietly();
                // The error is swallowed only when the table now exists; any other failure
                // propagates.
                if (!relationExists(tx, kVersionTable)) throw;
            }
        }
    }
    // version advances after each step, so a later failure returns through the throw with the
    // database at the last finished step. For example, a database at 3 skips steps 1 to 3 and runs
    // 4 and then 5.
    for (const MigrationStep& step : migrationSteps()) {
        if (step.version <= version) continue;
        // One transaction for the step, but it is committed after every statement and reused.
        Transaction tx(database, TxMode::ReadCommittedRecVersionNoWait);
        for (const QString& statement : step.statements) {
            if (alreadyThere(tx, statement)) continue;
            try {
                execute(tx, statement);
                // DDL takes effect at commit; the next statement may depend on it.
                tx.commit();
            } catch (const DbError&) {
                tx.rollbackQuietly();
                // When this throws, the statements of this step that came earlier stay committed,
                // but the version is not raised. The next run skips them through alreadyThere.
                if (!alreadyThere(tx, statement)) throw; // not a second workstation's doing
            }
        }
        // Raised only after every statement of the step has gone through.
        setVersion(tx, step.version);
        tx.commit();
        version = step.version;
    }
    return version;
}

} // namespace db
