#pragma once
// Helpers around the session state of the run (Session in Services.h).

#include <QDate>
#include <QString>

namespace app {

class Dialogs;
struct Session;

// rightsOther stands for every level but 0-3, among them a user's NULL: such
// a user works like a user and administers nothing. A user whose level is 0
// works the same way, but counts as nobody: cancelling a later login window
// ends the program.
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
