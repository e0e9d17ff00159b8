#pragma once
// What Report's window logic needs from outside: the message boxes and file
// dialog, the merge engine, and the launcher that hands reports on.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

namespace platform {
class Launcher;
}

namespace reportapp {

struct FileChoice {
    QString filter;           // description|pattern pairs
    QString defaultExtension; // added to a name typed without one
    QString initial;          // the field's text: where the dialog starts
    bool operator==(const FileChoice&) const = default;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Error beep, then a message box with the error icon, caption "Varnex" and OK.
    virtual void errorBox(const QString& text) = 0;
    virtual void aboutBox() = 0;
    // The chosen file, or an empty string when the user cancelled.
    virtual QString chooseFile(const FileChoice& choice) = 0;
};

// One report run. Returns the engine's failure message, or nothing when the
// report is complete; `line` ends as the number of the last data line read.
using EngineRun = std::function<std::optional<QString>(const QString& dataFile, const QString& templateFile,
                                                       const QString& reportFile, int& line,
                                                       const std::function<int(int line)>& progress)>;

struct Services {
    platform::Launcher* launcher = nullptr;
    Dialogs* dialogs = nullptr;
    EngineRun engine;
};

// Dialogs that show nothing: errors are kept (and appended to a file when one
// is given), file choices are answered from a queue, then cancelled.
class RecordingDialogs : public Dialogs {
public:
    explicit RecordingDialogs(const QString& logFile = {}) : m_logFile(logFile) {}

    void errorBox(const QString& text) override;
    void aboutBox() override { ++abouts; }
    QString chooseFile(const FileChoice& choice) override;

    QStringList errors;
    int abouts = 0;
    QList<FileChoice> choices;
    QStringList answers;

    // Reads back the errors a recording written to a file holds.
    static QStringList readLog(const QString& logFile);

private:
    QString m_logFile;
};

// Dialogs for a run that nobody watches and that has no screen: each error
// goes to `stream` as text, no file is chosen.
class StreamDialogs : public Dialogs {
public:
    explicit StreamDialogs(std::FILE* stream) : m_stream(stream) {}

    void errorBox(const QString& text) override;
    void aboutBox() override {}
    QString chooseFile(const FileChoice&) override { return {}; }

private:
    std::FILE* m_stream;
};

} // namespace reportapp
