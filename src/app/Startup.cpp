#include "Startup.h"

#include "IniFile.h"
#include "Messages.h"
#include "Services.h"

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

QStringList connectionLines(const db::ConnectParams &params) {
    return {u"isc_dpb_user_name="_s % params.user, u"isc_dpb_password="_s % params.password,
            u"isc_dpb_lc_ctype="_s % params.charset};
}

Startup::Startup(const Settings &settings, Dialogs &dialogs, Connector &connector)
    : m_settings(settings), m_dialogs(dialogs), m_connector(connector) {}

db::ConnectParams Startup::connectParams() const {
    return {m_settings.dbUser, m_settings.dbPassword, u"WIN1251"_s};
}

StartupResult Startup::run(StartupView &view) {
    view.showSplash();
    view.repaintSplash();
    view.setProgress(10);

    view.createMainWindow();

    // A connection left open from an earlier use would be reused silently.
    if (m_connector.connected())
        m_connector.disconnect();
    view.setProgress(20);

    view.setStatusText(u"Подготовка запросов... "_s);
    view.setProgress(40);

    view.createWaitWindow();
    view.setProgress(50);

    view.setStatusText(u"Подключение к серверу БД... "_s);
    view.repaintSplash();

    try {
        return connect(view);
    } catch (...) {
        // Whatever goes wrong from reading pc.INI to the attachment means the
        // same to the user: the server cannot be reached.
    }
    return fail(view, StartupResult::ServerError);
}

StartupResult Startup::connect(StartupView &view) {
    const QString path = ReadIniSetting(u"pc"_s, 2);
    m_databaseName = m_settings.databaseName(path);
    if (path.isEmpty())
        return fail(view, StartupResult::PathError);

    view.setProgress(70);
    view.repaintSplash();

    m_connector.connect(m_databaseName, connectParams());

    view.setProgress(100);
    view.repaintSplash();
    view.setStatusText(u"Получение данных... "_s);
    view.closeSplash();
    return StartupResult::Running;
}

StartupResult Startup::fail(StartupView &view, StartupResult result) {
    const QString text = result == StartupResult::PathError ? PathErrorText() : ServerErrorText();
    m_dialogs.ShowMessageDialog(mkError, message(Msg::Error), text);
    view.closeSplash();
    return result;
}

} // namespace app
