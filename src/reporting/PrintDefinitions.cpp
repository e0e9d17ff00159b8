/*
 * Builds, once, the table of printable lists keyed by their window's name, each with its template,
 * header texts and columns, and turns single values into the text the data file carries. The small
 * column makers fix a column's format, component and networkDevice assemble the two families of
 * lists around a shared frame of columns, and build gathers every definition. printDefinitions
 * keeps the result in a function-local static, so the pointers printDefinition hands out stay
 * valid for the program's life. printText stands apart from the table: it formats a QVariant by
 * the column's format, falling back on the value's own type.
 */
#include "PrintDefinitions.h"

#include "app/Numbers.h"

#include <QDateTime>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace reporting {

namespace {

// Text is PrintColumn's default format, so this maker passes only the tag and the column.
PrintColumn text(const QString& tag, const QString& column) {
    return {tag, column};
}
PrintColumn integer(const QString& tag, const QString& column) {
    return {tag, column, PrintFormat::Integer};
}
PrintColumn decimal(const QString& tag, const QString& column) {
    return {tag, column, PrintFormat::Decimal};
}

// The headings shared by families of lists: every component list takes components, the two network
// devices take switches or convertors through networkDevice, and users and connections head the
// two lists written out in build.
const ListHeading components{u"Отчёт по комплектующим: "_s, u"Выборка комплектующих за "_s,
                             u"Перечень комплектующих"_s};
const ListHeading switches{u"Отчёт по концентраторам: "_s, u"Выборка концентраторов за "_s,
                           u"Перечень концентраторов"_s};
const ListHeading convertors{u"Отчёт по медиаконверторам: "_s, u"Выборка медиаконверторов за "_s,
                             u"Перечень медиаконверторов"_s};
const ListHeading users{u"Отчёт по пользователям: "_s, u"Перечень пользователей сервера на "_s,
                        u"Пользователи сервера"_s};
const ListHeading connections{u"Отчёт по подключениям к серверу: "_s, u"Выборка подключений к серверу за "_s,
                              u"Перечень подключений к серверу"_s};

// Every component list prints its number and model first and its state and
// PC last; between them come the kind's own columns.
PrintDefinition component(const QString& window, const QString& templateName, const QList<PrintColumn>& own) {
    // The frame every component list shares. For example, the CPU list prints idbg, model, frc,
    // socket, state, idpc in that order; an empty own list, as for TfmSpGDisk, leaves just the
    // four frame columns.
    QList<PrintColumn> columns{text(u"idbg"_s, u"idbg"_s), text(u"model"_s, u"Model"_s)};
    columns += own;
    columns += {text(u"state"_s, u"state"_s), text(u"idpc"_s, u"idpc"_s)};
    return {window, templateName, components, columns};
}

// The two network devices differ only in the letter case of the number column (idbg or IDBG) and
// in their heading; both print the port count as an integer.
PrintDefinition networkDevice(const QString& window, const QString& templateName, const QString& numberColumn,
                              const ListHeading& heading) {
    return {window,
            templateName,
            heading,
            {text(u"idbg"_s, numberColumn), text(u"model"_s, u"Model"_s), integer(u"nport"_s, u"NPort"_s),
             text(u"speed"_s, u"speed"_s), text(u"state"_s, u"state"_s), text(u"idbgbox"_s, u"IDBGBox"_s)}};
}

// Window names here are all distinct, so printDefinition's first match is the only one; only the
// users and connections lists set refusesEmpty.
QList<PrintDefinition> build() {
    return {
        component(u"TfmSpCPU"_s, u"cpupic.rtf"_s, {integer(u"frc"_s, u"frc"_s), text(u"socket"_s, u"Socket"_s)}),
        component(u"TfmSpMb"_s, u"mbpic.rtf"_s, {text(u"mbchip"_s, u"mbchip"_s), text(u"mbpower"_s, u"mbpower"_s)}),
        component(u"TfmSpGDisk"_s, u"gdiskpic.rtf"_s, {}),
        component(u"TfmSpVideo"_s, u"videopic.rtf"_s,
                  {integer(u"sizem"_s, u"sizemem"_s), text(u"typem"_s, u"memType"_s), text(u"slot"_s, u"slot"_s)}),
        component(u"TfmSpMemory"_s, u"mempic.rtf"_s,
                  {integer(u"size"_s, u"SizeMem"_s), text(u"types"_s, u"MemType"_s), text(u"frc"_s, u"MemFRC"_s)}),
        component(u"TfmSpMonitor"_s, u"monitorpic.rtf"_s, {integer(u"dgnl"_s, u"dgnl"_s)}),
        component(u"TfmSpHDisk"_s, u"HDiskpic.rtf"_s, {text(u"sizeh"_s, u"SIZEH"_s), text(u"interf"_s, u"interf"_s)}),
        component(u"TfmSpNet"_s, u"netpic.rtf"_s,
                  {integer(u"speed"_s, u"speed"_s), text(u"slot"_s, u"Slot"_s), text(u"conn"_s, u"Connect"_s)}),
        component(u"TfmSpSound"_s, u"soundpic.rtf"_s, {text(u"slot"_s, u"slot"_s)}),
        component(u"TfmSpCD"_s, u"cdpic.rtf"_s, {integer(u"speed"_s, u"speed"_s), text(u"types"_s, u"types"_s)}),
        component(u"TfmSpMouse"_s, u"mousepic.rtf"_s,
                  {integer(u"butt"_s, u"button"_s), integer(u"scr"_s, u"scrol"_s), text(u"port"_s, u"ports"_s)}),
        component(u"TfmSpKeyb"_s, u"keybpic.rtf"_s, {integer(u"key"_s, u"Keys"_s), text(u"port"_s, u"ports"_s)}),
        component(u"TfmSpModem"_s, u"modempic.rtf"_s,
                  {integer(u"speed"_s, u"speed"_s), text(u"type"_s, u"typeModem"_s)}),
        component(u"TfmSpKorp"_s, u"casepic.rtf"_s, {text(u"power"_s, u"MbPower"_s), integer(u"volt"_s, u"voltage"_s)}),
        component(u"TfmSpKross"_s, u"krosspic.rtf"_s, {}),
        component(u"TfmSpFlash"_s, u"flashpic.rtf"_s, {text(u"slot"_s, u"slot"_s)}),
        component(u"TfmSpMConvertor"_s, u"mconvpic.rtf"_s,
                  {integer(u"speed"_s, u"speed"_s), text(u"type"_s, u"typemodem"_s)}),
        component(u"TfmSpMCard"_s, u"mcardpic.rtf"_s, {text(u"slot"_s, u"slot"_s)}),
        component(u"TfmSpSCSI"_s, u"scsipic.rtf"_s, {integer(u"speed"_s, u"speed"_s)}),
        component(u"TfmSpZip"_s, u"zippic.rtf"_s, {}),
        component(u"TfmSpUps"_s, u"upspic.rtf"_s, {integer(u"emkost"_s, u"emkost"_s)}),
        component(u"TfmSpSpeaker"_s, u"speakpic.rtf"_s,
                  {decimal(u"power"_s, u"power"_s), text(u"types"_s, u"Types"_s)}),
        component(u"TfmSpMGOptic"_s, u"mgopticpic.rtf"_s, {}),
        component(u"TfmSpPrinter"_s, u"printerpic.rtf"_s, {text(u"typepr"_s, u"TypePr"_s)}),
        component(u"TfmSpscaner"_s, u"scanerpic.rtf"_s, {text(u"typesc"_s, u"TypeSc"_s), text(u"port"_s, u"Ports"_s)}),
        component(u"TfmSpComPort"_s, u"ComPortpic.rtf"_s,
                  {integer(u"nport"_s, u"nPort"_s), text(u"slot"_s, u"Slot"_s)}),
        networkDevice(u"TfmSpSwitch"_s, u"switchpic.rtf"_s, u"idbg"_s, switches),
        networkDevice(u"TfmSpNMConvertor"_s, u"NMConvpic.rtf"_s, u"IDBG"_s, convertors),
        {u"TfmRegAdmin"_s,
         u"regadmpic.rtf"_s,
         users,
         {integer(u"id"_s, u"id"_s), text(u"name"_s, u"name"_s), text(u"fullname"_s, u"fullname"_s),
          text(u"namegr"_s, u"namegr"_s), text(u"descrip"_s, u"description"_s)},
         true},
        {u"TfmUsConnect"_s,
         u"usconpic.rtf"_s,
         connections,
         {text(u"namegr"_s, u"namegr"_s),
          text(u"auth_rec"_s, u"auth_rec"_s),
          {u"date_aut"_s, u"date_aut"_s, PrintFormat::DateTime}},
         true},
    };
}

// The zone is no part of a time the workstation shows.
QString longTimeFormat() {
    // The locale's long time format with every 't' removed, so no zone is printed, and trimmed to
    // drop the blank that stood before it: "HH:mm:ss t" becomes "HH:mm:ss".
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(u't');
    return format.trimmed();
}

QString dateTimeText(const QDateTime& at) {
    const QLocale locale;
    // Short date, one blank, then the long time without its zone.
    return locale.toString(at.date(), QLocale::ShortFormat) + u' ' + locale.toString(at.time(), longTimeFormat());
}

} // namespace

