/*
 * Builds the stocktake act's data file and starts the report generator on it. printAct first
 * checks that the generator program is present. It then writes the common header plus the period,
 * an empty line and the grouped rows, and saves the whole file in one piece before launching. Each
 * failure is shown to the user and returns false.
 */
#include "ActPrinting.h"

#include "app/Messages.h"
#include "app/Services.h"

using namespace Qt::Literals::StringLiterals;

namespace reporting {

namespace {

// These are the tag names in the order of a row's cells. row.value(i) gives an empty string past a
// short row's end, so every line still writes all five fields.
const QStringList kRowFields{u"idbg"_s, u"what"_s, u"recorded"_s, u"who"_s, u"when"_s};

} // namespace

QString ActTemplateName() {
    return u"stocktakepic.rtf"_s;
}

void writeActLines(DataFile& file, const app::ActRequest& request) {
    for (const app::ActGroup& group : request.groups) {
        // A group without rows writes no title line at all.
        if (group.rows.isEmpty()) continue;
        file.beginLine(1);
        file.field(u"group", group.title);
        file.endLine();
        for (const QStringList& row : group.rows) {
            file.beginLine(2);
            for (qsizetype i = 0; i < kRowFields.size(); ++i) file.field(kRowFields[i], row.value(i));
            file.endLine();
        }
    }
}

bool printAct(const ReportContext& context, const app::ActRequest& request) {
    const QString folder = context.reportFolder();
    if (!context.hasProgram(context.settings->prnProgram)) {
        app::showError(*context.dialogs, programMissingText(folder, context.settings->prnProgram));
        return false;
    }
    DataFile file;
    writeHeader(file, context, {request.title, context.session->SessionDateText, request.title, request.place});
    file.header(u"period", request.period);
    file.emptyLine();
    writeActLines(file, request);
    QString error;
    if (!file.save(folder + ReportDataFileName(), &error)) {
        app::showError(*context.dialogs, error);
        return false;
    }
    return startReportGenerator(context, ActTemplateName());
}

} // namespace reporting
