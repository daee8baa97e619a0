#pragma once

#include <QColor>
#include <QImage>

class QPainter;
class QRectF;

namespace quorvel::app {

// An application's mark in the app-usage list: its icon (16 × 16, rounded corners) once it has one, until then an
// 8-pixel dot in the row's colour.
class UsageLegendIcon {
public:
    static constexpr int kSize = 16;

    // Draws the mark into the 16 × 16 box: the icon when it is not null, else the dot.
    static void paint(QPainter &painter, const QRectF &box, const QImage &icon, const QColor &color);
};

} // namespace quorvel::app
