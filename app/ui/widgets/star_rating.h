#pragma once

#include "app/ui/theme/app_colors.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace quorvel::app {

// Five stars filled to an average rating, fractions shown as a partly filled star. Not interactive.
class StarRating {
public:
    static constexpr int kStars = 5;

    // How much of star `index` (0 to 4) is filled for `average`: 0 to 1.
    static double fillOf(int index, double average);
    // Draws the five stars left-aligned in rect, each as tall as rect.
    static void paint(QPainter &painter, const QRectF &rect, double average,
                      const QColor &color = AppColors::ratingStar());
    static int width(int starSize) { return starSize * kStars; }
};

} // namespace quorvel::app
