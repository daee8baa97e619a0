#include "app/games/cosmic_void/cosmic_void_colors.h"
#include "app/games/cosmic_void/cosmic_void_game.h"
#include "tests/app/games/cosmic_void/cosmic_void_test_world.h"
#include "tests/app/games/scripted_random.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;
using quorvel::app::test::lettersOf;
using quorvel::app::test::ScriptedRandom;
namespace colors = quorvel::app::cosmic_void_colors;
using Control = CosmicVoidGame::Control;

namespace {

// A shot of the player that overlaps `x, y` after the next step's move.
Projectile playerShotAt(double x, double y)
{
    return {x, y + 460.0 / 60, -460, 4, 12};
}

// An enemy shot that sits on the ship (at its start) after the next step's move.
Projectile shotOnShip()
{
    return {CosmicVoidGame::kShipStartX + 17, 445 - 140.0 / 60, 140, 4, 14};
}

} // namespace

class TestCosmicVoidGame : public QObject {
    Q_OBJECT

private slots:
    void aNewGameStartsWithTheFirstLettersAndTheLevelBanner();
    void armadaRowsGrowWithTheLevel_data();
    void armadaRowsGrowWithTheLevel();
    void tilesNeedShotsByRowAndLevel_data();
    void tilesNeedShotsByRowAndLevel();
    void fireHeldShootsVolleysAtTheCoolDown_data();
    void fireHeldShootsVolleysAtTheCoolDown();
    void theShipMovesWithinItsLane();
    void theArmadaTurnsAtTheEdgesAndShoots();
    void theBossComesWhenTheLastTileGoes();
    void theBossFallsToTwentySevenShotsAndRaisesTheLevel();
    void theBossMovesBobsAndShootsVolleys();
    void lettersRunOnAcrossWavesAndGames();
    void theInvasionLine_data();
    void theInvasionLine();
    void anArmadaAtTheLineCostsALifeEveryStepUntilGameOver();
    void aLostLifeKeepsTheArmadaAndResetsTheShip();
    void theShieldStopsEnemyShots();
    void giftsFallAndApply_data();
    void giftsFallAndApply();
    void extraLivesHaveNoLimitAndCollectedGiftsGo();
    void bannersFadeAndGo();
    void touchingEdgesDoNotCollide();
    void pauseStopsStepsButNotKeys();
    void theLastLifeEndsTheGameOnce();
};

void TestCosmicVoidGame::aNewGameStartsWithTheFirstLettersAndTheLevelBanner()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    QVERIFY(game.running());
    QVERIFY(!game.paused());
    QCOMPARE(game.score(), 0);
    QCOMPARE(game.lives(), 3);
    QCOMPARE(game.level(), 1);
    QCOMPARE(game.playerX(), 181.0);
    QCOMPARE(game.giftTimer(), 8.0);
    QCOMPARE(game.levelBanner(), std::optional<int>(1));
    QCOMPARE(game.levelBannerTime(), 2.4);
    QVERIFY(!game.hasMessage());
    QCOMPARE(CosmicVoidGame::glyphs(), QStringLiteral("LOREMIPSUMDOLORSITAMET"));
    QCOMPARE(lettersOf(game.aliens()), QStringLiteral("LOREMIPSUMDOLORSITAME"));

    const Alien &first = game.aliens().first();
    QCOMPARE(first.x, 39.0);
    QCOMPARE(first.y, 90.0);
    QCOMPARE(first.colour, colors::kArmada[1]); // L
    const Alien &last = game.aliens().last();
    QCOMPARE(last.x, 39.0 + 48 * 6);
    QCOMPARE(last.y, 90.0 + 40 * 2);
    QCOMPARE(last.colour, QRgb(0xFFA5D6A7));                // E
    QCOMPARE(game.aliens().at(5).colour, QRgb(0xFFB39DDB)); // I
    QCOMPARE(game.aliens().at(6).colour, QRgb(0xFF4DD0E1)); // P
    QCOMPARE(game.aliens().at(4).colour, QRgb(0xFFFFF176)); // M
}

