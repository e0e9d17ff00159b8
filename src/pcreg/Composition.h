#pragma once
// The 26 kind fields of a PC's composition. What the catalogue already knows
// about a kind (its table, its element code, its reference tables) comes
// from the catalogue's table of kinds; a row here adds what the composition
// editor and its archive need on top.

#include "catalogue/Kinds.h"

#include <QList>
#include <QString>

#include <array>
#include <vector>

namespace pcreg {

struct CompositionKind {
    int field = 0;         // 1..26: position in the editor, the order of loading and linking
    QString label;         // label of the field in the window
    int componentKind = 0; // the ComponentKind ViewSprS opens
    bool oneOnly = false;  // a PC holds at most one of it
    bool attached = false; // stands in the panel of attached devices
    QString hint;          // hint of the button that opens the kind's list
    // The snapshot's description where it differs from the catalogue's
    // description of a saved row; empty: the catalogue's.
    QList<catalogue::InfoPart> snapshotInfo;

    const catalogue::ComponentKind& kind() const;
    const QString& table() const { return kind().table; }
    int code() const { return kind().archiveCode; } // element code of the archive
    const QList<catalogue::InfoPart>& modelInfo() const {
        return snapshotInfo.isEmpty() ? kind().modelInfo : snapshotInfo;
    }
};

// The 26 kinds in field order.
const std::vector<CompositionKind>& compositionKinds();
// Field 1..26; nullptr outside.
const CompositionKind* compositionField(int field);
// The field of an element code; 0 when no field writes it.
int fieldOfCode(int code);

// Field numbers in the order the archive writes them: the removal rows put
// the hard disk before the monitor; the snapshot also the memory before the
// video card.
const std::array<int, 26>& removalOrder();
const std::array<int, 26>& snapshotOrder();

// The parameters :K0, :K1, ... of an IN list of count keys.
QString keyList(int count);

// The select of the kind's components whose ID is one of the keyList(count)
// parameters; columns ID, IDBG, IDSTATUS and every value its description
// names (reference names joined with left outer joins).
QString componentsSql(const CompositionKind& kind, int count);

} // namespace pcreg
