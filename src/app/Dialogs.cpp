#include "Services.h"

namespace app {

int Dialogs::ShowMessageBox(int style, const QString& caption, const QString& message) {
    int kind = -1; // an unknown style is refused by ShowMessageDialog (result 0)
    switch (style) {
    case 1: kind = mkWarning; break;
    case 2: kind = mkInformation; break;
    case 3: kind = mkConfirmation; break;
    case 4: kind = mkError; break;
    default: break;
    }
    const int result = ShowMessageDialog(kind, caption, message);
    return result == mrYes ? mrOk : result;
}

} // namespace app
