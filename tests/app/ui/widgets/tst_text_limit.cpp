#include "app/ui/widgets/text_limit.h"

#include "tests/support/test_environment.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using quorvel::app::TextLimit;

namespace {

const QString kGrin = QStringLiteral("😀");
const QString kSmile = QStringLiteral("😁");
const QString kPolishFlag = QStringLiteral("🇵🇱");
const QString kGermanFlag = QStringLiteral("🇩🇪");
// A family: three people joined by zero-width joiners, one character on screen.
const QString kFamily = QStringLiteral("👨\u200d👩\u200d👧");
// "e" and a combining acute accent.
const QString kAccented = QStringLiteral("e\u0301");

// What an emoji picker or an input method hands a field: one committed text.
void commit(QWidget *field, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

} // namespace

// A length limit counts the characters the user sees, never splits one and never cuts what the program put there.
class TestTextLimit : public QObject {
    Q_OBJECT
private slots:
    void length_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("letters") << QStringLiteral("Plakat") << 6;
        QTest::newRow("emoji: two UTF-16 units, one character") << kGrin << 1;
        QTest::newRow("letter and combining mark") << kAccented << 1;
        QTest::newRow("flag: two regional indicators") << kPolishFlag << 1;
        QTest::newRow("two flags") << kPolishFlag + kGermanFlag << 2;
        QTest::newRow("joined family") << kFamily << 1;
        QTest::newRow("line break") << QStringLiteral("a\nb") << 3;
    }
    void length()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QCOMPARE(TextLimit::length(text), length);
    }

    void left()
    {
        QCOMPARE(TextLimit::left(QStringLiteral("ab") + kGrin + kAccented, 3), QStringLiteral("ab") + kGrin);
        QCOMPARE(TextLimit::left(kPolishFlag + kGermanFlag, 1), kPolishFlag);
        QCOMPARE(TextLimit::left(QStringLiteral("ab"), 5), QStringLiteral("ab"));
        QCOMPARE(TextLimit::left(QStringLiteral("ab"), -1), QString());
    }

    // Limit 5 throughout.
    void kept_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("cursor");
        const QString four = QStringLiteral("abcd");
        const QString five = QStringLiteral("abcde");
        QTest::newRow("within the limit") << four << five << five << -1;
        QTest::newRow("past the limit: refused") << five << five + u'f' << five << 5;
        QTest::newRow("emoji at the boundary is kept whole") << four << four + kGrin + kGrin << four + kGrin << 6;
        QTest::newRow("emoji past the limit: no half of it") << five << five + kGrin << five << 5;
        QTest::newRow("emoji before its twin (same leading surrogate)")
            << four + kGrin << four + kSmile + kGrin << four + kGrin << 4;
        QTest::newRow("combining mark joins the last letter")
            << five << five + QChar(0x0301) << five + QChar(0x0301) << -1;
        QTest::newRow("letter with its mark counts once") << four << four + kAccented + u'f' << four + kAccented << 6;
        QTest::newRow("flag is one character") << four << four + kPolishFlag + kGermanFlag << four + kPolishFlag << 8;
        QTest::newRow("joined family is one character")
            << four << four + kFamily + u'x' << four + kFamily << int(4 + kFamily.size());
        QTest::newRow("paste in the middle keeps what fits")
            << QStringLiteral("abc") << QStringLiteral("aXYZbc") << QStringLiteral("aXYbc") << 3;
        QTest::newRow("selection replaced by a longer text")
            << five << QStringLiteral("aXYZde") << QStringLiteral("aXYde") << 3;
        QTest::newRow("stored longer text may shrink")
            << QStringLiteral("abcdefg") << QStringLiteral("abcdef") << QStringLiteral("abcdef") << -1;
        QTest::newRow("stored longer text may be changed in place")
            << QStringLiteral("abcdefg") << QStringLiteral("abXdefg") << QStringLiteral("abXdefg") << -1;
        QTest::newRow("stored longer text does not grow")
            << QStringLiteral("abcdefg") << QStringLiteral("abcdefgh") << QStringLiteral("abcdefg") << 7;
    }
    void kept()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, kept);
        QFETCH(int, cursor);
        const TextLimit::Edit edit = TextLimit::kept(before, after, 5);
        QCOMPARE(edit.text, kept);
        QCOMPARE(edit.cursor, cursor);
    }

    // A line edit: typed keys and committed text stop at the limit in whole characters; text the program sets is
    // never cut and can be shortened, not lengthened.
    void lineEdit()
    {
        QLineEdit field;
        TextLimit::attach(&field, 5);
        field.show();
        field.setFocus();
        QTest::keyClicks(&field, QStringLiteral("abcdefg"));
        QCOMPARE(field.text(), QStringLiteral("abcde"));

        field.clear();
        QTest::keyClicks(&field, QStringLiteral("abcd"));
        commit(&field, kGrin + kGrin);
        QCOMPARE(field.text(), QStringLiteral("abcd") + kGrin);
        QCOMPARE(field.cursorPosition(), 6);

        const QString stored = QStringLiteral("a stored name longer than five");
        field.setText(stored);
        QCOMPARE(field.text(), stored);
        QTest::keyClick(&field, Qt::Key_End);
        QTest::keyClicks(&field, QStringLiteral("!"));
        QCOMPARE(field.text(), stored);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), stored.chopped(1));
    }

    // A plain text editor the same, a stored text put in before or after attaching kept whole.
    void plainTextEdit()
    {
        QPlainTextEdit field;
        const QString stored = QString(7, u'x');
        field.setPlainText(stored);
        TextLimit::attach(&field, 5);
        field.show();
        field.setFocus();
        QCOMPARE(field.toPlainText(), stored);
        field.moveCursor(QTextCursor::End);
        QTest::keyClicks(&field, QStringLiteral("y"));
        QCOMPARE(field.toPlainText(), stored);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.toPlainText(), stored.chopped(1));

        field.setPlainText(QString(9, u'z'));
        QCOMPARE(field.toPlainText(), QString(9, u'z'));

        field.clear();
        QTest::keyClicks(&field, QStringLiteral("abc"));
        field.insertPlainText(QStringLiteral("\n") + kPolishFlag + kGermanFlag); // a paste
        QCOMPARE(field.toPlainText(), QStringLiteral("abc\n") + kPolishFlag);
        QCOMPARE(field.textCursor().position(), 8);
        commit(&field, kGrin);
        QCOMPARE(field.toPlainText(), QStringLiteral("abc\n") + kPolishFlag);
    }
};

QUORVEL_TEST_MAIN(TestTextLimit)
#include "tst_text_limit.moc"
