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

// What our documents print of a text in their own face: emoji and other pictures the face has no glyph for are set in
// the pictures face, or shown by a stand-in where no face draws them, never left out unseen; everything the face
// draws, and every letter, stays.
class TestPrintableText : public QObject {
    Q_OBJECT
    std::unique_ptr<StatementFonts> m_fonts;
    std::unique_ptr<StatementFonts> m_withPictures;

private slots:
    void initTestCase()
    {
        m_fonts = std::make_unique<StatementFonts>(face(StatementFonts::kRegularFontFile),
                                                   face(StatementFonts::kBoldFontFile));
        const QByteArray pictures = StatementFonts::installedPicturesFace();
        QVERIFY2(!pictures.isEmpty(), "the pictures face is installed by scripts/deps");
        m_withPictures = std::make_unique<StatementFonts>(face(StatementFonts::kRegularFontFile),
                                                          face(StatementFonts::kBoldFontFile), pictures);
    }
    void cleanupTestCase()
    {
        m_withPictures.reset();
        m_fonts.reset();
    }

    void forFace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("standIns");
        QTest::addColumn<int>("pictures");
        QTest::newRow("nothing missing") << QStringLiteral("Studio Nord: 50;") << QStringLiteral("Studio Nord: 50;")
                                         << 0;
        QTest::newRow("an emoji between words") << QStringLiteral("Studio 😀 Nord") << QStringLiteral("Studio ? Nord")
                                                << 1;
        QTest::newRow("emoji at both ends") << QStringLiteral("😀 Studio 👍🏽") << QStringLiteral("? Studio ?") << 2;
        QTest::newRow("two emoji in a row") << QStringLiteral("a 😀😀 b") << QStringLiteral("a ?? b") << 2;
        QTest::newRow("an emoji against a word") << QStringLiteral("Cafe😀s") << QStringLiteral("Cafe?s") << 1;
        QTest::newRow("a flag, a keycap, a heart with its selector")
            << QStringLiteral("🇵🇱 1️⃣ ❤️ x") << QStringLiteral("? ? ? x") << 3;
        QTest::newRow("a family joined by joiners")
            << QStringLiteral("👨\u200D👩\u200D👧 Nord") << QStringLiteral("? Nord") << 1;
        QTest::newRow("before a line break") << QStringLiteral("Kolory 🎨\nTekst") << QStringLiteral("Kolory ?\nTekst")
                                             << 1;
        QTest::newRow("signs the face has")
            << QStringLiteral("© „Nord” – 50 € ½") << QStringLiteral("© „Nord” – 50 € ½") << 0;
        QTest::newRow("letters with their marks") << QStringLiteral("Łódź e\u0301") << QStringLiteral("Łódź e\u0301")
                                                  << 0;
        QTest::newRow("letters the face lacks stay") << QStringLiteral("Жук 😀") << QStringLiteral("Жук ?") << 1;
        QTest::newRow("only emoji") << QStringLiteral("😀👍🏽") << QStringLiteral("??") << 2;
    }
    void forFace()
    {
        QFETCH(QString, text);
        QFETCH(QString, standIns);
        QFETCH(int, pictures);
        // Without a pictures face, a stand-in for each character no face draws.
        for (const QFont &font : {m_fonts->regular(10), m_fonts->bold(18)}) {
            const PrintableText::Printed result = PrintableText::forFace(text, font);
            QCOMPARE(result.text, standIns);
            QVERIFY(result.pictures.isEmpty());
        }
        // With one, the text whole, each picture set in the face that draws it.
        for (const QFont &font : {m_withPictures->regular(10), m_withPictures->bold(18)}) {
            const PrintableText::Printed result = PrintableText::forFace(text, font);
            QCOMPARE(result.text, text);
            QCOMPARE(result.pictures.size(), pictures);
            const QFontMetricsF own(font);
            const QFontMetricsF face(*PrintableText::picturesFace(font));
            for (const PrintableText::Range &range : result.pictures) {
                for (const char32_t c : result.text.mid(range.start, range.length).toUcs4()) {
                    if (QChar::isSymbol(c))
                        QVERIFY2(face.inFontUcs4(c), qPrintable(QString::number(uint(c), 16)));
                }
            }
        }
    }
};

QUORVEL_TEST_MAIN(TestPrintableText)
#include "tst_printable_text.moc"