void TestCosmicVoidGame::armadaRowsGrowWithTheLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("firstShot");
    QTest::newRow("level 1") << 1 << 3 << 46.0 << 2.42;
    QTest::newRow("level 2") << 2 << 3 << 52.0 << 2.24;
    QTest::newRow("level 3") << 3 << 4 << 58.0 << 2.06;
    QTest::newRow("level 5") << 5 << 4 << 70.0 << 1.7;
    QTest::newRow("level 6") << 6 << 5 << 76.0 << 1.52;
    QTest::newRow("level 9") << 9 << 5 << 94.0 << 1.2;
    QTest::newRow("level 12") << 12 << 5 << 112.0 << 1.2;
}

void TestCosmicVoidGame::armadaRowsGrowWithTheLevel()
{
    QFETCH(int, level);
    QFETCH(int, rows);
    QFETCH(double, speed);
    QFETCH(double, firstShot);
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    game.setLevelForTest(level);
    game.spawnAlienWave();
    QCOMPARE(game.aliens().size(), rows * 7);
    QCOMPARE(game.aliens().last().y, 90.0 + 40 * (rows - 1));
    QCOMPARE(game.armadaSpeed(), speed);
    QCOMPARE(game.armadaDirection(), 1.0);
    QVERIFY(qAbs(game.alienShotTimer() - firstShot) < 1e-9);
    QVERIFY(!game.boss());
}

void TestCosmicVoidGame::tilesNeedShotsByRowAndLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("shots");
    QTest::newRow("level 1, top row") << 1 << 0 << 1;
    QTest::newRow("level 1, middle row") << 1 << 1 << 2;
    QTest::newRow("level 1, bottom row") << 1 << 2 << 2;
    QTest::newRow("level 2, top row") << 2 << 0 << 2;
    QTest::newRow("level 2, bottom row") << 2 << 2 << 2;
    QTest::newRow("level 6, bottom row") << 6 << 4 << 3;
}

void TestCosmicVoidGame::tilesNeedShotsByRowAndLevel()
{
    QFETCH(int, level);
    QFETCH(int, row);
    QFETCH(int, shots);
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    game.setLevelForTest(level);
    game.spawnAlienWave();
    const int index = row * 7 + 3;
    const int before = int(game.aliens().size());
    for (int shot = 1; shot <= shots; ++shot) {
        const Alien target = game.aliens().at(index);
        // Where the tile will be after the armada's move in the next step.
        const double x = target.x + game.armadaSpeed() / 60 + 15;
        game.playerShotsForTest().append(playerShotAt(x, target.y + 10));
        game.step();
        QVERIFY(game.playerShots().isEmpty());
        QCOMPARE(game.aliens().size(), shot < shots ? before : before - 1);
    }
    QCOMPARE(game.score(), 40 + 4 * level);
}

void TestCosmicVoidGame::fireHeldShootsVolleysAtTheCoolDown_data()
{
    QTest::addColumn<bool>("wings");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("shotsPerVolley");
    QTest::newRow("plain") << false << 14 << 1;
    QTest::newRow("wings") << true << 11 << 3;
}

void TestCosmicVoidGame::fireHeldShootsVolleysAtTheCoolDown()
{
    QFETCH(bool, wings);
    QFETCH(int, interval);
    QFETCH(int, shotsPerVolley);
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    if (wings)
        game.setWingsTimeForTest(9);
    game.setHeld(Control::Fire, true);
    QList<int> volleys;
    for (int step = 0; step < 60; ++step) {
        const double before = game.coolDown();
        game.step();
        if (game.coolDown() > before) {
            volleys.append(step);
            if (volleys.size() == 1) {
                QCOMPARE(game.playerShots().size(), shotsPerVolley);
                QCOMPARE(game.playerShots().first().x, 181.0 + 17 - (wings ? 16 : 0));
                QCOMPARE(game.playerShots().first().y, 436 - 460.0 / 60); // fired, then moved
            }
        }
    }
    QCOMPARE(volleys.first(), 0);
    for (int i = 1; i < volleys.size(); ++i)
        QCOMPARE(volleys.at(i) - volleys.at(i - 1), interval);
    QCOMPARE(volleys.size(), 59 / interval + 1);

    game.setHeld(Control::Fire, false);
    const qsizetype shots = game.playerShots().size();
    for (int step = 0; step < 30; ++step)
        game.step();
    QVERIFY(game.playerShots().size() <= shots);
}

