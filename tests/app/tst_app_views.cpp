// The message, wait and splash windows. Screenshots go to <build>/screenshots.

#include "app/MessageDialog.h"
#include "program/SplashWindow.h"
#include "app/Startup.h"
#include "app/WaitWindow.h"
#include "app/WidgetDialogs.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the modal message window looked like when it came up.
struct Seen {
    // Set only once the poll finds a message window, so a false value means none came up within
    // the poll limit.
    bool found = false;
    QString caption;
    QStringList buttons;
    // Taken when the window is found, so the test can check that it stays on top and has no close
    // button.
    Qt::WindowFlags flags;
    // Frame geometry at the first poll, compared with the screen centre within an 8 pixel
    // tolerance.
    QRect geometry;
};

// Waits for the modal message window, notes what it shows and presses the
// button with the given caption. A window without that button is ended with
// -1 so that a failing test cannot hang.
class Presser : public QObject {
public:
    // Must be built before the blocking ShowMessage call, because that call does not return until
    // the window closes, and the timer is served by the modal window's own event loop.
    explicit Presser(QString caption) : m_caption(std::move(caption)) {
        // Polls every 5 ms; with the 400-try limit in poll the wait gives up after about 400 × 5
        // ms = 2 s.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, &Presser::poll);
        m_timer.start();
    }
    Seen seen;

private:
    void poll() {
        // Only a MessageDialog counts; any other modal widget or none at all is treated as not yet
        // shown.
        auto* dialog = qobject_cast<app::MessageDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // After the limit the timer stops for good, and seen.found stays false for the test to
            // report.
            if (++m_tries > 400) m_timer.stop();
            return;
        }
        // Stopped before pressing, so a second poll cannot act on the same window or the next one.
        m_timer.stop();
        seen.found = true;
        seen.caption = dialog->windowTitle();
        seen.flags = dialog->windowFlags();
        seen.geometry = dialog->frameGeometry();
        QPushButton* press = nullptr;
        // Collects every row caption in display order, even after the matching one is found, so
        // the test can compare the whole row.
        for (QPushButton* b : dialog->rowButtons()) {
            seen.buttons << b->text();
            if (b->text() == m_caption) press = b;
        }
        // Clicking the real button yields the kind's own result code; done(-1) only ends the modal
        // loop so the blocking call returns.
        if (press)
            press->click();
        else
            dialog->done(-1);
    }

    QString m_caption;
    QTimer m_timer;
    int m_tries = 0;
};

// Row captions in display order; the details and help buttons appear here only if rowButtons lists
// them.
QStringList captions(const app::MessageDialog& dialog) {
    QStringList list;
    for (QPushButton* b : dialog.rowButtons()) list << b->text();
    return list;
}

// Each repetition adds one sentence ending in a space, so the text breaks at word boundaries; 12
// sentences overflow the short window's height.
QString longText(int sentences) {
    QString text;
    for (int i = 0; i < sentences; ++i)
        text += u"Данные компьютера не сохранены, потому что сервер отказал в записи. "_s;
    return text;
}

// What the user does while the server is silent.
enum class WhileConnecting { Nothing, AnsweredAlready, CancelButton, Escape };

} // namespace

// Lets QTest::addColumn and QFETCH carry the enum through QVariant.
Q_DECLARE_METATYPE(WhileConnecting)

class AppViewsTest : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot fills the rows that QFETCH reads in the slot of the same name.
    void kinds_data();
    void kinds();
    void buttonSetOverride_data();
    void buttonSetOverride();
    void messageBoxThroughDialogs_data();
    void messageBoxThroughDialogs();
    void invalidKindGivesZero();
    void leftOnlyByButtons();
    void helpButton();
    void detailsFoldOut();
    void longTextGrows();

    void waitStack();
    void waitEscape();
    void waitCentredOnMainWindow();

    void splash();
    void splashWaitsForConnection_data();
    void splashWaitsForConnection();
    void screenshots();
};

// ---- message window -----------------------------------------------------------

