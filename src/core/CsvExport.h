#pragma once
// Lists written out for spreadsheet programs: UTF-8 with a byte-order mark,
// ";" between fields (the list separator of a Russian locale, where "," is
// the decimal comma) and quoting as RFC 4180 has it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

namespace core {

// The titles line, then one line per row; every line ends in CRLF. A value
// a spreadsheet would take for a formula (it begins with =, +, -, @, a tab
// or a carriage return and is not a plain number) is written as ="value",
// which the spreadsheet shows as the text itself.
QByteArray csvText(const QStringList& titles, const QList<QStringList>& rows);

// Writes every row of the model, as its grid shows them, in its order. A
// list's model (app::RowSetModel) is walked row by row as the statement gives
// them, its grid keeps what it had fetched; another model has the rows not
// fetched yet fetched first. Returns an empty string when the
// file was written, otherwise why it was not; a failed write leaves an
// existing file as it was.
QString exportCsv(QAbstractItemModel& model, const QString& fileName);

} // namespace core
