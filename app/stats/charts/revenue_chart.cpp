#include "app/stats/charts/revenue_chart.h"
#include "app/stats/charts/unit_animation.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace quorvel::app {

namespace r = revenue_chart_rules;

namespace {

constexpr double kLineWidth = 2.5;
// How far a control point reaches along the line through a point's neighbours: 0 draws straight segments.
constexpr double kSmoothness = 0.35;
constexpr double kMarkRadius = 6.0;
constexpr int kToolTipPixels = 10;
constexpr double kToolTipPaddingX = 16.0;
constexpr double kToolTipPaddingY = 8.0;
constexpr double kToolTipRadius = 4.0;
// The gap between the tool tip and the highest marked point.
constexpr double kToolTipGap = 16.0;
constexpr int kWidthHint = 300;

QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

double lerp(double from, double to, double t)
{
    return from + (to - from) * t;
}

// A smooth curve through the points: each segment a cubic Bézier whose control points lie along the line through
// the neighbours of its ends, a fraction kSmoothness of half their distance away.
QPainterPath smoothPath(const QList<QPointF> &points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    QPointF reach(0.0, 0.0);
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF &previous = points.at(i - 1);
        const QPointF &point = points.at(i);
        const QPointF &next = points.at(std::min(i + 1, points.size() - 1));
        const QPointF first = previous + reach;
        reach = (next - previous) / 2.0 * kSmoothness;
        path.cubicTo(first, point - reach, point);
    }
    return path;
}

QColor withAlpha(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace

RevenueChart::RevenueChart(QWidget *parent)
    : QWidget(parent), m_revealAnimation(unitAnimation(this, kRevealMs, easeInOut())),
      m_switchAnimation(unitAnimation(this, kSwitchMs, QEasingCurve::Linear)),
      m_primary(AppColors::primaryMarkOn(AppColors::paneGround()))
{
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(m_revealAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_reveal = value.toDouble();
        update();
    });
    connect(m_switchAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_switch = value.toDouble();
        update();
    });
}

void RevenueChart::setSeries(const r::ChartPoints &current, const r::ChartPoints &previous)
{
    if (m_hasSeries && previous == m_given[Previous] && current == m_given[Current])
        return;
    m_given[Previous] = previous;
    m_given[Current] = current;
    const r::ChartPoints lines[2] = {r::drawnLine(previous), r::drawnLine(current)};
    const bool switching = m_hasSeries && m_revealAnimation->state() != QAbstractAnimation::Running &&
                           lines[Previous].size() == m_lines[Previous].size() &&
                           lines[Current].size() == m_lines[Current].size();
    if (switching) {
        // From wherever a running switch has got to.
        for (int line : {Previous, Current}) {
            r::ChartPoints shown = m_lines[line];
            if (m_switch < 1.0) {
                for (qsizetype i = 0; i < shown.size(); ++i)
                    shown[i] = {lerp(m_fromLines[line].at(i).x, shown.at(i).x, m_switch),
                                lerp(m_fromLines[line].at(i).y, shown.at(i).y, m_switch)};
            }
            m_fromLines[line] = shown;
        }
        m_fromRanges = shownRanges();
    }
    m_lines[Previous] = lines[Previous];
    m_lines[Current] = lines[Current];
    m_ranges = r::chartRanges(lines[Current], lines[Previous]);
    m_marks.clear();
    if (!m_hasSeries) {
        m_hasSeries = true;
        m_reveal = 0.0;
        m_revealAnimation->start();
    } else if (switching) {
        m_switchAnimation->stop();
        m_switch = 0.0;
        m_switchAnimation->start();
    } else {
        m_switchAnimation->stop();
        m_switch = 1.0;
    }
    update();
}

void RevenueChart::setPrimaryColor(const QColor &color)
{
    if (color == m_primary)
        return;
    m_primary = color;
    update();
}

int RevenueChart::heightForWidth(int width) const
{
    return qRound((width - 2 * kPadding) / kAspectRatio) + 2 * kPadding;
}

QSize RevenueChart::sizeHint() const
{
    return {kWidthHint, heightForWidth(kWidthHint)};
}

QRectF RevenueChart::plotRect() const
{
    const QRectF inside = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    if (inside.width() <= 0.0 || inside.height() <= 0.0)
        return {inside.topLeft(), QSizeF(0.0, 0.0)};
    QSizeF size(inside.width(), inside.width() / kAspectRatio);
    if (size.height() > inside.height())
        size = QSizeF(inside.height() * kAspectRatio, inside.height());
    QRectF plot(QPointF(0.0, 0.0), size);
    plot.moveCenter(inside.center());
    return plot;
}

QPointF RevenueChart::pixelOf(const r::ChartPoint &point) const
{
    const QRectF plot = plotRect();
    const r::ChartRanges ranges = shownRanges();
    const double spanX = ranges.maxX - ranges.minX;
    const double spanY = ranges.maxY - ranges.minY;
    const double x = spanX > 0.0 ? (point.x - ranges.minX) / spanX : 0.0;
    const double y = spanY > 0.0 ? (point.y - ranges.minY) / spanY : 0.0;
    return {plot.left() + x * plot.width(), plot.bottom() - y * plot.height()};
}

r::ChartPoints RevenueChart::markedPoints() const
{
    r::ChartPoints points;
    for (const Mark &mark : m_marks)
        points.append(shownLine(mark.line).at(mark.index));
    return points;
}

bool RevenueChart::isAnimating() const
{
    return m_revealAnimation->state() == QAbstractAnimation::Running ||
           m_switchAnimation->state() == QAbstractAnimation::Running;
}

