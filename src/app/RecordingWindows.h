#pragma once
// Test double of Windows: records what other windows a presenter asked for
// and answers reference books and component lists from a hook or a queue.

#include "Windows.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>

namespace app::testing {

class RecordingWindows final : public Windows {
public:
    QList<QList<int>> viewSprCalls;   // key, selection mode (0 or 1), reference kind
    QList<int> booksOpened;           // reference kinds, in turn
    QList<int> bookAnswers;           // answers of the books in turn; 0 (nothing chosen) when empty
    QList<QPair<int, int>> histories; // (component key, archive code)
    QList<int> statistics;            // component kinds
    // Runs while a book is open, e.g. to add a row to it.
    std::function<void(int referenceKind)> whileBookOpen;
    // When set, the book's answer; otherwise the queue answers.
    std::function<int()> chooseInBook;

    // The components the component lists hand out in turn; none when empty.
    QList<TSelect> componentPicks;

    TSelect ViewSprS(int, bool, int) override {
        return componentPicks.isEmpty() ? TSelect{} : componentPicks.takeFirst();
    }
    int ViewSpr(int key, bool selectionMode, int referenceKind) override {
        viewSprCalls.append({key, selectionMode ? 1 : 0, referenceKind});
        booksOpened.append(referenceKind);
        if (whileBookOpen) whileBookOpen(referenceKind);
        if (chooseInBook) return chooseInBook();
        return bookAnswers.isEmpty() ? 0 : bookAnswers.takeFirst();
    }
    int ViewSprPC(int) override { return 0; }
    void ViewRegUser() override {}
    void ViwChangePwl() override {}
    void ViwRegAdmin() override {}
    void ViewCurentPC() override {}
    void ViwInfoReg() override {}
    void OpenHistory(int key, int code) override { histories.append({key, code}); }
    void OpenStatistics(int kind) override { statistics.append(kind); }
    // The filtered lists opened: "components KIND FILTER STATE", "pcs RIGHTS
    // MODE", "events PC".
    QStringList listsOpened;
    void OpenFilteredComponents(int kind, int filter, int state) override {
        listsOpened << QStringLiteral("components %1 %2 %3").arg(kind).arg(filter).arg(state);
    }
    void OpenFilteredPcs(int rights, int mode) override {
        listsOpened << QStringLiteral("pcs %1 %2").arg(rights).arg(mode);
    }
    void OpenPcEvents(int pcFirst) override { listsOpened << QStringLiteral("events %1").arg(pcFirst); }
};

} // namespace app::testing
