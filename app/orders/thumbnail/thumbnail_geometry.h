#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>

// Where an order's preview picture goes: on the card's thumbnail and in the magnifier that opens above it.
namespace quorvel::app::thumbnail_geometry {

constexpr int kThumbnailWidth = 80;
constexpr int kThumbnailHeight = 50;
constexpr int kMagnifierDiameter = 230;
// Between the magnifier's bottom and the thumbnail's top.
constexpr int kMagnifierGap = 20;

// The picture made as large as fits inside the box without cropping, centred.
QRectF fitInside(QSizeF picture, QRectF box);
// The picture made as small as covers the box, placed by the alignment (-1 … 1 on each axis: -1 shows the left or
// top end, 1 the right or bottom end, 0 the middle).
QRectF cover(QSizeF picture, QRectF box, QPointF alignment = QPointF(0, 0));

// The magnifier's circle (its bounding square) for a thumbnail whose top-left corner is at `thumbnail` in window
// coordinates: centred horizontally on the thumbnail's left edge, its bottom 20 px above the thumbnail, then moved
// into the window (a negative left or top becomes 0; one that runs past the right or bottom edge ends at it).
QRect magnifierRect(QPoint thumbnail, QSize window);

// The pan for a pointer over the thumbnail: its position across the thumbnail mapped to -1 … 1 on each axis.
QPointF magnifierAlignment(QPointF pointer);

// Where the picture is drawn in the magnifier's square (0, 0, diameter, diameter): when its size is known and not
// empty, scaled so that its shorter side spans the circle and placed by the alignment; otherwise the whole picture
// fitted inside.
QRectF magnifiedPicture(std::optional<QSize> size, QSizeF picture, QPointF alignment,
                        qreal diameter = kMagnifierDiameter);

} // namespace quorvel::app::thumbnail_geometry
