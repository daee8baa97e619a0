// The rules of Pixel Worm without a screen or a clock: start, the edge and the body, turns, food, speed-ups, pause.
#include "app/games/pixel_worm/pixel_worm_game.h"
#include "tests/app/games/scripted_random.h"

#include <QTest>

using namespace quorvel::app;
using quorvel::app::test::ScriptedRandom;
using Direction = PixelWormGame::Direction;
using StepResult = PixelWormGame::StepResult;

Q_DECLARE_METATYPE(quorvel::app::PixelWormGame::Direction)

namespace {

constexpr int kGrid = PixelWormGame::kGridSize;

void queueCell(ScriptedRandom &random, QPoint cell)
{
    random.queueInt(cell.x(), kGrid);
    random.queueInt(cell.y(), kGrid);
}

// The cells of the whole grid along a serpentine: row 0 left to right, row 1 right to left, and so on.
QList<QPoint> serpentine()
{
    QList<QPoint> path;
    for (int y = 0; y < kGrid; ++y) {
        for (int i = 0; i < kGrid; ++i)
            path.append({y % 2 == 0 ? i : kGrid - 1 - i, y});
    }
    return path;
}

// A game started with its first food at `firstFood`.
struct Fixture {
    ScriptedRandom random;
    PixelWormGame game{random};

    explicit Fixture(QPoint firstFood = {0, 0})
    {
        queueCell(random, firstFood);
        game.startGame();
    }

    // Steps once, with the food that the step's meal draws placed at `nextFood`.
    StepResult eatTowards(QPoint nextFood)
    {
        queueCell(random, nextFood);
        return game.step();
    }
};

} // namespace

class TestPixelWormGame : public QObject {
    Q_OBJECT

private slots:
    void startsInTheMiddleHeadingRight()
    {
        ScriptedRandom random;
        // The food's x is drawn before its y.
        queueCell(random, {3, 7});
        PixelWormGame game(random);
        QVERIFY(!game.isRunning());
        game.startGame();
        QCOMPARE(game.body(), QList<QPoint>{QPoint(12, 12)});
        QCOMPARE(game.direction(), Direction::Right);
        QCOMPARE(game.food(), QPoint(3, 7));
        QCOMPARE(game.score(), 0);
        QCOMPARE(game.interval(), 300);
        QCOMPARE(game.speed(), 10);
        QVERIFY(game.isRunning());
        QVERIFY(!game.isPaused());
    }

