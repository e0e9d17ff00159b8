#pragma once
// A launcher that starts nothing: it writes down what it was asked to do, in
// memory and, when given a file, one tab-separated line per request there too
// (so a test can watch a separate process).

#include "platform/Launcher.h"

#include <QList>

#include <functional>

namespace platform {

class RecordingLauncher : public Launcher {
public:
    struct Call {
        QString action; // "start", "open", "print" or "edit"
        QString target; // the program, or the document
        QStringList arguments;
        bool operator==(const Call&) const = default;
    };

    explicit RecordingLauncher(const QString& logFile = {});

    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool openDocument(const QString& path) override;
    bool printDocument(const QString& path) override;
    bool editDocument(const QString& path) override;

    const QList<Call>& calls() const { return m_calls; }

    // Whether a start succeeds. By default it does when the program exists,
    // which is what a real start would find out first.
    std::function<bool(const QString& program)> startSucceeds;
    // What the document actions report.
    bool documentResult = true;

    // Reads back a log file written by a recording launcher.
    static QList<Call> readLog(const QString& logFile);

private:
    bool record(const Call& call, bool result);

    QString m_logFile;
    QList<Call> m_calls;
};

} // namespace platform
