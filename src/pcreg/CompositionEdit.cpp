#include "CompositionEdit.h"

#include "HardwareCheck.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "catalogue/Archive.h"
#include "core/Failure.h"
#include "core/RowEditing.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "db/UnitOfWork.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

namespace {

QString attention() {
    return app::message(app::Msg::Attention);
}

// A chosen component that another workstation has meanwhile put into its PC.
struct TakenElsewhere {
    QString detail; // names the component and the PC that holds it
};

const QString formingCaption = u"Формирование компьютера"_s;
const QString editingCaption = u"Редактирование комплектации"_s;

core::SaveErrors saveErrors() {
    const app::Message saveError{app::mkError, app::message(app::Msg::Error), app::message(app::Msg::SaveError)};
    return {.duplicate = saveError,
            .foreignKey = {app::mkWarning, attention(), u"Нельзя изменять номер ПК."_s},
            .other = saveError,
            .primary = app::Message{app::mkWarning, attention(), u"ПК с таким номером уже введен."_s},
            .noErrorObject = saveError};
}

} // namespace

CompositionEdit::CompositionEdit(const app::Services& services, db::Transaction& tx, QObject* parent)
    : core::EditPresenter(services, {.exitResult = resultOk, .newRowCancelResult = resultCancel}, parent), m_tx(tx) {}

CompositionEdit::~CompositionEdit() = default;

bool CompositionEdit::attempt(const std::function<void()>& command) {
    return core::attempt(m_tx, *m_services.dialogs, command);
}

int CompositionEdit::openNew(const Show& show) {
    setCaption(formingCaption);
    m_pcId = 0;
    clearFields();
    // The type list is read and the transaction let go at once: nothing is
    // held open while the user picks components.
    if (!attempt([this] {
            loadTypes();
            m_tx.commit();
        }))
        return resultMissing;
    beginInsert();
    if (show) show(*this);
    return openResult();
}

int CompositionEdit::openExisting(int pcId, const Show& show) {
    emit busy(true);
    m_pcId = pcId;
    bool found = false;
    const bool read = attempt([&] {
        found = readPcRow(pcId);
        if (found) loadTypes();
    });
    if (read && !found) {
        m_tx.rollbackQuietly();
        m_services.dialogs->ShowMessageDialog(app::mkError, u"Ошибка программы"_s,
                                              u"Невозможно изменить данную запись."_s);
    }
    if (!read || !found) {
        emit busy(false);
        return resultMissing;
    }
    setCaption(editingCaption);
    m_services.dialogs->BeginWait(u"      Ведётся приём данных от сервера..."_s);
    const bool loaded = attempt([this] {
        loadComponents();
        m_tx.commit();
    });
    m_services.dialogs->EndWait();
    emit busy(false);
    if (!loaded) return resultMissing;
    setState(State::Browse);
    m_backupTaken = false;
    if (show) show(*this);
    return openResult();
}

bool CompositionEdit::readPcRow(int pcId) {
    db::Query q(m_tx, u"SELECT ID,IDPC,IDPCTYPE FROM SPPCID WHERE ID=:ID"_s);
    q.bind(u"ID"_s, pcId);
    const db::Row row = q.first();
    q.close();
    if (row.isEmpty()) return false;
    m_storedNumber = m_number = row.text(u"IDPC");
    m_storedType = m_type = row.isNull(u"IDPCTYPE") ? 0 : row.integer(u"IDPCTYPE");
    return true;
}

void CompositionEdit::loadTypes() {
    if (m_numberLength == 0) m_numberLength = db::textColumnLengths(m_tx, u"SPPCID"_s).value(u"IDPC"_s);
    db::Query q(m_tx, u"SELECT IDTYPE,NAMETYPE FROM SPPCTYPE ORDER BY NAMETYPE"_s);
    q.exec();
    QList<PcType> types;
    while (q.next()) types.append({q.row().integer(u"IDTYPE"), q.row().text(u"NAMETYPE")});
    q.close();
    m_types = types;
}

void CompositionEdit::loadComponents() {
    clearFields();
    for (const CompositionKind& kind : compositionKinds()) {
        Field& f = m_fields[size_t(kind.field - 1)];
        db::Query q(m_tx, u"SELECT ID,IDBG FROM "_s + kind.table() + u" WHERE ID_PC=:PC ORDER BY ID"_s);
        q.bind(u"PC"_s, m_pcId);
        q.exec();
        while (q.next()) {
            const app::TSelect s{q.row().integer(u"ID"), q.row().text(u"IDBG")};
            f.current.append(s);
            f.text += s.IDBG + u';';
        }
        q.close();
    }
    emit changed();
}

