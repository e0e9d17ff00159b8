#include "Startup.h"

#include "IniFile.h"
#include "Messages.h"
#include "Services.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace app {

QString ApplicationTitle() {
    return u"Учёт ПК"_s;
}
QString SplashInitialText() {
    return u"Загрузка приложения ..."_s;
}
QString PathErrorText() {
    return u" Не верно указан путь к базе данных в файле PC.INI"_s;
}
QString ServerErrorText() {
    return u" Не найден сервер баз данных ."_s;
}

QString FileInUseText(const QString& file) {
    return u"Файл базы данных %1 открыт другой программой."_s.arg(file);
}

QStringList connectionLines(const db::ConnectParams& params) {
    QStringList lines = {u"isc_dpb_user_name="_s % params.user, u"isc_dpb_password="_s % params.password,
                         u"isc_dpb_lc_ctype="_s % params.charset};
    if (params.connectTimeout > 0) lines << u"isc_dpb_connect_timeout="_s % QString::number(params.connectTimeout);
    return lines;
}

ConnectTask::ConnectTask(std::function<void()> work) {
    m_thread = std::thread([this, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            m_error = std::current_exception();
        }
        m_finished.store(true, std::memory_order_release);
        emit finished();
    });
}

ConnectTask::~ConnectTask() {
    if (m_thread.joinable()) m_thread.join();
}

void ConnectTask::result() {
    if (m_thread.joinable()) m_thread.join();
    if (m_error) std::rethrow_exception(m_error);
}

Startup::Startup(const Settings& settings, Dialogs& dialogs, Connector& connector)
    : m_settings(settings), m_dialogs(dialogs), m_connector(connector) {}

db::ConnectParams Startup::connectParams() const {
    db::ConnectParams params;
    params.user = m_settings.dbUser;
    params.password = m_settings.dbPassword;
    params.charset = u"WIN1251"_s;
    params.connectTimeout = m_settings.dbConnectTimeout;
    return params;
}

StartupResult Startup::run(StartupView& view) {
    view.showSplash();
    view.repaintSplash();
    view.setProgress(10);

    view.createMainWindow();

    // A connection left open from an earlier use would be reused silently.
    if (m_connector.connected()) m_connector.disconnect();
    view.setProgress(20);

    view.setStatusText(u"Подготовка запросов... "_s);
    view.setProgress(40);

    view.createWaitWindow();
    view.setProgress(50);

    view.setStatusText(u"Подключение к серверу БД... "_s);
    view.repaintSplash();

    // Whatever goes wrong from reading pc.INI to the attachment means the
    // same to the user, the server cannot be reached, save a file that
    // another program holds. The details say what it was, in the server's
    // own words.
    QString why;
    QString text;
    try {
        return connect(view);
    } catch (const db::DbError& e) {
        why = e.message();
        // Another pc or pcdb holds the file: the server is not missing, and
        // the user must know which program to close.
        if (e.isFileInUse() && m_settings.dbHost.isEmpty())
            text = FileInUseText(QDir::toNativeSeparators(QFileInfo(m_databaseName).absoluteFilePath()));
    } catch (const std::exception& e) {
        why = QString::fromLocal8Bit(e.what());
    } catch (...) {
        why = u"Неизвестная ошибка"_s;
    }
    QStringList details;
    if (!m_databaseName.isEmpty()) details << u"База данных: "_s % m_databaseName;
    details << why.split(u'\n');
    // The client reports a server that kept silent as a rejected connection.
    const int timeout = m_settings.dbConnectTimeout;
    if (!m_settings.dbHost.isEmpty() && timeout > 0 && m_connectMs >= timeout * 900)
        details << u"Сервер не ответил за %1 с"_s.arg(timeout);
    return fail(view, StartupResult::ServerError, details, text);
}

StartupResult Startup::connect(StartupView& view) {
    const QString iniFile = iniFileName(u"pc"_s);
    const QString path = ReadIniSetting(u"pc"_s, 2);
    m_settings.useServer(Settings::serverFromIni(IniFile(iniFile).readString(u"Database", u"Server")));
    m_databaseName = m_settings.databaseName(path);
    if (path.isEmpty()) {
        const QString why = QFileInfo(iniFile).isFile()
                                ? u"В файле %1 нет значения Path в разделе [Database]"_s.arg(iniFile)
                                : u"Нет файла %1"_s.arg(iniFile);
        return fail(view, StartupResult::PathError, {why});
    }
    // The client would stop at a NUL and open whatever the rest names.
    for (const QChar c : path)
        if (c.unicode() < 0x20)
            return fail(view, StartupResult::PathError,
                        {u"В файле %1 значение Path содержит управляющий символ"_s.arg(iniFile)});

    view.setProgress(70);
    view.repaintSplash();

    m_task = std::make_unique<ConnectTask>([&connector = m_connector, name = m_databaseName, params = connectParams()] {
        connector.connect(name, params);
    });
    m_connectMs = -1;
    QElapsedTimer clock;
    clock.start();
    if (!view.waitForConnection(*m_task)) {
        view.closeSplash();
        return StartupResult::Cancelled;
    }
    m_connectMs = clock.elapsed();
    m_task->result();

    view.setProgress(100);
    view.repaintSplash();
    view.setStatusText(u"Получение данных... "_s);
    view.closeSplash();
    return StartupResult::Running;
}

StartupResult Startup::fail(StartupView& view, StartupResult result, const QStringList& details, QString text) {
    // Written before the window comes up: a start nobody watches still leaves
    // its reason in the log.
    for (const QString& line : details) std::fprintf(stderr, "pc: %s\n", qPrintable(line));
    std::fflush(stderr);
    if (text.isEmpty()) text = result == StartupResult::PathError ? PathErrorText() : ServerErrorText();
    m_dialogs.ShowMessageDialog(mkError, message(Msg::Error), text, 0, 0, details);
    view.closeSplash();
    return result;
}

} // namespace app
