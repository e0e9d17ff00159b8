#pragma once
// TfmRepNastr without its widgets: the four header values of every report,
// saved into the settings file and into the settings of the run at once.

#include "ReportSettings.h"

#include <QList>
#include <QString>

#include <array>

namespace app {
class Dialogs;
}

namespace reporting {

class ReportSettingsEditor {
public:
    enum Field { FirmName, Otdel, Boss, Tel };
    struct FieldInfo {
        QString name;    // of the edit field
        QString caption; // above it
    };
    static const QList<FieldInfo>& fields();
    static QString caption(); // "Настройка шапки отчёта"

    ReportSettingsEditor(app::Dialogs& dialogs, ReportSettings& settings, QString folder,
                         QString baseName = QStringLiteral("PCReport"));

    const QString& text(Field field) const { return m_text[field]; }
    // Text a report heading cannot hold (control characters, what
    // Windows-1251 lacks) is refused with a message: false, and the field
    // keeps its text.
    bool setText(Field field, const QString& text);

    // "Сохранить": an emptied organisation, department or head keeps its
    // setting; the contact is taken even when empty. The window stays open.
    // False when the file could not be written (the settings have changed).
    bool save();
    // "Отменить": the fields show the settings again.
    void cancel();

private:
    app::Dialogs& m_dialogs;
    ReportSettings& m_settings;
    QString m_folder;
    QString m_baseName;
    std::array<QString, 4> m_text;
};

} // namespace reporting
