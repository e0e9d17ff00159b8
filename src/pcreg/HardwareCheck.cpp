/*
 * Compares the components the composition editor holds for a PC with a hardware description, read
 * either from a file or from the check last kept with the PC. load() reads the register side, and
 * matchParts pairs it with the machine's items kind by kind, giving rows that match, are only in
 * the register, or are only in the machine. The user then marks rows to take out, to link to a
 * free catalogue component, or to create under a fresh number. apply() passes those decisions, the
 * found serials and the found lines to CompositionEdit. Database reads go through core::attempt on
 * the editor's transaction.
 */
#include "HardwareCheck.h"

#include "Composition.h"
#include "CompositionEdit.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "core/Failure.h"
#include "core/RowEditing.h"
#include "db/Database.h"
#include "db/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pcreg {

namespace {

// Returns nullptr when no composition field holds that component kind; every caller then skips the
// kind.
const CompositionKind* fieldOfKind(int kind) {
    for (const CompositionKind& k : compositionKinds())
        if (k.componentKind == kind) return &k;
    return nullptr;
}

// The words a model name is compared by.
QStringList modelWords(const QString& model) {
    // Lower-casing makes the word comparison ignore case.
    QString s = model.toLower();
    // The clock after "@" is the processor's, not its model's.
    if (const qsizetype at = s.indexOf(u'@'); at >= 0) s.truncate(at);
    static const QRegularExpression marks(u"\\((r|tm|c)\\)|®|™"_s);
    s.replace(marks, u" "_s);
    // Words are runs of letters and digits. Example: "Foo(R) Bar(TM) X5-2400 CPU @ 3.1GHz" is cut
    // at "@", loses "(r)" and "(tm)", and splits into foo, bar, x5, 2400, cpu; "cpu" is then
    // dropped as noise.
    static const QRegularExpression separators(u"[^\\p{L}\\p{N}]+"_s);
    QStringList words = s.split(separators, Qt::SkipEmptyParts);
    static const QSet<QString> noise{u"cpu"_s, u"processor"_s, u"corporation"_s, u"corp"_s, u"inc"_s,
                                     u"co"_s,  u"ltd"_s,       u"technology"_s,  u"with"_s, u"the"_s};
    words.removeIf([](const QString& w) { return noise.contains(w); });
    return words;
}

QString trimmedSerial(const QString& serial) {
    // Serials compare without the spaces around them and without regard to case.
    return serial.trimmed().toUpper();
}

QString partText(const QString& model, const QString& size, int kind) {
    QString text = model;
    if (!size.isEmpty()) {
        static const QHash<int, QString> units{{1, u"МГц"_s}, {5, u"МБ"_s}, {7, u"ГБ"_s}};
        // The unit is looked up by kind code, and a kind not in the table gets an empty unit.
        text += u", "_s + size + u' ' + units.value(kind);
    }
    return text;
}

// What the file found, as kept with the PC: the lines pcdb hardware prints.
QByteArray itemLines(const QList<hardware::Item>& items) {
    QByteArray lines;
    // Each item gives one line, and every line ends with a newline, including the last.
    for (const hardware::Item& item : items) lines += hardware::line(item).toUtf8() + '\n';
    return lines;
}

QList<hardware::Item> itemsOfLines(const QByteArray& lines) {
    QList<hardware::Item> items;
    // Reverses itemLines. Each line is split on tabs, and any line with fewer than four cells is
    // skipped, including the empty piece after the final newline. A kind cell that is not a number
    // reads as 0.
    for (const QByteArray& line : lines.split('\n')) {
        const QStringList cells = QString::fromUtf8(line).split(u'\t');
        if (cells.size() < 4) continue;
        items.append({cells[0].toInt(), cells[1], cells[2], cells[3]});
    }
    return items;
}

bool hasHardwareTables(db::Transaction& tx) {
    // Without this table, no serials are read and no check is kept or reopened.
    return db::relationExists(tx, u"PC_HARDWARE_CHECK"_s);
}

// A text as a Windows-1251 column can hold it: what it cannot, and control
// characters, become "_".
QString storableName(const QString& name) {
    QString s = name;
    const core::RefusedText refused = core::refusedCharacters(s);
    // Each character that core::refusedCharacters reports as unstorable is replaced wherever it
    // occurs.
    for (const QChar c : refused.unstorable) s.replace(c, u'_');
    for (QChar& c : s)
        if (c.unicode() < 0x20) c = u'_';
    return s;
}

QString sizeText(const db::Row& row, const QString& column) {
    // 160.00 GB reads as 160.
    if (column.isEmpty() || row.isNull(column)) return {};
    // Twelve significant digits drop trailing zeros, so 2.50 gives "2.5". A missing column or a
    // null gives an empty text, which sameSize accepts against any size.
    return QString::number(row.value(column).toDouble(), 'g', 12);
}

// The select of a kind's components with the size and the kept serial.
QString partsSql(int kind, const QString& table, bool serials, const QString& where) {
    const QString sizeColumn = hardwareSizeColumn(kind);
    // For a hard disk with serials, this gives SELECT T.ID, T.IDBG, T.MODEL, T.SIZEH, S.SERIAL
    // FROM <table> T LEFT OUTER JOIN ... WHERE <where>. The where text is appended unchanged, so a
    // caller can add ORDER BY to it.
    QString sql = u"SELECT T.ID, T.IDBG, T.MODEL"_s + (sizeColumn.isEmpty() ? QString() : u", T."_s + sizeColumn);
    if (serials) sql += u", S.SERIAL"_s;
    sql += u" FROM "_s + table + u" T"_s;
    if (serials)
        sql += u" LEFT OUTER JOIN PC_COMPONENT_SERIAL S ON S.KIND = "_s + QString::number(kind) + u" AND S.ID = T.ID"_s;
    return sql + u" WHERE "_s + where;
}

RegisterPart partOfRow(int kind, const db::Row& row, bool serials) {
    return {.kind = kind,
            .id = row.integer(u"ID"),
            .idbg = row.text(u"IDBG"),
            .model = row.text(u"MODEL"),
            .size = sizeText(row, hardwareSizeColumn(kind)),
            .serial = serials ? row.text(u"SERIAL") : QString()};
}

} // namespace

