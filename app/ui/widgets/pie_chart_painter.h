#pragma once

#include <QRectF>

class QPainter;

namespace quorvel::app {

// A progress pie: a translucent disc and over it a sector from twelve o'clock clockwise, as large as the progress
// (0 to 1) of a full turn.
class PieChartPainter {
public:
    // The disc's margin inside the square it is drawn in.
    static constexpr qreal kInset = 2.0;

    // The sector's start and span in Qt's sixteenths of a degree (counter-clockwise from three o'clock), for drawPie.
    struct Sector {
        int start = 0;
        int span = 0;
    };
    static Sector sector(double progress);
    // The disc of the rectangle's width: radius width / 2 - kInset, around the rectangle's centre.
    static QRectF disc(const QRectF &rect);

    static void paint(QPainter &painter, const QRectF &rect, double progress);
};

} // namespace quorvel::app
