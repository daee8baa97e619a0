#include "app/ui/widgets/star_rating.h"

#include "app/ui/theme/app_icons.h"

#include <QPainter>

#include <algorithm>

namespace quorvel::app {

double StarRating::fillOf(int index, double average)
{
    return std::clamp(average - index, 0.0, 1.0);
}

void StarRating::paint(QPainter &painter, const QRectF &rect, double average, const QColor &color)
{
    const qreal side = rect.height();
    for (int index = 0; index < kStars; ++index) {
        const QRectF star(rect.left() + index * side, rect.top(), side, side);
        const double fill = fillOf(index, average);
        if (fill < 1.0)
            AppIcons::paint(painter, star, AppIcon::StarBorder, color);
        if (fill <= 0.0)
            continue;
        painter.save();
        painter.setClipRect(QRectF(star.left(), star.top(), star.width() * fill, star.height()), Qt::IntersectClip);
        AppIcons::paint(painter, star, AppIcon::Star, color);
        painter.restore();
    }
}

} // namespace quorvel::app