QList<RegisterPart> registeredParts(db::Transaction& tx, int pcId) {
    // Reads the saved state, found through ID_PC. readRegister instead reads what the editor holds
    // now.
    QList<RegisterPart> parts;
    const bool serials = hasHardwareTables(tx);
    for (const int kind : checkedKinds()) {
        const CompositionKind* field = fieldOfKind(kind);
        if (!field) continue;
        db::Query q(tx, partsSql(kind, field->table(), serials, u"T.ID_PC = :PC ORDER BY T.ID"_s));
        q.bind(u"PC"_s, pcId);
        q.exec();
        while (q.next()) parts.append(partOfRow(kind, q.row(), serials));
    }
    return parts;
}

const QList<int>& checkedKinds() {
    // The kinds compared, in the order matchParts produces their rows.
    static const QList<int> kinds{
        hardware::Processor,    hardware::Motherboard, hardware::Memory,    hardware::VideoCard, hardware::HardDisk,
        hardware::OpticalDrive, hardware::NetworkCard, hardware::SoundCard, hardware::Monitor,   hardware::Case};
    return kinds;
}

QString hardwareSizeColumn(int kind) {
    // Only these three kinds carry a size. For the others the size is empty, and the comparison
    // rests on model and serial alone.
    switch (kind) {
    case hardware::Processor: return u"FRC"_s;
    case hardware::Memory: return u"SIZEMEM"_s;
    case hardware::HardDisk: return u"SIZEH"_s;
    default: return {};
    }
}