void AppViewsTest::kinds_data() {
    // kind is the number passed to ShowMessageDialog; an empty caption makes the window fall back
    // to the kind's own title.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("result");

    // The ampersands mark keyboard accelerators and are part of the captions that Presser
    // compares.
    const QString next = u"Да&лее"_s, back = u"На&зад"_s, cancel = u"От&менить"_s;
    const QString ok = u"Продол&жить"_s, yes = u"&Да"_s, no = u"&Нет"_s;
    // Result codes these rows expect: Продолжить 1, Отменить 2, Да 6, Нет 7, Назад 11, Далее 12.
    QTest::newRow("warning") << 0 << QString() << u"Предупреждение"_s << QStringList{ok} << ok << 1;
    QTest::newRow("error") << 1 << QString() << u"Сообщение об ошибке"_s << QStringList{cancel} << cancel << 2;
    QTest::newRow("information") << 2 << QString() << u"Информация к сведению"_s << QStringList{ok} << ok << 1;
    QTest::newRow("confirmation, Да") << 3 << QString() << u"Подтвердите операцию"_s << QStringList{yes, no} << yes
                                      << 6;
    QTest::newRow("confirmation, Нет") << 3 << QString() << u"Подтвердите операцию"_s << QStringList{yes, no} << no
                                       << 7;
    // Kind 4 shows three buttons, with Далее last even though it is the step forward.
    QTest::newRow("step, Далее") << 4 << QString() << u"Пошаговая настройка"_s << QStringList{back, cancel, next}
                                 << next << 12;
    QTest::newRow("step, Назад") << 4 << QString() << u"Пошаговая настройка"_s << QStringList{back, cancel, next}
                                 << back << 11;
    // A non-empty caption replaces the kind's title, for the error kind and the warning kind
    // alike.
    QTest::newRow("explicit caption") << 1 << u"Ошибка"_s << u"Ошибка"_s << QStringList{cancel} << cancel << 2;
    QTest::newRow("warning with caption") << 0 << u"Внимание!"_s << u"Внимание!"_s << QStringList{ok} << ok << 1;
}

void AppViewsTest::kinds() {
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QStringList, buttons);
    QFETCH(QString, press);
    QFETCH(int, result);

    app::WidgetDialogs dialogs;
    Presser presser(press);
    // The call blocks in the modal loop until Presser clicks; its return value is the pressed
    // button's code.
    QCOMPARE(dialogs.ShowMessageDialog(kind, caption, u"Текст сообщения"_s), result);
    QVERIFY(presser.seen.found);
    QCOMPARE(presser.seen.caption, title);
    QCOMPARE(presser.seen.buttons, buttons);
    // A message window must stay on top and offer no close button, so only its row buttons can end
    // it.
    QVERIFY(presser.seen.flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!presser.seen.flags.testFlag(Qt::WindowCloseButtonHint));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A few pixels of window frame may be unknown before the first show.
    QVERIFY((presser.seen.geometry.center() - screen.center()).manhattanLength() <= 8);
}

void AppViewsTest::buttonSetOverride_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("buttonSet");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QList<int>>("results");

    // 1023 sets bits 0 to 9, one per button, and the results list gives each button's code in
    // display order.
    QTest::newRow("every button") << 2 << 1023
                                  << QStringList{u"На&зад"_s,    u"&Да"_s,       u"&Нет"_s,       u"Продол&жить"_s,
                                                 u"От&менить"_s, u"Пр&ервать"_s, u"Пов&торить"_s, u"Пропуст&ить"_s,
                                                 u"&Все"_s,      u"Да&лее"_s}
                                  << QList<int>{11, 6, 7, 1, 2, 3, 4, 5, 8, 12};
    // 512|256|1 is 769; bit 1 alone is Да (helpButton shows 1|2 as Да, Нет), yet Назад comes
    // before it, so display order does not follow bit value.
    QTest::newRow("order is fixed, not by bit")
        << 3 << (512 | 256 | 1) << QStringList{u"На&зад"_s, u"&Да"_s, u"Да&лее"_s} << QList<int>{11, 6, 12};
    // Kind 3 normally shows Да and Нет; a non-zero set replaces them rather than adding to them.
    QTest::newRow("replaces the kind's") << 3 << (32 | 16) << QStringList{u"Пр&ервать"_s, u"Пов&торить"_s}
                                         << QList<int>{3, 4};
    QTest::newRow("zero keeps the kind's") << 3 << 0 << QStringList{u"&Да"_s, u"&Нет"_s} << QList<int>{6, 7};
    // Without buttons the window could not be left at all.
    QTest::newRow("unknown bits keep the kind's") << 3 << 1024 << QStringList{u"&Да"_s, u"&Нет"_s} << QList<int>{6, 7};
}

