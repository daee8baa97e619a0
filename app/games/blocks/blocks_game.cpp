#include "app/games/blocks/blocks_game.h"

#include "app/games/common/game_random.h"

#include <algorithm>

namespace quorvel::app {

namespace {

QList<std::optional<QColor>> emptyRow()
{
    return QList<std::optional<QColor>>(BlocksGame::kColumns);
}

BlocksGame::Grid emptyGrid()
{
    return BlocksGame::Grid(BlocksGame::kRows, emptyRow());
}

} // namespace

BlocksGame::BlocksGame(GameRandom &random, QObject *parent) : QObject(parent), m_random(random)
{
    initializeBoard();
}

int BlocksGame::levelFor(int lines)
{
    return lines / 10 + 1;
}

int BlocksGame::fallIntervalFor(int lines)
{
    return std::max(kShortestFallInterval, kFirstFallInterval - 50 * (lines / 10));
}

int BlocksGame::pointsFor(int rows, int level)
{
    static constexpr int kPoints[] = {0, 100, 300, 500, 800};
    return rows >= 1 && rows <= 4 ? kPoints[rows] * level : 0;
}

void BlocksGame::initializeBoard()
{
    m_board = emptyGrid();
    m_shadowBoard = emptyGrid();
}

void BlocksGame::startGame()
{
    initializeBoard();
    m_score = 0;
    m_lines = 0;
    m_level = 1;
    m_running = true;
    m_paused = false;
    m_clearingRows.clear();
    m_clearing = false;
    m_fallInterval = kFirstFallInterval;
    generateNextPiece();
    startGameTimer();
    emit changed();
}

void BlocksGame::startGameTimer()
{
    m_timerActive = true;
    m_timerInterval = m_fallInterval;
    emit gravityTimerChanged();
}

void BlocksGame::cancelGameTimer()
{
    if (!m_timerActive)
        return;
    m_timerActive = false;
    emit gravityTimerChanged();
}

void BlocksGame::step()
{
    if (m_running && !m_paused && !m_clearing)
        dropPiece();
}

void BlocksGame::dropPiece()
{
    if (!m_currentPiece)
        return;
    Tetromino lower = *m_currentPiece;
    ++lower.row;
    if (isValidMove(lower)) {
        m_currentPiece = lower;
        emit pieceDropped();
        emit changed();
        return;
    }
    lockPiece();
}

void BlocksGame::lockPiece()
{
    placePiece();
    clearLines();
    generateNextPiece();
    // Checked against the well as the lock left it: a full row still stands until its clear animation has ended.
    if (!isValidMove(*m_currentPiece))
        endGame();
    emit changed();
}

bool BlocksGame::canMove() const
{
    return m_currentPiece && m_running && !m_paused && !m_clearing;
}

void BlocksGame::hardDrop()
{
    if (!canMove())
        return;
    Tetromino lower = *m_currentPiece;
    ++lower.row;
    while (isValidMove(lower)) {
        m_currentPiece = lower;
        ++lower.row;
    }
    lockPiece();
}

void BlocksGame::movePiece(int direction)
{
    if (!canMove())
        return;
    Tetromino moved = *m_currentPiece;
    moved.column += direction;
    if (!isValidMove(moved))
        return;
    m_currentPiece = moved;
    emit changed();
}

void BlocksGame::rotatePiece()
{
    if (!canMove())
        return;
    Tetromino turned = *m_currentPiece;
    turned.rotation = (turned.rotation + 1) % 4;
    if (!isValidMove(turned))
        return;
    m_currentPiece = turned;
    emit pieceRotated();
    emit changed();
}

void BlocksGame::pauseGame()
{
    m_paused = !m_paused;
    if (m_paused)
        cancelGameTimer();
    else
        startGameTimer();
    emit changed();
}

bool BlocksGame::isValidMove(const Tetromino &piece) const
{
    const ShapeMatrix matrix = piece.matrix();
    for (int i = 0; i < matrix.size(); ++i) {
        for (int j = 0; j < matrix.at(i).size(); ++j) {
            if (!matrix.at(i).at(j))
                continue;
            const int row = piece.row + i;
            const int column = piece.column + j;
            if (column < 0 || column >= kColumns || row >= kRows)
                return false;
            if (row >= 0 && m_board.at(row).at(column))
                return false;
        }
    }
    return true;
}

void BlocksGame::placePiece()
{
    const Tetromino &piece = *m_currentPiece;
    const ShapeMatrix matrix = piece.matrix();
    for (int i = 0; i < matrix.size(); ++i) {
        for (int j = 0; j < matrix.at(i).size(); ++j) {
            const int row = piece.row + i;
            const int column = piece.column + j;
            if (!matrix.at(i).at(j) || row < 0 || row >= kRows || column < 0 || column >= kColumns)
                continue;
            m_board[row][column] = piece.color;
            m_shadowBoard[row][column] = piece.shadowColor;
        }
    }
}

QList<int> BlocksGame::fullRows() const
{
    QList<int> rows;
    for (int row = kRows - 1; row >= 0; --row) {
        const auto &cells = m_board.at(row);
        if (std::all_of(cells.begin(), cells.end(), [](const std::optional<QColor> &cell) { return cell.has_value(); }))
            rows.append(row);
    }
    return rows;
}

void BlocksGame::clearLines()
{
    const QList<int> rows = fullRows();
    if (rows.isEmpty())
        return;
    m_clearingRows = rows;
    m_clearing = true;
    emit clearingStarted();
    emit changed();
}

void BlocksGame::finishClearAnimation()
{
    // A new game started while the animation ran has nothing of the old pass to finish.
    if (!m_clearing)
        return;
    QList<int> rows = m_clearingRows;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : std::as_const(rows)) {
        m_board.removeAt(row);
        m_shadowBoard.removeAt(row);
    }
    applyGravity();
    while (m_board.size() < kRows) {
        m_board.prepend(emptyRow());
        m_shadowBoard.prepend(emptyRow());
    }
    const int removed = int(rows.size());
    m_lines += removed;
    m_score += pointsFor(removed, m_level);
    m_level = levelFor(m_lines);
    m_fallInterval = fallIntervalFor(m_lines);
    m_clearingRows.clear();
    m_clearing = false;
    emit changed();
    emit clearingFinished();
}

