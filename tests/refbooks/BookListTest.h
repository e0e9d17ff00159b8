/*
 * Declares the Qt Test slots for the book list window's logic, run by tests/refbooks/main.cpp.
 * Most checks come as a pair: a _data slot that builds a table of rows and the slot of the same
 * name, which QTest runs once per row.
 */
#pragma once

#include <QObject>

class BookListTest final : public QObject {
    Q_OBJECT
private slots:
    void opensEveryBook_data();
    void opensEveryBook();
    void initialOrder_data();
    void initialOrder();
    void orderChoices_data();
    void orderChoices();
    /* Has no _data slot, so QTest runs it once. */
    void statusLineAndEmptyBook();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteOfUsedRowIsRefused_data();
    void deleteOfUsedRowIsRefused();
    void guestOnlyBrowsesAndChooses_data();
    void guestOnlyBrowsesAndChooses();
    void searchAsUserTypes_data();
    void searchAsUserTypes();
    void choosingReturnsKey_data();
    void choosingReturnsKey();
    void addsRowWithKeyFromProcedure_data();
    void addsRowWithKeyFromProcedure();
    void requiredFieldsInOrder_data();
    void requiredFieldsInOrder();
    void importGivesBackTheExportedRows_data();
    void importGivesBackTheExportedRows();
    void importRefusesBadRows_data();
    void importRefusesBadRows();
};