void AppViewsTest::buttonSetOverride() {
    QFETCH(int, kind);
    QFETCH(int, buttonSet);
    QFETCH(QStringList, buttons);
    QFETCH(QList<int>, results);

    app::MessageDialog dialog;
    dialog.setKind(kind);
    dialog.setMessage(u"?"_s);
    dialog.setButtons(buttonSet);
    QCOMPARE(captions(dialog), buttons);

    // Collected into a set, so any two buttons of different width leave it with more than one
    // entry.
    QSet<int> widths;
    for (QPushButton* b : dialog.rowButtons()) widths << b->width();
    QCOMPARE(widths.size(), 1); // all of one size

    // The same dialog is reused: each click hides it and records that button's code before it is
    // shown again for the next one.
    for (qsizetype i = 0; i < results.size(); ++i) {
        dialog.show();
        dialog.rowButtons().at(i)->click();
        QCOMPARE(dialog.result(), results[i]);
        QVERIFY(dialog.isHidden());
    }
}

// Style numbers are those of ShowMessageBox, not kinds: style 3 gives the confirmation title and
// style 4 the error title.
void AppViewsTest::messageBoxThroughDialogs_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("result");

    // Through ShowMessageBox, Да comes back as 1 where ShowMessageDialog returns 6, while Нет
    // keeps 7 and Отменить keeps 2.
    QTest::newRow("confirmation, Да") << 3 << u"&Да"_s << u"Подтвердите операцию"_s << 1;
    QTest::newRow("confirmation, Нет") << 3 << u"&Нет"_s << u"Подтвердите операцию"_s << 7;
    QTest::newRow("error") << 4 << u"От&менить"_s << u"Сообщение об ошибке"_s << 2;
}

void AppViewsTest::messageBoxThroughDialogs() {
    QFETCH(int, style);
    QFETCH(QString, press);
    QFETCH(QString, title);
    QFETCH(int, result);

    app::WidgetDialogs dialogs;
    Presser presser(press);
    QCOMPARE(dialogs.ShowMessageBox(style, QString(), u"Сохранить изменения?"_s), result);
    QCOMPARE(presser.seen.caption, title);
}

void AppViewsTest::invalidKindGivesZero() {
    app::WidgetDialogs dialogs;
    // Both the invalid kind and the warning text are expected; ignoreMessage also fails the test
    // if the warning is never printed.
    QTest::ignoreMessage(QtWarningMsg, "MessageDialog: invalid kind 5");
    QCOMPARE(dialogs.ShowMessageDialog(5, u"Ошибка"_s, u"текст"_s), 0);
    QTest::ignoreMessage(QtWarningMsg, "MessageDialog: invalid kind -1");
    // Box style 9 is expected to warn about kind -1, so the style is turned into a kind before the
    // dialog rejects it.
    QCOMPARE(dialogs.ShowMessageBox(9, u"Ошибка"_s, u"текст"_s), 0);
    // No window may be left open after an invalid kind, or the blocking call would need a Presser.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void AppViewsTest::leftOnlyByButtons() {
    app::MessageDialog dialog;
    dialog.setKind(3);
    dialog.setMessage(u"Вы действительно хотите удалить запись?"_s);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Esc and close() are both expected to leave the window open, so the user can only answer
    // through a button.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    dialog.close();
    QVERIFY(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Return); // the first button is the default
    QVERIFY(dialog.isHidden());
    // 6 is Да, the first button of the confirmation kind.
    QCOMPARE(dialog.result(), 6);
}

