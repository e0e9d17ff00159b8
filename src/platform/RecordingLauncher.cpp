/*
 * Implements Launcher without starting anything. Each call is appended to an in-memory list and,
 * when a log file is set, written to it as one tab-separated line, which readLog can read back
 * from another process. Starts succeed according to startSucceeds; open, print and edit calls all
 * return documentResult.
 */
#include "platform/RecordingLauncher.h"

#include <QFile>

namespace platform {

// By default a start succeeds exactly when resolveProgram finds the program; an empty
// startSucceeds makes every start fail.
RecordingLauncher::RecordingLauncher(const QString& logFile)
    : startSucceeds([](const QString& program) { return !resolveProgram(program).isEmpty(); }), m_logFile(logFile) {}

bool RecordingLauncher::startDetached(const QString& program, const QStringList& arguments) {
    return record({QStringLiteral("start"), program, arguments}, startSucceeds && startSucceeds(program));
}

bool RecordingLauncher::openDocument(const QString& path) {
    return record({QStringLiteral("open"), path, {}}, documentResult);
}

bool RecordingLauncher::printDocument(const QString& path) {
    return record({QStringLiteral("print"), path, {}}, documentResult);
}

bool RecordingLauncher::editDocument(const QString& path) {
    return record({QStringLiteral("edit"), path, {}}, documentResult);
}

bool RecordingLauncher::record(const Call& call, bool result) {
    m_calls.append(call);
    if (!m_logFile.isEmpty()) {
        QFile log(m_logFile);
        if (log.open(QIODevice::Append)) {
            const QStringList fields = QStringList{call.action, call.target} + call.arguments;
            // One line per call: action, target, then each argument; e.g. start of "lp" with {"a"}
            // writes start, lp and a, separated by tabs.
            log.write(fields.join(u'\t').toUtf8() + '\n');
        }
    }
    return result;
}

QList<RecordingLauncher::Call> RecordingLauncher::readLog(const QString& logFile) {
    QList<Call> calls;
    QFile log(logFile);
    // A log that cannot be opened, such as one never written, yields no calls.
    if (!log.open(QIODevice::ReadOnly)) return calls;
    const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        QStringList fields = line.split(u'\t');
        Call call;
        call.action = fields.takeFirst();
        // Empty lines are skipped; a line holding only an action gets an empty target and no
        // arguments.
        call.target = fields.isEmpty() ? QString() : fields.takeFirst();
        call.arguments = fields;
        calls.append(call);
    }
    return calls;
}

} // namespace platform
