// The rules of Blocks without a screen: shapes and turning, spawning and the preview, locking, the clearing sequence
// with its reversed column compaction and chain passes, scoring, levels and the fall interval, pause and game over.
#include "app/games/blocks/blocks_game.h"
#include "tests/app/games/blocks/blocks_test_world.h"
#include "tests/app/games/scripted_random.h"
#include "tests/support/test_environment.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel::app;
using quorvel::app::test::fillRows;
using quorvel::app::test::pieceAt;
using quorvel::app::test::ScriptedRandom;

namespace {

const QColor kGrey = QColor::fromRgba(0xFF808080);
const QColor kRed = QColor::fromRgba(0xFFFF0000);
const QColor kBlue = QColor::fromRgba(0xFF0000FF);
const QColor kGreen = QColor::fromRgba(0xFF00FF00);
const QColor kCyan = Tetromino::colorOf(TetrominoType::I);

QColor withAlpha(QColor color, float alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// Lets the clear animation end and the follow-up run, as the screen does.
void endClearing(BlocksGame &game)
{
    game.finishClearAnimation();
    game.checkAndClearNewLines();
}

// Clears the bottom `rows` rows (1 to 4) with an upright I dropped into column 9, their one gap; what the I leaves
// above them stays in column 9.
void clearBottomRows(BlocksGame &game, int rows)
{
    fillRows(game, BlocksGame::kRows - rows, BlocksGame::kRows - 1, 9, kGrey);
    // The I's cells above the cleared rows would stay in the well: start it low enough that all four go.
    game.setCurrentPiece(pieceAt(TetrominoType::I, 1, 9, 0));
    game.hardDrop();
    QVERIFY(game.isClearing());
    endClearing(game);
}

// A cell as text ("-" when empty), so a failing comparison shows the colours.
QString cellName(const std::optional<QColor> &cell)
{
    return cell ? cell->name(QColor::HexArgb) : QStringLiteral("-");
}

QString cellAt(const BlocksGame::Grid &grid, int row, int column)
{
    return cellName(grid.at(row).at(column));
}

QString name(const QColor &color)
{
    return cellName(color);
}

// Column `column` from the top, with `filled` naming the cells of the lowest rows from the top down.
QStringList columnOf(const BlocksGame::Grid &grid, int column)
{
    QStringList cells;
    for (const auto &row : grid)
        cells.append(cellName(row.at(column)));
    return cells;
}

QStringList packedColumn(const QList<QColor> &fromTopDown)
{
    QStringList cells(BlocksGame::kRows - fromTopDown.size(), QStringLiteral("-"));
    for (const QColor &color : fromTopDown)
        cells.append(name(color));
    return cells;
}

} // namespace

class TestBlocksGame : public QObject {
    Q_OBJECT
private slots:
    // Each type's states and how a rotation counter maps onto them (I, S and Z alternate, O never changes).
    void shapeTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<ShapeMatrix>("matrix");
        QTest::newRow("I flat") << int(TetrominoType::I) << 0 << ShapeMatrix{{1, 1, 1, 1}};
        QTest::newRow("I upright") << int(TetrominoType::I) << 1 << ShapeMatrix{{1}, {1}, {1}, {1}};
        QTest::newRow("I state 2 is flat") << int(TetrominoType::I) << 2 << ShapeMatrix{{1, 1, 1, 1}};
        QTest::newRow("O at 3") << int(TetrominoType::O) << 3 << ShapeMatrix{{1, 1}, {1, 1}};
        QTest::newRow("T at 3") << int(TetrominoType::T) << 3 << ShapeMatrix{{0, 1}, {1, 1}, {0, 1}};
        QTest::newRow("S at 3") << int(TetrominoType::S) << 3 << ShapeMatrix{{1, 0}, {1, 1}, {0, 1}};
        QTest::newRow("Z at 2") << int(TetrominoType::Z) << 2 << ShapeMatrix{{1, 1, 0}, {0, 1, 1}};
        QTest::newRow("J at 2") << int(TetrominoType::J) << 2 << ShapeMatrix{{1, 1, 1}, {0, 0, 1}};
        QTest::newRow("L at 1") << int(TetrominoType::L) << 1 << ShapeMatrix{{1, 0}, {1, 0}, {1, 1}};
    }
    void shapeTable()
    {
        QFETCH(int, type);
        QFETCH(int, rotation);
        QFETCH(ShapeMatrix, matrix);
        QCOMPARE(Tetromino::shapeMatrix(TetrominoType(type), rotation), matrix);
        const Tetromino piece = Tetromino::make(TetrominoType(type));
        QCOMPARE(piece.shadowColor.rgb(), piece.color.rgb());
        QCOMPARE(piece.shadowColor.alpha(), 77);
    }

