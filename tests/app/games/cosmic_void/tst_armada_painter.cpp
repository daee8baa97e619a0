#include "app/games/cosmic_void/armada_painter.h"
#include "app/games/cosmic_void/cosmic_void_colors.h"
#include "app/games/cosmic_void/cosmic_void_game.h"
#include "engine/widgets/font_loader.h"
#include "tests/app/games/scripted_random.h"
#include "tests/support/test_environment.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <numbers>

using namespace quorvel::app;
using quorvel::app::test::ScriptedRandom;
namespace colors = quorvel::app::cosmic_void_colors;

namespace {

// The age at which a tile is drawn fully opaque.
constexpr double kOpaqueAge = std::numbers::pi / 12;

QImage render(const CosmicVoidGame &game, QSize size = {400, 500})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    ArmadaPainter(game).paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

bool near(QRgb actual, QRgb expected, int tolerance = 6)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

QByteArray describe(QRgb rgb)
{
    return QByteArray::number(rgb, 16);
}

} // namespace

class TestArmadaPainter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { quorvel::engine::FontLoader::loadBundledFonts(); }
    void tilesShipAndShotsInTheirColours();
    void theFieldStretchesIntoASmallerBox();
    void theBossAndItsHealthBar();
    void shieldWingsAndGifts();
    void bannersFadeWithTheirTime();
    void thePauseOverlayDarkensTheField();
};

void TestArmadaPainter::tilesShipAndShotsInTheirColours()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    for (Alien &alien : game.aliensForTest())
        alien.age = kOpaqueAge;
    game.playerShotsForTest() = {{100, 300, -460, 4, 12}};
    game.enemyShotsForTest() = {{300, 300, 140, 4, 14}};
    const QImage image = render(game);

    const Alien &first = game.aliens().first(); // L at (39, 90)
    const QRgb tile = image.pixel(int(first.x) + 3, int(first.y) + 12);
    QVERIFY2(near(tile, first.colour), describe(tile));
    // The letter is black, in the middle of the tile.
    bool blackInside = false;
    for (int x = int(first.x) + 10; x < int(first.x) + 24; ++x)
        blackInside = blackInside || near(image.pixel(x, int(first.y) + 12), 0xFF000000, 20);
    QVERIFY(blackInside);
    // Rounded corners leave the very corner dark.
    QVERIFY(qRed(image.pixel(int(first.x), int(first.y))) < 100);

    // The ship: cyan on its left, indigo on its right, white outline at its base.
    QVERIFY2(near(image.pixel(181 + 12, 464), 0xFF00BCD4, 40), describe(image.pixel(193, 464)));
    QVERIFY2(near(image.pixel(181 + 27, 465), 0xFF3F51B5, 40), describe(image.pixel(208, 465)));
    QVERIFY(near(image.pixel(181 + 19, 468), 0xFFFFFFFF, 30));

    QVERIFY(near(image.pixel(101, 306), colors::kCyanAccent));
    QVERIFY(near(image.pixel(301, 306), colors::kOrangeAccent));
    // The level banner of a new game shows in light blue around 32 % of the height (the tiles taken away here).
    game.aliensForTest().clear();
    const QImage banner = render(game);
    QList<int> rows;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 400; ++x)
            if (near(banner.pixel(x, y), colors::kLightBlueAccent, 8)) {
                rows.append(y);
                break;
            }
    QVERIFY(rows.size() > 10);
    QVERIFY2(qAbs((rows.first() + rows.last()) / 2.0 - 160) < 4, QByteArray::number(rows.first()));
}

void TestArmadaPainter::theFieldStretchesIntoASmallerBox()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    for (Alien &alien : game.aliensForTest())
        alien.age = kOpaqueAge;
    // Half as wide, three quarters as high.
    const QImage image = render(game, {200, 375});
    const Alien &last = game.aliens().last(); // (327, 170), 34 x 24
    const int y = int((last.y + 12) * 0.75);
    QVERIFY(near(image.pixel(int(last.x / 2) + 2, y), last.colour));
    // The gap between the last two columns (293 to 327) is 17 wide now.
    QVERIFY(qRed(image.pixel(int(320 / 2), y)) < 60);
    // The ship's base at 468 is at 351 now.
    int brightest = 0;
    for (int row = 348; row <= 353; ++row)
        brightest = std::max(brightest, qRed(image.pixel(100, row)));
    QVERIFY(brightest > 180);
    QVERIFY(qRed(image.pixel(100, 360)) < 60);
}

