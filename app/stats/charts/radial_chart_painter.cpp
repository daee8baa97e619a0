#include "app/stats/charts/radial_chart_painter.h"

#include "app/stats/charts/blurred_shape.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quorvel::app {

namespace {

// The gauge's angles are measured with this value of pi, clockwise on screen from the positive x axis.
constexpr double kPi = 3.14159;
constexpr double kStartAngle = 0.75 * kPi;
constexpr double kSweepAngle = 1.5 * kPi;
constexpr double kCrownAngle = 2.25 * kPi;
constexpr double kStrokeWidth = 24.0;
constexpr int kCenterTextPixels = 20;

// Badges: their distance outside the circle, radius, ring, icon and shadow.
constexpr double kBadgeGap = 15.0;
constexpr double kBadgeScale = 0.9;
constexpr double kBadgeRadius = 10.0;
constexpr double kBadgeRing = 2.0;
constexpr double kBadgeIcon = 8.0;
constexpr QPointF kShadowOffset(2.0, 2.0);
constexpr double kShadowSigma = 3.0;
constexpr double kPulseSigma = 2.0;
constexpr double kPulseSize = 15.0;

struct Tier {
    double threshold;
    QColor (*color)();
    // The values for which reaching this tier plays its effects.
    double windowFrom;
    double windowTo;
};

const Tier kTiers[] = {
    {25.0, &AppColors::badgeBronze, 25.0, 35.0},
    {50.0, &AppColors::badgeSilver, 50.0, 60.0},
    {75.0, &AppColors::badgeGold, 75.0, 85.0},
    {100.0, &AppColors::badgeGold, 100.0, std::numeric_limits<double>::infinity()},
};

// Qt counts arc angles in degrees counter-clockwise; the gauge's angles are radians clockwise on screen.
double qtDegrees(double radians)
{
    return -radians * 180.0 / std::numbers::pi;
}

QPointF onCircle(QPointF centre, double distance, double angle)
{
    return centre + distance * QPointF(std::cos(angle), std::sin(angle));
}

QPainterPath arcPath(QPointF centre, double radius, double sweep)
{
    const QRectF square(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.arcMoveTo(square, qtDegrees(kStartAngle));
    path.arcTo(square, qtDegrees(kStartAngle), qtDegrees(sweep));
    return path;
}

QPainterPath starPath(QPointF at, double outerRadius)
{
    QPainterPath path;
    for (int k = 0; k < 5; ++k) {
        const double angle = k * 2.0 * kPi / 5.0 - kPi / 2.0;
        const QPointF outer = onCircle(at, outerRadius, angle);
        if (k == 0)
            path.moveTo(outer);
        else
            path.lineTo(outer);
        path.lineTo(onCircle(at, 0.4 * outerRadius, angle + kPi / 5.0));
    }
    path.closeSubpath();
    return path;
}

QPainterPath crownPath(QPointF at, double x)
{
    const double mx = at.x();
    const double my = at.y();
    QPainterPath path({mx - x, my + 0.5 * x});
    path.lineTo(mx + x, my + 0.5 * x);
    path.lineTo(mx + 0.7 * x, my - 0.2 * x);
    path.lineTo(mx + 0.3 * x, my);
    path.lineTo(mx, my - 0.8 * x);
    path.lineTo(mx - 0.3 * x, my);
    path.lineTo(mx - 0.7 * x, my - 0.2 * x);
    path.closeSubpath();
    return path;
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

} // namespace

RadialChartPainter::RadialChartPainter(double value, QColor progressColor, QColor darkColor, double fillProgress,
                                       double achievementValue, bool badges)
    : m_value(value), m_progressColor(progressColor), m_darkColor(darkColor), m_fillProgress(fillProgress),
      m_achievementValue(achievementValue), m_badges(badges)
{
}

bool RadialChartPainter::shouldRepaint(const RadialChartPainter &old) const
{
    return m_value != old.m_value || m_progressColor != old.m_progressColor || m_darkColor != old.m_darkColor ||
           m_fillProgress != old.m_fillProgress || m_achievementValue != old.m_achievementValue ||
           m_badges != old.m_badges;
}

QString RadialChartPainter::centerText(double value)
{
    const double rounded = std::isfinite(value) ? std::round(value) : 0.0;
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 0) + QLatin1Char('%');
}

QPointF RadialChartPainter::badgePosition(QSizeF size, double threshold)
{
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    return onCircle(centre, size.width() / 2.0 + kBadgeGap, threshold / 100.0 * kSweepAngle + kStartAngle);
}

void RadialChartPainter::paint(QPainter &painter, QSizeF size) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const double radius = size.width() / 2.0;
    // A value that is not finite (a goal of 0) counts as 0, as its text does.
    const double percent = std::isfinite(m_value) ? std::clamp(m_value, 0.0, 100.0) : 0.0;
    const double t = m_fillProgress;

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(AppColors::gaugeTrack(), kStrokeWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arcPath(centre, radius, kSweepAngle));

