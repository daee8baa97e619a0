#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace quorvel::app {

// Filled shapes softened as by a Gaussian blur of a given sigma (in logical pixels), cheap enough to draw a few of
// them in every frame of an animation: the shape is drawn into a small image of its own that three box blurs soften,
// and a disc's image is kept for the next frames.
class BlurredShape {
public:
    static void fillCircle(QPainter &painter, QPointF centre, qreal radius, const QColor &color, qreal sigma);
    static void fillPath(QPainter &painter, const QPainterPath &path, const QColor &color, qreal sigma);
};

} // namespace quorvel::app
