/*
 * Opens the application's windows through opener callbacks handed in at construction, with at most
 * one window per family and kind at a time. Each entry point first checks for its callback, and
 * the list entry points also check the kind's range. runOnce then holds an id in m_instances
 * through an Instance guard for as long as the window's call runs. If the callback is missing or
 * the window is already open, nothing opens and the entry point returns a default: an empty
 * TSelect, 0, or AlreadyOpen.
 */
#include "EntryPoints.h"

namespace mainwindow {

// Holds a family's instance reference for the life of one window; the
// reference is cleared however the window ends.
class EntryPoints::Instance {
public:
    // The id is inserted on construction and removed on destruction, so it is also removed when
    // the window's call throws; copying is deleted so each id is removed exactly once.
    Instance(QSet<int>& instances, int id) : m_instances(instances), m_id(id) { m_instances.insert(m_id); }
    ~Instance() { m_instances.remove(m_id); }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

private:
    QSet<int>& m_instances;
    int m_id;
};

namespace {
int instanceId(EntryPoints::Family family, int kind) {
    // Family 2 with kind 5 gives 205; ids stay distinct only while kinds are below 100.
    return int(family) * 100 + kind;
}
} // namespace

EntryPoints::EntryPoints(WindowOpeners openers) : m_open(std::move(openers)) {}

bool EntryPoints::isOpen(Family family, int kind) const {
    return m_instances.contains(instanceId(family, kind));
}

void EntryPoints::runOnce(Family family, const std::function<void()>& run, int kind) {
    // A window already open is in use further down the modal stack; running
    // it again there would destroy it under its first caller.
    if (isOpen(family, kind)) return;
    // The guard lives until run() returns, so a nested call for the same id during the window is
    // refused.
    Instance instance(m_instances, instanceId(family, kind));
    run();
}

app::TSelect EntryPoints::ViewSprS(int key, bool selectionMode, int componentKind) {
    app::TSelect result;
    // An out-of-range kind or a missing opener returns the empty default TSelect without opening
    // anything.
    if (componentKind < 1 || componentKind > kComponentKinds || !m_open.componentList) return result;
    runOnce(
        Family::ComponentList, [&] { result = m_open.componentList(key, selectionMode, componentKind); },
        componentKind);
    return result;
}

int EntryPoints::ViewSpr(int key, bool selectionMode, int referenceKind) {
    int result = 0;
    if (referenceKind < 1 || referenceKind > kReferenceKinds || !m_open.referenceBook) return result;
    runOnce(
        Family::ReferenceBook, [&] { result = m_open.referenceBook(key, selectionMode, referenceKind); },
        referenceKind);
    return result;
}

int EntryPoints::ViewSprPC(int rights) {
    // Returns 0 whether the window opened or not.
    if (m_open.pcList) runOnce(Family::PcList, [&] { m_open.pcList(rights); });
    return 0;
}

users::LoginOutcome EntryPoints::runLogin() {
    // Login checks isOpen itself so it can report AlreadyOpen, and outcome starts as AlreadyOpen
    // in case runOnce still skips the call.
    if (isOpen(Family::Login) || !m_open.login) return users::LoginOutcome::AlreadyOpen;
    users::LoginOutcome outcome = users::LoginOutcome::AlreadyOpen;
    runOnce(Family::Login, [&] { outcome = m_open.login(); });
    return outcome;
}

void EntryPoints::ViewRegUser() {
    runLogin();
}

void EntryPoints::ViwChangePwl() {
    if (m_open.changePassword) runOnce(Family::ChangePassword, m_open.changePassword);
}

void EntryPoints::ViwRegAdmin() {
    if (m_open.userAdministration) runOnce(Family::UserAdministration, m_open.userAdministration);
}

void EntryPoints::ViewCurentPC() {
    if (m_open.pcArchive) runOnce(Family::PcArchive, m_open.pcArchive);
}

void EntryPoints::ViwInfoReg() {
    if (m_open.connectionArchive) runOnce(Family::ConnectionArchive, m_open.connectionArchive);
}

void EntryPoints::OpenHistory(int componentKey, int archiveCode) {
    if (m_open.history) runOnce(Family::History, [&] { m_open.history(componentKey, archiveCode); });
}

void EntryPoints::OpenStatistics(int componentKind) {
    // Statistics are keyed by componentKind, with no range check here.
    if (m_open.statistics)
        runOnce(
            Family::Statistics, [&] { m_open.statistics(componentKind); }, componentKind);
}

void EntryPoints::OpenFilteredComponents(int componentKind, int filter, int state) {
    if (componentKind < 1 || componentKind > kComponentKinds || !m_open.filteredComponentList) return;
    // This uses the same family and kind as ViewSprS, so the plain and filtered lists of one kind
    // cannot be open at the same time.
    runOnce(
        Family::ComponentList, [&] { m_open.filteredComponentList(componentKind, filter, state); }, componentKind);
}

void EntryPoints::OpenFilteredPcs(int rights, int mode) {
    // This shares the PcList id with ViewSprPC, so only one of the two PC lists can be open at a
    // time.
    if (m_open.filteredPcList) runOnce(Family::PcList, [&] { m_open.filteredPcList(rights, mode); });
}

void EntryPoints::OpenPcEvents(int pcFirst) {
    if (m_open.pcEvents) runOnce(Family::PcEvents, [&] { m_open.pcEvents(pcFirst); });
}

void EntryPoints::OpenStocktake() {
    if (m_open.stocktake) runOnce(Family::Stocktake, m_open.stocktake);
}

} // namespace mainwindow