bool sameModel(const QString& a, const QString& b) {
    const QStringList wa = modelWords(a), wb = modelWords(b);
    // If either name leaves no words, the models never match.
    if (wa.isEmpty() || wb.isEmpty()) return false;
    const QStringList& shorter = wa.size() <= wb.size() ? wa : wb;
    const QSet<QString> longer(wa.size() <= wb.size() ? QSet<QString>(wb.begin(), wb.end())
                                                      : QSet<QString>(wa.begin(), wa.end()));
    // Every word of the shorter list must occur in the longer one, so "X5 2400" matches "Foo
    // X5-2400 Processor". Duplicate words count once, and with equal lengths a's words are the
    // shorter list.
    for (const QString& w : shorter)
        if (!longer.contains(w)) return false;
    return true;
}

bool sameSize(const QString& a, const QString& b) {
    bool okA = false, okB = false;
    const double x = a.trimmed().toDouble(&okA), y = b.trimmed().toDouble(&okB);
    // A size that is missing, unparsable, zero or negative never blocks a match.
    if (!okA || !okB || x <= 0 || y <= 0) return true;
    // Sizes within 5% of the larger one agree: 4096 and 4000 differ by 96, which is at most 204.8,
    // so they agree; 160 and 120 differ by 40, more than 8, so they do not.
    return std::abs(x - y) <= 0.05 * std::max(x, y);
}

QList<CheckRow> matchParts(const QList<RegisterPart>& registered, const QList<hardware::Item>& machine) {
    QList<CheckRow> rows;
    for (const int kind : checkedKinds()) {
        QList<RegisterPart> regs;
        QList<hardware::Item> items;
        for (const RegisterPart& r : registered)
            if (r.kind == kind) regs.append(r);
        for (const hardware::Item& m : machine)
            if (m.kind == kind) items.append(m);
        QList<CheckRow> same;
        const auto pair = [&](const std::function<bool(const RegisterPart&, const hardware::Item&)>& match) {
            // Each register part takes the first remaining item that matches, and both are
            // removed, so every part and every item pairs at most once. i advances only on a miss,
            // because removeAt moves the next part into position i.
            for (qsizetype i = 0; i < regs.size();) {
                qsizetype j = 0;
                while (j < items.size() && !match(regs[i], items[j])) ++j;
                if (j == items.size()) {
                    ++i;
                    continue;
                }
                same.append(
                    {.kind = kind, .status = CheckRow::Status::Same, .registered = regs[i], .machine = items[j]});
                regs.removeAt(i);
                items.removeAt(j);
            }
        };
        // The first pass pairs equal, non-empty serials, so parts whose serials agree are paired
        // before any pairing by model can claim them.
        pair([](const RegisterPart& r, const hardware::Item& m) {
            return !trimmedSerial(r.serial).isEmpty() && trimmedSerial(r.serial) == trimmedSerial(m.serial);
        });
        pair([](const RegisterPart& r, const hardware::Item& m) {
            // Two serials that differ are two parts, however alike.
            if (!trimmedSerial(r.serial).isEmpty() && !trimmedSerial(m.serial).isEmpty()) return false;
            return sameModel(r.model, m.model) && sameSize(r.size, m.size);
        });
        // Within a kind, the rows run as pairs first, then register-only parts, then machine-only
        // items.
        rows += same;
        for (const RegisterPart& r : regs)
            rows.append({.kind = kind, .status = CheckRow::Status::OnlyRegister, .registered = r});
        for (const hardware::Item& m : items)
            rows.append({.kind = kind, .status = CheckRow::Status::OnlyMachine, .machine = m});
    }
    return rows;
}

