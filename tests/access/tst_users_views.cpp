// The password change, user administration and connection archive windows
// open, their keys and buttons reach the commands, nobody but an
// administrator gets into the administration windows by any way, and
// screenshots land in <build>/screenshots.

#include "UsersFixture.h"

#include "access/ConnectionArchive.h"
#include "access/ConnectionArchiveWindow.h"
#include "access/PasswordChange.h"
#include "access/PasswordChangeWindow.h"
#include "access/UserEdit.h"
#include "access/UserEditWindow.h"
#include "access/UserList.h"
#include "access/UserListWindow.h"
#include "db/Cp1251.h"
#include "mainwindow/MainWindowView.h"
#include "mainwindow/WidgetWindows.h"
#include "platform/RecordingLauncher.h"
#include "reporting/PrintFixture.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace users_test;
using users::UserEdit;

namespace {

// keyClicks takes Latin-1 only; Cyrillic keys are sent as what they type.
void typeText(QWidget* field, const QString& text) {
    // Each character becomes one key click whose event text is that character and whose key code
    // is Qt::Key_unknown, so a field that reads the event text gets Cyrillic letters as typed, one
    // event per character and with no modifiers.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Depth-first search by exact text. An action's own text is checked before its submenu is
// searched, and the first match wins. It returns nullptr when nothing in the tree matches, which
// the callers check or compare against.
QAction* findAction(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions) {
        if (action->text() == text) return action;
        if (action->menu())
            if (QAction* found = findAction(action->menu()->actions(), text)) return found;
    }
    return nullptr;
}

// Captions of the toolbar buttons from left to right, using iconText and skipping separators, so a
// comparison sees only the buttons.
QStringList toolCaptions(QToolBar* bar) {
    QStringList captions;
    for (QAction* a : bar->actions())
        if (!a->isSeparator()) captions << a->iconText();
    return captions;
}

// Whatever modal window opens is noted and closed, so a test that expects
// none cannot hang on one.
struct ModalWatch {
    // Object names of the modal windows seen, in order. A window still open at the next tick is
    // not added a second time.
    QStringList opened;
    QTimer timer;
    // The timer starts in the constructor and fires only while an event loop runs, such as a modal
    // window's own loop. The watch must therefore exist before the call that opens a window.
    ModalWatch() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (opened.isEmpty() || opened.last() != modal->objectName()) opened << modal->objectName();
                modal->close();
            }
        });
        // Polls every 20 ms. Each modal window found is closed, which ends its loop and lets the
        // blocked call return.
        timer.start(20);
    }
};

} // namespace

// Each private slot is one test. A slot named with _data fills the rows that the slot of the same
// name without it runs once each.
class UsersViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passwordChangeWindow();
    void userListWindow();
    void userEditWindow();
    void connectionArchiveWindow();
    void administrationOnlyForAdministrators_data();
    void administrationOnlyForAdministrators();
    void printsThroughTheReportGenerator_data();
    void printsThroughTheReportGenerator();
};

void UsersViewsTest::passwordChangeWindow() {
    // The session user is IVANOV with the ordinary user level. The password change works on that
    // login.
    Fixture f(app::rightsUser, "IVANOV");
    users::PasswordChange change(f.services);
    users::PasswordChangeWindow window(change);
    window.centre();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (QLineEdit* field : {window.currentField(), window.newField(), window.confirmationField()})
        QCOMPARE(field->echoMode(), QLineEdit::Password);

    QTest::keyClicks(window.currentField(), "sec.r et"); // the dot is dropped, the blank taken
    QCOMPARE(window.currentField()->text(), QString("secr et"));
    // setText bypasses the key filter, so the field holds exactly this text.
    window.currentField()->setText("secret");
    // The new password and its confirmation differ only in letter case.
    typeText(window.newField(), "Пароль");
    typeText(window.confirmationField(), "пароль");
    QVERIFY(testing::saveScreenshot(window, "changepass.png"));

    // Enter: the confirmation differs in case, the window stays.
    QTest::keyClick(window.confirmationField(), Qt::Key_Return);
    QVERIFY(window.isVisible());
    // The case-only difference counts as a mismatch, and exactly one message is shown.
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.last().text, QString("Новый пароль и подтверждение не совпадают !"));

    // With matching texts the apply button accepts the dialog and closes it.
    window.confirmationField()->setText("Пароль");
    window.applyButton()->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // Only the upper-case form verifies against the stored hash. The check for a match is
    // case-sensitive, but the text stored is upper-cased: "Пароль" is stored as "ПАРОЛЬ".
    QVERIFY(app::verifyPassword("ПАРОЛЬ", f.storedHash("IVANOV")));

    // Esc leaves without a change.
    users::PasswordChange again(f.services);
    // A fresh command and window for the Escape case, because the first pair has already finished.
    users::PasswordChangeWindow second(again);
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QTest::keyClick(second.currentField(), Qt::Key_Escape);
    QVERIFY(!second.isVisible());
    // Finished but not changed: Escape ends the command without storing anything.
    QVERIFY(again.finished());
    QVERIFY(!again.changed());
}

