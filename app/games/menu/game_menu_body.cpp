#include "app/games/menu/game_menu_body.h"

#include <QPainter>

namespace quorvel::app {

GameMenuBody::GameMenuBody(QWidget *parent) : QWidget(parent), m_picture(kPicture) {}

void GameMenuBody::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_picture.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Scaled to cover the body, centred; the picture is pixel art, so it is not smoothed.
    const QSizeF covered = QSizeF(m_picture.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(QPointF((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered);
    painter.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
}

} // namespace quorvel::app
