/*
 * Matches each readable file of a folder to a PC of the register and reports how the file's parts
 * differ from the PC's registered parts. It first loads every PC number into a hash keyed by the
 * upper-cased, trimmed number. For each file it then tries the numbers written in the file's name,
 * falling back to the motherboard serial when the schema has a serials table. pcreg::matchParts
 * pairs the two part lists, and only parts found on one side count as differences. All reading
 * happens in one transaction that is rolled back, and each file adds to exactly one of the
 * matching, differing or unmatched counts.
 */
#include "HardwareCompare.h"

#include "hardware/Hardware.h"
#include "db/Schema.h"
#include "pcreg/HardwareCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace dbtool {

namespace {

// Every run of whole words of a file's name ("PC-17_2026-12-13" gives "PC",
// "PC-17", "17", "PC-17_2026", ...), with the separators kept: a PC number
// written in the name is one of them.
QStringList namePieces(const QString& baseName) {
    static const QRegularExpression word(u"[\\p{L}\\p{N}]+"_s);
    QList<std::pair<qsizetype, qsizetype>> words; // start, end
    for (auto it = word.globalMatch(baseName); it.hasNext();) {
        const auto m = it.next();
        words.append({m.capturedStart(), m.capturedEnd()});
    }
    QStringList pieces;
    // n words give n(n+1)/2 pieces, each running from the start of word i to the end of word j, so
    // three words give six.
    for (qsizetype i = 0; i < words.size(); ++i)
        for (qsizetype j = i; j < words.size(); ++j)
            pieces << baseName.mid(words[i].first, words[j].second - words[i].first);
    return pieces;
}

QString described(const pcreg::RegisterPart& p) {
    // Tab-separated like hardware::line, but with the kind as a number and IDBG ahead of the
    // model; used for parts that only the register holds.
    return QString::number(p.kind) + u'\t' + p.idbg + u'\t' + p.model + u'\t' + p.size + u'\t' + p.serial;
}

} // namespace

HardwareComparison compareHardware(db::Database& database, const QString& folder, QTextStream& out) {
    HardwareComparison result;
    // The transaction is only read from and is rolled back at the end.
    db::Transaction tx(database, db::TxMode::ConcurrencyNoWait);

    // The PCs by number; numbers are compared without trailing blanks and case.
    QHash<QString, std::pair<int, QString>> byNumber;
    {
        db::Query q(tx, u"SELECT ID, IDPC FROM SPPCID WHERE IDPC IS NOT NULL AND IDPC <> ''"_s);
        q.exec();
        while (q.next()) {
            const QString number = q.row().text(u"IDPC").trimmed();
            // A later row with the same key replaces the earlier one in the hash; the value keeps
            // the ID and the number as the register writes it, trimmed.
            byNumber.insert(number.toUpper(), {q.row().integer(u"ID"), number});
        }
    }
    // The board's serial, where a database keeps serial numbers at all.
    const bool serials = db::relationExists(tx, u"PC_COMPONENT_SERIAL"_s);
    // Prepared once and bound again for each file that needs it; it is closed after each fetch,
    // before the next file binds it.
    db::Query bySerial(tx, u"SELECT FIRST 1 P.ID, P.IDPC FROM PC_COMPONENT_SERIAL S JOIN SPMB M ON M.ID = S.ID "
                           "JOIN SPPCID P ON P.ID = M.ID_PC WHERE S.KIND = 2 AND S.SERIAL = :SERIAL"_s);

    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Readable | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : files) {
        ++result.files;
        QString error;
        const std::optional<hardware::Description> description = hardware::readFile(file.filePath(), &error);
        if (!description) {
            ++result.unmatched;
            out << file.fileName() << ": not read: " << error << Qt::endl;
            continue;
        }
        // The longest PC number written in the name; else the board's serial.
        int pcId = 0;
        QString number;
        for (const QString& piece : namePieces(file.completeBaseName())) {
            const auto it = byNumber.constFind(piece.toUpper());
            // The longest match wins, and a tie keeps the earlier piece: for a name PC-17_x, when
            // the register holds both 17 and PC-17, PC-17 is chosen.
            if (it != byNumber.cend() && it->second.size() > number.size()) std::tie(pcId, number) = *it;
        }
        // Runs only when the name gave no PC, the serials table exists and the file has a board
        // serial.
        if (pcId == 0 && serials && !description->boardSerial().isEmpty()) {
            bySerial.bind(u"SERIAL"_s, description->boardSerial());
            const db::Row row = bySerial.first();
            bySerial.close();
            if (!row.isEmpty()) {
                pcId = row.integer(u"ID");
                number = row.text(u"IDPC").trimmed();
            }
        }
        if (pcId == 0) {
            ++result.unmatched;
            out << file.fileName() << ": no PC of the register has this number or motherboard" << Qt::endl;
            continue;
        }
        const QList<pcreg::CheckRow> rows = pcreg::matchParts(pcreg::registeredParts(tx, pcId), description->items);
        QStringList differences;
        for (const pcreg::CheckRow& r : rows) {
            // Rows with any other status are not counted as differences.
            if (r.status == pcreg::CheckRow::Status::OnlyRegister)
                differences << u"  only in the register:\t"_s + described(*r.registered);
            else if (r.status == pcreg::CheckRow::Status::OnlyMachine)
                differences << u"  only in the machine:\t"_s + hardware::line(*r.machine);
        }
        if (differences.isEmpty()) {
            ++result.matching;
            out << file.fileName() << ": PC " << number << ": matches" << Qt::endl;
        } else {
            ++result.differing;
            out << file.fileName() << ": PC " << number << ": " << differences.size()
                << (differences.size() == 1 ? " difference" : " differences") << Qt::endl;
            for (const QString& d : differences) out << d << Qt::endl;
        }
    }
    tx.rollbackQuietly();
    // files always equals matching plus differing plus unmatched.
    out << result.files << (result.files == 1 ? " file: " : " files: ") << result.matching << " match, "
        << result.differing << " differ, " << result.unmatched << " not matched to a PC or not read." << Qt::endl;
    return result;
}

} // namespace dbtool