void UsersViewsTest::userListWindow() {
    Fixture f;
    users::UserList list(f.services);
    users::UserListWindow window(list);
    // prepare must succeed before show, because it fills the list.
    QVERIFY(window.prepare());
    QStringList ran;
    // The editor runner is replaced, so no editor window opens. It records "new" or "change
    // <login>" and returns mrCancel, so nothing is saved.
    list.setEditorRunner([&](UserEdit& e) {
        ran << (e.isNewRow() ? QString("new") : "change " + e.text(UserEdit::Login));
        return int(app::mrCancel);
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("Администрирование"));
    QCOMPARE(toolCaptions(window.tools()), (QStringList{"Добавить", "Изменить", "Удалить", "Печать", "Выход"}));
    QVERIFY(testing::saveScreenshot(window, "useradmin.png"));

    QTableView* grid = window.grid();
    grid->setFocus();
    // The search text is kept in the display even when nothing matches.
    typeText(grid, "иВ"); // no login starts so: the list stays
    QCOMPARE(window.searchDisplay()->text(), QString("иВ"));
    // Two backspaces remove the two typed characters. The lower-case "iv" then moves to IVANOV, so
    // the search ignores letter case.
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClicks(grid, "iv");
    QCOMPARE(currentText(list, "NAME"), QString("IVANOV"));

    // Of these five inputs, only Insert (giving "new") and the double click on the current row
    // (giving "change IVANOV") reach the editor. Ctrl+P prints the list once under the window name
    // TfmRegAdmin.
    QTest::keyClick(grid, Qt::Key_Insert);
    QTest::keyClick(grid, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Return); // chooses nothing here
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
    QCOMPARE(ran, (QStringList{"new", "change IVANOV"}));
    QCOMPARE(f.printing.lists.size(), 1);
    QCOMPARE(f.printing.lists[0].window, QString("TfmRegAdmin"));

    // The scripted No answers the single delete confirmation, and the AUTHINFO row stays.
    f.dialogs.answer(app::mrNo);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.last().text, QString("Вы действительно хотите удалить запись?"));
    QCOMPARE(f.db.count("AUTHINFO", "NAME = 'IVANOV'"), 1);

    // Escape both closes the window and marks the list command finished.
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QVERIFY(list.isFinished());
}

void UsersViewsTest::userEditWindow() {
    Fixture f;
    // The edit works inside a transaction on the fixture's database.
    db::Transaction tx(f.db.database);
    UserEdit edit(f.services, tx);
    QVERIFY(edit.openChange(1)); // ADMIN: login and rights stay
    users::UserEditWindow window(edit);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("Изменить запись"));
    QVERIFY(!window.field(UserEdit::Login)->isEnabled());
    QVERIFY(!window.rightsBox()->isEnabled());
    QCOMPARE(window.rightsBox()->currentText(), QString("Администратор"));
    QCOMPARE(window.field(UserEdit::Password)->text(), QString());
    QCOMPARE(window.field(UserEdit::Password)->echoMode(), QLineEdit::Password);

    // Switching to a new record changes the title and unlocks the login and the rights. All three
    // levels are listed and visible at once.
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier); // "Создать"
    QCOMPARE(window.windowTitle(), QString("Ввод данных"));
    QVERIFY(window.field(UserEdit::Login)->isEnabled());
    QVERIFY(window.rightsBox()->isEnabled());
    QCOMPARE(window.rightsBox()->maxVisibleItems(), 3);
    QCOMPARE(window.rightsBox()->count(), 3);

    // The login is upper-cased and the dot is dropped, while the Cyrillic letter is kept:
    // "novikov.я" becomes "NOVIKOVЯ".
    typeText(window.field(UserEdit::Login), "novikov.я");
    QCOMPARE(window.field(UserEdit::Login)->text(), QString("NOVIKOVЯ"));
    // The blank is dropped, the hyphen is kept and the result is upper-cased. The check reads the
    // command's text, not the field's.
    typeText(window.field(UserEdit::Password), "pa ss-1");
    QCOMPARE(edit.text(UserEdit::Password), QString("PASS-1"));
    // Down twice: from no level to "Администратор", then "Пользователь".
    QTest::keyClick(window.rightsBox(), Qt::Key_Down);
    QTest::keyClick(window.rightsBox(), Qt::Key_Down);
    QCOMPARE(edit.rights().toInt(), 2);
    QVERIFY(testing::saveScreenshot(window, "useradmin-edit.png"));

    // Ctrl+S: the full name is missing, and its field takes the focus.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.last().text, QString("Введите полное имя пользователя."));
    QCOMPARE(window.focusWidget(), window.field(UserEdit::FullName));
    typeText(window.field(UserEdit::FullName), "Новиков Николай");
    // The second save succeeds: the state returns to Browse and the hash stored for the new login
    // verifies "PASS-1".
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(int(edit.state()), int(UserEdit::State::Browse));
    QVERIFY(app::verifyPassword("PASS-1", f.storedHash("NOVIKOVЯ")));
    // The password field is emptied after the save.
    QCOMPARE(window.field(UserEdit::Password)->text(), QString());

    QTest::keyClick(&window, Qt::Key_Escape); // "Выход"
    QVERIFY(!window.isVisible());
}

