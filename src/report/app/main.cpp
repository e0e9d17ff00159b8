// Report: merges a data file with a template into a report and hands the
// report to the word processor or the printer.

#include "CommandLine.h"
#include "EngineRun.h"
#include "Term.h"
#include "Texts.h"
#include "Varnex.h"
#include "Widgets.h"

#include "platform/Fonts.h"
#include "platform/Launcher.h"
#include "platform/RecordingLauncher.h"

#include <QApplication>

#include <memory>

namespace {

// "record:<file>" in the variable: requests are written to the file instead
// of being carried out, so tests can run the program without side effects.
QString recordingFile(const char *variable) {
    const QString value = qEnvironmentVariable(variable);
    const QString prefix = QStringLiteral("record:");
    return value.startsWith(prefix) ? value.mid(prefix.size()) : QString();
}

} // namespace

int main(int argc, char *argv[]) {
    // Taken before QApplication, which would consume arguments it knows.
    QStringList argvList;
    for (int i = 1; i < argc; ++i)
        argvList.append(QString::fromLocal8Bit(argv[i]));

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(reportapp::texts::caption());
    QApplication::setWindowIcon(reportapp::varnexIcon());

    std::unique_ptr<platform::Launcher> launcher;
    if (const QString log = recordingFile("REPORT_LAUNCHER"); !log.isEmpty())
        launcher = std::make_unique<platform::RecordingLauncher>(log);
    else
        launcher = std::make_unique<platform::SystemLauncher>();

    reportapp::WidgetDialogs windowDialogs;
    std::unique_ptr<reportapp::RecordingDialogs> recordedDialogs;
    reportapp::Dialogs *dialogs = &windowDialogs;
    if (const QString log = recordingFile("REPORT_MESSAGES"); !log.isEmpty()) {
        recordedDialogs = std::make_unique<reportapp::RecordingDialogs>(log);
        dialogs = recordedDialogs.get();
    }

    reportapp::Term term;
    reportapp::Varnex form({launcher.get(), dialogs, reportapp::engineRun([](const QString &font) {
                                platform::registerProcessFont(font);
                            })},
                           term);
    reportapp::VarnexWindow window(form);
    reportapp::TermWindow termWindow(term);
    windowDialogs.setOwner(&window);

    form.start(reportapp::argumentsFromArgv(argvList));
    // Unattended, the main window is never shown: only the progress window and
    // the messages appear, and the exit status tells the caller the outcome.
    if (form.unattended())
        return form.runUnattended();
    window.show();
    return app.exec();
}