const QList<PrintDefinition>& printDefinitions() {
    // A function-local static is initialized once, on the first call, so the table is built only
    // when something first prints.
    static const QList<PrintDefinition> definitions = build();
    return definitions;
}

const PrintDefinition* printDefinition(QStringView window) {
    // A linear, case-sensitive search over about thirty entries.
    for (const PrintDefinition& d : printDefinitions())
        if (d.window == window) return &d;
    return nullptr;
}

QString printText(const QVariant& value, PrintFormat format) {
    // NULL gives the empty text whatever the column's format.
    if (value.isNull()) return {};
    const int type = value.typeId();
    switch (format) {
    case PrintFormat::Integer:
        // Only Int, LongLong and Double values become bare digits here; any other type, such as a
        // string, falls through to the type-driven handling below.
        if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double)
            return QString::number(value.toLongLong());
        break;
    // Every non-null value is read as a double, so text that is not a number is formatted as 0.
    case PrintFormat::Decimal: return app::formatGeneral(value.toDouble());
    case PrintFormat::DateTime:
    // These formats take the type-driven path below: a DateTime column holding a date-time prints
    // through dateTimeText, and one holding text prints that text unchanged.
    case PrintFormat::Text: break;
    }
    // With no format-specific result, the value's own type decides: doubles in general form,
    // date-times and dates in the workstation's locale, anything else by QVariant's own text.
    if (type == QMetaType::Double) return app::formatGeneral(value.toDouble());
    if (type == QMetaType::QDateTime) return dateTimeText(value.toDateTime());
    if (type == QMetaType::QDate) return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    return value.toString();
}

} // namespace reporting
