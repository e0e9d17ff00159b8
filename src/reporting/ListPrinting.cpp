/*
 * Holds the steps shared by the reports: the folder and program checks, the common header lines,
 * the generator launch and the list print command. printList first checks for rows and for the
 * program. It then streams the header and each row of the window's row set into the data file,
 * commits the file and starts the generator. A Printing guard keeps the window in its printing
 * state only while the rows are being read.
 */
#include "ListPrinting.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "db/RowSet.h"
#include "platform/Launcher.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace reporting {

namespace {

// Ends the printing state of the window however the rows were left.
class Printing {
public:
    // The guard stores a reference to the callback, so the std::function it is given must outlive
    // it; printList passes the list's own member. notify(false) runs in the destructor, so it also
    // runs when reading the rows throws.
    explicit Printing(const std::function<void(bool)>& notify) : m_notify(notify) {
        if (m_notify) m_notify(true);
    }
    ~Printing() {
        if (m_notify) m_notify(false);
    }
    Printing(const Printing&) = delete;
    Printing& operator=(const Printing&) = delete;

private:
    const std::function<void(bool)>& m_notify;
};

// A list counts as having rows only when the set exists, is open and ensure(0) succeeds for the
// first row.
bool hasRows(db::RowSet* rows) {
    return rows && rows->isOpen() && rows->ensure(0);
}

// The rows go to the file one by one as the statement gives them, the list
// keeps only what its grid has fetched: a list of a million rows prints in
// the memory of a screenful.
void writeRows(DataFile& file, const PrintDefinition& definition, db::RowSet& rows) {
    // Column positions are looked up once, before the row loop. A negative index writes an empty
    // field, so every line still carries all of the definition's tags.
    std::vector<int> index;
    index.reserve(size_t(definition.columns.size()));
    for (const PrintColumn& c : definition.columns) index.push_back(rows.columnIndex(c.column));
    rows.forEachRow([&](const db::Row& row) {
        file.beginLine(1);
        for (qsizetype c = 0; c < definition.columns.size(); ++c) {
            const PrintColumn& column = definition.columns[c];
            const int i = index[size_t(c)];
            file.field(column.tag, i < 0 ? QString() : printText(row.value(i), column.format));
        }
        file.endLine();
        return true;
    });
}

} // namespace

QString ReportContext::reportFolder() const {
    return QDir::toNativeSeparators(currentFolder + u"/Report/"_s);
}

bool ReportContext::hasProgram(const QString& program) const {
    // An empty program name counts as missing without any lookup.
    return !program.isEmpty() && !platform::resolveProgram(reportFolder() + program).isEmpty();
}

void writeHeader(DataFile& file, const ReportContext& context, const ReportHeading& heading) {
    const ReportSettings& s = *context.settings;
    const QString date = context.session->SessionDateText;
    file.header(u"DocName", heading.docName);
    file.header(u"DocTheme", ReportTheme());
    file.header(u"DocAuthor", context.session->CurrentUserName);
    file.header(u"DocNotes", heading.notes);
    file.header(u"firmname", s.firmName);
    file.header(u"otdel", s.otdel);
    file.header(u"boss", s.boss);
    file.header(u"tel", s.tel);
    file.header(u"zagolovok", heading.title);
    file.header(u"nawdata", date);
    // tema is the only optional line and comes last, after the session date.
    if (heading.tema) file.header(u"tema", *heading.tema);
}

QString programMissingText(const QString& reportFolder, const QString& program, const QString& ending) {
    return u"В каталоге "_s + reportFolder + u" не найденна программа "_s + program + ending;
}

bool StartReportGenerator(const ReportContext& context, const QString& reportFolder, const QString& templateName,
                          const QString& dataFileName, const QString& reportProgram, const QString& reportFileName) {
    // The template is checked before the launch, so the user gets this message rather than a
    // generator failing on a missing file.
    if (!QFileInfo(reportFolder + templateName).isFile()) {
        app::showError(*context.dialogs, app::message(app::Msg::TemplateNotFound) + reportFolder + templateName);
        return false;
    }
    // An argument list, not a command line: folders with blanks stay whole.
    const QStringList arguments{reportFolder + dataFileName, reportFolder + templateName, reportFileName};
    // A context without a launcher is reported the same way as a failed launch.
    if (!context.launcher || !context.launcher->startDetached(reportFolder + reportProgram, arguments)) {
        app::showError(*context.dialogs, app::message(app::Msg::WordNotFound));
        return false;
    }
    return true;
}

bool startReportGenerator(const ReportContext& context, const QString& templateName) {
    return StartReportGenerator(context, context.reportFolder(), templateName, ReportDataFileName(),
                                context.settings->prnProgram, context.settings->prnReport);
}

bool printList(const ReportContext& context, const PrintDefinition& definition, const ShownList& list) {
    // Rows are tested once. The result decides both the refusal and whether any data lines are
    // written, so a definition that accepts empty lists prints only the header.
    const bool rows = hasRows(list.rows);
    if (definition.refusesEmpty && !rows) {
        context.dialogs->ShowMessageDialog(app::mkInformation, app::message(app::Msg::Attention),
                                           u"Нет данных для вывода на печать"_s);
        return false;
    }
    // The list's caption goes both after the report prefix in the document name and into tema.
    const ReportHeading heading{definition.heading.reportPrefix + list.caption,
                                definition.heading.notesPrefix + context.session->SessionDateText,
                                definition.heading.title, list.caption};
    const QString folder = context.reportFolder();
    if (!context.hasProgram(context.settings->prnProgram)) {
        app::showError(*context.dialogs, programMissingText(folder, context.settings->prnProgram));
        return false;
    }

    DataFile file;
    QString error;
    // begin writes to a new file beside the data file. When anything throws before commit, that
    // file is dropped and the previous data file stays.
    if (!file.begin(folder + ReportDataFileName(), &error)) {
        app::showError(*context.dialogs, error);
        return false;
    }
    writeHeader(file, context, heading);
    file.emptyLine();
    if (rows) {
        // The guard spans only the row loop, so the window leaves its printing state before the
        // commit and the launch, and also when writeRows throws.
        const Printing printing(list.printing);
        writeRows(file, definition, *list.rows);
    }
    if (!file.commit(&error)) {
        app::showError(*context.dialogs, error);
        return false;
    }
    return startReportGenerator(context, definition.templateName);
}

} // namespace reporting