QString nextInSeries(const QString& number) {
    qsizetype digits = 0;
    while (digits < number.size() && number[number.size() - 1 - digits].isDigit()) ++digits;
    // The number keeps its width and leading zeros. "PK0099" gives "PK0100", "A99" gives "A100",
    // and "ABC" or "" gives itself followed by "1".
    if (digits == 0) return number + u'1';
    const QString head = number.left(number.size() - digits);
    QString tail = number.right(digits);
    // Count up in the text, so that no width of number is too long.
    qsizetype i = tail.size() - 1;
    while (i >= 0 && tail[i] == u'9') tail[i--] = u'0';
    // When every digit was 9, all have turned to 0 and a leading 1 is added: "99" becomes "100".
    if (i < 0)
        tail.prepend(u'1');
    else
        tail[i] = QChar(tail[i].unicode() + 1);
    return head + tail;
}

// ------------------------------------------------------------------ the presenter

HardwareCheck::HardwareCheck(const app::Services& services, db::Transaction& tx, CompositionEdit& edit, QObject* parent)
    : QObject(parent), m_services(services), m_tx(tx), m_edit(edit) {}

HardwareCheck::~HardwareCheck() = default;

bool HardwareCheck::open(const QString& path) {
    QString error;
    const std::optional<hardware::Description> description = hardware::readFile(path, &error);
    // A file that cannot be read is reported to the user and leaves the earlier rows and decisions
    // as they were.
    if (!description) {
        m_services.dialogs->ShowMessageDialog(
            app::mkError, app::message(app::Msg::Error),
            u"Файл «%1» не удалось прочитать как описание оборудования (lshw -json, dmidecode или pc-probe)."_s.arg(
                QFileInfo(path).fileName()));
        return false;
    }
    return open(*description, QFileInfo(path).fileName());
}

bool HardwareCheck::open(const hardware::Description& description, const QString& fileName) {
    m_fileName = fileName;
    // A file compared now has no check date; only openLast fills it.
    m_lastChecked.clear();
    // The found items are kept as lines, so that apply() can store them with the PC.
    m_lines = itemLines(description.items);
    return load(description);
}

bool HardwareCheck::openLast() {
    bool found = false;
    hardware::Description description;
    const bool read = core::attempt(m_tx, *m_services.dialogs, [&] {
        // With no table or no row, found stays false and the user is told that the PC has not been
        // checked yet.
        if (!hasHardwareTables(m_tx)) return;
        db::Query q(m_tx, u"SELECT CHECKED, FILE_NAME, ITEMS FROM PC_HARDWARE_CHECK WHERE PC_ID = :PC"_s);
        q.bind(u"PC"_s, m_edit.pcId());
        const db::Row row = q.first();
        if (row.isEmpty()) return;
        found = true;
        m_fileName = row.text(u"FILE_NAME");
        m_lastChecked = row.value(u"CHECKED").toDateTime().toString(u"dd.MM.yyyy"_s);
        m_lines = row.value(u"ITEMS").toByteArray();
        // The machine side is rebuilt from the kept lines, so an earlier check can be reopened
        // without its file.
        description.items = itemsOfLines(m_lines);
    });
    if (!read) return false;
    if (!found) {
        m_services.dialogs->ShowMessageDialog(app::mkInformation, app::message(app::Msg::Attention),
                                              u"Этот компьютер ещё не сверялся с оборудованием."_s);
        return false;
    }
    return load(description);
}

// Rebuilding the rows drops every earlier decision and every number given. When the register
// cannot be read, the rows stay as they were.
bool HardwareCheck::load(const hardware::Description& description) {
    QList<RegisterPart> registered;
    if (!core::attempt(m_tx, *m_services.dialogs, [&] {
            registered = readRegister();
            m_tx.commit();
        }))
        return false;
    m_rows = matchParts(registered, description.items);
    m_numbersGiven.clear();
    emit changed();
    return true;
}