void BlocksGame::applyGravity()
{
    const int height = int(m_board.size());
    for (int column = 0; column < kColumns; ++column) {
        QList<std::pair<QColor, std::optional<QColor>>> cells;
        for (int row = height - 1; row >= 0; --row) {
            if (m_board.at(row).at(column))
                cells.append({*m_board.at(row).at(column), m_shadowBoard.at(row).at(column)});
            m_board[row][column].reset();
            m_shadowBoard[row][column].reset();
        }
        // The lowest cell collected goes to the top of the packed run, the highest to the floor.
        const int count = int(cells.size());
        for (int k = 0; k < count; ++k) {
            const int row = height - count + k;
            m_board[row][column] = cells.at(k).first;
            m_shadowBoard[row][column] = cells.at(k).second;
        }
    }
}

void BlocksGame::checkAndClearNewLines()
{
    if (!m_running || m_paused)
        return;
    if (!fullRows().isEmpty())
        clearLines();
    else
        startGameTimer();
}

void BlocksGame::generateNextPiece()
{
    if (!m_nextPiece)
        m_nextPiece = createRandomTetromino();
    Tetromino piece = *m_nextPiece;
    piece.column = 4;
    piece.row = 0;
    m_currentPiece = piece;
    m_nextPiece = createRandomTetromino();
}

Tetromino BlocksGame::createRandomTetromino()
{
    return Tetromino::make(TetrominoType(m_random.nextInt(Tetromino::kTypeCount)));
}

void BlocksGame::endGame()
{
    cancelGameTimer();
    m_running = false;
    emit changed();
    emit gameOver();
}

void BlocksGame::setCell(int row, int column, const QColor &color)
{
    QColor shadow = color;
    shadow.setAlphaF(0.3f);
    m_board[row][column] = color;
    m_shadowBoard[row][column] = shadow;
    emit changed();
}

void BlocksGame::setCurrentPiece(const Tetromino &piece)
{
    m_currentPiece = piece;
    emit changed();
}

} // namespace quorvel::app
