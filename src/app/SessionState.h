#pragma once
// Helpers around the session state of the run (Session in Services.h).

#include <QDate>
#include <QString>

namespace app {

class Dialogs;
struct Session;

// rightsOther stands for every level but 1-3, among them a user's NULL or 0:
// such a user works like a user and administers nothing.
enum Rights {
    rightsNobody = 0,
    rightsAdministrator = 1,
    rightsUser = 2,
    rightsGuest = 3,
    rightsOther = 4,
};

// The archive column holds at most this many characters of the user name.
constexpr int kMaxUserNameLength = 255;

// Records a successful login; a longer name is cut so that it fits the archive.
// Rights 0 become rightsOther: after a login somebody is logged in.
void setCurrentUser(Session& session, const QString& userName, int rights);
// False until the first login of the run has succeeded.
bool hasLoggedIn(const Session& session);

bool isAdministrator(const Session& session);
bool isGuest(const Session& session);

// The guard of every changing command of a list window: a guest gets the
// warning "Нет прав доступа" and false.
bool checkChangeRights(const Session& session, Dialogs& dialogs);

// Month name in the genitive, capitalised as in report headers; "Ошибка"
// outside 1..12.
QString MonthGenitive(int month);

// "5 Марта 2004г.": day without leading zero, month, year and "г.".
QString SessionDateText(const QDate& date);

} // namespace app
