/*
 * Lists what each reference book, by code 1 to 22, must do: the required-field warnings in the
 * order the save checks them, SQL that puts row %1 of the book in use by another table, and
 * whether the description keeps text longer than 55 characters. bookCase looks an entry up at code
 * - 1, so the list must stay in code order with no code missing. Books 20 and 21 have empty lists.
 * latinDeleteError builds the delete failure text that several books show.
 */
#pragma once
// What the tests expect of each book, written down from the books' own texts
// rather than taken from the table the program uses.

#include "app/ScriptedDialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace refbooks_test {

// Cases that leave descriptionKeepsLongText out of their initializer get false, so only books 3, 5
// and 22 set it.
struct BookCase {
    // Must equal the entry's position in bookCases() plus one, since bookCase indexes by it.
    int code = 0;
    QList<app::testing::Message> required; // in the order the save checks them
    // Statements that make row %1 of the book used by another table.
    QStringList useSql;
    bool descriptionKeepsLongText = false; // books 3 and 5 are not cut at 55
};

// Assembled from parts so that the letter between "уд" and "ления" is a Latin "a"; an all-Cyrillic
// string would not compare equal to what the program shows.
inline QString latinDeleteError() {
    return QString("Ошибка уд") + QChar(u'a') + "ления";
}

// A function-local static: the list is built on the first call, and every later call returns the
// same reference.
inline const QList<BookCase>& bookCases() {
    using M = app::testing::Message;
    const QString a = "Внимание!";
    // The same SPPCID insert, with key 901, is listed before the SPPC insert in books 2 and 4.
    const QString pc = "insert into SPPCID (ID, IDPC) values (901, 'ПК-901')";
    // Builds an insert into a component table; for example component("SPCPU", "IDSTATUS") gives
    // "insert into SPCPU (ID, IDBG, MODEL, IDSTATUS) values (901, 'Т-901', 'Модель', %1)".
    auto component = [](const QString& table, const QString& column) -> QString {
        return "insert into " + table + " (ID, IDBG, MODEL, " + column + ") values (901, 'Т-901', 'Модель', %1)";
    };
    static const QList<BookCase> cases{
        {1,
         {M(0, a, "Введите краткое наименование цеха."), M(0, a, "Введите полное наименование цеха.")},
         {"insert into SPOTDEL (ID, COD_CEH, NAME) values (901, %1, 'ОТК')"}},
        {2,
         {M(0, a, "Введите краткое наименование отдела."), M(0, a, "Введите полное наименование отдела."),
          M(0, a, "Введите принадлежность отдела к цеху.")},
         {pc, "insert into SPPC (ID, IDUCH) values (901, %1)"}},
        {3,
         {M(2, a, "Введите состояние."), M(2, a, "Введите полное описание состояния.")},
         {component("SPCPU", "IDSTATUS")},
         true},
        {4,
         {M(2, a, "Введите краткое наименование корпуса."), M(2, a, "Введите полное наименование корпуса.")},
         {pc, "insert into SPPC (ID, IDBUILDING) values (901, %1)"}},
        {5,
         {M(2, a, "Введите наименование соккета."), M(2, a, "Введите полное описание соккета .")},
         {component("SPCPU", "IDSOCKET")},
         true},
        {6,
         {M(0, a, "Введите наименование компьютера."), M(0, a, "Введите описание компьютера.")},
         {"insert into SPPCID (ID, IDPC, IDPCTYPE) values (901, 'ПК-901', %1)"}},
        {7, {M(0, a, "Введите наименование чипа.")}, {component("SPMB", "IDCHIP")}},
        {8, {M(0, a, "Введите наименование питания.")}, {component("SPMB", "IDPOWER")}},
        {9, {M(0, a, "Введите наименование интерфейса.")}, {component("SPHDISK", "IDINTERFHDD")}},
        {10, {M(0, a, "Введите наименование типа памяти.")}, {component("SPMEMORY", "IDTYPEMEM")}},
        {11, {M(0, a, "Введите характеристику частоты памяти.")}, {component("SPMEMORY", "IDFRCMEM")}},
        {12, {M(0, a, "Введите наименование слота.")}, {component("SPVIDEO", "IDSLOT")}},
        {13, {M(0, a, "Введите скорость передачи данных.")}, {component("SPNET", "IDSPEED")}},
        {14, {M(0, a, "Введите наименование разъёма.")}, {component("SPNET", "IDCONNECT")}},
        {15, {M(0, a, "Введите наименование типа")}, {component("SPCD", "IDTYPES")}},
        {16, {M(0, a, "Введите наименование размещения.")}, {component("SPMODEM", "IDTYPEMODEM")}},
        {17, {M(0, a, "Введите наименование порта.")}, {component("SPMOUSE", "IDPORTS")}},
        {18, {M(0, a, "Введите наименование типа.")}, {component("SPPRINTER", "IDTYPEPR")}},
        {19, {M(0, a, "Введите наименование типа сканера.")}, {component("SPSCANER", "IDTYPESC")}},
        // The housings have the network lists' windows, not a book's.
        {20, {}, {}},
        {21, {}, {}},
        {22,
         {M(0, a, "Введите наименование поставщика.")},
         {"insert into PC_PURCHASE (KIND, ID, SUPPLIER) values (1, 901, %1)"},
         true},
    };
    return cases;
}

// No range check: code must be between 1 and the list's size.
inline const BookCase& bookCase(int code) {
    return bookCases()[code - 1];
}

} // namespace refbooks_test
