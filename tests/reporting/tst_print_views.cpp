// The report settings window: its fields, its keys and buttons, no close box.

#include "PrintFixture.h"

#include "reporting/ReportSettingsWindow.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace printing::testing;
using reporting::ReportSettingsEditor;

class PrintViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsWindow();
};

void PrintViewsTest::settingsWindow() {
    QTemporaryDir dir;
    app::testing::ScriptedDialogs dialogs;
    reporting::ReportSettings settings = testSettings();
    ReportSettingsEditor editor(dialogs, settings, dir.path());
    // The window works only through the editor, so settings change only when the editor saves.
    reporting::ReportSettingsWindow window(editor);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), QString("Настройка шапки отчёта"));
    // The window has no close box, so Esc and "Выход" are the only ways out.
    QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
    QStringList captions;
    for (const QLabel* label : window.findChildren<QLabel*>()) captions << label->text();
    QCOMPARE(captions, (QStringList{"Организация", "Отдел, Цех, Участок, Группа", "Начальник", "Способ связаться"}));
    QCOMPARE(window.edit(ReportSettingsEditor::Boss)->text(), QString("Сергеев А.В."));
    // The contact edit carries the object name EditTel and is the same widget that edit() returns.
    QCOMPARE(window.findChild<QLineEdit*>("EditTel"), window.edit(ReportSettingsEditor::Tel));

    // Ctrl+S saves and the window stays open.
    window.edit(ReportSettingsEditor::FirmName)->clear();
    QTest::keyClicks(window.edit(ReportSettingsEditor::FirmName), "Omega");
    // Ctrl+S is sent to the window, not to the edit, so the shortcut works from the window as a
    // whole.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(settings.firmName, QString("Omega"));
    QVERIFY(readFile(dir.filePath("PCReport.INI")).contains("FirmName=Omega"));
    QVERIFY(window.isVisible());

    // "Отменить" on the tool bar shows the settings again.
    window.edit(ReportSettingsEditor::Tel)->setText("другой");
    auto* toolBar = window.findChild<QToolBar*>();
    QVERIFY(toolBar);
    // The button is looked up through the window's cancel action, so the test reaches the real
    // tool bar button and not just the action.
    auto* cancel = qobject_cast<QToolButton*>(toolBar->widgetForAction(window.cancelAction()));
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QString("Отменить"));
    cancel->click();
    // Only the organisation was saved, so cancel brings the contact back to the testSettings()
    // value.
    QCOMPARE(window.edit(ReportSettingsEditor::Tel)->text(), QString("тел: 22-45-17"));

    QVERIFY(testing::saveScreenshot(window, "report-settings.png"));

    // Esc leaves, as "Выход" does.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    // Nothing done in the window showed a message.
    QVERIFY(dialogs.messages.isEmpty());
}

QTEST_MAIN(PrintViewsTest)
#include "tst_print_views.moc"
