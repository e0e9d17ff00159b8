#include "PcReports.h"

#include "ServerOrder.h"
#include "app/Messages.h"
#include "app/Services.h"
#include "catalogue/Purchase.h"
#include "db/Database.h"
#include "pcreg/Location.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace reporting {

namespace {

// What the five reports differ in.
struct Shape {
    QString docName;
    QString notesPrefix;
    QString title;
    QString wait;             // the wait window's text; empty: none
    QString checkedProgram;   // empty: the report-program setting
    QString programInMessage; // empty: the report-program setting
    QString missingEnding;
};

QString waitText(int blanks) {
    return u"      Формирование отчёта может занять"_s + QString(blanks, u' ') + u"несколько минут !"_s;
}

Shape shape(PcReport report) {
    const QString program = u"Report.exe"_s;
    switch (report) {
    case PcReport::Card:
        return {u"Отчёт по ПК и комплектующим: Компьютер № "_s,
                u"Выборка комплектующих за "_s,
                u"Компьютер и комплектующие"_s,
                {},
                {},
                {},
                u" !"_s};
    case PcReport::Selection:
        return {u"Отчёт: Перечень выбранных компьютеров и комплектующих"_s,
                u"Выборка комплектующих на "_s,
                u"Перечень компьютеров и комплектующих"_s,
                waitText(27),
                {},
                {},
                u"  !"_s};
    case PcReport::Placement:
        return {u"Отчёт: Размещение компьютеров"_s,
                u"Выборка за "_s,
                u"Размещение компьютеров"_s,
                {},
                program,
                program,
                u" !"_s};
    case PcReport::FullList:
        return {u"Отчёт: Перечень компьютеров и комплектующих"_s,
                u"Выборка комплектующих за "_s,
                u"Перечень компьютеров и комплектующих"_s,
                waitText(24),
                {},
                program,
                u" !"_s};
    case PcReport::ShortList: break;
    }
    // The "c" before "кратким" is a Latin letter.
    return {u"Отчёт: Перечень компьютеров и комплектующих"_s,
            u"Выборка комплектующих за "_s,
            u"Перечень компьютеров c кратким описанием комплектующих"_s,
            waitText(27),
            {},
            program,
            u" !"_s};
}

// The PCs of a report, ordered by their number; or, with components, the
// rows of each one's current snapshot in the same order, one row per
// component (a PC without any has one row of NULLs): the composition rows
// under the PC's newest header of action 4 or 5. The header is found by the
// PC's index alone (IDACTION+0: the index on the action would take in every
// header of the table for each PC). Both walk the index of the PC number, so
// the components of a PC come along with the PC and are written as they
// come, without sorting the components of all PCs; they are read apart from
// the PCs so that the PC's own columns are not read again for each of them.
QString pcQuery(PcReport report, const PcFilter& filter, bool* bindsValue, bool components = false) {
    const bool shortList = report == PcReport::ShortList;
    const bool filtered = report == PcReport::Selection && filter.mode != PcFilter::All;
    QStringList sql;
    if (components)
        sql << u"select SPPCID.ID,ARHIVKPK.ID as ITEM,ARHIVKPK.CODE,ARHIVKPK.SID,ARHIVKPK.MODELINFO"_s;
    else
        sql << u"select SPPCID.ID,IDPC,Nametype,"_s
            << pcreg::location::columns(u"SPPC"_s) + (shortList ? u""_s : u",PRIMECH"_s);
    sql << u"from SPPCID"_s;
    if (!components || filtered) {
        sql << u"LEFT OUTER JOIN SPPC on  SPPCID.ID=SPPC.ID"_s
            << u"LEFT OUTER JOIN SPPCType on  SPPCID.IDPCType=IDType"_s << pcreg::location::joins(u"SPPC"_s);
    }
    if (components) {
        sql << u"LEFT OUTER JOIN ARHIVPK1 HEAD on HEAD.ID=(select max(ID) from ARHIVPK1 where IDFIRST=SPPCID.ID "
               "and (IDACTION+0=4 or IDACTION+0=5))"_s
            << u"LEFT OUTER JOIN ARHIVKPK on ARHIVKPK.IDARHIVPK=HEAD.ID"_s +
                   (shortList ? u" and ARHIVKPK.CODE in (3,100,104,107)"_s : u""_s);
    }
    *bindsValue = false;
    if (report == PcReport::Card) {
        sql << u"where SPPCID.id=:pcode"_s;
    } else if (report == PcReport::Selection &&
               (filter.mode == PcFilter::WarrantyEnding || filter.mode == PcFilter::WarrantyEnded)) {
        sql << u"Where "_s + catalogue::warrantyCondition(catalogue::kPcPurchaseKind, u"SPPCID.ID"_s,
                                                          filter.mode == PcFilter::WarrantyEnded);
    } else if (report == PcReport::Selection && filter.mode != PcFilter::All) {
        static const QString columns[] = {u"SpCEH.Name"_s, u"SPOtdel.Name"_s, u"NameBl"_s};
        const int i = std::clamp(filter.mode, 1, 3) - 1;
        // A filter taken from a PC without that name selects the PCs without one.
        if (filter.value.isEmpty()) {
            sql << u"Where "_s + columns[i] + u" is null"_s;
        } else {
            sql << u"Where "_s + columns[i] + u"=:pCode"_s;
            *bindsValue = true;
        }
    }
    sql << u"Order by IDPC"_s;
    return sql.join(u'\n');
}

// The current snapshot of a PC: the composition rows under its newest
// header of action 4 or 5. The header is found once, so the rows come by
// their index.
QString snapshotQuery(const QString& elements) {
    return u"select ELEMENT, ARHIVKPK.SID, MODELINFO from ARHIVKPK\n"
           "LEFT OUTER JOIN SPELEMENT on CODE=SPELEMENT.ID\n"
           "where IDARHIVPK=(select max(ID) from ARHIVPK1 where IDFIRST=:pCode "
           "and (IDACTION=4 or IDACTION=5))\n"
           "and "_s +
           elements + u"\norder by ELEMENT, ARHIVKPK.ID"_s;
}

struct Item {
    QString element;
    QString sid;
    QString modelInfo;
};

// A component of a snapshot with what the full list orders them by: the
// element's place among the names as the server sorts them, then the row.
struct SnapshotItem {
    int order = 0;
    int id = 0;
    bool device = false;
    Item item;
};

// A PC's components: the parts inside its case and the attached devices.
// The short list keeps all of its few elements in parts.
struct Composition {
    QList<Item> parts;
    QList<Item> devices;
};

struct PcRow {
    int id = 0;
    QString values[7]; // idpc, nametype, ceh, uch, namebl, room, primech
};

const QString kPcTags[7] = {u"idpc"_s, u"nametype"_s, u"ceh"_s, u"uch"_s, u"namebl"_s, u"room"_s, u"primech"_s};

class Run {
public:
    Run(const ReportContext& context, db::Transaction& tx, PcReport report, QString templateName)
        : m_context(context), m_tx(tx), m_report(report), m_shape(shape(report)),
          m_templateName(std::move(templateName)) {}