void AppViewsTest::helpButton() {
    QList<int> calls;
    app::MessageDialog dialog;
    dialog.setKind(2);
    // Context 17 is handed unchanged to the help handler; a window without a context gets no help
    // button.
    dialog.setHelpContext(17);
    dialog.setHelpHandler([&](int context) { calls << context; });
    dialog.setMessage(u"Справка"_s);
    // The help button is listed after the kind's own buttons.
    QCOMPARE(captions(dialog), (QStringList{u"Продол&жить"_s, u"Помо&щь"_s}));

    dialog.setButtons(1 | 2); // the help button stays behind a replaced set
    QCOMPARE(captions(dialog), (QStringList{u"&Да"_s, u"&Нет"_s, u"Помо&щь"_s}));

    dialog.show();
    // The click calls the handler exactly once, with the context set above.
    dialog.helpButton()->click();
    QCOMPARE(calls, QList<int>{17});
    QVERIFY(dialog.isVisible()); // help does not answer the question

    app::MessageDialog plain;
    plain.setKind(2);
    QVERIFY(!plain.helpButton());
}

void AppViewsTest::detailsFoldOut() {
    app::MessageDialog dialog;
    dialog.setKind(1);
    dialog.setMessage(u"Ошибка сохранения"_s);
    dialog.show();
    // The details button exists before details are set but stays hidden.
    QVERIFY(dialog.detailsButton()->isHidden()); // no details, no button

    dialog.setDetails({u"violation of PRIMARY or UNIQUE KEY constraint"_s, u"on table SPCPU"_s});
    QVERIFY(!dialog.detailsButton()->isHidden());
    QCOMPARE(dialog.detailsButton()->text(), u"П&одробно"_s);
    QVERIFY(!dialog.detailsShown());
    // The details button is not one of the row buttons, so it neither shares their width nor
    // returns a result.
    QVERIFY(!dialog.rowButtons().contains(dialog.detailsButton()));
    const int folded = dialog.sizeHint().height();

    dialog.detailsButton()->click();
    QVERIFY(dialog.detailsShown());
    QCOMPARE(dialog.detailsButton()->text(), u"Сжат&о"_s);
    // Unfolding must add more than 50 pixels of height for the read-only text box.
    QVERIFY(dialog.sizeHint().height() > folded + 50);
    const auto* text = dialog.findChild<QPlainTextEdit*>();
    QVERIFY(text && text->isReadOnly());
    // The detail lines are joined with newlines in the text box, in the order given.
    QCOMPARE(text->toPlainText(), u"violation of PRIMARY or UNIQUE KEY constraint\non table SPCPU"_s);

    dialog.detailsButton()->click();
    QVERIFY(!dialog.detailsShown());
    QCOMPARE(dialog.detailsButton()->text(), u"П&одробно"_s);
    // Folding back restores exactly the folded height, not merely a smaller one.
    QCOMPARE(dialog.sizeHint().height(), folded);
    QVERIFY(dialog.isVisible()); // folding is not an answer
}

void AppViewsTest::longTextGrows() {
    // Returns the window still owned so that all four stay shown at once and can be compared by
    // size.
    const auto shown = [](const QString& text) {
        auto dialog = std::make_unique<app::MessageDialog>();
        dialog->setKind(0);
        dialog->setMessage(text);
        dialog->show();
        return dialog;
    };
    const auto shortOne = shown(u"Коротко."_s);
    const auto longOne = shown(longText(12));
    const auto hugeOne = shown(longText(2000));
    // 600 letters with no space give the wrapping nothing to break on.
    const auto unbroken = shown(QString(600, u'Щ'));

    // Width is fixed by the kind, not by the text: longer text only adds height.
    QCOMPARE(longOne->width(), shortOne->width());
    QVERIFY(longOne->height() > shortOne->height() + 100);
    QVERIFY(unbroken->width() == shortOne->width()); // a long word wraps too

    const int screen = QGuiApplication::primaryScreen()->availableGeometry().height();
    // Even 2000 sentences must not push the window past the screen's available height.
    QVERIFY(hugeOne->height() < screen);
    // In each tall window every row button must lie below the message view and inside the window.
    for (const auto* d : {longOne.get(), hugeOne.get(), unbroken.get()}) {
        const QWidget* text = d->messageView();
        const int textBottom = text->mapTo(d, QPoint(0, text->height())).y();
        for (QPushButton* b : d->rowButtons()) {
            QVERIFY(b->mapTo(d, QPoint(0, 0)).y() >= textBottom);
            QVERIFY(b->mapTo(d, QPoint(0, b->height())).y() <= d->height());
        }
    }
}