void TestCosmicVoidGame::theShipMovesWithinItsLane()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    game.setHeld(Control::Left, true);
    game.step();
    QVERIFY(qAbs(game.playerX() - (181 - 260.0 / 60)) < 1e-9);
    game.setHeld(Control::Right, true);
    game.step();
    QVERIFY(qAbs(game.playerX() - (181 - 260.0 / 60)) < 1e-9);
    game.setHeld(Control::Right, false);
    for (int step = 0; step < 60; ++step)
        game.step();
    QCOMPARE(game.playerX(), 8.0);
    game.setHeld(Control::Left, false);
    game.setHeld(Control::Right, true);
    for (int step = 0; step < 100; ++step)
        game.step();
    QCOMPARE(game.playerX(), 354.0);
}

void TestCosmicVoidGame::theArmadaTurnsAtTheEdgesAndShoots()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    // The right column starts at 327 and turns once its right edge reaches 388: 27 units at 46 per second.
    int step = 0;
    while (game.armadaDirection() > 0 && step < 100) {
        game.step();
        ++step;
    }
    QCOMPARE(step, 36);
    QCOMPARE(game.aliens().first().y, 108.0);
    QVERIFY(game.aliens().last().x + 34 >= 388);
    QVERIFY(qAbs(game.aliens().first().age - 36.0 / 60) < 1e-9);

    // The first shot comes 2.42 s after the wave, from the tile the draw picks.
    random.queueInt(20, 21);
    game.setAlienShotTimerForTest(1.0 / 60 / 2);
    game.step();
    QCOMPARE(random.drawn(), 1);
    QCOMPARE(game.enemyShots().size(), 1);
    const Alien &shooter = game.aliens().at(20);
    const Projectile &shot = game.enemyShots().first();
    QCOMPARE(shot.x, shooter.x + 15);
    QVERIFY(qAbs(shot.y - (shooter.y + 24 + 148.0 / 60)) < 1e-9);
    QCOMPARE(shot.speed, 148.0);
    QCOMPARE(shot.width, 4.0);
    QCOMPARE(shot.height, 14.0);
    QVERIFY(qAbs(game.alienShotTimer() - 1.8) < 1e-9);
}

void TestCosmicVoidGame::theBossComesWhenTheLastTileGoes()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    game.aliensForTest() = {game.aliens().first()};
    const Alien target = game.aliens().first();
    game.playerShotsForTest().append(playerShotAt(target.x + 46.0 / 60 + 15, target.y + 10));
    game.step();
    QVERIFY(game.aliens().isEmpty());
    QCOMPARE(game.score(), 44);
    QVERIFY(game.boss());
    QCOMPARE(game.boss()->x, 115.0);
    QCOMPARE(game.boss()->y, 80.0);
    QCOMPARE(game.boss()->hitPoints, 160.0);
    QCOMPARE(game.boss()->maxHitPoints, 160.0);
    QCOMPARE(game.boss()->speed, 51.0);
    QCOMPARE(game.bossShotTimer(), 1.52);
}

