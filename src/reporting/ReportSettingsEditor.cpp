/*
 * Keeps the four header fields as text apart from the settings they edit. setText checks each
 * change, save writes the text into the run's settings and then into the file, and cancel copies
 * the settings back into the fields.
 */
#include "ReportSettingsEditor.h"

#include "app/Messages.h"
#include "core/RowEditing.h"

using namespace Qt::Literals::StringLiterals;

namespace reporting {

const QList<ReportSettingsEditor::FieldInfo>& ReportSettingsEditor::fields() {
    static const QList<FieldInfo> list = {
        {u"EditFirmName"_s, u"Организация"_s},
        {u"EditOtdel"_s, u"Отдел, Цех, Участок, Группа"_s},
        {u"EditBoss"_s, u"Начальник"_s},
        {u"EditTel"_s, u"Способ связаться"_s},
    };
    return list;
}

QString ReportSettingsEditor::caption() {
    return u"Настройка шапки отчёта"_s;
}

ReportSettingsEditor::ReportSettingsEditor(app::Dialogs& dialogs, ReportSettings& settings, QString folder,
                                           QString baseName)
    : m_dialogs(dialogs), m_settings(settings), m_folder(std::move(folder)), m_baseName(std::move(baseName)) {
    // Loads the fields from the settings, so the window opens showing the current header.
    cancel();
}

bool ReportSettingsEditor::save() {
    // The settings change in memory before the file is written. A failed write therefore still
    // leaves the new values in the run.
    if (!m_text[FirmName].isEmpty()) m_settings.firmName = m_text[FirmName];
    if (!m_text[Otdel].isEmpty()) m_settings.otdel = m_text[Otdel];
    if (!m_text[Boss].isEmpty()) m_settings.boss = m_text[Boss];
    m_settings.tel = m_text[Tel];
    QString error;
    if (!WriteReportSettings(m_baseName, m_settings, m_folder, &error)) {
        app::showError(m_dialogs, error);
        return false;
    }
    return true;
}

void ReportSettingsEditor::cancel() {
    m_text = {m_settings.firmName, m_settings.otdel, m_settings.boss, m_settings.tel};
}

bool ReportSettingsEditor::setText(Field field, const QString& text) {
    // Refused text is never stored, so the field keeps its last accepted text.
    const core::RefusedText refused = core::refusedCharacters(text);
    if (!refused.isEmpty()) {
        app::show(m_dialogs, core::refusalMessage(refused));
        return false;
    }
    m_text[field] = text;
    return true;
}

} // namespace reporting