// The components the editor holds now, saved or not, with what the catalogue
// and the serial table say of them.
QList<RegisterPart> HardwareCheck::readRegister() {
    QList<RegisterPart> parts;
    const bool serials = hasHardwareTables(m_tx);
    for (const int kind : checkedKinds()) {
        const CompositionKind* field = fieldOfKind(kind);
        if (!field) continue;
        for (const app::TSelect& s : m_edit.current(field->field)) {
            RegisterPart part{.kind = kind, .id = s.ID, .idbg = s.IDBG};
            // Negative IDs are components added in the editor and not yet saved. Their model and
            // size come from the editor's list, and they have no stored serial.
            if (s.ID < 0) {
                for (const CompositionEdit::NewComponent& c : m_edit.newComponents())
                    if (c.tempId == s.ID) {
                        part.model = c.model;
                        part.size = c.size;
                    }
            } else {
                db::Query q(m_tx, partsSql(kind, field->table(), serials, u"T.ID = :ID"_s));
                q.bind(u"ID"_s, s.ID);
                const db::Row row = q.first();
                // A saved component missing from the catalogue keeps only its kind, key and
                // number.
                if (!row.isEmpty()) part = partOfRow(kind, row, serials);
            }
            // A serial the editor holds for the component replaces the one read from the table.
            if (const QString kept = m_edit.keptSerial(kind, s.ID); !kept.isEmpty()) part.serial = kept;
            parts.append(part);
        }
    }
    return parts;
}

QString HardwareCheck::kindName(int kind) const {
    const catalogue::ComponentKind* k = catalogue::findKind(kind);
    // An unknown kind gives an empty name.
    return k ? k->caption.trimmed() : QString();
}

QString HardwareCheck::registerText(int row) const {
    // Out-of-range rows and rows with no register side give an empty text, as the other row texts
    // do.
    if (row < 0 || row >= m_rows.size() || !m_rows[row].registered) return {};
    const RegisterPart& r = *m_rows[row].registered;
    return r.idbg + u"  "_s + partText(r.model, r.size, r.kind);
}

QString HardwareCheck::machineText(int row) const {
    if (row < 0 || row >= m_rows.size() || !m_rows[row].machine) return {};
    const hardware::Item& m = *m_rows[row].machine;
    QString text = partText(m.model, m.size, m.kind);
    if (!m.serial.isEmpty()) text += u"  [%1]"_s.arg(m.serial);
    return text;
}

QString HardwareCheck::statusText(int row) const {
    if (row < 0 || row >= m_rows.size()) return {};
    switch (m_rows[row].status) {
    case CheckRow::Status::Same: return u"совпадает"_s;
    case CheckRow::Status::OnlyRegister: return u"только в учёте"_s;
    case CheckRow::Status::OnlyMachine: return u"только в компьютере"_s;
    }
    return {};
}

QString HardwareCheck::decisionText(int row) const {
    if (row < 0 || row >= m_rows.size()) return {};
    const CheckRow& r = m_rows[row];
    switch (r.decision) {
    case CheckRow::Decision::None: return {};
    case CheckRow::Decision::TakeOut: return u"изъять из состава"_s;
    // Link and create both show the number the component will have in the composition.
    case CheckRow::Decision::Link: return u"включить %1"_s.arg(r.chosen.idbg);
    case CheckRow::Decision::Create: return u"создать %1"_s.arg(r.chosen.idbg);
    }
    return {};
}

bool HardwareCheck::canLinkOrCreate(int row) const {
    return row >= 0 && row < m_rows.size() && m_rows[row].status == CheckRow::Status::OnlyMachine;
}

bool HardwareCheck::canTakeOut(int row) const {
    return row >= 0 && row < m_rows.size() && m_rows[row].status == CheckRow::Status::OnlyRegister;
}

bool HardwareCheck::canUndo(int row) const {
    return row >= 0 && row < m_rows.size() && m_rows[row].decision != CheckRow::Decision::None;
}

