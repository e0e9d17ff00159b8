#pragma once
// "Очистить архив МПС": thins out the PC archive, keeping what the PC windows
// still read.

#include <QString>

namespace app {
class Dialogs;
}
namespace db {
class Transaction;
}

namespace mainwindow {

QString cleanUpQuestion();
// The two statements, in the order they run.
QString cleanUpRowsStatement();
QString cleanUpHeadersStatement();

// Asks first; anything but "Да" leaves the archive alone. Both deletions and
// the commit are one unit: a failure rolls the transaction back at once and
// shows the server's message. True when the archive was cleaned up.
bool cleanUpPcArchive(app::Dialogs& dialogs, db::Transaction& alternate);

} // namespace mainwindow
