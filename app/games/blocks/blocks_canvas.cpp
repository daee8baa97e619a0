#include "app/games/blocks/blocks_canvas.h"

#include "app/games/blocks/blocks_layout.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quorvel::app {

BlocksCanvas::BlocksCanvas(const BlocksGame &game, std::function<BlocksMotion()> motion, QWidget *parent)
    : QWidget(parent), m_game(game), m_motion(std::move(motion))
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(BlocksLayout::kContentHeight);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

BlocksLayout BlocksCanvas::layout() const
{
    return BlocksLayout::forWidth(width());
}

QSize BlocksCanvas::sizeHint() const
{
    return QSize(BlocksLayout::kWellWidth + 15 + 120, BlocksLayout::kContentHeight);
}

void BlocksCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_painter.paint(painter, m_game, m_motion(), layout());
}

void BlocksCanvas::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    emit keyPressed(event);
}

void BlocksCanvas::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
}

void BlocksCanvas::mousePressEvent(QMouseEvent *event)
{
    m_buttonPressed = event->button() == Qt::LeftButton && layout().button.contains(event->position());
    event->accept();
}

void BlocksCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    const bool clicked = m_buttonPressed && layout().button.contains(event->position());
    m_buttonPressed = false;
    event->accept();
    if (clicked)
        emit controlButtonClicked();
}

bool BlocksCanvas::focusNextPrevChild(bool)
{
    // Tab is a key of the game like any other, never a move of the focus.
    return false;
}

} // namespace quorvel::app