void CompositionEdit::clearFields() {
    for (Field& f : m_fields) f = Field{};
    m_new.clear();
    m_serials.clear();
    m_hardware.reset();
}

void CompositionEdit::beginInsert() {
    m_number.clear();
    m_type = 0;
    m_storedNumber.clear();
    m_storedType = 0;
    setState(State::Insert);
    m_backupTaken = false;
    emit changed();
}

// The first change since opening, the last save or the last cancel keeps
// what Cancel brings back; later changes do not move it.
void CompositionEdit::enterEdit() {
    if (!m_backupTaken) {
        m_backup.number = m_number;
        m_backup.type = m_type;
        m_backup.fields = m_fields;
        m_backup.newComponents = m_new;
        m_backup.serials = m_serials;
        m_backup.hardware = m_hardware;
        m_backupTaken = true;
    }
    startEditing();
}

void CompositionEdit::restoreBackup() {
    if (!m_backupTaken) return;
    m_number = m_backup.number;
    m_type = m_backup.type;
    m_fields = m_backup.fields;
    m_new = m_backup.newComponents;
    m_serials = m_backup.serials;
    m_hardware = m_backup.hardware;
}

void CompositionEdit::setNumber(const QString& number) {
    if (number == m_number || !admitsText(number) || !core::fitsColumn(number, m_numberLength)) {
        emit changed(); // a refused text goes back to what is kept
        return;
    }
    enterEdit();
    m_number = number;
    emit changed();
}

void CompositionEdit::setPcType(int key) {
    if (key == m_type) return;
    enterEdit();
    m_type = key;
    emit changed();
}

QString CompositionEdit::pcTypeName() const {
    for (const PcType& t : m_types)
        if (t.key == m_type) return t.name;
    return {};
}

QString CompositionEdit::fieldText(int field) const {
    return fieldIndexOk(field) ? m_fields[size_t(field - 1)].text : QString();
}

app::TArraySelect CompositionEdit::current(int field) const {
    return fieldIndexOk(field) ? m_fields[size_t(field - 1)].current : app::TArraySelect();
}

QList<int> CompositionEdit::removed(int field) const {
    return fieldIndexOk(field) ? m_fields[size_t(field - 1)].removed : QList<int>();
}

void CompositionEdit::add(int field) {
    const CompositionKind* kind = compositionField(field);
    if (!kind || !m_services.windows || isFinished()) return;
    const app::TSelect chosen = m_services.windows->ViewSprS(0, true, kind->componentKind);
    if (chosen.ID == 0) return;
    putIn(field, chosen);
}

bool CompositionEdit::putIn(int field, const app::TSelect& chosen) {
    const CompositionKind* kind = compositionField(field);
    if (!kind || isFinished()) return false;
    Field& f = m_fields[size_t(field - 1)];
    if (kind->oneOnly && !f.current.isEmpty()) {
        m_services.dialogs->ShowMessageDialog(app::mkInformation, attention(),
                                              app::message(app::Msg::DeviceDetermined));
        return false;
    }
    enterEdit();
    if (app::ListHasItem(f.text, chosen.IDBG)) {
        m_services.dialogs->ShowMessageDialog(app::mkWarning, app::message(app::Msg::NumbersMatch),
                                              u"Не следует указывать два раза один номер ! "_s);
        emit changed();
        return false;
    }
    f.current.append(chosen);
    f.text += chosen.IDBG + u';';
    emit changed();
    return true;
}

void CompositionEdit::takeOut(int field, int id) {
    if (!fieldIndexOk(field) || isFinished()) return;
    Field& f = m_fields[size_t(field - 1)];
    qsizetype at = -1;
    for (qsizetype i = 0; i < f.current.size(); ++i)
        if (f.current[i].ID == id) at = i;
    if (at < 0) return;
    enterEdit();
    f.current.removeAt(at);
    if (id > 0) {
        if (!f.removed.contains(id)) f.removed.append(id);
    } else {
        // Made here and never saved: it simply is not made.
        m_new.removeIf([id](const NewComponent& c) { return c.tempId == id; });
    }
    f.text.clear();
    for (const app::TSelect& s : f.current) f.text += s.IDBG + u';';
    emit changed();
}

int CompositionEdit::addNew(int field, const QString& idbg, const QString& model, const QString& size) {
    int tempId = -1;
    for (const NewComponent& c : m_new) tempId = std::min(tempId, c.tempId - 1);
    if (!putIn(field, {tempId, idbg})) return 0;
    m_new.append({field, tempId, idbg, model, size});
    return tempId;
}