// Gives nothing for a row with no machine side, or for a kind with no composition field.
QList<RegisterPart> HardwareCheck::candidates(int row) {
    QList<RegisterPart> found;
    if (row < 0 || row >= m_rows.size() || !m_rows[row].machine) return found;
    const hardware::Item& item = *m_rows[row].machine;
    const CompositionKind* field = fieldOfKind(item.kind);
    if (!field) return found;
    const QString sizeColumn = hardwareSizeColumn(item.kind);
    core::attempt(m_tx, *m_services.dialogs, [&] {
        // Free: in no PC. The newest first, a few hundred at most: the list
        // offers those that match; the kind's own list is there for the rest.
        db::Query q(m_tx, u"SELECT FIRST 500 ID, IDBG, MODEL"_s +
                              (sizeColumn.isEmpty() ? QString() : u", "_s + sizeColumn + u" AS SIZEVALUE"_s) +
                              u" FROM "_s + field->table() + u" WHERE ID_PC IS NULL OR ID_PC = 0 ORDER BY ID DESC"_s);
        q.exec();
        QList<RegisterPart> matching, others;
        QSet<int> taken;
        // Components already chosen by another row's link are left out, so one free component
        // cannot be linked twice.
        for (const CheckRow& r : m_rows)
            if (r.decision == CheckRow::Decision::Link) taken.insert(r.chosen.id);
        while (q.next()) {
            const db::Row& r = q.row();
            RegisterPart part{
                .kind = item.kind, .id = r.integer(u"ID"), .idbg = r.text(u"IDBG"), .model = r.text(u"MODEL")};
            if (taken.contains(part.id)) continue;
            part.size = sizeText(r, sizeColumn.isEmpty() ? QString() : u"SIZEVALUE"_s);
            (sameModel(part.model, item.model) && sameSize(part.size, item.size) ? matching : others).append(part);
        }
        // Components that match come first; each group stays newest first, as the query ordered
        // them.
        found = matching + others;
        m_tx.commit();
    });
    return found;
}

void HardwareCheck::link(int row, const RegisterPart& component) {
    if (!canLinkOrCreate(row)) return;
    m_rows[row].decision = CheckRow::Decision::Link;
    m_rows[row].chosen = component;
    emit changed();
}

void HardwareCheck::create(int row) {
    if (!canLinkOrCreate(row)) return;
    const hardware::Item& item = *m_rows[row].machine;
    QString number;
    // The number is drawn at once, so the user sees it before apply(). When the read fails, the
    // row is left undecided.
    if (!core::attempt(m_tx, *m_services.dialogs, [&] {
            number = nextNumber(item.kind);
            m_tx.commit();
        }))
        return;
    // Recording the number makes the next create in this comparison pass it by.
    m_numbersGiven.append(number);
    m_rows[row].decision = CheckRow::Decision::Create;
    // The catalogue's MODEL holds 100 characters of Windows-1251.
    m_rows[row].chosen = {
        .kind = item.kind, .id = 0, .idbg = number, .model = storableName(item.model).left(100), .size = item.size};
    emit changed();
}

