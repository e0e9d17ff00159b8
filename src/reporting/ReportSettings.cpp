#include "ReportSettings.h"

#include "app/IniFile.h"
#include "app/Messages.h"
#include "app/Services.h"
#include "db/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace reporting {

namespace {

const QString kSection = u"Report"_s;

// Installation values of this enterprise.
const QString kOrganisation = u"Торвес"_s;
const QString kDepartment = u"ОИТ"_s;
const QString kDepartmentMissing = u"Грелт"_s;
const QString kHead = u"Сергеев А.В."_s;
const QString kTelephone = u"22-45-17"_s;

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "[Name]" gives Name; anything else an empty text.
QString sectionName(QStringView line) {
    line = line.trimmed();
    if (!line.startsWith(u'[')) return {};
    const auto close = line.indexOf(u']');
    return line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed().toString();
}

bool isKeyLine(QStringView line, QStringView key) {
    line = line.trimmed();
    if (line.isEmpty() || line.front() == u';') return false;
    const auto eq = line.indexOf(u'=');
    return eq > 0 && sameName(line.first(eq).trimmed(), key);
}

// Sets key=value in the section as the profile functions of Windows do: in
// place when the key is there, otherwise at the end of the section, which is
// added at the end of the file when it is missing.
// A key that is missing goes in after the one before it in the file's order
// (previous; empty for the first key), so the keys keep their order.
void setValue(QStringList& lines, const QString& section, const QString& key, const QString& value,
              const QString& previous) {
    const QString line = key + u'=' + value;
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (sameName(sectionName(lines[i]), section)) {
            start = i;
            break;
        }
    }
    if (start < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(line);
        return;
    }
    qsizetype at = start + 1;
    for (qsizetype i = start + 1; i < lines.size() && !lines[i].trimmed().startsWith(u'['); ++i) {
        if (isKeyLine(lines[i], key)) {
            lines[i] = line;
            return;
        }
        if (!previous.isEmpty() && isKeyLine(lines[i], previous)) at = i + 1;
    }
    lines.insert(at, line);
}

} // namespace

ReportSettings initialReportSettings() {
    return {kOrganisation, kDepartment, kHead, kTelephone, standardReportProgram(), standardReportFile()};
}

QString ReportDataFileName() {
    return u"temp.txt"_s;
}
QString ReportTheme() {
    return u"Учёт персональных компьютеров предприятия"_s;
}
QString standardReportProgram() {
    return u"Report.exe"_s;
}
QString standardReportFile() {
    return u"PrnInfo.rtf"_s;
}

QString reportSettingsPath(const QString& folder, const QString& baseName) {
    return app::findFileIgnoringCase(folder, baseName + u".INI"_s);
}

bool ReadReportSettings(app::Dialogs& dialogs, const QString& baseName, ReportSettings& settings,
                        const QString& folder) {
    const QString path = reportSettingsPath(folder, baseName);
    if (!QFileInfo(path).isFile()) {
        app::showError(dialogs, u"Не найден файл "_s + QDir::toNativeSeparators(folder + u'/' + baseName + u".INI"_s));
        return false;
    }
    const app::IniFile ini(path);
    settings.firmName = ini.readString(kSection, u"FirmName", kOrganisation);
    settings.otdel = ini.readString(kSection, u"Otdel", kDepartmentMissing);
    settings.boss = ini.readString(kSection, u"Boss", kHead);
    settings.tel = ini.readString(kSection, u"tel", u"тел: "_s + kTelephone);
    settings.prnProgram = ini.readString(kSection, u"PrnProgram", standardReportProgram());
    settings.prnReport = ini.readString(kSection, u"PrnReport", standardReportFile());
    return true;
}

bool WriteReportSettings(const QString& baseName, const ReportSettings& settings, const QString& folder,
                         QString* error) {
    const QString path = reportSettingsPath(folder, baseName);
    QStringList lines;
    {
        QFile old(path);
        if (old.open(QIODevice::ReadOnly)) {
            QString text = app::IniFile::decodeText(old.readAll());
            text.remove(u'\r');
            lines = text.split(u'\n');
            if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        }
    }
    const QList<std::pair<QString, QString>> values{
        {u"FirmName"_s, settings.firmName},
        {u"Otdel"_s, settings.otdel},
        {u"Boss"_s, settings.boss},
        {u"Tel"_s, settings.tel},
        {u"PrnProgram"_s, standardReportProgram()},
        {u"PrnReport"_s, standardReportFile()},
    };
    QString previous;
    for (const auto& [key, value] : values) {
        setValue(lines, kSection, key, value, previous);
        previous = key;
    }

    // Written whole or not at all: a failed save keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(db::toCp1251(QString(lines.join(u"\r\n"_s) + u"\r\n"_s))) < 0 ||
        !file.commit()) {
        if (error) *error = QDir::toNativeSeparators(path) + u": "_s + file.errorString();
        return false;
    }
    return true;
}

} // namespace reporting