void UsersViewsTest::connectionArchiveWindow() {
    Fixture f;
    // Three log rows on different days: the 5th, the 4th and the 6th. The last argument shows up
    // as the level name in the printed row of the last test.
    f.logRow("IVANOV", "2004-03-05 09:30:15", 3);
    f.logRow("BORISOV", "2004-03-04 18:05:00", 2);
    f.logRow("Admin", "2004-03-06 08:00:00", 1);
    users::ConnectionArchive archive(f.services);
    users::ConnectionArchiveWindow window(archive);
    QVERIFY(window.prepare());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("Архив подключений"));
    // Only two buttons; the caption "Очистить " is compared with its trailing blank.
    QCOMPARE(toolCaptions(window.tools()), (QStringList{"Очистить ", "Выход"}));
    // The menu entries named "Удалить" and "Печать" are the same action objects as the clear and
    // print commands.
    QVERIFY(findAction(window.menu()->actions(), "Удалить") == window.clearCommand());
    QVERIFY(findAction(window.menu()->actions(), "Печать") == window.printCommand());
    QVERIFY(testing::saveScreenshot(window, "usconnect.png"));

    QTableView* grid = window.grid();
    grid->setFocus();
    // Emitting activated directly acts like a user's pick of item 2. In date order, BORISOV on the
    // 4th comes first.
    window.sortBox()->activated(2); // by date
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("BORISOV"));
    // In date order, typing "05" lands on IVANOV's row, the only one dated the 5th.
    QTest::keyClicks(grid, "05");
    QCOMPARE(currentText(archive, "AUTH_REC"), QString("IVANOV"));

    QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(f.printing.lists.size(), 1);
    QCOMPARE(f.printing.lists[0].window, QString("TfmUsConnect"));
    // Insert and Return bring no dialog in this window.
    QTest::keyClick(grid, Qt::Key_Insert);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(f.dialogs.messages, QList<Message>()); // no such commands here

    // One confirmation answered Yes clears the whole archive: the table count and the grid both
    // drop to zero rows.
    f.dialogs.answer(app::mrYes);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.db.count("GR_AUT"), 0);
    QCOMPARE(grid->model()->rowCount(), 0);

    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void UsersViewsTest::administrationOnlyForAdministrators_data() {
    QTest::addColumn<int>("level");
    // The entry points are tried in this order: user administration, connection archive, password
    // change.
    QTest::addColumn<QStringList>("opened"); // by the entry points, in turn
    QTest::newRow("administrator") << int(app::rightsAdministrator)
                                   << QStringList{"TfmRegAdmin", "TfmUsConnect", "TfmChangePas"};
    QTest::newRow("user") << int(app::rightsUser) << QStringList{"TfmChangePas"};
    QTest::newRow("guest") << int(app::rightsGuest) << QStringList();
    QTest::newRow("nobody") << int(app::rightsNobody) << QStringList();
    // A level that is none of the named ones still gets the password change, just as a user does.
    QTest::newRow("level of no meaning") << int(app::rightsOther) << QStringList{"TfmChangePas"};
}

