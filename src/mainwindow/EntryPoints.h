#pragma once
// The window entry points (ViewSprS, ViewSpr, ViewRegUser, ...) with their
// rules: kinds out of range open nothing, and a window family never has two
// instances. What a window actually is comes from the openers, so the rules
// are tested without any window; WidgetWindows plugs in the real ones.

#include "access/Login.h"
#include "app/Windows.h"

#include <QSet>

#include <functional>

namespace mainwindow {

constexpr int kComponentKinds = 28;
constexpr int kReferenceKinds = 22;

// Each runs one window modally and returns its result. An opener left empty
// stands for a window that does not exist yet: calling it does nothing.
struct WindowOpeners {
    std::function<app::TSelect(int key, bool selectionMode, int componentKind)> componentList;
    std::function<int(int key, bool selectionMode, int referenceKind)> referenceBook;
    std::function<int(int rights)> pcList;
    std::function<users::LoginOutcome()> login;
    std::function<void()> changePassword;
    std::function<void()> userAdministration;
    std::function<void()> pcArchive;
    std::function<void()> connectionArchive;
    std::function<void(int componentKey, int archiveCode)> history;
    std::function<void(int componentKind)> statistics;
    std::function<void(int componentKind, int filter, int state)> filteredComponentList;
    std::function<void(int rights, int mode)> filteredPcList;
    std::function<void(int pcFirst)> pcEvents;
    std::function<void()> stocktake;
};

class EntryPoints : public app::Windows {
public:
    explicit EntryPoints(WindowOpeners openers = {});

    app::TSelect ViewSprS(int key, bool selectionMode, int componentKind) override;
    int ViewSpr(int key, bool selectionMode, int referenceKind) override;
    int ViewSprPC(int rights) override;
    void ViewRegUser() override;
    void ViwChangePwl() override;
    void ViwRegAdmin() override;
    void ViewCurentPC() override;
    void ViwInfoReg() override;
    void OpenHistory(int componentKey, int archiveCode) override;
    void OpenStatistics(int componentKind) override;
    // The same families as ViewSprS (per kind) and ViewSprPC: a list already
    // open is not opened again on a filter.
    void OpenFilteredComponents(int componentKind, int filter, int state) override;
    void OpenFilteredPcs(int rights, int mode) override;
    void OpenPcEvents(int pcFirst) override;
    void OpenStocktake() override;

    // ViewRegUser with what the caller has to act on: EndProgram means the
    // first login was cancelled and the program ends.
    users::LoginOutcome runLogin();

    // Window families, one instance each at a time.
    enum class Family {
        ComponentList, // one per ComponentKind
        ReferenceBook, // one per ReferenceKind
        PcList,
        Login,
        ChangePassword,
        UserAdministration,
        PcArchive,
        ConnectionArchive,
        History,
        Statistics, // one per ComponentKind
        PcEvents,
        Stocktake,
    };
    bool isOpen(Family family, int kind = 0) const;

protected:
    WindowOpeners& openers() { return m_open; }

private:
    class Instance;
    void runOnce(Family family, const std::function<void()>& run, int kind = 0);

    WindowOpeners m_open;
    QSet<int> m_instances; // family * 100 + kind of every window now open
};

} // namespace mainwindow
