#include "CsvExport.h"

#include "app/RowSetModel.h"

#include <QAbstractItemModel>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace core {

namespace {

// Spreadsheet programs take a field that begins with one of these for a
// formula and compute it. A number with a sign is still just a number.
bool readAsFormula(const QString& field) {
    if (field.isEmpty()) return false;
    static const QString leaders = u"=+-@\t\r"_s;
    if (!leaders.contains(field.front())) return false;
    static const QRegularExpression number(u"^[+-]?\\d+([.,]\\d+)?$"_s);
    return !number.match(field).hasMatch();
}

// Such a field goes in as a formula that gives its text as a string
// constant: the spreadsheet shows it exactly as typed, and nothing of it runs.
QString asText(const QString& field) {
    QString doubled = field;
    doubled.replace(u"\""_s, u"\"\""_s);
    return u"=\""_s + doubled + u'"';
}

void appendField(QString& line, const QString& value) {
    const QString field = readAsFormula(value) ? asText(value) : value;
    const bool quote = field.contains(u';') || field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n');
    if (!quote) {
        line += field;
        return;
    }
    QString doubled = field;
    doubled.replace(u"\""_s, u"\"\""_s);
    line += u'"';
    line += doubled;
    line += u'"';
}

void appendRecord(QString& text, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) text += u';';
        appendField(text, fields[i]);
    }
    text += u"\r\n"_s;
}

} // namespace

QByteArray csvText(const QStringList& titles, const QList<QStringList>& rows) {
    QString text;
    appendRecord(text, titles);
    for (const QStringList& row : rows) appendRecord(text, row);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString exportCsv(QAbstractItemModel& model, const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    QString text;
    // The lines go out as they are made: a list of a million rows is written
    // in the memory of a few of them.
    const auto spill = [&](bool always) {
        if (!always && text.size() < (1 << 16)) return;
        file.write(text.toUtf8());
        text.clear();
    };
    file.write("\xEF\xBB\xBF");
    const int columns = model.columnCount();
    QStringList titles;
    for (int c = 0; c < columns; ++c) titles << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    appendRecord(text, titles);

    if (const auto* rows = qobject_cast<const app::RowSetModel*>(&model)) {
        // Every row of the list's result, not only those its grid has fetched.
        rows->forEachRowText([&](const QStringList& fields) {
            appendRecord(text, fields);
            spill(false);
            return true;
        });
    } else {
        while (model.canFetchMore({})) {
            const int before = model.rowCount();
            model.fetchMore({});
            if (model.rowCount() == before && model.canFetchMore({})) break; // no progress: stop, do not spin
        }
        QStringList fields;
        for (int r = 0; r < model.rowCount(); ++r) {
            fields.clear();
            for (int c = 0; c < columns; ++c) fields << model.data(model.index(r, c), Qt::DisplayRole).toString();
            appendRecord(text, fields);
            spill(false);
        }
    }
    spill(true);
    if (!file.commit()) return file.errorString();
    return {};
}

} // namespace core