void UsersViewsTest::administrationOnlyForAdministrators() {
    QFETCH(int, level);
    QFETCH(QStringList, opened);
    Fixture f(level, "IVANOV");
    // The windows object gets a default BuiltinAccount.
    mainwindow::WidgetWindows windows(f.services, users::BuiltinAccount{});
    mainwindow::MainWindowView view(f.services, windows);
    const bool administrator = level == app::rightsAdministrator;
    // The administration menu's own action is enabled only for an administrator.
    QCOMPARE(view.administratorMenu()->menuAction()->isEnabled(), administrator);

    // The menu items, also those a disabled menu hides: the main window and
    // then the window itself let through only who may use it.
    ModalWatch menu;
    for (const char* item : {"Пользователи и права", "Архив регистрации", "Сменить пароль"}) {
        QAction* action = findAction(view.menuBar()->actions(), item);
        QVERIFY(action);
        action->trigger();
    }
    // Stopping this watch leaves the next one alone in closing windows, so each list counts only
    // its own part.
    QCOMPARE(menu.opened, opened);
    menu.timer.stop();

    // The entry points themselves refuse.
    f.dialogs.clear();
    ModalWatch entry;
    windows.ViwRegAdmin();
    windows.ViwInfoReg();
    windows.ViwChangePwl();
    QCOMPARE(entry.opened, opened);
    // Each entry point that does not open gives one kNoRights message. A user opens one window, so
    // two refusals are expected; a guest opens none, so three.
    const int refused = 3 - int(opened.size());
    QCOMPARE(f.dialogs.messages, QList<Message>(refused, kNoRights));
}

void UsersViewsTest::printsThroughTheReportGenerator_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QStringList>("rowLines");
    // Rows are in login order (ADMIN, BORISOV, IVANOV), so id 102 comes before 101. Empty
    // descriptions still produce their field.
    QTest::newRow("users") << "TfmRegAdmin"
                           << "regadmpic.rtf"
                           << QStringList{"|1:id:1|1:name:ADMIN|1:fullname:Администратор|1:namegr:Администратор"
                                          "|1:descrip:Учётная запись администратора",
                                          "|1:id:102|1:name:BORISOV|1:fullname:Аверин Борис"
                                          "|1:namegr:Пользователь|1:descrip:",
                                          "|1:id:101|1:name:IVANOV|1:fullname:Иванов Иван"
                                          "|1:namegr:Гость|1:descrip:"};
    // The date comes out day first, with seconds, and level 3 appears as "Гость".
    QTest::newRow("connections") << "TfmUsConnect"
                                 << "usconpic.rtf"
                                 << QStringList{"|1:namegr:Гость|1:auth_rec:IVANOV|1:date_aut:05.03.2004 09:30:15"};
}

// The administrator's "Печать" in the real windows: the data file holds the
// rows, never a password, and the generator is started on the template.
void UsersViewsTest::printsThroughTheReportGenerator() {
    QFETCH(QString, window);
    QFETCH(QString, templateName);
    QFETCH(QStringList, rowLines);
    // The print folder holds a program named Report and the template under test.
    printing::testing::PrintFolder folder;
    folder.addProgram("Report");
    folder.addTemplate(templateName);
    // The current default locale is kept and a Russian one is set for the run. The old default is
    // restored once the window has been handled.
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    Fixture f;
    // The real report printing is wired into the services with test settings and a recording
    // launcher. The generator's start is recorded in the launcher's calls rather than run.
    platform::RecordingLauncher launcher;
    f.services.launcher = &launcher;
    reporting::ReportPrinting port(f.services);
    port.reportSettings() = printing::testing::testSettings();
    f.services.printing = &port;
    f.logRow("IVANOV", "2004-03-05 09:30:15", 3);
    mainwindow::WidgetWindows windows(f.services, users::BuiltinAccount{});

    // The entry point blocks in a modal window. Every 20 ms this handler triggers the print
    // command of the list or archive window it finds, then closes any modal window.
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* list = qobject_cast<users::UserListWindow*>(modal))
            list->printCommand()->trigger();
        else if (auto* archive = qobject_cast<users::ConnectionArchiveWindow*>(modal))
            archive->printCommand()->trigger();
        if (modal) modal->close();
    });
    press.start(20);
    if (window == "TfmRegAdmin")
        windows.ViwRegAdmin();
    else
        windows.ViwInfoReg();
    press.stop();
    QLocale::setDefault(locale);

    QCOMPARE(f.dialogs.messages, QList<Message>());
    QCOMPARE(launcher.calls().size(), 1);
    // The second argument of the single launch is the report folder followed by the template name.
    QCOMPARE(launcher.calls()[0].arguments.value(1), folder.report() + templateName);
    // The data file is decoded from Windows-1251 and split on CRLF. The first twelve lines are not
    // compared; the rows start at index 12.
    const QStringList lines = db::fromCp1251(folder.data()).split("\r\n");
    QVERIFY(lines.size() > 12);
    QCOMPARE(lines.mid(12, rowLines.size()), rowLines);
    // No argon2 hash text appears anywhere in the data file.
    QVERIFY(!db::fromCp1251(folder.data()).contains("$argon2"));
}

// QTEST_MAIN creates the QApplication that these widgets need.
QTEST_MAIN(UsersViewsTest)
#include "tst_users_views.moc"
