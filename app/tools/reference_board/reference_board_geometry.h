#pragma once

#include "app/tools/reference_board/reference_image.h"

#include <QList>
#include <QSize>
#include <QSizeF>

#include <optional>

namespace quorvel::app::reference_board_geometry {

// A newly added picture is first drawn at this share of the scale that fits it whole into the window.
inline constexpr double kFirstFitShare = 0.9;
// Pointer presses this close to an edge (logical pixels, inside the picture) scale from that edge.
inline constexpr double kEdgeZone = 14;
// The range every scaling gesture keeps to; the first fit is not held to it.
inline constexpr double kMinScale = 0.1;
inline constexpr double kMaxScale = 3.0;
// Scale per logical pixel of pointer movement.
inline constexpr double kScalePerPixel = 0.005;
// A handle of the selected picture: a dot this wide in a square grab area, centred on its edge midpoint or corner.
inline constexpr double kHandleDot = 14;
inline constexpr double kHandleGrab = 40;
// The kept picture holds this many times the window's pixels on each side, so that a picture drawn up to twice the
// window's size stays sharp; the board never shows more of any picture than the window.
inline constexpr double kKeptWindows = 2;

enum class Axis { horizontal, vertical };

// An edge drag: the axis it follows and the sign that turns movement into scale (scale − sign × Δ × factor).
struct EdgeDragConfig {
    Axis axis = Axis::horizontal;
    int sign = 1;

    bool operator==(const EdgeDragConfig &) const = default;
};

inline constexpr EdgeDragConfig kLeftEdge{Axis::horizontal, +1};
inline constexpr EdgeDragConfig kRightEdge{Axis::horizontal, -1};
inline constexpr EdgeDragConfig kTopEdge{Axis::vertical, +1};
inline constexpr EdgeDragConfig kBottomEdge{Axis::vertical, -1};

// A handle of the selected picture: an edge handle carries its edge's drag, a corner handle the signs of its corner
// (−1 for left and top, +1 for right and bottom).
struct Handle {
    std::optional<EdgeDragConfig> edge;
    QPointF cornerSigns;
    // The edge midpoint or corner on the board.
    QPointF anchor;

    QRectF grabArea() const;
    QRectF dot() const;
};

// 0.9 × the smaller of window width ÷ width and window height ÷ height.
double firstFit(QSizeF window, double width, double height);
// A picture whose scale is exactly 1.0 is given its first fit; others are left alone.
void fitIfUnfitted(ReferenceImage &image, QSizeF window);

QPointF imageCenter(const ReferenceImage &image);
// Clamps the scale to the range and keeps the picture's centre where it was.
void applyScale(ReferenceImage &image, double newScale);

// The edge whose zone holds `local` (a point inside a picture of drawn size `drawn`): left, right, top, bottom in that
// order, so that near a corner the side edges win.
std::optional<EdgeDragConfig> edgeConfigForPosition(QSizeF drawn, QPointF local);
// The scale after an edge drag of `delta`: scale − sign × Δ × factor, with Δ along the edge's axis.
double edgeDragScale(double scale, EdgeDragConfig edge, QPointF delta);
// The scale after a corner drag of `delta`: the movement projected on the corner's diagonal, outward enlarging.
double cornerDragScale(double scale, QPointF cornerSigns, QPointF delta);

// The eight handles of a picture drawn in `rect`: top, left, right and bottom midpoints, then the four corners.
QList<Handle> handlesOf(const QRectF &rect);

// The device-pixel box a picture is kept within, for a window of `window` logical pixels.
QSize keptBox(QSizeF window, qreal devicePixelRatio);

} // namespace quorvel::app::reference_board_geometry