void TestArmadaPainter::theBossAndItsHealthBar()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    game.aliensForTest().clear();
    game.spawnBoss();                   // (115, 80), 170 x 54
    game.bossForTest()->hitPoints = 40; // a quarter left
    const QImage image = render(game);
    QVERIFY2(near(image.pixel(125, 107), colors::kBossLight, 20), describe(image.pixel(125, 107)));
    QVERIFY2(near(image.pixel(275, 107), colors::kBossDark, 20), describe(image.pixel(275, 107)));
    QVERIFY(near(image.pixel(115 + 85, 80), 0xFFFFFFFF, 30)); // the outline
    // The bar 14 above the top: red for the quarter left, faint white after it.
    QVERIFY(near(image.pixel(115 + 20, 70), colors::kRedAccent));
    QVERIFY(near(image.pixel(115 + 100, 70), qRgb(61, 61, 61), 4));
}

void TestArmadaPainter::shieldWingsAndGifts()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    game.aliensForTest().clear();
    game.setShieldTimeForTest(5);
    game.setWingsTimeForTest(5);
    game.giftsForTest() = {
        {60, 300, GiftType::Life, false}, {200, 300, GiftType::Wings, false}, {340, 300, GiftType::Shield, false}};
    const QImage image = render(game);
    // The shield: a faint cyan disc with a solid ring of radius 36 around (200, 454).
    QVERIFY2(near(image.pixel(200, 454 - 36), colors::kCyanAccent, 60), describe(image.pixel(200, 418)));
    const QRgb disc = image.pixel(200 - 30, 454);
    QVERIFY2(qGreen(disc) > 40 && qGreen(disc) < 120 && qRed(disc) < 20, describe(disc));
    // The left wing reaches out to x - 18 (under the shield's faint cyan here).
    QVERIFY2(qRed(image.pixel(181 - 10, 463)) > 120, describe(image.pixel(171, 463)));
    // Gifts: solid circles in their colours with a dark mark, a faint halo outside radius 9.
    QVERIFY(near(image.pixel(60 - 7, 300), colors::kGreenAccent, 20));
    QVERIFY(near(image.pixel(200 - 7, 300), colors::kDeepOrangeAccent, 20));
    QVERIFY(near(image.pixel(340 - 7, 300), colors::kCyanAccent, 20));
    const QRgb halo = image.pixel(60 - 11, 300);
    QVERIFY2(qGreen(halo) > 20 && qGreen(halo) < 60, describe(halo));
}

void TestArmadaPainter::bannersFadeWithTheirTime()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    ArmadaPainter fresh(game);
    QVERIFY(fresh.levelBanner());
    QCOMPARE(fresh.levelBanner()->text, QStringLiteral("LEVEL 1"));
    QCOMPARE(fresh.levelBanner()->opacity, 1.0);
    QCOMPARE(fresh.levelBanner()->colour, colors::kLightBlueAccent);
    QVERIFY(!fresh.messageBanner());

    game.applyGift(GiftType::Life);
    for (int step = 0; step < 72; ++step)
        game.step();
    ArmadaPainter later(game);
    QVERIFY(qAbs(later.levelBanner()->opacity - 0.5) < 1e-9);
    QCOMPARE(later.messageBanner()->text, QStringLiteral("EXTRA LIFE!  4 TOTAL"));
    QVERIFY(qAbs(later.messageBanner()->opacity - 0.5) < 1e-9);
    QCOMPARE(later.messageBanner()->colour, colors::kGreenAccent);

    for (int step = 0; step < 80; ++step)
        game.step();
    QVERIFY(!ArmadaPainter(game).levelBanner());
    QVERIFY(!ArmadaPainter(game).messageBanner());
}

void TestArmadaPainter::thePauseOverlayDarkensTheField()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    for (Alien &alien : game.aliensForTest())
        alien.age = kOpaqueAge;
    game.togglePause();
    const QImage image = render(game);
    const Alien &first = game.aliens().first();
    const QRgb tile = image.pixel(int(first.x) + 3, int(first.y) + 12);
    const QRgb expected =
        qRgb(qRed(first.colour) * 46 / 100, qGreen(first.colour) * 46 / 100, qBlue(first.colour) * 46 / 100);
    QVERIFY2(near(tile, expected), describe(tile));
    // "PAUSED" in white across the middle.
    int white = 0;
    for (int y = 220; y < 280; ++y)
        for (int x = 100; x < 300; ++x)
            white += near(image.pixel(x, y), 0xFFFFFFFF, 10) ? 1 : 0;
    QVERIFY(white > 200);
}

QUORVEL_TEST_MAIN(TestArmadaPainter)
#include "tst_armada_painter.moc"
