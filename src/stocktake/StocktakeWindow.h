#pragma once
// The stocktake window: first the place (or a stocktake to continue), then
// the codes as a scanner or the keyboard gives them, each marked at once by
// colour in the table of what the place should hold, with the counts above.

#include "Stocktake.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace stocktake {

class StocktakeWindow : public QDialog {
    Q_OBJECT
public:
    explicit StocktakeWindow(const app::Services& services, QWidget* parent = nullptr);
    ~StocktakeWindow() override;

    Stocktake& stocktake() { return m_stocktake; }
    QComboBox* placeKindBox() const { return m_kind; }
    QComboBox* placeBox() const { return m_choice; }
    QLineEdit* roomEdit() const { return m_room; }
    QPushButton* startButton() const { return m_start; }
    QListWidget* unfinishedList() const { return m_unfinished; }
    QPushButton* continueButton() const { return m_continue; }
    QLineEdit* codeEdit() const { return m_code; }
    QTableWidget* table() const { return m_table; }
    QLabel* countsLabel() const { return m_counts; }
    QLabel* lastLabel() const { return m_last; }
    QPushButton* refreshButton() const { return m_refresh; }
    QPushButton* finishButton() const { return m_finish; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* moveButton() const { return m_move; }
    QPushButton* printButton() const { return m_print; }
    // Shows the location editor; tests put their own here.
    pcreg::PcDataEdit::Show runLocationEditor;
    // Shows a composition editor; tests put their own here.
    pcreg::CompositionEdit::Show runCompositionEditor;
    // Asks which PC here takes a component; 0 for none. Tests put their own here.
    std::function<int(const QList<Choice>& pcs, const Item& item)> choosePc;
    // Asks where the act goes; tests put their own answer here.
    std::function<QString()> chooseExportFile;
    bool scanning() const;

    void startNew();
    void continueChosen();
    void scanCode();
    void refreshLines();
    void finishStocktake();
    void exportAct();
    void printAct();
    void moveHere();

private:
    bool attempt(const std::function<void()>& work);
    void fillChoices();
    void fillUnfinished();
    void showScanning();
    void showRow(int row);
    void showCounts();

    const app::Services& m_services;
    Stocktake m_stocktake;
    QStackedWidget* m_pages = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_choice = nullptr;
    QLineEdit* m_room = nullptr;
    QPushButton* m_start = nullptr;
    QListWidget* m_unfinished = nullptr;
    QPushButton* m_continue = nullptr;
    QLabel* m_place = nullptr;
    QLineEdit* m_code = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_last = nullptr;
    QTableWidget* m_table = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_finish = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_move = nullptr;
    QPushButton* m_print = nullptr;
};

// "Инвентаризация": the window, modal over the parent.
void runStocktake(const app::Services& services, QWidget* parent);

} // namespace stocktake