    // The first piece is drawn from the random source and spawns at column 4, row 0, with the next one previewed;
    // when a game ends, the piece the preview shows is the first piece of the next game.
    void previewCarriesIntoTheNextGame()
    {
        ScriptedRandom random;
        random.queueInt(int(TetrominoType::I), 7);
        random.queueInt(int(TetrominoType::T), 7);
        random.queueInt(int(TetrominoType::S), 7);
        random.queueInt(int(TetrominoType::Z), 7);
        BlocksGame game(random);
        QSignalSpy over(&game, &BlocksGame::gameOver);
        game.startGame();
        QCOMPARE(game.currentPiece()->type, TetrominoType::I);
        QCOMPARE(game.currentPiece()->column, 4);
        QCOMPARE(game.currentPiece()->row, 0);
        QCOMPARE(game.nextPiece()->type, TetrominoType::T);

        // The I lies flat on row 0 over a cell at (1, 4): it locks there, and the T cannot spawn.
        game.setCell(1, 4, kGrey);
        game.dropPiece();
        QCOMPARE(over.size(), 1);
        QVERIFY(!game.isRunning());
        QVERIFY(!game.gravityTimerActive());
        QCOMPARE(game.nextPiece()->type, TetrominoType::S);

        game.startGame();
        QVERIFY(game.isRunning());
        QCOMPARE(game.currentPiece()->type, TetrominoType::S);
        QCOMPARE(game.currentPiece()->column, 4);
        QCOMPARE(game.currentPiece()->row, 0);
        QCOMPARE(game.nextPiece()->type, TetrominoType::Z);
        QCOMPARE(cellAt(game.board(), 0, 4), "-");
        QCOMPARE(game.score(), 0);
        QCOMPARE(random.drawn(), 4);
    }

