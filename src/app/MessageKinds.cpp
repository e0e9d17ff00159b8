/*
 * Tables behind the message window: for each kind number a default caption and button set, and
 * every known button in left-to-right order with its accelerator caption and result code. Lookups
 * check the kind's range, and bits a table does not know give no button.
 */
#include "MessageKinds.h"

#include "Services.h"

using namespace Qt::Literals::StringLiterals;

namespace app {

namespace {

struct KindRow {
    QString caption;
    int buttons;
};

// The row index is the kind number, so the order must stay in step with the kind constants used by
// kindIcon and by Messages.
const QList<KindRow>& kinds() {
    static const QList<KindRow> rows = {
        {u"Предупреждение"_s, mbOk},
        {u"Сообщение об ошибке"_s, mbCancel},
        {u"Информация к сведению"_s, mbOk},
        {u"Подтвердите операцию"_s, mbYes | mbNo},
        {u"Пошаговая настройка"_s, mbCancel | mbBack | mbNext},
    };
    return rows;
}

// Left-to-right order of the row of buttons.
const QList<MessageButton>& allButtons() {
    static const QList<MessageButton> rows = {
        {mbBack, u"На&зад"_s, mrBack},
        {mbYes, u"&Да"_s, mrYes},
        {mbNo, u"&Нет"_s, mrNo},
        {mbOk, u"Продол&жить"_s, mrOk},
        {mbCancel, u"От&менить"_s, mrCancel},
        {mbAbort, u"Пр&ервать"_s, mrAbort},
        {mbRetry, u"Пов&торить"_s, mrRetry},
        {mbIgnore, u"Пропуст&ить"_s, mrIgnore},
        {mbAll, u"&Все"_s, mrAll},
        {mbNext, u"Да&лее"_s, mrNext},
    };
    return rows;
}

} // namespace

// With five rows the valid kinds are 0 to 4.
bool isValidMessageKind(int kind) {
    return kind >= 0 && kind < kinds().size();
}

QString defaultMessageCaption(int kind) {
    return isValidMessageKind(kind) ? kinds()[kind].caption : QString();
}

int defaultMessageButtons(int kind) {
    return isValidMessageKind(kind) ? kinds()[kind].buttons : 0;
}

// Walks the table, not the bits: mbCancel | mbBack | mbNext gives "Назад", "Отменить", "Далее" in
// that order.
QList<MessageButton> messageButtons(int buttonSet) {
    QList<MessageButton> shown;
    for (const MessageButton& b : allButtons())
        if (buttonSet & b.bit) shown.append(b);
    return shown;
}

QString helpButtonCaption() {
    return u"Помо&щь"_s;
}
QString detailsShowCaption() {
    return u"П&одробно"_s;
}
QString detailsHideCaption() {
    return u"Сжат&о"_s;
}

} // namespace app
