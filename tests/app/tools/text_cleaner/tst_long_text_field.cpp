#include "app/tools/text_cleaner/long_text_field.h"
#include "tests/support/test_environment.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

using namespace quorvel::app;

namespace {

constexpr qsizetype kShown = LongTextField::kShownLength;

enum Edit { TypeAtEnd, BackspaceAtEnd, TypeAtStart, SelectAllAndType, ClearAll, PasteShortInside, PasteLongOverAll };

// Twice as long as the field shows, in short numbered words so that a misplaced edit shows in a comparison.
QString longText()
{
    QString text;
    for (int i = 0; text.size() < 2 * kShown; ++i)
        text += QStringLiteral("%1. ").arg(i % 10);
    return text;
}

void pasteThroughTheClipboard(LongTextField &field, const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    field.paste();
}

} // namespace

class TestLongTextField : public QObject {
    Q_OBJECT

private slots:
    void givesBackWhatAFieldGivesBack_data();
    void givesBackWhatAFieldGivesBack();
    void longPasteIsKeptWhole();
    void editsOfACutText_data();
    void editsOfACutText();
    void copyOfEverythingShownIsTheWholeText();
    void cutNeverSplitsACharacter();
    void shownPartIsBoundedByLayoutCost_data();
    void shownPartIsBoundedByLayoutCost();
};

void TestLongTextField::givesBackWhatAFieldGivesBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("carriage return and line feed") << QStringLiteral("a\r\nb\r\n\r\nc");
    QTest::newRow("lone carriage return") << QStringLiteral("a\rb\r");
    QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c");
    QTest::newRow("no-break space") << QStringLiteral("5\u00A0kg");
    QTest::newRow("frame marks") << QStringLiteral("a\uFDD0b\uFDD1c");
    QTest::newRow("return before a separator") << QStringLiteral("a\r\u2028b\r\r\n");
}

void TestLongTextField::givesBackWhatAFieldGivesBack()
{
    // The whole of a long text must read as the field would read it, so that a cut text is cleaned as a shown one.
    QFETCH(QString, text);
    QPlainTextEdit plain;
    plain.setPlainText(text);
    QCOMPARE(LongTextField::asFieldText(text), plain.toPlainText());

    LongTextField field;
    const QString padding(kShown, u'x');
    field.setText(padding + text);
    QVERIFY(field.isCut());
    QCOMPARE(field.text(), padding + plain.toPlainText());
}

void TestLongTextField::longPasteIsKeptWhole()
{
    LongTextField field;
    QSignalSpy cut(&field, &LongTextField::cutChanged);
    QSignalSpy changed(&field, &QPlainTextEdit::textChanged);
    const QString text = QStringLiteral("1. ").repeated(512 * 1024);
    pasteThroughTheClipboard(field, text);
    QVERIFY(field.isCut());
    QCOMPARE(field.shownLength(), kShown);
    QCOMPARE(field.wholeLength(), text.size());
    QVERIFY(field.text() == text);
    QCOMPARE(field.textCursor().position(), kShown);
    QCOMPARE(cut.size(), 1);
    QVERIFY(!changed.isEmpty());

    // A short paste into an empty field is an ordinary one.
    field.clear();
    QVERIFY(!field.isCut());
    QCOMPARE(field.text(), QString());
    pasteThroughTheClipboard(field, QStringLiteral("krótki"));
    QVERIFY(!field.isCut());
    QCOMPARE(field.text(), QStringLiteral("krótki"));
}

void TestLongTextField::editsOfACutText_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("expected");
    const QString text = longText();
    QTest::newRow("typed at the end goes after the hidden rest") << int(TypeAtEnd) << text + u'Z';
    QTest::newRow("backspace at the end takes one shown character")
        << int(BackspaceAtEnd) << text.first(kShown - 1) + text.sliced(kShown);
    QTest::newRow("typed at the start") << int(TypeAtStart) << u'Z' + text;
    QTest::newRow("everything shown selected and typed over") << int(SelectAllAndType) << QStringLiteral("Z");
    QTest::newRow("cleared") << int(ClearAll) << QString();
    QTest::newRow("short paste inside") << int(PasteShortInside) << text.first(4) + u'Z' + text.sliced(4);
    QTest::newRow("long paste over everything") << int(PasteLongOverAll) << QStringLiteral("y").repeated(3 * kShown);
}

