#include "app/games/mars_invider/lunar_patrol_easter_egg.h"

#include "app/games/common/game_over_dialog.h"
#include "app/games/mars_invider/lunar_patrol_painter.h"
#include "app/games/mars_invider/mars_invider_field.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/theme/app_fonts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr int kTickMs = 16;

QLabel *gameLabel(const QString &text, int pixelSize, double opacity, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppFonts::pixelifySans(pixelSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, mars_invider_colors::withOpacity(Qt::white, opacity));
    label->setPalette(palette);
    return label;
}

} // namespace

LunarPatrolEasterEgg::LunarPatrolEasterEgg(const GameServices &services, QWidget *parent)
    : GameScreen(QStringLiteral("Mars Invider"), services.buttons, parent), m_game(services.randomSource())
{
    auto *body = new QWidget;
    body->setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(0);

    auto *status = new QHBoxLayout;
    status->setSpacing(0);
    m_scoreLabel = gameLabel(QString(), 14, 1, body);
    m_livesLabel = gameLabel(QString(), 14, 1, body);
    m_levelLabel = gameLabel(QString(), 14, 1, body);
    status->addStretch(1);
    for (QLabel *label : {m_scoreLabel, m_livesLabel, m_levelLabel}) {
        status->addWidget(label);
        status->addStretch(1);
    }
    column->addLayout(status);
    column->addSpacing(20);

    m_field = new MarsInviderField(m_game, body);
    m_field->setOnAction([this] { refresh(); });
    m_field->setCornerColor(background());
    column->addWidget(m_field, 1);
    column->addSpacing(12);

    QLabel *help = gameLabel(QStringLiteral("↑/W Jump • ↓ Slam Down • SPACE/S Shoot • ←/A Reverse • →/D Accelerate • "
                                            "P Pause • ESC Back"),
                             12, 0.7, body);
    help->setWordWrap(true);
    column->addWidget(help);
    column->addSpacing(10);
    QLabel *tip = gameLabel(QStringLiteral("Tip: Click to jump • Double-click to shoot"), 12, 0.54, body);
    tip->setWordWrap(true);
    tip->setAlignment(Qt::AlignHCenter);
    column->addWidget(tip);
    column->addSpacing(6);
    QLabel *pods = gameLabel(
        QStringLiteral("Drop pods with ammo can be destroyed by your shots - let them land to gain vertical fire!"), 11,
        0.38, body);
    pods->setWordWrap(true);
    pods->setAlignment(Qt::AlignHCenter);
    column->addWidget(pods);
    setBody(body);

    m_loopTimer.setInterval(kTickMs);
    connect(&m_loopTimer, &QTimer::timeout, this, &LunarPatrolEasterEgg::tick);
    startGame();
}

LunarPatrolEasterEgg::~LunarPatrolEasterEgg()
{
    m_loopTimer.stop();
    if (m_gameOverDialog)
        m_gameOverDialog->deleteLater();
}

void LunarPatrolEasterEgg::startGame()
{
    m_loopTimer.stop();
    m_game.startGame();
    refresh();
    m_loopTimer.start();
}

void LunarPatrolEasterEgg::tick()
{
    const mars_invider::State &s = m_game.state();
    if (s.paused || s.over)
        return;
    m_game.step();
    refresh();
    if (m_game.state().over)
        gameOver();
}

void LunarPatrolEasterEgg::gameOver()
{
    m_loopTimer.stop();
    const mars_invider::State &s = m_game.state();
    const QString content = QStringLiteral("Final Score: %1\nLevel: %2\nDistance: %3m")
                                .arg(s.score)
                                .arg(s.level)
                                .arg(m_game.distanceMetres());
    QPointer<LunarPatrolEasterEgg> self(this);
    m_gameOverDialog = showGameOverDialog(this, content,
                                          {{QStringLiteral("Play Again"), mars_invider_colors::kGreen,
                                            [self] {
                                                if (!self)
                                                    return;
                                                self->startGame();
                                            }},
                                           {QStringLiteral("Exit"), Qt::white, [self] {
                                                if (self)
                                                    self->closeScreen();
                                            }}});
}

void LunarPatrolEasterEgg::togglePause()
{
    if (!m_game.togglePause())
        return;
    // A paused game stands still: no ticks until it goes on.
    if (m_game.state().paused)
        m_loopTimer.stop();
    else
        m_loopTimer.start();
    refresh();
    if (!m_game.state().paused && body())
        body()->setFocus(Qt::OtherFocusReason);
}

void LunarPatrolEasterEgg::refresh()
{
    const mars_invider::State &s = m_game.state();
    const QString score = QStringLiteral("Score: %1").arg(s.score);
    const QString lives = QStringLiteral("Lives: %1").arg(s.lives);
    const QString level = QStringLiteral("Level: %1").arg(s.level);
    if (m_scoreLabel->text() != score)
        m_scoreLabel->setText(score);
    if (m_livesLabel->text() != lives)
        m_livesLabel->setText(lives);
    if (m_levelLabel->text() != level)
        m_levelLabel->setText(level);
    m_field->update();
}

bool LunarPatrolEasterEgg::eventFilter(QObject *watched, QEvent *event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (watched == body() && key && handleKey(static_cast<QKeyEvent *>(event), event->type() == QEvent::KeyPress))
        return true;
    return GameScreen::eventFilter(watched, event);
}

// Answers whether the key was taken here; Escape goes on to the screen, which closes.
bool LunarPatrolEasterEgg::handleKey(QKeyEvent *event, bool pressed)
{
    if (event->key() == Qt::Key_Escape)
        return false;
    event->accept();
    // A held key keeps its flag until it is released; holding a fire or jump key acts once.
    if (event->isAutoRepeat())
        return true;
    const bool running = !m_game.state().paused && !m_game.state().over;
    bool changed = false;
    switch (event->key()) {
    case Qt::Key_P:
        if (pressed)
            togglePause();
        return true;
    case Qt::Key_Right:
    case Qt::Key_D:
        changed = m_game.setForwardPressed(pressed);
        break;
    case Qt::Key_Left:
    case Qt::Key_A:
        changed = m_game.setBackwardPressed(pressed);
        break;
    case Qt::Key_Down:
        changed = m_game.setDropPressed(pressed);
        break;
    case Qt::Key_Up:
    case Qt::Key_W:
        if (pressed && running) {
            m_game.jump();
            changed = true;
        }
        break;
    case Qt::Key_Space:
    case Qt::Key_S:
    case Qt::Key_Z:
    case Qt::Key_X:
    case Qt::Key_Control:
        if (pressed && running) {
            m_game.shoot();
            changed = true;
        }
        break;
    default:
        break;
    }
    if (changed)
        refresh();
    return true;
}

} // namespace quorvel::app