    bool operator()(int rememberedPc, const PcFilter& filter);

private:
    void error() { app::showError(*m_context.dialogs, u"Ошибка !!!"_s); }
    void header(const QString& docName, const std::optional<QString>& tema);
    void pcLine(const PcRow& pc, int count);
    Composition card(int pc);
    struct Element {
        QString text;  // as printed
        int order = 0; // the name's place in the server's order
    };
    QHash<int, Element> elements();
    bool list(const PcFilter& filter);
    void writePc(const PcRow& pc, QList<SnapshotItem>& snapshot);
    void items(const QList<Item>& list, int level);
    void devicesHeading(const QList<Item>& devices, int level);
    void noComponents(const PcRow& pc);

    const ReportContext& m_context;
    db::Transaction& m_tx;
    PcReport m_report;
    Shape m_shape;
    QString m_templateName;
    DataFile m_file;
};

void Run::header(const QString& docName, const std::optional<QString>& tema) {
    if (m_report != PcReport::Placement) {
        writeHeader(m_file, m_context,
                    {docName, m_shape.notesPrefix + m_context.session->SessionDateText, m_shape.title, tema});
        return;
    }
    const ReportSettings& s = *m_context.settings;
    m_file.comment(u"Замечание");
    m_file.header(u"DocName", docName);
    m_file.header(u"DocTheme", ReportTheme());
    m_file.header(u"DocAuthor", m_context.session->CurrentUserName);
    m_file.header(u"DocNotes", QString(m_shape.notesPrefix + m_context.session->SessionDateText));
    m_file.comment(u"Шапка");
    m_file.header(u"firmname", s.firmName);
    m_file.header(u"otdel", s.otdel);
    m_file.header(u"boss", s.boss);
    m_file.header(u"tel", s.tel);
    m_file.comment(u"Заголовок");
    m_file.header(u"zagolovok", m_shape.title);
    m_file.header(u"nawdata", m_context.session->SessionDateText);
}

void Run::pcLine(const PcRow& pc, int count) {
    m_file.beginLine(1);
    for (int i = 0; i < count; ++i) m_file.field(kPcTags[i], pc.values[i]);
    m_file.endLine();
}

Composition Run::card(int pc) {
    Composition c;
    const auto read = [&](const QString& elements, QList<Item>& into) {
        db::Query query(m_tx, snapshotQuery(elements));
        query.bind(u"pCode"_s, pc);
        query.exec();
        while (query.next()) {
            const db::Row& row = query.row();
            into.append({printText(row.value(0), PrintFormat::Text), printText(row.value(1), PrintFormat::Text),
                         printText(row.value(2), PrintFormat::Text)});
        }
    };
    read(u"SPELEMENT.ID<100"_s, c.parts);
    read(u"SPELEMENT.ID>=100"_s, c.devices);
    return c;
}

// The elements, a few dozen: joined here instead of once per component row,
// and each name's place in the order the server sorts them.
QHash<int, Run::Element> Run::elements() {
    QList<std::pair<ServerText, int>> sorted;
    QHash<int, Element> elements;
    db::Query query(m_tx, u"select ID, ELEMENT from SPELEMENT"_s);
    query.exec();
    while (query.next()) {
        const int id = query.row().value(0).toInt();
        const QVariant name = query.row().value(1);
        elements.insert(id, {printText(name, PrintFormat::Text), 0});
        sorted.append({ServerText(name), id});
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    for (qsizetype i = 0, place = 0; i < sorted.size(); ++i) {
        // Names the server takes for equal share a place.
        if (i > 0 && sorted[i - 1].first.compare(sorted[i].first) != 0) ++place;
        elements[sorted[i].second].order = int(place);
    }
    return elements;
}

// A PC of the lists with its components; the short list keeps the
// snapshot's order and all of its few elements in the parts.
void Run::writePc(const PcRow& pc, QList<SnapshotItem>& snapshot) {
    if (m_report == PcReport::Placement) {
        pcLine(pc, 7);
        return;
    }
    const bool shortList = m_report == PcReport::ShortList;
    std::sort(snapshot.begin(), snapshot.end(), [shortList](const SnapshotItem& a, const SnapshotItem& b) {
        if (!shortList && a.order != b.order) return a.order < b.order;
        return a.id < b.id;
    });
    Composition c;
    for (const SnapshotItem& i : std::as_const(snapshot)) (!shortList && i.device ? c.devices : c.parts).append(i.item);
    snapshot.clear();
    pcLine(pc, 6);
    if (c.parts.isEmpty()) noComponents(pc);
    items(c.parts, 2);
    if (m_report == PcReport::FullList) m_file.comment(u"Переферия");
    devicesHeading(c.devices, 3);
    items(c.devices, 2);
}

void Run::items(const QList<Item>& list, int level) {
    for (const Item& item : list) {
        m_file.beginLine(level);
        m_file.field(u"element", item.element);
        m_file.field(u"sid", item.sid);
        m_file.field(u"modelinfo", item.modelInfo);
        m_file.endLine();
    }
}

// The line that heads the attached devices, in a section of its own, so that
// the template shows the heading only above devices that are there.
void Run::devicesHeading(const QList<Item>& devices, int level) {
    if (devices.isEmpty()) return;
    m_file.beginLine(level);
    m_file.field(u"devices", u"Подключенные устройства");
    m_file.endLine();
}

void Run::noComponents(const PcRow& pc) {
    const QString text = m_report == PcReport::FullList
                             ? u"У компьютера с № "_s + pc.values[0] + u"нет данных о комплектующих !"_s
                             : u"Нет данных о комплектующих !"_s;
    app::showWarning(*m_context.dialogs, text);
}

bool Run::operator()(int rememberedPc, const PcFilter& filter) {
    if (m_report != PcReport::Card) return list(filter);
    app::Dialogs& dialogs = *m_context.dialogs;

    std::optional<PcRow> pc;
    try {
        bool bindsValue = false;
        db::Query query(m_tx, pcQuery(m_report, filter, &bindsValue));
        query.bind(u"pcode"_s, rememberedPc);
        query.exec();
        if (query.next()) {
            const db::Row& row = query.row();
            pc.emplace();
            pc->id = row.value(0).toInt();
            for (int i = 0; i < 7; ++i) pc->values[i] = printText(row.value(i + 1), PrintFormat::Text);
        }
    } catch (const db::DbError&) {
        pc.reset();
    }
    if (!pc) {
        error();
        return false;
    }

    const QString checked = m_shape.checkedProgram.isEmpty() ? m_context.settings->prnProgram : m_shape.checkedProgram;
    if (!m_context.hasProgram(checked)) {
        const QString named =
            m_shape.programInMessage.isEmpty() ? m_context.settings->prnProgram : m_shape.programInMessage;
        app::showError(dialogs, programMissingText(m_context.reportFolder(), named, m_shape.missingEnding));
        return false;
    }

    try {
        header(m_shape.docName + pc->values[0], pc->values[0]);
        m_file.emptyLine();
        for (int i = 0; i < 6; ++i) m_file.header(kPcTags[i], pc->values[i]);
        const Composition c = card(rememberedPc);
        if (c.parts.isEmpty()) noComponents(*pc);
        items(c.parts, 1);
        m_file.comment(u"Переферия");
        devicesHeading(c.devices, 2);
        items(c.devices, 1);
    } catch (const db::DbError&) {
        error();
        return false;
    }

    QString failure;
    if (!m_file.save(m_context.reportFolder() + ReportDataFileName(), &failure)) {
        app::showError(dialogs, failure);
        return false;
    }
    return startReportGenerator(m_context, m_templateName);
}

// The reports on several PCs: one statement gives the PCs in their order
// and, but for the placement, each one's components with it; the data file
// is written as the rows come.
bool Run::list(const PcFilter& filter) {
    app::Dialogs& dialogs = *m_context.dialogs;
    const bool waits = !m_shape.wait.isEmpty();
    if (waits) dialogs.BeginWait(m_shape.wait);
    const auto endWait = [&] {
        if (waits) dialogs.EndWait();
    };

    const bool components = m_report != PcReport::Placement;
    const int columns = m_report == PcReport::ShortList ? 6 : 7;
    bool bindsValue = false;
    db::Query query(m_tx, pcQuery(m_report, filter, &bindsValue));
    db::Query parts(m_tx, components ? pcQuery(m_report, filter, &bindsValue, true) : QString());
    QHash<int, Element> names;
    bool any = false;
    try {
        if (bindsValue) query.bind(u"pCode"_s, filter.value);
        query.exec();
        any = query.next();
    } catch (const db::DbError&) {
        any = false;
    }
    if (!any) {
        error();
        endWait();
        return false;
    }

    const QString checked = m_shape.checkedProgram.isEmpty() ? m_context.settings->prnProgram : m_shape.checkedProgram;
    if (!m_context.hasProgram(checked)) {
        const QString named =
            m_shape.programInMessage.isEmpty() ? m_context.settings->prnProgram : m_shape.programInMessage;
        app::showError(dialogs, programMissingText(m_context.reportFolder(), named, m_shape.missingEnding));
        endWait();
        return false;
    }

    QString failure;
    if (!m_file.begin(m_context.reportFolder() + ReportDataFileName(), &failure)) {
        endWait();
        app::showError(dialogs, failure);
        return false;
    }
    try {
        bool more = false; // a component row is in hand
        if (components) {
            names = elements();
            if (bindsValue) parts.bind(u"pCode"_s, filter.value);
            parts.exec();
            more = parts.next();
        }
        header(m_shape.docName, std::nullopt);
        m_file.emptyLine();
        PcRow pc;
        QList<SnapshotItem> snapshot;
        do {
            const db::Row& row = query.row();
            pc.id = row.value(0).toInt();
            for (int i = 0; i < columns; ++i) pc.values[i] = printText(row.value(i + 1), PrintFormat::Text);
            for (; more && parts.row().value(0).toInt() == pc.id; more = parts.next()) {
                const db::Row& part = parts.row();
                const QVariant item = part.value(1);
                const QVariant code = part.value(2);
                const auto element = names.constFind(code.toInt());
                // Rows of elements SPELEMENT does not know are left out, as a
                // join with it would.
                if (item.isNull() || code.isNull() || element == names.constEnd()) continue;
                snapshot.append({element->order,
                                 item.toInt(),
                                 code.toInt() >= 100,
                                 {element->text, printText(part.value(3), PrintFormat::Text),
                                  printText(part.value(4), PrintFormat::Text)}});
            }
            writePc(pc, snapshot);
        } while (query.next());
        // Component rows left over mean the two statements did not give the
        // PCs in one order: a report without them would look whole.
        if (more) throw db::DbError(u"the components of the PCs came in another order than the PCs"_s);
    } catch (const db::DbError&) {
        error();
        endWait();
        return false;
    }

    const bool saved = m_file.commit(&failure);
    endWait();
    if (!saved) {
        app::showError(dialogs, failure);
        return false;
    }
    return startReportGenerator(m_context, m_templateName);
}

} // namespace

bool printPcReport(const ReportContext& context, db::Transaction& tx, PcReport report, const QString& templateName,
                   int rememberedPc, const PcFilter& filter) {
    return Run(context, tx, report, templateName)(rememberedPc, filter);
}

} // namespace reporting