void CompositionEdit::keepSerial(int kind, int id, const QString& serial) {
    if (serial.isEmpty() || m_serials.value({kind, id}) == serial) return;
    enterEdit();
    m_serials.insert({kind, id}, serial);
}

QString CompositionEdit::keptSerial(int kind, int id) const {
    return m_serials.value({kind, id});
}

void CompositionEdit::keepHardwareFile(const QString& fileName, const QByteArray& lines) {
    enterEdit();
    m_hardware = HardwareFile{fileName, lines};
    emit changed();
}

void CompositionEdit::takeOutLast(int field) {
    if (!fieldIndexOk(field) || isFinished()) return;
    Field& f = m_fields[size_t(field - 1)];
    if (f.current.isEmpty()) {
        m_services.dialogs->ShowMessageDialog(app::mkInformation, attention(), u"Нет данных для удаления."_s);
        return;
    }
    enterEdit();
    const int id = f.current.last().ID;
    if (!f.removed.contains(id)) f.removed.append(id);
    f.text = app::DropLastListItem(f.text);
    f.current.removeLast();
    emit changed();
}

void CompositionEdit::empty(int field) {
    if (!fieldIndexOk(field) || isFinished()) return;
    Field& f = m_fields[size_t(field - 1)];
    enterEdit();
    // Emptied components are taken out as much as those taken out one by
    // one: the archive must say where they went.
    for (const app::TSelect& s : f.current)
        if (!f.removed.contains(s.ID)) f.removed.append(s.ID);
    f.current.clear();
    f.text.clear();
    emit changed();
}

void CompositionEdit::chooseType() {
    if (!m_services.windows || isFinished()) return;
    // The book commits its own changes; nothing of this editor is pending in
    // the transaction, so ending it loses nothing and lets new types be seen.
    attempt([this] { m_tx.commit(); });
    const int chosen = m_services.windows->ViewSpr(m_type, true, 6);
    attempt([this] {
        loadTypes();
        m_tx.commit();
    });
    if (chosen != 0)
        setPcType(chosen);
    else
        emit changed();
}

CompositionEdit::SaveResult CompositionEdit::saveRow() {
    if (state() == State::Insert) {
        // Drawn before the checks, as for every new row: a refused save has
        // used its key up.
        const std::optional<int> key = core::drawKey(m_tx, *m_services.dialogs, u"PR_GET_IDPC"_s);
        if (!key) return SaveResult::Failed;
        m_pcId = *key;
    }

    if (m_number.trimmed().isEmpty()) {
        app::showWarning(*m_services.dialogs, u"  Укажите номер формируемого ПК"_s);
        emit focusRequested(Focus::Number);
        return SaveResult::Incomplete;
    }
    if (m_type == 0) {
        app::showWarning(*m_services.dialogs, u"  Укажите тип формируемого ПК"_s);
        emit focusRequested(Focus::Type);
        return SaveResult::Incomplete;
    }

    emit busy(true);
    m_services.dialogs->BeginWait(u"   Ведётся сохранение данных..."_s);
    bool waitShown = true;
    const bool ok = writeAll(waitShown);
    if (waitShown) m_services.dialogs->EndWait();
    emit busy(false);

    if (!ok) {
        // A new PC's key is given up; the next save draws another.
        if (state() == State::Insert) m_pcId = 0;
        return SaveResult::Failed;
    }
    m_backupTaken = false;
    m_storedNumber = m_number;
    m_storedType = m_type;
    // What was taken out is in the archive now.
    for (Field& f : m_fields) f.removed.clear();
    m_new.clear();
    m_serials.clear();
    m_hardware.reset();
    return SaveResult::Saved;
}