void TestLongTextField::editsOfACutText()
{
    QFETCH(int, edit);
    QFETCH(QString, expected);
    LongTextField field;
    field.setText(longText());
    QVERIFY(field.isCut());
    switch (edit) {
    case TypeAtEnd:
        field.moveCursor(QTextCursor::End);
        QTest::keyClicks(&field, QStringLiteral("Z"));
        break;
    case BackspaceAtEnd:
        field.moveCursor(QTextCursor::End);
        QTest::keyClick(&field, Qt::Key_Backspace);
        break;
    case TypeAtStart:
        field.moveCursor(QTextCursor::Start);
        QTest::keyClicks(&field, QStringLiteral("Z"));
        break;
    case SelectAllAndType:
        field.selectAll();
        QTest::keyClicks(&field, QStringLiteral("Z"));
        break;
    case ClearAll:
        field.clear();
        break;
    case PasteShortInside: {
        QTextCursor cursor = field.textCursor();
        cursor.setPosition(4);
        field.setTextCursor(cursor);
        pasteThroughTheClipboard(field, QStringLiteral("Z"));
        break;
    }
    default:
        field.selectAll();
        pasteThroughTheClipboard(field, QStringLiteral("y").repeated(3 * kShown));
        break;
    }
    QVERIFY(field.text() == expected);
    QCOMPARE(field.isCut(), expected.size() > field.shownLength());
    QCOMPARE(field.wholeLength(), expected.size());
}

void TestLongTextField::copyOfEverythingShownIsTheWholeText()
{
    LongTextField field;
    const QString text = longText();
    field.setText(text);
    field.selectAll();
    field.copy();
    QVERIFY(QGuiApplication::clipboard()->text() == text);

    QTextCursor part = field.textCursor();
    part.setPosition(2);
    part.setPosition(6, QTextCursor::KeepAnchor);
    field.setTextCursor(part);
    field.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(2, 4));
}

void TestLongTextField::cutNeverSplitsACharacter()
{
    // A character outside the basic plane across the cut is shown whole or not at all.
    LongTextField field;
    const QString text =
        QStringLiteral("a ").repeated(kShown).first(kShown - 1) + QStringLiteral("\U0001F600") + QString(10, u'b');
    field.setText(text);
    QCOMPARE(field.shownLength(), kShown - 1);
    QVERIFY(field.text() == text);
}

void TestLongTextField::shownPartIsBoundedByLayoutCost_data()
{
    // A run without a blank is laid out at a cost of the square of its length: the field shows less of it than of
    // prose, whether it comes by a paste or is set, and keeps the whole text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("mostShown");
    QTest::newRow("prose as long as the field shows")
        << QStringLiteral("Ala ma kota. ").repeated(kShown / 13) << false << int(kShown);
    QTest::newRow("16 kB of www.") << QStringLiteral("www.").repeated(4096) << true << 2048;
    QTest::newRow("16 kB of digits and dots") << QStringLiteral("1.").repeated(8192) << true << 2048;
    QTest::newRow("no-break spaces break no run") << QStringLiteral("a\u00A0").repeated(8192) << true << 2048;
    QTest::newRow("a long link among words")
        << QStringLiteral("Zobacz ") + QStringLiteral("www.").repeated(1024) + QStringLiteral(" i tak dalej") << true
        << 4096;
    QTest::newRow("short runs on many lines") << QStringLiteral("\n1").repeated(64 * 1024) << true << 4096;
    QTest::newRow("short runs in a long text") << QStringLiteral("1 ").repeated(64 * 1024) << true << int(kShown);
}

void TestLongTextField::shownPartIsBoundedByLayoutCost()
{
    QFETCH(QString, text);
    QFETCH(bool, cut);
    QFETCH(int, mostShown);
    for (const bool pasted : {false, true}) {
        LongTextField field;
        if (pasted)
            pasteThroughTheClipboard(field, text);
        else
            field.setText(text);
        QCOMPARE(field.isCut(), cut);
        QVERIFY(field.shownLength() <= mostShown);
        QCOMPARE(field.shownLength(), LongTextField::shownLengthOf(text));
        QVERIFY(field.text() == LongTextField::asFieldText(text));
    }
}

QUORVEL_TEST_MAIN(TestLongTextField)
#include "tst_long_text_field.moc"
