#pragma once
// The data file the report generator reads: lines of named values, written
// in Windows-1251 with CR LF line ends. A line break inside a value would end
// the data line there and drop the rest of the row, so it goes in as a blank
// (old databases may hold such values).

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace reporting {

class DataFile {
public:
    // "|0:name:value": a header value; the generator takes one per line.
    void header(QStringView name, QStringView value);
    // "#text": ignored by the generator.
    void comment(QStringView text);
    void emptyLine();

    // One line of fields of a level from 1 up: "|1:a:x|1:b:y".
    void beginLine(int level);
    void field(QStringView name, QStringView value);
    void endLine();

    const QString& text() const { return m_text; }
    QByteArray bytes() const;

    // Replaces the file: written complete under a new name in the same folder
    // and then renamed over path, so that a Report still reading the last
    // one is not cut short and a link planted at path is replaced, never
    // followed. False with the reason in error when it cannot be written.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    QString m_text;
    QString m_prefix;
};

} // namespace reporting
