#pragma once
// Acting on the modal window a command is about to open: the action runs
// once the window is shown, and a window the action leaves open is closed
// after ten seconds, so a failing test does not hang.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace testing {

// What the action waits for: the window shown, or also given the focus
// (for actions that type into it).
enum class ModalWait { Exposed, Active };

inline void whenModal(std::function<void(QWidget*)> action, ModalWait wait = ModalWait::Exposed) {
    QTimer::singleShot(0, [action, wait] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        QTimer::singleShot(10000, modal, [modal] {
            if (auto* dialog = qobject_cast<QDialog*>(modal.data()); dialog && dialog->isVisible()) {
                qWarning("modal window left open");
                dialog->done(0);
            }
        });
        if (wait == ModalWait::Active)
            QVERIFY(QTest::qWaitForWindowActive(modal));
        else
            QVERIFY(QTest::qWaitForWindowExposed(modal));
        action(modal);
    });
}

} // namespace testing
