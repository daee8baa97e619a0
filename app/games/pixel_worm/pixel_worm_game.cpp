#include "app/games/pixel_worm/pixel_worm_game.h"

#include "app/games/common/game_random.h"

#include <Qt>

#include <cmath>

namespace quorvel::app {

namespace {

QPoint offsetOf(PixelWormGame::Direction direction)
{
    switch (direction) {
    case PixelWormGame::Direction::Up:
        return {0, -1};
    case PixelWormGame::Direction::Down:
        return {0, 1};
    case PixelWormGame::Direction::Left:
        return {-1, 0};
    case PixelWormGame::Direction::Right:
        break;
    }
    return {1, 0};
}

bool insideGrid(QPoint cell)
{
    return cell.x() >= 0 && cell.x() < PixelWormGame::kGridSize && cell.y() >= 0 && cell.y() < PixelWormGame::kGridSize;
}

} // namespace

PixelWormGame::PixelWormGame(GameRandom &random) : m_random(random) {}

void PixelWormGame::startGame()
{
    m_body = {kStartCell};
    m_direction = Direction::Right;
    m_food = generateFood();
    m_score = 0;
    m_interval = kStartInterval;
    m_running = true;
    m_paused = false;
}

PixelWormGame::StepResult PixelWormGame::tick()
{
    if (!m_running || m_paused)
        return StepResult::Idle;
    return step();
}

PixelWormGame::StepResult PixelWormGame::step()
{
    if (m_body.isEmpty())
        return StepResult::Idle;
    const QPoint candidate = m_body.constFirst() + offsetOf(m_direction);
    // The last cell counts too, although it would move away in this same step.
    if (!insideGrid(candidate) || isSnakePosition(candidate)) {
        gameOver();
        return StepResult::GameOver;
    }
    m_body.prepend(candidate);
    if (candidate != m_food) {
        m_body.removeLast();
        return StepResult::Moved;
    }
    m_score += kPointsPerFood;
    m_food = generateFood();
    if (m_score % kPointsPerSpeedUp == 0 && m_interval > kFastestInterval) {
        m_interval -= kIntervalStep;
        return StepResult::SpedUp;
    }
    return StepResult::Ate;
}

void PixelWormGame::handleKey(int key)
{
    if (key == Qt::Key_Space) {
        pauseGame();
        return;
    }
    if (!m_running || m_paused)
        return;
    // Each turn is weighed against the direction last set, not the one of the last move.
    auto turn = [this](Direction to, Direction opposite) {
        if (m_direction != opposite)
            m_direction = to;
    };
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_W:
        turn(Direction::Up, Direction::Down);
        break;
    case Qt::Key_Down:
    case Qt::Key_S:
        turn(Direction::Down, Direction::Up);
        break;
    case Qt::Key_Left:
    case Qt::Key_A:
        turn(Direction::Left, Direction::Right);
        break;
    case Qt::Key_Right:
    case Qt::Key_D:
        turn(Direction::Right, Direction::Left);
        break;
    default:
        break;
    }
}

void PixelWormGame::pauseGame()
{
    m_paused = !m_paused;
}

QPoint PixelWormGame::generateFood()
{
    // A worm over every cell leaves no place to draw; its next step ends the game anyway.
    if (m_body.size() >= kGridSize * kGridSize)
        return kNoFood;
    QPoint cell;
    do {
        const int x = m_random.nextInt(kGridSize);
        const int y = m_random.nextInt(kGridSize);
        cell = {x, y};
    } while (isSnakePosition(cell));
    return cell;
}

bool PixelWormGame::isSnakePosition(QPoint cell) const
{
    return m_body.contains(cell);
}

int PixelWormGame::speed() const
{
    return int(std::lround((400 - m_interval) / 10.0));
}

void PixelWormGame::setPosition(const QList<QPoint> &body, Direction direction, QPoint food)
{
    m_body = body;
    m_direction = direction;
    m_food = food;
    m_running = true;
    m_paused = false;
}

void PixelWormGame::gameOver()
{
    m_running = false;
}

} // namespace quorvel::app