// The clear-up and the links as one EXECUTE BLOCK: one round trip for the
// whole composition instead of one per component, and a single statement, so
// a component that stays in the PC is released and linked again under one
// savepoint, in place, instead of getting a back version at each of the two
// updates. The links run in field and pick order and stop at the first
// component that is not linked; FAILED is its place in that order, -1 when
// every one is. A large composition takes several blocks, the clear-up in the
// first. The block's own variables are written ": V_PC" with a blank, which
// the client's :name parameters leave alone.
void CompositionEdit::linkComponents(const QMap<int, int>& realIds) {
    struct Link {
        const CompositionKind* kind;
        app::TSelect component;
    };
    QList<Link> links;
    for (const CompositionKind& kind : compositionKinds())
        for (app::TSelect s : m_fields[size_t(kind.field - 1)].current) {
            s.ID = realIds.value(s.ID, s.ID);
            links.append({&kind, s});
        }

    // An update of the block takes up to three of the 256 contexts a statement
    // may have, and its text stays well within the 64 KB.
    constexpr qsizetype perBlock = 50;
    for (qsizetype from = 0; from == 0 || from < links.size(); from += perBlock) {
        const qsizetype count = std::min(perBlock, links.size() - from);
        QString params = u"V_PC INTEGER = :PC"_s;
        QString body = u"  FAILED = -1;\n"_s;
        if (from == 0) body += u"  EXECUTE PROCEDURE PR_CLEARUP_PC(: V_PC);\n"_s;
        for (qsizetype i = 0; i < count; ++i) {
            const QString n = QString::number(i);
            params += u", V_K"_s + n + u" INTEGER = :K"_s + n;
            // A component is linked only while no other PC holds it: another
            // workstation may have put it into its PC after it was picked here
            // from a list that still showed it free.
            body += u"  UPDATE "_s + links[from + i].kind->table() + u" T SET ID_PC = : V_PC WHERE ID = : V_K"_s + n +
                    u" AND (T.ID_PC IS NULL OR T.ID_PC = 0 OR T.ID_PC = : V_PC OR NOT EXISTS (SELECT 1 FROM SPPCID P "
                    u"WHERE P.ID = T.ID_PC AND P.IDPC <> ''));\n"
                    u"  IF (ROW_COUNT <> 1) THEN BEGIN FAILED = "_s +
                    n + u"; SUSPEND; EXIT; END\n"_s;
        }
        db::Query& block =
            m_statements.get(m_tx, u"EXECUTE BLOCK ("_s + params + u")\nRETURNS (FAILED INTEGER)\nAS\nBEGIN\n"_s +
                                       body + u"  SUSPEND;\nEND"_s);
        block.bind(u"PC"_s, m_pcId);
        for (qsizetype i = 0; i < count; ++i) block.bind(u"K"_s + QString::number(i), links[from + i].component.ID);
        const int failed = block.first().integer(u"FAILED");
        if (failed < 0) continue;
        const Link& link = links[from + failed];
        db::Query holder(m_tx, u"SELECT P.IDPC FROM "_s + link.kind->table() +
                                   u" T JOIN SPPCID P ON P.ID = T.ID_PC WHERE T.ID = :ID"_s);
        holder.bind(u"ID"_s, link.component.ID);
        QString name = link.kind->label;
        while (name.endsWith(u'.') || name.endsWith(u' ')) name.chop(1);
        throw TakenElsewhere{
            u"%1 %2: уже в составе ПК %3."_s.arg(name, link.component.IDBG, holder.first().text(u"IDPC"))};
    }
}

// The components a comparison with the hardware made: each its row, with
// the next key of its kind, and its catalogue archive row, before the links.
void CompositionEdit::writeNewComponents(QMap<int, int>& realIds) {
    if (m_new.isEmpty()) return;
    std::optional<catalogue::ArchiveWriter> archive;
    if (m_services.session && m_services.clock) archive.emplace(m_tx, *m_services.session, *m_services.clock);
    for (const NewComponent& c : m_new) {
        const catalogue::ComponentKind& kind = compositionField(c.field)->kind();
        const int id = db::GetNewId(m_tx, kind.keyProcedure);
        QList<core::ColumnValue> row{{u"ID"_s, id}, {u"IDBG"_s, c.idbg}, {u"MODEL"_s, c.model}, {u"ID_PC"_s, 0}};
        const QString sizeColumn = hardwareSizeColumn(kind.code);
        const QVariant size = c.size.isEmpty() ? QVariant() : QVariant(c.size.toDouble());
        if (!sizeColumn.isEmpty()) row.append({sizeColumn, size});
        core::writeRow(m_tx, kind.table, row);
        realIds.insert(c.tempId, id);
        if (archive && kind.archiveCode != 0) {
            const auto value = [&](const QString& column) -> QVariant {
                if (column.compare(u"MODEL"_s, Qt::CaseInsensitive) == 0) return c.model;
                if (column.compare(sizeColumn, Qt::CaseInsensitive) == 0) return size;
                return {};
            };
            archive->WriteComponentArchive(kind, {.action = catalogue::actionNew,
                                                  .id = id,
                                                  .idbg = c.idbg,
                                                  .idStatus = {},
                                                  .modelInfo = catalogue::composeModelInfo(kind.modelInfo, value)});
        }
    }
}

