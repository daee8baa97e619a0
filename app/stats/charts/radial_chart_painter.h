#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace quorvel::app {

// One frame of the goal gauge: a thick arc of 270 degrees, from the lower left clockwise to the lower right, filled
// with the percentage of the goal reached; the percentage in its centre; with badges on, a round badge outside the
// arc at each of 25, 50, 75 and 100 % reached, and, while an achievement plays, a pulsing star (or crown) at the
// badge just earned and bursts of small stars from the centre.
//
// The arc's stroke is centred on a circle as wide as the box, so half of it, the badges and the effects reach
// outside the box: the canvas must leave room around it.
class RadialChartPainter {
public:
    // value: the percentage (any real; drawn clamped to 0 ... 100, written rounded as it is); fillProgress: 0 ... 1,
    // how far the arc and the badges have grown; achievementValue: the achievement's animation value, 0 when none
    // plays (it overshoots 1 early in its run).
    RadialChartPainter(double value, QColor progressColor, QColor darkColor, double fillProgress,
                       double achievementValue, bool badges);

    // Draws the frame for a box of the given size whose top-left corner is the painter's origin.
    void paint(QPainter &painter, QSizeF size) const;
    // Whether this frame differs from the old one in anything it draws.
    bool shouldRepaint(const RadialChartPainter &old) const;

    // The centre's text: the value rounded to a whole number and "%" (0 for a value that is not finite).
    static QString centerText(double value);
    // The face the centre's text is set in: the usual size, or smaller until `text` fits `room` pixels, never below
    // kReadablePixels.
    static QFont centerFont(const QString &text, double room);
    // What the centre shows in `room` pixels: centerText in centerFont when it fits there; a figure too long for the
    // room even at the readable size in a short form that keeps its magnitude, three significant digits and the
    // exponent ("1.67e+18%"), never cut.
    struct CenterLabel {
        QString text;
        QFont font;
    };
    static CenterLabel centerLabel(double value, double room);
    static constexpr int kReadablePixels = 12;
    // Where the badge of a threshold (a percentage) sits for a box of the given size: beside the arc's point of that
    // percentage, 15 pixels outside the circle.
    static QPointF badgePosition(QSizeF size, double threshold);

    double value() const { return m_value; }
    double fillProgress() const { return m_fillProgress; }
    double achievementValue() const { return m_achievementValue; }
    bool badges() const { return m_badges; }

private:
    void drawCenterText(QPainter &painter, QPointF centre, double radius) const;
    void drawBadgesAndEffects(QPainter &painter, QPointF centre, double radius, double percent, double t) const;
    static void drawBadge(QPainter &painter, QPointF centre, double radius, double threshold, const QColor &color,
                          double t);
    static void drawBadgeIcon(QPainter &painter, QPointF at, double threshold, double size);
    void drawPulsingStar(QPainter &painter, QPointF centre, double radius, double threshold, const QColor &color) const;
    void drawPulsingCrown(QPainter &painter, QPointF centre, double radius) const;
    void drawStarExplosion(QPainter &painter, QPointF centre, const QColor &color) const;
    void drawSpecialStarExplosion(QPainter &painter, QPointF centre) const;
    static void drawStar(QPainter &painter, QPointF at, double outerRadius, const QColor &color);
    static void drawCrown(QPainter &painter, QPointF at, double size, const QColor &color);

    double m_value;
    QColor m_progressColor;
    QColor m_darkColor;
    double m_fillProgress;
    double m_achievementValue;
    bool m_badges;
};

} // namespace quorvel::app
