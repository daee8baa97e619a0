#pragma once

#include "app/games/blocks/tetromino.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <optional>

namespace quorvel::app {

class GameRandom;

// The whole game of Blocks without a widget: the well, the pieces, gravity, moves, the clearing sequence, scoring,
// pause and game over. The screen owns the clocks: it calls `step()` on every tick of the gravity timer (run at
// `gravityTimerInterval()` while `gravityTimerActive()`), `finishClearAnimation()` when the clear animation that
// `clearingStarted()` began has ended, and `checkAndClearNewLines()` `kFollowUpMs` after `clearingFinished()`.
class BlocksGame : public QObject {
    Q_OBJECT

public:
    static constexpr int kRows = 24;
    static constexpr int kColumns = 10;
    static constexpr int kFirstFallInterval = 800;
    static constexpr int kShortestFallInterval = 100;
    static constexpr int kFollowUpMs = 50;

    using Grid = QList<QList<std::optional<QColor>>>;

    explicit BlocksGame(GameRandom &random, QObject *parent = nullptr);

    // Row 0 at the top; a cell is filled when its board entry is set, its shadow entry holds its glow colour.
    const Grid &board() const { return m_board; }
    const Grid &shadowBoard() const { return m_shadowBoard; }
    const std::optional<Tetromino> &currentPiece() const { return m_currentPiece; }
    const std::optional<Tetromino> &nextPiece() const { return m_nextPiece; }
    bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }
    bool isClearing() const { return m_clearing; }
    const QList<int> &clearingRows() const { return m_clearingRows; }
    int score() const { return m_score; }
    int lines() const { return m_lines; }
    int level() const { return m_level; }
    // The interval the next start of the gravity timer takes.
    int fallInterval() const { return m_fallInterval; }
    // The gravity timer as the game wants it: running or not, and the interval it was last started with.
    bool gravityTimerActive() const { return m_timerActive; }
    int gravityTimerInterval() const { return m_timerInterval; }

    // The level and fall interval that `lines` cleared lines give.
    static int levelFor(int lines);
    static int fallIntervalFor(int lines);
    // The points of one pass that removes `rows` rows at `level`: nothing for more than four rows.
    static int pointsFor(int rows, int level);

    // Fresh well, score 0, lines 0, level 1, running; the first piece is the preview the last game showed.
    void startGame();
    // One tick of the gravity timer: a gravity step while running, not paused and not clearing.
    void step();
    // One gravity step: down one row, or lock the piece where it is. Held back by neither pause nor clearing.
    void dropPiece();
    void hardDrop();
    void movePiece(int direction);
    void rotatePiece();
    void pauseGame();
    // The clear animation has ended: the rows are removed, the columns compacted and the pass scored.
    void finishClearAnimation();
    // The follow-up after a pass: clears rows the compaction made full, or restarts the gravity timer.
    void checkAndClearNewLines();

    bool isValidMove(const Tetromino &piece) const;

    // For tests and benchmarks: fill one cell of the well, put a piece in play.
    void setCell(int row, int column, const QColor &color);
    void setCurrentPiece(const Tetromino &piece);

signals:
    // Anything shown changed.
    void changed();
    // The piece moved down a row by gravity (the drop pulse plays).
    void pieceDropped();
    // The piece turned (the rotate wobble plays).
    void pieceRotated();
    // Rows are marked for clearing: the clear animation runs.
    void clearingStarted();
    // A pass ended: the follow-up check is due in kFollowUpMs.
    void clearingFinished();
    void gravityTimerChanged();
    void gameOver();

private:
    void initializeBoard();
    void startGameTimer();
    void cancelGameTimer();
    void lockPiece();
    void placePiece();
    void clearLines();
    QList<int> fullRows() const;
    void applyGravity();
    void generateNextPiece();
    Tetromino createRandomTetromino();
    void endGame();
    bool canMove() const;

    GameRandom &m_random;
    Grid m_board;
    Grid m_shadowBoard;
    std::optional<Tetromino> m_currentPiece;
    std::optional<Tetromino> m_nextPiece;
    bool m_timerActive = false;
    int m_timerInterval = kFirstFallInterval;
    bool m_running = false;
    bool m_paused = false;
    int m_score = 0;
    int m_lines = 0;
    int m_level = 1;
    int m_fallInterval = kFirstFallInterval;
    QList<int> m_clearingRows;
    bool m_clearing = false;
};

} // namespace quorvel::app
