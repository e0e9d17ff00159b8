#include "PcDataEdit.h"

#include "CompositionArchive.h"
#include "Location.h"

#include "app/Messages.h"
#include "core/RowEditing.h"
#include "db/Database.h"

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

namespace {

constexpr int kSectionBook = 2;
constexpr int kBuildingBook = 4;

app::Message warning(const QString& text) {
    return {app::mkWarning, app::message(app::Msg::Attention), text};
}

const core::SaveErrors kSaveErrors{
    // The first letter is a Latin "C", as the users know it.
    .duplicate = warning(QChar(u'C') + u" таким номером уже введена запись."_s),
    .foreignKey = warning(u"Нельзя изменять номер."_s),
    .other = {app::mkError, app::message(app::Msg::Error), app::message(app::Msg::SaveError)},
};

// The checks of a save in their order, and where each sends the focus: the
// department cannot take it (it follows the section), so the room does.
struct Check {
    QString column;
    QString text;
    PcDataEdit::Field focus;
};
const Check kChecks[] = {
    {u"CEH"_s, u"Введите наименование цеха."_s, PcDataEdit::Field::Department},
    {u"UCH"_s, u"Введите наименование участка(отдела)."_s, PcDataEdit::Field::Room},
    {u"BUILDING"_s, u"Введите наименование корпуса."_s, PcDataEdit::Field::Building},
    {u"ROOM"_s, u"Введите номер помещения(отдела)."_s, PcDataEdit::Field::Room},
};

QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

PcDataEdit::PcDataEdit(const app::Services& services, db::Transaction& listTx, QObject* parent)
    : core::EditPresenter(services, {.hasCreate = false, .exitResult = resultOk, .newRowCancelResult = resultOk},
                          parent),
      m_tx(listTx) {}

// The list's transaction goes on with the list: what the editor read ends here.
PcDataEdit::~PcDataEdit() {
    try {
        m_tx.commit();
    } catch (const db::DbError&) {
        m_tx.rollbackQuietly();
    }
}

bool PcDataEdit::attempt(const std::function<void()>& command) {
    return core::attempt(m_tx, *m_services.dialogs, command);
}

int PcDataEdit::open(int pcId, const Show& show) {
    m_pcId = pcId;
    if (!attempt([this] { reload(); })) return resultOk;
    setCaption(m_newLocation ? u"Ввод данных"_s : u"Изменить запись"_s);
    emit changed();
    if (show) show(*this);
    return resultOk;
}

// ---------------------------------------------------------------- reading

void PcDataEdit::readRow() {
    db::Query q(m_tx, u"SELECT ID, IDCEH, IDUCH, IDBUILDING, ROOM, PRIMECH FROM SPPC WHERE ID = :ID"_s);
    q.bind(u"ID"_s, m_pcId);
    const db::Row row = q.first();
    q.close();
    m_newLocation = row.isEmpty();
    // A PC without a location starts inserting at once.
    setState(m_newLocation ? State::Insert : State::Browse);
    m_building = row.integer(u"IDBUILDING");
    m_room = row.text(u"ROOM");
    m_note = row.text(u"PRIMECH");
    lookUpSection(row.value(u"IDUCH"));
}

// The department is the section's, whatever the row held before.
void PcDataEdit::lookUpSection(const QVariant& section) {
    m_section = section;
    m_department = {};
    m_departmentName.clear();
    m_sectionName.clear();
    if (section.isNull()) return;
    db::Query q(m_tx, u"SELECT SPCEH.ID AS IDCEH, "_s + location::names() + u"\nFROM "_s +
                          location::sectionWithDepartment() + u"\nWHERE SPOTDEL.ID = :ID"_s);
    q.bind(u"ID"_s, section);
    const db::Row row = q.first();
    q.close();
    m_department = row.value(u"IDCEH");
    m_departmentName = row.text(u"CEH");
    m_sectionName = row.text(u"UCH");
}

void PcDataEdit::loadBuildings() {
    db::Query q(m_tx, u"SELECT ID, NAMEBL FROM SPBUILDING ORDER BY NAMEBL"_s);
    q.exec();
    m_buildings.clear();
    while (q.next()) m_buildings.append({q.row().integer(u"ID"), q.row().text(u"NAMEBL")});
}

void PcDataEdit::reload() {
    readRow();
    loadBuildings();
    m_purchase.load(m_tx, catalogue::kPcPurchaseKind, m_pcId);
    emit changed();
}

// ---------------------------------------------------------------- typing

void PcDataEdit::setBuilding(int key) {
    if (key == m_building) return;
    startEditing();
    m_building = key;
    emit changed();
}

void PcDataEdit::setRoom(const QString& room) {
    if (room == m_room) return;
    if (!admitsText(room)) {
        emit changed(); // the field shows what it had
        return;
    }
    startEditing();
    m_room = room;
    emit changed();
}

void PcDataEdit::setNote(const QString& note) {
    if (note == m_note) return;
    if (!admitsText(note)) {
        emit changed();
        return;
    }
    startEditing();
    m_note = note;
    emit changed();
}

bool PcDataEdit::setPurchaseText(catalogue::PurchaseField field, const QString& text) {
    if (!catalogue::PurchaseData::accepts(field, text)) return false;
    if (m_purchase.text(field) == text) return true;
    startEditing();
    m_purchase.setText(field, text);
    emit changed();
    return true;
}

void PcDataEdit::setSupplier(int key) {
    if (key == m_purchase.supplier()) return;
    startEditing();
    m_purchase.setSupplier(key);
    emit changed();
}

void PcDataEdit::chooseSupplier() {
    if (!m_purchase.available()) return;
    const int chosen = core::chooseInBook(m_services, m_tx, catalogue::kSupplierBook);
    attempt([&] { m_purchase.loadSuppliers(m_tx); });
    if (chosen != 0) setSupplier(chosen);
    emit changed();
}

// The book runs in its own transaction after the list's has been committed;
// what was typed stays, the department follows the chosen section.
void PcDataEdit::chooseSection() {
    const int chosen = core::chooseInBook(m_services, m_tx, kSectionBook);
    if (chosen == 0) return;
    attempt([&] {
        lookUpSection(chosen);
        loadBuildings();
    });
    m_section = chosen;
    startEditing();
    emit changed();
}

void PcDataEdit::chooseBuilding() {
    const int chosen = core::chooseInBook(m_services, m_tx, kBuildingBook);
    if (chosen == 0) return;
    attempt([&] {
        loadBuildings();
        lookUpSection(m_section);
    });
    m_building = chosen;
    startEditing();
    emit changed();
}

// ---------------------------------------------------------------- commands

PcDataEdit::SaveResult PcDataEdit::saveRow() {
    auto isEmpty = [this](const QString& column) {
        if (column == u"CEH") return m_departmentName.isEmpty();
        if (column == u"UCH") return m_sectionName.isEmpty();
        if (column == u"ROOM") return m_room.trimmed().isEmpty(); // blanks are no room either
        for (const Building& b : m_buildings)
            if (b.key == m_building) return false;
        return true; // none chosen, or one that is gone
    };
    for (const Check& check : kChecks) {
        if (!isEmpty(check.column)) continue;
        app::show(*m_services.dialogs, warning(check.text));
        emit focusRequested(check.focus);
        return SaveResult::Incomplete;
    }

    if (const catalogue::PurchaseData::Problem p = m_purchase.problem(); !p.warning.isEmpty()) {
        app::show(*m_services.dialogs, warning(p.warning));
        emit purchaseFocusRequested(p.field);
        return SaveResult::Incomplete;
    }

    // The row, its header and its archived location are one unit.
    const bool insert = m_newLocation;
    PcHeader header{.pcId = m_pcId, .action = pcRelocated};
    int headerKey = 0;
    const QList<core::SaveStep> steps{
        {[&] {
            core::writeRow(m_tx, u"SPPC"_s,
                           {{u"ID"_s, m_pcId},
                            {u"IDCEH"_s, m_department},
                            {u"IDUCH"_s, m_section},
                            {u"IDBUILDING"_s, m_building},
                            {u"ROOM"_s, m_room},
                            {u"PRIMECH"_s, textOrNull(m_note)}},
                           u"ID"_s, insert ? QVariant() : QVariant(m_pcId));
            // The PC's purchase goes with its location.
            m_purchase.write(m_tx, catalogue::kPcPurchaseKind, m_pcId);
            return true;
        }},
        // Read in this transaction, so that a PC saved a moment ago is seen.
        {[&] {
            db::Query q(m_tx, u"Select IDPC,IDPCType from SPPCID where id=:code"_s);
            q.bind(u"code"_s, m_pcId);
            const db::Row pc = q.first();
            q.close();
            if (pc.isEmpty()) return false; // the PC has gone meanwhile
            header.number = pc.text(u"IDPC");
            header.pcType = pc.value(u"IDPCTYPE");
            return true;
        }},
        {[&] {
            headerKey = writePcHeader(m_services, m_tx, header);
            db::Query q(m_tx, u"INSERT INTO ARHIVPK2 (ID, IDCEH, IDUCH, IDBUILDING, ROOM) "
                              u"VALUES (:ID, :IDCEH, :IDUCH, :IDBUILDING, :ROOM)"_s);
            q.bind(u"ID"_s, headerKey);
            q.bind(u"IDCEH"_s, m_department);
            q.bind(u"IDUCH"_s, m_section);
            q.bind(u"IDBUILDING"_s, m_building);
            q.bind(u"ROOM"_s, m_room);
            q.exec();
            return true;
        }},
    };
    const bool ok = core::saveInOneUnit(m_tx, *m_services.dialogs, kSaveErrors, steps);
    // Saved or not, the window shows what is stored now.
    attempt([this] { reload(); });
    return ok ? SaveResult::Saved : SaveResult::Failed;
}

// A new location has nothing stored to go back to: Cancel closes the window.
void PcDataEdit::dropChanges() {
    if (state() != State::Insert) attempt([this] { reload(); });
}

} // namespace pcreg