// The series of a kind is the one its newest component's number follows;
// the next number is the highest of that series counted up, past the
// numbers this comparison or the editor have given already.
QString HardwareCheck::nextNumber(int kind) {
    const CompositionKind* field = fieldOfKind(kind);
    if (!field) return {};
    // The head is the newest number without its trailing digits. Example: newest "HD0041" gives
    // head "HD". If the table also holds "HD0050", "HD12" and "HDX1", the last is rejected and 50
    // beats 41 and 12, so the result is "HD0051".
    db::Query last(m_tx, u"SELECT FIRST 1 IDBG FROM "_s + field->table() + u" ORDER BY ID DESC"_s);
    const QString newest = last.first().text(u"IDBG").trimmed();
    qsizetype digits = 0;
    while (digits < newest.size() && newest[newest.size() - 1 - digits].isDigit()) ++digits;
    const QString head = newest.left(newest.size() - digits);
    QString best = newest;
    const auto numberOf = [&](const QString& n) { return n.mid(head.size()).toULongLong(); };
    const auto consider = [&](const QString& n) {
        // Only the head followed by digits alone counts; their value is compared as a number, not
        // as text.
        if (!n.startsWith(head) || n.size() <= head.size()) return;
        for (qsizetype i = head.size(); i < n.size(); ++i)
            if (!n[i].isDigit()) return;
        if (best.isEmpty() || numberOf(n) > numberOf(best)) best = n;
    };
    // A blank or missing newest number leaves an empty head with no digits, so the table is not
    // searched. In that case only the numbers already given can make best non-empty.
    if (!head.isEmpty() || digits > 0) {
        db::Query series(m_tx, u"SELECT IDBG FROM "_s + field->table() + u" WHERE IDBG STARTING WITH :HEAD"_s);
        series.bind(u"HEAD"_s, head);
        series.exec();
        while (series.next()) consider(series.row().text(u"IDBG").trimmed());
    }
    // Numbers given in this comparison and those of the editor's unsaved components are weighed
    // too, so two new components never share a number before saving.
    for (const QString& n : m_numbersGiven) consider(n);
    for (const CompositionEdit::NewComponent& c : m_edit.newComponents()) consider(c.idbg);
    return best.isEmpty() ? u"1"_s : nextInSeries(best);
}

void HardwareCheck::takeOut(int row) {
    if (!canTakeOut(row)) return;
    m_rows[row].decision = CheckRow::Decision::TakeOut;
    emit changed();
}

void HardwareCheck::undo(int row) {
    if (row < 0 || row >= m_rows.size()) return;
    // Undoing a create returns its number, so the next create may give it again.
    if (m_rows[row].decision == CheckRow::Decision::Create) m_numbersGiven.removeAll(m_rows[row].chosen.idbg);
    m_rows[row].decision = CheckRow::Decision::None;
    m_rows[row].chosen = {};
    emit changed();
}

void HardwareCheck::apply() {
    bool tables = false;
    // If this read fails, tables stays false. The decisions are still applied, but no serial or
    // file is kept.
    core::attempt(m_tx, *m_services.dialogs, [&] {
        tables = hasHardwareTables(m_tx);
        m_tx.commit();
    });
    for (const CheckRow& r : m_rows) {
        const CompositionKind* field = fieldOfKind(r.kind);
        if (!field) continue;
        const QString serial = r.machine ? r.machine->serial : QString();
        switch (r.decision) {
        case CheckRow::Decision::None:
            // A matched row with no decision keeps the machine's serial when it differs from the
            // register's, for instance when the register had none.
            if (r.status == CheckRow::Status::Same && tables && !serial.isEmpty() &&
                trimmedSerial(r.registered->serial) != trimmedSerial(serial))
                m_edit.keepSerial(r.kind, r.registered->id, serial);
            break;
        // registered is always set here, because takeOut marks only rows that are only in the
        // register.
        case CheckRow::Decision::TakeOut: m_edit.takeOut(field->field, r.registered->id); break;
        case CheckRow::Decision::Link:
            // The serial is kept only when putIn accepted the component.
            if (m_edit.putIn(field->field, {r.chosen.id, r.chosen.idbg}) && tables && !serial.isEmpty())
                m_edit.keepSerial(r.kind, r.chosen.id, serial);
            break;
        case CheckRow::Decision::Create: {
            const int id = m_edit.addNew(field->field, r.chosen.idbg, r.chosen.model, r.chosen.size);
            // An ID of 0 from addNew is taken to mean the component was not added, so no serial is
            // kept for it.
            if (id != 0 && tables && !serial.isEmpty()) m_edit.keepSerial(r.kind, id, serial);
            break;
        }
        }
    }
    // The file's lines are kept with the PC under a name made storable, which is what openLast
    // later reads back.
    if (tables && !m_lines.isEmpty()) m_edit.keepHardwareFile(storableName(m_fileName), m_lines);
}

} // namespace pcreg
