// The editors of all 26 kinds: what each kind requires, says and writes.

#include "Fixture.h"

#include "catalogue/Archive.h"

#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

using namespace catalogue;
using namespace catalogue::testing;

// Drives the component editor of each of the 26 kinds through a fixture that records dialogs,
// focus requests, opened reference books and database rows, and checks what each kind demands,
// reports and stores. Each data function builds rows keyed by kind. Each test slot fetches its
// kind, builds a fresh Editor on it, opens a new or existing record, fills it, and then saves,
// closes or removes it. Expected dialogs are compared as whole Message values, so Message is
// registered as a metatype here for QTest to carry it in data columns. The Russian default locale
// is set before any slot runs, and several model-info rows type decimal commas such as 2,5 under
// it.
Q_DECLARE_METATYPE(app::testing::Message)

namespace {

// "COLUMN=value;COLUMN=value" into the editor.
void fillValues(ComponentEdit& edit, const QString& values) {
    // Empty pieces from a trailing or doubled ';' are skipped. section('=', 1) keeps everything
    // after the first '=', so a value may itself contain '='. For example, "SPEED=;IDTYPES=CD-ROM"
    // yields SPEED with an empty value and IDTYPES with CD-ROM.
    for (const QString& pair : values.split(';', Qt::SkipEmptyParts)) {
        const QString column = pair.section('=', 0, 0);
        const QString value = pair.section('=', 1);
        const Field* f = edit.kind().field(column);
        // An unknown column fails with its name as the message, and QVERIFY2 returns from this
        // helper, so later pairs are not filled.
        QVERIFY2(f, qPrintable(column));
        // An empty value for a non-lookup field is set as raw text to clear it, as in the CD drive
        // row without speed. Lookups and non-empty values go through the fixture's fill helper
        // instead.
        if (f->type != FieldType::Lookup && value.isEmpty())
            QVERIFY(edit.setText(column, value));
        else
            fill(edit, column, value);
    }
}

// Lets data rows build a Message from string literals. The first number is the dialog kind that is
// compared exactly against what the editor shows.
Message msg(int kind, const char* caption, const char* text) {
    return Message(kind, caption, text);
}

// Shared data function with one row per kind 1 to 26, each tagged with the caption that findKind
// gives for that kind.
void kindRows() {
    QTest::addColumn<int>("kind");
    for (int k = 1; k <= 26; ++k) QTest::newRow(qPrintable(findKind(k)->caption)) << k;
}

} // namespace

