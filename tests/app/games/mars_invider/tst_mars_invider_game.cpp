// The rules of Mars Invider, stepped tick by tick with scripted random draws.
#include "app/games/mars_invider/mars_invider_game.h"
#include "tests/app/games/scripted_random.h"

#include <QTest>

#include <cmath>

using namespace quorvel::app;
using namespace quorvel::app::mars_invider;
using quorvel::app::test::ScriptedRandom;

namespace {

// Keeps the spawn timers from running out, so a test sees only what it placed.
void silence(MarsInviderGame &game)
{
    State &s = game.mutableState();
    s.obstacleTimer = s.enemyTimer = s.crateTimer = s.shieldCapsuleTimer = s.lifeCapsuleTimer = 1e9;
}

void steps(MarsInviderGame &game, int count)
{
    for (int i = 0; i < count; ++i)
        game.step();
}

Obstacle rock(double x, double width = 20, double height = 20)
{
    return {ObstacleType::Rock, x, width, height};
}

Obstacle crater(double x, double width = 60)
{
    return {ObstacleType::Crater, x, width, 0};
}

} // namespace

class TestMarsInviderGame : public QObject {
    Q_OBJECT
private slots:
    void startValues()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        QCOMPARE(random.drawn(), 320); // 80 stars, four draws each
        const State &s = game.state();
        QCOMPARE(s.stars.size(), 80);
        QCOMPARE(s.lives, 3);
        QCOMPARE(s.level, 1);
        QCOMPARE(s.speed, 230.0);
        QCOMPARE(s.roverX, 110.0);
        QCOMPARE(s.roverY, 280.0);
        QCOMPARE(s.obstacleTimer, 0.6);
        QCOMPARE(s.enemyTimer, 1.2);
        QCOMPARE(s.crateTimer, 6.0);
        QCOMPARE(s.shieldCapsuleTimer, 14.0);
        QCOMPARE(s.lifeCapsuleTimer, 20.0);
        QVERIFY(game.isOnGround());
    }

    // Play Again puts every item back but keeps the stars, drawing nothing new.
    void startGameKeepsTheStars()
    {
        ScriptedRandom random({}, 0.5);
        MarsInviderGame game(random);
        const QList<Star> stars = game.state().stars;
        State &s = game.mutableState();
        s.score = 900;
        s.lives = 1;
        s.distance = 8000;
        s.over = true;
        s.obstacles.append(rock(300));
        const int drawn = random.drawn();
        game.startGame();
        QCOMPARE(random.drawn(), drawn);
        QCOMPARE(game.state().score, 0);
        QCOMPARE(game.state().lives, 3);
        QCOMPARE(game.state().distance, 0.0);
        QVERIFY(!game.state().over);
        QVERIFY(game.state().obstacles.isEmpty());
        QCOMPARE(game.state().stars.size(), stars.size());
        QCOMPARE(game.state().stars.first().x, stars.first().x);
    }

    // The level is taken from the distance at the start of a step: 2600 and 5200 start levels 2 and 3, each with
    // its ground speed and a level banner of 2.4 s.
    void levelFollowsDistance_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("speed");
        QTest::newRow("just below 2600") << 2599.9 << 1 << 230.0;
        QTest::newRow("2600") << 2600.0 << 2 << 252.0;
        QTest::newRow("just below 5200") << 5199.9 << 2 << 252.0;
        QTest::newRow("5200") << 5200.0 << 3 << 274.0;
        QTest::newRow("level 16") << 15.0 * 2600 << 16 << 560.0;
    }
    void levelFollowsDistance()
    {
        QFETCH(double, distance);
        QFETCH(int, level);
        QFETCH(double, speed);
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        game.mutableState().distance = distance;
        game.mutableState().level = MarsInviderGame::levelForDistance(distance - 1); // the level before
        game.mutableState().speed = MarsInviderGame::speedForLevel(game.state().level);
        const bool changes = game.state().level != level;
        game.step();
        QCOMPARE(game.state().level, level);
        QCOMPARE(game.state().speed, speed);
        QCOMPARE(game.state().distance, distance + speed / 60);
        QCOMPARE(game.state().levelBanner.number.value_or(-1), changes ? level : -1);
        if (changes)
            QCOMPARE(game.state().levelBanner.time, 2.4 - 1.0 / 60);
    }

    // Driven from the start: the first level change comes in the step after the distance passed 2600, then the
    // ground moves at 252 per second; the level banner shows 2 for 2.4 s and then loses its number.
    void drivingReachesLevelTwo()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        int stepsToLevelTwo = 0;
        while (game.state().level == 1) {
            game.step();
            ++stepsToLevelTwo;
        }
        QCOMPARE(stepsToLevelTwo, int(std::ceil(2600 / (230.0 / 60))) + 1);
        QCOMPARE(game.state().speed, 252.0);
        QCOMPARE(game.state().levelBanner.number.value_or(-1), 2);
        const double before = game.state().distance;
        game.step();
        QCOMPARE(game.state().distance - before, 252.0 / 60);
        steps(game, 141); // 143 steps of the 144 of 2.4 s
        QCOMPARE(game.state().levelBanner.number.value_or(-1), 2);
        steps(game, 2);
        QCOMPARE(game.state().levelBanner.time, 0.0);
        QVERIFY(!game.state().levelBanner.number.has_value());
        QCOMPARE(game.state().lives, 3);
    }

    // Without hits the score is the distance in tens; shot-down enemies and rocks add their points, which stay.
    void scoreIsDistanceWithoutHits()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        for (int i = 0; i < 1500; ++i) {
            game.step();
            QCOMPARE(game.state().score, game.distanceMetres());
        }
        QVERIFY(game.state().level >= 2);
    }

    void shotsAddPoints()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        // An enemy right ahead of the forward bullet and a rock in the way of a second one.
        game.shoot();
        const Bullet first = s.bullets.first();
        s.enemies.append({first.x + 9.3 + 4, first.y, 12, 0});
        game.step();
        QCOMPARE(s.enemies.size(), 0);
        QCOMPARE(s.bullets.size(), 0);
        QCOMPARE(s.score, game.distanceMetres() + 120);

        steps(game, 11); // the cool-down runs out
        game.shoot();
        const Bullet second = s.bullets.first();
        s.obstacles.append(rock(second.x + 9.3 + 2, 20, 280 - second.y + 1)); // the rock just reaches the bullet
        s.obstacles.first().x += 230.0 / 60;
        game.step();
        QCOMPARE(s.obstacles.size(), 0);
        QCOMPARE(s.bullets.size(), 0);
        QCOMPARE(s.score, game.distanceMetres() + 160);
        steps(game, 300);
        QCOMPARE(s.score, game.distanceMetres() + 160);
    }

    // A crater is fatal only with the rover on the ground over it; a rock on any overlap; neither with the shield.
    void obstaclesAgainstTheRover_data()
    {
        QTest::addColumn<bool>("isCrater");
        QTest::addColumn<double>("roverY");
        QTest::addColumn<double>("verticalSpeed");
        QTest::addColumn<double>("shieldTime");
        QTest::addColumn<bool>("crashes");
        QTest::newRow("crater, on the ground") << true << 280.0 << 0.0 << 0.0 << true;
        QTest::newRow("crater, rover in the air") << true << 200.0 << 0.0 << 0.0 << false;
        QTest::newRow("crater, rover just above it rising") << true << 279.9 << -300.0 << 0.0 << false;
        QTest::newRow("crater, on the ground, shield") << true << 280.0 << 0.0 << 3.0 << false;
        QTest::newRow("rock, on the ground") << false << 280.0 << 0.0 << 0.0 << true;
        QTest::newRow("rock, rover low in the air") << false << 270.0 << -400.0 << 0.0 << true;
        QTest::newRow("rock, rover above it") << false << 200.0 << -400.0 << 0.0 << false;
        QTest::newRow("rock, on the ground, shield") << false << 280.0 << 0.0 << 3.0 << false;
    }
    void obstaclesAgainstTheRover()
    {
        QFETCH(bool, isCrater);
        QFETCH(double, roverY);
        QFETCH(double, verticalSpeed);
        QFETCH(double, shieldTime);
        QFETCH(bool, crashes);
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        s.roverY = roverY;
        s.verticalSpeed = verticalSpeed;
        s.shieldTime = shieldTime;
        s.obstacles.append(isCrater ? crater(130) : rock(130));
        game.step();
        QCOMPARE(s.lives, crashes ? 2 : 3);
        QCOMPARE(s.safeTime, crashes ? 1.2 : 0.0);
        QCOMPARE(s.obstacles.isEmpty(), crashes);
    }

    // A crater is crossed in a jump and becomes fatal when the rover lands in it.
    void craterHarmlessInTheAirFatalOnLanding()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        s.obstacles.append(crater(170, 400)); // reaches under the rover only after a few steps
        game.jump();
        steps(game, 20);
        QVERIFY(!game.isOnGround());
        QVERIFY(s.obstacles.first().x < game.roverRect().right());
        QCOMPARE(s.lives, 3);
        while (!game.isOnGround() && s.lives == 3)
            game.step();
        QCOMPARE(s.lives, 2);
        QCOMPARE(s.crashBanner.number.value_or(-1), 2);
    }

    // Touching edges do not count as an overlap.
    void touchingDoesNotCrash()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        // After the step the rock's left edge is exactly at the rover's right edge (156).
        s.obstacles.append(rock(156 + 230.0 / 60));
        game.step();
        QVERIFY(s.obstacles.first().x == 156.0);
        QCOMPARE(s.lives, 3);
        game.step();
        QCOMPARE(s.lives, 2);
    }

    void enemiesCrashUnlessShielded_data()
    {
        QTest::addColumn<double>("shieldTime");
        QTest::addColumn<bool>("crashes");
        QTest::newRow("no shield") << 0.0 << true;
        QTest::newRow("shield") << 2.0 << false;
    }
    void enemiesCrashUnlessShielded()
    {
        QFETCH(double, shieldTime);
        QFETCH(bool, crashes);
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        s.shieldTime = shieldTime;
        s.enemies.append({140, 250, 14, 0});
        game.step();
        QCOMPARE(s.lives, crashes ? 2 : 3);
    }

    // A crash costs a life, puts the rover back, clears the field and the pickups' effects, and gives 1.2 s in which
    // nothing crashes the rover and nothing is collected while bullets still hit; distance, score and level run on.
    void crashAndSafeTime()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        s.distance = 2200;
        s.score = 220;
        s.roverX = 300;
        s.forwardHeld = true;
        s.horizontalSpeed = 100;
        s.verticalFireTime = 4;
        s.shieldTime = 0;
        s.enemies.append({330, 265, 14, 0});
        s.ammoCrates.append({600, 266, 0, true});
        s.bases.append(BaseStructure{500});
        s.baseLevel = 1;
        game.step();
        QCOMPARE(s.lives, 2);
        QCOMPARE(s.safeTime, 1.2);
        QCOMPARE(s.crashBanner.number.value_or(-1), 2);
        QCOMPARE(s.crashBanner.time, 1.8);
        QCOMPARE(s.roverX, 110.0);
        QCOMPARE(s.horizontalSpeed, 0.0);
        QVERIFY(!s.forwardHeld);
        QCOMPARE(s.verticalFireTime, 0.0);
        QVERIFY(s.enemies.isEmpty() && s.ammoCrates.isEmpty() && s.bases.isEmpty());
        QCOMPARE(s.baseLevel, 0);
        QVERIFY(s.distance > 2200);
        QCOMPARE(s.score, 220 + 0); // 2200 + 3.83 stays within the same ten

        // During the safe time: a rock and an enemy on the rover do nothing, a landed crate is not collected, a
        // bullet still shoots a rock apart.
        s.obstacles.append(rock(120));
        s.enemies.append({130, 265, 14, 0});
        s.ammoCrates.append({115, 266, 0, true});
        s.bullets.append({400, 270, 560, 0});
        s.obstacles.append(rock(400 + 9.3 + 2));
        game.step();
        QCOMPARE(s.lives, 2);
        QCOMPARE(s.verticalFireTime, 0.0);
        QCOMPARE(s.ammoCrates.size(), 1);
        QCOMPARE(s.obstacles.size(), 1);
        QVERIFY(s.bullets.isEmpty());
        QCOMPARE(s.score, game.distanceMetres() + 40);

        // The safe time lasts 1.2 s from the crash (72 steps); in the step it runs out the rock crashes the rover.
        s.obstacles = {rock(100, 2000)};
        s.enemies.clear();
        s.ammoCrates.clear();
        int protectedSteps = 1;
        while (s.lives == 2) {
            game.step();
            QVERIFY(s.lives == 1 || s.safeTime > 0);
            ++protectedSteps;
        }
        QVERIFY2(protectedSteps == 72 || protectedSteps == 73, qPrintable(QString::number(protectedSteps)));
    }

    // The last life ends the game: the loop's steps stop and nothing moves any more.
    void lastLifeEndsTheGame()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        s.lives = 1;
        s.obstacles.append(rock(120));
        game.step();
        QVERIFY(s.over);
        QCOMPARE(s.lives, 0);
        const double distance = s.distance;
        game.step();
        QCOMPARE(s.distance, distance);
        QVERIFY(!game.togglePause());
        QVERIFY(!s.paused);
        game.shoot();
        QVERIFY(s.bullets.isEmpty());
    }

    // The base of a level comes once, when the distance passes 2050 into the level, and again after a crash that
    // cleared it while the distance is still in that stretch.
    void oneBasePerLevel()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        s.distance = 2046;
        game.step();
        QVERIFY(s.bases.isEmpty());
        game.step();
        QCOMPARE(s.bases.size(), 1);
        QCOMPARE(s.bases.first().x, 860.0 - 230.0 / 60);
        QCOMPARE(s.baseLevel, 1);
        steps(game, 100);
        QCOMPARE(s.bases.size(), 1);

        s.enemies.append({130, 265, 14, 0});
        game.step();
        QCOMPARE(s.lives, 2);
        QVERIFY(s.bases.isEmpty());
        game.step();
        QCOMPARE(s.bases.size(), 1);
        QCOMPARE(s.baseLevel, 1);

        // Level 2 brings its own base at 2600 + 2050 and no other before.
        int basesPlaced = 1;
        while (s.distance < 2 * 2600 - 10) {
            const int before = s.baseLevel;
            game.step();
            if (s.baseLevel != before) {
                ++basesPlaced;
                QCOMPARE(s.baseLevel, 2);
                QVERIFY(std::fmod(s.distance, 2600) > 2050);
                QVERIFY(std::fmod(s.distance, 2600) < 2050 + 252.0 / 60);
            }
        }
        QCOMPARE(basesPlaced, 2);
        // A base scrolls with the ground and leaves once its right edge is 100 left of the field.
        s.bases = {BaseStructure{-299}};
        game.step();
        QVERIFY(s.bases.isEmpty());
    }

    // Only a landed crate driven into gives vertical fire; once collected it is gone.
    void cratesCollectedOnlyOnceLanded()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        // A crate falling onto the rover: it passes through the rover's box before it lands.
        s.ammoCrates.append({140, 250, 200, false});
        game.step();
        QVERIFY(!s.ammoCrates.first().landed);
        QVERIFY(QRectF(s.ammoCrates.first().x, s.ammoCrates.first().y, 24, 16).intersects(game.roverRect()));
        QCOMPARE(s.verticalFireTime, 0.0);
        while (!s.ammoCrates.isEmpty() && !s.ammoCrates.first().landed)
            game.step();
        QCOMPARE(s.ammoCrates.size(), 0); // collected in the step it landed
        QCOMPARE(s.verticalFireTime, 6.0);

        // With vertical fire a shot fires forward and upwards.
        game.shoot();
        QCOMPARE(s.bullets.size(), 2);
        QCOMPARE(s.bullets[1].x, s.roverX + 21);
        QCOMPARE(s.bullets[1].vy, -420.0);
        QVERIFY(s.bullets[1].isVertical());
    }

    // A crate hit by a bullet is lost, in the air or landed.
    void crateShotIsLost_data()
    {
        QTest::addColumn<bool>("landed");
        QTest::newRow("in the air") << false;
        QTest::newRow("landed") << true;
    }
    void crateShotIsLost()
    {
        QFETCH(bool, landed);
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        const double y = landed ? 266 : 258;
        s.ammoCrates.append({300, y, 0, landed});
        s.bullets.append({300 - 9.3 + 0.8 * 230 / 60 + 1, y + 4, 560, 0});
        game.step();
        QVERIFY(s.ammoCrates.isEmpty());
        QVERIFY(s.bullets.isEmpty());
        QCOMPARE(s.score, game.distanceMetres());
        QCOMPARE(s.verticalFireTime, 0.0);
    }

    // A bullet that shot a rock apart still destroys a crate it overlaps; one that shot down an enemy does not.
    void bulletAfterRockStillHitsCrate()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        s.bullets.append({300, 270, 560, 0});
        const double bx = 300 + 560.0 / 60;
        s.obstacles.append(rock(bx + 230.0 / 60 + 2));
        s.ammoCrates.append({bx + 0.8 * 230 / 60 + 3, 266, 0, true});
        game.step();
        QVERIFY(s.obstacles.isEmpty());
        QVERIFY(s.ammoCrates.isEmpty());

        s.bullets.append({300, 268, 560, 0});
        s.enemies.append({bx, 268 - 14 * std::sin(2.2 / 60) / 60, 10, 0});
        s.ammoCrates.append({bx + 0.8 * 230 / 60 + 3, 266, 0, true});
        game.step();
        QVERIFY(s.enemies.isEmpty());
        QCOMPARE(s.ammoCrates.size(), 1);
    }

    // Two bullets reaching one enemy in the same step shoot it down once: it scores 120, and the second bullet
    // flies on.
    void enemyShotDownCountsOnce()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        s.bullets.append({200, 150, 560, 0});
        s.bullets.append({209.3 + 3 - 560.0 / 60, 150 + 420.0 / 60, 0, -420});
        s.enemies.append({209.3 + 3 + 0.9 * 230 / 60, 150, 18, 0});
        game.step();
        QVERIFY(s.enemies.isEmpty());
        QCOMPARE(s.bullets.size(), 1);
        QCOMPARE(s.score, game.distanceMetres() + 120);
    }

    // A second shield or crate sets its time back to 6 s; extra lives have no limit.
    void pickupsSetNotAdd()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        s.shieldTime = 2;
        s.verticalFireTime = 3;
        const double drift = 230.0 / 60;
        s.shieldCapsules.append({130 + 0.75 * drift, 256, 0, true});
        s.ammoCrates.append({130 + 0.8 * drift, 266, 0, true});
        s.lifeCapsules.append({130 + 0.78 * drift, 254, 0, true});
        game.step();
        QCOMPARE(s.shieldTime, 6.0);
        QCOMPARE(s.verticalFireTime, 6.0);
        QCOMPARE(s.lives, 4);
        QCOMPARE(s.extraLifeBanner.number.value_or(-1), 4);
        QCOMPARE(s.extraLifeBanner.time, 1.8);
        for (int more = 5; more <= 7; ++more) {
            s.lifeCapsules.append({130 + 0.78 * drift, 254, 0, true});
            game.step();
            QCOMPARE(s.lives, more);
        }
        QVERIFY(s.shieldCapsules.isEmpty() && s.ammoCrates.isEmpty() && s.lifeCapsules.isEmpty());
    }

    // The shield lasts 6 s: 360 steps, then a rock crashes the rover again.
    void shieldRunsOut()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        s.shieldTime = 6;
        int shieldedSteps = 0;
        while (s.lives == 3) {
            s.obstacles = {rock(120)};
            game.step();
            QCOMPARE(s.lives == 3, s.shieldTime > 0);
            ++shieldedSteps;
        }
        QVERIFY2(shieldedSteps == 360 || shieldedSteps == 361, qPrintable(QString::number(shieldedSteps)));
    }

    // Holding forward accelerates by 420 per second up to 240; releasing brakes by 520 per second to a stop;
    // the rover stays within 40..480 and stops at a limit.
    void drivingForwardAndBraking()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        QVERIFY(game.setForwardPressed(true));
        QVERIFY(!game.setForwardPressed(true));
        game.step();
        QCOMPARE(s.horizontalSpeed, 7.0);
        steps(game, 40);
        QCOMPARE(s.horizontalSpeed, 240.0);
        QVERIFY(game.setForwardPressed(false));
        game.step();
        QCOMPARE(s.horizontalSpeed, 240 - 520.0 / 60);
        int braking = 1;
        while (s.horizontalSpeed > 0) {
            game.step();
            ++braking;
        }
        QCOMPARE(s.horizontalSpeed, 0.0);
        QCOMPARE(braking, int(std::ceil(240 / (520.0 / 60))));
        game.setForwardPressed(true);
        game.setBackwardPressed(true); // both held: braking
        s.horizontalSpeed = 0.8;
        game.step();
        QCOMPARE(s.horizontalSpeed, 0.0);

        game.setBackwardPressed(false);
        for (int i = 0; i < 600; ++i)
            game.step();
        QCOMPARE(s.roverX, 480.0);
        QCOMPARE(s.horizontalSpeed, 0.0);
        game.setForwardPressed(false);
        game.setBackwardPressed(true);
        for (int i = 0; i < 600; ++i)
            game.step();
        QCOMPARE(s.roverX, 40.0);
        QCOMPARE(s.horizontalSpeed, 0.0);
    }

    // A jump only from the ground; holding drop pulls the rover down faster.
    void jumpAndDrop()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        game.jump();
        QCOMPARE(s.verticalSpeed, -520.0);
        game.step();
        game.jump();
        QCOMPARE(s.verticalSpeed, -520.0 + 1050.0 / 60);
        int plain = 0;
        while (!game.isOnGround()) {
            game.step();
            ++plain;
        }
        game.setDropPressed(true);
        game.jump();
        game.step();
        QCOMPARE(s.verticalSpeed, -520.0 + 2350.0 / 60); // off the ground once the jump has its speed
        int dropped = 0;
        while (!game.isOnGround()) {
            game.step();
            ++dropped;
        }
        QVERIFY(dropped < plain / 2 + 3);
        QVERIFY(dropped > 0);

        game.mutableState().paused = true;
        game.jump();
        QCOMPARE(s.verticalSpeed, 0.0);
    }

    void shotCooldown()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        game.shoot();
        QCOMPARE(s.bullets.size(), 1);
        QCOMPARE(s.bullets.first().x, 110.0 + 52);
        QCOMPARE(s.bullets.first().y, 280 - 14.3);
        QVERIFY(!s.bullets.first().isVertical());
        game.shoot();
        QCOMPARE(s.bullets.size(), 1);
        steps(game, 10);
        game.shoot();
        QCOMPARE(s.bullets.size(), 1);
        game.step(); // 11 steps of 1/60 s: 0.183 s
        game.shoot();
        QCOMPARE(s.bullets.size(), 2);
    }

    void pause()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        QVERIFY(game.togglePause());
        game.step();
        QCOMPARE(s.distance, 0.0);
        game.shoot();
        game.jump();
        QVERIFY(s.bullets.isEmpty());
        QCOMPARE(s.verticalSpeed, 0.0);
        QVERIFY(game.setForwardPressed(true)); // the flags still follow the keys
        QVERIFY(game.togglePause());
        game.step();
        QVERIFY(s.distance > 0);
    }

    // The draws of each spawn, in order: type, position and size, then the next interval.
    void spawnsDrawInOrder()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        State &s = game.mutableState();
        s.enemyTimer = s.crateTimer = s.shieldCapsuleTimer = s.lifeCapsuleTimer = 1e9;
        s.obstacleTimer = 0;
        random.queue(0.2);        // < 0.25: a crater
        random.queue(0.5);        // x
        random.queue(0.5);        // width
        random.queue(1.0 - 1e-9); // interval
        game.step();
        QCOMPARE(s.obstacles.size(), 1);
        QCOMPARE(s.obstacles.first().type, ObstacleType::Crater);
        QCOMPARE(s.obstacles.first().x, 720.0); // placed after this step's scrolling
        QCOMPARE(s.obstacles.first().width, 52 + 23.0);
        QVERIFY(std::abs(s.obstacleTimer - (0.95 - 0.035 + 0.35)) < 1e-6);

        s.obstacleTimer = 0;
        s.enemyTimer = 0;
        s.crateTimer = 0;
        s.shieldCapsuleTimer = 0;
        s.lifeCapsuleTimer = 0;
        for (double v : {0.25, 0.5, 0.5, 0.5, 0.0, 0.5, 0.5, 0.5, 0.5, 0.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5})
            random.queue(v);
        game.step();
        QCOMPARE(s.obstacles.last().type, ObstacleType::Rock);
        QCOMPARE(s.obstacles.last().x, 640 + 60.0);
        QCOMPARE(s.obstacles.last().width, 18 + 7.0);
        QCOMPARE(s.obstacles.last().height, 16 + 6.0);
        QCOMPARE(s.obstacleTimer, 0.95 - 0.035);
        const Enemy enemy = s.enemies.first();
        QCOMPARE(enemy.x, 640 + 120.0);
        QCOMPARE(enemy.y, 70 + 55.0);
        QCOMPARE(enemy.radius, 12 + 3.5);
        QCOMPARE(enemy.phase, M_PI);
        QCOMPARE(s.enemyTimer, 1.85);
        QCOMPARE(s.ammoCrates.first().x, 700 + 70.0);
        QCOMPARE(s.ammoCrates.first().y, 30.0);
        QCOMPARE(s.ammoCrates.first().vy, -90.0);
        QCOMPARE(s.crateTimer, 10.0);
        QCOMPARE(s.shieldCapsules.first().x, 760 + 80.0);
        QCOMPARE(s.shieldCapsules.first().vy, -100.0);
        QCOMPARE(s.shieldCapsuleTimer, 22.0);
        QCOMPARE(s.lifeCapsules.first().x, 730 + 60.0);
        QCOMPARE(s.lifeCapsules.first().vy, -80.0);
        QCOMPARE(s.lifeCapsuleTimer, 29.0);
    }

    // How often craters come and how fast obstacles and enemies follow, by level.
    void tuningByLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("craterDraw");
        QTest::addColumn<bool>("crater");
        QTest::addColumn<double>("obstacleInterval");
        QTest::addColumn<double>("enemyInterval");
        QTest::newRow("level 1, 0.249") << 1 << 0.249 << true << 0.915 << 1.85;
        QTest::newRow("level 1, 0.25") << 1 << 0.25 << false << 0.915 << 1.85;
        QTest::newRow("level 8, 0.649") << 8 << 0.649 << true << 0.67 << 1.22;
        QTest::newRow("level 20, 0.65") << 20 << 0.65 << false << 0.4 << 0.7;
    }
    void tuningByLevel()
    {
        QFETCH(int, level);
        QFETCH(double, craterDraw);
        QFETCH(bool, crater);
        QFETCH(double, obstacleInterval);
        QFETCH(double, enemyInterval);
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        s.distance = (level - 1) * 2600.0;
        s.level = level;
        s.speed = MarsInviderGame::speedForLevel(level);
        s.obstacleTimer = 0;
        s.enemyTimer = 0;
        random.queue(craterDraw);
        game.step();
        QCOMPARE(s.obstacles.first().type, crater ? ObstacleType::Crater : ObstacleType::Rock);
        QVERIFY(std::abs(s.obstacleTimer - obstacleInterval) < 1e-9);
        QVERIFY(std::abs(s.enemyTimer - enemyInterval) < 1e-9);
    }

    // Stars drift with the ground and come back on the right.
    void starsWrap()
    {
        ScriptedRandom random({}, 0.5);
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        s.stars.first() = {-1.9, 10, 2, 0.5};
        random.queue(0.25);
        random.queue(0.5);
        game.step();
        QCOMPARE(s.stars.first().x, 640 + 10.0);
        QCOMPARE(s.stars.first().y, 115.0);
        QCOMPARE(s.stars.first().radius, 2.0);
    }

    // Crates and capsules fall to their landing line and stay there, drifting with the ground.
    void pickupsLand()
    {
        ScriptedRandom random;
        MarsInviderGame game(random);
        silence(game);
        State &s = game.mutableState();
        s.ammoCrates.append({600, 30, -90, false});
        s.shieldCapsules.append({600, 10, -100, false});
        s.lifeCapsules.append({600, 12, -80, false});
        steps(game, 120);
        QCOMPARE(s.ammoCrates.first().y, 266.0);
        QCOMPARE(s.shieldCapsules.first().y, 256.0);
        QCOMPARE(s.lifeCapsules.first().y, 254.0);
        QVERIFY(s.ammoCrates.first().landed && s.shieldCapsules.first().landed && s.lifeCapsules.first().landed);
        QCOMPARE(s.ammoCrates.first().x, 600 - 0.8 * 230 * 2);
    }
};

QTEST_APPLESS_MAIN(TestMarsInviderGame)
#include "tst_mars_invider_game.moc"
