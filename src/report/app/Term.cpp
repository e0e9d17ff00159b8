#include "Term.h"

#include "CommandLine.h"
#include "Texts.h"

#include <QCoreApplication>

namespace reportapp {

void Term::begin(const QString& dataFile, const QString& templateFile, const QString& reportFile) {
    m_cancelCode = 0;
    m_line = 1;
    m_sinceRefresh.invalidate();
    m_data = shortenedPath(dataFile);
    m_template = shortenedPath(templateFile);
    m_report = shortenedPath(reportFile);
    m_visible = true;
    emit shown();
}

int Term::progress(int line) {
    // Drawing the label and handling events cost far more than a line of the
    // merge; a person sees no difference above a few refreshes a second.
    if (line % 10 == 0 && (!m_sinceRefresh.isValid() || m_sinceRefresh.elapsed() >= refreshInterval)) {
        m_line = line;
        emit lineChanged();
        QCoreApplication::processEvents();
        m_sinceRefresh.start();
    }
    return m_cancelCode;
}

void Term::cancel() {
    m_cancelCode = cancelled;
    if (m_visible) {
        m_visible = false;
        emit hidden();
    }
}

void Term::end() {
    m_visible = false;
    emit hidden();
}

QString Term::lineText() const {
    return texts::termLine() + QString::number(m_line);
}

} // namespace reportapp
