#include "engine/widgets/opaque_ground.h"

#include "engine/widgets/picture_behind.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace quorvel::engine {

void OpaqueGround::install(QWidget *widget, QWidget *ground)
{
    Q_ASSERT(widget && ground && ground->isAncestorOf(widget));
    new OpaqueGround(widget, ground);
}

OpaqueGround::OpaqueGround(QWidget *widget, QWidget *ground) : QObject(widget), m_ground(ground)
{
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->installEventFilter(this);
}

bool OpaqueGround::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() != QEvent::Paint || !widget || watched != parent() || !m_ground)
        return false;
    // The widget paints next, over its ground: Qt paints nothing under an opaque widget.
    QPainter painter(widget);
    painter.setClipRegion(static_cast<QPaintEvent *>(event)->region());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), pictureBehind(*widget, widget->devicePixelRatioF(), m_ground));
    return false;
}

} // namespace quorvel::engine
