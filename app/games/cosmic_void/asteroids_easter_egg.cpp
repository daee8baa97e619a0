#include "app/games/cosmic_void/asteroids_easter_egg.h"

#include "app/games/common/game_over_dialog.h"
#include "app/games/cosmic_void/cosmic_void_colors.h"
#include "app/games/cosmic_void/cosmic_void_field.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/theme/app_fonts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::app {

namespace colors = cosmic_void_colors;

namespace {

constexpr int kTickMs = 16;
constexpr QRgb kPlayAgain = colors::kCyan;

QLabel *statusLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(AppFonts::pixelifySans(14, QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

AsteroidsEasterEgg::AsteroidsEasterEgg(const GameServices &services, QWidget *parent)
    : GameScreen(QStringLiteral("Cosmic Void"), services.buttons, parent), m_game(services.randomSource())
{
    setBackground(QColor::fromRgba(colors::kPage));
    auto *body = new QWidget;
    body->setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(0);

    auto *status = new QHBoxLayout;
    status->setSpacing(0);
    m_score = statusLabel(body);
    m_lives = statusLabel(body);
    m_level = statusLabel(body);
    status->addStretch(1);
    for (QLabel *label : {m_score, m_lives, m_level}) {
        status->addWidget(label);
        status->addStretch(1);
    }
    column->addLayout(status);
    column->addSpacing(20);

    m_field = new CosmicVoidField(m_game, body);
    column->addWidget(m_field, 1);
    column->addSpacing(10);

    auto *hint = new QLabel(QStringLiteral("←/→ Move • SPACE Shoot • P Pause • ESC Back"), body);
    hint->setFont(AppFonts::pixelifySans(12, QFont::Bold));
    hint->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 70%); background: transparent;"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setTextFormat(Qt::PlainText);
    column->addWidget(hint);

    // GameScreen filters the body's events (Escape); the game's keys are taken in eventFilter below.
    setBody(body);

    m_loop.setTimerType(Qt::PreciseTimer);
    connect(&m_loop, &QTimer::timeout, this, &AsteroidsEasterEgg::tick);
    m_game.setGameOverHandler([this] { gameOver(); });
    refresh();
}

QStringList AsteroidsEasterEgg::statusTexts() const
{
    return {m_score->text(), m_lives->text(), m_level->text()};
}

void AsteroidsEasterEgg::showEvent(QShowEvent *event)
{
    GameScreen::showEvent(event);
    if (!m_started) {
        m_started = true;
        startGame();
    }
}

void AsteroidsEasterEgg::startGame()
{
    m_game.startGame();
    m_loop.start(kTickMs);
    refresh();
}

void AsteroidsEasterEgg::tick()
{
    if (!m_game.running() || m_game.paused())
        return;
    m_game.step();
    refresh();
}

void AsteroidsEasterEgg::refresh()
{
    const auto setText = [](QLabel *label, const QString &text) {
        if (label->text() != text)
            label->setText(text);
    };
    setText(m_score, QStringLiteral("Score: %1").arg(m_game.score()));
    setText(m_lives, QStringLiteral("Lives: %1").arg(m_game.lives()));
    setText(m_level, QStringLiteral("Level: %1").arg(m_game.level()));
    m_field->update();
}

void AsteroidsEasterEgg::gameOver()
{
    m_loop.stop();
    refresh();
    const QString content =
        QStringLiteral("Final Score: %1\nLevel Reached: %2").arg(m_game.score()).arg(m_game.level());
    QPointer<AsteroidsEasterEgg> self(this);
    m_gameOverDialog = showGameOverDialog(this, content,
                                          {{QStringLiteral("Play Again"), QColor::fromRgba(kPlayAgain),
                                            [self] {
                                                if (self)
                                                    self->startGame();
                                            }},
                                           {QStringLiteral("Exit"), QColor(Qt::white), [self] {
                                                if (self)
                                                    self->closeScreen();
                                            }}});
}

bool AsteroidsEasterEgg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == body() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        if (handleKeyEvent(static_cast<QKeyEvent *>(event), event->type() == QEvent::KeyPress))
            return true;
    }
    return GameScreen::eventFilter(watched, event);
}

bool AsteroidsEasterEgg::handleKeyEvent(QKeyEvent *event, bool pressed)
{
    using Control = CosmicVoidGame::Control;
    std::optional<Control> control;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_A:
        control = Control::Left;
        break;
    case Qt::Key_Right:
    case Qt::Key_D:
        control = Control::Right;
        break;
    case Qt::Key_Space:
        control = Control::Fire;
        break;
    case Qt::Key_P:
        if (pressed && !event->isAutoRepeat()) {
            m_game.togglePause();
            // A paused game stands still: no ticks until it goes on.
            if (m_game.paused())
                m_loop.stop();
            else if (m_game.running())
                m_loop.start(kTickMs);
            refresh();
        }
        event->accept();
        return true;
    default:
        return false;
    }
    if (!event->isAutoRepeat())
        m_game.setHeld(*control, pressed);
    event->accept();
    return true;
}

} // namespace quorvel::app
