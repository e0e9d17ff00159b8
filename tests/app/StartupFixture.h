#pragma once
// What the start tests share: a pc.INI in a folder of its own, a splash that
// records what it was told, and standard error caught in a file.

#include "app/Startup.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace apptest {

using namespace Qt::Literals::StringLiterals;

inline void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(data);
}

// Runs the enclosed code in another current folder.
class InFolder {
public:
    explicit InFolder(const QString& path) : m_saved(QDir::currentPath()) { QVERIFY(QDir::setCurrent(path)); }
    ~InFolder() { QDir::setCurrent(m_saved); }

private:
    QString m_saved;
};

inline QByteArray iniWithPath(const QByteArray& path) {
    return "[Database]\r\nPath=" + path + "\r\n";
}

class RecordingView final : public app::StartupView {
public:
    explicit RecordingView(QStringList& log) : m_log(log) {}
    void showSplash() override { m_log << u"show"_s; }
    void setStatusText(const QString& text) override { m_log << u"status "_s + text; }
    void setProgress(int percent) override { m_log << u"progress %1"_s.arg(percent); }
    void repaintSplash() override { m_log << u"repaint"_s; }
    void closeSplash() override { m_log << u"close"_s; }
    void createMainWindow() override { m_log << u"main window"_s; }
    void createWaitWindow() override { m_log << u"wait window"_s; }

    // Runs an event loop as the splash does. With cancel set, the user gives
    // up at once; whether the attachment was still under way then is noted.
    bool waitForConnection(app::ConnectTask& task) override {
        if (cancel) {
            runningAtCancel = !task.isFinished();
            return false;
        }
        QEventLoop loop;
        QObject::connect(&task, &app::ConnectTask::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60'000, &loop, [&loop] { loop.exit(1); }); // a hung test ends
        if (!task.isFinished() && loop.exec() != 0) return false;
        // The connector writes the same log on the task's thread: only now is it ours again.
        m_log << u"waited"_s;
        return true;
    }

    bool cancel = false;
    bool runningAtCancel = false;

private:
    QStringList& m_log;
};

// Standard error of the process goes to a file while this lives.
class CapturedStderr {
public:
    CapturedStderr() {
        QVERIFY(m_file.open());
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        QVERIFY(m_saved >= 0);
        QVERIFY(::dup2(m_file.handle(), STDERR_FILENO) >= 0);
    }
    ~CapturedStderr() { restore(); }

    // Ends the capture and returns what was written.
    QString text() {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    void restore() {
        if (m_saved < 0) return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace apptest
