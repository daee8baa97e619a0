#include "app/games/block_breaker/block_breaker_board.h"

#include "app/games/block_breaker/block_breaker_game.h"
#include "app/ui/theme/app_fonts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvel::app {

namespace {

using Game = BlockBreakerGame;

constexpr int kRowTextPixels = 14;

QFont rowFont()
{
    return AppFonts::pixelifySans(kRowTextPixels, QFont::Bold);
}

} // namespace

BlockBreakerBoard::BlockBreakerBoard(BlockBreakerGame &game, QWidget *parent) : QWidget(parent), m_game(game)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

qreal BlockBreakerBoard::fieldScale(const QSizeF &window)
{
    if (window.width() < 500)
        return (window.width() - 40) / Game::kFieldWidth;
    return std::min((window.height() - 200) / Game::kFieldHeight, 1.2);
}

qreal BlockBreakerBoard::scale() const
{
    return fieldScale(windowSize());
}

QRectF BlockBreakerBoard::fieldRect() const
{
    const qreal s = scale();
    const QSizeF size(Game::kFieldWidth * s, Game::kFieldHeight * s);
    return QRectF(QPointF((width() - size.width()) / 2, rowHeight() + kGap), size);
}

void BlockBreakerBoard::setPaddlePulse(qreal pulse)
{
    m_pulse = pulse;
    update();
}

QSize BlockBreakerBoard::sizeHint() const
{
    const qreal s = scale();
    return QSize(int(std::ceil(Game::kFieldWidth * s)), rowHeight() + kGap + int(std::ceil(Game::kFieldHeight * s)));
}

QSize BlockBreakerBoard::minimumSizeHint() const
{
    return sizeHint();
}

void BlockBreakerBoard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Score, lives and level spread evenly: equal space before, between and after the three texts.
    const QFont font = rowFont();
    const QFontMetricsF metrics(font);
    const QStringList texts{QStringLiteral("Score: %1").arg(m_game.score()),
                            QStringLiteral("Lives: %1").arg(m_game.lives()),
                            QStringLiteral("Level: %1").arg(m_game.level())};
    qreal textsWidth = 0;
    for (const QString &text : texts)
        textsWidth += metrics.horizontalAdvance(text);
    const qreal space = std::max(0.0, (width() - textsWidth) / (texts.size() + 1));
    painter.setFont(font);
    painter.setPen(Qt::white);
    qreal x = space;
    for (const QString &text : texts) {
        const qreal advance = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(x, 0, advance, rowHeight()), Qt::AlignCenter, text);
        x += advance + space;
    }

    const QRectF field = fieldRect();
    painter.translate(field.topLeft());
    painter.scale(scale(), scale());
    m_painter.paint(painter, m_game, scale(), devicePixelRatioF(), m_pulse);
}

void BlockBreakerBoard::mouseMoveEvent(QMouseEvent *event)
{
    const QRectF field = fieldRect();
    if (event->buttons() == Qt::NoButton && field.contains(event->position())) {
        m_game.aimPaddleAt((event->position().x() - field.left()) / scale());
        emit played();
    }
}

void BlockBreakerBoard::mousePressEvent(QMouseEvent *event)
{
    m_pressedOnField = event->button() == Qt::LeftButton && fieldRect().contains(event->position());
}

void BlockBreakerBoard::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap: pressed and released on the field.
    if (m_pressedOnField && event->button() == Qt::LeftButton && fieldRect().contains(event->position())) {
        m_game.handleClick();
        emit played();
    }
    m_pressedOnField = false;
}

void BlockBreakerBoard::keyPressEvent(QKeyEvent *event)
{
    const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (!arrow && event->key() != Qt::Key_Space) {
        event->ignore(); // Escape and the rest go on to the screen
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Space)
        m_game.handleSpace();
    else
        m_game.movePaddle(event->key() == Qt::Key_Left ? -1 : 1);
    emit played();
}

void BlockBreakerBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateGeometry(); // the scale follows the window
}

int BlockBreakerBoard::rowHeight() const
{
    return int(std::ceil(QFontMetricsF(rowFont()).height()));
}

QSize BlockBreakerBoard::windowSize() const
{
    const QWidget *top = window();
    return top ? top->size() : size();
}

} // namespace quorvel::app
