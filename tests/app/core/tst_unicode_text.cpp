#include "app/core/unicode_text.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;

// Where a text may be cut to fit a number of UTF-8 bytes: never inside a character the user sees.
class TestUnicodeText : public QObject {
    Q_OBJECT
private slots:
    void leftWithinUtf8Bytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fits") << QStringLiteral("abc") << 3 << QStringLiteral("abc");
        QTest::newRow("ASCII cut") << QStringLiteral("abcdef") << 4 << QStringLiteral("abcd");
        QTest::newRow("two-byte letters, never half of one") << QStringLiteral("żółw") << 5 << QStringLiteral("żó");
        QTest::newRow("emoji is four bytes") << QStringLiteral("a😀b") << 4 << QStringLiteral("a");
        QTest::newRow("emoji fits") << QStringLiteral("a😀b") << 5 << QStringLiteral("a😀");
        QTest::newRow("a letter keeps its combining mark") << QStringLiteral("ae\u0301") << 3 << QStringLiteral("a");
        QTest::newRow("a flag is one character") << QStringLiteral("x🇵🇱") << 5 << QStringLiteral("x");
        QTest::newRow("family emoji stays whole") << QStringLiteral("👨\u200D👩\u200D👧!") << 17 << QStringLiteral("");
        QTest::newRow("nothing allowed") << QStringLiteral("abc") << 0 << QString();
    }
    void leftWithinUtf8Bytes()
    {
        QFETCH(QString, text);
        QFETCH(int, maxBytes);
        QFETCH(QString, expected);
        const QString kept = UnicodeText::leftWithinUtf8Bytes(text, maxBytes);
        QCOMPARE(kept, expected);
        QVERIFY(kept.toUtf8().size() <= maxBytes);
    }

    // A name of user text and the program's suffix, cut to fit: only the user's text is cut, in whole characters,
    // and what a cut leaves at its end of blanks and dots goes too.
    void fittedName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("fits") << QStringLiteral("Nord") << QStringLiteral("_1.pdf") << 10
                              << QStringLiteral("Nord_1.pdf") << false;
        QTest::newRow("the text is cut, the suffix kept")
            << QStringLiteral("Studio Nord") << QStringLiteral("_1.pdf") << 10 << QStringLiteral("Stud_1.pdf") << true;
        QTest::newRow("blanks and dots left by the cut go")
            << QStringLiteral("ab . cd") << QStringLiteral(".pdf") << 9 << QStringLiteral("ab.pdf") << true;
        QTest::newRow("blanks at the end of a text that fits stay")
            << QStringLiteral("ab ") << QStringLiteral(".pdf") << 9 << QStringLiteral("ab .pdf") << false;
        QTest::newRow("an emoji is kept whole or not at all")
            << QStringLiteral("a😀") << QStringLiteral(".pdf") << 8 << QStringLiteral("a.pdf") << true;
        QTest::newRow("no room for the text")
            << QStringLiteral("abc") << QStringLiteral(".pdf") << 4 << QStringLiteral(".pdf") << true;
    }
    void fittedName()
    {
        QFETCH(QString, text);
        QFETCH(QString, suffix);
        QFETCH(int, maxBytes);
        const UnicodeText::FittedName fit = UnicodeText::fittedName(text, suffix, maxBytes);
        QTEST(fit.name, "expected");
        QTEST(fit.shortened, "shortened");
    }

    // User text set inside a line of the program's text: isolated only when it could reorder what is around it,
    // and never carrying a control of its own (an isolate's end inside it would end the program's isolate early).
    void isolated_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Latin letters and digits, as typed")
            << QStringLiteral("Studio Nord 2") << QStringLiteral("Studio Nord 2");
        QTest::newRow("an override goes") << QStringLiteral("Evil\u202Efdp.exe") << QStringLiteral("Evilfdp.exe");
        QTest::newRow("right-to-left letters are isolated")
            << QStringLiteral("Nord \u05E9\u05DC\u05D5\u05DD")
            << QStringLiteral("\u2068Nord \u05E9\u05DC\u05D5\u05DD\u2069");
        QTest::newRow("Arabic letters are isolated")
            << QStringLiteral("\u0646\u0648\u0631") << QStringLiteral("\u2068\u0646\u0648\u0631\u2069");
        QTest::newRow("an isolate's end inside goes")
            << QStringLiteral("\u05E9\u2069\u202E,1") << QStringLiteral("\u2068\u05E9,1\u2069");
        QTest::newRow("empty") << QString() << QString();
    }
    void isolated()
    {
        QFETCH(QString, text);
        QTEST(UnicodeText::isolated(text), "expected");
    }

    void withoutControls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line breaks and tabs") << QStringLiteral("a\r\n\tb") << QStringLiteral("ab");
        QTest::newRow("terminal escape") << QStringLiteral("\x1b[2Jx") << QStringLiteral("[2Jx");
        QTest::newRow("direction override, marks, isolates")
            << QStringLiteral("\u202Ea\u200Eb\u200F\u2067c\u2069") << QStringLiteral("abc");
        QTest::newRow("letters and emoji stay") << QStringLiteral("Łódź 😀") << QStringLiteral("Łódź 😀");
        QTest::newRow("line separator") << QStringLiteral("Esc\u2028Sep") << QStringLiteral("EscSep");
        QTest::newRow("paragraph separator") << QStringLiteral("Esc\u2029Sep") << QStringLiteral("EscSep");
        QTest::newRow("NEL") << QStringLiteral("Esc\u0085Sep") << QStringLiteral("EscSep");
    }
    void withoutControls()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(UnicodeText::withoutControls(text), expected);
    }

    // A text made into one line: every kind of line break is a blank, a carriage return and line feed one blank.
    void onOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("a b");
        QTest::newRow("CR LF is one break") << QStringLiteral("a\r\nb") << QStringLiteral("a b");
        QTest::newRow("CR alone") << QStringLiteral("a\rb") << QStringLiteral("a b");
        QTest::newRow("line separator") << QStringLiteral("Esc\u2028Sep") << QStringLiteral("Esc Sep");
        QTest::newRow("paragraph separator") << QStringLiteral("Esc\u2029Sep") << QStringLiteral("Esc Sep");
        QTest::newRow("NEL") << QStringLiteral("Esc\u0085Sep") << QStringLiteral("Esc Sep");
        QTest::newRow("vertical tab and form feed") << QStringLiteral("a\vb\fc") << QStringLiteral("a b c");
        QTest::newRow("tab stays") << QStringLiteral("a\tb") << QStringLiteral("a\tb");
    }
    void onOneLine()
    {
        QFETCH(QString, text);
        QTEST(UnicodeText::onOneLine(text), "expected");
    }

    // A name as shown reads in the order of its letters, as its folder is named: its direction controls are taken
    // out, and a name with right-to-left letters is isolated so that it cannot turn what follows it.
    void shownIsolated_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Latin letters, as typed") << QStringLiteral("Studio Nord 2") << QStringLiteral("Studio Nord 2");
        QTest::newRow("markup-like text, as typed") << QStringLiteral("a <b>c</b>") << QStringLiteral("a <b>c</b>");
        QTest::newRow("an emoji's joiner stays, nothing isolated")
            << QStringLiteral("👨\u200D👩") << QStringLiteral("👨\u200D👩");
        QTest::newRow("an override reads as the folder")
            << QStringLiteral("Kowalski\u202Egpj.exe") << QStringLiteral("Kowalskigpj.exe");
        QTest::newRow("left-to-right override and its end")
            << QStringLiteral("App4 \u202Devil\u202C") << QStringLiteral("App4 evil");
        QTest::newRow("embeddings") << QStringLiteral("a\u202Bb\u202Ac") << QStringLiteral("abc");
        QTest::newRow("direction marks") << QStringLiteral("a\u200Eb\u200Fc\u061Cd") << QStringLiteral("abcd");
        QTest::newRow("isolates, opened, closed or left open")
            << QStringLiteral("a\u2067b\u2069c\u2066d\u2068e\u2069\u2069") << QStringLiteral("abcde");
        QTest::newRow("right-to-left letters")
            << QStringLiteral("\u05E9\u05DC\u05D5\u05DD 2") << QStringLiteral("\u2068\u05E9\u05DC\u05D5\u05DD 2\u2069");
        QTest::newRow("right-to-left letters with an override")
            << QStringLiteral("\u202E\u05E9\u05DC 2\u2069") << QStringLiteral("\u2068\u05E9\u05DC 2\u2069");
        QTest::newRow("only controls") << QStringLiteral("\u202E\u200F") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void shownIsolated()
    {
        QFETCH(QString, text);
        QTEST(UnicodeText::shownIsolated(text), "expected");
    }
};

QUORVEL_TEST_MAIN(TestUnicodeText)
#include "tst_unicode_text.moc"
