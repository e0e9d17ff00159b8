#pragma once
// Building blocks of the table of kinds (kinds*.cpp only).

#include "Kinds.h"

namespace catalogue::table {

// Reference tables offered in drop-downs.
Lookup state();
Lookup socket();
Lookup chip();
Lookup power();
Lookup hddInterface();
Lookup memoryType();
Lookup memoryFrequency();
Lookup slot();
Lookup netSpeed();
Lookup netConnector();
Lookup cdType();
Lookup placement(); // SPTYPEMODEM: modem placement, media converter type
Lookup port();
Lookup printerType();
Lookup scannerType();
Lookup switchBox();
Lookup convertorBox();

// Fields.
Field number(const QString& label);
Field model();
Field stateField();
Field text(const QString& column, const QString& label, ValueType value = ValueType::Text);
Field suggestions(const QString& column, const QString& label, ValueType value, const QStringList& values);
Field lookup(const QString& column, const QString& label, const Lookup& table);

// Checks of number and model, which every kind makes first.
RequiredCheck numberCheck();
RequiredCheck modelCheck(const QString& message);
QString modelMessageWithBlank(); // "Введите наименование модели ."
QString modelMessage();          // "Введите наименование модели."

// List columns and sort orders around the kind's own ones.
QList<app::GridColumn> columns(const QList<app::GridColumn>& middle, const QString& pcTitle = {});
QList<SortOrder> sortOrders(const QList<SortOrder>& middle, const QString& stateItem = {});
SortOrder sortBy(const QString& item, const QString& column);

// Parts of the archive description.
InfoPart lit(const QString& text);
InfoPart col(const QString& column);
InfoPart integer(const QString& column);
InfoPart decimal2(const QString& column);
InfoPart general(const QString& column);

// Behaviour shared by groups of kinds.
ListBehaviour standardList();
EditBehaviour standardEdit();                         // processor and the kinds from the flash disk on
EditBehaviour olderEdit(const QString& exitQuestion); // kinds 2 to 15
QString saveRecordQuestion();                         // "Сохранить запись?"
app::Message style(int kind, const QString& caption);
app::Message message(int kind, const QString& caption, const QString& text);
SaveErrors processorErrors(const QString& duplicate, const QString& foreignKey);
app::Message deleteFailed(const QString& caption = {}, const QString& text = {});
// Kinds 2 to 15: "Ошибка сохранения" for every other failure, under otherCaption.
SaveErrors olderErrors(const app::Message& duplicate, const app::Message& foreignKey, const QString& otherCaption);
// Motherboard and cross board: as olderErrors, but a failure without an error
// object shows under the warning caption.
SaveErrors boardErrors();

QString attention();  // "Внимание!"
QString attention0(); // "Внимание" without the mark
QString error();      // "Ошибка"
QString errorMark();  // "Ошибка!"

// Kinds by group, in code order.
void addKinds2to14(std::vector<ComponentKind>& kinds);
void addKinds15to28(std::vector<ComponentKind>& kinds);

// Completes a kind: the list query from its fields when it has none.
void finish(ComponentKind& kind);

} // namespace catalogue::table
