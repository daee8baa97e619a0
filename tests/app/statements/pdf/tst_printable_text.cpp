#include "app/statements/pdf/printable_text.h"
#include "app/statements/pdf/statement_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QTest>

#include <memory>

using namespace quorvel::app;

namespace {

QByteArray face(const QString &fileName)
{
    QFile file(QDir(quorvel::engine::FontLoader::bundledFontsFolder()).filePath(fileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// What our documents print of a text in their own face: emoji and other pictures the face has no glyph for are left
// out whole, with the blank they would leave doubled; everything the face draws, and every letter, stays.
class TestPrintableText : public QObject {
    Q_OBJECT
    std::unique_ptr<StatementFonts> m_fonts;

private slots:
    void initTestCase()
    {
        m_fonts = std::make_unique<StatementFonts>(face(StatementFonts::kRegularFontFile),
                                                   face(StatementFonts::kBoldFontFile));
    }
    void cleanupTestCase() { m_fonts.reset(); }

    void forFace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("nothing missing") << QStringLiteral("Studio Nord: 50;") << QStringLiteral("Studio Nord: 50;");
        QTest::newRow("an emoji between words") << QStringLiteral("Studio 😀 Nord") << QStringLiteral("Studio Nord");
        QTest::newRow("emoji at both ends") << QStringLiteral("😀 Studio 👍🏽") << QStringLiteral("Studio");
        QTest::newRow("two emoji in a row") << QStringLiteral("a 😀😀 b") << QStringLiteral("a b");
        QTest::newRow("an emoji against a word") << QStringLiteral("Cafe😀s") << QStringLiteral("Cafes");
        QTest::newRow("a flag, a keycap, a heart with its selector")
            << QStringLiteral("🇵🇱 1️⃣ ❤️ x") << QStringLiteral("x");
        QTest::newRow("a family joined by joiners") << QStringLiteral("👨\u200D👩\u200D👧 Nord") << QStringLiteral("Nord");
        QTest::newRow("before a line break") << QStringLiteral("Kolory 🎨\nTekst") << QStringLiteral("Kolory\nTekst");
        QTest::newRow("before closing punctuation")
            << QStringLiteral("Nord 👍🏽, (Kolory 🎨): 50;") << QStringLiteral("Nord, (Kolory): 50;");
        QTest::newRow("before a word") << QStringLiteral("a 😀b") << QStringLiteral("a b");
        QTest::newRow("signs the face has")
            << QStringLiteral("© „Nord” – 50 € ½") << QStringLiteral("© „Nord” – 50 € ½");
        QTest::newRow("letters with their marks") << QStringLiteral("Łódź e\u0301") << QStringLiteral("Łódź e\u0301");
        QTest::newRow("letters the face lacks stay") << QStringLiteral("Жук 😀") << QStringLiteral("Жук");
        QTest::newRow("only emoji") << QStringLiteral("😀👍🏽") << QString();
    }
    void forFace()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        for (const QFont &font : {m_fonts->regular(10), m_fonts->bold(18)}) {
            const QString result = PrintableText::forFace(text, font);
            QCOMPARE(result, printed);
            const QFontMetricsF metrics(font);
            for (const char32_t c : result.toUcs4()) {
                if (QChar::isSymbol(c))
                    QVERIFY2(metrics.inFontUcs4(c), qPrintable(QString::number(uint(c), 16)));
            }
        }
    }
};

QUORVEL_TEST_MAIN(TestPrintableText)
#include "tst_printable_text.moc"
