#pragma once
// The progress window of a report run (TFormTerm): which line is being read,
// the three files, and the cancel code the run's progress callback returns.

#include <QElapsedTimer>
#include <QObject>
#include <QString>

namespace reportapp {

class Term : public QObject {
    Q_OBJECT
public:
    static constexpr int cancelled = 9;

    // A run begins: cancel code 0, line 1, the window shown.
    void begin(const QString& dataFile, const QString& templateFile, const QString& reportFile);
    // The progress callback. At a line whose number is a multiple of ten, and
    // at most every refreshInterval milliseconds, the line is shown and pending
    // events are handled, so that a click on "&Отмена" reaches cancel().
    int progress(int line);
    static constexpr qint64 refreshInterval = 30;
    // "&Отмена" or the close box.
    void cancel();
    // The run is over: the window is hidden.
    void end();

    int cancelCode() const { return m_cancelCode; }
    bool visible() const { return m_visible; }
    QString lineText() const;
    QString dataText() const { return m_data; }
    QString templateText() const { return m_template; }
    QString reportText() const { return m_report; }

signals:
    void shown();
    void lineChanged();
    void hidden();

private:
    int m_cancelCode = 0;
    int m_line = 0;
    bool m_visible = false;
    // Invalid until the first refresh of a run, so that one comes at once.
    QElapsedTimer m_sinceRefresh;
    QString m_data, m_template, m_report;
};

} // namespace reportapp