// ---- wait window -------------------------------------------------------------

void AppViewsTest::waitStack() {
    app::WidgetDialogs dialogs;
    app::WaitWindow& wait = dialogs.waitWindow();
    // Each BeginWait pushes its text on top of the ones before it; the window shows the top text.
    dialogs.BeginWait(u"A"_s);
    QVERIFY(wait.isVisible());
    QVERIFY(wait.animating());
    QVERIFY(wait.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dialogs.BeginWait(u"B"_s);
    QCOMPARE(wait.text(), u"B"_s);
    // SetWaitText replaces the top text without pushing, so one EndWait still returns to A.
    dialogs.SetWaitText(u"   Ведётся сохранение данных..."_s);
    QCOMPARE(wait.text(), u"   Ведётся сохранение данных..."_s);
    dialogs.EndWait();
    QCOMPARE(wait.text(), u"A"_s);
    QVERIFY(wait.isVisible());
    // When the last text is popped the window hides and the animation stops.
    dialogs.EndWait();
    QVERIFY(wait.isHidden());
    QVERIFY(!wait.animating());
}

void AppViewsTest::waitEscape() {
    app::WaitWindow wait;
    wait.beginWait(u"outer"_s);
    wait.beginWait(u"      Ведётся приём данных от сервера..."_s);
    // Esc hides the window and drops the top text, leaving only the outer operation on the stack.
    QTest::keyClick(&wait, Qt::Key_Escape);
    QVERIFY(wait.isHidden());
    QVERIFY(!wait.animating());
    QCOMPARE(wait.stack().pushed(), QStringList{u"outer"_s});

    // The next EndWait after Esc is still expected to bring back the outer operation's text
    // without showing the window.
    wait.endWait(); // the outer operation's text comes back, still hidden
    QCOMPARE(wait.text(), u"outer"_s);
    QVERIFY(wait.isHidden());
    // A new BeginWait shows the window again and restarts the animation.
    wait.beginWait(u"next"_s);
    QVERIFY(wait.isVisible());
    QVERIFY(wait.animating());
}

void AppViewsTest::waitCentredOnMainWindow() {
    QWidget mainWindow;
    mainWindow.setGeometry(40, 60, 600, 400);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    app::WidgetDialogs dialogs;
    // The wait window made with the main window as parent is centred on it, within 8 pixels of
    // frame uncertainty.
    app::WaitWindow& wait = dialogs.createWaitWindow(&mainWindow);
    dialogs.BeginWait(u"Подождите..."_s);
    QVERIFY((wait.frameGeometry().center() - mainWindow.frameGeometry().center()).manhattanLength() <= 8);
    dialogs.EndWait();
}

// ---- splash ------------------------------------------------------------------

void AppViewsTest::splash() {
    app::SplashWindow splash;
    // A new splash starts with this status text and progress 1, and stays on top.
    QCOMPARE(splash.statusText(), u"Загрузка приложения ..."_s);
    QCOMPARE(splash.progress(), 1);
    QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    splash.setProgress(70);
    splash.setStatusText(u"Подключение к серверу БД... "_s);
    QCOMPARE(splash.progress(), 70);
    QCOMPARE(splash.statusText(), u"Подключение к серверу БД... "_s);
}

void AppViewsTest::splashWaitsForConnection_data() {
    QTest::addColumn<WhileConnecting>("user");
    QTest::addColumn<bool>("connected");
    QTest::newRow("server answers") << WhileConnecting::Nothing << true;
    QTest::newRow("answered before the wait") << WhileConnecting::AnsweredAlready << true;
    QTest::newRow("cancel button") << WhileConnecting::CancelButton << false;
    QTest::newRow("Esc") << WhileConnecting::Escape << false;
}

void AppViewsTest::splashWaitsForConnection() {
    QFETCH(WhileConnecting, user);
    QFETCH(bool, connected);
    app::SplashWindow splash;
    splash.setStatusText(u"Подключение к серверу БД... "_s);
    splash.setProgress(70);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QVERIFY(splash.cancelButton()->isHidden()); // nothing to cancel yet

    QSemaphore server; // the attachment ends when the server answers
    // Released before the task starts, so its acquire returns at once and the task can finish
    // before waitFor is called.
    if (user == WhileConnecting::AnsweredAlready) server.release();
    // The task's body blocks on the semaphore; for the other rows the test goes on past this line,
    // so the body does not run on this thread.
    app::ConnectTask task([&server] { server.acquire(); });
    // After the task: it answers before the task's end waits for it.
    const auto answer = qScopeGuard([&] { server.release(); });
    // Waits until the task has ended, so that waitFor finds nothing left to wait for.
    if (user == WhileConnecting::AnsweredAlready) QTRY_VERIFY(task.isFinished());

    bool offered = false;
    // Fires 50 ms into the wait and first notes whether the cancel button is offered while the
    // task runs.
    QTimer::singleShot(50, &splash, [&] {
        offered = splash.cancelButton()->isVisible();
        switch (user) {
        // Releasing the semaphore lets the task finish by itself, so waitFor reports a connection.
        case WhileConnecting::Nothing: server.release(); break;
        case WhileConnecting::AnsweredAlready: break;
        case WhileConnecting::CancelButton:
            QVERIFY(testing::saveScreenshot(splash, u"splash-connecting.png"_s));
            splash.cancelButton()->click();
            break;
        case WhileConnecting::Escape:
            // The button has the focus and leaves Esc to the window.
            QTest::keyClick(splash.cancelButton(), Qt::Key_Escape);
            break;
        }
    });
    bool hung = false;
    // Watchdog: if waitFor has not returned after 10 s it cancels the wait and marks the run as
    // hung, so a broken wait fails rather than blocking.
    QTimer::singleShot(10'000, &splash, [&] {
        hung = true;
        splash.cancelButton()->click();
    });

    // waitFor returns true when the task ends by itself and false when the user cancels.
    QCOMPARE(splash.waitFor(task), connected);
    QVERIFY(!hung);
    // With the task already finished, waitFor returns before the 50 ms timer fires, so the cancel
    // button is never shown.
    QCOMPARE(offered, user != WhileConnecting::AnsweredAlready);
    // The cancel button is hidden again once the wait ends, whatever the outcome.
    QVERIFY(splash.cancelButton()->isHidden());
}

