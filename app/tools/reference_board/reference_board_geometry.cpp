#include "app/tools/reference_board/reference_board_geometry.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace quorvel::app::reference_board_geometry {

QRectF Handle::grabArea() const
{
    return QRectF(anchor.x() - kHandleGrab / 2, anchor.y() - kHandleGrab / 2, kHandleGrab, kHandleGrab);
}

QRectF Handle::dot() const
{
    return QRectF(anchor.x() - kHandleDot / 2, anchor.y() - kHandleDot / 2, kHandleDot, kHandleDot);
}

double firstFit(QSizeF window, double width, double height)
{
    if (width <= 0 || height <= 0)
        return 1.0;
    return kFirstFitShare * std::min(window.width() / width, window.height() / height);
}

void fitIfUnfitted(ReferenceImage &image, QSizeF window)
{
    // Exactly 1.0 is the mark of a picture not yet fitted, also one scaled back to 1.0.
    if (image.scale == 1.0 && !window.isEmpty())
        image.scale = firstFit(window, image.width, image.height);
}

QPointF imageCenter(const ReferenceImage &image)
{
    const QSizeF drawn = image.drawnSize();
    return image.position + QPointF(drawn.width() / 2, drawn.height() / 2);
}

void applyScale(ReferenceImage &image, double newScale)
{
    const double clamped = std::clamp(newScale, kMinScale, kMaxScale);
    const QPointF centre = imageCenter(image);
    image.scale = clamped;
    const QSizeF drawn = image.drawnSize();
    image.position = centre - QPointF(drawn.width() / 2, drawn.height() / 2);
}

std::optional<EdgeDragConfig> edgeConfigForPosition(QSizeF drawn, QPointF local)
{
    if (local.x() <= kEdgeZone)
        return kLeftEdge;
    if (local.x() >= drawn.width() - kEdgeZone)
        return kRightEdge;
    if (local.y() <= kEdgeZone)
        return kTopEdge;
    if (local.y() >= drawn.height() - kEdgeZone)
        return kBottomEdge;
    return std::nullopt;
}

double edgeDragScale(double scale, EdgeDragConfig edge, QPointF delta)
{
    const double along = edge.axis == Axis::horizontal ? delta.x() : delta.y();
    return scale - edge.sign * along * kScalePerPixel;
}

double cornerDragScale(double scale, QPointF cornerSigns, QPointF delta)
{
    const double projected = (delta.x() * cornerSigns.x() + delta.y() * cornerSigns.y()) / M_SQRT2;
    return scale + projected * kScalePerPixel;
}

QList<Handle> handlesOf(const QRectF &rect)
{
    const QPointF centre = rect.center();
    return {
        Handle{kTopEdge, {}, QPointF(centre.x(), rect.top())},
        Handle{kLeftEdge, {}, QPointF(rect.left(), centre.y())},
        Handle{kRightEdge, {}, QPointF(rect.right(), centre.y())},
        Handle{kBottomEdge, {}, QPointF(centre.x(), rect.bottom())},
        Handle{std::nullopt, QPointF(-1, -1), rect.topLeft()},
        Handle{std::nullopt, QPointF(1, -1), rect.topRight()},
        Handle{std::nullopt, QPointF(-1, 1), rect.bottomLeft()},
        Handle{std::nullopt, QPointF(1, 1), rect.bottomRight()},
    };
}

QSize keptBox(QSizeF window, qreal devicePixelRatio)
{
    const double factor = kKeptWindows * std::max<qreal>(devicePixelRatio, 1.0);
    return QSize(qCeil(window.width() * factor), qCeil(window.height() * factor)).expandedTo(QSize(1, 1));
}

} // namespace quorvel::app::reference_board_geometry
