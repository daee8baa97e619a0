#include "app/games/block_breaker/block_breaker_game.h"

#include "tests/app/games/scripted_random.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;
using quorvel::app::test::ScriptedRandom;
using Game = BlockBreakerGame;
using Type = BlockBreakerGame::PowerUpType;

Q_DECLARE_METATYPE(BlockBreakerGame::PowerUpType)

namespace {

// A game with no bricks in the way and no power-up drops (every draw 0.99 unless queued).
struct Fixture {
    ScriptedRandom random{{}, 0.99};
    Game game{random};
    int paddleHits = 0;
    int gameOvers = 0;

    Fixture()
    {
        game.setCallbacks({[this] { ++paddleHits; }, [this] { ++gameOvers; }});
    }
    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            game.step();
    }
    // The ball placed to meet brick (row, column) from below on the next tick.
    void aimAtBrick(int row, int column)
    {
        game.setBall(Game::brickLeft(column) + 22.5, Game::brickTop(row) + 20 + 6 + 2, 0, -3);
    }
};

} // namespace

class TestBlockBreakerGame : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheBallOnTheCentredPaddle()
    {
        Fixture f;
        Game &game = f.game;
        QVERIFY(game.isRunning());
        QVERIFY(!game.isPaused());
        QVERIFY(game.isBallAttached());
        QCOMPARE(game.ballX(), 200.0);
        QCOMPARE(game.ballY(), 502.0);
        QCOMPARE(game.paddleX(), 160.0);
        QCOMPARE(game.paddleX() + game.paddleWidth(), 240.0);
        QCOMPARE(game.score(), 0);
        QCOMPARE(game.lives(), 3);
        QCOMPARE(game.level(), 1);
        QCOMPARE(game.rows(), 4);
        QCOMPARE(game.bricksLeft(), 32);
        QVERIFY(!game.lifeLostBanner().showing());

        // The level banner shows 1 for exactly 144 ticks, while the ball stays on the paddle.
        QCOMPARE(game.levelBanner().number, std::optional<int>(1));
        f.steps(143);
        QVERIFY(game.levelBanner().showing());
        QCOMPARE(game.levelBanner().number, std::optional<int>(1));
        f.steps(1);
        QVERIFY(!game.levelBanner().showing());
        QCOMPARE(game.levelBanner().number, std::nullopt);
        QVERIFY(game.isBallAttached());
        QCOMPARE(game.ballY(), 502.0);
    }

    void startGameResetsAFinishedGame()
    {
        Fixture f;
        Game &game = f.game;
        game.activatePowerUp(Type::Laser);
        game.activatePowerUp(Type::ExtendPaddle);
        game.addBullet({10, 10});
        game.addPowerUp({100, 100, Type::SlowBall});
        game.setLevel(5, 8);
        game.setBrick(0, 0, false);
        game.setLives(1);
        game.setBall(50, 600, 2, 3);
        game.step();
        QVERIFY(!game.isRunning());
        QCOMPARE(f.gameOvers, 1);

        game.startGame();
        QVERIFY(game.isRunning());
        QVERIFY(game.isBallAttached());
        QCOMPARE(game.ballX(), 200.0);
        QCOMPARE(game.paddleWidth(), 80.0);
        QCOMPARE(game.level(), 1);
        QCOMPARE(game.rows(), 4);
        QCOMPARE(game.bricksLeft(), 32);
        QVERIFY(!game.isLaserActive());
        QVERIFY(game.bullets().isEmpty());
        QVERIFY(game.powerUps().isEmpty());
        for (int type = 0; type < Game::kPowerUpTypes; ++type)
            QCOMPARE(game.powerUpTimeLeft(Type(type)), std::nullopt);
    }

    void launchSpeedGrowsWithTheLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("sign"); // the random draw's side
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::newRow("level 1 left") << 1 << 0 << -1.8 << -3.0;
        QTest::newRow("level 1 right") << 1 << 1 << 1.8 << -3.0;
        QTest::newRow("level 3 right") << 3 << 1 << 2.4 << -4.0;
    }
    void launchSpeedGrowsWithTheLevel()
    {
        QFETCH(int, level);
        QFETCH(int, sign);
        QFETCH(double, dx);
        QFETCH(double, dy);
        Fixture f;
        f.game.setLevel(level, 4);
        f.random.queueInt(sign, 2);
        f.game.handleClick();
        QVERIFY(!f.game.isBallAttached());
        QCOMPARE(f.game.ballDx(), dx);
        QCOMPARE(f.game.ballDy(), dy);
        f.game.step();
        QCOMPARE(f.game.ballY(), 502.0 + dy);
    }

    void paddleBounceDependsOnlyOnWhereTheBallMeetsIt_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("bounces");
        QTest::addColumn<double>("dx");
        // The paddle spans 160 to 240; the ball moves straight down onto it.
        QTest::newRow("middle") << 200.0 << 3.0 << true << 0.0;
        QTest::newRow("left end") << 160.0 << 3.0 << true << -4.0;
        QTest::newRow("right end") << 240.0 << 3.0 << true << 4.0;
        QTest::newRow("quarter, fast ball") << 180.0 << 7.5 << true << -2.0;
        QTest::newRow("left margin") << 154.0 << 3.0 << true << -4.6;
        QTest::newRow("beyond the margin") << 153.9 << 3.0 << false << 0.0;
        QTest::newRow("moving up through the band") << 200.0 << -3.0 << false << 0.0;
    }
    void paddleBounceDependsOnlyOnWhereTheBallMeetsIt()
    {
        QFETCH(double, x);
        QFETCH(double, dy);
        QFETCH(bool, bounces);
        QFETCH(double, dx);
        Fixture f;
        // Downwards the ball reaches y 503 (its bottom at 509, inside the paddle's band); upwards it starts in it.
        const double startY = dy > 0 ? 503 - dy : 515;
        f.game.setBall(x, startY, 0, dy);
        f.game.step();
        if (bounces) {
            QCOMPARE(f.paddleHits, 1);
            QCOMPARE(f.game.ballDy(), -std::abs(dy));
            QCOMPARE(f.game.ballDx() + 10, dx + 10); // fuzzy around 0
            QCOMPARE(f.game.ballY(), 502.0);
        } else {
            QCOMPARE(f.paddleHits, 0);
            QCOMPARE(f.game.ballDy(), dy);
            QCOMPARE(f.game.ballDx(), 0.0);
            QCOMPARE(f.game.ballY(), startY + dy);
        }
    }

    void wallsTurnTheBall_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("endX");
        QTest::addColumn<double>("endY");
        QTest::addColumn<double>("endDx");
        QTest::addColumn<double>("endDy");
        QTest::newRow("left wall") << 8.0 << 300.0 << -3.0 << 1.0 << 6.0 << 301.0 << 3.0 << 1.0;
        QTest::newRow("right wall") << 392.0 << 300.0 << 3.0 << 1.0 << 394.0 << 301.0 << -3.0 << 1.0;
        QTest::newRow("top wall") << 200.0 << 7.0 << 1.0 << -3.0 << 201.0 << 6.0 << 1.0 << 3.0;
        QTest::newRow("top left corner") << 7.0 << 7.0 << -2.0 << -2.0 << 6.0 << 6.0 << 2.0 << 2.0;
    }
    void wallsTurnTheBall()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, dx);
        QFETCH(double, dy);
        Fixture f;
        f.game.clearBricks();
        f.game.setBrick(3, 7, true); // out of the way: keeps the level going
        f.game.setBall(x, y, dx, dy);
        f.game.step();
        QTEST(f.game.ballX(), "endX");
        QTEST(f.game.ballY(), "endY");
        QTEST(f.game.ballDx(), "endDx");
        QTEST(f.game.ballDy(), "endDy");
    }

    void brickIsWorthItsRowFromTheBottom_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("points");
        QTest::newRow("top of 4") << 4 << 0 << 40;
        QTest::newRow("bottom of 4") << 4 << 3 << 10;
        QTest::newRow("second of 4") << 4 << 1 << 30;
        QTest::newRow("top of 12") << 12 << 0 << 120;
        QTest::newRow("bottom of 12") << 12 << 11 << 10;
    }
    void brickIsWorthItsRowFromTheBottom()
    {
        QFETCH(int, rows);
        QFETCH(int, row);
        QFETCH(int, points);
        Fixture f;
        f.game.setLevel(rows - 3, rows);
        // The rows below are gone, so the ball reaches this row from below.
        for (int r = row + 1; r < rows; ++r)
            for (int c = 0; c < Game::kColumns; ++c)
                f.game.setBrick(r, c, false);
        f.aimAtBrick(row, 3);
        f.game.step();
        QCOMPARE(f.game.score(), points);
        QVERIFY(!f.game.hasBrick(row, 3));
        QCOMPARE(f.game.ballDy(), 3.0); // met from below: turned down
        QCOMPARE(f.game.ballDx(), 0.0);
    }

    void oneBrickPerTickAndSideHitsTurnSideways()
    {
        Fixture f;
        Game &game = f.game;
        // The ball's box touches the two bottom-row bricks at 20..65 and 65..110: only the left one goes.
        game.setBall(65, Game::brickTop(3) + 10, 0, 0);
        game.step();
        QVERIFY(!game.hasBrick(3, 0));
        QVERIFY(game.hasBrick(3, 1));
        QCOMPARE(game.bricksLeft(), 31);

        // Met on its side (further out sideways than up or down, by the brick's proportions): dx turns.
        game.setBall(Game::brickLeft(1) - 4, Game::brickTop(3) + 12, 2, -1);
        game.step();
        QVERIFY(!game.hasBrick(3, 1));
        QCOMPARE(game.ballDx(), -2.0);
        QCOMPARE(game.ballDy(), -1.0);
    }

    void lastBrickRaisesTheLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("newRows");
        QTest::newRow("level 1") << 1 << 4 << 5;
        QTest::newRow("level 8") << 8 << 11 << 12;
        QTest::newRow("level 9 stays at 12") << 9 << 12 << 12;
    }
    void lastBrickRaisesTheLevel()
    {
        QFETCH(int, level);
        QFETCH(int, rows);
        QFETCH(int, newRows);
        Fixture f;
        Game &game = f.game;
        game.setLevel(level, rows);
        game.clearBricks();
        game.setBrick(0, 2, true);
        game.activatePowerUp(Type::ExtendPaddle);
        game.activatePowerUp(Type::Laser);
        game.addBullet({5, 300});
        game.addPowerUp({300, 200, Type::FastBall});
        QCOMPARE(game.paddleWidth(), 110.0);
        f.aimAtBrick(0, 2);
        game.step();

        QCOMPARE(game.level(), level + 1);
        QCOMPARE(game.score(), rows * 10 + 100 * (level + 1));
        QCOMPARE(game.rows(), newRows);
        QCOMPARE(game.bricksLeft(), newRows * Game::kColumns);
        QVERIFY(game.isBallAttached());
        QCOMPARE(game.paddleWidth(), 80.0);
        QCOMPARE(game.paddleX(), 160.0);
        QCOMPARE(game.ballX(), 200.0);
        QCOMPARE(game.ballY(), 502.0);
        QVERIFY(!game.isLaserActive());
        QVERIFY(game.bullets().isEmpty());
        QVERIFY(game.powerUps().isEmpty());
        QCOMPARE(game.powerUpTimeLeft(Type::ExtendPaddle), std::nullopt);
        QCOMPARE(game.levelBanner().number, std::optional<int>(level + 1));
        QCOMPARE(game.levelBanner().time, Game::kBannerTime);

        // The next launch is faster.
        f.random.queueInt(1, 2);
        game.releaseBall();
        QCOMPARE(game.ballDy(), -(0.5 * (level + 1) + 2.5));
    }

    void losingTheBall()
    {
        Fixture f;
        Game &game = f.game;
        game.activatePowerUp(Type::ExtendPaddle);
        game.activatePowerUp(Type::Laser);
        game.setPaddle(300, 110);
        game.addBullet({5, 300});
        game.setBall(50, 568, 1, 3);
        game.step();
        QCOMPARE(game.lives(), 2);
        QVERIFY(game.isRunning());
        QCOMPARE(game.lifeLostBanner().number, std::optional<int>(2));
        QCOMPARE(game.lifeLostBanner().time, Game::kBannerTime);
        QVERIFY(game.isBallAttached());
        QCOMPARE(game.paddleWidth(), 80.0);
        QCOMPARE(game.paddleX(), 160.0);
        QCOMPARE(game.ballX(), 200.0);
        QVERIFY(!game.isLaserActive());
        QVERIFY(game.bullets().isEmpty());
        QCOMPARE(game.powerUpTimeLeft(Type::ExtendPaddle), std::nullopt);
        QCOMPARE(f.gameOvers, 0);

        game.setLives(1);
        game.setBall(50, 568, 1, 3);
        game.step();
        QCOMPARE(game.lives(), 0);
        QVERIFY(!game.isRunning());
        QCOMPARE(f.gameOvers, 1);
        QCOMPARE(game.lifeLostBanner().number, std::optional<int>(2)); // the earlier one, not a new one
        QCOMPARE(game.lifeLostBanner().time, Game::kBannerTime - 1.0 / 60);

        // Nothing moves once the game is over.
        const double y = game.ballY();
        game.step();
        QCOMPARE(game.ballY(), y);
    }

    void extendPaddleGrowsAndExpiresInOneStep()
    {
        Fixture f;
        Game &game = f.game;
        game.setPaddle(100, 80);
        game.setBall(200, 300, 0, 1);
        QList<double> widths{game.paddleWidth()};
        for (int i = 0; i < 4; ++i) {
            // Caught by its centre at the paddle's left end.
            game.addPowerUp({100, 506, Type::ExtendPaddle});
            game.step();
            widths.append(game.paddleWidth());
            game.elapse(5000);
        }
        QCOMPARE(widths, (QList<double>{80, 110, 140, 160, 160}));
        QVERIFY(game.powerUps().isEmpty());
        QCOMPARE(game.paddleX(), 100.0);

        // Each catch restarted the timer: 15 s after the last catch the width is back to 80, left edge kept.
        QCOMPARE(game.powerUpTimeLeft(Type::ExtendPaddle), std::optional<int>(10000));
        game.elapse(9999);
        QCOMPARE(game.paddleWidth(), 160.0);
        game.elapse(1);
        QCOMPARE(game.paddleWidth(), 80.0);
        QCOMPARE(game.paddleX(), 100.0);
        QCOMPARE(game.powerUpTimeLeft(Type::ExtendPaddle), std::nullopt);
    }

    void extendPaddleKeepsThePaddleInTheField()
    {
        Fixture f;
        Game &game = f.game;
        game.setPaddle(320, 80); // at the right wall
        game.activatePowerUp(Type::ExtendPaddle);
        QCOMPARE(game.paddleWidth(), 110.0);
        QCOMPARE(game.paddleX(), 290.0);
        QCOMPARE(game.paddleTargetX(), 290.0);
        game.expirePowerUp(Type::ExtendPaddle);
        QCOMPARE(game.paddleX(), 290.0);
        QCOMPARE(game.paddleWidth(), 80.0);
    }

    void powerUpCountsOnlyItsCentre_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("caught");
        QTest::newRow("left end") << 160.0 << true;
        QTest::newRow("right end") << 240.0 << true;
        QTest::newRow("just left") << 159.0 << false;
        QTest::newRow("just right") << 241.0 << false;
    }
    void powerUpCountsOnlyItsCentre()
    {
        QFETCH(double, x);
        QFETCH(bool, caught);
        Fixture f;
        Game &game = f.game;
        game.setBall(380, 300, 0, 0); // launched and out of the way
        game.addPowerUp({x, 480, Type::Laser});
        for (int tick = 0; tick < 30; ++tick)
            game.step();
        QCOMPARE(game.isLaserActive(), caught);
        if (!caught) {
            QCOMPARE(game.powerUps().size(), 1);
            QCOMPARE(game.powerUps().first().y, 540.0);
            f.steps(16); // y 572: gone
        }
        QVERIFY(game.powerUps().isEmpty());
    }

    void destroyedBrickMayDropAPowerUp_data()
    {
        QTest::addColumn<double>("draw");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<bool>("drops");
        QTest::newRow("0.14: drops") << 0.14 << 2 << true;
        QTest::newRow("0: drops the first kind") << 0.0 << 0 << true;
        QTest::newRow("0.15: nothing") << 0.15 << 3 << false;
    }
    void destroyedBrickMayDropAPowerUp()
    {
        QFETCH(double, draw);
        QFETCH(int, typeIndex);
        QFETCH(bool, drops);
        Fixture f;
        f.random.queue(draw);
        f.random.queueInt(typeIndex, Game::kPowerUpTypes);
        f.aimAtBrick(3, 5);
        f.game.step();
        QVERIFY(!f.game.hasBrick(3, 5));
        QCOMPARE(f.game.powerUps().size(), drops ? 1 : 0);
        if (drops) {
            const Game::PowerUp &powerUp = f.game.powerUps().first();
            QCOMPARE(powerUp.x, Game::brickLeft(5) + 22.5);
            QCOMPARE(powerUp.y, Game::brickTop(3) + 20);
            QCOMPARE(int(powerUp.type), typeIndex);
            QCOMPARE(powerUp.speed, 2.0);
        }
    }

    void speedFactorsAreUndoneOnce_data()
    {
        QTest::addColumn<Type>("type");
        QTest::addColumn<int>("catches");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<double>("caughtDy");
        QTest::addColumn<double>("expiredDy");
        QTest::newRow("slow") << Type::SlowBall << 1 << 10000 << -2.0 << -4.0;
        QTest::newRow("slow twice") << Type::SlowBall << 2 << 10000 << -1.0 << -2.0;
        QTest::newRow("fast") << Type::FastBall << 1 << 8000 << -6.0 << -4.0;
        QTest::newRow("fast twice") << Type::FastBall << 2 << 8000 << -9.0 << -6.0;
    }
    void speedFactorsAreUndoneOnce()
    {
        QFETCH(Type, type);
        QFETCH(int, catches);
        QFETCH(int, durationMs);
        QFETCH(double, caughtDy);
        QFETCH(double, expiredDy);
        Fixture f;
        f.game.setBall(200, 300, 2, -4);
        for (int i = 0; i < catches; ++i)
            f.game.activatePowerUp(type);
        QCOMPARE(f.game.ballDy(), caughtDy);
        f.game.elapse(durationMs - 1);
        QCOMPARE(f.game.ballDy(), caughtDy);
        f.game.elapse(1);
        QCOMPARE(f.game.ballDy(), expiredDy);
        f.game.elapse(60000);
        QCOMPARE(f.game.ballDy(), expiredDy);
    }

    void timersFireInTheirOrderAndKeepRunningWhilePaused()
    {
        Fixture f;
        Game &game = f.game;
        game.setBall(200, 300, 2, -4);
        game.activatePowerUp(Type::SlowBall); // 10 s: dy -2
        game.elapse(4000);
        game.activatePowerUp(Type::FastBall); // 8 s, ends at 12 s: dy -3
        game.activatePowerUp(Type::Laser);    // ends at 19 s
        game.pauseGame();
        QVERIFY(game.isPaused());
        game.elapse(7000); // 11 s: the slow timer has fired
        QCOMPARE(game.ballDy(), -6.0);
        QCOMPARE(game.powerUpTimeLeft(Type::FastBall), std::optional<int>(1000));
        QCOMPARE(game.powerUpTimeLeft(Type::Laser), std::optional<int>(8000));
        game.elapse(8000);
        QCOMPARE(game.ballDy(), -4.0);
        QVERIFY(!game.isLaserActive());
    }

    void laserFiresOnlyOnceTheBallIsLaunched()
    {
        Fixture f;
        Game &game = f.game;
        game.activatePowerUp(Type::Laser);
        f.random.queueInt(0, 2);
        game.handleClick(); // launches, fires nothing
        QVERIFY(!game.isBallAttached());
        QVERIFY(game.bullets().isEmpty());

        game.handleClick();
        game.handleClick();
        QCOMPARE(game.bullets().size(), 2);
        QCOMPARE(game.bullets().first().x, 200.0);
        QCOMPARE(game.bullets().first().y, 508.0);

        // A bullet flies 8 a tick and removes the first brick it enters; the score counts it. The second bullet, on
        // the same line, finds the brick gone and leaves the field at the top.
        game.setBall(380, 300, 0, 0); // out of the way
        game.clearBricks();
        game.setBrick(3, 3, true); // 155..200 x 152..172
        game.setBrick(0, 7, true);
        f.steps(42); // 508 - 42 * 8 = 172: on the brick's bottom edge
        QVERIFY(!game.hasBrick(3, 3));
        QCOMPARE(game.score(), 10);
        QCOMPARE(game.bullets().size(), 1);
        QCOMPARE(game.bricksLeft(), 1);
        f.steps(21); // y 4
        QCOMPARE(game.bullets().size(), 1);
        f.steps(1);
        QVERIFY(game.bullets().isEmpty());
        QCOMPARE(game.bricksLeft(), 1);
    }

    void laserNeedsARunningUnpausedGame()
    {
        Fixture f;
        Game &game = f.game;
        game.shoot();
        QVERIFY(game.bullets().isEmpty()); // no laser
        game.activatePowerUp(Type::Laser);
        game.setBall(200, 300, 0, -3);
        game.pauseGame();
        game.shoot();
        QVERIFY(game.bullets().isEmpty());
    }

    void paddleGlidesTowardTheHoveredPoint()
    {
        Fixture f;
        Game &game = f.game;
        game.aimPaddleAt(300); // centre under the pointer
        QCOMPARE(game.paddleTargetX(), 260.0);
        game.step();
        QCOMPARE(game.paddleX(), 160 + 0.35 * 100);
        QCOMPARE(game.ballX(), game.paddleX() + 40); // the resting ball follows
        f.steps(40);
        QCOMPARE(game.paddleX(), 260.0);

        game.aimPaddleAt(395);
        QCOMPARE(game.paddleTargetX(), 320.0);
        game.aimPaddleAt(-30);
        QCOMPARE(game.paddleTargetX(), 0.0);

        game.handleSpace(); // launches
        game.handleSpace(); // pauses
        QVERIFY(game.isPaused());
        game.aimPaddleAt(200);
        QCOMPARE(game.paddleTargetX(), 0.0);
    }

    void arrowKeysMoveThePaddleAtOnce()
    {
        Fixture f;
        Game &game = f.game;
        game.movePaddle(-1);
        QCOMPARE(game.paddleX(), 152.0);
        QCOMPARE(game.paddleTargetX(), 152.0);
        game.setPaddle(316, 80);
        game.movePaddle(1);
        QCOMPARE(game.paddleX(), 320.0);
        game.movePaddle(1);
        QCOMPARE(game.paddleX(), 320.0);
        game.setPaddle(3, 80);
        game.movePaddle(-1);
        QCOMPARE(game.paddleX(), 0.0);
    }

    void spaceLaunchesThenPauses()
    {
        Fixture f;
        Game &game = f.game;
        game.handleSpace();
        QVERIFY(!game.isBallAttached());
        QVERIFY(!game.isPaused());
        game.handleSpace();
        QVERIFY(game.isPaused());

        const double y = game.ballY();
        const double paddle = game.paddleX();
        game.step();
        game.movePaddle(1);
        QCOMPARE(game.ballY(), y);
        QCOMPARE(game.paddleX(), paddle);

        game.handleSpace();
        QVERIFY(!game.isPaused());
        game.step();
        QVERIFY(game.ballY() < y);
    }
};

QUORVEL_TEST_MAIN(TestBlockBreakerGame)
#include "tst_block_breaker_game.moc"