void TestCosmicVoidGame::theBossFallsToTwentySevenShotsAndRaisesTheLevel()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    game.aliensForTest().clear();
    game.step();
    QVERIFY(game.boss());
    game.setShieldTimeForTest(5);
    game.setWingsTimeForTest(5);
    game.giftsForTest().append({200, 100, GiftType::Life, false});

    const auto shootBoss = [&game](int shots) {
        const Boss boss = *game.boss();
        for (int shot = 0; shot < shots; ++shot)
            game.playerShotsForTest().append(playerShotAt(boss.x + 80, boss.y + 20));
        game.step();
    };
    shootBoss(26);
    QVERIFY(game.boss());
    QCOMPARE(game.boss()->hitPoints, 4.0);
    QCOMPARE(game.level(), 1);
    QCOMPARE(game.score(), 0);

    game.enemyShotsForTest().append({10, 10, 100, 4, 14});
    shootBoss(1);
    QVERIFY(!game.boss());
    QCOMPARE(game.score(), 620);
    QCOMPARE(game.level(), 2);
    QCOMPARE(game.levelBanner(), std::optional<int>(2));
    QCOMPARE(game.levelBannerTime(), 2.4);
    QCOMPARE(game.aliens().size(), 21);
    QCOMPARE(game.armadaSpeed(), 52.0);
    QVERIFY(game.playerShots().isEmpty());
    QVERIFY(game.enemyShots().isEmpty());
    QVERIFY(game.gifts().isEmpty());
    // Shield and wings run on.
    QVERIFY(game.hasShield());
    QVERIFY(game.hasWings());
    QCOMPARE(game.lives(), 3);
}

void TestCosmicVoidGame::theBossMovesBobsAndShootsVolleys()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    game.setLevelForTest(2);
    game.aliensForTest().clear();
    game.step();
    QCOMPARE(game.boss()->hitPoints, 200.0);
    QCOMPARE(game.boss()->speed, 57.0);
    QVERIFY(qAbs(game.bossShotTimer() - 1.44) < 1e-9);

    game.step();
    QCOMPARE(game.boss()->x, 115 + 57.0 / 60);
    QVERIFY(qAbs(game.boss()->y - (70 + 18 * std::sin(0.02))) < 1e-9);

    game.bossForTest()->x = 213.5;
    game.setBossShotTimerForTest(0.001);
    game.step();
    QCOMPARE(game.boss()->speed, -57.0); // 213.5 + 0.95 + 170 reaches 384
    QCOMPARE(game.enemyShots().size(), 3);
    const Boss boss = *game.boss();
    for (int i = 0; i < 3; ++i) {
        const Projectile &shot = game.enemyShots().at(i);
        QCOMPARE(shot.x, boss.x + 82 + 20 * (i - 1));
        QVERIFY(qAbs(shot.y - (boss.y + 54 + 244.0 / 60)) < 1e-9);
        QCOMPARE(shot.speed, 244.0);
        QCOMPARE(shot.width, 6.0);
        QCOMPARE(shot.height, 16.0);
    }
    QVERIFY(qAbs(game.bossShotTimer() - 1.24) < 1e-9);

    game.bossForTest()->x = 16.5;
    game.step();
    QCOMPARE(game.boss()->speed, 57.0);
}

void TestCosmicVoidGame::lettersRunOnAcrossWavesAndGames()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    int gameOvers = 0;
    game.setGameOverHandler([&gameOvers] { ++gameOvers; });
    game.startGame();
    QCOMPARE(lettersOf(game.aliens()), QStringLiteral("LOREMIPSUMDOLORSITAME"));

    // The next wave goes on with the letters (and wraps round at the end of the text).
    game.setLevelForTest(2);
    game.spawnAlienWave();
    QCOMPARE(lettersOf(game.aliens()), QStringLiteral("TLOREMIPSUMDOLORSITAM"));
    QCOMPARE(game.glyphIndex(), 20);

    // The game ends and "Play Again" starts a new one at level 1 with 3 lives, still going on with the letters.
    game.setLivesForTest(1);
    game.enemyShotsForTest().append(shotOnShip());
    game.step();
    QVERIFY(!game.running());
    QCOMPARE(gameOvers, 1);
    game.startGame();
    QVERIFY(game.running());
    QCOMPARE(game.level(), 1);
    QCOMPARE(game.lives(), 3);
    QCOMPARE(game.score(), 0);
    QCOMPARE(lettersOf(game.aliens()), QStringLiteral("ETLOREMIPSUMDOLORSITA"));
    QCOMPARE(game.aliens().at(2).colour, QRgb(0xFFFFAB91)); // L

    // A new screen's game starts the text anew.
    CosmicVoidGame other(random);
    other.startGame();
    QCOMPARE(lettersOf(other.aliens()), QStringLiteral("LOREMIPSUMDOLORSITAME"));
}

