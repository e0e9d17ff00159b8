#pragma once
// A database file that another process has open with its own embedded
// engine, as a second pc or pcdb would: the lock conflict met for real.

#include <QProcess>
#include <QString>

#ifndef HOLD_DATABASE_PROGRAM
#error "tests that hold a database link hold_database and pass its path"
#endif

namespace testsupport {

class HeldDatabase {
public:
    explicit HeldDatabase(const QString& file) {
        m_process.start(QStringLiteral(HOLD_DATABASE_PROGRAM), {file});
        if (m_process.waitForStarted(10'000))
            while (m_process.canReadLine() || m_process.waitForReadyRead(20'000))
                if (m_process.canReadLine()) {
                    m_held = m_process.readLine().trimmed() == "held";
                    break;
                }
    }
    ~HeldDatabase() {
        m_process.closeWriteChannel(); // the holder lets go at the end of its input
        if (!m_process.waitForFinished(10'000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;

    bool held() const { return m_held; }
    QString why() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
    bool m_held = false;
};

} // namespace testsupport