    void leavesTheGridAtTheThirteenthTick_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("lastHead");
        QTest::newRow("right, no key") << 0 << QPoint(24, 12);
        QTest::newRow("up") << int(Qt::Key_Up) << QPoint(12, 0);
        QTest::newRow("down") << int(Qt::Key_S) << QPoint(12, 24);
    }
    void leavesTheGridAtTheThirteenthTick()
    {
        QFETCH(int, key);
        QFETCH(QPoint, lastHead);
        Fixture fixture({0, 0});
        PixelWormGame &game = fixture.game;
        if (key != 0)
            game.handleKey(key);
        for (int tick = 1; tick <= 12; ++tick)
            QCOMPARE(game.tick(), StepResult::Moved);
        QCOMPARE(game.head(), lastHead);
        QCOMPARE(game.tick(), StepResult::GameOver);
        QVERIFY(!game.isRunning());
        // The fatal move is not applied.
        QCOMPARE(game.body(), QList<QPoint>{lastHead});
        QCOMPARE(game.tick(), StepResult::Idle);
        QCOMPARE(game.body(), QList<QPoint>{lastHead});
    }

    void cannotEnterTheCellItsTailLeaves()
    {
        // Three meals in a row make a worm of four cells along row 12.
        Fixture fixture({13, 12});
        PixelWormGame &game = fixture.game;
        QCOMPARE(fixture.eatTowards({14, 12}), StepResult::Ate);
        QCOMPARE(fixture.eatTowards({15, 12}), StepResult::Ate);
        QCOMPARE(fixture.eatTowards({0, 0}), StepResult::Ate);
        const QList<QPoint> four{{15, 12}, {14, 12}, {13, 12}, {12, 12}};
        QCOMPARE(game.body(), four);

        // Down, left, then up into the cell that the last cell would leave in the same tick.
        game.handleKey(Qt::Key_Down);
        QCOMPARE(game.tick(), StepResult::Moved);
        game.handleKey(Qt::Key_Left);
        QCOMPARE(game.tick(), StepResult::Moved);
        const QList<QPoint> square{{14, 13}, {15, 13}, {15, 12}, {14, 12}};
        QCOMPARE(game.body(), square);
        game.handleKey(Qt::Key_Up);
        QCOMPARE(game.tick(), StepResult::GameOver);
        QVERIFY(!game.isRunning());
        QCOMPARE(game.body(), square);
    }

    void turnsButNeverStraightBack_data()
    {
        QTest::addColumn<Direction>("heading");
        QTest::addColumn<int>("key");
        QTest::addColumn<Direction>("expected");
        QTest::newRow("right, Left refused") << Direction::Right << int(Qt::Key_Left) << Direction::Right;
        QTest::newRow("right, A refused") << Direction::Right << int(Qt::Key_A) << Direction::Right;
        QTest::newRow("left, D refused") << Direction::Left << int(Qt::Key_D) << Direction::Left;
        QTest::newRow("up, Down refused") << Direction::Up << int(Qt::Key_Down) << Direction::Up;
        QTest::newRow("down, W refused") << Direction::Down << int(Qt::Key_W) << Direction::Down;
        QTest::newRow("right, W up") << Direction::Right << int(Qt::Key_W) << Direction::Up;
        QTest::newRow("right, S down") << Direction::Right << int(Qt::Key_S) << Direction::Down;
        QTest::newRow("up, A left") << Direction::Up << int(Qt::Key_A) << Direction::Left;
        QTest::newRow("up, Right right") << Direction::Up << int(Qt::Key_Right) << Direction::Right;
        QTest::newRow("left, Up up") << Direction::Left << int(Qt::Key_Up) << Direction::Up;
        QTest::newRow("down, Left left") << Direction::Down << int(Qt::Key_Left) << Direction::Left;
        QTest::newRow("right, other key") << Direction::Right << int(Qt::Key_X) << Direction::Right;
    }
    void turnsButNeverStraightBack()
    {
        QFETCH(Direction, heading);
        QFETCH(int, key);
        QFETCH(Direction, expected);
        ScriptedRandom random;
        PixelWormGame game(random);
        // A worm of a single cell cannot reverse either.
        game.setPosition({{12, 12}}, heading, {0, 0});
        game.handleKey(key);
        QCOMPARE(game.direction(), expected);
        const QPoint step = expected == Direction::Right  ? QPoint(1, 0)
                            : expected == Direction::Left ? QPoint(-1, 0)
                            : expected == Direction::Up   ? QPoint(0, -1)
                                                          : QPoint(0, 1);
        QCOMPARE(game.tick(), StepResult::Moved);
        QCOMPARE(game.head(), QPoint(12, 12) + step);
    }

    void twoTurnsWithinOneTickReachTheNeck()
    {
        // The reversal test weighs each key against the direction last set, so Up then Left while moving right
        // turns the worm back onto itself.
        ScriptedRandom random;
        PixelWormGame game(random);
        game.setPosition({{13, 12}, {12, 12}}, Direction::Right, {0, 0});
        game.handleKey(Qt::Key_Up);
        game.handleKey(Qt::Key_Left);
        QCOMPARE(game.direction(), Direction::Left);
        QCOMPARE(game.tick(), StepResult::GameOver);
        QCOMPARE(game.body().size(), 2);
    }

    void directionKeysActOnlyWhileRunningAndNotPaused()
    {
        Fixture fixture;
        PixelWormGame &game = fixture.game;
        game.handleKey(Qt::Key_Space);
        QVERIFY(game.isPaused());
        game.handleKey(Qt::Key_Up);
        QCOMPARE(game.direction(), Direction::Right);
        game.handleKey(Qt::Key_Space);
        QVERIFY(!game.isPaused());
        game.handleKey(Qt::Key_Up);
        QCOMPARE(game.direction(), Direction::Up);

        // After the game ends only Space still acts.
        for (int tick = 0; tick < 13; ++tick)
            game.tick();
        QVERIFY(!game.isRunning());
        game.handleKey(Qt::Key_Left);
        QCOMPARE(game.direction(), Direction::Up);
        game.handleKey(Qt::Key_Space);
        QVERIFY(game.isPaused());

        // A new game starts unpaused, heading right.
        queueCell(fixture.random, {0, 0});
        game.startGame();
        QVERIFY(game.isRunning());
        QVERIFY(!game.isPaused());
        QCOMPARE(game.direction(), Direction::Right);
        QCOMPARE(game.body().size(), 1);
    }

    void pauseStopsTheStepsUntilResumed()
    {
        Fixture fixture;
        PixelWormGame &game = fixture.game;
        game.pauseGame();
        QCOMPARE(game.tick(), StepResult::Idle);
        QCOMPARE(game.tick(), StepResult::Idle);
        QCOMPARE(game.head(), QPoint(12, 12));
        QVERIFY(game.isRunning());
        QCOMPARE(game.interval(), 300);
        game.pauseGame();
        QCOMPARE(game.tick(), StepResult::Moved);
        QCOMPARE(game.head(), QPoint(13, 12));
    }

    void speedsUpEveryFiftyPointsDownToAHundredMilliseconds()
    {
        // The worm runs a serpentine over the grid and finds its next food in the next cell each time.
        const QList<QPoint> path = serpentine();
        const int start = path.indexOf(QPoint(12, 12));
        Fixture fixture(path.at(start + 1));
        PixelWormGame &game = fixture.game;
        QCOMPARE(game.speed(), 10);
        QList<int> speedUps;
        for (int meal = 1; meal <= 60; ++meal) {
            const QPoint next = path.at(start + meal);
            const QPoint head = game.head();
            if (next.y() != head.y())
                game.handleKey(Qt::Key_Down);
            else
                game.handleKey(next.x() > head.x() ? Qt::Key_Right : Qt::Key_Left);
            const StepResult result = fixture.eatTowards(path.at(start + meal + 1));
            QVERIFY(result == StepResult::Ate || result == StepResult::SpedUp);
            QCOMPARE(game.score(), meal * 10);
            if (result == StepResult::SpedUp)
                speedUps.append(game.score());
            if (game.score() == 40)
                QCOMPARE(game.interval(), 300);
            if (game.score() == 50) {
                QCOMPARE(game.interval(), 280);
                QCOMPARE(game.speed(), 12);
            }
        }
        QCOMPARE(speedUps, (QList<int>{50, 100, 150, 200, 250, 300, 350, 400, 450, 500}));
        QCOMPARE(game.score(), 600);
        QCOMPARE(game.interval(), 100);
        QCOMPARE(game.speed(), 30);
        QCOMPARE(game.body().size(), 61);
    }

    void foodNeverLandsOnTheWorm()
    {
        ScriptedRandom random;
        // At the start the only cell of the worm is drawn first and drawn again.
        queueCell(random, {12, 12});
        queueCell(random, {13, 12});
        PixelWormGame game(random);
        game.startGame();
        QCOMPARE(game.food(), QPoint(13, 12));
        QCOMPARE(random.drawn(), 4);

        // After a meal the new head counts as the worm, and so does the cell it came from.
        queueCell(random, {13, 12});
        queueCell(random, {12, 12});
        queueCell(random, {20, 3});
        QCOMPARE(game.step(), StepResult::Ate);
        QCOMPARE(game.body(), (QList<QPoint>{{13, 12}, {12, 12}}));
        QCOMPARE(game.food(), QPoint(20, 3));
        QCOMPARE(random.drawn(), 10);
        QVERIFY(game.isSnakePosition({13, 12}));
        QVERIFY(!game.isSnakePosition({14, 12}));
    }

    void aWormOverTheWholeGridGetsNoFoodAndEnds()
    {
        // The worm fills every cell but the last one of a serpentine, where the food lies.
        QList<QPoint> path = serpentine();
        const QPoint last = path.takeLast();
        QList<QPoint> body(path.crbegin(), path.crend());
        ScriptedRandom random;
        PixelWormGame game(random);
        game.setPosition(body, Direction::Right, last);
        QCOMPARE(game.step(), StepResult::Ate);
        QCOMPARE(game.body().size(), kGrid * kGrid);
        QCOMPARE(game.food(), PixelWormGame::kNoFood);
        QCOMPARE(random.drawn(), 0);
        QCOMPARE(game.step(), StepResult::GameOver);
        QCOMPARE(game.body().size(), kGrid * kGrid);
    }
};

QTEST_GUILESS_MAIN(TestPixelWormGame)
#include "tst_pixel_worm_game.moc"
