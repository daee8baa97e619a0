#include "app/games/block_breaker/arkanoid_easter_egg.h"

#include "app/games/block_breaker/block_breaker_board.h"
#include "app/games/common/game_over_dialog.h"

#include <QEasingCurve>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace quorvel::app {

namespace {

constexpr int kPulseMs = 100;

// The ease-in-out curve of the paddle's pulse: a cubic from (0, 0) through (0.42, 0) and (0.58, 1) to (1, 1).
QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

ArkanoidEasterEgg::ArkanoidEasterEgg(const GameServices &services, QWidget *parent)
    : GameScreen(QStringLiteral("Block Breaker"), services.buttons, parent), m_game(services.randomSource())
{
    m_board = new BlockBreakerBoard(m_game);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_scroll->setWidget(m_board);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFocusProxy(m_board);
    setBody(m_scroll);

    m_pulse.setDuration(kPulseMs);
    m_pulse.setEasingCurve(easeInOut());
    connect(&m_pulse, &QVariantAnimation::valueChanged, m_board,
            [this](const QVariant &value) { m_board->setPaddlePulse(value.toReal()); });
    connect(&m_pulse, &QVariantAnimation::finished, this, [this] {
        // Up, then back down.
        if (!m_pulseRising)
            return;
        m_pulseRising = false;
        m_pulse.setStartValue(1.0);
        m_pulse.setEndValue(0.0);
        m_pulse.setDuration(kPulseMs);
        m_pulse.start();
    });

    m_game.setCallbacks({[this] { pulsePaddle(); }, [this] { gameOver(); }});
    connect(m_board, &BlockBreakerBoard::played, m_board, qOverload<>(&QWidget::update));
    // What the player did may set the field moving again (a launch, a resume, the paddle aimed elsewhere).
    connect(m_board, &BlockBreakerBoard::played, this, &ArkanoidEasterEgg::followTheField);

    m_loop.setInterval(BlockBreakerGame::kTickMs);
    m_loop.setTimerType(Qt::PreciseTimer);
    connect(&m_loop, &QTimer::timeout, this, [this] {
        const qint64 elapsed = m_sinceTick.restart();
        tick(int(std::clamp<qint64>(elapsed, 0, 1000)));
    });
    m_effectEnd.setSingleShot(true);
    m_effectEnd.setTimerType(Qt::PreciseTimer);
    connect(&m_effectEnd, &QTimer::timeout, this,
            [this] { tick(int(std::clamp<qint64>(m_sinceTick.restart(), 0, std::numeric_limits<int>::max()))); });
    startGame();
}

ArkanoidEasterEgg::~ArkanoidEasterEgg()
{
    m_game.setCallbacks({});
    m_loop.stop();
    m_effectEnd.stop();
    m_pulse.stop();
}

void ArkanoidEasterEgg::tick(int elapsedMs)
{
    // The power-up timers run on the clock, also while the game is paused.
    m_game.elapse(elapsedMs);
    if (m_game.isRunning() && !m_game.isPaused())
        m_game.step();
    m_board->update();
    followTheField();
}

void ArkanoidEasterEgg::followTheField()
{
    if (!m_game.isRunning()) {
        m_loop.stop();
        m_effectEnd.stop();
        return;
    }
    if (!m_game.isStill()) {
        m_effectEnd.stop();
        if (!m_loop.isActive()) {
            // The effects' timers ran on while the field stood; their time passes before the first step.
            m_game.elapse(int(std::clamp<qint64>(m_sinceTick.restart(), 0, std::numeric_limits<int>::max())));
            m_loop.start();
        }
        return;
    }
    // Nothing on the field moves: no ticks and no redraws until the player acts or an effect runs out (which may
    // narrow the paddle).
    m_loop.stop();
    if (const std::optional<int> next = m_game.nextPowerUpExpiry())
        m_effectEnd.start(std::max(0, *next));
    else
        m_effectEnd.stop();
}

void ArkanoidEasterEgg::startGame()
{
    m_game.startGame();
    m_sinceTick.start();
    m_loop.start();
    m_board->update();
}

void ArkanoidEasterEgg::gameOver()
{
    m_loop.stop();
    m_effectEnd.stop();
    m_board->update();
    const GameOverAction playAgain{QStringLiteral("Play Again"), QColor::fromRgba(0xFF2196F3), [this] {
                                       m_gameOverDialog = nullptr;
                                       startGame();
                                   }};
    const GameOverAction exit{QStringLiteral("Exit"), Qt::white, [this] {
                                  m_gameOverDialog = nullptr;
                                  closeScreen();
                              }};
    m_gameOverDialog = showGameOverDialog(
        this, QStringLiteral("Final Score: %1\nLevel Reached: %2").arg(m_game.score()).arg(m_game.level()),
        {playAgain, exit});
}

void ArkanoidEasterEgg::pulsePaddle()
{
    // Forward from where the pulse is, then back.
    const qreal now = m_pulse.state() == QAbstractAnimation::Running ? m_pulse.currentValue().toReal() : 0.0;
    m_pulse.stop();
    m_pulseRising = true;
    m_pulse.setStartValue(now);
    m_pulse.setEndValue(1.0);
    m_pulse.setDuration(std::max(1, int(kPulseMs * (1 - now))));
    m_pulse.start();
}

} // namespace quorvel::app