QString RevenueChart::toolTipText(double y)
{
    if (!std::isfinite(y))
        return QString();
    const double whole = std::trunc(y);
    return QString::number(whole == 0.0 ? 0.0 : whole, 'f', 0);
}

r::ChartPoints RevenueChart::shownLine(int line) const
{
    r::ChartPoints points = m_lines[line];
    if (m_switch < 1.0 && m_fromLines[line].size() == points.size()) {
        for (qsizetype i = 0; i < points.size(); ++i)
            points[i] = {lerp(m_fromLines[line].at(i).x, points.at(i).x, m_switch),
                         lerp(m_fromLines[line].at(i).y, points.at(i).y, m_switch)};
    }
    return r::trimSpotsByProgress(points, m_reveal);
}

r::ChartRanges RevenueChart::shownRanges() const
{
    if (m_switch >= 1.0)
        return m_ranges;
    return {lerp(m_fromRanges.minX, m_ranges.minX, m_switch), lerp(m_fromRanges.maxX, m_ranges.maxX, m_switch),
            lerp(m_fromRanges.minY, m_ranges.minY, m_switch), lerp(m_fromRanges.maxY, m_ranges.maxY, m_switch)};
}

void RevenueChart::paintEvent(QPaintEvent *)
{
    if (!m_hasSeries)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const r::ChartPoints previous = shownLine(Previous);
    if (!previous.isEmpty())
        drawLine(painter, previous, AppColors::previousRevenueLine(), AppColors::previousRevenueAreaTop(),
                 AppColors::previousRevenueAreaBottom());
    drawLine(painter, shownLine(Current), m_primary, withAlpha(m_primary, AppColors::kRevenueAreaTopOpacity),
             withAlpha(m_primary, AppColors::kRevenueAreaBottomOpacity));
    drawMarks(painter);
}

void RevenueChart::drawLine(QPainter &painter, const r::ChartPoints &points, const QColor &lineColor,
                            const QColor &areaTop, const QColor &areaBottom) const
{
    if (points.size() < 2)
        return;
    QList<QPointF> pixels;
    pixels.reserve(points.size());
    for (const r::ChartPoint &point : points)
        pixels.append(pixelOf(point));
    const QPainterPath line = smoothPath(pixels);

    const QRectF plot = plotRect();
    QPainterPath area = line;
    area.lineTo(pixels.last().x(), plot.bottom());
    area.lineTo(pixels.first().x(), plot.bottom());
    area.closeSubpath();
    QLinearGradient gradient(plot.topLeft(), plot.bottomLeft());
    gradient.setColorAt(0.0, areaTop);
    gradient.setColorAt(1.0, areaBottom);
    painter.fillPath(area, gradient);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(lineColor, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(line);
}

void RevenueChart::drawMarks(QPainter &painter) const
{
    if (m_marks.isEmpty())
        return;
    QStringList texts;
    double top = height();
    double centreX = 0.0;
    for (const Mark &mark : m_marks) {
        const QPointF at = pixelOf(shownLine(mark.line).at(mark.index));
        painter.setPen(Qt::NoPen);
        painter.setBrush(mark.line == Current ? m_primary : AppColors::previousRevenueLine());
        painter.drawEllipse(at, kMarkRadius, kMarkRadius);
        const QString text = toolTipText(shownLine(mark.line).at(mark.index).y);
        if (!text.isEmpty())
            texts.append(text);
        if (at.y() <= top) {
            top = at.y();
            centreX = at.x();
        }
    }
    if (texts.isEmpty())
        return;

    const QFont font = AppFonts::dmSans(kToolTipPixels);
    const QFontMetricsF metrics(font);
    double textWidth = 0.0;
    for (const QString &text : texts)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(text));
    const QSizeF box(textWidth + 2 * kToolTipPaddingX, metrics.height() * texts.size() + 2 * kToolTipPaddingY);
    QRectF tip(QPointF(centreX - box.width() / 2.0, top - kToolTipGap - box.height()), box);
    tip.moveLeft(std::clamp(tip.left(), 0.0, std::max(0.0, width() - tip.width())));
    tip.moveTop(std::clamp(tip.top(), 0.0, std::max(0.0, height() - tip.height())));

    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::chartToolTipBackground());
    painter.drawRoundedRect(tip, kToolTipRadius, kToolTipRadius);
    painter.setFont(font);
    painter.setPen(AppColors::chartToolTipText());
    painter.drawText(tip.adjusted(0.0, kToolTipPaddingY, 0.0, -kToolTipPaddingY), Qt::AlignHCenter | Qt::AlignVCenter,
                     texts.join(QLatin1Char('\n')));
}

void RevenueChart::mousePressEvent(QMouseEvent *event)
{
    // A touch arrives as a press without a move before it.
    markNear(event->position());
    QWidget::mousePressEvent(event);
}

void RevenueChart::mouseMoveEvent(QMouseEvent *event)
{
    markNear(event->position());
    QWidget::mouseMoveEvent(event);
}

void RevenueChart::leaveEvent(QEvent *event)
{
    if (!m_marks.isEmpty()) {
        m_marks.clear();
        update();
    }
    QWidget::leaveEvent(event);
}

void RevenueChart::markNear(QPointF position)
{
    QList<Mark> marks;
    for (int line : {Previous, Current}) {
        const r::ChartPoints points = shownLine(line);
        qsizetype nearest = -1;
        double nearestDistance = kTouchDistance;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const double distance = std::abs(pixelOf(points.at(i)).x() - position.x());
            if (distance <= nearestDistance) {
                nearest = i;
                nearestDistance = distance;
            }
        }
        if (nearest >= 0)
            marks.append({line, nearest});
    }
    if (marks == m_marks)
        return;
    m_marks = marks;
    update();
}

} // namespace quorvel::app