    const double sweep = percent * t / 100.0 * kSweepAngle;
    if (sweep > 0.0) {
        QLinearGradient gradient(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
        gradient.setColorAt(0.0, m_progressColor);
        gradient.setColorAt(1.0, m_darkColor);
        painter.setPen(QPen(QBrush(gradient), kStrokeWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(arcPath(centre, radius, sweep));
    }

    drawBadgesAndEffects(painter, centre, radius, percent, t);
    drawCenterText(painter, centre, radius);
    painter.restore();
}

QFont RadialChartPainter::centerFont(const QString &text, double room)
{
    // A figure far above the goal is set smaller until it fits inside the ring, as long as it stays readable.
    QFont font = AppFonts::dmSans(kCenterTextPixels, QFont::Bold);
    while (font.pixelSize() > kReadablePixels && QFontMetricsF(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

RadialChartPainter::CenterLabel RadialChartPainter::centerLabel(double value, double room)
{
    const QString text = centerText(value);
    const QFont font = centerFont(text, room);
    if (QFontMetricsF(font).horizontalAdvance(text) <= room)
        return {text, font};
    // Only a finite figure of many digits gets here: its text is never cut, it is written shorter where that helps.
    const QString shortText = QString::number(std::round(value), 'g', 3) + QLatin1Char('%');
    const QFont shortFont = centerFont(shortText, room);
    if (QFontMetricsF(shortFont).horizontalAdvance(shortText) >= QFontMetricsF(font).horizontalAdvance(text))
        return {text, font};
    return {shortText, shortFont};
}

void RadialChartPainter::drawCenterText(QPainter &painter, QPointF centre, double radius) const
{
    // The inside of the ring's stroke across its centre, less a margin on each side.
    const double room = std::max(0.0, 2.0 * (radius - kStrokeWidth / 2.0) - 8.0);
    const CenterLabel label = centerLabel(m_value, room);
    painter.setFont(label.font);
    painter.setPen(AppColors::textOnDark());
    painter.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
                     label.text);
}

void RadialChartPainter::drawBadgesAndEffects(QPainter &painter, QPointF centre, double radius, double percent,
                                              double t) const
{
    if (!m_badges)
        return;
    const bool playing = m_achievementValue > 0.0;
    for (const Tier &tier : kTiers) {
        const QColor color = tier.color();
        if (percent >= tier.threshold)
            drawBadge(painter, centre, radius, tier.threshold, color, t);
        if (!playing || percent < tier.windowFrom || percent >= tier.windowTo)
            continue;
        if (tier.threshold < 100.0) {
            drawPulsingStar(painter, centre, radius, tier.threshold, color);
            drawStarExplosion(painter, centre, color);
        } else {
            drawPulsingCrown(painter, centre, radius);
            drawStarExplosion(painter, centre, color);
            drawSpecialStarExplosion(painter, centre);
        }
    }
}

void RadialChartPainter::drawBadge(QPainter &painter, QPointF centre, double radius, double threshold,
                                   const QColor &color, double t)
{
    const double s = kBadgeScale * t;
    if (s <= 0.0)
        return;
    const QPointF at = onCircle(centre, radius + kBadgeGap, threshold / 100.0 * kSweepAngle + kStartAngle);
    const double badgeRadius = kBadgeRadius * s;
    BlurredShape::fillCircle(painter, at + kShadowOffset, badgeRadius, AppColors::badgeShadow(), kShadowSigma);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(at, badgeRadius, badgeRadius);
    painter.setPen(QPen(AppColors::badgeMark(), kBadgeRing));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, badgeRadius, badgeRadius);
    drawBadgeIcon(painter, at, threshold, kBadgeIcon * s);
}

void RadialChartPainter::drawBadgeIcon(QPainter &painter, QPointF at, double threshold, double size)
{
    if (threshold == 25.0 || threshold == 50.0 || threshold == 75.0)
        drawStar(painter, at, size, AppColors::badgeMark());
    else if (threshold == 100.0)
        drawCrown(painter, at, size, AppColors::badgeMark());
}

void RadialChartPainter::drawPulsingStar(QPainter &painter, QPointF centre, double radius, double threshold,
                                         const QColor &color) const
{
    const double a = m_achievementValue;
    const double size = (std::sin(8.0 * a * kPi) * 0.35 + 0.65) * kPulseSize;
    const double opacity = std::sin(6.0 * a * kPi) * 0.3 + 0.7;
    const QPointF at = onCircle(centre, radius + kBadgeGap, threshold / 100.0 * kSweepAngle + kStartAngle);
    BlurredShape::fillPath(painter, starPath(at, size), withOpacity(color, opacity), kPulseSigma);
}

void RadialChartPainter::drawPulsingCrown(QPainter &painter, QPointF centre, double radius) const
{
    const double a = m_achievementValue;
    const double size = (std::sin(8.0 * a * kPi) * 0.35 + 0.65) * kPulseSize;
    const double opacity = std::sin(6.0 * a * kPi) * 0.3 + 0.7;
    const QPointF at = onCircle(centre, radius + kBadgeGap, kCrownAngle);
    BlurredShape::fillPath(painter, crownPath(at, size), withOpacity(AppColors::badgeGold(), opacity), kPulseSigma);
}

void RadialChartPainter::drawStarExplosion(QPainter &painter, QPointF centre, const QColor &color) const
{
    const QColor palette[] = {color, withOpacity(color, 0.9), withOpacity(color, 0.7), AppColors::burstSpark()};
    constexpr int kParticles = 16;
    for (int i = 0; i < kParticles; ++i) {
        const double phase = std::clamp(std::fmod(i * 0.1, 1.0) + m_achievementValue, 0.0, 1.0);
        if (phase < 0.1)
            continue;
        const double u = std::clamp((phase - 0.1) / 0.9, 0.0, 1.0);
        const double scale = u < 0.3 ? u / 0.3 : 1.0 - (u - 0.3) / 0.7;
        const double opacity = std::clamp(u < 0.6 ? 1.0 : 1.0 - (u - 0.6) / 0.4, 0.0, 1.0);
        if (opacity <= 0.0)
            continue;
        const double starRadius = (std::sin(double(i)) * 2.0 + 3.0) * scale;
        if (starRadius <= 0.0)
            continue;
        const double angle = i * 2.0 * kPi / kParticles + std::sin(double(i)) * 0.5;
        const double distance = (50.0 + 15.0 * (i % 4)) * u * u;
        drawStar(painter, onCircle(centre, distance, angle), starRadius, withOpacity(palette[i % 4], opacity));
    }
}

void RadialChartPainter::drawSpecialStarExplosion(QPainter &painter, QPointF centre) const
{
    constexpr int kParticles = 20;
    for (int i = 0; i < kParticles; ++i) {
        const double phase = std::clamp(std::fmod(i * 0.05, 1.0) + m_achievementValue, 0.0, 1.0);
        if (phase < 0.15)
            continue;
        const double u = std::clamp((phase - 0.15) / 0.85, 0.0, 1.0);
        const double scale = u < 0.4 ? u / 0.4 : 1.0 - (u - 0.4) / 0.6;
        const double opacity = std::clamp(u < 0.7 ? 1.0 : 1.0 - (u - 0.7) / 0.3, 0.0, 1.0);
        if (opacity <= 0.0)
            continue;
        const double starRadius = (std::sin(i * 2.0) * 3.0 + 4.0) * scale;
        if (starRadius <= 0.0)
            continue;
        const double angle = i * 2.0 * kPi / kParticles + std::sin(i * 1.5);
        const double distance = (60.0 + 20.0 * (i % 6)) * u * u;
        drawStar(painter, onCircle(centre, distance, angle), starRadius,
                 withOpacity(AppColors::goalBurst(i % AppColors::kGoalBurstColors), opacity));
    }
}

void RadialChartPainter::drawStar(QPainter &painter, QPointF at, double outerRadius, const QColor &color)
{
    painter.fillPath(starPath(at, outerRadius), color);
}

void RadialChartPainter::drawCrown(QPainter &painter, QPointF at, double size, const QColor &color)
{
    painter.fillPath(crownPath(at, size), color);
}

} // namespace quorvel::app
