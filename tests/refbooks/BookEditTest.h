/*
 * Declares the Qt Test slots for the book editor tests. Qt Test runs each slot that has a matching
 * _data slot once for every data row that slot adds, and runs every other slot once.
 */
#pragma once

#include <QObject>

class BookEditTest final : public QObject {
    Q_OBJECT
private slots:
    void changeOfVanishedRow_data();
    void changeOfVanishedRow();
    void changesRow_data();
    void changesRow();
    void duplicateShortName_data();
    void duplicateShortName();
    void duplicateValue_data();
    void duplicateValue();
    void createEntersSeveralRows();
    void exitAsksToSave_data();
    void exitAsksToSave();
    void cancelAndEscape();
    void descriptionLength_data();
    void descriptionLength();
    void departmentOfSection();
    void departmentAddedMeanwhile();
    void departmentDeletedMeanwhile();
    void conflictWithAnotherWorkstation();
    void rowDeletedWhileEdited();
    void failureTexts_data();
    void failureTexts();
};
