#include "HousingList.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "db/UnitOfWork.h"
#include "refbooks/BookEdit.h"

using namespace Qt::Literals::StringLiterals;

namespace network {

namespace {

// Columns of the list query (the book's select).
constexpr auto kPlaces = u"NMODUL";
constexpr auto kMounted = u"NMOUNTED";

// The module kind whose housing drop-down opens this book.
const catalogue::ComponentKind* modulesOf(int referenceKind) {
    for (const catalogue::ComponentKind& k : catalogue::allKinds()) {
        if (!k.housing) continue;
        const catalogue::Field* f = k.field(k.housing->column);
        if (f && f->lookup.referenceKind == referenceKind) return &k;
    }
    return nullptr;
}

core::ListSetup listSetup(const refbooks::Book& book) {
    return {.tx = db::TxMode::ConcurrencyNoWait,
            .columns = book.columns,
            .keyColumn = book.listKey,
            .searchColumn = book.searchColumn,
            .searchLabel = u"  Поиск по номеру"_s,
            // A housing's label: its number alone, since a housing has no model.
            .labelNumberColumn = u"IDBGBOX"_s};
}

} // namespace

const refbooks::Book* housingBook(int referenceKind) {
    return modulesOf(referenceKind) ? refbooks::findBook(referenceKind) : nullptr;
}

HousingList::HousingList(const app::Services& services, const refbooks::Book& book, QObject* parent)
    : core::ListPresenter(services, listSetup(book), parent), m_book(book), m_modules(*modulesOf(book.code)) {}

HousingList::~HousingList() = default;

void HousingList::open(bool selectionMode) {
    setSelectionMode(selectionMode);
    startOver();
    m_chosen = 0;
    remember(0);
    reopen(0);
    emit focusGrid();
}

void HousingList::close() {
    ListPresenter::closeRows();
    rollback();
}

// Closing the rows ends the snapshot: what opens next (an editor, the list
// again) sees what other workstations committed meanwhile, counts included.
void HousingList::closeRows() {
    ListPresenter::closeRows();
    endTransaction();
}

void HousingList::reopen(int locateKey) {
    clearSearch();
    closeRows();
    // Read whole: the module counts come with the rows, once per opening.
    guard([&] { openRows(m_book.select, locateKey, true); });
}

int HousingList::chosenKey() const {
    return result() == app::mrOk ? m_chosen : 0;
}

int HousingList::mounted(int row) const {
    if (!rows().isOpen() || row < 0 || row >= rows().fetchedCount()) return 0;
    return rows().at(row).integer(kMounted);
}

bool HousingList::isFull(int row) const {
    if (!rows().isOpen() || row < 0 || row >= rows().fetchedCount()) return false;
    const QVariant places = rows().at(row).value(kPlaces);
    // An overfilled housing (its places were cut later) is full as well.
    return !places.isNull() && mounted(row) >= places.toInt();
}

int HousingList::runEditor(refbooks::BookEdit& editor) {
    return m_runEditor ? m_runEditor(editor) : int(app::mrCancel);
}

void HousingList::addNew() {
    if (!mayChange()) return;
    remember(currentKey());
    closeRows();
    refbooks::BookEdit editor(m_services, m_book, transaction());
    editor.openNew();
    if (runEditor(editor) == app::mrOk && editor.lastSavedKey() != 0) remember(editor.lastSavedKey());
    reopen(rememberedKey());
}

void HousingList::change() {
    if (!mayChange()) return;
    if (rowCount() == 0 || currentRow() < 0) return;
    remember(currentKey());
    closeRows();
    refbooks::BookEdit editor(m_services, m_book, transaction());
    if (editor.openChange(rememberedKey()) && runEditor(editor) == app::mrOk && editor.lastSavedKey() != 0)
        remember(editor.lastSavedKey());
    reopen(rememberedKey());
}

void HousingList::remove() {
    if (!mayChange()) return;
    if (rowCount() == 0 || currentRow() < 0) {
        clearSearch();
        return;
    }
    remember(currentKey());
    if (!app::confirm(*m_services.dialogs, app::message(app::Msg::ConfirmDelete))) {
        clearSearch();
        return;
    }
    closeRows();
    // Modules of a deleted housing keep its ID; the module lists then show
    // no housing number for them and "Расформ." takes them out.
    const bool deleted = guard(
        [this] {
            db::UnitOfWork work(transaction());
            db::Query q(transaction(), u"delete from "_s + m_book.table + u" where ID = :pCode"_s);
            q.bind(u"pCode"_s, rememberedKey());
            q.exec();
            work.commit();
        },
        m_book.deleteError);
    reopen(deleted ? 0 : rememberedKey());
}

void HousingList::select() {
    if (!selectionMode()) return;
    const int row = rows().isOpen() ? currentRow() : -1;
    if (isFull(row)) {
        app::show(*m_services.dialogs, m_modules.housing->full);
        return;
    }
    // "Выбрать  " on an empty list closes it all the same; the caller gets 0.
    m_chosen = row >= 0 ? currentKey() : 0;
    if (m_chosen != 0) remember(m_chosen);
    finish(app::mrOk);
}

void HousingList::exit() {
    finish(app::mrCancel);
}

} // namespace network
