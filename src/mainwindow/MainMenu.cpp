/*
 * Describes the menu bar, the tool bar and its three drop-downs as plain rows that the view turns
 * into actions. Component rows carry Command::ComponentList and book rows carry
 * Command::ReferenceBook, each with its kind in code. Small builders fill in the remaining fields
 * of each row. The book rows are shared between the Справочники menu and the books drop-down,
 * which differ only in a few captions and hints.
 */
#include "MainMenu.h"

using namespace Qt::Literals::StringLiterals;

namespace mainwindow {

namespace {

using Type = MenuItem::Type;

// The fields follow MenuItem's order: type, caption, command, code, hint, items.
MenuItem item(const QString& caption, Command command, const QString& hint = {}) {
    return {Type::Command, caption, command, 0, hint, {}};
}

MenuItem component(const QString& caption, int kind) {
    return {Type::Command, caption, Command::ComponentList, kind, {}, {}};
}

MenuItem book(const QString& caption, int kind, const QString& hint = {}) {
    return {Type::Command, caption, Command::ReferenceBook, kind, hint, {}};
}

// A disabled caption that groups the rows below it; it runs no command.
MenuItem heading(const QString& caption) {
    return {Type::Heading, caption, Command::None, 0, {}, {}};
}

// The sixteen technical books, shared by the main menu and the drop-down;
// only the drop-down's "Размещение " carries a trailing blank.
QList<MenuItem> technicalBooks(const QString& placement) {
    // Covers reference kinds 3 and 5 to 19; kinds 1, 2 and 4 come before it, 22 comes after it in
    // purchaseBooks, and 20 and 21 appear only in the network drop-down.
    return {
        book(u"Состояние"_s, 3),
        book(u"Тип компьютера"_s, 6),
        book(u"Соккет (Процессор)"_s, 5),
        book(u"Чип (материнская плата)"_s, 7),
        book(u"Питание"_s, 8),
        book(u"Интерфейс (HDD)"_s, 9),
        book(u"Тип памяти (ОЗУ)"_s, 10),
        book(u"Частота (ОЗУ)"_s, 11),
        book(u"Слот подключения"_s, 12),
        book(u"Скорость передачи (Net)"_s, 13),
        book(u"Подключение (Net)"_s, 14),
        book(u"Тип CD привода"_s, 15),
        book(placement, 16),
        book(u"Порт"_s, 17),
        book(u"Тип принтера"_s, 18),
        book(u"Тип сканера"_s, 19),
    };
}

// The books of purchase and warranty, after the books of the first schema.
QList<MenuItem> purchaseBooks() {
    return {MenuItem::separator(), book(u"Поставщики"_s, 22, u"Справочник поставщиков"_s)};
}

} // namespace

QList<Menu> mainMenu() {
    // The only submenu among these rows; the view enables it just for administrators, and run()
    // checks the same rights again.
    MenuItem administrator{Type::Submenu,
                           u"Администратор"_s,
                           Command::None,
                           0,
                           u"Доступно для администратора"_s,
                           {
                               item(u"Архив регистрации"_s, Command::ConnectionArchive),
                               item(u"Пользователи и права"_s, Command::UsersAndRights),
                               MenuItem::separator(),
                               item(u"Очистить архив МПС"_s, Command::CleanUpArchive),
                           }};
    // Kinds 1, 2 and 4 head the books and are set off from the technical ones by a separator.
    QList<MenuItem> books = {
        book(u"Цех"_s, 1),
        book(u"Участок"_s, 2),
        book(u"Здание"_s, 4),
        MenuItem::separator(),
    };
    books += technicalBooks(u"Размещение"_s);
    books += purchaseBooks();

    // Six menus in menu-bar order. "&Выход" has no items, so the view adds it as a bare menu-bar
    // action that runs Command::Exit.
    return {
        {u"Сервис"_s,
         {
             item(u"Регистрация"_s, Command::Registration),
             item(u"Сменить пароль"_s, Command::ChangePassword),
             administrator,
         },
         Command::None},
        {u"&Работа с оперативной информацией"_s,
         {
             item(u"ПК"_s, Command::PcList),
             MenuItem::separator(),
             component(u"Процессор"_s, 1),
             component(u"Материнская плата"_s, 2),
             component(u"Кросс плата"_s, 15),
             component(u"Жесткий диск"_s, 7),
             component(u"Дисковвод"_s, 3),
             component(u"Видео карта"_s, 4),
             component(u"Оперативная память"_s, 5),
             component(u"Звуковая карта"_s, 9),
             component(u"Сетевая карта"_s, 8),
             component(u"CD привод"_s, 10),
             component(u"Флэш диск"_s, 16),
             component(u"Медиа конвертор"_s, 17),
             component(u"Мульти карта"_s, 18),
             component(u"SCSI"_s, 19),
             component(u"Корпус"_s, 14),
             component(u"Плата Com портов"_s, 26),
             MenuItem::separator(),
             component(u"Монитор"_s, 6),
             component(u"Клавиатура"_s, 12),
             component(u"Мышь"_s, 11),
             component(u"Zip"_s, 20),
             component(u"UPS"_s, 21),
             component(u"Звуковые колонки"_s, 22),
             component(u"Магнито оптика"_s, 23),
             MenuItem::separator(),
             component(u"Принтер"_s, 24),
             component(u"Сканер"_s, 25),
             MenuItem::separator(),
             item(u"Обновить обзор"_s, Command::RefreshOverview, u"Перечитать обзор из базы данных"_s),
             item(u"Инвентаризация"_s, Command::Stocktake,
                  u"Сверить с учётом то, что стоит на месте: отсканировать инвентарные номера"_s),
         },
         Command::None},
        {u"&Печать документов "_s, {item(u"Настройка отчёта"_s, Command::ReportSettings)}, Command::None},
        {u"&Справочники"_s, books, Command::None},
        {u"&Помощь"_s,
         {
             item(u"Инструкция"_s, Command::Help),
             item(u"О программе..."_s, Command::About),
         },
         Command::None},
        {u"&Выход"_s, {}, Command::Exit},
    };
}

// Three of these buttons carry drop-down commands, and the view attaches the matching menu to them
// instead of running a command.
QList<ToolButton> toolBar() {
    return {
        {u"Компьютеры"_s, u"Компьютеры "_s, Command::PcList},
        {u"Комплектующие"_s, u"Комплектующие ПК"_s, Command::ComponentsMenu},
        {u"Сетевое обор."_s, u"Сетевое оборудование"_s, Command::NetworkMenu},
        {u"Архив"_s, u"Архив изменений в принадлежности и конфигурации компьютера"_s, Command::PcArchive},
        {u"Справочники"_s, u"Справочники"_s, Command::BooksMenu},
        {u"Инвентаризация"_s, u"Инвентаризация: сверить с учётом то, что стоит на месте"_s, Command::Stocktake},
    };
}

// The headings separate devices plugged into the PC from parts inside it. Kind 13 (Модем) is
// reachable only from here, not from the main menu.
QList<MenuItem> componentsDropDown() {
    return {
        heading(u"--Подключается к ПК--"_s),
        component(u"Монитор"_s, 6),
        component(u"Клавиатура"_s, 12),
        component(u"Мышь"_s, 11),
        component(u"Zip"_s, 20),
        component(u"UPS"_s, 21),
        component(u"Звуковые колонки"_s, 22),
        component(u"Магнито оптика"_s, 23),
        component(u"Принтер"_s, 24),
        component(u"Сканер"_s, 25),
        heading(u"----Комплектующие----"_s),
        component(u"Процессор"_s, 1),
        component(u"Материнская пл."_s, 2),
        component(u"Кросс плата"_s, 15),
        component(u"Дисковвод"_s, 3),
        component(u"Жесткий диск"_s, 7),
        component(u"Оперативная память"_s, 5),
        component(u"Видео карта"_s, 4),
        component(u"Сетевая карта"_s, 8),
        component(u"Звуковая карта"_s, 9),
        component(u"CD привод"_s, 10),
        component(u"Модем"_s, 13),
        component(u"Флэш диск"_s, 16),
        component(u"Медиа конвертор"_s, 17),
        component(u"Мульти карта"_s, 18),
        component(u"SCSI"_s, 19),
        component(u"Корпус"_s, 14),
        component(u"Плата Com портов"_s, 26),
    };
}

// Mixes both kinds of row: reference books 20 and 21 for the housings, and component lists 27 and
// 28 for the devices in them.
QList<MenuItem> networkDropDown() {
    return {
        book(u"Корпус концентратора"_s, 20),
        component(u"Концентратор"_s, 27),
        book(u"Корпус медиаконвертора"_s, 21),
        component(u"Медиаконвертор (внешний)"_s, 28),
    };
}

// Holds the same books as the Справочники menu, but with longer captions for kinds 1 and 2, a hint
// on kind 4, and "Размещение " with a trailing blank.
QList<MenuItem> booksDropDown() {
    QList<MenuItem> items = {
        book(u"Цех (отдел)"_s, 1),
        book(u"Участок (группа)"_s, 2),
        book(u"Здание"_s, 4, u"Справочник зданий и корпусов"_s),
        MenuItem::separator(),
    };
    items += technicalBooks(u"Размещение "_s);
    items += purchaseBooks();
    return items;
}

// The trailing blanks keep a gap between this caption and the login label beside it.
QString currentInfoCaption() {
    return u"Текущая информация:   "_s;
}

} // namespace mainwindow
