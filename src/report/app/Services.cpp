/*
 * Implements the recording and stream Dialogs. RecordingDialogs keeps each error in memory and,
 * when a log file is given, appends it there followed by a 0x1E separator. readLog splits the file
 * on that separator, so messages that span lines come back whole.
 */
#include "Services.h"

#include <QFile>

namespace reportapp {

namespace {
// Separates the messages of a log; a message may span lines.
constexpr char logSeparator = '\x1e';
} // namespace

void RecordingDialogs::errorBox(const QString& text) {
    errors.append(text);
    if (m_logFile.isEmpty()) return;
    QFile log(m_logFile);
    // The file is opened in append mode for each error, so earlier entries are kept. A failed open
    // loses only the file copy.
    if (log.open(QIODevice::Append)) log.write(text.toUtf8() + logSeparator);
}

QString RecordingDialogs::chooseFile(const FileChoice& choice) {
    choices.append(choice);
    // Answers are consumed in order. Once the queue is empty, every choice reads as cancelled.
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

void StreamDialogs::errorBox(const QString& text) {
    const QByteArray line = text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), m_stream);
    std::fflush(m_stream);
}

QStringList RecordingDialogs::readLog(const QString& logFile) {
    QFile log(logFile);
    if (!log.open(QIODevice::ReadOnly)) return {};
    // SkipEmptyParts drops the empty piece after the last separator, and with it any empty
    // message. A file that cannot be opened gives an empty list.
    return QString::fromUtf8(log.readAll()).split(QChar(char16_t(logSeparator)), Qt::SkipEmptyParts);
}

} // namespace reportapp
