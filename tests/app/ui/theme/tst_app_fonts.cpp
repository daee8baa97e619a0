#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;

// The bundled font files hold each weight but Regular and Bold as a family of its own.
class TestAppFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        if (!QFontDatabase::hasFamily(QStringLiteral("Azeret Mono Thin")))
            QSKIP("the bundled fonts are not in the build tree (scripts/deps fetches them)");
    }

    void faceFamily_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("expected");
        QTest::newRow("thin") << "Azeret Mono" << int(QFont::Thin) << "Azeret Mono Thin";
        QTest::newRow("medium") << "Azeret Mono" << int(QFont::Medium) << "Azeret Mono Medium";
        QTest::newRow("semi-bold") << "Azeret Mono" << int(QFont::DemiBold) << "Azeret Mono SemiBold";
        QTest::newRow("regular") << "Azeret Mono" << int(QFont::Normal) << "Azeret Mono";
        QTest::newRow("bold") << "Azeret Mono" << int(QFont::Bold) << "Azeret Mono";
        QTest::newRow("a weight without its own file") << "Pixelify Sans" << int(QFont::Thin) << "Pixelify Sans";
    }
    void faceFamily()
    {
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFETCH(QString, expected);
        QCOMPARE(AppFonts::faceFamily(family, QFont::Weight(weight)), expected);
    }

    void azeretMono_asksForTheFaceOfItsWeight()
    {
        QCOMPARE(AppFonts::azeretMono(21, QFont::Thin).family(), QStringLiteral("Azeret Mono Thin"));
        QCOMPARE(AppFonts::azeretMono(12).family(), QStringLiteral("Azeret Mono"));
        QCOMPARE(AppFonts::azeretMono(12).pixelSize(), 12);
    }

    // Every face draws plain Latin and Polish letters itself: no weight leaves either to a fallback font.
    void faceCoversLatinAndPolish_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        for (const int weight : {int(QFont::Thin), int(QFont::Light), int(QFont::Normal), int(QFont::Medium),
                                 int(QFont::DemiBold), int(QFont::Bold), int(QFont::Black)}) {
            QTest::addRow("DM Sans %d", weight) << "DM Sans" << weight;
            QTest::addRow("Azeret Mono %d", weight) << "Azeret Mono" << weight;
        }
        QTest::addRow("Pixelify Sans regular") << "Pixelify Sans" << int(QFont::Normal);
        QTest::addRow("Pixelify Sans bold") << "Pixelify Sans" << int(QFont::Bold);
    }
    void faceCoversLatinAndPolish()
    {
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFont font(AppFonts::faceFamily(family, QFont::Weight(weight)));
        font.setPixelSize(16);
        font.setWeight(QFont::Weight(weight));
        const QRawFont face = QRawFont::fromFont(font);
        QVERIFY(face.isValid());
        QCOMPARE(face.familyName(), AppFonts::faceFamily(family, QFont::Weight(weight)));
        for (const QChar letter : QStringLiteral("Aazł\u0104\u017b"))
            QVERIFY2(face.supportsCharacter(letter), qPrintable(QStringLiteral("no glyph for ") + letter));
    }
};

QUORVEL_TEST_MAIN(TestAppFonts)
#include "tst_app_fonts.moc"
