#pragma once
// The read-only windows over the PC archive and the change archive as data:
// the formed PCs, the events of one PC, the rows of one archive header and
// the history of one component. One presenter and one window serve them all;
// what differs between them is a row here.

#include "app/RowSetModel.h"
#include "core/ListPresenter.h"
#include "db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pcreg {

enum class ArchiveListId {
    Pcs,      // TfmSpArhiv: one row per formation header
    Events,   // TfmSPChangePK: the headers of one PC with their locations
    Elements, // TfmSpElement: the rows of one header
    History,  // TfmSpHistoryEl: the rows of one component
};

// What the list's one command opens from its current row.
enum class DetailCommand {
    None,
    Events,      // "Состояния": the events of the row's PC
    Composition, // "Комплектующие": the rows of the row's header
    History,     // "История": the history of the row's component
};

struct ArchiveListDef {
    ArchiveListId id = ArchiveListId::Pcs;
    QString windowName{};
    QString caption{};
    db::TxMode tx = db::TxMode::ConcurrencyNoWait;

    // The query without ORDER BY. Its parameters, in the order open() takes
    // them, are named in parameters.
    QString select{};
    QStringList parameters{};
    QList<app::GridColumn> columns{};
    QList<core::SortOrder> orders{};
    // ORDER BY of the first opening when it is not the shown item's.
    QString initialOrderBy{};
    int shownOrder = 0; // item of the sort box when the window opens
    int stretchColumn = -1;

    DetailCommand command = DetailCommand::None;
    QString commandText{}; // tool-bar caption
    QString commandMenuText{};
    QString commandHint{};
    QStringList commandKeys{}; // QKeySequence texts

    bool enterChooses = false;   // Enter closes with OK after remembering the row
    QString toolBarColumn{};     // shown in the tool bar for the current row
    bool marksDevices = false;   // rows of attached devices have colours of their own
    bool comparesEvents = false; // "Сравнить": what the current event changed in the composition
};

const QList<ArchiveListDef>& archiveLists();
const ArchiveListDef& archiveList(ArchiveListId id);

// Element codes from this one up are attached devices, not parts in the case.
constexpr int kFirstDeviceCode = 100;

// Actions of the PC archive the lists act on.
enum PcAction { actionFormed = 4, actionRecomposed = 5, actionMoved = 7 };

} // namespace pcreg
