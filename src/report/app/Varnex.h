#pragma once
// The main window of Report (TFormVarnex): the four file names, the two check
// boxes and the commands. It runs the report unattended when the command line
// names all three files.

#include "Services.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace reportapp {

class Term;

class Varnex : public QObject {
    Q_OBJECT
public:
    enum Field { DataField, TemplateField, ReportField, WordField };
    Q_ENUM(Field)

    Varnex(const Services& services, Term& term);

    // The window's set-up from the program's arguments.
    void start(const QStringList& arguments);
    bool unattended() const { return m_unattended; }
    // The unattended run: creates the report once; the exit status is 0 when
    // the report was created and handed on, 1 otherwise.
    int runUnattended();

    QString dataFile() const { return m_data; }
    QString templateFile() const { return m_template; }
    QString reportFile() const { return m_report; }
    QString wordProcessor() const { return m_word; }
    bool onlyCreate() const { return m_onlyCreate; }
    bool onlyPrint() const { return m_onlyPrint; }
    bool running() const { return m_running; }

    // Every change of the data file re-derives the template and the report.
    void setDataFile(const QString& path);
    void setTemplateFile(const QString& path);
    void setReportFile(const QString& path);
    void setWordProcessor(const QString& program);
    void setOnlyCreate(bool on);
    void setOnlyPrint(bool on);

    // "&Новый отчет": true when the report was created and handed on.
    bool newReport();
    void editTemplate();
    void editData();
    // "&Готовый отчет": false when the word processor could not be started.
    bool openReport();
    void chooseDataFile();
    void chooseTemplate();
    void chooseReportFile();
    void chooseWordProcessor();
    void help();

signals:
    void changed();
    void focusRequested(reportapp::Varnex::Field field);

private:
    void rederive();
    void edit(const QString& path);
    bool handOn();
    QString whereReportIs() const; // the report file's full path
    QString choose(const QString& filter, const QString& extension, const QString& initial);

    Services m_services;
    Term& m_term;
    QString m_data, m_template, m_report, m_word;
    bool m_onlyCreate = false;
    bool m_onlyPrint = false;
    bool m_unattended = false;
    bool m_running = false;
};

// The data file the window starts with, in the platform's separators.
QString defaultDataFile();

// Whether a program started with these arguments runs the report unattended:
// they name a template and a report, not only blanks.
bool runsUnattended(const QStringList& arguments);

} // namespace reportapp