void TestCosmicVoidGame::theInvasionLine_data()
{
    QTest::addColumn<double>("bottomAfterMove");
    QTest::addColumn<bool>("shield");
    QTest::addColumn<int>("lives");
    QTest::addColumn<double>("yShift");
    QTest::newRow("above the line") << 431.9 << false << 3 << 0.0;
    QTest::newRow("on the line") << 432.0 << false << 2 << 0.0;
    QTest::newRow("below the line") << 440.0 << false << 2 << 0.0;
    QTest::newRow("on the line, shield") << 432.0 << true << 3 << -30.0;
    QTest::newRow("above the line, shield") << 431.9 << true << 3 << 0.0;
}

void TestCosmicVoidGame::theInvasionLine()
{
    QFETCH(double, bottomAfterMove);
    QFETCH(bool, shield);
    QFETCH(int, lives);
    QFETCH(double, yShift);
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    if (shield)
        game.setShieldTimeForTest(5);
    QList<Alien> &aliens = game.aliensForTest();
    aliens.last().y = bottomAfterMove - 24;
    const QList<Alien> before = aliens;
    const double shotTimer = game.alienShotTimer();
    game.step();

    QCOMPARE(game.lives(), lives);
    QVERIFY(game.running());
    QCOMPARE(game.aliens().size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        QCOMPARE(game.aliens().at(i).y, before.at(i).y + yShift);
        QCOMPARE(game.aliens().at(i).hitPoints, before.at(i).hitPoints);
    }
    // A life lost to the armada ends its step: no shot timer runs down.
    if (lives < 3) {
        QCOMPARE(game.alienShotTimer(), shotTimer);
        QCOMPARE(game.message(), QStringLiteral("LIFE LOST • 2 LEFT"));
        QCOMPARE(game.messageColour(), colors::kRedAccent);
    } else {
        QVERIFY(game.alienShotTimer() < shotTimer);
    }
}

void TestCosmicVoidGame::anArmadaAtTheLineCostsALifeEveryStepUntilGameOver()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    int gameOvers = 0;
    game.setGameOverHandler([&gameOvers] { ++gameOvers; });
    game.startGame();
    game.aliensForTest().last().y = 420;
    // An enemy shot on the ship in the step of the last life does not end the game a second time.
    game.step();
    QCOMPARE(game.lives(), 2);
    game.step();
    QCOMPARE(game.lives(), 1);
    game.enemyShotsForTest().append(shotOnShip());
    game.step();
    QCOMPARE(game.lives(), 0);
    QVERIFY(!game.running());
    QCOMPARE(gameOvers, 1);
    game.step();
    QCOMPARE(game.lives(), 0);
    QCOMPARE(gameOvers, 1);
}

