#include "app/statements/pdf/printable_text.h"
#include "app/statements/pdf/statement_fonts.h"
#include "app/statements/pdf/system_faces.h"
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
// the pictures face, other characters it lacks in a face of the system that draws them, and a character no face draws
// is shown by a stand-in, never left out unseen and never an empty box; everything the face draws stays.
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

    // The system's faces (scripts/deps installs Symbola and a CJK face) draw what the own face lacks whether the
    // statement brought its pictures face or not; `otherFaces` counts the ranges set in other faces where it did.
    void forFace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("otherFaces");
        QTest::newRow("nothing missing") << QStringLiteral("Studio Nord: 50;") << QStringLiteral("Studio Nord: 50;")
                                         << 0;
        QTest::newRow("an emoji between words")
            << QStringLiteral("Studio 😀 Nord") << QStringLiteral("Studio 😀 Nord") << 1;
        QTest::newRow("emoji at both ends")
            << QStringLiteral("😀 Studio 👍🏽") << QStringLiteral("😀 Studio 👍🏽") << 2;
        QTest::newRow("two emoji in a row, one range") << QStringLiteral("a 😀😀 b") << QStringLiteral("a 😀😀 b") << 1;
        QTest::newRow("an emoji against a word") << QStringLiteral("Cafe😀s") << QStringLiteral("Cafe😀s") << 1;
        QTest::newRow("a flag, a keycap, a heart with its selector")
            << QStringLiteral("🇵🇱 1️⃣ ❤️ x") << QStringLiteral("🇵🇱 1️⃣ ❤️ x") << 3;
        QTest::newRow("a family joined by joiners")
            << QStringLiteral("👨\u200D👩\u200D👧 Nord") << QStringLiteral("👨\u200D👩\u200D👧 Nord") << 1;
        QTest::newRow("before a line break")
            << QStringLiteral("Kolory 🎨\nTekst") << QStringLiteral("Kolory 🎨\nTekst") << 1;
        QTest::newRow("signs the face has")
            << QStringLiteral("© „Nord” – 50 € ½") << QStringLiteral("© „Nord” – 50 € ½") << 0;
        QTest::newRow("Polish letters") << QStringLiteral("Łódź żółć") << QStringLiteral("Łódź żółć") << 0;
        QTest::newRow("Cyrillic letters") << QStringLiteral("Жук 😀") << QStringLiteral("Жук 😀") << 2;
        QTest::newRow("a Japanese name") << QStringLiteral("Studio 東京 日本語") << QStringLiteral("Studio 東京 日本語")
                                         << 2;
        QTest::newRow("characters no face draws")
            << QStringLiteral("Anna \U00020BB7 \U0001FAE8 x") << QStringLiteral("Anna ? ? x") << 0;
        QTest::newRow("only emoji") << QStringLiteral("😀👍🏽") << QStringLiteral("😀👍🏽") << 1;
    }
    void forFace()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QFETCH(int, otherFaces);
        for (const StatementFonts *fonts : {m_fonts.get(), m_withPictures.get()}) {
            for (const QFont &font : {fonts->regular(10), fonts->bold(18)}) {
                const PrintableText::Printed result = PrintableText::forFace(text, font);
                QCOMPARE(result.text, printed);
                // Which of the system's faces draws a picture depends on what is installed; the statement's pictures
                // face is the one asked first.
                if (fonts == m_withPictures.get())
                    QCOMPARE(result.otherFaces.size(), otherFaces);
                else
                    QCOMPARE(result.otherFaces.isEmpty(), otherFaces == 0);
                // Every character that takes a glyph is drawn by the face it is set in.
                QList<QFont> faces(result.text.size(), font);
                qsizetype end = 0;
                for (const PrintableText::Range &range : result.otherFaces) {
                    QVERIFY(range.start >= end);
                    end = range.start + range.length;
                    QVERIFY(end <= result.text.size());
                    for (qsizetype i = range.start; i < end; ++i)
                        faces[i] = PrintableText::faceOf(range, font);
                }
                for (qsizetype i = 0; i < result.text.size(); ++i) {
                    const QChar c = result.text.at(i);
                    if (c.isLowSurrogate())
                        continue;
                    const char32_t code =
                        c.isHighSurrogate() ? QChar::surrogateToUcs4(c, result.text.at(i + 1)) : char32_t(c.unicode());
                    if (code >= 0x80 && !system_faces::drawsNothing(code))
                        QVERIFY2(QFontMetricsF(faces.at(i)).inFontUcs4(code),
                                 qPrintable(QString::number(uint(code), 16) + QLatin1Char(' ') + faces.at(i).family()));
                }
            }
        }
    }
};

QUORVEL_TEST_MAIN(TestPrintableText)
#include "tst_printable_text.moc"
