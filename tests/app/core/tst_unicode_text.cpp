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

    void withoutControls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line breaks and tabs") << QStringLiteral("a\r\n\tb") << QStringLiteral("ab");
        QTest::newRow("terminal escape") << QStringLiteral("\x1b[2Jx") << QStringLiteral("[2Jx");
        QTest::newRow("direction override, marks, isolates")
            << QStringLiteral("\u202Ea\u200Eb\u200F\u2067c\u2069") << QStringLiteral("abc");
        QTest::newRow("letters and emoji stay") << QStringLiteral("Łódź 😀") << QStringLiteral("Łódź 😀");
    }
    void withoutControls()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(UnicodeText::withoutControls(text), expected);
    }
};

QUORVEL_TEST_MAIN(TestUnicodeText)
#include "tst_unicode_text.moc"