void AppViewsTest::screenshots() {
    app::MessageDialog confirm;
    confirm.setKind(3);
    confirm.setCaption(u"Внимание!"_s);
    confirm.setMessage(u"Вы действительно хотите удалить запись и расформировать ПК?"_s);
    confirm.show();
    QVERIFY(testing::saveScreenshot(confirm, u"message-confirmation.png"_s));

    app::MessageDialog error;
    error.setKind(1);
    error.setCaption(u"Ошибка"_s);
    error.setMessage(u"Ошибка сохранения"_s);
    error.setDetails({u"violation of PRIMARY or UNIQUE KEY constraint \"PK_SPCPU\" on table \"SPCPU\""_s,
                      u"Problematic key value is (\"ID\" = 12)"_s});
    error.show();
    // Unfolded before the shot, so the image shows the detail lines.
    error.detailsButton()->click();
    QVERIFY(testing::saveScreenshot(error, u"message-error-details.png"_s));

    app::MessageDialog step;
    step.setKind(4);
    // Setting a help context adds the help button to the step window's row in the shot.
    step.setHelpContext(1);
    step.setMessage(longText(5));
    step.show();
    QVERIFY(testing::saveScreenshot(step, u"message-step-long.png"_s));

    app::WaitWindow wait;
    wait.beginWait(u"      Ведётся приём данных от сервера..."_s);
    QVERIFY(testing::saveScreenshot(wait, u"wait.png"_s));

    app::SplashWindow splash;
    splash.setStatusText(u"Подключение к серверу БД... "_s);
    splash.setProgress(50);
    splash.show();
    QVERIFY(testing::saveScreenshot(splash, u"splash.png"_s));
}

// QTEST_MAIN creates a QApplication, which these tests need because they build and show widgets.
QTEST_MAIN(AppViewsTest)
#include "tst_app_views.moc"
