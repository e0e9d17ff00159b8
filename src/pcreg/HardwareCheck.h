#pragma once
// "Сверка с оборудованием": the components a PC's composition holds, side by
// side with what a hardware description file found in the machine. Rows are
// matched per kind, by serial number where both sides have one, else by model;
// the user decides what each difference becomes (take a component out, link a
// free one, make a new one) and the decisions go into the composition editor,
// where nothing reaches the database before its Save.

#include "hardware/Hardware.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace app {
struct Services;
} // namespace app

namespace db {
class Transaction;
} // namespace db

namespace pcreg {

class CompositionEdit;

// A component of the register as the comparison sees it.
struct RegisterPart {
    int kind = 0; // the catalogue's kind code
    int id = 0;   // its row; negative for a component made in this editor and not saved yet
    QString idbg;
    QString model;
    QString size; // in the units a hardware file gives
    QString serial;
};

struct CheckRow {
    enum class Status { Same, OnlyRegister, OnlyMachine };
    enum class Decision { None, TakeOut, Link, Create };
    int kind = 0;
    Status status = Status::Same;
    std::optional<RegisterPart> registered;
    std::optional<hardware::Item> machine;
    Decision decision = Decision::None;
    RegisterPart chosen{}; // Link: the free component; Create: the new one
};

// The kinds a hardware file can name, in the order the comparison shows them.
const QList<int>& checkedKinds();

// The column of a kind's table holding the size a hardware file gives
// (processor clock, memory size, disk size); empty for the other kinds.
QString hardwareSizeColumn(int kind);

// Whether two model names name the same model: the same words once case,
// punctuation and the makers' marks ((R), (TM), "CPU", the clock after "@")
// are set aside, or every word of the shorter among those of the longer.
bool sameModel(const QString& a, const QString& b);
// Sizes agree when either is unknown or they differ by at most 5 % (a clock
// of 2992 MHz is the 3000 MHz of the label).
bool sameSize(const QString& a, const QString& b);

// The rows of the comparison, per kind in checkedKinds() order: first the
// pairs of equal serials, then pairs of the same model and size (a pair whose
// serials both exist and differ is two different parts), then what is left on
// either side.
QList<CheckRow> matchParts(const QList<RegisterPart>& registered, const QList<hardware::Item>& machine);

// The components the register puts in the PC, of the kinds a hardware file
// names, with their serial numbers where they were kept. Throws db::DbError.
QList<RegisterPart> registeredParts(db::Transaction& tx, int pcId);

// The next inventory number of a series: the trailing digits of the number
// counted up, keeping their width ("CPU-0099" gives "CPU-0100"); a number
// without trailing digits gets "1" appended.
QString nextInSeries(const QString& number);

class HardwareCheck : public QObject {
    Q_OBJECT
public:
    HardwareCheck(const app::Services& services, db::Transaction& tx, CompositionEdit& edit, QObject* parent = nullptr);
    ~HardwareCheck() override;

    // Reads the file and the composition as the editor holds it now; a file
    // that cannot be read is told and gives false.
    bool open(const QString& path);
    // The same for a description read already.
    bool open(const hardware::Description& description, const QString& fileName);
    // The file last read for this PC, as it was stored with its save; false
    // (told) when there is none.
    bool openLast();
    QString fileName() const { return m_fileName; }
    QString lastChecked() const { return m_lastChecked; } // date of the stored file, empty if none

    const QList<CheckRow>& rows() const { return m_rows; }
    QString kindName(int kind) const;
    QString registerText(int row) const;
    QString machineText(int row) const;
    QString statusText(int row) const;
    QString decisionText(int row) const;

    // Which decisions a row takes: a part only in the machine is linked or
    // made, one only in the register taken out; a decision taken is undone.
    bool canLinkOrCreate(int row) const;
    bool canTakeOut(int row) const;
    bool canUndo(int row) const;

    // Free components of the row's kind, those that match the machine's part first.
    QList<RegisterPart> candidates(int row);
    void link(int row, const RegisterPart& component);
    void create(int row); // a new component with the next number of the kind's series
    void takeOut(int row);
    void undo(int row);

    // OK: every decision into the editor, and the serials and the file kept
    // for its save. False when nothing was decided and nothing is to keep.
    void apply();

signals:
    void changed();

private:
    bool load(const hardware::Description& description);
    QList<RegisterPart> readRegister();
    QString nextNumber(int kind);

    const app::Services& m_services;
    db::Transaction& m_tx;
    CompositionEdit& m_edit;
    QList<CheckRow> m_rows;
    QString m_fileName;
    QString m_lastChecked;
    QByteArray m_lines;         // what the file found, as stored
    QStringList m_numbersGiven; // new numbers handed out in this comparison
};

} // namespace pcreg
