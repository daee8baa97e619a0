#include "app/shell/navigation/navigation_geometry.h"

#include <QtMath>

#include <algorithm>

namespace quorvel::app {

QRectF NavigationGeometry::buttonRect(int position, double barWidth)
{
    const double rowWidth = kButtonCount * kButtonExtent + (kButtonCount - 1) * kButtonGap;
    const double stripWidth = barWidth - 2 * kStripInset;
    const double left = kStripInset + (stripWidth - rowWidth) / 2 + position * (kButtonExtent + kButtonGap);
    const double stripCentreY = kHeight - kStripBottom - kStripHeight / 2.0;
    return QRectF(left, stripCentreY - kButtonExtent / 2.0, kButtonExtent, kButtonExtent);
}

double NavigationGeometry::menuWidth(int bubbleCount)
{
    if (bubbleCount <= 0)
        return 0;
    return kBubbleSize * bubbleCount + kBubbleGap * (bubbleCount - 1);
}

double NavigationGeometry::menuLeft(double anchorX, double menuWidth, double barWidth)
{
    return std::clamp(anchorX - menuWidth / 2, 0.0, std::max(0.0, barWidth - menuWidth));
}

QRectF NavigationGeometry::menuRect(double anchorX, int bubbleCount, double barWidth)
{
    const double width = menuWidth(bubbleCount);
    return QRectF(menuLeft(anchorX, width, barWidth), kHeight - kMenuBottom - kMenuHeight, width, kMenuHeight);
}

QRectF NavigationGeometry::bubbleRect(int position)
{
    return QRectF(position * (kBubbleSize + kBubbleGap), (kMenuHeight - kBubbleSize) / 2.0, kBubbleSize, kBubbleSize);
}

NavigationGeometry::Interval NavigationGeometry::bubbleInterval(int position)
{
    const int k = std::clamp(position, 0, kMaxBubbles - 1);
    const double begin = std::clamp(kBubbleStagger * k, 0.0, 1.0);
    const double end = std::clamp(kBubbleStagger * k + kBubbleSpan, 0.0, 1.0);
    return {begin, end};
}

double NavigationGeometry::elasticOut(double t)
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    const double shift = kElasticPeriod / 4;
    return std::pow(2.0, -10 * t) * std::sin((t - shift) * (2 * M_PI) / kElasticPeriod) + 1;
}

double NavigationGeometry::bubbleValue(int position, double controllerValue)
{
    const Interval interval = bubbleInterval(position);
    const double local = std::clamp((controllerValue - interval.begin) / (interval.end - interval.begin), 0.0, 1.0);
    return elasticOut(local);
}

double NavigationGeometry::bubbleOpacity(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

} // namespace quorvel::app