void TestCosmicVoidGame::aLostLifeKeepsTheArmadaAndResetsTheShip()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    game.aliensForTest()[3].hitPoints = 0.5;
    game.setHeld(Control::Left, true);
    game.setHeld(Control::Fire, true);
    game.step();
    game.setHeld(Control::Right, true);
    game.setWingsTimeForTest(4);
    game.setShieldTimeForTest(0);
    game.setGiftTimerForTest(3);
    game.giftsForTest().append({100, 100, GiftType::Wings, false});
    game.playerShotsForTest().append({300, 300, -460, 4, 12});
    game.enemyShotsForTest().append({game.playerX() + 17, 445 - 140.0 / 60, 140, 4, 14});
    game.enemyShotsForTest().append({50, 50, 140, 4, 14});
    QList<Alien> expected = game.aliens();
    for (Alien &alien : expected) {
        alien.x += 46.0 / 60;
        alien.age += 1.0 / 60;
    }
    game.step();

    QCOMPARE(game.lives(), 2);
    QCOMPARE(game.aliens().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(game.aliens().at(i).x, expected.at(i).x);
        QCOMPARE(game.aliens().at(i).y, expected.at(i).y);
        QCOMPARE(game.aliens().at(i).hitPoints, expected.at(i).hitPoints);
    }
    QVERIFY(game.playerShots().isEmpty());
    QVERIFY(game.enemyShots().isEmpty());
    QVERIFY(game.gifts().isEmpty());
    QVERIFY(!game.hasWings());
    QCOMPARE(game.giftTimer(), 8.0);
    QCOMPARE(game.playerX(), 181.0);
    QVERIFY(!game.held(Control::Left));
    QVERIFY(!game.held(Control::Right));
    QVERIFY(!game.held(Control::Fire));
    QCOMPARE(game.message(), QStringLiteral("LIFE LOST • 2 LEFT"));
    QCOMPARE(game.messageTime(), 2.4);

    // A key still held must be pressed again: the ship stays until then.
    game.step();
    QCOMPARE(game.playerX(), 181.0);
    QVERIFY(game.playerShots().isEmpty());
}

void TestCosmicVoidGame::theShieldStopsEnemyShots()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    game.setShieldTimeForTest(7);
    game.enemyShotsForTest().append(shotOnShip());
    game.enemyShotsForTest().append(shotOnShip());
    game.enemyShotsForTest().append({20, 20, 140, 4, 14});
    // The check goes on to the player's shots.
    const Alien target = game.aliens().first();
    game.playerShotsForTest().append(playerShotAt(target.x + 46.0 / 60 + 15, target.y + 10));
    game.step();
    QCOMPARE(game.lives(), 3);
    QCOMPARE(game.enemyShots().size(), 1);
    QCOMPARE(game.aliens().size(), 20);
    QVERIFY(qAbs(game.shieldTime() - (7 - 1.0 / 60)) < 1e-9);
}

void TestCosmicVoidGame::giftsFallAndApply_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("lives");
    QTest::addColumn<double>("wings");
    QTest::addColumn<double>("shield");
    QTest::addColumn<QString>("message");
    QTest::newRow("life") << int(GiftType::Life) << 4 << 2.0 << 3.0 << QStringLiteral("EXTRA LIFE!  4 TOTAL");
    QTest::newRow("wings set back to 9") << int(GiftType::Wings) << 3 << 9.0 << 3.0 << QString();
    QTest::newRow("shield set back to 7") << int(GiftType::Shield) << 3 << 2.0 << 7.0 << QString();
}

void TestCosmicVoidGame::giftsFallAndApply()
{
    QFETCH(int, type);
    QFETCH(int, lives);
    QFETCH(double, wings);
    QFETCH(double, shield);
    QFETCH(QString, message);
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    game.setWingsTimeForTest(2 + 1.0 / 60);
    game.setShieldTimeForTest(3 + 1.0 / 60);
    // The gift drawn falls from x = 40 + 320 r right onto the ship; the next one comes 8 + 8 r later.
    random.queueInt(type, 3);
    random.queue((200 - 40) / 320.0);
    random.queue(0.25);
    game.setGiftTimerForTest(1.0 / 120);
    game.step();
    QCOMPARE(game.gifts().size(), 1);
    QCOMPARE(game.gifts().first().x, 200.0);
    QCOMPARE(game.gifts().first().y, -20.0);
    QCOMPARE(int(game.gifts().first().type), type);
    QCOMPARE(game.giftTimer(), 10.0);

    game.giftsForTest().first().y = 428; // its box reaches 1 into the ship's after the next fall
    game.setWingsTimeForTest(2 + 1.0 / 60);
    game.setShieldTimeForTest(3 + 1.0 / 60);
    game.step();
    QVERIFY(game.gifts().first().collected);
    QCOMPARE(game.lives(), lives);
    QVERIFY(qAbs(game.wingsTime() - wings) < 1e-9);
    QVERIFY(qAbs(game.shieldTime() - shield) < 1e-9);
    QCOMPARE(game.message(), message);
    if (!message.isEmpty())
        QCOMPARE(game.messageColour(), colors::kGreenAccent);
    game.step();
    QVERIFY(game.gifts().isEmpty());
    QCOMPARE(game.lives(), lives);
}

