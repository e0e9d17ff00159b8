/*
 * Holds the fixed Russian texts of Report's main window, progress window and messages, each as an
 * inline function returning a QString. Labels and buttons are used as they stand. Some messages
 * end in a blank or a colon so that further text can follow them, and the filters use the
 * description|pattern form that nameFilters reads.
 */
#pragma once
// The fixed texts of Report's windows and messages.

#include <QString>

namespace reportapp::texts {

inline QString caption() {
    return QStringLiteral("Varnex");
}
inline QString aboutTitle() {
    return QStringLiteral("Varnex (07.02.2003)");
}
inline QString aboutLine() {
    return QStringLiteral("Генератор отчетов: файл данных + шаблон = готовый отчет");
}
inline QString description() {
    return QStringLiteral("Varnex на основе файла данных (dat.txt) и файла шаблона (pic.rtf) создаёт отчет в "
                          "формате RTF (rep.rtf), после чего вызывает Word, которым его можно править и печатать "
                          "(pg.exe - путь к Word, /m - только создать отчет, /p - только печатать).");
}
// Shows the argument order: data file, template, report, Word path, then the /m and /p switches.
inline QString syntax() {
    return QStringLiteral("Формат вызова:  Varnex.exe  [ dat.txt  [ pic.rtf  [ rep.rtf [ pg.exe  "
                          "[/m]  [/p]  ] ] ] ]");
}

inline QString dataLabel() {
    return QStringLiteral("Файл данных :");
}
inline QString templateLabel() {
    return QStringLiteral("Файл шаблона :");
}
inline QString reportLabel() {
    return QStringLiteral("Файл отчета :");
}
inline QString wordLabel() {
    return QStringLiteral("Путь к Word :");
}
inline QString onlyCreate() {
    return QStringLiteral("Только создать отчет ");
}
inline QString onlyPrint() {
    return QStringLiteral("Только печатать");
}

// In Qt, "&" before a letter makes that letter the control's keyboard mnemonic; the same holds for
// every "&" text here.
inline QString newReport() {
    return QStringLiteral("&Новый отчет");
}
inline QString newReportHint() {
    return QStringLiteral("Создание нового отчета");
}
inline QString editTemplate() {
    return QStringLiteral("&Шаблон");
}
inline QString editTemplateHint() {
    return QStringLiteral("Редактирование шаблона");
}
inline QString editData() {
    return QStringLiteral("&Данные");
}
inline QString editDataHint() {
    return QStringLiteral("Редактирование файла данных");
}
inline QString oldReport() {
    return QStringLiteral("&Готовый отчет");
}
inline QString oldReportHint() {
    return QStringLiteral("Вызов готового отчета");
}
inline QString exit() {
    return QStringLiteral("&Выход");
}
inline QString chooseHint() {
    return QStringLiteral("Выбор файла в диалоге");
}

inline QString chooseTitle() {
    return QStringLiteral("Выбор файла");
}
// "?" matches any one character, so test1dat.txt matches. The description already ends with its
// pattern in parentheses, so nameFilters keeps it unchanged.
inline QString dataFilter() {
    return QStringLiteral("Файлы данных (test?dat.txt)|test?dat.txt|Все файлы|*.*");
}
inline QString templateFilter() {
    return QStringLiteral("Файлы шаблонов (test?pic*.*)|test?pic*.*|Все файлы|*.*");
}
// Lists reports: a template chosen here would be overwritten by the next run.
inline QString reportFilter() {
    return QStringLiteral("Файлы отчетов (test?rep.*)|test?rep.*|Все файлы|*.*");
}
inline QString programFilter() {
    return QStringLiteral("Программы (*.exe)|*.exe|Все файлы|*.*");
}

inline QString termCaption() {
    return QStringLiteral("Varnex: создание отчета");
}
// Term::lineText appends the line number directly, which is why this text ends in a blank.
inline QString termLine() {
    return QStringLiteral("Обрабатывается строка данных № ");
}
inline QString termData() {
    return QStringLiteral("Данные :");
}
inline QString termTemplate() {
    return QStringLiteral("Шаблон :");
}
inline QString termReport() {
    return QStringLiteral("Отчет :");
}
inline QString termCancel() {
    return QStringLiteral("&Отмена");
}

// The first letter of "Cтрока" is a Latin C, as it always was.
inline QString dataLineSuffix() {
    // The two leading newlines set this line apart from the message it follows.
    return QStringLiteral("\n\nCтрока файла данных: ");
}
inline QString notOpened() {
    // Ends with a blank after "файл", so a name can follow directly.
    return QStringLiteral("Ошибка.\n\nНе открыт файл ");
}
// The report is complete, but no program took it.
inline QString notShown() {
    // Ends with a blank, like notPrinted, so a name can follow.
    return QStringLiteral("Отчет готов, но открыть его нечем: не найдена программа для просмотра документов.\n\n"
                          "Отчет сохранен в файле ");
}
inline QString notPrinted() {
    return QStringLiteral("Отчет готов, но напечатать его нечем: не найдена программа печати.\n\n"
                          "Отчет сохранен в файле ");
}
inline QString notFound() {
    return QStringLiteral("Не найден файл ");
}
// The leading newline puts this hint on a line of its own after the text before it.
inline QString createHint() {
    return QStringLiteral("\nМожете его создать в диалоге выбора файла [...],\n"
                          "выбрав из контекстного меню пункт \"New\".");
}
inline QString sameFile() {
    return QStringLiteral("Файл отчета совпадает с файлом данных или шаблона.\n"
                          "Отчет не создан, чтобы не испортить исходный файл.");
}

} // namespace reportapp::texts
