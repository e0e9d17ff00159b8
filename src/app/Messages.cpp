/*
 * Shared texts indexed by Msg, and shortcuts that show them through Dialogs with a fixed kind and
 * caption. Every shortcut passes help context 0 and button set 0, so the window has no help button
 * and keeps its kind's default buttons.
 */
#include "Messages.h"

#include "Services.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace app {

namespace {

// Order follows enum Msg; blanks inside the texts are deliberate.
constexpr std::array<char16_t const*, 18> kTexts = {
    u"Внимание!",
    u"Ошибка",
    u"Нет прав доступа",
    u"Вы действительно хотите удалить запись?",
    u"Вы действительно хотите удалить запись и расформировать ПК?",
    u"Сохранить изменения?",
    u"Невозможно изменить данную запись",
    u"Ошибка сохранения",
    u"Ошибка удаления",
    u"Комплектующее включено в ПК  ",
    u"Совпадение номеров",
    u"Устройство определенно",
    u"violation of PRIMARY",
    u"violation of FOREIGN KEY",
    u"Не найден редактор Microsoft Word 97\\2k",
    u"Не найден шаблот отчёта ",
    u"Эти символы нельзя сохранить в базе данных: %1. Текст не изменён.",
    u"В этом поле нельзя хранить перевод строки, табуляцию и другие управляющие символы. Текст не изменён.",
};
// Ties the array's length to the last enum value, so an enum value added without a text fails to
// compile; the order is not checked.
static_assert(kTexts.size() == size_t(Msg::ControlCharacters) + 1);

} // namespace

// A value outside the enum, such as one cast from a stray int, gives an empty text instead of
// reading past the array.
QString message(Msg id) {
    const auto i = size_t(id);
    return i < kTexts.size() ? QString::fromUtf16(kTexts[i]) : QString();
}

// Returns the pressed button's result code, or whatever Dialogs answers when the window could not
// be shown.
int show(Dialogs& dialogs, const Message& m, const QStringList& details) {
    return dialogs.ShowMessageDialog(m.kind, m.caption, m.text, 0, 0, details);
}

void showWarning(Dialogs& dialogs, const QString& text) {
    dialogs.ShowMessageDialog(mkWarning, message(Msg::Attention), text);
}

void showError(Dialogs& dialogs, const QString& text) {
    dialogs.ShowMessageDialog(mkError, message(Msg::Error), text);
}

// Kind 3's default buttons are "Да" and "Нет"; every other result, mrNone from a failed window
// included, counts as no.
bool confirm(Dialogs& dialogs, const QString& text) {
    return dialogs.ShowMessageDialog(mkConfirmation, message(Msg::Attention), text) == mrYes;
}

} // namespace app
