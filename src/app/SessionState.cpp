/*
 * Small helpers that read and write the Session: recording a login, testing the rights level
 * against the Rights values, refusing changes to guests, and writing the report-header date in
 * Russian.
 */
#include "SessionState.h"

#include "Messages.h"
#include "Services.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace app {

void setCurrentUser(Session& session, const QString& userName, int rights) {
    // left() keeps at most 255 characters; a shorter name is stored unchanged.
    session.CurrentUserName = userName.left(kMaxUserNameLength);
    session.CurrentRights = rights;
}

bool hasLoggedIn(const Session& session) {
    // Any level other than 0, rightsOther included, counts as logged in.
    return session.CurrentRights != rightsNobody;
}

bool isAdministrator(const Session& session) {
    return session.CurrentRights == rightsAdministrator;
}

bool isGuest(const Session& session) {
    return session.CurrentRights == rightsGuest;
}

bool checkChangeRights(const Session& session, Dialogs& dialogs) {
    // Only a guest is refused; every other level passes without a message.
    if (!isGuest(session)) return true;
    showWarning(dialogs, message(Msg::NoAccessRights));
    return false;
}

QString MonthGenitive(int month) {
    static constexpr std::array<char16_t const*, 12> names = {
        u"Января", u"Февраля", u"Марта",    u"Апреля",  u"Мая",    u"Июня",
        u"Июля",   u"Августа", u"Сентября", u"Октября", u"Ноября", u"Декабря",
    };
    // The range check keeps the array index within its 12 entries.
    if (month < 1 || month > 12) return u"Ошибка"_s;
    return QString::fromUtf16(names[size_t(month - 1)]);
}

QString SessionDateText(const QDate& date) {
    // For example, 5 March 2004 gives "5 Марта 2004г.". QString::number writes the day without a
    // leading zero.
    return QString::number(date.day()) % u' ' % MonthGenitive(date.month()) % u' ' % QString::number(date.year()) %
           u"г."_s;
}

} // namespace app
