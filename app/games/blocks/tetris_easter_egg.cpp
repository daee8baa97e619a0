#include "app/games/blocks/tetris_easter_egg.h"

#include "app/games/blocks/blocks_canvas.h"
#include "app/games/common/game_over_dialog.h"
#include "app/games/common/game_services.h"
#include "app/ui/theme/app_style_sheets.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVariantAnimation>

namespace quorvel::app {

namespace {

QVariantAnimation *makeAnimation(QObject *parent, int durationMs, double from, double to, QEasingCurve::Type curve)
{
    auto *animation = new QVariantAnimation(parent);
    animation->setDuration(durationMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(curve);
    return animation;
}

double valueOf(const QVariantAnimation *animation, double resting)
{
    return animation->state() == QAbstractAnimation::Stopped ? resting : animation->currentValue().toDouble();
}

} // namespace

TetrisEasterEgg::TetrisEasterEgg(const GameServices &services, QWidget *parent)
    : GameScreen(QStringLiteral("Blocks"), services.buttons, parent), m_game(services.randomSource())
{
    m_canvas = new BlocksCanvas(m_game, [this] { return motion(); });
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_canvas);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFocusProxy(m_canvas);
    m_scroll->setObjectName(QStringLiteral("blocksScroll"));
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea#blocksScroll, QScrollArea#blocksScroll > QWidget,"
                       " QScrollArea#blocksScroll > QWidget > QWidget { background: transparent; }") +
        AppStyleSheets::thinScrollBar(QStringLiteral("QScrollArea#blocksScroll"), BlocksPainter::wellBorder()));
    m_scroll->viewport()->setAutoFillBackground(false);
    setBody(m_scroll);

    initializeAnimations();
    m_gravityTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_gravityTimer, &QTimer::timeout, &m_game, &BlocksGame::step);
    m_followUpTimer.setSingleShot(true);
    m_followUpTimer.setInterval(BlocksGame::kFollowUpMs);
    connect(&m_followUpTimer, &QTimer::timeout, &m_game, &BlocksGame::checkAndClearNewLines);

    connect(&m_game, &BlocksGame::changed, m_canvas, qOverload<>(&QWidget::update));
    connect(&m_game, &BlocksGame::gravityTimerChanged, this, &TetrisEasterEgg::syncGravityTimer);
    connect(&m_game, &BlocksGame::pieceDropped, this, [this] { playForwardThenReverse(m_dropAnimation); });
    connect(&m_game, &BlocksGame::pieceRotated, this, [this] { playForwardThenReverse(m_rotateAnimation); });
    connect(&m_game, &BlocksGame::clearingStarted, this, [this] {
        // A pass that starts while the animation runs joins it: the animation is not started again.
        if (m_clearAnimation->state() != QAbstractAnimation::Running)
            m_clearAnimation->start();
    });
    connect(&m_game, &BlocksGame::clearingFinished, this, [this] { m_followUpTimer.start(); });
    connect(&m_game, &BlocksGame::gameOver, this, &TetrisEasterEgg::showGameOver);
    connect(m_canvas, &BlocksCanvas::keyPressed, this, &TetrisEasterEgg::handleKeyEvent);
    connect(m_canvas, &BlocksCanvas::controlButtonClicked, this, [this] {
        if (m_game.isRunning())
            pauseGame();
        else
            startGame();
    });

    startGame();
}

TetrisEasterEgg::~TetrisEasterEgg()
{
    m_gravityTimer.stop();
    m_followUpTimer.stop();
}

void TetrisEasterEgg::initializeAnimations()
{
    m_dropAnimation = makeAnimation(this, kDropPulseMs, 0.0, 1.0, QEasingCurve::OutQuad);
    m_clearAnimation = makeAnimation(this, kClearMs, 1.0, 0.0, QEasingCurve::InOutQuad);
    m_rotateAnimation = makeAnimation(this, kRotateWobbleMs, 0.0, 1.0, QEasingCurve::OutElastic);
    for (QVariantAnimation *animation : {m_dropAnimation, m_clearAnimation, m_rotateAnimation})
        connect(animation, &QVariantAnimation::valueChanged, m_canvas, qOverload<>(&QWidget::update));
    for (QVariantAnimation *animation : {m_dropAnimation, m_rotateAnimation}) {
        connect(animation, &QAbstractAnimation::finished, this, [animation] {
            if (animation->direction() == QAbstractAnimation::Forward) {
                animation->setDirection(QAbstractAnimation::Backward);
                animation->start();
            }
        });
    }
    connect(m_clearAnimation, &QAbstractAnimation::finished, this, [this] {
        m_game.finishClearAnimation();
        m_canvas->update();
    });
}

void TetrisEasterEgg::playForwardThenReverse(QVariantAnimation *animation)
{
    const bool running = animation->state() == QAbstractAnimation::Running;
    if (running && animation->direction() == QAbstractAnimation::Forward)
        return;
    animation->setDirection(QAbstractAnimation::Forward);
    if (!running)
        animation->start();
}

BlocksMotion TetrisEasterEgg::motion() const
{
    BlocksMotion motion;
    motion.drop = valueOf(m_dropAnimation, 0.0);
    motion.clear = valueOf(m_clearAnimation, 1.0);
    motion.rotate = valueOf(m_rotateAnimation, 0.0);
    return motion;
}

void TetrisEasterEgg::syncGravityTimer()
{
    if (m_game.gravityTimerActive())
        m_gravityTimer.start(m_game.gravityTimerInterval());
    else
        m_gravityTimer.stop();
}

void TetrisEasterEgg::startGame()
{
    m_game.startGame();
}

void TetrisEasterEgg::pauseGame()
{
    m_game.pauseGame();
    if (!m_game.isPaused())
        m_canvas->setFocus();
}

void TetrisEasterEgg::handleKeyEvent(QKeyEvent *event)
{
    event->accept();
    if (event->isAutoRepeat())
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
        closeScreen();
        break;
    case Qt::Key_Left:
    case Qt::Key_A:
        m_game.movePiece(-1);
        break;
    case Qt::Key_Right:
    case Qt::Key_D:
        m_game.movePiece(+1);
        break;
    case Qt::Key_Down:
    case Qt::Key_S:
        m_game.dropPiece();
        break;
    case Qt::Key_Up:
    case Qt::Key_W:
        m_game.rotatePiece();
        break;
    case Qt::Key_Space:
        m_game.hardDrop();
        break;
    case Qt::Key_P:
        if (m_game.isRunning())
            pauseGame();
        break;
    default:
        break;
    }
}

void TetrisEasterEgg::showGameOver()
{
    const QString content = QStringLiteral("Final Score: %1\nLines Cleared: %2\nLevel Reached: %3")
                                .arg(m_game.score())
                                .arg(m_game.lines())
                                .arg(m_game.level());
    QPointer<TetrisEasterEgg> self(this);
    showGameOverDialog(this, content,
                       {GameOverAction{QStringLiteral("Play Again"), QColor::fromRgba(0xFF2196F3),
                                       [self] {
                                           if (!self)
                                               return;
                                           self->startGame();
                                       }},
                        GameOverAction{QStringLiteral("Back to Menu"), QColor(Qt::white), [self] {
                                           if (self)
                                               self->closeScreen();
                                       }}});
}

} // namespace quorvel::app
