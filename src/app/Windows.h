#pragma once
// Entry points through which one window opens a window of another family.
// Inside the program they are plain calls on this interface, so a presenter
// that opens another window can be driven by a test with a fake.

#include <QList>
#include <QString>

namespace app {

// A chosen component: key in its table (0 = nothing chosen) and inventory number.
struct TSelect {
    int ID = 0;
    QString IDBG;
    bool isEmpty() const { return ID == 0 && IDBG.isEmpty(); }
    bool operator==(const TSelect&) const = default;
};

using TArraySelect = QList<TSelect>;

class Windows {
public:
    virtual ~Windows() = default;
    // A component list by ComponentKind (1..28); the empty TSelect when nothing was chosen.
    virtual TSelect ViewSprS(int key, bool selectionMode, int componentKind) = 0;
    // A reference book by ReferenceKind (1..21); the chosen key or 0.
    virtual int ViewSpr(int key, bool selectionMode, int referenceKind) = 0;
    virtual int ViewSprPC(int rights) = 0;
    virtual void ViewRegUser() = 0;
    virtual void ViwChangePwl() = 0;
    virtual void ViwRegAdmin() = 0;
    virtual void ViewCurentPC() = 0;
    virtual void ViwInfoReg() = 0;
    // Element history of one component (archive element code).
    virtual void OpenHistory(int componentKey, int archiveCode) = 0;
    // Statistics window of a component kind.
    virtual void OpenStatistics(int componentKind) = 0;

    // The windows the main window's overview opens. An opener without them
    // (the test doubles of other windows) does nothing.
    // A component list on a catalogue::ComponentList::Filter; state is the
    // IDSTATE of its state filter, 0 for the rows without a state.
    virtual void OpenFilteredComponents(int /*componentKind*/, int /*filter*/, int /*state*/) {}
    // The PC list on a pcreg::PcList::FilterMode.
    virtual void OpenFilteredPcs(int /*rights*/, int /*mode*/) {}
    // The events of one PC: pcFirst is the IDFIRST of its formation.
    virtual void OpenPcEvents(int /*pcFirst*/) {}
    // "Инвентаризация".
    virtual void OpenStocktake() {}
};

// Operations on ";"-terminated lists of inventory numbers.
QString DropLastListItem(const QString& text);
bool ListHasItem(const QString& text, const QString& item);

} // namespace app
