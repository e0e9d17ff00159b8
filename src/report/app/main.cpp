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
QString recordingFile(const char* variable) {
    const QString value = qEnvironmentVariable(variable);
    const QString prefix = QStringLiteral("record:");
    return value.startsWith(prefix) ? value.mid(prefix.size()) : QString();
}

// Under these platform plugins nothing reaches a screen, so a message box
// would wait for a click that can never come.
bool withoutDisplay() {
    const QString platform = QGuiApplication::platformName();
    return platform == u"offscreen" || platform == u"minimal";
}

} // namespace

int main(int argc, char* argv[]) {
    // Taken before QApplication, which would consume arguments it knows.
    QStringList argvList;
    for (int i = 1; i < argc; ++i) argvList.append(QString::fromLocal8Bit(argv[i]));

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(reportapp::texts::caption());
    QApplication::setWindowIcon(reportapp::varnexIcon());

    std::unique_ptr<platform::Launcher> launcher;
    if (const QString log = recordingFile("REPORT_LAUNCHER"); !log.isEmpty())
        launcher = std::make_unique<platform::RecordingLauncher>(log);
    else
        launcher = std::make_unique<platform::SystemLauncher>();

    const QStringList arguments = reportapp::argumentsFromArgv(argvList);
    const bool unattended = reportapp::runsUnattended(arguments);

    reportapp::WidgetDialogs windowDialogs;
    reportapp::StreamDialogs errorOutput(stderr);
    std::unique_ptr<reportapp::RecordingDialogs> recordedDialogs;
    reportapp::Dialogs* dialogs = &windowDialogs;
    if (const QString log = recordingFile("REPORT_MESSAGES"); !log.isEmpty()) {
        recordedDialogs = std::make_unique<reportapp::RecordingDialogs>(log);
        dialogs = recordedDialogs.get();
    } else if (unattended && withoutDisplay()) {
        dialogs = &errorOutput;
    }

    reportapp::Term term;
    reportapp::Varnex form({launcher.get(), dialogs,
                            reportapp::engineRun([](const QString& font) { platform::registerProcessFont(font); })},
                           term);
    reportapp::TermWindow termWindow(term);

    form.start(arguments);
    // Unattended, the main window is never built: only the progress window and
    // the messages appear, and the exit status tells the caller the outcome.
    if (form.unattended()) return form.runUnattended();
    reportapp::VarnexWindow window(form);
    windowDialogs.setOwner(&window);
    window.show();
    return app.exec();
}