// Test slots for the per-kind component editor. QtTest calls initTestCase first, then runs each
// _data function before its slot, once per row.
class KindsEditTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sets Russian as the default QLocale before any slot runs, so every editor created later sees
    // that default.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Each row gives the dialog kind and caption that its editor uses for missing-field warnings,
    // the model prompt, and the remaining required columns in the order the editor checks them.
    // IDBG and MODEL are prepended by the slot, so they are not listed here.
    void requiredFields_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("checks"); // COLUMN=message, in order
        // Kinds 1 and 16 to 26 use the prompt with a space before the period, and kinds 2 to 15
        // use the one without.
        const QString blank = "Введите наименование модели .";
        const QString plain = "Введите наименование модели.";
        // Shared state check for kinds 18 to 26, which all use this wording.
        const QString device = "IDSTATUS=Введите состояние устройства.";
        QTest::newRow("processor") << 1 << 2 << "Внимание!" << blank
                                   << QStringList{"FRC=Введите частоту процессора.",
                                                  "IDSTATUS=Введите состояние процессора.",
                                                  "IDSOCKET=Введите разъём подключения."};
        QTest::newRow("motherboard") << 2 << 2 << "Внимание" << plain
                                     << QStringList{"IDCHIP=Введите данные чипа материнской платы.",
                                                    "IDSTATUS=Введите данные о состоянии платы."};
        QTest::newRow("floppy drive") << 3 << 2 << "Внимание" << plain
                                      << QStringList{"IDSTATUS=Введите данные о состоянии дисковвода."};
        QTest::newRow("video card") << 4 << 0 << "Внимание" << plain
                                    << QStringList{"SIZEMEM=Введите размер памяти.", "IDTYPEMEM=Введите тип памяти.",
                                                   "IDSLOT=Введите слот подключения карты.",
                                                   "IDSTATUS=Введите данные о состоянии карты."};
        QTest::newRow("memory module") << 5 << 0 << "Внимание!" << plain
                                       << QStringList{"SIZEMEM=Введите размер оперативной пямяти.",
                                                      "IDTYPEMEM=Введите тип оперативной пямяти.",
                                                      "IDFRCMEM=Введите частоту оперативной пямяти.",
                                                      "IDSTATUS=Введите данные о состоянии памяти."};
        QTest::newRow("monitor") << 6 << 0 << "Внимание!" << plain
                                 << QStringList{"DGNL=Введите размер диагонали монитора.",
                                                "IDSTATUS=Введите данные о состоянии монитора."};
        QTest::newRow("hard disk") << 7 << 0 << "Внимание!" << plain
                                   << QStringList{"SIZEH=Введите размер жесткого диска.",
                                                  "IDINTERFHDD=Введите тип интерфейса.",
                                                  "IDSTATUS=Введите данные о состоянии диска."};
        QTest::newRow("network card") << 8 << 0 << "Внимание" << plain
                                      << QStringList{"IDSPEED=Введите размер памяти.",
                                                     "IDSLOT=Введите слот подкключения.",
                                                     "IDCONNECT=Введите данные по подключению кабеля .",
                                                     "IDSTATUS=Введите данные о состоянии карты."};
        QTest::newRow("sound card") << 9 << 0 << "Внимание!" << plain
                                    << QStringList{"IDSLOT=Введите слот подключения.",
                                                   "IDSTATUS=Введите данные о состоянии карты."};
        // After the model, only IDTYPES is required for kind 10, so leaving SPEED and IDSTATUS
        // empty must not block the save.
        QTest::newRow("CD drive: speed and state optional")
            << 10 << 0 << "Внимание!" << plain << QStringList{"IDTYPES=Введите тип привода."};
        // The SCROL check expects the same text as BUTTON, as the row tag says. All strings are
        // compared exactly, so any change in wording fails this row.
        QTest::newRow("mouse: the scroll asks for buttons")
            << 11 << 0 << "Внимание!" << plain
            << QStringList{"BUTTON=Введите количество кнопок.", "SCROL=Введите количество кнопок.",
                           "IDPORTS=Введите подключение.", "IDSTATUS=Введите состояние модема."};
        QTest::newRow("keyboard") << 12 << 0 << "Внимание!" << plain
                                  << QStringList{"KEYS=Введите количество кнопок.",
                                                 "IDPORTS=Введите данные о подключении.",
                                                 "IDSTATUS=Введите данные о состоянии клавиатуры."};
        QTest::newRow("modem: speed optional")
            << 13 << 0 << "Внимание!" << plain
            << QStringList{"IDTYPEMODEM=Введите тип модема.", "IDSTATUS=Введите состояние модема."};
        QTest::newRow("PC case") << 14 << 0 << "Внимание!" << plain
                                 << QStringList{"IDPWR=Введите питание блока.",
                                                "VOLTAGE=Введите напряжение блока питания.",
                                                "IDSTATUS=Введите данные о состоянии корпуса."};
        QTest::newRow("cross board") << 15 << 2 << "Внимание" << plain
                                     << QStringList{"IDSTATUS=Введите данные о состоянии платы."};
        QTest::newRow("flash disk") << 16 << 2 << "Внимание!" << blank
                                    << QStringList{"IDSTATUS=Введите состояние процессора.",
                                                   "IDSLOT=Введите разъём подключения."};
        QTest::newRow("media converter") << 17 << 2 << "Внимание!" << blank
                                         << QStringList{"IDSPEED=Введите скорость передачи данных.",
                                                        "IDTYPEMODEM=Введите типа подключения.",
                                                        "IDSTATUS=Введите состояние процессора."};
        QTest::newRow("multi-card") << 18 << 2 << "Внимание!" << blank
                                    << QStringList{device, "IDSLOT=Введите разъём подключения."};
        QTest::newRow("SCSI card") << 19 << 2 << "Внимание!" << blank
                                   << QStringList{"SPEED=Введите скорость передачи данных.", device};
        QTest::newRow("Zip drive") << 20 << 2 << "Внимание!" << blank << QStringList{device};
        QTest::newRow("UPS") << 21 << 2 << "Внимание!" << blank << QStringList{"EMKOST=Введите ёмкость в VA.", device};
        QTest::newRow("speakers") << 22 << 2 << "Внимание!" << blank
                                  << QStringList{"POWER=Введите мощность колонок.",
                                                 "TYPES=Введите тип колонок (Пример: Активные или Пассивные) .",
                                                 device};
        QTest::newRow("magneto-optical drive") << 23 << 2 << "Внимание!" << blank << QStringList{device};
        QTest::newRow("printer") << 24 << 2 << "Внимание!" << blank
                                 << QStringList{device, "IDTYPEPR=Введите тип печати."};
        QTest::newRow("scanner") << 25 << 2 << "Внимание!" << blank
                                 << QStringList{"IDTYPESC=Введите тип устройства.", "IDPORTS=Введите port подключения.",
                                                device};
        QTest::newRow("COM-port card") << 26 << 2 << "Внимание!" << blank
                                       << QStringList{"NPORT=Введите количество портов.",
                                                      "IDSLOT=Введите слот подключения.", device};
    }

    // Save stops at the first empty field, in order, and focuses it; the
    // fields not checked may stay empty.
    void requiredFields() {
        QFETCH(int, kind);
        QFETCH(int, style);
        QFETCH(QString, caption);
        QFETCH(QString, model);
        QFETCH(QStringList, checks);
        // Prepending in reverse order makes the list start with IDBG and then MODEL, so the number
        // is checked first, then the model, then the kind's own columns.
        checks.prepend("MODEL=" + model);
        checks.prepend("IDBG=Введите номер.");
        Editor f(kind);
        f.edit.openNew({});
        // Spies on focusRequested so that each failed save can be shown to focus exactly the
        // column it complained about.
        QSignalSpy focus(&f.edit, &ComponentEdit::focusRequested);
        // Each round saves with the fields filled so far, expects one dialog and one focus request
        // for the next column, then fills only that column. For the floppy drive the rounds are
        // IDBG, MODEL, IDSTATUS.
        for (const QString& check : checks) {
            const QString column = check.section('=', 0, 0);
            // Clearing both recorders every round makes the size checks count only this save's
            // output.
            f.dialogs.clear();
            focus.clear();
            f.edit.save();
            QCOMPARE(f.dialogs.messages.size(), 1);
            QCOMPARE(f.dialogs.last(), Message(style, caption, check.section('=', 1)));
            QCOMPARE(focus.size(), 1);
            // The first argument of the signal carries the column name.
            QCOMPARE(focus.first().first().toString(), column);
            fill(f.edit, column);
        }
        // With every checked column filled and all others untouched, the save must show no dialog,
        // write one row to the kind's table and add one archive row with IDACTION 1 under the
        // kind's archive code.
        f.dialogs.clear();
        f.edit.save();
        QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.last().text));
        QCOMPARE(f.db.count(f.k.table), 1);
        QCOMPARE(f.archiveRows(QString("IDACTION = 1 and CODE = %1").arg(f.k.archiveCode)), 1);
    }

    // Each row gives three expected dialogs: the duplicate-number warning, the warning for a
    // reference that vanished before the save, and the error for a row changed elsewhere.
    void saveErrors_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Message>("duplicate");
        QTest::addColumn<Message>("foreignKey");
        QTest::addColumn<Message>("other");
        const Message cpuDup = msg(2, "Внимание!", "Процессор с таким номером уже введен.");
        const Message cpuFk = msg(2, "Внимание!", "Нельзя изменять номер процессора.");
        const Message busy = msg(1, "Ошибка", "Запись редактируется другим пользователем .");
        const Message devDup = msg(2, "Внимание!", "Устройство с таким номером уже введен.");
        const Message devFk = msg(2, "Внимание!", "Нельзя изменять номер.");
        const Message saveError = msg(1, "Ошибка", "Ошибка сохранения");
        const Message saveErrorMark = msg(1, "Ошибка!", "Ошибка сохранения");
        const Message boardDup = msg(0, "Внимание!", "Плата с таким номером уже введен.");
        const Message boardFk = msg(0, "Внимание!", "Нельзя изменять номер платы.");
        // Kinds 1, 16, 17 and 25 share the processor wording, and kinds 18 to 24 and 26 share the
        // generic device wording. Both groups report the third case as a record being edited by
        // another user.
        for (int k : {1, 16, 17, 25}) QTest::newRow(qPrintable(findKind(k)->caption)) << k << cpuDup << cpuFk << busy;
        for (int k : {18, 19, 20, 21, 22, 23, 24, 26})
            QTest::newRow(qPrintable(findKind(k)->caption)) << k << devDup << devFk << busy;
        // Boards 2 and 15 share the board wording and report the third case as a plain save error.
        QTest::newRow("motherboard") << 2 << boardDup << boardFk << saveError;
        QTest::newRow("cross board") << 15 << boardDup << boardFk << saveError;
        // From here on, each of kinds 3 to 14 has its own texts and kind. Some of them use the
        // caption with '!' for the save error.
        QTest::newRow("floppy drive") << 3 << msg(2, "Внимание", "Дсковвод с таким номером уже введен.")
                                      << msg(2, "Внимание", "Нельзя изменять номер .") << saveErrorMark;
        QTest::newRow("video card") << 4 << msg(1, "Внимание!", "Карта с таким номером уже введена.")
                                    << msg(1, "Внимание!", "Нельзя изменять номер .") << saveError;
        QTest::newRow("memory module") << 5 << msg(1, "Внимание", "ОП с таким номером уже введена.")
                                       << msg(1, "Внимание", "Нельзя изменять номер ОП.") << saveError;
        QTest::newRow("monitor") << 6 << msg(0, "Внимание!", "Монитор с таким номером уже введен.")
                                 << msg(0, "Внимание!", "Нельзя изменять номер монитора.") << saveError;
        QTest::newRow("hard disk") << 7 << msg(0, "Внимание!", "HDD с таким номером уже введена.")
                                   << msg(0, "Внимание!", "Нельзя изменять номер ОП.") << saveError;
        QTest::newRow("network card") << 8 << msg(0, "Внимание!", "Карта с таким номером уже введена.")
                                      << msg(0, "Внимание", "Нельзя изменять номер .") << saveErrorMark;
        QTest::newRow("sound card") << 9 << msg(0, "Внимание", "Карта с таким номером уже введена.")
                                    << msg(0, "Внимание", "Нельзя изменять номер .") << saveErrorMark;
        QTest::newRow("CD drive") << 10 << msg(0, "Внимание!", "C таким номером уже введен.")
                                  << msg(0, "Внимание!", "Нельзя изменять номер .") << saveErrorMark;
        QTest::newRow("mouse") << 11 << msg(0, "Внимание!", "Модем с таким номером уже введен.")
                               << msg(0, "Внимание!", "Нельзя изменять номер модема.") << saveError;
        QTest::newRow("keyboard") << 12 << msg(0, "Внимание!", "Клавиатура с таким номером уже введена.")
                                  << msg(0, "Внимание", "Нельзя изменять номерклавиатуры.") << saveErrorMark;
        QTest::newRow("modem") << 13 << msg(0, "Внимание", "Модем с таким номером уже введен.")
                               << msg(0, "Внимание", "Нельзя изменять номер модема.") << saveErrorMark;
        QTest::newRow("PC case") << 14 << msg(0, "Внимание!", "Корпус с таким номером уже введен.")
                                 << msg(0, "Внимание!", "Нельзя изменять номер .") << saveErrorMark;
    }

    void saveErrors() {
        QFETCH(int, kind);
        { // a second row with the same number
            Editor f(kind);
            // Seeds an existing row numbered D1, so that the new row's IDBG collides with it.
            f.addComponent(kind, "D1", "M");
            f.edit.openNew({});
            // fillAll runs before the IDBG override, so every other required field passes and only
            // the number conflict is left.
            fillAll(f.edit);
            fill(f.edit, "IDBG", "D1");
            f.edit.save();
            QTEST(f.dialogs.last(), "duplicate");
            QCOMPARE(f.db.count(f.k.table), 1);
            // A rejected save writes no archive row and leaves the editor open and unfinished for
            // correction.
            QCOMPARE(f.archiveRows(), 0);
            QVERIFY(f.edit.isEditing() && !f.edit.isFinished());
        }
        { // a reference that vanished while the row was typed
            Editor f(kind);
            f.edit.openNew({});
            fillAll(f.edit);
            // Points IDSTATUS at key 5 and then deletes that STATUS row, so the reference is
            // missing only at save time. The save must then show the foreign-key warning and leave
            // the table empty.
            f.edit.setKey("IDSTATUS", 5);
            f.db.exec("delete from STATUS where IDSTATE = 5");
            f.edit.save();
            QTEST(f.dialogs.last(), "foreignKey");
            QCOMPARE(f.db.count(f.k.table), 0);
        }
        { // another workstation changed the row meanwhile
            Editor f(kind);
            const int id = f.addComponent(kind, "D1", "M");
            // openChange returns 1 when it finds the row, while missingRow expects -1 for an id
            // that is absent.
            QCOMPARE(f.edit.openChange(id, {}), 1);
            fillAll(f.edit);
            QVERIFY(f.edit.setText("MODEL", "mine"));
            // Changes MODEL in the database after the editor loaded the row. The save must then
            // fail, keep the other value, write no archive row and leave the editor editing.
            f.db.exec(QString("update %1 set MODEL = 'theirs' where ID = %2").arg(f.k.table).arg(id));
            f.edit.save();
            QTEST(f.dialogs.last(), "other");
            QCOMPARE(f.db.scalar(QString("select MODEL from %1").arg(f.k.table)).toString(), QString("theirs"));
            QCOMPARE(f.archiveRows(), 0);
            QVERIFY(f.edit.isEditing());
        }
    }

    // Kinds 2 to 15 show the same caption before and after create. The other kinds add a trailing
    // space to the new-record caption and switch to a different caption after create.
    void captions_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("newCaption");
        QTest::addColumn<QString>("afterCreate");
        for (int k = 1; k <= 26; ++k) {
            const bool older = k >= 2 && k <= 15;
            QTest::newRow(qPrintable(findKind(k)->caption))
                << k << (older ? "Ввод данных" : "Ввод данных ") << (older ? "Ввод данных" : "Новая запись");
        }
    }

    // Opens a new record and checks its caption, saves a filled row, then calls create to start
    // another record. It checks that the caption now matches afterCreate and that the editor is in
    // new mode again.
    void captions() {
        QFETCH(int, kind);
        Editor f(kind);
        f.edit.openNew({});
        QTEST(f.edit.caption(), "newCaption");
        fillAll(f.edit);
        f.edit.save();
        f.edit.create();
        QTEST(f.edit.caption(), "afterCreate");
        QVERIFY(f.edit.isNew());
    }

    // Kinds 2 to 15 report a missing row with the program-error caption and a final period. The
    // other kinds use the plain error caption without the period.
    void missingRow_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Message>("message");
        for (int k = 1; k <= 26; ++k) {
            const bool older = k >= 2 && k <= 15;
            QTest::newRow(qPrintable(findKind(k)->caption))
                << k
                << (older ? msg(1, "Ошибка программы", "Невозможно изменить данную запись.")
                          : msg(1, "Ошибка", "Невозможно изменить данную запись"));
        }
    }

    void missingRow() {
        QFETCH(int, kind);
        Editor f(kind);
        // The test relies on no row with id 4711 existing in a fresh fixture, so openChange
        // returns -1 and shows the message.
        QCOMPARE(f.edit.openChange(4711, {}), -1);
        QTEST(f.dialogs.last(), "message");
    }

    // Kinds 3 to 14 ask whether to save the record, and the others ask whether to save the
    // changes.
    void closingAsksInEveryKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("question");
        for (int k = 1; k <= 26; ++k)
            QTest::newRow(qPrintable(findKind(k)->caption))
                << k << (k >= 3 && k <= 14 ? "Сохранить запись?" : "Сохранить изменения?");
    }

    // Closing a filled new record must ask exactly one question with dialog kind 3. The yes answer
    // queued beforehand makes requestClose save the row and still return true.
    void closingAsksInEveryKind() {
        QFETCH(int, kind);
        Editor f(kind);
        f.edit.openNew({});
        fillAll(f.edit);
        f.dialogs.answer(app::mrYes);
        QVERIFY(f.edit.requestClose());
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.last().kind, 3);
        QTEST(f.dialogs.last().text, "question");
        QCOMPARE(f.db.count(f.k.table), 1); // the typed row was saved, not dropped
    }

    // Reuses the per-kind rows that kindRows builds.
    void bookClosedWithoutChoiceKeepsTypedRow_data() { kindRows(); }

    // Opening a reference book from the editor must leave every typed field and its shown name
    // untouched and keep the record new and editable. A save afterwards must still succeed with no
    // dialog.
    void bookClosedWithoutChoiceKeepsTypedRow() {
        QFETCH(int, kind);
        Editor f(kind);
        f.edit.openNew({});
        fillAll(f.edit);
        const Field* book = nullptr; // the last drop-down other than the state
        // The loop keeps overwriting book, so the last lookup other than IDSTATUS wins. A kind
        // whose only lookup is IDSTATUS falls back to IDSTATUS.
        for (const Field& fl : f.k.fields)
            if (fl.type == FieldType::Lookup && fl.column != "IDSTATUS") book = &fl;
        const QString column = book ? book->column : QString("IDSTATUS");
        // Every field, the book's own drop-down included, stays as typed.
        QStringList before;
        // Each entry joins the raw text and the displayed name, so a change in either one shows up
        // in the comparison.
        for (const Field& fl : f.k.fields) before << f.edit.text(fl.column) + "|" + f.edit.shownName(fl.column);
        f.edit.chooseFromBook(column);
        // Exactly one book must open, and it must be of the reference kind that the chosen field's
        // lookup names.
        QCOMPARE(f.windows.booksOpened, QList<int>{f.k.field(column)->lookup.referenceKind});
        QStringList after;
        for (const Field& fl : f.k.fields) after << f.edit.text(fl.column) + "|" + f.edit.shownName(fl.column);
        QCOMPARE(after, before);
        QVERIFY(f.edit.isNew() && f.edit.isEditing());
        // The chosen drop-down must still show the name that fillAll picked for it.
        QVERIFY(!f.edit.shownName(column).isEmpty());
        f.edit.save();
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(f.db.count(f.k.table), 1);
    }

    // Each row gives the values typed over fillAll's values, the MODELINFO text expected in the
    // archive on save, and the text expected on delete. When no delete text is given, the saved
    // text is expected for both.
    void modelInfo_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("deleted");
        auto row = [](const char* tag, int k, const char* values, const char* saved, const char* deleted = nullptr) {
            QTest::newRow(tag) << k << QString(values) << QString(saved) << QString(deleted ? deleted : saved);
        };
        row("processor", 1, "MODEL=Celeron;FRC=1200;IDSOCKET=370", "Celeron 1200Мгц [370]");
        row("motherboard", 2, "MODEL=P4P800;IDCHIP=Intel 865;IDPOWER=ATX", "P4P800 Чип:Intel 865 Питание:ATX");
        row("floppy drive", 3, "MODEL=FD-235", "FD-235");
        row("video card", 4, "MODEL=GeForce 2;SIZEMEM=64;IDTYPEMEM=DDR;IDSLOT=AGP", "GeForce 2 DDR [AGP]");
        row("memory module", 5, "MODEL=Kingston;SIZEMEM=256;IDTYPEMEM=DDR;IDFRCMEM=DDR-400", "Kingston DDR [DDR-400]");
        row("monitor", 6, "MODEL=Samsung 753;DGNL=17", "Samsung 753 [Диагональ:17]");
        row("hard disk 40", 7, "MODEL=Barracuda;SIZEH=40;IDINTERFHDD=IDE", "Barracuda 40Gb [IDE]");
        row("hard disk 2,5", 7, "MODEL=Barracuda;SIZEH=2,5;IDINTERFHDD=IDE", "Barracuda 2,5Gb [IDE]");
        // The hard-disk rows pin how sizes render. 40 and 2,5 appear as typed in both texts, but
        // on save 0,5 loses its leading zero and 0 vanishes entirely, while the delete text keeps
        // them as typed.
        row("hard disk 0,5", 7, "MODEL=Barracuda;SIZEH=0,5;IDINTERFHDD=IDE", "Barracuda ,5Gb [IDE]",
            "Barracuda 0,5Gb [IDE]");
        row("hard disk 0", 7, "MODEL=Barracuda;SIZEH=0;IDINTERFHDD=IDE", "Barracuda Gb [IDE]", "Barracuda 0Gb [IDE]");
        // The delete text of the network card drops the space before Мб/с that the saved text has.
        row("network card", 8, "MODEL=RTL8139;IDSPEED=10/100;IDSLOT=PCI;IDCONNECT=RJ-45",
            "RTL8139 10/100 Мб/с RJ-45 [PCI]", "RTL8139 10/100Мб/с RJ-45 [PCI]");
        row("sound card", 9, "MODEL=SB Live;IDSLOT=PCI", "SB Live [PCI]");
        row("CD drive", 10, "MODEL=Asus;SPEED=52;IDTYPES=CD-ROM", "Asus 52x [CD-ROM]");
        // An empty SPEED leaves only the x suffix after the model.
        row("CD drive without speed", 10, "MODEL=Asus;SPEED=;IDTYPES=CD-ROM", "Asus x [CD-ROM]");
        row("mouse", 11, "MODEL=Logitech;BUTTON=3;SCROL=1;IDPORTS=PS/2", "Logitech 3 Кн. 1 Скрол. [PS/2]");
        row("keyboard", 12, "MODEL=BTC;KEYS=104;IDPORTS=PS/2", "BTC 104 Кн. [PS/2]");
        row("modem", 13, "MODEL=Zyxel;SPEED=56;IDTYPEMODEM=Внешний", "Zyxel 56 Кб. [Внешний]");
        row("PC case", 14, "MODEL=InWin;IDPWR=ATX;VOLTAGE=300", "InWin [ATX 300]");
        row("cross board", 15, "MODEL=Riser", "Riser");
        row("flash disk", 16, "MODEL=Transcend;IDSLOT=USB", "Transcend [USB]");
        row("media converter", 17, "MODEL=Allied;IDSPEED=100;IDTYPEMODEM=Внутренний", "Allied 100 [Внутренний]");
        row("multi-card", 18, "MODEL=Card;IDSLOT=PCMCIA", "Card [PCMCIA]");
        row("SCSI card", 19, "MODEL=Adaptec;SPEED=160", "Adaptec [160]");
        row("Zip drive", 20, "MODEL=Iomega", "Iomega");
        row("UPS", 21, "MODEL=APC;EMKOST=600", "APC 600 VA");
        row("speakers", 22, "MODEL=Genius;POWER=2,5;TYPES=Активные", "Genius 2,5Вт. [Активные]");
        row("magneto-optical drive", 23, "MODEL=Fujitsu", "Fujitsu");
        row("printer", 24, "MODEL=HP 1100;IDTYPEPR=Лазерный", "HP 1100 [Лазерный]");
        row("scanner", 25, "MODEL=Mustek;IDTYPESC=Планшетный;IDPORTS=USB", "Mustek [Планшетный,USB]");
        // This kind puts no space before the bracket.
        row("COM-port card", 26, "MODEL=Moxa;NPORT=4;IDSLOT=PCI", "Moxa Портов:4[PCI]");
    }

    // Saves a filled row with the row's values and checks MODELINFO in the archive row with
    // IDACTION 1. It then removes the row through a ComponentList and checks the archive row with
    // IDACTION 3.
    void modelInfo() {
        QFETCH(int, kind);
        QFETCH(QString, values);
        Editor f(kind);
        f.edit.openNew({});
        fillAll(f.edit);
        fillValues(f.edit, values);
        f.edit.save();
        QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.last().text));
        // The %2 placeholder stays open so the action number can be added later. With archive code
        // 7 this gives "CODE = 7 and IDACTION = %2", which arg(1) or arg(3) then completes.
        const QString where = QString("CODE = %1 and IDACTION = %2").arg(f.k.archiveCode);
        QTEST(f.db.scalar("select MODELINFO from ARHIVKPK where " + where.arg(1)).toString(), "saved");

        ComponentList list(f.services, f.k);
        list.open(1, false);
        // The yes answer is queued before remove so its confirmation is accepted, and the row must
        // then be gone from the table.
        f.dialogs.answer(app::mrYes);
        list.remove();
        QCOMPARE(f.db.count(f.k.table), 0);
        QTEST(f.db.scalar("select MODELINFO from ARHIVKPK where " + where.arg(3)).toString(), "deleted");
    }
};

// Runs every slot of KindsEditTest with the given arguments and returns the result of
// QTest::qExec, which is zero when all tests pass.
int runKindsEditTests(int argc, char** argv) {
    KindsEditTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_kinds_edit.moc"