// The serial numbers read from the machine and the file itself, beside the
// catalogue: tables of their own, so nothing of the catalogue changes.
void CompositionEdit::writeHardware(const QMap<int, int>& realIds) {
    if (m_serials.isEmpty() && !m_hardware) return;
    for (auto i = m_serials.cbegin(); i != m_serials.cend(); ++i) {
        db::Query& q = m_statements.get(m_tx, u"UPDATE OR INSERT INTO PC_COMPONENT_SERIAL (KIND, ID, SERIAL) "
                                              "VALUES (:KIND, :ID, :SERIAL) MATCHING (KIND, ID)"_s);
        q.bind(u"KIND"_s, i.key().first);
        q.bind(u"ID"_s, realIds.value(i.key().second, i.key().second));
        q.bind(u"SERIAL"_s, i.value().left(100));
        q.exec();
    }
    if (m_hardware) {
        db::Query q(m_tx, u"UPDATE OR INSERT INTO PC_HARDWARE_CHECK (PC_ID, CHECKED, FILE_NAME, ITEMS) "
                          "VALUES (:PC, :CHECKED, :NAME, :ITEMS) MATCHING (PC_ID)"_s);
        q.bind(u"PC"_s, m_pcId);
        q.bind(u"CHECKED"_s, m_services.clock ? m_services.clock->now() : QDateTime::currentDateTime());
        q.bind(u"NAME"_s, m_hardware->fileName.left(255));
        q.bind(u"ITEMS"_s, m_hardware->lines);
        q.exec();
    }
}

// Everything of one save in one unit of work: the links, the PC row and the
// archive are written together or not at all.
bool CompositionEdit::writeAll(bool& waitShown) {
    try {
        db::UnitOfWork work(m_tx);
        m_statements.keepAtMost(64);
        QMap<int, int> realIds; // temporary ID of a new component -> its row
        writeNewComponents(realIds);
        linkComponents(realIds);
        const QList<core::ColumnValue> row{{u"ID"_s, m_pcId}, {u"IDPC"_s, m_number}, {u"IDPCTYPE"_s, m_type}};
        const bool inserting = state() == State::Insert;
        const int written = core::writeRow(m_tx, u"SPPCID"_s, row, u"ID"_s, inserting ? QVariant() : QVariant(m_pcId));
        // A PC deleted meanwhile must not get links and history of a PC that is gone.
        if (written != 1) throw db::DbError(u"SPPCID row %1 not found"_s.arg(m_pcId));

        CompositionSave save{
            .pcId = m_pcId, .number = m_number, .pcType = m_type, .isNew = inserting, .statements = &m_statements};
        for (size_t i = 0; i < m_fields.size(); ++i) {
            for (const app::TSelect& s : m_fields[i].current) save.current[i].append(realIds.value(s.ID, s.ID));
            save.removed[i] = m_fields[i].removed;
        }
        writeCompositionArchive(m_services, m_tx, save);
        writeHardware(realIds);
        work.commit();
        // The new components are rows now.
        for (Field& f : m_fields)
            for (app::TSelect& s : f.current) s.ID = realIds.value(s.ID, s.ID);
        return true;
    } catch (const TakenElsewhere& taken) {
        m_tx.rollbackQuietly();
        m_services.dialogs->EndWait();
        waitShown = false;
        app::show(*m_services.dialogs, saveErrors().other, {taken.detail});
    } catch (const HeaderFailed&) {
        // Reported by the writer, which has ended the wait message too.
        m_tx.rollbackQuietly();
        waitShown = false;
    } catch (const db::DbError& e) {
        m_tx.rollbackQuietly();
        m_services.dialogs->EndWait();
        waitShown = false;
        core::report(*m_services.dialogs, e, saveErrors().forError(e));
    } catch (const std::exception&) {
        m_tx.rollbackQuietly();
        m_services.dialogs->EndWait();
        waitShown = false;
        app::show(*m_services.dialogs, saveErrors().other);
    }
    return false;
}

// Cancel, and Exit without saving: a new PC's row is dropped and the window
// closes; an existing PC gets back every field as it was before the first change.
void CompositionEdit::dropChanges() {
    setCaption(u"Комплектация"_s);
    if (state() != State::Insert) {
        restoreBackup();
        for (Field& f : m_fields) f.removed.clear();
    }
    m_backupTaken = false;
}

void CompositionEdit::beginNewRow() {
    setCaption(formingCaption);
    m_pcId = 0;
    clearFields();
    attempt([this] {
        loadTypes();
        m_tx.commit();
    });
    beginInsert();
    emit focusRequested(Focus::Number);
}

} // namespace pcreg
