#pragma once
// Shared pieces of the Report front-end tests: a scripted engine and the
// presenter wired to recording services.

#include "Term.h"
#include "Varnex.h"

#include "platform/RecordingLauncher.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <new>
#include <optional>

namespace platform {
inline char* toString(const RecordingLauncher::Call& call) {
    return QTest::toString(QStringList{call.action, call.target} + call.arguments);
}
} // namespace platform

namespace reportapp {
inline char* toString(const FileChoice& choice) {
    return QTest::toString(QStringList{choice.filter, choice.defaultExtension, choice.initial});
}
} // namespace reportapp

Q_DECLARE_METATYPE(platform::RecordingLauncher::Call)

namespace testing {

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads `lines` data lines, asking the progress callback after each, then
// succeeds or fails with `failure`. `duringRun` runs after the first line.
struct FakeEngine {
    QList<QStringList> calls;
    int lines = 3;
    std::optional<QString> failure;
    std::function<void()> duringRun;
    bool outOfMemory = false; // a failure the engine does not catch

    reportapp::EngineRun run() {
        return [this](const QString& data, const QString& tpl, const QString& rep, int& line,
                      const std::function<int(int)>& progress) -> std::optional<QString> {
            calls.append({data, tpl, rep});
            line = 0;
            if (outOfMemory) throw std::bad_alloc();
            for (int n = 1; n <= lines; ++n) {
                line = n;
                if (progress(n) != 0) return QStringLiteral("Создание отчета прервано");
                if (n == 1 && duringRun) duringRun();
            }
            return failure;
        };
    }
};

struct Form {
    platform::RecordingLauncher launcher;
    reportapp::RecordingDialogs dialogs;
    FakeEngine engine;
    reportapp::Term term;
    reportapp::Varnex varnex{{&launcher, &dialogs, engine.run()}, term};

    Form() {
        launcher.startSucceeds = [](const QString& program) { return program != u"/p"; };
    }
};

} // namespace testing