void TestCosmicVoidGame::extraLivesHaveNoLimitAndCollectedGiftsGo()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    for (int i = 0; i < 4; ++i)
        game.applyGift(GiftType::Life);
    QCOMPARE(game.lives(), 7);
    QCOMPARE(game.message(), QStringLiteral("EXTRA LIFE!  7 TOTAL"));

    // Gifts below 530 go.
    game.giftsForTest().append({20, 529.5, GiftType::Shield, false});
    game.giftsForTest().append({20, 528.5, GiftType::Shield, false});
    game.step();
    QCOMPARE(game.gifts().size(), 1);
    QCOMPARE(game.gifts().first().y, 529.5);
}

void TestCosmicVoidGame::bannersFadeAndGo()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    game.applyGift(GiftType::Life);
    for (int step = 0; step < 143; ++step)
        game.step();
    QCOMPARE(game.levelBanner(), std::optional<int>(1));
    QVERIFY(game.hasMessage());
    QVERIFY(game.levelBannerTime() > 0 && game.levelBannerTime() < 0.02);
    // 2.4 s of steps (the last 1/60 s a hair longer, as the time is counted down step by step).
    game.step();
    game.step();
    QCOMPARE(game.levelBanner(), std::nullopt);
    QVERIFY(!game.hasMessage());
    QCOMPARE(game.levelBannerTime(), 0.0);
}

void TestCosmicVoidGame::touchingEdgesDoNotCollide()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    game.startGame();
    // An enemy shot whose bottom touches the ship's top after its move, and one beside the ship's right edge.
    game.enemyShotsForTest().append({190, 440 - 14 - 140.0 / 60, 140, 4, 14});
    game.enemyShotsForTest().append({181 + 38, 450 - 140.0 / 60, 140, 4, 14});
    game.step();
    QCOMPARE(game.lives(), 3);
    QCOMPARE(game.enemyShots().size(), 2);
    game.step();
    QCOMPARE(game.lives(), 2);
}

void TestCosmicVoidGame::pauseStopsStepsButNotKeys()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    int gameOvers = 0;
    game.setGameOverHandler([&gameOvers] { ++gameOvers; });
    game.startGame();
    game.togglePause();
    QVERIFY(game.paused());
    const double x = game.aliens().first().x;
    game.setHeld(Control::Right, true);
    game.step();
    QCOMPARE(game.aliens().first().x, x);
    QCOMPARE(game.playerX(), 181.0);
    QVERIFY(game.held(Control::Right));
    game.togglePause();
    game.step();
    QVERIFY(game.playerX() > 181);

    // P does nothing once the game is over.
    game.setLivesForTest(1);
    game.enemyShotsForTest().append({game.playerX() + 17, 445 - 140.0 / 60, 140, 4, 14});
    game.step();
    QVERIFY(!game.running());
    game.togglePause();
    QVERIFY(!game.paused());
}

void TestCosmicVoidGame::theLastLifeEndsTheGameOnce()
{
    ScriptedRandom random;
    CosmicVoidGame game(random);
    int gameOvers = 0;
    game.setGameOverHandler([&gameOvers] { ++gameOvers; });
    game.startGame();
    game.setLivesForTest(1);
    game.enemyShotsForTest().append(shotOnShip());
    game.enemyShotsForTest().append(shotOnShip());
    game.step();
    QCOMPARE(game.lives(), 0);
    QCOMPARE(gameOvers, 1);
    QVERIFY(!game.running());
    // A finished game takes no more steps.
    const double x = game.aliens().first().x;
    game.step();
    QCOMPARE(game.aliens().first().x, x);
}

QUORVEL_TEST_MAIN(TestCosmicVoidGame)
#include "tst_cosmic_void_game.moc"
