#pragma once
// What each kind of message window shows by default, and the buttons a
// button set stands for. Shared by the real window and the test fakes.

#include <QList>
#include <QString>

namespace app {

struct MessageButton {
    int bit = 0;     // ButtonBits value
    QString caption; // with "&" before the accelerator
    int result = 0;  // ModalResult returned when pressed
};

bool isValidMessageKind(int kind);
QString defaultMessageCaption(int kind); // empty for an invalid kind
int defaultMessageButtons(int kind);     // 0 for an invalid kind

// The buttons of a set, left to right. Unknown bits are ignored.
QList<MessageButton> messageButtons(int buttonSet);

QString helpButtonCaption();
QString detailsShowCaption();
QString detailsHideCaption();

} // namespace app
