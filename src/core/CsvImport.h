#pragma once
// Reading back a list written for spreadsheet programs: the file the list's
// "Экспорт в CSV..." writes, and what a spreadsheet saves from it. The
// separator is ";", "," or a tab, whichever the titles line uses; the text is
// UTF-8 with or without a byte-order mark, else Windows-1251; fields are
// quoted as RFC 4180 has it, and a field the export wrote as ="text" (so that
// a spreadsheet would not compute it) reads as the text again.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace core {

struct CsvTable {
    QStringList titles;
    QList<QStringList> rows; // each as long as the titles: short rows get empty fields
    QChar separator;
    QString error; // empty when the file was read; otherwise one line why not
    bool ok() const { return error.isEmpty(); }
};

CsvTable readCsv(const QByteArray& bytes);

} // namespace core