    // An upright I turns flat with its top-left cell kept, and there are no wall kicks.
    void uprightIAtTheRightWall_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("turns");
        QTest::newRow("column 6") << 6 << true;
        QTest::newRow("column 7") << 7 << false;
        QTest::newRow("column 8") << 8 << false;
        QTest::newRow("column 9") << 9 << false;
    }
    void uprightIAtTheRightWall()
    {
        QFETCH(int, column);
        QFETCH(bool, turns);
        ScriptedRandom random;
        BlocksGame game(random);
        game.startGame();
        game.setCurrentPiece(pieceAt(TetrominoType::I, 1, column, 5));
        QSignalSpy wobble(&game, &BlocksGame::pieceRotated);
        game.rotatePiece();
        QCOMPARE(wobble.size(), turns ? 1 : 0);
        QCOMPARE(game.currentPiece()->rotation, turns ? 2 : 1);
        QCOMPARE(game.currentPiece()->column, column);
        QCOMPARE(game.currentPiece()->row, 5);
        if (turns)
            QCOMPARE(game.currentPiece()->matrix(), (ShapeMatrix{{1, 1, 1, 1}}));
    }

    // Cells above the top row are allowed; walls, the floor and filled cells are not.
    void validity_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("valid");
        QTest::newRow("partly above the top") << 4 << -3 << true;
        QTest::newRow("left wall") << -1 << 5 << false;
        QTest::newRow("on the floor") << 0 << 20 << true;
        QTest::newRow("below the floor") << 0 << 21 << false;
        QTest::newRow("on a filled cell") << 3 << 8 << false;
        QTest::newRow("beside a filled cell") << 2 << 8 << true;
    }
    void validity()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(bool, valid);
        ScriptedRandom random;
        BlocksGame game(random);
        game.setCell(10, 3, kGrey);
        QCOMPARE(game.isValidMove(pieceAt(TetrominoType::I, 1, column, row)), valid);
    }

    // The points of one pass: 100, 300, 500, 800 times the level before the pass; more than four rows score nothing.
    void pointsOfAPass_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("points");
        QTest::newRow("1 row, level 1") << 1 << 1 << 100;
        QTest::newRow("2 rows, level 1") << 2 << 1 << 300;
        QTest::newRow("3 rows, level 2") << 3 << 2 << 1000;
        QTest::newRow("4 rows, level 3") << 4 << 3 << 2400;
        QTest::newRow("5 rows") << 5 << 1 << 0;
    }
    void pointsOfAPass()
    {
        QFETCH(int, rows);
        QFETCH(int, level);
        QFETCH(int, points);
        QCOMPARE(BlocksGame::pointsFor(rows, level), points);
    }

    // The same in play: one row at level 1 gives 100; after 20 lines, four rows at level 3 give 2,400.
    void scoresInPlay()
    {
        ScriptedRandom random;
        BlocksGame game(random);
        game.startGame();
        clearBottomRows(game, 1);
        QCOMPARE(game.score(), 100);
        QCOMPARE(game.lines(), 1);
        QVERIFY(!game.isClearing());

        ScriptedRandom random2;
        BlocksGame level3(random2);
        level3.startGame();
        for (int pass = 0; pass < 5; ++pass)
            clearBottomRows(level3, 4);
        QCOMPARE(level3.lines(), 20);
        QCOMPARE(level3.level(), 3);
        const int before = level3.score();
        QCOMPARE(before, 800 + 800 + 800 + 1600 + 1600);
        clearBottomRows(level3, 4);
        QCOMPARE(level3.score() - before, 2400);
    }

    // Level and interval follow the lines: 10 lines show level 2 at once, and the gravity timer takes 750 ms only
    // when the clearing sequence has ended; from 140 lines on the interval stays at 100 ms.
    void levelAndFallInterval_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("interval");
        QTest::newRow("0") << 0 << 1 << 800;
        QTest::newRow("9") << 9 << 1 << 800;
        QTest::newRow("10") << 10 << 2 << 750;
        QTest::newRow("139") << 139 << 14 << 150;
        QTest::newRow("140") << 140 << 15 << 100;
        QTest::newRow("400") << 400 << 41 << 100;
    }
    void levelAndFallInterval()
    {
        QFETCH(int, lines);
        QFETCH(int, level);
        QFETCH(int, interval);
        QCOMPARE(BlocksGame::levelFor(lines), level);
        QCOMPARE(BlocksGame::fallIntervalFor(lines), interval);
    }
    void levelTwoAfterTenLines()
    {
        ScriptedRandom random;
        BlocksGame game(random);
        game.startGame();
        QCOMPARE(game.gravityTimerInterval(), 800);
        clearBottomRows(game, 4);
        clearBottomRows(game, 4);
        QCOMPARE(game.lines(), 8);

        fillRows(game, 22, 23, 9, kGrey);
        game.setCurrentPiece(pieceAt(TetrominoType::I, 1, 9, 0));
        QSignalSpy timer(&game, &BlocksGame::gravityTimerChanged);
        game.hardDrop();
        QCOMPARE(game.clearingRows(), (QList<int>{23, 22}));
        game.step(); // gravity ticks do nothing while clearing
        QCOMPARE(game.currentPiece()->row, 0);
        game.finishClearAnimation();
        QCOMPARE(game.lines(), 10);
        QCOMPARE(game.level(), 2);
        QCOMPARE(game.fallInterval(), 750);
        QCOMPARE(game.gravityTimerInterval(), 800);
        QCOMPARE(timer.size(), 0);
        game.checkAndClearNewLines();
        QCOMPARE(timer.size(), 1);
        QVERIFY(game.gravityTimerActive());
        QCOMPARE(game.gravityTimerInterval(), 750);
    }

    // After the pass, each column is packed onto the floor in reversed order: red, blue, green from the bottom above
    // the cleared row become green, blue, red from the floor up, glow colours with them.
    void compactionReversesEachColumn()
    {
        ScriptedRandom random;
        BlocksGame game(random);
        game.startGame();
        fillRows(game, 23, 23, 9, kGrey);
        game.setCell(22, 0, kRed);
        game.setCell(21, 0, kBlue);
        game.setCell(20, 0, kGreen);
        game.setCell(18, 3, kRed); // hangs over a hole of two rows
        game.setCurrentPiece(pieceAt(TetrominoType::I, 1, 9, 0));
        game.hardDrop();
        QCOMPARE(game.clearingRows(), QList<int>{23});
        game.finishClearAnimation();

        QCOMPARE(columnOf(game.board(), 0), packedColumn({kRed, kBlue, kGreen}));
        QCOMPARE(columnOf(game.shadowBoard(), 0),
                 packedColumn({withAlpha(kRed, 0.3f), withAlpha(kBlue, 0.3f), withAlpha(kGreen, 0.3f)}));
        QCOMPARE(columnOf(game.board(), 3), packedColumn({kRed}));
        QCOMPARE(columnOf(game.board(), 9), packedColumn({kCyan, kCyan, kCyan}));
        QCOMPARE(game.board().size(), 24);
        QCOMPARE(game.shadowBoard().size(), 24);
    }

    // A row that the compaction makes full is cleared by the follow-up as a pass of its own (two passes of one row:
    // 200, where one pass of two rows would give 300).
    void chainPassScoredOnItsOwn()
    {
        ScriptedRandom random;
        BlocksGame game(random);
        game.startGame();
        fillRows(game, 23, 23, 9, kGrey);
        fillRows(game, 19, 19, 9, kGrey); // hangs over rows 20-22, which the I fills only in column 9
        game.setCurrentPiece(pieceAt(TetrominoType::I, 1, 9, 0));
        QSignalSpy started(&game, &BlocksGame::clearingStarted);
        QSignalSpy finished(&game, &BlocksGame::clearingFinished);
        game.hardDrop();
        QCOMPARE(game.clearingRows(), QList<int>{23});
        game.finishClearAnimation();
        QCOMPARE(game.score(), 100);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!game.isClearing());

        game.checkAndClearNewLines();
        QCOMPARE(started.size(), 2);
        QCOMPARE(game.clearingRows(), QList<int>{23});
        QVERIFY(game.isClearing());
        game.finishClearAnimation();
        QCOMPARE(game.score(), 200);
        QCOMPARE(game.lines(), 2);
        game.checkAndClearNewLines();
        QCOMPARE(started.size(), 2);
        QVERIFY(game.gravityTimerActive());
        QCOMPARE(columnOf(game.board(), 9), packedColumn({kCyan, kCyan}));
        QCOMPARE(columnOf(game.board(), 0), packedColumn({}));
    }

    // Paused while a pass runs, the follow-up stops: rows the compaction made full stay until the next lock, whose
    // pass removes them with the new ones; a pass of more than four rows counts its lines but scores nothing.
    void pausedDuringClearingLeavesFullRows()
    {
        ScriptedRandom random;
        BlocksGame game(random);
        game.startGame();
        fillRows(game, 23, 23, 9, kGrey);
        fillRows(game, 15, 19, 9, kGrey);
        game.setCurrentPiece(pieceAt(TetrominoType::I, 1, 9, 0));
        game.hardDrop();
        game.pauseGame();
        game.finishClearAnimation();
        game.checkAndClearNewLines();
        QVERIFY(!game.isClearing());
        QCOMPARE(game.score(), 100);
        QCOMPARE(game.lines(), 1);
        // Columns 0-8 hold five cells each, column 9 three: rows 21-23 are full and stay.
        for (int row = 21; row <= 23; ++row)
            QVERIFY(!game.board().at(row).contains(std::nullopt));

        game.pauseGame();
        QVERIFY(game.gravityTimerActive());
        game.setCurrentPiece(pieceAt(TetrominoType::I, 1, 9, 0));
        game.hardDrop();
        QCOMPARE(game.clearingRows(), (QList<int>{23, 22, 21, 20, 19}));
        game.finishClearAnimation();
        QCOMPARE(game.score(), 100);
        QCOMPARE(game.lines(), 6);
    }

    // While paused, Down still moves the piece and can lock it; Left, Right, Up and Space do nothing, and gravity
    // ticks do nothing. Pausing stops the gravity timer; resuming starts it again.
    void pausedMovesOnlyDown()
    {
        ScriptedRandom random;
        BlocksGame game(random);
        game.startGame();
        game.pauseGame();
        QVERIFY(game.isPaused());
        QVERIFY(!game.gravityTimerActive());
        const Tetromino before = *game.currentPiece();
        game.movePiece(-1);
        game.movePiece(+1);
        game.rotatePiece();
        game.hardDrop();
        game.step();
        QCOMPARE(game.currentPiece()->column, before.column);
        QCOMPARE(game.currentPiece()->row, before.row);
        QCOMPARE(game.currentPiece()->rotation, before.rotation);

        QSignalSpy pulse(&game, &BlocksGame::pieceDropped);
        game.dropPiece();
        QCOMPARE(game.currentPiece()->row, 1);
        QCOMPARE(pulse.size(), 1);
        for (int i = 0; i < 23; ++i)
            game.dropPiece();
        // The flat I reached row 23 after 22 more steps; the last one locked it and spawned the next piece.
        QCOMPARE(cellAt(game.board(), 23, 4), name(kCyan));
        QCOMPARE(game.currentPiece()->row, 0);

        game.pauseGame();
        QVERIFY(game.gravityTimerActive());
        QCOMPARE(game.gravityTimerInterval(), 800);
        game.step();
        QCOMPARE(game.currentPiece()->row, 1);
    }

    // A lock that completes a row ends the game when the spawn position is taken, though the row would go.
    void lockThatFillsARowCanStillEndTheGame()
    {
        ScriptedRandom random;
        random.queueInt(int(TetrominoType::I), 7);
        random.queueInt(int(TetrominoType::O), 7);
        BlocksGame game(random);
        game.startGame();
        fillRows(game, 23, 23, 9, kGrey);
        for (int row = 1; row <= 22; ++row)
            game.setCell(row, 4, kGrey);
        game.setCurrentPiece(pieceAt(TetrominoType::I, 1, 9, 0));
        QSignalSpy over(&game, &BlocksGame::gameOver);
        game.hardDrop();
        QCOMPARE(over.size(), 1);
        QVERIFY(!game.isRunning());
        QVERIFY(game.isClearing());
        game.finishClearAnimation();
        game.checkAndClearNewLines();
        QVERIFY(!game.gravityTimerActive());
    }

    // Moves: one column per move, none through a wall; a hard drop lands on the lowest valid row and gives no points.
    void movesAndHardDrop()
    {
        ScriptedRandom random;
        BlocksGame game(random);
        game.startGame();
        for (int i = 0; i < 6; ++i)
            game.movePiece(+1);
        QCOMPARE(game.currentPiece()->column, 6);
        game.setCell(20, 7, kGrey);
        game.hardDrop();
        QCOMPARE(cellAt(game.board(), 19, 6), name(kCyan));
        QCOMPARE(cellAt(game.board(), 19, 9), name(kCyan));
        QCOMPARE(game.score(), 0);
        QCOMPARE(game.currentPiece()->row, 0);
    }
};

QUORVEL_TEST_MAIN(TestBlocksGame)
#include "tst_blocks_game.moc"
