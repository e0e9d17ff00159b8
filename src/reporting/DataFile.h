#pragma once
// The data file the report generator reads: lines of named values, written
// in Windows-1251 with CR LF line ends. A line break inside a value would end
// the data line there and drop the rest of the row, so it goes in as a blank
// (old databases may hold such values).

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>

class QTemporaryFile;

namespace reporting {

class DataFile {
public:
    DataFile();
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // "|0:name:value": a header value; the generator takes one per line.
    void header(QStringView name, QStringView value);
    // "#text": ignored by the generator.
    void comment(QStringView text);
    void emptyLine();

    // One line of fields of a level from 1 up: "|1:a:x|1:b:y".
    void beginLine(int level);
    void field(QStringView name, QStringView value);
    void endLine();

    // What was written and is still in memory: all of it, unless the file
    // is being written as it goes (begin), then only the last part.
    const QString& text() const { return m_text; }
    QByteArray bytes() const;

    // Replaces the file: written complete under a new name in the same folder
    // and then renamed over path, so that a Report still reading the last
    // one is not cut short and a link planted at path is replaced, never
    // followed. False with the reason in error when it cannot be written.
    bool save(const QString& path, QString* error = nullptr) const;

    // The same replacement for a file too large to keep: from begin() on the
    // lines go to the new file as they are written, and commit() gives it
    // the name. A file not committed is removed, and path stays as it was.
    // False with the reason in error when it cannot be written.
    bool begin(const QString& path, QString* error = nullptr);
    bool commit(QString* error = nullptr);

private:
    void spill(); // writes out what is in memory once there is enough of it
    bool writeOut();

    QString m_text;
    QString m_prefix;
    QString m_path;                         // the file begin() writes
    std::unique_ptr<QTemporaryFile> m_file; // open between begin() and commit()
    bool m_failed = false;
};

} // namespace reporting
