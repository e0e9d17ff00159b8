/*
 * Holds the report window's state: the data, template and report file names, the word processor,
 * and the create-only and print-only options. It also runs the commands on that state. start fills
 * the state from the program's arguments, and the setters and choose commands change it
 * afterwards. Changing the data file re-derives the template and report names from it, and each
 * change emits changed so a view can redraw. newReport checks the file names, runs the engine
 * while Term shows progress, and then hands the report on: it prints it, leaves it, or opens it.
 * Errors go to the dialogs service, and focusRequested says which field to select.
 */
#include "Varnex.h"

#include "CommandLine.h"
#include "Term.h"
#include "Texts.h"

#include "platform/Files.h"
#include "platform/Launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <exception>

namespace reportapp {

namespace {

// Name parts passed to derivedName with a file name: the template's, report's and data's kinds,
// and the three extensions tried.
QString pic() {
    return QStringLiteral("pic");
}
QString rep() {
    return QStringLiteral("rep");
}
QString dat() {
    return QStringLiteral("dat");
}
QString rtf() {
    return QStringLiteral("rtf");
}
QString txt() {
    return QStringLiteral("txt");
}
QString htm() {
    return QStringLiteral("htm");
}

// A directory or a missing path gives false, so edit reports both as not found.
bool fileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

} // namespace

// A relative path, so it is looked for under the working directory.
QString defaultDataFile() {
    return QDir::toNativeSeparators(QStringLiteral("DAT/test1dat.txt"));
}

// Both checks trim first, so ("d.txt", "t.rtf", "  ") is false and the window is shown instead.
bool runsUnattended(const QStringList& arguments) {
    return !trimBlanks(arguments.value(1)).isEmpty() && !trimBlanks(arguments.value(2)).isEmpty();
}

// Template and report stay empty until start or a setter fills them.
Varnex::Varnex(const Services& services, Term& term) : m_services(services), m_term(term), m_data(defaultDataFile()) {}

// arguments.value returns an empty string past the end, so a short list reads as blanks. A
// template or report argument under two characters gets the rtf-derived name, even when rederive
// has just found a txt template.
void Varnex::start(const QStringList& arguments) {
    const auto argument = [&](qsizetype i) { return arguments.value(i); };
    if (!arguments.isEmpty()) {
        m_data = argument(0);
        rederive();
    }
    m_template = argument(1);
    m_report = argument(2);
    // Worked out from the raw arguments, before the blank ones are replaced by derived names.
    m_unattended = runsUnattended(arguments);
    if (argument(1).size() < 2) m_template = derivedName(m_data, pic(), rtf());
    if (argument(2).size() < 2) m_report = derivedName(m_data, rep(), rtf());
    // Only a trimmed name longer than one character counts. Otherwise the field stays empty and
    // openReport uses the desktop opener.
    if (trimBlanks(argument(3)).size() > 1) m_word = trimBlanks(argument(3));
    // Upper-cased, so "/m" and "/M" both select create-only. Any other value leaves both options
    // false.
    const QString option = argument(4).toUpper();
    if (option == u"/M")
        m_onlyCreate = true;
    else if (option == u"/P")
        m_onlyPrint = true;
    emit changed();
}

int Varnex::runUnattended() {
    return newReport() ? 0 : 1;
}

// Tries the rtf template first, then the txt one. If neither file exists it settles on the htm
// names without checking them. The report always takes the same extension as the template chosen.
void Varnex::rederive() {
    m_template = derivedName(m_data, pic(), rtf());
    m_report = derivedName(m_data, rep(), rtf());
    if (fileExists(m_template)) return;
    m_template = derivedName(m_template, pic(), txt());
    if (fileExists(m_template)) {
        m_report = derivedName(m_template, rep(), txt());
        return;
    }
    m_template = derivedName(m_template, pic(), htm());
    m_report = derivedName(m_template, rep(), htm());
}

void Varnex::setDataFile(const QString& path) {
    // Re-deriving would overwrite a template or report name the user typed, so an unchanged path
    // does nothing.
    if (path == m_data) return;
    m_data = path;
    rederive();
    emit changed();
}

void Varnex::setTemplateFile(const QString& path) {
    // No re-derivation here: a hand-typed template or report name stays until the data file
    // changes.
    m_template = path;
    emit changed();
}

void Varnex::setReportFile(const QString& path) {
    m_report = path;
    emit changed();
}

void Varnex::setWordProcessor(const QString& program) {
    m_word = program;
    emit changed();
}

void Varnex::setOnlyCreate(bool on) {
    m_onlyCreate = on;
    // The two options exclude each other; refresh then unchecks the other box.
    if (on) m_onlyPrint = false;
    emit changed();
}

void Varnex::setOnlyPrint(bool on) {
    m_onlyPrint = on;
    if (on) m_onlyCreate = false;
    emit changed();
}

bool Varnex::newReport() {
    // The progress callback lets the window's commands run; a second run
    // started from there would share the files of the first.
    if (m_running) return false;
    m_running = true;
    // Clears the flag on every return, the early one after the same-file check included.
    const auto idle = qScopeGuard([this] { m_running = false; });

    // The engine empties the report file before it reads the data, and a
    // template is read before the report is created: either would be lost.
    if (platform::sameFile(m_report, m_data) || platform::sameFile(m_report, m_template)) {
        m_services.dialogs->errorBox(texts::sameFile());
        emit focusRequested(DataField);
        return false;
    }

    // The progress window stays up while any error box shows, because end comes only after the
    // engine's result is reported.
    m_term.begin(m_data, m_template, m_report);
    bool done = false;
    // Set by the engine to the data line it reached, and appended to a failure message.
    int line = 0;
    try {
        const auto failure =
            m_services.engine(m_data, m_template, m_report, line, [this](int n) { return m_term.progress(n); });
        if (failure)
            m_services.dialogs->errorBox(*failure + texts::dataLineSuffix() + QString::number(line));
        else
            done = handOn();
    } catch (const std::exception& e) {
        // The exception's text is taken as local 8-bit bytes.
        m_services.dialogs->errorBox(QString::fromLocal8Bit(e.what()));
    }
    m_term.end();
    emit focusRequested(DataField);
    return done;
}

bool Varnex::handOn() {
    // Print-only is checked first. Create-only stops after the engine without opening anything and
    // still counts as success.
    if (m_onlyPrint) {
        if (m_services.launcher->printDocument(m_report)) return true;
        m_services.dialogs->errorBox(texts::notPrinted() + whereReportIs());
        return false;
    }
    return m_onlyCreate || openReport();
}

// A machine without a desktop opener (or a printer program) leaves the report
// where the engine wrote it: the user must be told where to find it.
QString Varnex::whereReportIs() const {
    return QDir::toNativeSeparators(QFileInfo(m_report).absoluteFilePath());
}

bool Varnex::openReport() {
    // With no program named, the desktop opener is used, and its error gives the report's full
    // path rather than the text as typed.
    if (m_word.isEmpty()) {
        if (m_services.launcher->openDocument(m_report)) return true;
        m_services.dialogs->errorBox(texts::notShown() + whereReportIs());
        return false;
    }
    // The field names the program only; the report goes as one argument, so
    // blanks and quotes in its path cannot split it or start something else.
    if (m_services.launcher->startDetached(trimBlanks(m_word), {m_report})) return true;
    m_services.dialogs->errorBox(texts::notOpened() + m_report);
    return false;
}

void Varnex::edit(const QString& path) {
    // Only an existing regular file is handed to the editor; anything else gets the create hint.
    if (fileExists(path))
        m_services.launcher->editDocument(path);
    else
        m_services.dialogs->errorBox(texts::notFound() + path + texts::createHint());
}

void Varnex::editTemplate() {
    edit(m_template);
}

void Varnex::editData() {
    edit(m_data);
}

QString Varnex::choose(const QString& filter, const QString& extension, const QString& initial) {
    return m_services.dialogs->chooseFile({filter, extension, initial});
}

// Focus returns to the data field even when the dialog is cancelled and the empty result changes
// nothing.
void Varnex::chooseDataFile() {
    const QString chosen = choose(texts::dataFilter(), txt(), m_data);
    if (!chosen.isEmpty()) {
        m_data = chosen;
        rederive();
        emit changed();
    }
    emit focusRequested(DataField);
}

void Varnex::chooseTemplate() {
    const QString chosen = choose(texts::templateFilter(), rtf(), m_template);
    if (!chosen.isEmpty()) {
        m_template = chosen;
        // Choosing a template can switch the data file to the one derived from it.
        const QString data = derivedName(chosen, dat(), txt());
        if (data != m_data) {
            m_data = data;
            rederive();
            // Re-derivation picks whichever template exists; the user's choice wins.
            m_template = chosen;
        }
        // The report takes the chosen file's last three characters as its extension: "x.htm" gives
        // "htm".
        m_report = derivedName(m_template, rep(), chosen.right(3));
        emit changed();
    }
    emit focusRequested(TemplateField);
}

void Varnex::chooseReportFile() {
    const QString chosen = choose(texts::reportFilter(), rtf(), m_report);
    // Mirrors chooseTemplate: the chosen report name survives the re-derivation, and the template
    // follows its extension.
    if (!chosen.isEmpty()) {
        m_report = chosen;
        const QString data = derivedName(chosen, dat(), txt());
        if (data != m_data) {
            m_data = data;
            rederive();
            m_report = chosen;
        }
        m_template = derivedName(m_report, pic(), chosen.right(3));
        emit changed();
    }
    emit focusRequested(ReportField);
}

void Varnex::chooseWordProcessor() {
    // "exe" is only the dialog's default suffix for a name typed without one.
    const QString chosen = choose(texts::programFilter(), QStringLiteral("exe"), m_word);
    if (!chosen.isEmpty()) {
        m_word = chosen;
        emit changed();
    }
    emit focusRequested(WordField);
}

void Varnex::help() {
    m_services.dialogs->aboutBox();
}

} // namespace reportapp
