// Text typed or pasted into an editor is never changed behind the user's
// back: what the database's code page cannot hold is refused as it is typed,
// and nothing longer than the column reaches the server.

#include "catalogue/Fixture.h"
#include "refbooks/RefbookFixture.h"

#include <QtTest>

namespace {

// A value and whether an editor takes it.
void addTextCases() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "Celeron 1200" << true;
    QTest::newRow("Cyrillic with Ё") << "Ёмкость ёлки" << true;
    QTest::newRow("euro sign") << "Цена 10€" << true;
    // Byte 0x80 is Ђ; U+0080 itself is no Windows-1251 character, nor is the
    // replacement character that stands for the unassigned byte 0x98.
    QTest::newRow("Ђ, byte 0x80") << "Ђорђе" << true;
    QTest::newRow("U+0080") << QString("a") + QChar(0x80) + "b" << false;
    QTest::newRow("U+FFFD") << QString("a") + QChar(0xFFFD) + "b" << false;
    QTest::newRow("emoji") << QString("Celeron \U0001F600") << false;
    QTest::newRow("another emoji") << QString("Celeron \U0001F601") << false;
    QTest::newRow("CJK") << QString::fromUtf8("赛扬") << false;
    QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b" << false;
}

} // namespace

class TextInputTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void componentEditor_data() { addTextCases(); }

    void componentEditor() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        catalogue::testing::Fixture f;
        catalogue::ComponentList list(f.services, f.kind(1));
        catalogue::ArchiveWriter archive(list.transaction(), f.session, f.clock);
        catalogue::ComponentEdit edit(f.services, f.kind(1), list.transaction(), archive);
        QCOMPARE(edit.openNew({}), 1);
        catalogue::testing::fillAll(edit);
        const QString before = edit.text("MODEL");
        QCOMPARE(edit.setText("MODEL", text), accepted);
        QCOMPARE(edit.text("MODEL"), accepted ? text : before);
        edit.save();
        // What is stored is what the editor shows, character for character.
        QCOMPARE(f.db.scalar("select MODEL from SPCPU").toString(), accepted ? text : before);
    }

    void componentEditorStopsAtTheColumnLength() {
        catalogue::testing::Fixture f;
        catalogue::ComponentList list(f.services, f.kind(1));
        catalogue::ArchiveWriter archive(list.transaction(), f.session, f.clock);
        catalogue::ComponentEdit edit(f.services, f.kind(1), list.transaction(), archive);
        edit.openNew({});
        catalogue::testing::fillAll(edit);
        const int length = edit.maxLength("MODEL");
        QVERIFY(length > 0);
        QVERIFY(edit.setText("MODEL", QString(length, QChar(u'Ж'))));
        QVERIFY(!edit.setText("MODEL", QString(length + 1, QChar(u'Ж'))));
        edit.save();
        QVERIFY2(f.dialogs.messages.isEmpty(), "a value of the column's full length is stored");
        QCOMPARE(f.db.scalar("select MODEL from SPCPU").toString(), QString(length, QChar(u'Ж')));
    }

    void bookEditor_data() { addTextCases(); }

    void bookEditor() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        refbooks_test::Fixture f;
        db::Transaction tx(f.db.database, db::TxMode::ConcurrencyNoWait);
        refbooks::BookEdit edit(f.services, refbooks_test::book(7), tx);
        edit.openNew();
        edit.setText(0, "Intel 440BX");
        QCOMPARE(edit.setText(0, text), accepted);
        QCOMPARE(edit.text(0), accepted ? text : QString("Intel 440BX"));
        QCOMPARE(edit.save(), refbooks::BookEdit::SaveResult::Saved);
        QCOMPARE(f.db.scalar("select MBCHIP from SPMBCHIP order by IDMBCHIP desc rows 1").toString(),
                 accepted ? text : QString("Intel 440BX"));
    }

    void bookEditorCutsAtTheColumnLength() {
        refbooks_test::Fixture f;
        db::Transaction tx(f.db.database, db::TxMode::ConcurrencyNoWait);
        refbooks::BookEdit edit(f.services, refbooks_test::book(7), tx);
        edit.openNew();
        const int length = edit.maxLength(0);
        QVERIFY(length > 0);
        QVERIFY(edit.setText(0, QString(length + 10, QChar(u'Ж'))));
        QCOMPARE(edit.text(0).size(), length);
        QCOMPARE(edit.save(), refbooks::BookEdit::SaveResult::Saved);
    }
};

QTEST_GUILESS_MAIN(TextInputTest)
#include "tst_text_input.moc"
