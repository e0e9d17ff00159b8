#pragma once

#include <string>
#include <string_view>

namespace report {

// UTF-8 text (as written in this source) to Windows-1251 bytes: ASCII, the
// Russian alphabet and "№"; anything else becomes "?".
std::string toCp1251(std::string_view utf8);

// The run's fixed messages, in UTF-8; they leave the engine in Windows-1251.
namespace messages {
inline constexpr std::string_view templateNotOpened = "Не открыт файл шаблона";
inline constexpr std::string_view dataNotOpened = "Не открыт файл данных";
inline constexpr std::string_view reportNotOpened = "Не открыт файл отчета.\nВОЗМОЖНО НЕ ЗАКРЫТ СТАРЫЙ ОТЧЕТ.";
inline constexpr std::string_view badStructure = "Ошибка в структуре файла шаблона и/или данных";
inline constexpr std::string_view cancelled = "Создание отчета прервано";
inline constexpr std::string_view writeFailed = "Ошибка записи в файл отчета";
// Followed by the picture file's name as the data file gives it.
inline constexpr std::string_view pictureMissing = "Не найден файл рисунка: ";
inline constexpr std::string_view pictureUnreadable = "Не удалось прочитать файл рисунка: ";
inline constexpr std::string_view pictureDamaged = "Файл рисунка не является рисунком PNG или повреждён: ";
} // namespace messages

// Raises the run's failure with one of the messages above.
[[noreturn]] void fail(std::string_view message);
// The same followed by bytes already in Windows-1251 (a file name from the data).
[[noreturn]] void fail(std::string_view message, std::string_view cp1251);

} // namespace report
